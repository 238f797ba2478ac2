// The search-options dialog: "Defaults.ini" and project files, its buttons
// and Esc.

#include "SearchUiTestSupport.h"

#include "documents/MolInfo.h"
#include "platform/IniFile.h"
#include "platform/qt/Prompts.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/ProbeParams.h"
#include "search/ui/SearchOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

using zv::search::LogDateTimeText;

namespace {

using Keys = std::vector<std::string>;

const Keys kPCRWizardKeys = {
    "PrimerLowestTm", "PrimerHighestTm", "PrimerLowestLength", "PrimerHighestLength", "PrimerHighestGC",
    "PrimerLowestGC", "PrimerHigestTailGC", "PrimerLowestTailGC", "PrimerTailLength", "PrimerHighestRepeat",
    "PrimerLowestAnnealingdG", "PrimerLowestAnnealingTaildG", "PrimerTaildGLength", "PrimerShouldEndAT",
    "PrimerShouldEndGC", "CB3tailGCChecked", "CBLowestAccepteddGChecked", "CBLowestAcceptedTaildGChecked",
    "PrimerCountLimit", "PCRPrimersTmDifference", "PCRPrimersGCDifference", "PCRPrimersLengthDifference",
    "PCRLowestLength", "PCRHighestLength", "CBGCDifferenceChecked", "CBMinPCRLengthChecked", "CBMaxPCRLengthChecked",
    "PCRStart", "PCRStop", "PCRUpperStart", "PCRUpperStop", "PCRLowerStart", "PCRLowerStop", "RBBothPrimersChecked",
    "RBUpLoPrimersChecked", "PrimerPairCountLimit", "CBSearchBeacons", "CBSearchTaqMans", "TProbeLowestTm",
    "TProbeHighestTm", "TProbeLowestLength", "TProbeHighestLength", "TProbeHighestGC", "TProbeLowestGC",
    "TProbeShouldNotBeginG", "BProbeLowestTm", "BProbeHighestTm", "BProbeLowestLength", "BProbeHighestLength",
    "BProbeHighestGC", "BProbeLowestGC", "BStemLowestLength", "BStemHighestLength", "BStemLowestTm", "BStemHighestTm",
    "TProbeHighestRepeat", "BProbeHighestRepeat", "TProbeMaxPrimerProbeGap", "BProbeMaxPrimerProbeGap",
    "BStemShouldNotBeginG"};
const Keys kUniquenessKeys = {"UniqTailLength", "CBUniqPrimer", "CBUniqTail"};

zv::IniFile LoadIni(const QString& path)
{
    zv::IniFile ini(path.toStdString());
    ini.Load();
    return ini;
}

TEST(SearchOptionsDlg, OkWritesANewDefaultsFileInKeyOrder)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    EXPECT_EQ(dlg.SettingsFile, tmp.File(QStringLiteral("Defaults.ini")));
    EXPECT_EQ(dlg.PageControlOptions->currentIndex(), 0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Search parameters"));
    // No file: the form values stay, including the placeholders.
    EXPECT_EQ(Shown(dlg.FramePrimerParams->SpinPrimerLowestTm), 55);
    // LoadParams is given an IniFile that was never loaded from disk, so the form placeholders
    // must survive it.
    dlg.LoadParams(zv::IniFile("x"));  // an empty file object: still nothing
    zv::IniFile defaults("unused");
    // A file with an empty [PCRWizard] section makes every key fall back to its key default, which
    // can differ from the form placeholder: PrimerLowestTm shows 55 before this load and is saved
    // as 50 after it.
    defaults.LoadFromText("[PCRWizard]\n");
    dlg.LoadParams(defaults);  // key defaults everywhere

    dlg.show();
    // OK both saves and hides the dialog, so the file must exist only after this click.
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_TRUE(tmp.Exists(QStringLiteral("Defaults.ini")));
    const zv::IniFile ini = LoadIni(dlg.SettingsFile);
    EXPECT_EQ(ini.ReadSection("PCRWizard"), kPCRWizardKeys);
    EXPECT_EQ(ini.ReadSection("Uniqueness"), kUniquenessKeys);
    const std::string text = tmp.Read(QStringLiteral("Defaults.ini"));
    // rfind with position 0 only matches at the very start, so this checks that nothing, not even
    // a comment or blank line, precedes [PCRWizard] in a newly written file.
    EXPECT_EQ(text.rfind("[PCRWizard]\nPrimerLowestTm=50\nPrimerHighestTm=65\nPrimerLowestLength=18\n", 0), 0u)
        << text;
    // [Uniqueness] is written as a separate section after the last [PCRWizard] key, although its
    // three keys sit on the primer page.
    EXPECT_LT(text.find("BStemShouldNotBeginG=1\n"), text.find("[Uniqueness]\nUniqTailLength=10\nCBUniqPrimer=0\nCBUniqTail=1\n"));
    for (const char* line : {"PrimerLowestAnnealingdG=-4.5\n", "PrimerLowestAnnealingTaildG=-1.5\n",
                             "PCRPrimersTmDifference=4\n", "PCRPrimersGCDifference=10\n", "PrimerCountLimit=2500\n",
                             "BStemLowestLength=55\n", "RBUpLoPrimersChecked=0\n", "PrimerShouldEndGC=1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The file is written with bare LF line ends only.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Saving over an existing file must keep comments, foreign sections and unknown keys in place,
// update the dialog's existing keys where they stand, and append its missing keys at the end of
// their own section.
TEST(SearchOptionsDlg, SavingKeepsOtherSectionsAndLinesInPlace)
{
    TempFolder tmp;
    const std::string before = "; program defaults\n"
                               "[Options]\nShowSplashScreen=1\n"
                               "[PCRWizard]\nPCRStop=120\nPrimerLowestTm=52.5\nUnknownKey=keep me\n"
                               "[Analyze]\nNaConc=50\n"
                               "[Uniqueness]\nCBUniqTail=0\n";
    tmp.Write(QStringLiteral("Defaults.ini"), before);
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    EXPECT_EQ(dlg.FramePrimerParams->SpinPrimerLowestTm->text(), QStringLiteral("53"));  // no decimals shown
    EXPECT_FALSE(dlg.FramePrimerParams->CBUniqTail->isChecked());
    dlg.FramePrimerParams->SpinPrimerHighestTm->SetValue(61);
    // OKBtnClick is called on a dialog that was never shown, so saving does not depend on
    // visibility.
    dlg.OKBtnClick();

    // In the expected prefix, PrimerLowestTm is rewritten in place with the value the spin shows
    // (52.5 becomes 53). UnknownKey keeps its line, and PrimerHighestTm, absent before, follows
    // the section's existing lines.
    const std::string after = tmp.Read(QStringLiteral("Defaults.ini"));
    // Lines of other sections and unknown keys stay where they were.
    EXPECT_EQ(after.rfind("; program defaults\n[Options]\nShowSplashScreen=1\n[PCRWizard]\nPCRStop=120\n"
                          "PrimerLowestTm=53\nUnknownKey=keep me\nPrimerHighestTm=61\n",
                          0),
              0u)
        << after;
    // The rest of the appended [PCRWizard] keys end before [Analyze]. In [Uniqueness], the
    // existing CBUniqTail=0 keeps its place and value, and the two missing keys follow it.
    EXPECT_NE(after.find("BStemShouldNotBeginG=1\n[Analyze]\nNaConc=50\n[Uniqueness]\nCBUniqTail=0\n"
                         "UniqTailLength=10\nCBUniqPrimer=0\n"),
              std::string::npos)
        << after;
}

TEST(SearchOptionsDlg, EscHidesWithoutSavingOrSearching)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    // The spy counts SearchRequested emissions over the whole test. Only the final Search click
    // may add one.
    QSignalSpy search(&dlg, &TSearchOptionsDlg::SearchRequested);
    dlg.show();
    // In a spin edit, Esc restores the value being typed and hides the dialog.
    TSpinFloatEdit* spin = dlg.FramePrimerParams->SpinPrimerLowestTm;
    spin->setFocus();
    // Keyboard focus only reaches a widget of the active window, so the dialog is made active and
    // the test waits up to five seconds for the spin to hold focus.
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spin->hasFocus(); }, 5000));
    // The whole text is selected first so that typing "7" replaces it rather than appending to
    // "55".
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("7"));
    EXPECT_EQ(spin->text(), QStringLiteral("7"));
    QTest::keyClick(spin, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 5000));
    EXPECT_EQ(spin->text(), QStringLiteral("55"));
    dlg.show();
    // Esc sent to the dialog itself, and close() below, hide it the same way as Esc in a spin.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    // None of the three ways of hiding requests a search or writes Defaults.ini.
    EXPECT_EQ(search.count(), 0);
    EXPECT_FALSE(tmp.Exists(QStringLiteral("Defaults.ini")));

    // Search saves, hides and asks for the search, once.
    dlg.show();
    // The dialog has stayed alive while hidden, so the same spy sees this one emission.
    QTest::mouseClick(dlg.BtnSearch, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(search.count(), 1);
    EXPECT_TRUE(tmp.Exists(QStringLiteral("Defaults.ini")));
}

