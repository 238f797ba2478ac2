#include "platform/qt/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// Copies a seed file that the target folder lacks; the copy belongs to the
// user and is writable even when the installed file is read-only.
void seedFile(const QString& targetDir, const QStringList& seedDirs, const QString& name)
{
    const QString target = targetDir + name;
    if (QFileInfo::exists(target))
        return;
    for (const QString& seedDir : seedDirs) {
        const QString source = QDir(seedDir).filePath(name);
        if (!QFileInfo(source).isFile())
            continue;
        if (QFile::copy(source, target)) {
            QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner |
                                              QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser);
            return;
        }
    }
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

bool configIniExists()
{
    return QFileInfo(appFilePath(kConfigIniName)).isFile();
}

}  // namespace zv
