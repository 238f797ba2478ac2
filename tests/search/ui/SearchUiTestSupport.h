// Helpers of the search window tests: files in a temporary folder, readable
// QString output and a spin edit typed into as the user does.
#pragma once

#include "controls/FlEdit.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct TempFolder {
    QTemporaryDir dir;
    // The folder with a trailing separator, as the program folder is given.
    QString Path() const { return dir.path() + QLatin1Char('/'); }
    QString File(const QString& name) const { return dir.filePath(name); }

    void Write(const QString& name, const std::string& text) const
    {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    std::string Read(const QString& name) const
    {
        QFile f(File(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }
    bool Exists(const QString& name) const { return QFile::exists(File(name)); }
};

// What a spin shows, as a number.
inline double Shown(const TSpinFloatEdit* spin)
{
    return static_cast<double>(spin->Value());
}

// Whether the user leaves a spin after typing into it (which commits the
// value, as moving on to another field does) or stays in it.
enum class SpinFocus { Leave, Keep };

// Types a value into a spin edit as the user does: select, type and, unless
// kept, leave.
inline void Type(TSpinFloatEdit* spin, int value, SpinFocus focus = SpinFocus::Leave)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    if (focus == SpinFocus::Leave)
        spin->clearFocus();
}
