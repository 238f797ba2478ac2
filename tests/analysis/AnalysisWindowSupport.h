// Shared set-up of the analysis program's window tests: a program folder in
// a temporary folder (ZENTROVIA_HOME) with Config.ini and Defaults.ini, a
// private runtime folder for the instance sockets, and a window whose
// questions are answered by a RecordingPrompter.
#pragma once

#include "analysis/Main.h"
#include "platform/NumberFormat.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/Prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zv::analysis::test {

inline const char* kDefaultConfig =
    "[Application]\nAppversion=2.1\n\n[MainForm]\nLeft=10\nTop=10\nWidth=800\nHeight=600\n\n"
    "[Analyze]\nTemp=25\nTailLength=7\nDNAConc=250\nSaltConc=50\ndGLimit=2\nMaxPrimerLength=100\n";

// The program folder of the test process (made once; the program folder is
// resolved once per process).
inline QString TestHome()
{
    static QTemporaryDir home;
    static QTemporaryDir runtime;
    static bool ready = false;
    if (!ready) {
        ready = true;
        qputenv("ZENTROVIA_HOME", home.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    return home.path() + QLatin1Char('/');
}

inline void WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The text of a PDF, or nothing when pdftotext is missing.
inline std::optional<QString> PdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sends what the print dialog prints into a PDF file.
inline void PrintDialogToPdf(QPrintDialog& dialog, const QString& pdf, QPrinter::PrintRange range)
{
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(pdf);
    dialog.printer()->setPrintRange(range);
}

// Writes the settings files of the program folder.
inline void WriteSettings(const QByteArray& config = kDefaultConfig,
                          const QByteArray& defaults = "[Analyze]\nTailLength=7\nSaltConc=50\nDNAConc=250\n")
{
    const QString home = TestHome();
    WriteFile(home + QStringLiteral("Config.ini"), config);
    WriteFile(home + QStringLiteral("Defaults.ini"), defaults);
}

// One window, shown, with the automatic name counters reset.
struct WindowRig {
    explicit WindowRig(const QByteArray& config = kDefaultConfig, const QStringList& args = {})
    {
        SetDecimalSeparator('.');
        WriteSettings(config);
        TMainQuorinForm::PrimerCount = 0;
        TMainQuorinForm::BeaconCount = 0;
        window = std::make_unique<TMainQuorinForm>(args);
        window->FileDialogs.openFile = [this](QWidget*, const QString&, const QString&) { return nextFile; };
        window->FileDialogs.saveFile = [this](QWidget*, const QString&, const QString&, const QString&,
                                              const QString&) {
            ++saveDialogs;
            return nextFile;
        };
        window->show();
    }
    ~WindowRig() { window.reset(); }

    TMainQuorinForm& w() { return *window; }
    QStringList Texts() const
    {
        QStringList out;
        for (const auto& r : prompter.requests)
            out << r.text;
        return out;
    }

    RecordingPrompter prompter;
    ScopedPrompter scope{&prompter};
    QString nextFile;  // what the next file dialog answers
    int saveDialogs = 0;  // how many save dialogs were shown
    std::unique_ptr<TMainQuorinForm> window;
};

} // namespace zv::analysis::test
