// The search settings of the sequence windows as the user meets them through
// the main window: the search region belongs to each window's sequence (a
// file, new or retrieved sequence is searched whole, and so is another one
// put in its place through the entry window; an edit or a reload of it keeps
// the region, a project brings its own) while the other settings
// carry over in "Defaults.ini" as the user set them (a product length cut to
// a short sequence is cut for it only), a project file is written together
// with its sequence, and a TaqMan search with the default settings finds
// probes.
#include "FrameEnvironment.h"
#include "FrameHttpServer.h"
#include "search/ui/SearchUiTestSupport.h"
#include "seqwindow/EntryWindowDriver.h"

#include "controls/FlEdit.h"
#include "controls/SeqEdit.h"
#include "frame/Main.h"
#include "frame/RetrieveSeqForm.h"
#include "platform/IniFile.h"
#include "platform/Rtf.h"
#include "platform/qt/Prompts.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/ProbeParams.h"
#include "search/ui/SearchOptions.h"
#include "seqwindow/ChildWin.h"
#include "seqwindow/InsertSeq.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <utility>

using namespace zv::frame;
using namespace entrywindow;

namespace {

const bool kEnvReady = (zvtest::Env(), true);
constexpr int kWaitMs = 60000;

// The settings file that ships with the programs.
const QString kSeedDefaults = QStringLiteral(ZV_TEST_DATA_DIR "/../../settings/Defaults.ini");

// A template as a user would bring it: random bases, GC about half, no
// run of one base longer than four.
std::string Template(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 3);
    std::string s;
    while (s.size() < n) {
        const char c = "ACGT"[d(rng)];
        if (s.size() >= 4 && s.compare(s.size() - 4, 4, std::string(4, c)) == 0)
            continue;
        s += c;
    }
    return s;
}

QByteArray Fasta(const char* name, const std::string& seq)
{
    QByteArray out = ">" + QByteArray(name) + "\n";
    for (std::size_t i = 0; i < seq.size(); i += 60)
        out += QByteArray::fromStdString(seq.substr(i, 60)) + "\n";
    return out;
}

struct Region {
    double start, stop, upLow, upHigh, loLow, loHigh;
    bool operator==(const Region&) const = default;
};

void PrintTo(const Region& r, std::ostream* os)
{
    *os << r.start << ".." << r.stop << " upper " << r.upLow << ".." << r.upHigh << " lower " << r.loLow << ".."
        << r.loHigh;
}

Region RegionOf(const TChildFormSeq* w)
{
    const TFramePrimerPairParams& g = *w->SearchOptions()->FramePrimerPairParams;
    auto v = [](const TSpinFloatEdit* s) { return static_cast<double>(s->Value()); };
    return {v(g.SpinStart),           v(g.SpinStop),           v(g.SpinUpperLowestLimit),
            v(g.SpinUpperHighestLimit), v(g.SpinLowerLowestLimit), v(g.SpinLowerHighestLimit)};
}

// The regions the window's search takes.
Region SearchedRegion(const TChildFormSeq* w)
{
    const zv::search::TSearchParams p = w->SearchOptions()->SearchParams();
    return {double(p.PCRStart),      double(p.PCRStop),      double(p.PCRUpperStart),
            double(p.PCRUpperStop), double(p.PCRLowerStart), double(p.PCRLowerStop)};
}

// The regions of a whole sequence of n bases: the common one and the upper
// and lower ones each cover it.
Region Whole(int n)
{
    return {1, double(n), 1, double(n), 1, double(n)};
}

// A number of the search settings that a settings or project file holds
// (0 when it holds none).
int WizardSetting(const QString& file, const char* key)
{
    zv::IniFile ini(file.toStdString());
    ini.Load();
    return ini.ReadInteger("PCRWizard", key, 0);
}

// Edit sequence: deletes the bases after the first n.
std::function<void(TBaseSeqEdit*)> KeepFirst(int n)
{
    return [n](TBaseSeqEdit* edit) {
        edit->SelectBases(n, static_cast<int>(edit->Text().size()) - n);
        QTest::keyClick(edit->MemoS(), Qt::Key_Delete);
    };
}

class SearchSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kEnvReady);
        home = zvtest::Env().home;
        // Ordinary salt: 50 mM.
        zvtest::WriteBytes(home + "Config.ini", zvtest::TestConfig());
        zv::IniFile config((home + "Config.ini").toStdString());
        config.Load();
        config.WriteInteger("Analyse", "NaConc", 50);
        config.Save();
        QFile::remove(home + "Defaults.ini");
        ASSERT_TRUE(QFile::copy(kSeedDefaults, home + "Defaults.ini"));
        QFile::setPermissions(home + "Defaults.ini", QFile::ReadOwner | QFile::WriteOwner);
        zvtest::WriteBytes(home + "small.fst", Fasta("small", Template(1200, 11)));
        zvtest::WriteBytes(home + "large.fst", Fasta("large", Template(2500, 12)));
        window = new TMainVantorForm({}, home);
        window->show();
    }

    void TearDown() override
    {
        for (TChildFormSeq* c : window->Children()) {
            c->Mol().Modified = false;
            c->Mol().Stored = true;
        }
        // A project's window asks even when unchanged: closed without saving.
        prompts.answers = QList<zv::PromptButton>(window->Children().size(), zv::PromptButton::No);
        window->close();
        delete window;
        QFile::remove(home + "Defaults.ini");
    }

    // The user sets a region and another setting in the window's search
    // parameters and presses OK.
    void ChooseRegionAndOk(TChildFormSeq* w, int start, int stop)
    {
        TSearchOptionsDlg* dlg = w->SearchOptions();
        w->Action(QStringLiteral("PSParameters"))->trigger();
        ASSERT_TRUE(dlg->isVisible());
        dlg->PageControlOptions->setCurrentIndex(1);
        Type(dlg->FramePrimerPairParams->SpinStart, start);
        Type(dlg->FramePrimerPairParams->SpinStop, stop);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        ASSERT_FALSE(dlg->isVisible());
    }

    // The user sets all three regions: the common one, then, with "different
    // regions" chosen, the upper and the lower one, and presses OK.
    void ChooseRegionsAndOk(TChildFormSeq* w, const Region& r)
    {
        TSearchOptionsDlg* dlg = w->SearchOptions();
        TFramePrimerPairParams* g = dlg->FramePrimerPairParams;
        w->Action(QStringLiteral("PSParameters"))->trigger();
        ASSERT_TRUE(dlg->isVisible());
        dlg->PageControlOptions->setCurrentIndex(1);
        // The common region is typed with its panel on (the choice of
        // separate regions may have come from another window's OK).
        QTest::mouseClick(g->RBBothPrimers, Qt::LeftButton);
        Type(g->SpinStart, int(r.start));
        Type(g->SpinStop, int(r.stop));
        QTest::mouseClick(g->RBUpLoPrimers, Qt::LeftButton);
        ASSERT_TRUE(g->SpinUpperLowestLimit->isEnabled());
        Type(g->SpinUpperLowestLimit, int(r.upLow));
        Type(g->SpinUpperHighestLimit, int(r.upHigh));
        Type(g->SpinLowerLowestLimit, int(r.loLow));
        Type(g->SpinLowerHighestLimit, int(r.loHigh));
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        ASSERT_FALSE(dlg->isVisible());
    }

    // Edit sequence: the user works in the entry window and accepts.
    void InEntryWindow(TChildFormSeq* w, const std::function<void(TInsertSeqForm*)>& work)
    {
        bool accepted = false;
        WhenEntryWindowOpens([&](TInsertSeqForm* form) {
            work(form);
            form->AcceptAction->trigger();
            accepted = true;
        });
        w->Action(QStringLiteral("EditSequence"))->trigger();
        ASSERT_TRUE(accepted);
    }

    // Edit sequence: the user changes the sequence in the entry window's
    // pane and accepts.
    void EditSequence(TChildFormSeq* w, const std::function<void(TBaseSeqEdit*)>& edit)
    {
        InEntryWindow(w, [&edit](TInsertSeqForm* form) { edit(form->SeqEdit); });
    }

    // The product lengths the window's search takes and those that
    // "Defaults.ini" holds for the next window.
    std::pair<int, int> SearchedProduct(const TChildFormSeq* w) const
    {
        const zv::search::TSearchParams p = w->SearchOptions()->SearchParams();
        return {p.PCRLowestLength, p.PCRHighestLength};
    }
    std::pair<int, int> ProductInDefaults() const
    {
        return {WizardSetting(home + "Defaults.ini", "PCRLowestLength"),
                WizardSetting(home + "Defaults.ini", "PCRHighestLength")};
    }

    // The user opens the window's search parameters and presses a button.
    void PressInParameters(TChildFormSeq* w, QPushButton* TSearchOptionsDlg::*button)
    {
        TSearchOptionsDlg* dlg = w->SearchOptions();
        w->Action(QStringLiteral("PSParameters"))->trigger();
        ASSERT_TRUE(dlg->isVisible());
        QTest::mouseClick(dlg->*button, Qt::LeftButton);
        ASSERT_FALSE(dlg->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
    }

    QString home;
    TMainVantorForm* window = nullptr;
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scoped{&prompts};
};

} // namespace

