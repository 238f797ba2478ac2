// Retrieval without the window: the <pre> block of a reply, the found test,
// the accession check, the request address and the history file's text.
#include "frame/core/RetrieveCore.h"

#include <gtest/gtest.h>

using namespace zv::frame;

TEST(RetrieveCore, ReplyEvaluation)
{
    const auto pre = ExtractPreBlock("<html><pre>LOCUS <a href=\"/n/1\">AB1</a> x\n<a href=\"q\">y</a></pre></html>");
    ASSERT_TRUE(pre);
    EXPECT_EQ(*pre, "LOCUS AB1 x\ny");
    EXPECT_FALSE(ExtractPreBlock("</pre> then <pre>"));
    EXPECT_FALSE(ExtractPreBlock("LOCUS no block"));
    // An anchor without ">" keeps its opening text; only "</a>" goes.
    EXPECT_EQ(*ExtractPreBlock("<pre>a</a><a href</pre>"), "a<a href");
    // An opening tag that ends in the only "</a>" takes it along.
    EXPECT_EQ(*ExtractPreBlock("<pre><a href</a></pre>"), "");
    EXPECT_EQ(*ExtractPreBlock("<pre>LOCUS <a href=\"x\"*AB1</a>\n</pre>"), "LOCUS \n");

    struct Case {
        TRetrievalDatabase db;
        TFormatKind kind;
        const char* reply;
        bool found;
    } cases[] = {
        {TRetrievalDatabase::GenBank, kFormatGenBank, "LOCUS x", true},
        {TRetrievalDatabase::GenBank, kFormatGenBank, "<pre>\nLOCUS x</pre>", true},
        {TRetrievalDatabase::GenBank, kFormatFasta, ">x\nAC", true},
        {TRetrievalDatabase::GenBank, kFormatFasta, "Error: ID list is empty", false},
        {TRetrievalDatabase::EMBL, kFormatEmbl, "ID   X; SV 1", true},
        {TRetrievalDatabase::EMBL, kFormatEmbl, "ERROR 12 No entries found.", false},
        {TRetrievalDatabase::EMBL, kFormatFasta, "", false},
        {TRetrievalDatabase::EMBL, kFormatEmbl, ">x\nAC", false},
    };
    for (const Case& c : cases) {
        const TRetrievalResult r = EvaluateReply(c.db, c.kind, c.reply, "A1");
        EXPECT_EQ(r.found, c.found) << c.reply;
        if (!r.found) {
            EXPECT_EQ(r.text, "\r\n       No [A1] sequence was found!");
        }
    }
}

TEST(RetrieveCore, AccessionAndAddress)
{
    for (const char* ok : {"AB000001", "NM_000546.6", "X-1"})
        EXPECT_TRUE(IsValidAccession(ok)) << ok;
    for (const char* bad : {"", ".hidden", "../etc", "a/b", "a b", "a%2F"})
        EXPECT_FALSE(IsValidAccession(bad)) << bad;
    EXPECT_EQ(BuildRetrievalUrl("http://h/x?id={accession}&f={format}", "A B&c", "gb"), "http://h/x?id=A%20B%26c&f=gb");
    EXPECT_EQ(FormatKindFor(TRetrievalDatabase::EMBL, 1), kFormatEmbl);
    EXPECT_EQ(FormatKindFor(TRetrievalDatabase::GenBank, 1), kFormatGenBank);
    EXPECT_EQ(FormatKindFor(TRetrievalDatabase::EMBL, 0), kFormatFasta);
    EXPECT_STREQ(FormatExtension(kFormatEmbl), ".gcg");
}

TEST(RetrieveCore, HistoryHoldsOnlyAccessionsOneALine)
{
    EXPECT_EQ(ParseHistory("AB000001\r\nNM_000546.6\n\n  X-1  \nbad line\n\x01\rY2"),
              (std::vector<std::string>{"AB000001", "NM_000546.6", "X-1", "Y2"}));
    // Written items that are no accession would add lines or bring control
    // characters: they are left out.
    const std::vector<std::string> items{"AB1", "", "A\nB", "X\x01", "NM_1.2", ".hidden"};
    EXPECT_EQ(HistoryText(items), "AB1\nNM_1.2\n");
    EXPECT_EQ(ParseHistory(HistoryText(items)), (std::vector<std::string>{"AB1", "NM_1.2"}));
}