// When the settings file cannot be written, both OK and Search leave the dialog shown, emit
// nothing and raise one error prompt each.
TEST(SearchOptionsDlg, WriteFailureKeepsTheDialogShown)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    // The recording prompter collects the prompts raised while `scope` lives, so their text and
    // icon can be checked afterwards.
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scope(&prompts);
    QSignalSpy search(&dlg, &TSearchOptionsDlg::SearchRequested);
    // The folder does not exist, so the write fails.
    dlg.SettingsFile = tmp.File(QStringLiteral("missing/folder/Defaults.ini"));
    dlg.show();
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    QTest::mouseClick(dlg.BtnSearch, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(search.count(), 0);
    // Two prompts are expected, one per click. Only the first is checked in detail.
    ASSERT_EQ(prompts.requests.size(), 2);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("Unable to write to ") + dlg.SettingsFile);
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Error);
}

// Defaults reloads from Defaults.ini only the controls of the current page and writes nothing.
TEST(SearchOptionsDlg, DefaultsReloadsOnlyTheVisiblePage)
{
    TempFolder tmp;
    tmp.Write(QStringLiteral("Defaults.ini"),
              "[PCRWizard]\nPrimerLowestTm=51\nPCRPrimersTmDifference=2.5\nTProbeLowestLength=19\n");
    // The first dialog loads the file, and then gets unsaved edits on all three pages.
    TSearchOptionsDlg first(nullptr, tmp.Path());
    first.FramePrimerParams->SpinPrimerLowestTm->SetValue(60);
    first.FramePrimerPairParams->SpinTmDifference->SetValue(9);
    first.FrameProbeParams->SpinTProbeLowestLength->SetValue(30);

    // A second window's dialog shows the file, not the first dialog's edits.
    TSearchOptionsDlg second(nullptr, tmp.Path());
    // The second dialog reads the file itself, so it shows 51 and 2.5 and none of the first
    // dialog's edits.
    EXPECT_EQ(Shown(second.FramePrimerParams->SpinPrimerLowestTm), 51);
    EXPECT_EQ(second.FramePrimerPairParams->SpinTmDifference->text(), QStringLiteral("2.5"));

    // Index 1 is the pair page.
    first.PageControlOptions->setCurrentIndex(1);
    QTest::mouseClick(first.BtnDefaults, Qt::LeftButton);
    // Only the pair page's value returns to the file's 2.5. The primer page keeps 60 and the probe
    // page keeps 30.
    EXPECT_EQ(first.FramePrimerPairParams->SpinTmDifference->text(), QStringLiteral("2.5"));
    EXPECT_EQ(Shown(first.FramePrimerParams->SpinPrimerLowestTm), 60);
    EXPECT_EQ(Shown(first.FrameProbeParams->SpinTProbeLowestLength), 30);
    // Nothing is saved by it.
    EXPECT_EQ(tmp.Read(QStringLiteral("Defaults.ini")),
              "[PCRWizard]\nPrimerLowestTm=51\nPCRPrimersTmDifference=2.5\nTProbeLowestLength=19\n");

    // The Defaults file is used even when a project is the settings file.
    first.SettingsFile = tmp.File(QStringLiteral("p.zvx"));
    // On the probe page with a project as SettingsFile, Defaults still reads Defaults.ini from the
    // folder: TProbeLowestLength returns from 30 to 19, while the primer page keeps 60.
    first.PageControlOptions->setCurrentIndex(2);
    first.BtnDefaultsClick();
    EXPECT_EQ(Shown(first.FrameProbeParams->SpinTProbeLowestLength), 19);
    EXPECT_EQ(Shown(first.FramePrimerParams->SpinPrimerLowestTm), 60);
}