// Window A searches bases 101-900 of its file and OK saves that; every other
// road to a window starts with its own whole sequence, while the other
// settings of A carry over.
TEST_F(SearchSettings, ANewWindowSearchesItsWholeSequence)
{
    TChildFormSeq* a = window->OpenFileInNewChild(home + "small.fst");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(RegionOf(a), Whole(1200));
    a->SearchOptions()->FramePrimerParams->SpinPrimerLowestTm->SetValue(53);
    ChooseRegionAndOk(a, 101, 900);
    EXPECT_EQ(RegionOf(a).start, 101);
    EXPECT_EQ(RegionOf(a).stop, 900);
    // The keys are still written for the programs that read them.
    EXPECT_EQ(WizardSetting(home + "Defaults.ini", "PCRStart"), 101);
    EXPECT_EQ(WizardSetting(home + "Defaults.ini", "PCRStop"), 900);

    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    zvtest::LocalHttpServer server;
    server.Route = [](const QByteArray&) { return zvtest::Response{200, zvtest::GenBankEntry("AB000002", 1800)}; };
    zvtest::WriteBytes(home + "Config.ini",
                       zvtest::ReadBytes(home + "Config.ini") + "\n[Retrieval]\nGenBank=http://127.0.0.1:" +
                           QByteArray::number(server.Port()) + "/efetch?id={accession}&rettype={format}\n");

    struct Road {
        const char* name;
        int length;
        std::function<TChildFormSeq*()> open;
    };
    const Road roads[] = {
        {"file", 2500, [&] { return window->OpenFileInNewChild(home + "large.fst"); }},
        {"new sequence", 1500,
         [&] {
             window->ExecDialog = [](QDialog& d) {
                 auto& form = dynamic_cast<TInsertSeqForm&>(d);
                 form.SeqEdit->SetText(QString::fromStdString(Template(1500, 13)));
                 form.AcceptActionExecute();
                 return form.result();
             };
             window->FileNewExecute();
             return window->Children().back();
         }},
        {"retrieved", 1800,
         [&] {
             window->ExecDialog = zvtest::RetrieveAndAccept(QStringLiteral("AB000002"));
             window->FileOpenLocationExecute();
             return window->Children().back();
         }},
        // Smaller than A's region: still its own whole sequence, not A's
        // region cut down to it.
        {"short file", 700,
         [&] {
             zvtest::WriteBytes(home + "short.fst", Fasta("short", Template(700, 14)));
             return window->OpenFileInNewChild(home + "short.fst");
         }},
    };
    for (const Road& road : roads) {
        const qsizetype before = window->Children().size();
        TChildFormSeq* b = road.open();
        ASSERT_EQ(window->Children().size(), before + 1) << road.name;
        ASSERT_EQ(b->Mol().SeqLength, road.length) << road.name;
        EXPECT_EQ(RegionOf(b), Whole(road.length)) << road.name;
        // The search takes the whole sequence ...
        const zv::search::TSearchParams p = b->SearchOptions()->SearchParams();
        EXPECT_EQ(p.PCRStart, 1) << road.name;
        EXPECT_EQ(p.PCRStop, road.length) << road.name;
        // ... with the other settings A saved.
        EXPECT_EQ(p.PrimerLowestTm, 53) << road.name;
    }
}

// Editing the window's own sequence keeps the regions the user set: a longer
// sequence leaves those short of its end as they are, a shorter one cuts each
// at its new end,
// and a region lying wholly beyond the end keeps only the last base.
TEST_F(SearchSettings, EditingTheSequenceKeepsTheRegionsCutAtTheNewEnd)
{
    const std::string bases = Template(8000, 16);
    zvtest::WriteBytes(home + "long.fst", Fasta("long", bases));
    TChildFormSeq* w = window->OpenFileInNewChild(home + "long.fst");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(RegionOf(w), Whole(8000));
    ChooseRegionsAndOk(w, {500, 6000, 500, 3000, 5000, 7000});
    ASSERT_EQ(RegionOf(w), (Region{500, 6000, 500, 3000, 5000, 7000}));

    struct Step {
        const char* name;
        std::function<void(TBaseSeqEdit*)> edit;
        int length;
        Region region;
    };
    const Step steps[] = {
        {"one base typed in",
         [](TBaseSeqEdit* edit) {
             edit->SelectBases(99, 0);
             QTest::keyClick(edit->MemoS(), 'a');
         },
         8001, {500, 6000, 500, 3000, 5000, 7000}},
        {"cut to 5500 bases", KeepFirst(5500), 5500, {500, 5500, 500, 3000, 5000, 5500}},
        {"cut to 2000 bases", KeepFirst(2000), 2000, {500, 2000, 500, 2000, 2000, 2000}},
    };
    for (const Step& step : steps) {
        EditSequence(w, step.edit);
        ASSERT_EQ(w->Mol().SeqLength, step.length) << step.name;
        EXPECT_EQ(RegionOf(w), step.region) << step.name;
        // The search takes the regions on screen.
        EXPECT_EQ(SearchedRegion(w), step.region) << step.name;
        EXPECT_FALSE(w->SearchOptions()->SearchParams().RBBothPrimersChecked) << step.name;
    }
    ASSERT_EQ(w->Mol().Sequence.substr(0, 99), bases.substr(0, 99));
    EXPECT_EQ(w->Mol().Sequence[99], 'A');
}

