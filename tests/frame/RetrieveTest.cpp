// Sequence retrieval against a local HTTP server started by the test: the
// request line, entries of each database and format, <pre> replies, service
// error texts, redirects, error statuses, a refused connection and a slow
// reply stopped half way; Accept, the temporary file and the history.
#include "FrameHttpServer.h"
#include "FrameTestSupport.h"

#include "frame/RetrieveCore.h"
#include "frame/RetrieveSeqForm.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/TempFolder.h"

#include <QAction>
#include <QComboBox>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace zv::frame;
using zvtest::LocalHttpServer;
using zvtest::Response;

namespace {

// The three entry bodies open the way each format opens (LOCUS, ID, ">"), which is what the reply
// check looks for.
const QByteArray kGenBankEntry = "LOCUS       AB000001     30 bp    DNA     linear   PLN 01-JAN-2000\n"
                                 "ORIGIN\n        1 acgtacgtac gtacgtacgt acgtacgtac\n//\n";
const QByteArray kEmblEntry = "ID   X00001; SV 1; linear; genomic DNA; STD; HUM; 30 BP.\n"
                              "SQ   Sequence 30 BP;\n     acgtacgtac gtacgtacgt acgtacgtac        30\n//\n";
const QByteArray kFastaEntry = ">X00001.1 test entry\nACGTACGTACGTACGTACGTACGTACGTAC\n";

// Each test gets a fresh home folder, a temporary folder inside it, a local HTTP server and a
// prompt recorder; members are built in declaration order, so home exists before temp uses its
// path and prompts exists before scoped points at it.
class Retrieval : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this, a proxy from the environment could take the request away from the local
        // server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        WriteConfig(server.Port());
    }

    // The URL templates use {accession} and {format}, which the dialog fills in before each
    // request.
    void WriteConfig(quint16 port)
    {
        const QByteArray base = "http://127.0.0.1:" + QByteArray::number(port);
        home.Write(QStringLiteral("Config.ini"),
                   "[Retrieval]\nGenBank=" + base + "/efetch?id={accession}&rettype={format}\n" +
                       "EMBL=" + base + "/dbfetch?id={accession}&format={format}\n");
    }

    // Runs one Go and waits for its end.
    void Go(TRestrieveSeqForm& dlg, const QString& db, const QString& acc, int formatIndex)
    {
        dlg.CBDataBase->setCurrentText(db);
        dlg.CBFormat->setCurrentIndex(formatIndex);
        dlg.CBAccessionNum->setEditText(acc);
        // The spy is made before the trigger so that a retrieval that ends inside the trigger call
        // is still counted; the check then waits only if none was seen yet.
        QSignalSpy done(&dlg, &TRestrieveSeqForm::RetrievalFinished);
        dlg.GoAction->trigger();
        ASSERT_TRUE(done.count() > 0 || done.wait(10000));
    }

    zvtest::FrameHome home;
    zv::TempFolder temp{home.Path(), QStringLiteral("t")};
    LocalHttpServer server;
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scoped{&prompts};
};

} // namespace

TEST(RetrieveCore, ReplyEvaluation)
{
    // Anchor tags are stripped while the text inside them stays, so "<a ...>AB1</a>" becomes
    // "AB1".
    const auto pre = ExtractPreBlock("<html><pre>LOCUS <a href=\"/n/1\">AB1</a> x\n<a href=\"q\">y</a></pre></html>");
    ASSERT_TRUE(pre);
    EXPECT_EQ(*pre, "LOCUS AB1 x\ny");
    // A "</pre>" that comes before "<pre>" does not make a block.
    EXPECT_FALSE(ExtractPreBlock("</pre> then <pre>"));
    EXPECT_FALSE(ExtractPreBlock("LOCUS no block"));
    // An anchor without ">" keeps its opening text; only "</a>" goes.
    EXPECT_EQ(*ExtractPreBlock("<pre>a</a><a href</pre>"), "a<a href");

    // Each row gives a database, the format kind chosen, the server's reply and whether it counts
    // as an entry.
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
            // Every miss gets the same text, with the accession in brackets.
            EXPECT_EQ(r.text, "\r\n       No [A1] sequence was found!");
        }
    }
}

