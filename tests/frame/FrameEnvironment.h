// The program folder (ZENTROVIA_HOME) and the runtime folder of the hand-over
// sockets (XDG_RUNTIME_DIR) of the frame tests: private folders made before
// anything asks for them, shared by this process and the programs it starts.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <string>

namespace zvtest {

inline QString MakePrivateDir(const char* pattern)
{
    std::string templ = QDir::tempPath().toStdString() + "/" + pattern;
    char* made = ::mkdtemp(templ.data());
    return made ? QString::fromLocal8Bit(made) + QLatin1Char('/') : QString();
}

struct FrameEnvironment {
    QString home = MakePrivateDir("zvframe-home-XXXXXX");
    QString runtime = MakePrivateDir("zvframe-run-XXXXXX");
    FrameEnvironment()
    {
        qputenv("ZENTROVIA_HOME", QFile::encodeName(home));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    ~FrameEnvironment()
    {
        QDir(home).removeRecursively();
        QDir(runtime).removeRecursively();
    }
};

// Made on first use; the first use is a static initialiser of the tests, so
// it comes before the program folder is first resolved.
inline FrameEnvironment& Env()
{
    static FrameEnvironment env;
    return env;
}

// A settings file for the tests: no splash, the analysis program's section.
inline QByteArray TestConfig()
{
    return "[Application]\nAppversion=1.1.2\nShowSplashScreen=0\nShowMouseLine=1\n\n"
           "[MainForm]\nLeft=10\nTop=10\nWidth=900\nHeight=700\n\n"
           "[Analyse]\nBasesFromEnd=7\nNaConc=900\nDNAConc=250\nTmMethod=2\nGraphMethod=1\n\n"
           "[Analyze]\nTemp=25\nTailLength=7\nDNAConc=250\nSaltConc=50\ndGLimit=2\nMaxPrimerLength=100\n";
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A GenBank entry of n bases (ours).
inline QByteArray GenBankEntry(const char* name, int n)
{
    QByteArray seq;
    const char bases[] = "acgtgcatcgattgcaggct";
    for (int i = 0; i < n; ++i)
        seq += bases[(i * 7 + i / 3) % 20];
    QByteArray out = "LOCUS       " + QByteArray(name) + "     " + QByteArray::number(n) +
                     " bp    DNA     linear   SYN 12-DEC-2026\nDEFINITION  Test entry.\nORIGIN\n";
    for (int i = 0; i < n; i += 60) {
        out += QByteArray::number(i + 1).rightJustified(9, ' ');
        for (int j = i; j < std::min(n, i + 60); j += 10)
            out += ' ' + seq.mid(j, std::min(10, n - j));
        out += '\n';
    }
    return out + "//\n";
}

} // namespace zvtest
