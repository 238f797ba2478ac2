/*
 * Checks the dimer frame (TFrameDimers) against a TPrimerMolInfo built on a fixed 600-base
 * template. It covers the frame's four pages and their length spins, and the labels and text boxes
 * that ShowMolInfo fills from the document's primers, TaqMan probe and dimer and hairpin texts. It
 * also checks the write counter, which shows that only changed values are set, and the colours
 * SetInfoColors gives the panels. Each test builds the document first and then calls ShowMolInfo,
 * so every check reads what such a call put on screen.
 */
#include "seqwindow/Dimers.h"

#include "controls/FlEdit.h"
#include "controls/PrimerInsert.h"

#include <QLabel>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Sixty copies of the ten-base repeat fill exactly 600 bases, so the resize only pins the length.
// The replacements plant sites at 1-based 120-139 and 401-420 for the primers and 250-267 for the
// probe. The upper site holds 11 G or C in 20 bases, which is the 55.0 % the label shows.
std::string Sequence()
{
    std::string s;
    while (s.size() < 600)
        s += "ATTACAGTTA";
    s.resize(600);
    s.replace(119, 20, "GCGCGCGCGCGAAAAAAAAA");
    s.replace(400, 20, "TTTTTCCCAGGACCTTGAAC");
    s.replace(249, 18, "GGCATTCAGTCCAAGTCA");
    return s;
}

// A box shows the document's text line by line (CR LF as one break).
std::string Shown(const std::string& text)
{
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString();
}