TEST(RetrieveCore, AccessionAndAddress)
{
    // Dots, underscores and hyphens are allowed inside an accession.
    for (const char* ok : {"AB000001", "NM_000546.6", "X-1"})
        EXPECT_TRUE(IsValidAccession(ok)) << ok;
    // Empty input, a leading dot, path separators, blanks and percent signs are all refused.
    for (const char* bad : {"", ".hidden", "../etc", "a/b", "a b", "a%2F"})
        EXPECT_FALSE(IsValidAccession(bad)) << bad;
    // The accession is percent-encoded (a space gives %20, "&" gives %26), while the format text
    // goes in as given.
    EXPECT_EQ(BuildRetrievalUrl("http://h/x?id={accession}&f={format}", "A B&c", "gb"), "http://h/x?id=A%20B%26c&f=gb");
    // Format index 1 picks the database's own format; index 0 picks FASTA for either database.
    EXPECT_EQ(FormatKindFor(TRetrievalDatabase::EMBL, 1), kFormatEmbl);
    EXPECT_EQ(FormatKindFor(TRetrievalDatabase::GenBank, 1), kFormatGenBank);
    EXPECT_EQ(FormatKindFor(TRetrievalDatabase::EMBL, 0), kFormatFasta);
    EXPECT_STREQ(FormatExtension(kFormatEmbl), ".gcg");
}

TEST(RetrieveCore, SecureConnectionsAvailable)
{
    // The service addresses are https: the TLS backend must be there.
    EXPECT_TRUE(QSslSocket::supportsSsl()) << QSslSocket::activeBackend().toStdString();
}

// Each row covers one database and format pair, with the exact request line the server must get
// and the extension of the saved file.
TEST_F(Retrieval, EntriesOfEachDatabaseAndFormat)
{
    struct Case {
        const char* db;
        const char* acc;
        int format;
        QByteArray body;
        const char* requestLine;
        const char* extension;
    } cases[] = {
        {"GenBank", "AB000001", 1, kGenBankEntry, "GET /efetch?id=AB000001&rettype=gb HTTP/1.1", ".gb"},
        {"GenBank", "AB000001", 0, kFastaEntry, "GET /efetch?id=AB000001&rettype=fasta HTTP/1.1", ".fst"},
        {"EMBL", "X00001", 1, kEmblEntry, "GET /dbfetch?id=X00001&format=embl HTTP/1.1", ".gcg"},
        {"EMBL", "X00001", 0, kFastaEntry, "GET /dbfetch?id=X00001&format=fasta HTTP/1.1", ".fst"},
    };
    for (const Case& c : cases) {
        // Clearing the requests lets each row check that exactly one request went out.
        server.requests.clear();
        // The route captures the row by reference, which holds only while the dialog is in use
        // inside this iteration.
        server.Route = [&c](const QByteArray&) { return Response{200, c.body}; };
        TRestrieveSeqForm dlg(nullptr, home.Path(), &temp);
        QString opened;
        // The path to open is captured here instead of opening the file.
        dlg.OpenRequest = [&opened](const QString& p) { opened = p; };
        Go(dlg, QString::fromLatin1(c.db), QString::fromLatin1(c.acc), c.format);
        ASSERT_EQ(server.requests.size(), 1) << c.requestLine;
        EXPECT_EQ(server.requests[0], c.requestLine);
        EXPECT_TRUE(dlg.Found()) << c.requestLine;
        EXPECT_EQ(dlg.MemoHTML->toPlainText().toUtf8(), c.body);
        EXPECT_TRUE(dlg.AcceptAction->isEnabled());
        EXPECT_TRUE(dlg.History().contains(QString::fromLatin1(c.acc)));
        dlg.AcceptAction->trigger();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The saved file is the temporary folder's path, then the accession, then the format's
        // extension: for example X00001 as EMBL gives X00001.gcg.
        EXPECT_EQ(opened, temp.path() + QString::fromLatin1(c.acc) + QString::fromLatin1(c.extension));
        QFile f(opened);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.body);
    }
    // The history was written when the dialog closed, each accession once.
    EXPECT_EQ(home.Read(QStringLiteral("history.dat")), "AB000001\nX00001\n");
}