// A region that ran to the sequence's last base still runs to its last base
// after an edit: the whole sequence stays the whole sequence, and 500-end
// grows with it. A region that ended short of the end stays as it was.
TEST_F(SearchSettings, EditingTheSequenceKeepsARegionRunningToTheLastBase)
{
    const std::string bases = Template(3075, 18);
    zvtest::WriteBytes(home + "mrna.fst", Fasta("mrna", bases));
    const std::string tail = Template(20, 19);
    auto append = [&tail](TBaseSeqEdit* edit) {
        edit->SelectBases(static_cast<int>(edit->Text().size()), 0);
        QTest::keyClicks(edit->MemoS(), QString::fromStdString(tail));
    };
    auto typeOne = [](TBaseSeqEdit* edit) {
        edit->SelectBases(99, 0);
        QTest::keyClick(edit->MemoS(), 'c');
    };
    auto keepFirst3000 = [](TBaseSeqEdit* edit) {
        edit->SelectBases(3000, static_cast<int>(edit->Text().size()) - 3000);
        QTest::keyClick(edit->MemoS(), Qt::Key_Delete);
    };
    struct Case {
        const char* name;
        std::optional<Region> set;  // none: the whole sequence, as opened
        std::function<void(TBaseSeqEdit*)> edit;
        int length;
        Region region;
        int edits = 1;  // the edit made this many times in a row
    };
    const Case cases[] = {
        {"whole, 20 bases added at the end", std::nullopt, append, 3095, Whole(3095)},
        {"whole, one base typed in", std::nullopt, typeOne, 3076, Whole(3076)},
        {"whole, cut to 3000 bases", std::nullopt, keepFirst3000, 3000, Whole(3000)},
        // The second edit starts from the length the first one left.
        {"whole, 20 bases added twice", std::nullopt, append, 3115, Whole(3115), 2},
        {"upper and lower regions, grown twice", Region{500, 3075, 1, 1500, 2000, 3075}, append, 3115,
         {500, 3115, 1, 1500, 2000, 3115}, 2},
        {"500-end, grown", Region{500, 3075, 1, 3075, 1, 3075}, append, 3095, {500, 3095, 1, 3095, 1, 3095}},
        {"500-1500, grown", Region{500, 1500, 1, 3075, 1, 3075}, append, 3095, {500, 1500, 1, 3095, 1, 3095}},
        {"upper and lower regions, grown", Region{500, 3075, 1, 1500, 2000, 3075}, append, 3095,
         {500, 3095, 1, 1500, 2000, 3095}},
        {"upper and lower regions, short of the end, grown", Region{500, 3074, 1, 3074, 2000, 3074}, append, 3095,
         {500, 3074, 1, 3074, 2000, 3074}},
    };
    for (const Case& c : cases) {
        TChildFormSeq* w = window->OpenFileInNewChild(home + "mrna.fst");
        ASSERT_NE(w, nullptr) << c.name;
        ASSERT_EQ(RegionOf(w), Whole(3075)) << c.name;
        if (c.set)
            ChooseRegionsAndOk(w, *c.set);
        ASSERT_EQ(RegionOf(w), c.set.value_or(Whole(3075))) << c.name;
        for (int i = 0; i < c.edits; ++i)
            EditSequence(w, c.edit);
        ASSERT_EQ(w->Mol().SeqLength, c.length) << c.name;
        EXPECT_EQ(RegionOf(w), c.region) << c.name;
        // The search takes the regions on screen.
        EXPECT_EQ(SearchedRegion(w), c.region) << c.name;
    }
}

