/*
 * Tests the fixed-primer dialog on a 300-base document: keys are filtered to upper-case bases with
 * a beep for each rejected key, pasted text is trimmed and upper-cased, the length label follows
 * the edit, and OK either fixes a primer, releases both or shows an information prompt and stays
 * open. Each test installs a recording prompter through a scope object, so beeps and messages are
 * counted rather than shown. Every test reads the dialog's outcome back from the TPrimerMolInfo it
 * was given.
 */
#include "seqwindow/Advanced.h"

#include "platform/qt/Prompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

// All A's except the 20 bases at index 100 to 119; with nothing fixed the dialog offers that
// stretch as the upper primer when UpperPos is 101 and the length 20, so positions here read as
// 1-based.
struct Doc {
    TPrimerMolInfo mol;
    Doc()
    {
        std::string s(300, 'A');
        s.replace(100, 20, "GGGCCCAAATTTGGGCCCAA");
        mol.SetSequence(s);
    }
};

TEST(Advanced, KeyFilterTrimAndLengthLabel)
{
    Doc d;
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scope(&prompts);
    TChildFormAdvanced dlg(d.mol);
    EXPECT_EQ(dlg.windowTitle(), "Define custom fixed primer");
    EXPECT_EQ(dlg.LabelFixedPrimerLength->text(), "0 bps");
    // Eight keys: a, c, g and t are kept as ACGT; X, 1, space and n are refused, giving the four
    // beeps, so N cannot be typed even though it can be pasted.
    QTest::keyClicks(dlg.EditFixedPrimer, "acgXt1 n");
    EXPECT_EQ(dlg.EditFixedPrimer->text(), "ACGT");
    EXPECT_EQ(prompts.beeps, 4);
    EXPECT_EQ(dlg.LabelFixedPrimerLength->text(), "4 bps");
    QTest::keyClick(dlg.EditFixedPrimer, Qt::Key_Backspace);
    EXPECT_EQ(dlg.EditFixedPrimer->text(), "ACG");
    // Text set directly, as a paste is, skips the key filter and is only trimmed and upper-cased:
    // 16 bases remain.
    dlg.EditFixedPrimer->setText("  ccggttaaccggttaa ");  // pasted
    EXPECT_EQ(dlg.EditFixedPrimer->text(), "CCGGTTAACCGGTTAA");
    EXPECT_EQ(dlg.LabelFixedPrimerLength->text(), "16 bps");

    dlg.CBEnableFixedPrimer->click();
    EXPECT_FALSE(dlg.EditFixedPrimer->isEnabled());
    EXPECT_FALSE(dlg.RBLower->isEnabled());
    dlg.CBEnableFixedPrimer->click();
    EXPECT_TRUE(dlg.EditFixedPrimer->isEnabled());
}

// `n` bases, as a user might paste them.
std::string Bases(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "GATTACACCG"[i % 10];
    return s;
}

TEST(Advanced, OkChecksAndMessages)
{
    // A null message means OK must accept the text; the cases bracket the 15 to 99 base limits
    // from both sides, and an N inside an otherwise valid length gives the sequence message.
    struct Case { std::string text; const char* message; };
    const Case cases[] = {
        {"", "Primer should be at least 15 bp!"},
        {"ACGTACGTACGTACG", nullptr},
        {"ACGTACGTACGTAC", "Primer should be at least 15 bp!"},
        {"ACGTACGTNACGTACGTAC", "Check primer sequence!"},
        {Bases(99), nullptr},
        {Bases(100), "Primer should be at most 99 bp!"},
        {Bases(10000), "Primer should be at most 99 bp!"},
    };
    for (const Case& c : cases) {
        // A fresh document and prompter per case keep the single expected request and the unfixed
        // primer independent of earlier cases.
        Doc d;
        zv::RecordingPrompter prompts;
        zv::ScopedPrompter scope(&prompts);
        TChildFormAdvanced dlg(d.mol);
        dlg.EditFixedPrimer->setText(QString::fromStdString(c.text));  // pasted
        dlg.BtnOK->click();
        if (c.message) {
            ASSERT_EQ(prompts.requests.size(), 1) << c.text.size() << " bases";
            EXPECT_EQ(prompts.requests[0].text, c.message);
            EXPECT_EQ(prompts.requests[0].caption, "Information");
            EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Information);
            EXPECT_EQ(prompts.requests[0].buttons, zv::PromptButtons(zv::PromptButton::Ok));
            EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
            EXPECT_FALSE(d.mol.UpperFixed);
            EXPECT_EQ(d.mol.UpperPrimer, "");
        } else {
            EXPECT_TRUE(prompts.requests.isEmpty()) << c.text.size() << " bases";
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_TRUE(d.mol.UpperFixed);
            // A pasted upper primer has no place in the sequence, so its position is -1.
            EXPECT_EQ(d.mol.UpperPos, -1);
            EXPECT_EQ(d.mol.UpperPrimer, c.text);
        }
    }
}

TEST(Advanced, OpensOnTheFixedLowerPrimerAndReleasesBoth)
{
    Doc d;
    d.mol.SetLowerPrimer(true, -1, "TTTTTCCCCCGGGGGAA", 17);
    {
        TChildFormAdvanced dlg(d.mol);
        EXPECT_TRUE(dlg.RBLower->isChecked());
        EXPECT_FALSE(dlg.RBUpper->isChecked());
        // A fixed lower primer is shown in its reversed form, which OK reads back to the same
        // stored primer.
        EXPECT_EQ(dlg.EditFixedPrimer->text().toStdString(), d.mol.LowerPrimerRev);
        // Typed again unchanged, the lower primer reads back the same.
        dlg.BtnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(d.mol.LowerFixed);
        EXPECT_EQ(dlg.EditFixedPrimer->text().toStdString(), d.mol.LowerPrimerRev);
    }
    {
        zv::RecordingPrompter prompts;
        zv::ScopedPrompter scope(&prompts);
        TChildFormAdvanced dlg(d.mol);
        // Unchecking the box makes OK release both primers, so the invalid "N" raises no prompt.
        dlg.CBEnableFixedPrimer->click();
        dlg.EditFixedPrimer->setText("N");
        dlg.BtnOK->click();
        EXPECT_TRUE(prompts.requests.isEmpty()) << "released without looking at the text";
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(d.mol.LowerFixed);
        EXPECT_FALSE(d.mol.UpperFixed);
    }
    {
        d.mol.SetUpperPrimer(false, 101, "", 20);
        TChildFormAdvanced dlg(d.mol);
        EXPECT_TRUE(dlg.RBUpper->isChecked()) << "nothing fixed: the upper primer is offered";
        EXPECT_EQ(dlg.EditFixedPrimer->text(), "GGGCCCAAATTTGGGCCCAA");
        dlg.RBLower->click();
        EXPECT_FALSE(dlg.RBUpper->isChecked());
        // Cancel leaves the document as it was, including the upper position.
        dlg.BtnCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(d.mol.LowerFixed);
        EXPECT_EQ(d.mol.UpperPos, 101);
    }
}

} // namespace
