// Helpers of the frame tests: a private folder with files, file reading.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace zvtest {

class FrameHome {
public:
    FrameHome() { dir_.setAutoRemove(true); }
    // The folder with a trailing '/'.
    QString Path() const { return dir_.path() + QLatin1Char('/'); }
    QString File(const QString& name) const { return Path() + name; }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(File(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray Read(const QString& name) const
    {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

} // namespace zvtest
