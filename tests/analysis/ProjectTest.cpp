// Project and results files, settings and the close question of the main
// window.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"
#include "controls/FlEdit.h"
#include "platform/Rtf.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::analysis::test::ReadFile;
using zv::analysis::test::TestHome;
using zv::analysis::test::WindowRig;
using zv::analysis::test::WriteFile;

TEST(ProjectFile, RoundTripWithGapsAndNotes)
{
    const QString file = TestHome() + QStringLiteral("round.qrw");
    QFile::remove(file);
    // A section of another program stays as it is.
    WriteFile(file, "[Other]\nKeep=1\n[Multiplex]\nPrimer9=OLD\n");
    {
        WindowRig rig;
        auto& w = rig.w();
        w.ActionAddPrimerExecute();
        w.ActionAddPrimerExecute();
        w.PrimerPanels()[0]->SetSequence(QStringLiteral(" acgtacgtac "));
        w.PrimerPanels()[0]->SetPrimerName(QStringLiteral(" Fwd "));
        w.PrimerPanels()[2]->SetSequence(QStringLiteral("GGGCCCAAAT"));
        w.PrimerPanels()[2]->SetPrimerName(QStringLiteral("Rev"));
        w.BeaconPanels()[0]->SetSequence(QStringLiteral("GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC"));
        w.MemoNotes()->setPlainText(QStringLiteral("first note\nkey=value line\n  indented"));
        w.SpinTaildGLength()->SetValue(5);
        w.SpinSalt()->SetValue(60);
        w.SpinDNAConc()->SetValue(300);
        rig.nextFile = file;
        ASSERT_TRUE(w.FileProjectSaveExecute());
        EXPECT_FALSE(w.ProjectModified());
        EXPECT_EQ(w.ProjectFile(), file);
    }
    EXPECT_EQ(ReadFile(file),
              QByteArray("[Other]\nKeep=1\n"
                         "[Params]\nTailLength=5\nSaltConc=60\nDNAConc=300\n"
                         "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Fwd\nPrimer2=GGGCCCAAAT\nPrimerName2=Rev\n"
                         "[Beacons]\nBeacon0=GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC\nBeaconName0=Beacon 1\n"
                         "[Notes]\nLine0=first note\nLine1=key=value line\nLine2=  indented\n"));

    WindowRig rig;
    auto& w = rig.w();
    rig.nextFile = file;
    w.FileOpenProjectExecute();
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
    ASSERT_EQ(w.PrimerPanels().size(), 2);
    EXPECT_EQ(w.PrimerPanels()[0]->Sequence(), QStringLiteral("ACGTACGTAC"));
    EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(), QStringLiteral("Fwd"));
    EXPECT_EQ(w.PrimerPanels()[1]->PrimerName(), QStringLiteral("Rev"));
    EXPECT_EQ(w.PrimerPanels()[1]->Tag, 1);
    EXPECT_EQ(w.PrimerNames(), (QStringList{QStringLiteral("Fwd"), QStringLiteral("Rev")}));
    EXPECT_EQ(w.PrimerPanels()[0]->PartnerBox()->count(), 2);
    ASSERT_EQ(w.BeaconPanels().size(), 1);
    EXPECT_EQ(w.BeaconPanels()[0]->PrimerName(), QStringLiteral("Beacon 1"));
    EXPECT_EQ(w.MemoNotes()->toPlainText(), QStringLiteral("first note\nkey=value line\n  indented"));
    EXPECT_EQ(static_cast<int>(w.SpinTaildGLength()->Value()), 5);
    EXPECT_EQ(static_cast<int>(w.SpinSalt()->Value()), 60);
    EXPECT_EQ(static_cast<int>(w.SpinDNAConc()->Value()), 300);
    EXPECT_EQ(w.ProjectFile(), file);
    EXPECT_TRUE(w.ProjectModified());  // an opened project counts as changed
    EXPECT_EQ(w.StatusPanel(2)->text(), QStringLiteral(" Project: round.qrw"));
}

