// About box and help of the analysis program.
#include "AnalysisWindowSupport.h"

#include "analysis/About.h"
#include "platform/qt/ShellOpener.h"

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::analysis::test::TestHome;
using zv::analysis::test::WindowRig;
using zv::analysis::test::WriteFile;

namespace {

// RecordingShell installs itself as the shell opener when built and removes itself when destroyed,
// so it only records while it lives inside a test's scope; it collects each document path and
// address it is asked to open and reports success without opening anything.
struct RecordingShell : zv::ShellOpener {
    RecordingShell() { zv::setShellOpener(this); }
    ~RecordingShell() override { zv::setShellOpener(nullptr); }
    bool openDocument(const QString& path) override
    {
        documents << path;
        return true;
    }
    bool openAddress(const QString& address) override
    {
        addresses << address;
        return true;
    }
    // Program starts are not recorded; an empty ProgramStart is returned.
    zv::ProgramStart startProgram(const QString&, const QStringList&, const QString&) override { return {}; }
    QStringList documents, addresses;
};

} // namespace

TEST(AboutBox, VersionLicenceAndWebLinks)
{
    WindowRig rig;
    RecordingShell shell;
    // The licence path is built from TestHome, the program folder, so the expected document does
    // not depend on the current folder.
    const QString licence = TestHome() + QString::fromLatin1(kLicenseFileName);
    QFile::remove(licence);
    {
        TAboutBox box(rig.window.get());
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Brellicor - About"));
        EXPECT_EQ(box.LabelVersion()->text(), QStringLiteral("2.1"));
        EXPECT_EQ(box.LabelVersion()->textFormat(), Qt::PlainText);  // a version from the file is text
        EXPECT_EQ(box.LicenseLink()->text(), QStringLiteral("License.txt"));
        // The licence file was removed above, so the click must leave the recorded documents
        // empty.
        box.Label10Click();  // no licence document: nothing happens
        EXPECT_TRUE(shell.documents.isEmpty());
        // The licence document is the one in the program folder, whatever
        // the current folder is.
        WriteFile(licence, "{\\rtf1 licence}");
        box.LicenseLink()->show();
        QTest::mouseClick(box.LicenseLink(), Qt::LeftButton);
        EXPECT_EQ(shell.documents, QStringList{licence});
        box.Label5Click();
        EXPECT_EQ(shell.addresses, QStringList{QString::fromLatin1(kWebSite)});

        // The window is moved partly off screen, and the box is still expected to be centred on
        // the window frame, not kept on screen: with a frame at left -300 that is 800 wide and a
        // box 300 wide, x = -300 + 400 - 150 = -50.
        rig.window->move(-300, -200);
        box.show();
        const QRect o = rig.window->frameGeometry();
        EXPECT_EQ(box.x(), o.left() + o.width() / 2 - box.width() / 2);
        EXPECT_EQ(box.y(), o.top() + o.height() / 2 - box.height() / 2);
    }
    QFile::remove(licence);

    // Without Config.ini the version stays empty.
    QFile::remove(TestHome() + QStringLiteral("Config.ini"));
    // Config.ini is gone for this box, so the version label has no Appversion to read and stays
    // empty.
    TAboutBox bare(rig.window.get());
    EXPECT_EQ(bare.LabelVersion()->text(), QString());
}

TEST(Help, MissingHelpFileIsReported)
{
    WindowRig rig;
    RecordingShell shell;
    // No help file exists in the test folder, so exactly one error prompt is expected and the
    // shell opens no document.
    rig.w().HelpHelpExecute();
    ASSERT_EQ(rig.prompter.requests.size(), 1);
    EXPECT_EQ(rig.prompter.requests[0].text, QStringLiteral("Help-file not found! Please download Help-file from website."));
    EXPECT_EQ(rig.prompter.requests[0].icon, zv::PromptIcon::Error);
    EXPECT_TRUE(shell.documents.isEmpty());
}

TEST(StatusBar, HintsGoToTheFirstPanel)
{
    WindowRig rig;
    auto& w = rig.w();
    // A status tip sent to the first primer panel's sequence edit must show up in status panel 0.
    QStatusTipEvent tip(QStringLiteral("Define sequence"));
    QCoreApplication::sendEvent(w.PrimerPanels()[0]->SequenceEdit(), &tip);
    EXPECT_EQ(w.StatusPanel(0)->text(), QStringLiteral("Define sequence"));
}