// A sequence that the entry window loads from a file or starts anew is
// another sequence: the window searches the whole of it, as a window opened
// on it would, whatever regions the sequence before had.
TEST_F(SearchSettings, AnotherSequenceFromTheEntryWindowIsSearchedWhole)
{
    zvtest::WriteBytes(home + "long.fst", Fasta("long", Template(8000, 20)));
    const std::string other = Template(2000, 21);
    zvtest::WriteBytes(home + "other.fst", Fasta("other", other));
    const std::string pasted = Template(3000, 22);
    zvtest::WriteBytes(home + "notes.xyz", "no sequence here\n");
    struct Case {
        const char* name;
        std::function<void(TInsertSeqForm*)> work;
        std::string sequence;
        QString fileName;
        std::string molName;  // the sequence's name, the header of its file
        int messages = 0;     // message boxes besides the entry window's question
    };
    auto openOther = [&](TInsertSeqForm* form) { OpenInEntryWindow(form, home + "other.fst"); };
    const Case cases[] = {
        {"Open another file", openOther, other, home + "other.fst", "other"},
        {"Open another file, then edit it",
         [&](TInsertSeqForm* form) {
             openOther(form);
             form->SeqEdit->SelectBases(1999, 1);
             QTest::keyClick(form->SeqEdit->MemoS(), Qt::Key_Delete);
         },
         other.substr(0, 1999), home + "other.fst", "other"},
        {"New, another sequence pasted",
         [&](TInsertSeqForm* form) {
             form->FileNew->trigger();
             form->SeqEdit->SetText(QString::fromStdString(pasted));
         },
         pasted, QStringLiteral("Untitled"), "Untitled"},
        {"Open a file that is not recognised, another sequence pasted",
         [&](TInsertSeqForm* form) {
             OpenInEntryWindow(form, home + "notes.xyz");
             QApplication::clipboard()->setText(QString::fromStdString(pasted));
             form->SeqEdit->MemoS()->paste();
         },
         pasted, QStringLiteral("Untitled"), "Untitled", 1},
    };
    for (const Case& c : cases) {
        TChildFormSeq* w = window->OpenFileInNewChild(home + "long.fst");
        ASSERT_NE(w, nullptr) << c.name;
        ChooseRegionsAndOk(w, {500, 1500, 500, 1000, 1200, 1500});
        ASSERT_EQ(RegionOf(w), (Region{500, 1500, 500, 1000, 1200, 1500})) << c.name;
        // The entry window asks before it replaces the pane.
        prompts.answers = {zv::PromptButton::Ok};
        InEntryWindow(w, c.work);
        EXPECT_EQ(prompts.requests.size(), 1 + c.messages) << c.name;
        prompts.requests.clear();
        ASSERT_EQ(w->Mol().Sequence, c.sequence) << c.name;
        EXPECT_EQ(QString::fromStdString(w->Mol().FileName), c.fileName) << c.name;
        EXPECT_EQ(w->Mol().MolName, c.molName) << c.name;
        const int n = static_cast<int>(c.sequence.size());
        EXPECT_EQ(RegionOf(w), Whole(n)) << c.name;
        EXPECT_EQ(SearchedRegion(w), Whole(n)) << c.name;

        // An edit of the new sequence then keeps its regions again.
        ChooseRegionsAndOk(w, {101, 900, 101, 500, 500, 900});
        EditSequence(w, [](TBaseSeqEdit* edit) {
            edit->SelectBases(9, 0);
            QTest::keyClick(edit->MemoS(), 'g');
        });
        EXPECT_EQ(RegionOf(w), (Region{101, 900, 101, 500, 500, 900})) << c.name;
    }
}

// Undo in the entry window past an Open (of a file that loads or of one
// that does not) or a New brings back the window's own sequence with its
// name: an edit of it then keeps the window's name and regions.
TEST_F(SearchSettings, UndoPastAnotherSequenceInTheEntryWindowKeepsTheWindowsNameAndRegions)
{
    const std::string bases = Template(8000, 23);
    zvtest::WriteBytes(home + "long.fst", Fasta("long", bases));
    zvtest::WriteBytes(home + "other.fst", Fasta("other", Template(2000, 24)));
    zvtest::WriteBytes(home + "notes.xyz", "no sequence here\n");
    struct Case {
        const char* name;
        QString opened;  // empty: New
        int messages;    // message boxes besides the entry window's question
    };
    const Case cases[] = {
        {"Open another file", home + "other.fst", 0},
        {"Open a file that is not recognised", home + "notes.xyz", 1},
        {"New", {}, 0},
    };
    for (const Case& c : cases) {
        TChildFormSeq* w = window->OpenFileInNewChild(home + "long.fst");
        ASSERT_NE(w, nullptr) << c.name;
        const Region set{500, 1500, 500, 1000, 1000, 3000};
        ChooseRegionsAndOk(w, set);
        prompts.answers = {zv::PromptButton::Ok};
        prompts.requests.clear();
        InEntryWindow(w, [&c](TInsertSeqForm* form) {
            if (c.opened.isEmpty()) {
                form->FileNew->trigger();
            } else {
                OpenInEntryWindow(form, c.opened);
            }
            form->EditUndo->trigger();
            form->SeqEdit->SelectBases(8000, 0);
            QTest::keyClick(form->SeqEdit->MemoS(), 'a');
        });
        EXPECT_EQ(prompts.requests.size(), 1 + c.messages) << c.name;
        EXPECT_EQ(w->Mol().Sequence, bases + "A") << c.name;
        EXPECT_EQ(QString::fromStdString(w->Mol().FileName), home + "long.fst") << c.name;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("long.fst")) << c.name;
        EXPECT_EQ(w->Mol().MolName, "long") << c.name;
        EXPECT_EQ(RegionOf(w), set) << c.name;
        EXPECT_EQ(SearchedRegion(w), set) << c.name;
    }
}

