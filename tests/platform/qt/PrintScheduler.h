// Printers of the system for the tests, whatever the machine has: a print
// scheduler of the test's own with two test queues, or no printers at all.
//
// The tests of printing on printers of the system run on a private CUPS
// scheduler started by tests/print-scheduler.sh in a folder of their own;
// it listens only on a socket there and never meets the machine's own
// scheduler. Its queues, made from the printer descriptions in
// tests/data/printers, keep every job's document (a PDF):
//   QA_Office  A4 (its default paper), A5, US Letter; the default printer
//   QB_Letter  US Letter (its default paper), US Legal
// A suite of such tests derives its fixture from SystemPrinterTest, and its
// name starts with "SystemPrinter": CTest runs those suites of a test
// program in one process, so that each suite starts one scheduler for all
// its tests rather than one a test.
#pragma once

#include "PdfProbe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <sys/prctl.h>

namespace zvtest {

// The print system's client library remembers, in each thread, the
// scheduler it reached first; this makes its next call read CUPS_SERVER
// again (and close the connection it keeps).
inline void ForgetPrintServer()
{
    void* cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (cups == nullptr)
        return;  // not loaded yet: it reads the environment when it is
    using SetServer = void (*)(const char*);
    if (auto setServer = reinterpret_cast<SetServer>(::dlsym(cups, "cupsSetServer")))
        setServer(nullptr);
    ::dlclose(cups);
}

// Points the process at the print scheduler listening on `socket` while it
// lives; no printer chosen in the environment overrides that scheduler's
// default printer. The old environment comes back afterwards.
class ScopedPrintServer {
public:
    explicit ScopedPrintServer(const QString& socket)
    {
        for (const char* name : {"CUPS_SERVER", "LPDEST", "PRINTER"})
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv("CUPS_SERVER", QFile::encodeName(socket));
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        ForgetPrintServer();
    }
    ~ScopedPrintServer()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
        ForgetPrintServer();
    }
    ScopedPrintServer(const ScopedPrintServer&) = delete;
    ScopedPrintServer& operator=(const ScopedPrintServer&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// A folder of the test's own whose socket paths fit a socket address (at
// most 107 bytes): under the temporary folder, or under /tmp when the
// temporary folder's path is too long for that.
inline std::unique_ptr<QTemporaryDir> SocketFolder()
{
    constexpr qsizetype kRoom = 107 - 20;  // what the scheduler adds below it
    auto dir = std::make_unique<QTemporaryDir>();
    if (dir->isValid() && QFile::encodeName(dir->path()).size() <= kRoom)
        return dir;
    return std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zv-XXXXXX"));
}

// A system without printers while it lives: the print scheduler is a socket
// in a folder of the test's own that no one listens on.
class NoPrinters {
public:
    NoPrinters() : dir_(SocketFolder()), server_(dir_->filePath(QStringLiteral("none.sock"))) {}

private:
    std::unique_ptr<QTemporaryDir> dir_;
    ScopedPrintServer server_;
};

// Whether a test that needs the private scheduler must fail, not skip, when
// the scheduler cannot start (the README's test command sets it, so that CI
// always runs those tests).
inline bool PrintSchedulerRequired() { return !qEnvironmentVariableIsEmpty("ZV_REQUIRE_PRINT_SCHEDULER"); }

// The private scheduler, started by tests/print-scheduler.sh; the process
// prints there while the object lives. It stops, and its folder goes, when
// the object goes, and also when the test process ends any other way (the
// script then gets SIGTERM from the system and stops it).
class PrivatePrintScheduler {
public:
    PrivatePrintScheduler() : dir_(SocketFolder())
    {
        const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (!dir_->isValid() || bash.isEmpty()) {
            error_ = QStringLiteral("no folder for the scheduler, or no bash");
            return;
        }
        // The script removes the folder when it stops the scheduler.
        folder_ = dir_->path();
        script_.setProgram(bash);
        script_.setArguments({QStringLiteral(ZV_PRINT_SCHEDULER), QStringLiteral("run"), folder_});
        script_.setProcessChannelMode(QProcess::SeparateChannels);
        script_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        script_.start();
        // It says "ready SOCKET" once both queues are there.
        QByteArray said;
        const QDeadlineTimer deadline(60000);
        while (!said.contains('\n') && script_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            script_.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
            said += script_.readAllStandardOutput();
        }
        const QByteArray line = said.left(said.indexOf('\n')).trimmed();
        if (!line.startsWith("ready ")) {
            error_ = QStringLiteral("the print scheduler did not start: ") +
                     QString::fromLocal8Bit(said + script_.readAllStandardError()).trimmed();
            Stop();
            return;
        }
        server_.emplace(QFile::decodeName(line.mid(6)));
    }
    ~PrivatePrintScheduler()
    {
        server_.reset();
        Stop();
    }
    PrivatePrintScheduler(const PrivatePrintScheduler&) = delete;
    PrivatePrintScheduler& operator=(const PrivatePrintScheduler&) = delete;

    bool Running() const { return server_.has_value(); }
    // Why it does not run.
    const QString& Error() const { return error_; }

    // The documents of the jobs it took, oldest first.
    QStringList JobDocuments() const
    {
        const QDir spool(QDir(folder_).filePath(QStringLiteral("spool")));
        QStringList jobs = spool.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name);
        for (QString& job : jobs)
            job = spool.filePath(job);
        return jobs;
    }

    // The queue a job's document was printed on: read from the job's
    // control file (which the scheduler writes a little after it took the
    // job), where the attribute "printer-uri" (an IPP attribute: its name, a
    // two-byte length, the value) ends in the queue's name.
    QString JobPrinter(const QString& document) const
    {
        const QString name = QFileInfo(document).fileName();  // dNNNNN-001
        const QString control =
            QFileInfo(document).dir().filePath(QLatin1Char('c') + name.mid(1, name.indexOf('-') - 1));
        const QByteArray key("printer-uri");
        const QDeadlineTimer deadline(20000);
        for (;;) {
            QFile file(control);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            const qsizetype at = bytes.indexOf(key) + key.size();
            if (at >= key.size() && at + 2 <= bytes.size()) {
                const int length =
                    (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
                const QByteArray uri = bytes.mid(at + 2, length);
                return QString::fromUtf8(uri.mid(uri.lastIndexOf('/') + 1));
            }
            if (deadline.hasExpired())
                return QString();
            QThread::msleep(20);
        }
    }

    // The document of the job taken after `before` jobs: waits for it a
    // while; empty when none comes.
    QString NextJob(qsizetype before) const
    {
        const QDeadlineTimer deadline(20000);
        for (;;) {
            const QStringList jobs = JobDocuments();
            if (jobs.size() > before)
                return jobs.at(before);
            if (deadline.hasExpired())
                return QString();
            QThread::msleep(20);
        }
    }

private:
    void Stop()
    {
        if (script_.state() == QProcess::NotRunning)
            return;
        script_.terminate();
        if (!script_.waitForFinished(30000)) {
            script_.kill();
            script_.waitForFinished(5000);
        }
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_;
    QProcess script_;
    QString error_;
    std::optional<ScopedPrintServer> server_;
};

// The fixture of a suite that prints on the private scheduler; one
// scheduler serves the whole suite. A test skips when the scheduler cannot
// start, or fails when PrintSchedulerRequired().
class SystemPrinterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scheduler_ = std::make_unique<PrivatePrintScheduler>(); }
    static void TearDownTestSuite() { scheduler_.reset(); }

    void SetUp() override
    {
        ASSERT_NE(scheduler_, nullptr);
        // The jobs are read with pdfinfo.
        QString missing;
        if (!scheduler_->Running())
            missing = scheduler_->Error();
        else if (Tool("pdfinfo").isEmpty())
            missing = QStringLiteral("poppler-utils are not installed");
        if (missing.isEmpty())
            return;
        if (PrintSchedulerRequired())
            FAIL() << missing.toStdString();
        GTEST_SKIP() << missing.toStdString();
    }

    static PrivatePrintScheduler& Scheduler() { return *scheduler_; }

    // A job the scheduler took: its queue and the size in points of its
    // first page.
    struct Job {
        QString printer;
        QSizeF page;
    };

    // Runs `print` and returns the job it gave the scheduler; empty when it
    // gave none.
    static Job PrintedJob(const std::function<bool()>& print)
    {
        const qsizetype before = scheduler_->JobDocuments().size();
        if (!print())
            return {};
        const QString job = scheduler_->NextJob(before);
        if (job.isEmpty())
            return {};
        return {scheduler_->JobPrinter(job), PdfPageSize(job)};
    }

    // Expects the job on `printer` with a page of `width` by `height` points
    // (to a point).
    static void ExpectJob(const Job& job, const char* printer, double width, double height)
    {
        EXPECT_EQ(job.printer, QString::fromLatin1(printer));
        ExpectPageSize(job.page, width, height);
    }

private:
    inline static std::unique_ptr<PrivatePrintScheduler> scheduler_;
};

}  // namespace zvtest