TEST_F(Retrieval, PreBlockRedirectAndNotFound)
{
    // A history is preloaded, so the dialog's list must keep the file's order.
    home.Write(QStringLiteral("history.dat"), "GONE1\nAB000001\n");
    server.Route = [](const QByteArray& target) -> Response {
        if (target.contains("id=PRE1"))
            return {200, "<html><body><pre>LOCUS       PRE1 <a href=\"/nuccore/PRE1\">PRE1</a>\n//\n</pre></body></html>"};
        if (target.contains("id=MOVED") && target.startsWith("/efetch"))
            return {302, "", "/moved/efetch?id=MOVED&rettype=gb"};
        if (target.startsWith("/moved/"))
            return {200, kGenBankEntry};
        if (target.contains("id=GONE1"))
            return {200, "Error: F a i l e d  to understand id: GONE1"};
        if (target.contains("id=EBI1"))
            return {200, "ERROR 12 No entries found.\n"};
        return {404, "Not Found"};
    };
    TRestrieveSeqForm dlg(nullptr, home.Path(), &temp);
    EXPECT_EQ(dlg.History(), (QStringList{QStringLiteral("GONE1"), QStringLiteral("AB000001")}));

    Go(dlg, QStringLiteral("GenBank"), QStringLiteral("PRE1"), 1);
    EXPECT_TRUE(dlg.Found());
    // The <pre> text is shown with its anchors removed; the surrounding HTML is not shown.
    EXPECT_EQ(dlg.MemoHTML->toPlainText(), QStringLiteral("LOCUS       PRE1 PRE1\n//\n"));

    Go(dlg, QStringLiteral("GenBank"), QStringLiteral("MOVED"), 1);
    EXPECT_TRUE(dlg.Found());
    // The redirect was followed, so the last request is the one to the new address.
    EXPECT_EQ(server.requests.last(), "GET /moved/efetch?id=MOVED&rettype=gb HTTP/1.1");

    const QString notFound = QStringLiteral("\n       No [%1] sequence was found!");
    struct Case {
        const char* db;
        const char* acc;
    } missing[] = {{"GenBank", "GONE1"}, {"EMBL", "EBI1"}, {"GenBank", "NOPE404"}};
    for (const Case& c : missing) {
        Go(dlg, QString::fromLatin1(c.db), QString::fromLatin1(c.acc), 1);
        EXPECT_FALSE(dlg.Found()) << c.acc;
        EXPECT_EQ(dlg.MemoHTML->toPlainText(), notFound.arg(QString::fromLatin1(c.acc)));
        EXPECT_FALSE(dlg.AcceptAction->isEnabled());
        // A miss drops the accession from the history; GONE1 was loaded from the file and is gone
        // afterwards.
        EXPECT_FALSE(dlg.History().contains(QString::fromLatin1(c.acc)));
    }
    // None of the misses raises a prompt; they are only shown in the memo.
    EXPECT_TRUE(prompts.requests.isEmpty());
    // Accept after a miss writes and opens nothing.
    bool opened = false;
    dlg.OpenRequest = [&opened](const QString&) { opened = true; };
    // Called directly, because the Accept action is disabled after a miss.
    dlg.AcceptActionExecute();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
}

// "../../x" fails the accession check, so no request reaches the server.
TEST_F(Retrieval, AccessionThatCouldLeaveTheFolderIsNeverFetched)
{
    server.Route = [](const QByteArray&) { return Response{200, kFastaEntry}; };
    TRestrieveSeqForm dlg(nullptr, home.Path(), &temp);
    Go(dlg, QStringLiteral("GenBank"), QStringLiteral("../../x"), 0);
    EXPECT_TRUE(server.requests.isEmpty());
    // Only blanks: nothing is fetched.
    dlg.CBAccessionNum->setEditText(QStringLiteral("   "));
    // A blank-only accession does not start a fetch either.
    dlg.TBGoClick();
    EXPECT_FALSE(dlg.Fetching());
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(dlg.Found());
    EXPECT_FALSE(dlg.AcceptAction->isEnabled());
}

