// Opening documents and web addresses with the desktop's default
// application, and starting programs.
//
// Documents and addresses go through QDesktopServices. Programs are started
// directly with QProcess from a program path and a list of arguments: no
// shell runs and no command string is ever parsed, so an argument reaches the
// program exactly as given.
#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// Codes of a failed start, as the messages that show "ErrorCode = %d" give
// them: 2 when there is no such program, 5 when the file is there but may
// not be run, 0 for any other failure. The numbers are part of the message
// texts users see and quote, so they stay fixed.
inline constexpr int kShellErrorOther = 0;         // the start failed for another reason
inline constexpr int kShellErrorFileNotFound = 2;  // no such program
inline constexpr int kShellErrorAccessDenied = 5;  // present but not an executable file

struct ProgramStart {
    bool started = false;
    int errorCode = kShellErrorOther;  // meaningful when !started
    qint64 pid = 0;                    // when started
};

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // A local file, opened with the desktop's application for its type.
    virtual bool openDocument(const QString& path) = 0;
    // A web address; only http and https addresses are opened.
    virtual bool openAddress(const QString& address) = 0;
    // Starts a program detached from this one. The program is named by an
    // absolute path; a bare name is never looked up on the search path.
    virtual ProgramStart startProgram(const QString& program, const QStringList& arguments = {},
                                      const QString& workingDirectory = {}) = 0;
};

class DesktopShellOpener : public ShellOpener {
public:
    bool openDocument(const QString& path) override;
    bool openAddress(const QString& address) override;
    ProgramStart startProgram(const QString& program, const QStringList& arguments = {},
                              const QString& workingDirectory = {}) override;
};

// The shell-style code for a program that cannot be started, or -1 when the
// program is there and executable.
int programStartError(const QString& program);

// A program that lies in the same folder as the running one.
QString programBesideThis(const QString& fileName);

// The configured program path (absolute) when it names an executable file,
// otherwise the program of that file name beside the running one (which
// then fails to start when it is not there).
QString chooseProgramPath(const QString& configuredPath, const QString& fileName);

// The opener every window uses: a DesktopShellOpener until a test installs
// another one; setShellOpener(nullptr) restores the real one.
ShellOpener& shellOpener();
void setShellOpener(ShellOpener* opener);

}  // namespace zv
