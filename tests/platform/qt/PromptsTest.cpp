/*
 * Tests for the prompt layer and the save dialog helpers. buildMessageBox turns a PromptRequest
 * into a QMessageBox, and the tests check that box's icon, buttons, default and escape buttons,
 * caption and plain text. MessageBoxPrompter is tested by a timer that answers the modal box while
 * ask waits. saveSuffixOfFilter and chooseSaveFile are tested for the extension that a typed name
 * gets. ScopedPrompter puts a RecordingPrompter in place so that ask, showMessage and beep are
 * recorded instead of shown, and the message-box prompter is back once the scope ends.
 */
#include "platform/qt/Prompts.h"

#include "SaveDialogDriver.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::PromptButton;
using zv::PromptIcon;

TEST(Prompts, MessageBoxCarriesTextIconButtonsAndCaption)
{
    // Each case pairs a prompt's icon and buttons with the Qt icon, buttons, default, escape and
    // caption the box must show: Yes|No|Cancel gives Yes and Cancel, No|Ok gives Ok and No, and
    // with neither pair the first button serves both roles.
    struct Case {
        PromptIcon icon;
        zv::PromptButtons buttons;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        QString caption;
    } cases[] = {
        {PromptIcon::Error, PromptButton::Ok, QMessageBox::Critical, QMessageBox::Ok,
         QMessageBox::Ok, QMessageBox::Ok, "Error"},
        {PromptIcon::Information, PromptButton::Yes | PromptButton::No | PromptButton::Cancel,
         QMessageBox::Information, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Yes, QMessageBox::Cancel, "Information"},
        {PromptIcon::Information, PromptButton::No | PromptButton::Ok, QMessageBox::Information,
         QMessageBox::No | QMessageBox::Ok, QMessageBox::Ok, QMessageBox::No, "Information"},
        {PromptIcon::Confirmation, PromptButton::Ok | PromptButton::Cancel, QMessageBox::Question,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel, "Confirm"},
        {PromptIcon::Warning, PromptButton::Yes | PromptButton::No, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No, "Warning"},
        {PromptIcon::None, PromptButton::Ok, QMessageBox::NoIcon, QMessageBox::Ok,
         QMessageBox::Ok, QMessageBox::Ok, QCoreApplication::applicationName()},
        // Neither OK nor Yes, Cancel nor No: the first one for both.
        {PromptIcon::Warning, PromptButton::Abort | PromptButton::Retry | PromptButton::Ignore,
         QMessageBox::Warning, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
         QMessageBox::Abort, QMessageBox::Abort, "Warning"},
    };
    for (const auto& c : cases) {
        // The fields are text, icon, buttons, caption and parent; the caption is left empty here
        // so the box takes it from the icon, and with no icon it takes the application name.
        const zv::PromptRequest request{"Project has been changed! Do you want to save changes?",
                                        c.icon, c.buttons, {}, nullptr};
        // The test takes the returned box and deletes it at the end of each case.
        std::unique_ptr<QMessageBox> box(zv::buildMessageBox(request));
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(box->icon(), c.qtIcon);
        EXPECT_EQ(box->standardButtons(), c.qtButtons);
        // The null checks end the case before standardButton is asked about a missing default or
        // escape button.
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
        ASSERT_NE(box->escapeButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->escapeButton()), c.escapeButton);
        EXPECT_EQ(box->windowTitle(), c.caption);
        EXPECT_EQ(box->text(), request.text);
    }
}

TEST(Prompts, TextIsShownAsPlainTextWithItsLineBreak)
{
    // The text holds tags and a CR LF pair: plain text format keeps the tags as literal
    // characters, and the expected text shows the CR LF reduced to a single LF.
    const QString text = "Primer '<b>P1</b>' contains 2 unacceptable characters\r\nCheck your Primers!";
    std::unique_ptr<QMessageBox> box(zv::buildMessageBox(
        {text, PromptIcon::Information, PromptButton::Ok, "Own caption", nullptr}));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(),
              "Primer '<b>P1</b>' contains 2 unacceptable characters\nCheck your Primers!");
    EXPECT_EQ(box->windowTitle(), "Own caption");
}

TEST(Prompts, RealPrompterReturnsTheButtonClicked)
{
    struct Case {
        // NoButton stands for rejecting the box, the path Escape takes, which must come back as
        // Cancel.
        QMessageBox::StandardButton click;  // NoButton: close with Escape
        PromptButton expected;
    } cases[] = {
        {QMessageBox::No, PromptButton::No},
        {QMessageBox::Yes, PromptButton::Yes},
        {QMessageBox::NoButton, PromptButton::Cancel},
    };
    for (const auto& c : cases) {
        // A repeating 10 ms timer keeps looking until a message box is the active modal widget,
        // then stops so that later ticks do nothing. A single shot could fire before the box is
        // up.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            if (c.click == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.click)->click();
        });
        answer.start();
        // ask blocks in the box's own event loop, and the timer fires inside that loop.
        zv::MessageBoxPrompter real;
        EXPECT_EQ(real.ask({"Project has been changed! Do you want to save changes?",
                            PromptIcon::Information,
                            PromptButton::Yes | PromptButton::No | PromptButton::Cancel, {}, nullptr}),
                  c.expected);
    }
}

