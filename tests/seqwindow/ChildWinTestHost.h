// Set-up of the sequence window's tests: a program folder of its own
// (ZENTROVIA_HOME, set before anything resolves it) with Config.ini and
// Defaults.ini, a stand-in for the main window, a recording prompter and a
// recording shell opener.
#pragma once

#include "platform/qt/AppDir.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/ShellOpener.h"
#include "seqwindow/ChildHost.h"
#include "seqwindow/ChildWin.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <random>
#include <string>
#include <utility>

namespace childwintest {

// Names a program folder of the test process in ZENTROVIA_HOME; run during
// static initialisation, before any test resolves the program folder.
inline bool SetTestHome()
{
    static QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("ZENTROVIA_HOME"))
        qputenv("ZENTROVIA_HOME", home.path().toUtf8());
    return true;
}

// The program folder the windows read.
inline QString TestHome()
{
    return zv::appDir();
}

inline void WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline const char* const kSearchDefaults = "[PCRWizard]\n"
                                           "PrimerLowestTm=40\nPrimerHighestTm=80\n"
                                           "PrimerLowestLength=18\nPrimerHighestLength=20\n"
                                           "PrimerLowestGC=30\nPrimerHighestGC=70\n"
                                           "CB3tailGCChecked=0\nPrimerShouldEndGC=0\nPrimerShouldEndAT=0\n"
                                           "CBLowestAccepteddGChecked=0\nCBLowestAcceptedTaildGChecked=0\n"
                                           "PrimerHighestRepeat=5\nPrimerCountLimit=200\n"
                                           "PCRPrimersTmDifference=10\nPCRPrimersLengthDifference=3\n"
                                           "CBGCDifferenceChecked=0\n"
                                           "PCRLowestLength=100\nPCRHighestLength=300\n"
                                           "PCRStart=1\nPCRStop=600\n"
                                           "PrimerPairCountLimit=10000\n"
                                           "[Uniqueness]\nCBUniqPrimer=0\nCBUniqTail=0\n";

inline std::string RandomSequence(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 3);
    std::string s(n, 'A');
    for (char& c : s)
        c = "ACGT"[d(rng)];
    return s;
}

// The main window as far as the sequence window sees it.
class TestHost : public zv::seqwin::TChildHost {
public:
    TestHost()
    {
        for (const char* name : {"FileNew", "FileOpenLocation", "FileOpen", "FilePrintSetup", "FileExit",
                                 "OptionsAction", "HelpAction", "AboutAction"}) {
            auto* a = new QAction(QString::fromLatin1(name), &widget);
            a->setObjectName(QString::fromLatin1(name));
            main.insert(QString::fromLatin1(name), a);
        }
        widget.resize(1200, 900);
    }

    QWidget* HostWidget() override { return &widget; }
    void UpdateStatusBar() override { ++statusUpdates; }
    QAction* MainAction(const QString& name) override { return main.value(name, nullptr); }
    void ExportPrimer(TChildFormSeq* child, bool upper) override { exports.append({child, upper}); }
    QString ExecSaveSeqDialog(QWidget*, const QString& proposed) override
    {
        proposedNames.append(proposed);
        return saveAnswer;
    }

    QWidget widget;
    QHash<QString, QAction*> main;
    int statusUpdates = 0;
    QList<std::pair<TChildFormSeq*, bool>> exports;
    QStringList proposedNames;
    QString saveAnswer;  // empty: the save dialog is cancelled
};

class RecordingShell : public zv::ShellOpener {
public:
    bool openDocument(const QString& path) override
    {
        documents.append(path);
        return true;
    }
    bool openAddress(const QString& address) override
    {
        addresses.append(address);
        return true;
    }
    zv::ProgramStart startProgram(const QString&, const QStringList& = {}, const QString& = {}) override
    {
        return {};
    }
    QStringList documents;
    QStringList addresses;
};

} // namespace childwintest
