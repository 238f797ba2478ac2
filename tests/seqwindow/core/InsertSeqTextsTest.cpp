/*
 * Checks the fixed texts of the insert-sequence window: the status-bar length and selection lines,
 * the caption in new and edit mode, the open and save dialog filters, and the question asked
 * before the pane is abandoned.
 */
#include "seqwindow/core/InsertSeqTexts.h"

#include "documents/seqio.h"

#include <gtest/gtest.h>

namespace {

TEST(InsertSeqTexts, StatusCaptionAndFilters)
{
    EXPECT_EQ(zv::InsertLengthText(1500), "Length: 1500");
    // The selection text takes a start and a length. A length of 0 gives no text, and otherwise it
    // shows start+1 to start+length, so (2, 5) reads 3 - 7 and (4, 1) reads a single 5.
    EXPECT_EQ(zv::InsertSelectionText(4, 0), "");
    EXPECT_EQ(zv::InsertSelectionText(4, 1), "Selection: 5");
    EXPECT_EQ(zv::InsertSelectionText(2, 5), "Selection: 3 - 7");
    EXPECT_EQ(zv::InsertCaption("Zentrovia", zv::kInsertModeNew, "/data/x.fs"), "Zentrovia - Insert new sequence");
    EXPECT_EQ(zv::InsertCaption("Zentrovia", zv::kInsertModeEdit, "/data/seqs/x.fs"), "Zentrovia - x.fs");

    const auto open = zv::SplitDialogFilter(zv::kInsertOpenFilter);
    ASSERT_EQ(open.size(), 9u);
    EXPECT_EQ(open[0].first, "Zentrovia project (*.zvx)");
    EXPECT_EQ(open[0].second, "*.zvx");
    EXPECT_EQ(open[8].second, "*.zvx; *.txt; *.fs; *.pir; *.emb; *.gcg; *.gb");
    const auto save = zv::SplitDialogFilter(zv::kInsertSaveFilter);
    ASSERT_EQ(save.size(), 4u);
    // kInsertSaveFilterIndex counts from 1, so one is taken off it here to reach the text-file
    // entry of the split list.
    EXPECT_EQ(save[zv::kInsertSaveFilterIndex - 1].first, "Text files (*.txt)");
    // Every type the save dialog offers is one the document writes.
    for (const auto& [text, pattern] : save) {
        SCOPED_TRACE(text);
        // substr(1) drops the leading star, turning *.txt into the .txt extension that WriterForm
        // is asked about. The project form .zvx is accepted by name, and the catch-all *.* has no
        // extension to check.
        const std::string extension = pattern.substr(1);
        if (pattern != "*.*") {
            EXPECT_TRUE(extension == ".zvx" || zv::WriterForm(extension) != TSeqForm::None);
        }
    }
}

// The question before the pane is abandoned names every file the window
// saved to, each of which keeps what was saved.
TEST(InsertSeqTexts, AbandonTextNamesEverySavedFile)
{
    EXPECT_EQ(zv::InsertAbandonText(zv::kInsertModeNew, {}), "\r\nThis operation will abandon the current sequence!");
    EXPECT_EQ(zv::InsertAbandonText(zv::kInsertModeNew, {"/d/a.txt", "/d/b.fst"}),
              "\r\nThis operation will abandon the current sequence!"
              "\r\nThe sequence already saved to /d/a.txt stays in that file."
              "\r\nThe sequence already saved to /d/b.fst stays in that file.");
}

} // namespace
