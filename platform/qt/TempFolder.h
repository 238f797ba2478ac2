// The private temporary folder of one process.
//
// Made at start under the system's temporary folder (TMPDIR) with mode 0700,
// so no other user can read or plant files in it. Files are named through
// filePath(), which remembers them; clear() removes exactly those files, and
// the folder itself goes once it is empty. Anything else found in the folder
// (sub-folders, files nobody named through filePath()) is left alone.
#pragma once

#include <QSet>
#include <QString>

namespace zv {

class TempFolder {
public:
    // Makes a new folder "<prefix>-XXXXXX" under parentDir (the system's
    // temporary folder when empty).
    explicit TempFolder(const QString& parentDir = {},
                        const QString& prefix = QStringLiteral("zentrovia"));
    ~TempFolder();  // clear(), then removes the folder when it is empty
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    // The folder with a trailing '/'; empty when it could not be made.
    QString path() const { return path_; }

    // The path for a file of this name in the folder, remembered for clear().
    // Empty when the folder is missing or the name is not a plain file name
    // (a folder separator, "." or ".." would leave the folder).
    QString filePath(const QString& fileName);

    // Removes every file named through filePath() that exists. Failures are
    // ignored.
    void clear();

private:
    QString path_;
    QSet<QString> names_;
};

// The temporary folder of this process; made on first use (the programs call
// it at start) and cleaned at exit.
TempFolder& processTempFolder();

}  // namespace zv
