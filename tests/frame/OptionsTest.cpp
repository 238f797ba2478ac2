// Options dialog and the settings keys: defaults, colour texts, exactly the
// dialog's keys written, other programs' sections untouched.
#include "FrameTestSupport.h"

#include "controls/FlEdit.h"
#include "frame/Options.h"
#include "frame/Settings.h"
#include "platform/qt/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zv::frame;

// A missing key falls back to red, a "$" text holds the colour's bytes in reverse order ($00563412
// reads as 0x123456), and a colour name such as clLime maps to its value; a text that is neither
// form makes the whole load throw ColorConversionError.
TEST(FrameSettings, ColoursReadAsTheWindowsReadThem)
{
    zv::IniFile ini("unused");
    ini.LoadFromText("[Visualization]\nLowerColor=$00563412\nPCRColor=clLime\n");
    const TOptionsValues v = LoadOptionsValues(ini);
    EXPECT_EQ(v.UpperColor, kColorRed);  // missing key
    EXPECT_EQ(v.LowerColor, TColorValue(0x123456));
    EXPECT_EQ(v.PCRColor, TColorValue(0x00FF00));
    ini.LoadFromText("[Visualization]\nUpperColor=reddish\n");
    EXPECT_THROW(LoadOptionsValues(ini), ColorConversionError);
}