// Reloading the window's file keeps its region (cut at the end of the file
// as it now is); opening the same file from the main window makes another
// window, which searches the whole sequence.
TEST_F(SearchSettings, ReloadingTheFileKeepsTheRegion)
{
    struct Case {
        const char* name;
        int stopSet;
        int lengthOnDisk;  // 0: the file as it was opened
        int stop;
    };
    const Case cases[] = {
        {"unchanged file", 2000, 0, 2000},
        {"file shortened on disk", 2000, 1800, 1800},
        {"file grown on disk, region to its end", 2500, 3000, 3000},
        {"file grown on disk, region short of its end", 2499, 3000, 2499},
    };
    for (const Case& c : cases) {
        zvtest::WriteBytes(home + "large.fst", Fasta("large", Template(2500, 12)));
        TChildFormSeq* w = window->OpenFileInNewChild(home + "large.fst");
        ASSERT_NE(w, nullptr) << c.name;
        ChooseRegionAndOk(w, 1000, c.stopSet);
        if (c.lengthOnDisk > 0)
            zvtest::WriteBytes(home + "large.fst", Fasta("large", Template(std::size_t(c.lengthOnDisk), 17)));
        w->Action(QStringLiteral("FileOpen"))->trigger();
        ASSERT_EQ(w->Mol().SeqLength, c.lengthOnDisk > 0 ? c.lengthOnDisk : 2500) << c.name;
        EXPECT_EQ(RegionOf(w).start, 1000) << c.name;
        EXPECT_EQ(RegionOf(w).stop, c.stop) << c.name;

        TChildFormSeq* again = window->OpenFileInNewChild(home + "large.fst");
        ASSERT_NE(again, nullptr) << c.name;
        ASSERT_NE(again, w) << c.name;
        EXPECT_EQ(RegionOf(again), Whole(again->Mol().SeqLength)) << c.name;
    }
}

// A region of another sequence never comes back through the Defaults button
// of the pair page: it gives the whole of the window's sequence, as it is
// after an edit.
TEST_F(SearchSettings, DefaultsButtonGivesTheWholeSequenceAsRegion)
{
    TChildFormSeq* other = window->OpenFileInNewChild(home + "small.fst");
    ASSERT_NE(other, nullptr);
    ChooseRegionAndOk(other, 300, 300);  // a region of length zero saved by another window
    TChildFormSeq* w = window->OpenFileInNewChild(home + "large.fst");
    ASSERT_NE(w, nullptr);
    ChooseRegionAndOk(w, 1000, 2000);
    EditSequence(w, [](TBaseSeqEdit* edit) { edit->SetText(QString::fromStdString(Template(1500, 15))); });
    ASSERT_EQ(w->Mol().SeqLength, 1500);

    // Defaults on the pair page: the file's other pair settings, this
    // sequence's whole region.
    TSearchOptionsDlg* dlg = w->SearchOptions();
    dlg->FramePrimerPairParams->SpinPCRLowestLength->SetValue(120);
    Type(dlg->FramePrimerPairParams->SpinStop, 900);
    w->Action(QStringLiteral("PSParameters"))->trigger();
    dlg->PageControlOptions->setCurrentIndex(1);
    QTest::mouseClick(dlg->BtnDefaults, Qt::LeftButton);
    EXPECT_EQ(RegionOf(w), Whole(1500));
    EXPECT_EQ(dlg->FramePrimerPairParams->SpinPCRLowestLength->Value(), 300);
}

// A project keeps the region stored in it, whatever another window saved
// meanwhile.
TEST_F(SearchSettings, AProjectReopensWithItsOwnRegion)
{
    TChildFormSeq* a = window->OpenFileInNewChild(home + "large.fst");
    ASSERT_NE(a, nullptr);
    ChooseRegionAndOk(a, 401, 1900);
    const QString project = home + "large.zvx";
    window->SaveDialog = [project](QWidget*, const QString&) { return project; };
    a->FileSaveSequenceAsExecute();
    ASSERT_TRUE(QFile::exists(project));

    TChildFormSeq* b = window->OpenFileInNewChild(home + "small.fst");
    ASSERT_NE(b, nullptr);
    ChooseRegionAndOk(b, 5, 50);

    TChildFormSeq* reopened = window->OpenFileInNewChild(project);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->SearchOptions()->SettingsFile, project);
    EXPECT_EQ(RegionOf(reopened).start, 401);
    EXPECT_EQ(RegionOf(reopened).stop, 1900);
    EXPECT_EQ(reopened->SearchOptions()->SearchParams().PCRStop, 1900);
    // A stored region that runs past the sequence ends with it.
    {
        zv::IniFile ini(project.toStdString());
        ini.Load();
        ini.WriteInteger("PCRWizard", "PCRStop", 99999999);
        ini.Save();
    }
    TChildFormSeq* longer = window->OpenFileInNewChild(project);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(RegionOf(longer).start, 401);
    EXPECT_EQ(RegionOf(longer).stop, 2500);
}

