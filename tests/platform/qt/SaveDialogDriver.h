// Plays the user in the desktop's save dialog (QFileDialog), for the tests
// of both programs: picks a file type with the keyboard, types a name and
// presses Save.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zv::savedialogtest {

struct SaveAnswer {
    QString folder;     // the folder the name is typed in
    QStringList types;  // the file types picked one after the other, by their texts; none: the one shown
    QString name;       // the text typed in the name field
};

// What the dialog offered.
struct SaveDialogSeen {
    bool answered = false;   // the dialog showed, offered the type and was answered
    QStringList types;       // the file types, in their order
    QString typeShown;       // the type shown when the dialog opened
};

// Runs `open`, which shows a save dialog modally, and answers it with
// `answer` once it shows. A dialog that does not offer a type is
// cancelled; when no dialog shows, `answered` stays false.
inline SaveDialogSeen SaveAsItRuns(const std::function<void()>& open, const SaveAnswer& answer)
{
    SaveDialogSeen seen;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        driver.stop();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !name) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < types->count(); ++i)
            seen.types << types->itemText(i);
        seen.typeShown = types->currentText();
        dialog->setDirectory(answer.folder);
        for (const QString& type : answer.types) {
            // As a user picks it with the keys: from the first entry down.
            QTest::keyClick(types, Qt::Key_Home);
            for (int i = 0; i < types->count() && types->currentText() != type; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            if (types->currentText() != type) {
                dialog->reject();
                return;
            }
        }
        name->setText(answer.name);
        seen.answered = true;
        static_cast<QDialog*>(dialog)->accept();  // the Save button
    });
    driver.start();
    open();
    driver.stop();
    return seen;
}

} // namespace zv::savedialogtest