// The extension of a file type: its first pattern's, when that names one
// extension; otherwise the default.
TEST(SaveDialog, ExtensionOfAFileType)
{
    // Only the first pattern counts, and patterns are split by a space or a semicolon. "*", "*.*",
    // a wildcard such as "b?k", and an empty filter all give the default "dflt".
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"Rich Text Format (*.rtf)", "rtf"},
        {"Text files (*.txt)", "txt"},
        {"Brellicor Project files (*.qrw)", "qrw"},
        {"All files (*)", "dflt"},
        {"All files (*.*)", "dflt"},
        {"Web pages (*.htm *.html)", "htm"},
        {"Pictures (*.png;*.jpg)", "png"},
        {"Backups (*.b?k)", "dflt"},
        {"*.csv", "csv"},
        {"", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::saveSuffixOfFilter(QString::fromLatin1(c.filter), QStringLiteral("dflt")),
                  QString::fromLatin1(c.expected))
            << c.filter;
}

// A name typed without extension gets that of the file type the dialog
// shows, also after the user picked another type; a type of no one
// extension gives the default; a name with an extension keeps it.
TEST(SaveDialog, TypedNameGetsTheExtensionOfTheChosenType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString filter = QStringLiteral("Rich Text Format (*.rtf);;Text files (*.txt);;All files (*)");
    const QString rtf = QStringLiteral("Rich Text Format (*.rtf)");
    const QString text = QStringLiteral("Text files (*.txt)");
    const struct {
        QStringList types;
        const char* typed;
        const char* expected;
    } cases[] = {
        {{}, "shown", "shown.rtf"},
        {{text}, "text", "text.txt"},
        {{text, rtf}, "back", "back.rtf"},
        {{QStringLiteral("All files (*)")}, "any", "any.dflt"},
        {{text}, "typed.rtf", "typed.rtf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString chosen;
        // SaveAsItRuns runs the lambda and drives the save dialog it opens with the folder, the
        // types to pick and the name to type; answered reports that the dialog was answered.
        const zv::savedialogtest::SaveDialogSeen seen = zv::savedialogtest::SaveAsItRuns(
            [&] { chosen = zv::chooseSaveFile(nullptr, QStringLiteral("Save file as..."), QString(), filter,
                                              QStringLiteral("dflt")); },
            {dir.path(), c.types, QString::fromLatin1(c.typed)});
        ASSERT_TRUE(seen.answered);
        // Comparing as std::string makes a failure print both paths in full.
        EXPECT_EQ(chosen.toStdString(), dir.filePath(QString::fromLatin1(c.expected)).toStdString());
    }
}

TEST(Prompts, DoubleAnswersAndRecords)
{
    // Outside any scope the global prompter is the message-box one.
    EXPECT_NE(dynamic_cast<zv::MessageBoxPrompter*>(&zv::prompter()), nullptr);
    zv::RecordingPrompter fake;
    // There is one queued answer: the first ask gets Cancel, and the second finds the queue empty
    // and falls back to the default button, Ok.
    fake.answers = {PromptButton::Cancel};
    {
        // The fake is in force only inside this block; the check after the block shows the
        // message-box prompter is back in place.
        zv::ScopedPrompter scope(&fake);
        EXPECT_EQ(zv::ask("Do you really want to load 'a.qrw' project file? You will lose current project!",
                          PromptIcon::Confirmation, PromptButton::Ok | PromptButton::Cancel),
                  PromptButton::Cancel);
        // Queue empty: the default button.
        EXPECT_EQ(zv::ask("Primer 'P' is longer than 30bp! Very long primer causes long computation time. "
                          "Do you want to continue?",
                          PromptIcon::Information, PromptButton::No | PromptButton::Ok),
                  PromptButton::Ok);
        zv::showMessage("Help-file not found! Please download Help-file from website.", PromptIcon::Error);
        zv::beep();
        zv::beep();
    }
    EXPECT_NE(dynamic_cast<zv::MessageBoxPrompter*>(&zv::prompter()), nullptr);
    // There are three requests, the two asks and the showMessage; the beeps are not requests and
    // are counted apart, 2 here.
    ASSERT_EQ(fake.requests.size(), 3);
    EXPECT_EQ(fake.requests[0].icon, PromptIcon::Confirmation);
    EXPECT_EQ(fake.requests[0].buttons, PromptButton::Ok | PromptButton::Cancel);
    EXPECT_EQ(fake.requests[2].text, "Help-file not found! Please download Help-file from website.");
    EXPECT_EQ(fake.requests[2].icon, PromptIcon::Error);
    // showMessage is recorded with Ok as its only button.
    EXPECT_EQ(fake.requests[2].buttons, zv::PromptButtons(PromptButton::Ok));
    EXPECT_EQ(fake.beeps, 2);
}

}  // namespace