TEST(FrameSettings, WritesExactlyTheDialogKeys)
{
    zv::IniFile ini("unused");
    // The sections here are a mix: some carry keys the dialog writes, others carry only keys it
    // never touches, and the "[Analyze]" section is spelled differently from "[Analyse]".
    const std::string before = "[Application]\nAppversion=9.9\n\n[Paths]\nWorkingDir=/w\n\n[MainForm]\nTop=1\n\n"
                               "[Analyse]\ndGLimit=3\n\n[Blast]\nConnStr=x\n\n[Analyze]\nTemp=30\n";
    ini.LoadFromText(before);
    TOptionsValues v;
    // The surrounding blanks must be trimmed on the way into the file.
    v.Brellicor = "  /opt/b/analyze  ";
    // A whole pH must be written without a fraction, as "7".
    v.pH = 7.0L;
    StoreOptionsValues(ini, v);
    const std::string text = ini.Text();
    // Untouched keys and the analysis program's section stay as they were.
    for (const char* kept : {"Appversion=9.9", "WorkingDir=/w", "Top=1", "dGLimit=3", "ConnStr=x", "[Analyze]\nTemp=30"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // The dialog adds exactly two Application keys, ShowSplashScreen and ShowMouseLine, so with
    // the kept Appversion the count is three.
    EXPECT_EQ(ini.ReadSection("Application").size(), 3u);  // Appversion + two
    // Eight dialog keys are added to the dGLimit already there, giving nine.
    EXPECT_EQ(ini.ReadSection("Analyse").size(), 9u);       // dGLimit + eight
    EXPECT_EQ(ini.ReadSection("Visualization").size(), 5u);
    EXPECT_EQ(ini.ReadSection("Externals").size(), 1u);
    EXPECT_EQ(ini.ReadString("Externals", "Brellicor", "?"), "/opt/b/analyze");
    EXPECT_EQ(ini.ReadString("Analyse", "pH", "?"), "7");
    // A default-constructed value set writes PCRColor as the colour name, not as a "$" text.
    EXPECT_EQ(ini.ReadString("Visualization", "PCRColor", "?"), "clPurple");
}

// Each dialog test gets its own home folder, so the dialog reads and writes a Config.ini that no
// other test can see.
class OptionsDialog : public ::testing::Test {
protected:
    zvtest::FrameHome home;
};

// With no Config.ini at all, every control shows its built-in value.
TEST_F(OptionsDialog, NoSettingsFileShowsDefaults)
{
    TOptionsDlg dlg(nullptr, home.Path());
    EXPECT_EQ(dlg.SpinUpperLength->Value(), 20);
    EXPECT_EQ(dlg.SpinLowerLength->Value(), 20);
    EXPECT_EQ(dlg.SpinBasesFromEnd->Value(), 7);
    EXPECT_EQ(dlg.CBTmMethod->currentIndex(), 2);
    EXPECT_EQ(dlg.CBGraphMethod->currentIndex(), 1);
    EXPECT_EQ(dlg.SpinNaConc->Value(), 900);
    EXPECT_EQ(dlg.SpinpH->Value(), 7.0L);
    EXPECT_EQ(dlg.SpinDNAConc->Value(), 250);
    EXPECT_TRUE(dlg.CheckShowSplashScreen->isChecked());
    EXPECT_TRUE(dlg.CheckShowMouseLine->isChecked());
    // The mouse-line box is checked by default yet not enabled for the user.
    EXPECT_FALSE(dlg.CheckShowMouseLine->isEnabled());
    EXPECT_TRUE(dlg.EditBrellicor->text().isEmpty());
    EXPECT_EQ(dlg.Values().UpperColor, kColorRed);
    EXPECT_EQ(dlg.Values().BeaconColor, kColorGreen);
    // Defaults with no "Defaults.ini": the same values.
    dlg.SpinUpperLength->SetValue(33);
    // Called directly, so it needs no event loop; with no Defaults.ini present it must restore the
    // built-in 20.
    dlg.BtnDefaultsClick();
    EXPECT_EQ(dlg.SpinUpperLength->Value(), 20);
}

// Defaults only change the controls, so Cancel must leave Config.ini byte for byte as it was.
TEST_F(OptionsDialog, CancelAfterDefaultsKeepsTheFile)
{
    const QByteArray config = "[Analyse]\nUpperLength=25\n\n[Analyze]\nTemp=30\n";
    home.Write(QStringLiteral("Config.ini"), config);
    home.Write(QStringLiteral("Defaults.ini"), "[Analyse]\nUpperLength=18\n");
    TOptionsDlg dlg(nullptr, home.Path());
    // The value comes from Config.ini (25), and Defaults then takes Defaults.ini's 18 in place of
    // the built-in 20.
    EXPECT_EQ(dlg.SpinUpperLength->Value(), 25);
    dlg.BtnDefaults->click();
    EXPECT_EQ(dlg.SpinUpperLength->Value(), 18);
    dlg.BtnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(home.Read(QStringLiteral("Config.ini")), config);
}

TEST_F(OptionsDialog, OkSavesControlsAndColours)
{
    home.Write(QStringLiteral("Config.ini"), "[Application]\nAppversion=1.1.2\n\n[Analyze]\nTemp=30\n");
    TOptionsDlg dlg(nullptr, home.Path());
    // Replaces the colour picker so that no dialog opens; every colour button gets 0x123456, which
    // is stored as $00563412.
    dlg.ChooseColor = [](QWidget*) { return QColor(0x12, 0x34, 0x56); };
    dlg.BtnUpperColor->click();
    dlg.CheckShowSplashScreen->setChecked(false);
    dlg.SpinpH->SetValue(8.5L);
    dlg.CBTmMethod->setCurrentIndex(0);
    dlg.EditBrellicor->setText(QStringLiteral("  /usr/local/bin/analyze "));
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.AnalysisProgramPath(), QStringLiteral("/usr/local/bin/analyze"));
    zv::IniFile ini(home.File(QStringLiteral("Config.ini")).toStdString());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadString("Visualization", "UpperColor", ""), "$00563412");
    EXPECT_EQ(ini.ReadString("Application", "ShowSplashScreen", ""), "0");
    // The mouse-line key is written as "1" although the user never changed its disabled box.
    EXPECT_EQ(ini.ReadString("Application", "ShowMouseLine", ""), "1");
    EXPECT_EQ(ini.ReadString("Analyse", "pH", ""), "8.5");
    EXPECT_EQ(ini.ReadInteger("Analyse", "TmMethod", -1), 0);
    // Keys outside the dialog's own, and the "[Analyze]" section, are carried over unchanged.
    EXPECT_EQ(ini.ReadString("Application", "Appversion", ""), "1.1.2");
    EXPECT_EQ(ini.ReadString("Analyze", "Temp", ""), "30");
    // Saving adds no key or section that the file did not already hold, beyond the dialog's own
    // keys.
    EXPECT_FALSE(ini.ValueExists("Analyse", "dGLimit"));
    EXPECT_FALSE(ini.SectionExists("MainForm"));
    EXPECT_FALSE(ini.SectionExists("Paths"));
}

TEST_F(OptionsDialog, UnwritableFileIsReportedAndDialogStays)
{
    home.Write(QStringLiteral("Config.ini"), "[Analyse]\n");
    // An owner-read-only file makes the save fail.
    QFile::setPermissions(home.File(QStringLiteral("Config.ini")), QFile::ReadOwner);
    TOptionsDlg dlg(nullptr, home.Path());
    zv::RecordingPrompter prompts;
    // For the lifetime of this object, prompts go to the recording prompter instead of a message
    // box.
    zv::ScopedPrompter scoped(&prompts);
    dlg.OKBtnClick();
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_TRUE(prompts.requests[0].text.startsWith(QStringLiteral("Unable to write to ")));
    // After the failed save, the error is shown once and the dialog is not accepted, so the user
    // can try again.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}
