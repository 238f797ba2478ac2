#include "platform/qt/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

QString withSlash(const QString& dir)
{
    QString d = QDir::cleanPath(QDir(dir).absolutePath());
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

// Belongs to this user or to root, and neither its group nor others may
// write to it.
bool trustedOwnerAndMode(const struct stat& st)
{
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The content of a seed file that nobody but this user or root can have put
// there or changed: a regular file (a symbolic link is not followed) that
// is trusted as above, in a folder that is trusted as above. The folder and
// the file are checked on what was opened, so they cannot be swapped between
// the check and the read.
std::optional<QByteArray> readTrustedSeed(const QString& seedDir, const QString& name)
{
    const QByteArray dirPath = QFile::encodeName(seedDir);
    if (dirPath.isEmpty())
        return std::nullopt;
    const int dirFd = ::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return std::nullopt;
    struct stat st{};
    int fd = -1;
    if (::fstat(dirFd, &st) == 0 && S_ISDIR(st.st_mode) && trustedOwnerAndMode(st))
        fd = ::openat(dirFd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(dirFd);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !trustedOwnerAndMode(st)) {
        ::close(fd);
        return std::nullopt;
    }
    // The file reads what was checked: the descriptor, which it closes.
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The shipped file of this name.
QByteArray builtInSeed(const QString& name)
{
    if (name == QLatin1String(kConfigIniName))
        return QByteArray(detail::kBuiltInConfigIni);
    if (name == QLatin1String(kDefaultsIniName))
        return QByteArray(detail::kBuiltInDefaultsIni);
    return {};
}

// Writes a settings file that the target folder lacks: from the first seed
// folder whose copy can be trusted, else the built-in file. The new file
// belongs to the user and is writable even when the installed one is not.
void seedFile(const QString& targetDir, const QStringList& seedDirs, const QString& name)
{
    const QString target = targetDir + name;
    if (QFileInfo::exists(target))
        return;
    std::optional<QByteArray> content;
    for (const QString& seedDir : seedDirs) {
        content = readTrustedSeed(seedDir, name);
        if (content)
            break;
    }
    if (!content)
        content = builtInSeed(name);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(*content);
    file.commit();
}

// A folder that belongs to this user and that nobody else may write to
// (neither through its group nor as anybody): files there cannot be planted
// by another user. The folder itself, not a link to it, is checked.
bool isPrivateFolder(const QString& dir)
{
    struct stat st{};
    const QByteArray path = QFile::encodeName(QDir(dir).canonicalPath());
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

AppDirSources appDirSourcesFromEnvironment()
{
    AppDirSources s;
    s.explicitHome = qEnvironmentVariable("ZENTROVIA_HOME");
    s.executableDir = QCoreApplication::applicationDirPath();
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    s.configHome = (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
                       ? xdg
                       : QDir::homePath() + QStringLiteral("/.config");
    s.seedDirs = {s.executableDir,
                  QDir::cleanPath(s.executableDir + QStringLiteral("/../share/zentrovia"))};
    return s;
}

QString resolveAppDir(const AppDirSources& sources)
{
    if (!sources.explicitHome.isEmpty())
        return withSlash(sources.explicitHome);

    if (!sources.executableDir.isEmpty()) {
        const QFileInfo config(QDir(sources.executableDir).filePath(kConfigIniName));
        const QFileInfo folder(sources.executableDir);
        if (config.isFile() && config.isWritable() && folder.isWritable() &&
            isPrivateFolder(sources.executableDir))
            return withSlash(sources.executableDir);
    }

    const QString dir = withSlash(QDir(sources.configHome).filePath(QStringLiteral("zentrovia")));
    QDir().mkpath(dir);
    seedFile(dir, sources.seedDirs, kConfigIniName);
    seedFile(dir, sources.seedDirs, kDefaultsIniName);
    return dir;
}

QString appDir()
{
    static const QString dir = resolveAppDir(appDirSourcesFromEnvironment());
    return dir;
}

QString appFilePath(const QString& fileName)
{
    return appDir() + fileName;
}

QByteArray builtInSettingsFile(const QString& name)
{
    return builtInSeed(name);
}

bool configIniExists()
{
    return QFileInfo(appFilePath(kConfigIniName)).isFile();
}

}  // namespace zv
