// Zentrovia's main window as the program runs it, ended the way a user ends
// it: a sequence file opens from the command line, then the sequence
// window's File menu is opened with Alt+F and its Exit item chosen with the
// key X (or with a click on it). Built only for the tests.
//
//   zentrex_exit_probe FILE [--click] [--changed] [--answers=LIST]
//
//   --click      Exit is clicked instead of chosen with X
//   --changed    the document is marked changed before the first Exit
//   --answers=   the answers to the save prompts, in order: Y, N or C
//                (a prompt beyond the list is answered Cancel)
//
// Each prompt prints "prompt: TEXT" on standard output. An Exit that leaves
// the program running prints "running: windows=N visible=0|1" and the next
// Exit follows; at most three are tried. The exit status is that of the
// event loop.
#include "frame/Main.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/TempFolder.h"
#include "seqwindow/ChildWin.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

class ScriptedPrompter : public zv::Prompter {
public:
    QList<zv::PromptButton> answers;

    zv::PromptButton ask(const zv::PromptRequest& request) override
    {
        std::printf("prompt: %s\n", request.text.toUtf8().constData());
        std::fflush(stdout);
        return answers.isEmpty() ? zv::PromptButton::Cancel : answers.takeFirst();
    }
    void beep() override {}
};

QAction* ExitItem(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("FileExit"))
            return a;
    return nullptr;
}

// Opens the active sequence window's File menu with Alt+F and chooses Exit.
// False when the menu or its item did not appear.
bool ChooseExit(zv::frame::TMainVantorForm& window, bool click)
{
    QTest::keyClick(window.windowHandle(), Qt::Key_F, Qt::AltModifier);
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        }, 5000))
        return false;
    TChildFormSeq* child = window.ActiveChild();
    if (!child || !child->Menus().contains(menu))
        return false;
    QAction* exit = ExitItem(menu);
    if (!exit)
        return false;
    if (click)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exit).center());
    else
        QTest::keyClick(menu, Qt::Key_X);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(zv::frame::kApplicationTitle));

    QStringList files;
    bool click = false;
    bool changed = false;
    ScriptedPrompter prompter;
    const QStringList args = QApplication::arguments().mid(1);
    for (const QString& a : args) {
        if (a == QLatin1String("--click")) {
            click = true;
        } else if (a == QLatin1String("--changed")) {
            changed = true;
        } else if (a.startsWith(QLatin1String("--answers="))) {
            for (QChar c : a.mid(10)) {
                if (c == QLatin1Char('Y'))
                    prompter.answers.append(zv::PromptButton::Yes);
                else if (c == QLatin1Char('N'))
                    prompter.answers.append(zv::PromptButton::No);
                else if (c == QLatin1Char('C'))
                    prompter.answers.append(zv::PromptButton::Cancel);
            }
        } else {
            files.append(a);
        }
    }
    zv::ScopedPrompter scoped(&prompter);

    zv::processTempFolder();
    zv::frame::TMainVantorForm window(files);
    if (window.ConfigMissing()) {
        window.FormClose();
        return 2;
    }
    window.show();

    int exits = 0;
    QTimer driver;
    driver.setInterval(50);
    QObject::connect(&driver, &QTimer::timeout, &window, [&] {
        if (!window.isVisible() || window.Children().isEmpty() || !window.ActiveChild()
            || QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return;
        driver.stop();
        if (exits > 0) {
            std::printf("running: windows=%d visible=%d\n", static_cast<int>(window.Children().size()),
                        window.isVisible() ? 1 : 0);
            std::fflush(stdout);
        }
        if (exits == 3) {
            QApplication::exit(3);
            return;
        }
        if (changed && exits == 0)
            window.ActiveChild()->Mol().Modified = true;
        ++exits;
        if (!ChooseExit(window, click)) {
            std::printf("no exit item\n");
            QApplication::exit(4);
            return;
        }
        driver.start();
    });
    driver.start();
    return QApplication::exec();
}