TEST(ProjectFile, ReadsRowsByPositionAndDefaults)
{
    const QString file = TestHome() + QStringLiteral("rows.qrw");
    WriteFile(file, "[Params]\n[Multiplex]\nB=  tttt \nA= Name A \nX=CCCC\nY=Name B\nZ=odd\n"
                    "[Notes]\nLine0=\nLine1=a=b\nLine2=\nLine3=c\n");
    WindowRig rig;
    auto& w = rig.w();
    ASSERT_TRUE(w.OpenProject(file));
    ASSERT_EQ(w.PrimerPanels().size(), 2);
    EXPECT_EQ(w.PrimerPanels()[0]->Sequence(), QStringLiteral("TTTT"));
    EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(), QStringLiteral("Name A"));
    EXPECT_EQ(w.PrimerPanels()[1]->PrimerName(), QStringLiteral("Name B"));
    // No beacons: one empty panel. Params without keys: 7, 50 and 200.
    ASSERT_EQ(w.BeaconPanels().size(), 1);
    EXPECT_EQ(w.BeaconPanels()[0]->PrimerName(), QString());
    EXPECT_EQ(static_cast<int>(w.SpinDNAConc()->Value()), 200);
    EXPECT_EQ(static_cast<int>(w.SpinSalt()->Value()), 50);
    EXPECT_EQ(static_cast<int>(w.SpinTaildGLength()->Value()), 7);
    // Every notes row is one memo line, empty ones included.
    EXPECT_EQ(w.MemoNotes()->toPlainText(), QStringLiteral("\na=b\n\nc"));
}

