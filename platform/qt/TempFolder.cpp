/*
 * Creates one private folder with mkdtemp, and on clear or destruction removes only the files
 * whose names went through filePath.
 */
#include "platform/qt/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>

namespace zv {

TempFolder::TempFolder(const QString& parentDir, const QString& prefix)
{
    const QString parent = parentDir.isEmpty() ? QDir::tempPath() : parentDir;
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("-XXXXXX")));
    // mkdtemp makes the folder with mode 0700 and a name nobody can predict.
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    ::chmod(pattern.constData(), S_IRWXU);
    // The trailing '/' lets filePath append a name directly.
    path_ = QFile::decodeName(pattern) + QLatin1Char('/');
}

TempFolder::~TempFolder()
{
    clear();
    if (isValid())
        QDir().rmdir(path_);  // only succeeds when nothing else is left in it
}

QString TempFolder::filePath(const QString& fileName)
{
    if (!isValid() || fileName.isEmpty() || fileName == QLatin1String(".") ||
        fileName == QLatin1String("..") || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QChar(0)))
        return {};
    names_.insert(fileName);
    return path_ + fileName;
}

void TempFolder::clear()
{
    for (const QString& name : std::as_const(names_)) {
        const QString file = path_ + name;
        const QFileInfo info(file);
        if (info.isFile() || info.isSymLink())
            QFile::remove(file);
    }
    names_.clear();
}

TempFolder& processTempFolder()
{
    // Made on the first call and destroyed at program exit, which runs clear and then the folder
    // removal.
    static TempFolder folder;
    return folder;
}

}  // namespace zv