TEST_F(Retrieval, RefusedConnectionShowsTheError)
{
    // Listening on port 0 takes a free port; the server closes at the end of the block, so a
    // connection to that port is refused.
    quint16 closedPort;
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        closedPort = s.serverPort();
    }
    WriteConfig(closedPort);
    TRestrieveSeqForm dlg(nullptr, home.Path(), &temp);
    Go(dlg, QStringLiteral("GenBank"), QStringLiteral("AB000001"), 1);
    EXPECT_FALSE(dlg.Found());
    EXPECT_TRUE(dlg.MemoHTML->toPlainText().isEmpty());
    // The failure is reported in exactly one error prompt, and the memo stays empty.
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Error);
    EXPECT_TRUE(prompts.requests[0].text.contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << prompts.requests[0].text.toStdString();
    // The controls are back in their idle state, ready for another Go.
    EXPECT_TRUE(dlg.GoAction->isEnabled());
    EXPECT_FALSE(dlg.StopAction->isEnabled());
}

TEST_F(Retrieval, SlowReplyShowsProgressAndStopsAtOnce)
{
    // 5 MB announced, 256 KB sent in slices, then nothing more.
    server.Route = [](const QByteArray&) { return Response{200, QByteArray(256 * 1024, 'A'), {}, 5 * 1024 * 1024}; };
    TRestrieveSeqForm dlg(nullptr, home.Path(), &temp);
    dlg.show();
    dlg.CBFormat->setCurrentIndex(1);
    dlg.CBAccessionNum->setEditText(QStringLiteral("BIG1"));
    dlg.GoAction->trigger();
    // While the reply is arriving, Go is disabled and Stop is enabled.
    EXPECT_TRUE(dlg.Fetching());
    EXPECT_TRUE(dlg.StopAction->isEnabled());
    EXPECT_FALSE(dlg.GoAction->isEnabled());
    // The test waits until at least 64 KB have arrived, so the stop lands part way through the
    // reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.ProgressBar1->value() >= 64 * 1024; }, 10000))
        << dlg.ProgressBar1->value();
    // The progress bar's maximum is the announced length, not the number of bytes received.
    EXPECT_EQ(dlg.ProgressBar1->maximum(), 5 * 1024 * 1024);
    // Stop acts at once: right after the trigger, nothing is being fetched any more.
    dlg.StopAction->trigger();
    EXPECT_FALSE(dlg.Fetching());
    EXPECT_FALSE(dlg.StopAction->isEnabled());
    EXPECT_TRUE(dlg.GoAction->isEnabled());
    // Data received before the stop is not shown, Accept stays off, and no prompt appears.
    EXPECT_TRUE(dlg.MemoHTML->toPlainText().isEmpty());
    EXPECT_FALSE(dlg.AcceptAction->isEnabled());
    EXPECT_TRUE(prompts.requests.isEmpty());
}

// Hiding the dialog and showing it again must not reset the format kind of the last Go.
TEST_F(Retrieval, FormatOfTheLastGoSurvivesAReturnToTheDialog)
{
    server.Route = [](const QByteArray&) { return Response{200, kEmblEntry}; };
    TRestrieveSeqForm dlg(nullptr, home.Path(), &temp);
    dlg.show();
    Go(dlg, QStringLiteral("EMBL"), QStringLiteral("X00001"), 1);
    ASSERT_TRUE(dlg.Found());
    // Another window comes and goes (a message box, another program).
    QWidget other;
    other.show();
    other.activateWindow();
    other.hide();
    dlg.hide();
    dlg.show();
    dlg.activateWindow();
    // The kind comes from the last Go, not from whatever the combo box shows now.
    EXPECT_EQ(dlg.FormatKind(), kFormatEmbl);
    EXPECT_TRUE(dlg.History().contains(QStringLiteral("X00001")));
    QString opened;
    dlg.OpenRequest = [&opened](const QString& p) { opened = p; };
    dlg.AcceptAction->trigger();
    // Accept uses the kept EMBL kind, so the file ends in .gcg.
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/X00001.gcg")));
}