// The region in "Defaults.ini" may have been saved from another sequence:
// Defaults on the pair page takes the file's other pair settings and the
// whole sequence as the region.
TEST(SearchOptionsDlg, DefaultsOnThePairPageGivesTheWholeSequenceAsRegion)
{
    // The file's region is 101..3170, and its upper and lower ranges are split at 1500.
    TempFolder tmp;
    tmp.Write(QStringLiteral("Defaults.ini"),
              "[PCRWizard]\nPCRStart=101\nPCRStop=3170\nPCRUpperStart=101\nPCRUpperStop=1500\n"
              "PCRLowerStart=1500\nPCRLowerStop=3170\nPCRLowestLength=150\nPCRHighestLength=250\n"
              "RBBothPrimersChecked=0\nRBUpLoPrimersChecked=1\n");
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    TFramePrimerPairParams& g = *dlg.FramePrimerPairParams;
    // With a 5000-base sequence and these arguments, the start spin shows 200 and the stop spin
    // 400, as the end of the test checks.
    g.SetSequenceLength(5000);
    g.SetSearchRegion(200, 200);
    // The length and the radio button are changed from the file's values so that Defaults has to
    // restore them.
    g.SpinPCRLowestLength->SetValue(120);
    g.RBBothPrimers->setChecked(true);

    dlg.PageControlOptions->setCurrentIndex(1);
    // All three region ranges become 1..5000, ignoring the file's 101..3170, while the length
    // limits and the primer-button choice come from the file.
    QTest::mouseClick(dlg.BtnDefaults, Qt::LeftButton);
    const std::vector<std::pair<const TSpinFloatEdit*, double>> shown = {
        {g.SpinStart, 1},
        {g.SpinStop, 5000},
        {g.SpinUpperLowestLimit, 1},
        {g.SpinUpperHighestLimit, 5000},
        {g.SpinLowerLowestLimit, 1},
        {g.SpinLowerHighestLimit, 5000},
        // Not the region: from the file.
        {g.SpinPCRLowestLength, 150},
        {g.SpinPCRHighestLength, 250},
    };
    for (const auto& [spin, value] : shown)
        EXPECT_EQ(Shown(spin), value) << spin->objectName().toStdString();
    EXPECT_TRUE(g.RBUpLoPrimers->isChecked());
    // With the upper/lower choice checked, the separate limit spins are enabled.
    EXPECT_TRUE(g.SpinUpperLowestLimit->isEnabled());

    // A file without the section changes nothing, the region included.
    g.SetSearchRegion(200, 200);
    // The file now has no [PCRWizard] section, so Defaults must leave the region at 200..400.
    tmp.Write(QStringLiteral("Defaults.ini"), "[Other]\nPCRStart=7\n");
    dlg.BtnDefaultsClick();
    EXPECT_EQ(Shown(g.SpinStart), 200);
    EXPECT_EQ(Shown(g.SpinStop), 400);
}