// A product length cut to a short sequence is cut for that sequence only:
// "Defaults.ini" keeps what the user set, the next window searches with it,
// and the window's own value comes back, up to its length, when its
// sequence grows again.
TEST_F(SearchSettings, AShortSequenceCutsTheProductLengthForItselfOnly)
{
    using Lengths = std::pair<int, int>;
    ASSERT_EQ(ProductInDefaults(), Lengths(300, 1000));
    const std::string bases = Template(2000, 30);
    zvtest::WriteBytes(home + "short.fst", Fasta("short", bases.substr(0, 600)));
    zvtest::WriteBytes(home + "template.fst", Fasta("template", bases));
    zvtest::WriteBytes(home + "long.fst", Fasta("long", Template(8000, 31)));

    // A 600-base window searches up to 600 bp and leaves 1000 to the next one.
    TChildFormSeq* a = window->OpenFileInNewChild(home + "short.fst");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SearchedProduct(a), Lengths(300, 600));
    PressInParameters(a, &TSearchOptionsDlg::OKBtn);
    EXPECT_EQ(ProductInDefaults(), Lengths(300, 1000));
    PressInParameters(a, &TSearchOptionsDlg::BtnSearch);
    const std::string log = zv::LoadRichTextFile(a->LogFileName().toStdString()).plainText();
    EXPECT_TRUE(std::regex_search(log, std::regex("Maximum PCR product length +600 bp"))) << log;
    EXPECT_EQ(ProductInDefaults(), Lengths(300, 1000));
    TChildFormSeq* b = window->OpenFileInNewChild(home + "long.fst");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SearchedProduct(b), Lengths(300, 1000));

    // A 2000-base window cut and grown again, with OK after each edit.
    TChildFormSeq* w = window->OpenFileInNewChild(home + "template.fst");
    ASSERT_NE(w, nullptr);
    auto firstBases = [&bases](int n) {
        return [&bases, n](TBaseSeqEdit* edit) { edit->SetText(QString::fromStdString(bases.substr(0, n))); };
    };
    struct Step {
        const char* name;
        std::function<void(TBaseSeqEdit*)> edit;
        int typedHighest;  // 0: the user leaves the spin alone
        Lengths searched, saved;
    };
    const Step steps[] = {
        {"cut to 700 bases", KeepFirst(700), 0, {300, 700}, {300, 1000}},
        {"the bases pasted back", firstBases(2000), 0, {300, 1000}, {300, 1000}},
        {"cut to 200 bases", KeepFirst(200), 0, {200, 200}, {300, 1000}},
        {"grown to 800 bases", firstBases(800), 0, {300, 800}, {300, 1000}},
        {"cut to 700 bases, 650 typed", KeepFirst(700), 650, {300, 650}, {300, 650}},
        {"the bases pasted back again", firstBases(2000), 0, {300, 650}, {300, 650}},
    };
    for (const Step& step : steps) {
        EditSequence(w, step.edit);
        if (step.typedHighest > 0) {
            w->Action(QStringLiteral("PSParameters"))->trigger();
            Type(w->SearchOptions()->FramePrimerPairParams->SpinPCRHighestLength, step.typedHighest);
        }
        PressInParameters(w, &TSearchOptionsDlg::OKBtn);
        EXPECT_EQ(SearchedProduct(w), step.searched) << step.name;
        EXPECT_EQ(ProductInDefaults(), step.saved) << step.name;
    }
    TChildFormSeq* c = window->OpenFileInNewChild(home + "long.fst");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SearchedProduct(c), Lengths(300, 650));
}

// A project stores the product length the user set, not the one cut to its
// sequence: reopened on its own sequence it searches exactly as before, and
// the value set comes back when the sequence grows.
TEST_F(SearchSettings, AProjectStoresTheProductLengthTheUserSet)
{
    const std::string bases = Template(1000, 32);
    zvtest::WriteBytes(home + "short.fst", Fasta("short", bases.substr(0, 600)));
    TChildFormSeq* a = window->OpenFileInNewChild(home + "short.fst");
    ASSERT_NE(a, nullptr);
    const QString project = home + "short.zvx";
    window->SaveDialog = [project](QWidget*, const QString&) { return project; };
    a->FileSaveSequenceAsExecute();
    EXPECT_EQ(WizardSetting(project, "PCRHighestLength"), 1000);

    TChildFormSeq* reopened = window->OpenFileInNewChild(project);
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, a);
    EXPECT_EQ(SearchedProduct(reopened), SearchedProduct(a));
    EXPECT_EQ(SearchedProduct(reopened), std::make_pair(300, 600));
    EXPECT_EQ(SearchedRegion(reopened), SearchedRegion(a));
    EditSequence(reopened, [&bases](TBaseSeqEdit* edit) { edit->SetText(QString::fromStdString(bases)); });
    EXPECT_EQ(SearchedProduct(reopened), std::make_pair(300, 1000));
}