TEST(ProjectFile, RefusedFilesKeepTheCurrentProject)
{
    struct Case {
        QString name;
        bool create;
        QString message;
    };
    const QString home = TestHome();
    WriteFile(home + QStringLiteral("upper.QRW"), "[Multiplex]\nP=A\nN=B\n");
    QFile::remove(home + QStringLiteral("missing.qrw"));
    const Case cases[] = {
        {home + QStringLiteral("upper.QRW"), true, QStringLiteral("upper.QRWis not valid Brellicor project file!")},
        {home + QStringLiteral("notes.txt"), false, QStringLiteral("notes.txtis not valid Brellicor project file!")},
        {home + QStringLiteral("missing.qrw"), false, QStringLiteral("Project file 'missing.qrw' not found!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        WindowRig rig;
        auto& w = rig.w();
        w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGT"));
        EXPECT_FALSE(w.OpenProject(c.name));
        ASSERT_EQ(rig.prompter.requests.size(), 1);
        EXPECT_EQ(rig.prompter.requests[0].text, c.message);
        EXPECT_EQ(rig.prompter.requests[0].icon, zv::PromptIcon::Error);
        ASSERT_EQ(w.PrimerPanels().size(), 1);
        EXPECT_EQ(w.PrimerPanels()[0]->Sequence(), QStringLiteral("ACGT"));
    }
}

TEST(CloseQuery, SaveQuestionAnswers)
{
    const QString file = TestHome() + QStringLiteral("close.qrw");
    struct Case {
        zv::PromptButton answer;
        QString dialogAnswer;  // the save dialog's answer
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {zv::PromptButton::Cancel, QString(), false, false},
        {zv::PromptButton::No, QString(), true, false},
        {zv::PromptButton::Yes, QString(), false, false},  // save dialog cancelled: stay open
        {zv::PromptButton::Yes, file, true, true},
    };
    for (const Case& c : cases) {
        QFile::remove(file);
        WindowRig rig;
        auto& w = rig.w();
        rig.prompter.answers = {c.answer};
        rig.nextFile = c.dialogAnswer;
        EXPECT_EQ(w.close(), c.closes);
        ASSERT_GE(rig.prompter.requests.size(), 1);
        EXPECT_EQ(rig.prompter.requests[0].text, QStringLiteral("Project has been changed! Do you want to save changes?"));
        EXPECT_EQ(rig.prompter.requests[0].buttons,
                  zv::PromptButton::Yes | zv::PromptButton::No | zv::PromptButton::Cancel);
        EXPECT_EQ(QFileInfo::exists(file), c.saved);
        EXPECT_EQ(w.isVisible(), !c.closes);
        if (c.closes) {
            const QByteArray config = ReadFile(TestHome() + QStringLiteral("Config.ini"));
            EXPECT_TRUE(config.contains("[MainForm]\nLeft="));
            EXPECT_TRUE(config.contains("\nWidth="));
        }
    }
}

TEST(ResultsFile, PlainTextOnlyForLowerCaseTxt)
{
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    ASSERT_TRUE(w.ResultsPresent());
    const QString txt = TestHome() + QStringLiteral("results.txt");
    rig.nextFile = txt;
    ASSERT_TRUE(w.FileResultsSaveExecute());
    EXPECT_FALSE(w.ResultsPresent());
    EXPECT_EQ(w.ResultsFile(), txt);
    const QByteArray plain = ReadFile(txt);
    EXPECT_TRUE(plain.startsWith("\nBrellicor - 2.1        "));
    EXPECT_TRUE(plain.contains("\nPrimer        : 5\xC2\xB4-ACGTACGTAC-3\xC2\xB4\n"));
    EXPECT_FALSE(plain.contains('\r'));

    WindowRig rig2;
    rig2.w().PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    rig2.w().PrimerPanels()[0]->PropertiesButton()->click();
    const QString upper = TestHome() + QStringLiteral("results.TXT");
    rig2.nextFile = upper;
    ASSERT_TRUE(rig2.w().FileResultsSaveAsExecute());
    const QByteArray rtf = ReadFile(upper);
    EXPECT_TRUE(zv::LooksLikeRtf(rtf.toStdString()));
    const zv::StyledText back = zv::ReadRtf(rtf.toStdString());
    EXPECT_NE(back.plainText().find("Tm (basic)    : 30.0 \xC2\xBA" "C"), std::string::npos);
}

TEST(Settings, ReadSaveAndDefaults)
{
    WindowRig rig(
        "[Application]\nAppversion=3.0\n[Analyze]\nMaxPrimerLength=30\ndGLimit=1.5\nTemp=37\nSaltConc=x\n");
    auto& w = rig.w();
    EXPECT_EQ(w.AppVersion(), QStringLiteral("3.0"));
    EXPECT_EQ(w.Settings().MaxPrimerLength, 30);
    EXPECT_EQ(w.Settings().dGLimit, 2.0f);  // not a whole number: the default
    EXPECT_EQ(w.Settings().Temp, 37);
    EXPECT_EQ(w.Settings().SaltConc, 50);
    EXPECT_EQ(static_cast<int>(w.SpinMaxPrimerLength()->Value()), 30);

    // The spin edit changes nothing for the checks until settings are read.
    w.SpinMaxPrimerLength()->SetValue(40);
    w.SpinSalt()->SetValue(70);
    EXPECT_EQ(w.Settings().MaxPrimerLength, 30);
    w.ActionSaveSettingsExecute();
    const QByteArray config = ReadFile(TestHome() + QStringLiteral("Config.ini"));
    EXPECT_TRUE(config.contains("[Analyze]\nMaxPrimerLength=40\ndGLimit=1.5\nTemp=37\nSaltConc=70\nTailLength=7\nDNAConc=250\n"))
        << config.toStdString();
    w.FileNewExecute();
    EXPECT_EQ(w.Settings().MaxPrimerLength, 40);

    w.AnalyzeReadDefaultsExecute();  // Defaults.ini of the rig
    EXPECT_EQ(w.Settings().MaxPrimerLength, 100);
    EXPECT_EQ(static_cast<int>(w.SpinSalt()->Value()), 50);
}

TEST(Settings, MissingConfigIniEndsTheProgram)
{
    zv::analysis::test::WriteSettings();
    QFile::remove(TestHome() + QStringLiteral("Config.ini"));
    zv::RecordingPrompter prompter;
    zv::ScopedPrompter scope(&prompter);
    TMainQuorinForm w;
    EXPECT_TRUE(w.ConfigMissing());
    ASSERT_EQ(prompter.requests.size(), 1);
    EXPECT_EQ(prompter.requests[0].text, QStringLiteral("INI-file not found! Application will terminate!"));
    EXPECT_EQ(prompter.requests[0].icon, zv::PromptIcon::Error);
    EXPECT_FALSE(QFileInfo::exists(TestHome() + QStringLiteral("Config.ini")));
}

TEST(ProjectFile, CommandLineProjectOpensOnFirstActivation)
{
    const QString file = TestHome() + QStringLiteral("start.qrw");
    WriteFile(file, "[Multiplex]\nPrimer0=ACGT\nPrimerName0=From start\n");
    WindowRig rig(zv::analysis::test::kDefaultConfig, {file});
    QTRY_COMPARE_WITH_TIMEOUT(rig.w().ProjectFile(), file, 5000);
    ASSERT_EQ(rig.w().PrimerPanels().size(), 1);
    EXPECT_EQ(rig.w().PrimerPanels()[0]->PrimerName(), QStringLiteral("From start"));
}