// The fixture gives a 120-base document (60 A then 60 C) with an upper primer set, so the project
// file has document sections next to the search sections.
class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetSequence(std::string(60, 'A') + std::string(60, 'C'));
        doc.SetUpperPrimer(false, 3, "", 20);
    }

    TempFolder tmp;
    TPrimerMolInfo doc;
};

TEST_F(ProjectFiles, TheDialogLeavesTheDocumentSectionsUntouched)
{
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    // The ranges are fitted to the 120 bases before saving, which is why PCRStop is saved as 120.
    dlg.FramePrimerPairParams->SetSequenceLength(doc.SeqLength);
    dlg.FramePrimerPairParams->ResetRanges();
    // Saving the document under ".zvx" writes both parts in one go.
    doc.ProjectSectionsWriter = [&](zv::IniFile& ini) { dlg.SaveParams(ini); };
    const QString project = tmp.File(QStringLiteral("p.zvx"));
    doc.SaveToFile(project.toStdString());
    const zv::IniFile saved = LoadIni(project);
    // The document sections are captured here so that they can be compared after OK rewrites the
    // project.
    const auto pairBefore = saved.ReadSectionValues("PrimerPair");
    const auto seqBefore = saved.ReadSectionValues("Sequence");
    ASSERT_FALSE(pairBefore.empty());
    ASSERT_EQ(seqBefore.size(), 3u);
    EXPECT_EQ(saved.ReadSection("PCRWizard"), kPCRWizardKeys);
    EXPECT_EQ(saved.ReadInteger("PCRWizard", "PCRStop", 0), 120);
    // Saving a document under ".zvx" does not redirect OK.
    EXPECT_EQ(dlg.SettingsFile, tmp.File(QStringLiteral("Defaults.ini")));

    // Opening the project: ranges fitted and reset, then the project's values.
    TSearchOptionsDlg opened(nullptr, tmp.Path());
    // The reader hook sets the length and resets the ranges before loading the project's values,
    // so the saved values override the reset ones rather than the other way round.
    TPrimerMolInfo reopened;
    reopened.ProjectSectionsReader = [&](const zv::IniFile& ini) {
        opened.FramePrimerPairParams->SetSequenceLength(reopened.SeqLength);
        opened.FramePrimerPairParams->ResetRanges();
        opened.LoadFromProjectFile(project, ini);
    };
    reopened.OpenFromFile(project.toStdString());
    // Loading from a project makes the project the settings file, so OK writes there.
    EXPECT_EQ(opened.SettingsFile, project);
    EXPECT_EQ(Shown(opened.FramePrimerPairParams->SpinStop), 120);
    EXPECT_EQ(Shown(opened.FramePrimerPairParams->SpinPCRLowestLength), 40);

    // OK writes to the project at once, and only the search sections change.
    opened.FramePrimerParams->SpinPrimerHighestLength->SetValue(25);
    opened.FramePrimerParams->CBUniqPrimer->setChecked(true);
    // OK rewrites the project at once. Its document sections compare equal to the captured ones,
    // and no Defaults.ini is created.
    opened.OKBtnClick();
    const zv::IniFile after = LoadIni(project);
    EXPECT_EQ(after.ReadSectionValues("PrimerPair"), pairBefore);
    EXPECT_EQ(after.ReadSectionValues("Sequence"), seqBefore);
    EXPECT_EQ(after.ReadInteger("PCRWizard", "PrimerHighestLength", 0), 25);
    EXPECT_TRUE(after.ReadBool("Uniqueness", "CBUniqPrimer", false));
    EXPECT_FALSE(tmp.Exists(QStringLiteral("Defaults.ini")));

    // The file-name form of opening does the same.
    TSearchOptionsDlg third(nullptr, tmp.Path());
    // The overload with only the path loads the project from disk itself and also redirects
    // SettingsFile.
    third.LoadFromProjectFile(project);
    EXPECT_EQ(third.SettingsFile, project);
    EXPECT_EQ(Shown(third.FramePrimerParams->SpinPrimerHighestLength), 25);
}

TEST(SearchLogHeader, TimeIsTheLocalesLongTimeWithoutZone)
{
    // The zone abbreviation that the locale's long time form would add.
    const QDateTime when(QDate(2026, 12, 12), QTime(21, 38, 52));
    // The test stops if the system gives no zone abbreviation, since the text would then have
    // nothing to be checked against.
    const QString zone = when.timeZoneAbbreviation();
    ASSERT_FALSE(zone.isEmpty());
    // These locales put the time, and any zone, in different long-time forms.
    for (const char* name : {"C", "en_US", "de_DE", "fi_FI", "ja_JP"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        const QString longTime = locale.toString(when.time(), QLocale::LongFormat);
        // The expected text is the short date, " - ", then the long time with the zone
        // abbreviation removed and the surrounding whitespace trimmed.
        const QString expected = locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                                 QString(longTime).remove(zone).trimmed();
        const QString text = LogDateTimeText(locale, when);
        EXPECT_EQ(text, expected);
        EXPECT_FALSE(text.contains(zone));
        // The minutes must survive the removal of the zone.
        EXPECT_TRUE(text.contains(QStringLiteral("38")));
    }
}

} // namespace