// A project file holds the sequence and its settings together. While the
// window's sequence has changes that are not saved, OK and Search leave the
// file as it is, and closing without saving leaves it byte for byte; the
// settings go in with the next save. With the sequence unchanged OK writes
// the project at once.
TEST_F(SearchSettings, AProjectIsWrittenTogetherWithItsSequence)
{
    zvtest::WriteBytes(home + "gene.fst", Fasta("gene", Template(3250, 33)));
    TChildFormSeq* first = window->OpenFileInNewChild(home + "gene.fst");
    ASSERT_NE(first, nullptr);
    const Region set{500, 3250, 500, 2000, 1200, 3250};
    ChooseRegionsAndOk(first, set);
    const QString project = home + "gene.zvx";
    window->SaveDialog = [project](QWidget*, const QString&) { return project; };
    first->FileSaveSequenceAsExecute();
    auto stored = [&project](const char* key) { return WizardSetting(project, key); };

    TChildFormSeq* w = window->OpenFileInNewChild(project);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(RegionOf(w), set);
    // The sequence as saved: OK writes at once.
    w->SearchOptions()->FramePrimerParams->SpinPrimerLowestTm->SetValue(52);
    PressInParameters(w, &TSearchOptionsDlg::OKBtn);
    EXPECT_EQ(stored("PrimerLowestTm"), 52);
    const QByteArray bytes = zvtest::ReadBytes(project);
    auto unchanged = [&] { return zvtest::ReadBytes(project) == bytes; };

    // The last 1000 bases deleted: nothing reaches the file.
    const Region edited{500, 2250, 500, 2000, 1200, 2250};
    EditSequence(w, KeepFirst(2250));
    ASSERT_EQ(RegionOf(w), edited);
    PressInParameters(w, &TSearchOptionsDlg::OKBtn);
    EXPECT_TRUE(unchanged());
    PressInParameters(w, &TSearchOptionsDlg::BtnSearch);
    EXPECT_TRUE(unchanged());
    prompts.answers = {zv::PromptButton::No};
    w->Action(QStringLiteral("FileClose"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Children().contains(w); }, kWaitMs));
    EXPECT_TRUE(unchanged());

    // Reopened, it searches its whole stored sequence as before.
    TChildFormSeq* again = window->OpenFileInNewChild(project);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Mol().SeqLength, 3250);
    EXPECT_EQ(SearchedRegion(again), set);

    // The same edit saved: the settings go in with the sequence.
    EditSequence(again, KeepFirst(2250));
    PressInParameters(again, &TSearchOptionsDlg::OKBtn);
    EXPECT_TRUE(unchanged());
    again->FileSaveSequenceExecute();
    ASSERT_EQ(again->Mol().SeqLength, 2250);
    ASSERT_FALSE(again->Mol().Modified);
    for (const char* key : {"PCRStop", "PCRLowerStop"})
        EXPECT_EQ(stored(key), 2250) << key;
    EXPECT_EQ(stored("PCRUpperStop"), 2000);
    TChildFormSeq* saved = window->OpenFileInNewChild(project);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Mol().SeqLength, 2250);
    EXPECT_EQ(SearchedRegion(saved), edited);
}

// A TaqMan search with nothing but the default settings (the shipped file,
// or a file whose section holds no keys) on an ordinary template finds
// probes, and the log gives their Tm window as the primers' 50 - 65 raised
// by 5 and 10.
TEST_F(SearchSettings, DefaultTaqManSearchFindsProbes)
{
    zvtest::WriteBytes(home + "template.fst", Fasta("template", Template(2000, 21)));
    struct Case {
        const char* name;
        std::function<void()> defaults;
    };
    const Case cases[] = {
        {"shipped settings", [] {}},
        {"key defaults", [&] { zvtest::WriteBytes(home + "Defaults.ini", "[PCRWizard]\n"); }},
    };
    const std::regex accepted(R"(Accepted TaqMan probes +([0-9]+))");
    for (const Case& c : cases) {
        c.defaults();
        TChildFormSeq* w = window->OpenFileInNewChild(home + "template.fst");
        ASSERT_NE(w, nullptr) << c.name;
        TSearchOptionsDlg* dlg = w->SearchOptions();
        w->Action(QStringLiteral("PSParameters"))->trigger();
        dlg->PageControlOptions->setCurrentIndex(2);
        QTest::mouseClick(dlg->FrameProbeParams->CBSearchTaqMans, Qt::LeftButton);
        ASSERT_TRUE(dlg->FrameProbeParams->CBSearchTaqMans->isChecked());
        QTest::mouseClick(dlg->BtnSearch, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs)) << c.name;

        const std::string log = zv::LoadRichTextFile(w->LogFileName().toStdString()).plainText();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, accepted)) << c.name;
        EXPECT_GT(std::stoi(m[1].str()), 0) << c.name << "\n" << log;
        const auto taqman = log.find("TaqMan probe options");
        ASSERT_NE(taqman, std::string::npos) << c.name;
        EXPECT_NE(log.find("  Melting temperature                       55 - 75 \u00BAC", taqman), std::string::npos)
            << c.name << "\n" << log;

        // With an amplicon short enough for a probe between primers at most
        // 100 bases away, the pairs carry probes.
        dlg->FramePrimerPairParams->SpinPCRLowestLength->SetValue(100);
        dlg->FramePrimerPairParams->SpinPCRHighestLength->SetValue(250);
        QTest::mouseClick(dlg->BtnSearch, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs)) << c.name;
        ASSERT_GT(w->PairList().Count(), 0) << c.name;
        EXPECT_GT(w->PairList().Items(0)->TaqManLength, 0) << c.name;
    }
}