// A frame with no document shown yet: checks the tab order and captions, and that every length
// spin starts at 20, stays within 10 to 50 and shows whole numbers only.
TEST(Dimers, PagesSpinsAndStartValues)
{
    TFrameDimers frame;
    ASSERT_EQ(frame.PageControl->count(), 4);
    const char* tabs[] = {"&Upper primer", "&Lower primer", "&TaqMan", "&Beacon"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame.PageControl->tabText(i), tabs[i]);
    for (TSpinFloatEdit* spin : {frame.SpinUpperLength, frame.SpinLowerLength, frame.SpinTaqManLength,
                                 frame.SpinBeaconProbeLength}) {
        EXPECT_EQ(static_cast<double>(spin->Value()), 20.0);
        EXPECT_EQ(static_cast<double>(spin->Min()), 10.0);
        EXPECT_EQ(static_cast<double>(spin->Max()), 50.0);
        EXPECT_EQ(spin->Digits(), 0);
    }
    EXPECT_EQ(frame.SpinUpperLength->toolTip(), "Change Upper primer length");
    EXPECT_EQ(frame.SpinBeaconProbeLength->toolTip(), "Change Beacon probe length");
    EXPECT_EQ(frame.LabelUpperPos->text(), ":");
    EXPECT_EQ(frame.PanelPCRInfo2->TitleCaption(), "  PCR product");
    EXPECT_TRUE(frame.MemoUp->isReadOnly());
    EXPECT_EQ(frame.MemoUp->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(Dimers, ShowsPlacedFixedAndAbsentOligos)
{
    TPrimerMolInfo mol;
    mol.SetSequence(Sequence());
    TFrameDimers frame;

    // With no primer or probe placed, each label keeps only its ":  " prefix and the dimer boxes
    // stay empty.
    frame.ShowMolInfo(mol);  // nothing placed
    for (QLabel* l : {frame.LabelUpperPos, frame.LabelLowerTm, frame.LabelPCRPos1, frame.LabelPCRTmDif2,
                      frame.LabelTaqManPos, frame.LabelBeacondG})
        EXPECT_EQ(l->text(), ":  ");
    EXPECT_EQ(frame.MemoUpLo->toPlainText(), "");

    // The lower primer placed at 401 with 20 bases is shown by its 5' end, 401 + 20 - 1 = 420. The
    // product spans 120 to 420 inclusive, 420 - 120 + 1 = 301 bp.
    mol.SetUpperPrimer(false, 120, "", 20);
    mol.SetLowerPrimer(false, 401, "", 20);
    frame.ShowMolInfo(mol);
    EXPECT_EQ(frame.LabelUpperPos->text(), ":  120");
    EXPECT_EQ(frame.LabelUpperGC->text(), ":  55.0 %");
    EXPECT_EQ(frame.LabelLowerPos->text(), ":  420");
    EXPECT_EQ(frame.LabelPCRPos1->text(), ":  120 - 420");
    EXPECT_EQ(frame.LabelPCRLength1->text(), ":  301 bp");
    for (auto [a, b] : {std::pair{frame.LabelPCRPos1, frame.LabelPCRPos2}, {frame.LabelPCRLength1, frame.LabelPCRLength2},
                        {frame.LabelPCRGCDif1, frame.LabelPCRGCDif2}, {frame.LabelPCRTmDif1, frame.LabelPCRTmDif2}})
        EXPECT_EQ(a->text(), b->text()) << "the lower page's PCR panel equals the upper page's";
    EXPECT_EQ(frame.MemoUpLo->toPlainText().toStdString(), Shown(mol.PrimerDimerText));
    EXPECT_EQ(frame.MemoLoUp->toPlainText().toStdString(), Shown(mol.PrimerDimerText));
    EXPECT_EQ(frame.MemoUpL->toPlainText().toStdString(), Shown(mol.UpperHairpinText));
    EXPECT_EQ(frame.MemoLo->toPlainText().toStdString(), Shown(mol.LowerSelfDimerText));
    EXPECT_TRUE(frame.ImageUpperFixed->isHidden());

    // A custom fixed primer with no place on the template (position -1) shows N/A and swaps the
    // fixed marker for the custom one.
    mol.SetUpperPrimer(true, -1, "ACGTTGCAACGTTGCA", 16);
    frame.ShowMolInfo(mol);
    EXPECT_EQ(frame.LabelUpperPos->text(), ":  N/A");
    EXPECT_FALSE(frame.ImageUpperCustomFixed->isHidden());
    EXPECT_TRUE(frame.ImageUpperFixed->isHidden());

    // Strand -1 puts the probe on the antisense strand, so its 5' end is reported: 250 + 18 - 1 =
    // 267.
    mol.SetTaqMan(250, 18, -1);
    frame.ShowMolInfo(mol);
    EXPECT_EQ(frame.LabelTaqManPos->text(), ":  267") << "the antisense probe's 5' end";
    EXPECT_EQ(frame.LabelTaqManLength->text(), ":  18 bp");
    EXPECT_EQ(frame.MemoTa->toPlainText().toStdString(), Shown(mol.TaqManSelfDimerText));
}

TEST(Dimers, WritesOnlyWhatChangedAndColoursThePanels)
{
    TPrimerMolInfo mol;
    mol.SetSequence(Sequence());
    mol.SetUpperPrimer(false, 120, "", 20);
    TFrameDimers frame;
    frame.ShowMolInfo(mol);
    // Resetting the counter lets the second ShowMolInfo of the same document be checked for
    // writing no widget at all; moving the primer by one base must write again.
    frame.ClearWrites();
    frame.ShowMolInfo(mol);
    EXPECT_EQ(frame.Writes(), 0) << "an unchanged document writes nothing";
    mol.SetUpperPrimer(false, 121, "", 20);
    frame.ShowMolInfo(mol);
    EXPECT_GT(frame.Writes(), 0);
    EXPECT_EQ(frame.LabelUpperPos->text(), ":  121");

    // The first colour goes to the upper primer's labels, the second to the lower primer's and the
    // beacon's, and the third to the PCR panel.
    frame.SetInfoColors(Qt::red, Qt::blue, Qt::darkGreen);
    EXPECT_EQ(frame.LabelUpperTm->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(frame.LabelLowerTm->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(frame.LabelBeaconGC->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(frame.LabelPCRPos2->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
}

// The TaqMan page shows a probe from its 5' end and draws every annealing
// text on it 5' to 3', on either strand. The probe site pairs with itself and
// folds, so the boxes hold records.
TEST(Dimers, TaqManPageReadsTheProbeFiveToThree)
{
    std::string seq = Sequence();
    // The 20-base probe site starts and ends with GCGC, so it pairs with itself and folds. On
    // strand -1 the probe is its reverse complement, TGACTGATGCGCAAAAGCGC, and its 5' end is 250 +
    // 20 - 1 = 269.
    seq.replace(249, 20, "GCGCTTTTGCGCATCAGTCA");
    struct Case {
        int32_t strand;
        const char* pos;
        const char* fiveToThree;
    };
    const Case cases[] = {{1, ":  250", "GCGCTTTTGCGCATCAGTCA"}, {-1, ":  269", "TGACTGATGCGCAAAAGCGC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("strand " + std::to_string(c.strand));
        TPrimerMolInfo mol;
        mol.SetSequence(seq);
        mol.SetUpperPrimer(false, 120, "", 20);
        mol.SetLowerPrimer(false, 401, "", 20);
        mol.SetTaqMan(250, 20, c.strand);
        TFrameDimers frame;
        frame.ShowMolInfo(mol);
        EXPECT_EQ(frame.LabelTaqManPos->text(), c.pos);
        const QString probe = QLatin1String(c.fiveToThree);
        int tops = 0;
        // Only rows that start with 5'- are counted. The loop box may show just a leading part of
        // the probe, so there the row need only be a prefix; the other boxes must show the whole
        // probe with both end marks.
        for (QPlainTextEdit* box : {frame.MemoTa, frame.MemoTaUp, frame.MemoTaLo, frame.MemoTaL}) {
            for (const QString& line : box->toPlainText().split(QLatin1Char('\n'))) {
                const QString row = line.trimmed();
                if (!row.startsWith(QStringLiteral("5'-")))
                    continue;
                ++tops;
                if (box == frame.MemoTaL)
                    EXPECT_TRUE(probe.startsWith(row.mid(3))) << row.toStdString();
                else
                    EXPECT_EQ(row, QStringLiteral("5'-") + probe + QStringLiteral("-3'"));
            }
        }
        EXPECT_GE(tops, 2) << "the self annealing and the loop boxes hold records";
    }
}

} // namespace
