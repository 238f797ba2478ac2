/*
 * Hands documents and web addresses to the desktop through QDesktopServices and starts programs
 * detached through QProcess, after checks that turn a bad path or address into a false result or a
 * fixed error code. shellOpener() returns the opener installed through setShellOpener when there
 * is one, and otherwise a function-local DesktopShellOpener.
 */
#include "platform/qt/ShellOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zv {

namespace {
// Not owned: setShellOpener stores the pointer as given, so an installed opener must outlive its
// use, and nullptr brings back the built-in one.
ShellOpener* g_installed = nullptr;
}

bool DesktopShellOpener::openDocument(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A relative path is made absolute against the current folder before it becomes a file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool DesktopShellOpener::openAddress(const QString& address)
{
    // Web addresses only: any other scheme could start another handler.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is compared lowercased, so "HTTPS" passes; an address without a host is refused.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

int programStartError(const QString& program)
{
    // Only an absolute path names the program: a bare name would be looked
    // up on the search path, where anything may stand in its place.
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
        return kShellErrorFileNotFound;
    const QFileInfo info(program);
    if (!info.exists())
        return kShellErrorFileNotFound;
    if (!info.isFile() || !info.isExecutable())
        return kShellErrorAccessDenied;
    return -1;
}

ProgramStart DesktopShellOpener::startProgram(const QString& program, const QStringList& arguments,
                                              const QString& workingDirectory)
{
    ProgramStart result;
    // -1 means the program passed every check; any code from 0 up ends the start before QProcess
    // runs.
    const int error = programStartError(program);
    if (error >= 0) {
        result.errorCode = error;
        return result;
    }
    // Program, arguments and working folder are taken unchanged.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // startDetached fills pid only when it succeeds; result.started tells the caller whether to
    // read errorCode or pid.
    result.started = process.startDetached(&result.pid);
    if (!result.started)
        result.errorCode = kShellErrorOther;
    return result;
}

QString programBesideThis(const QString& fileName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

QString chooseProgramPath(const QString& configuredPath, const QString& fileName)
{
    if (QDir::isAbsolutePath(configuredPath)) {
        const QFileInfo info(configuredPath);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return programBesideThis(fileName);
}

ShellOpener& shellOpener()
{
    static DesktopShellOpener real;
    return g_installed ? *g_installed : real;
}

void setShellOpener(ShellOpener* opener)
{
    g_installed = opener;
}

}  // namespace zv
