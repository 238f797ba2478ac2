// The program folder (AppDir): the folder that holds Config.ini and
// Defaults.ini, shared by both programs.
//
// Looked up in this order:
//   1. the folder named by the environment variable ZENTROVIA_HOME;
//   2. the executable's own folder, when Config.ini is there, both the file
//      and the folder are writable, the folder belongs to the user and nobody
//      else may write to it (the build tree, a portable install);
//   3. the per-user folder $XDG_CONFIG_HOME/zentrovia/ (~/.config/zentrovia/
//      when XDG_CONFIG_HOME is unset or not absolute). It is made when
//      missing, and each of Config.ini and Defaults.ini that it lacks is
//      copied from the first seed folder that holds a copy nobody else can
//      have planted: the executable's folder, then <executable
//      folder>/../share/zentrovia/. Such a copy is a regular file, not a
//      link, and both the file and its folder belong to the user or to root
//      and may not be written by their group or by others. Without one the
//      file shipped with the programs (built in) is written.
// A folder without Config.ini is still the program folder; the program then
// reports the missing settings file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv {

namespace detail {
// The shipped settings files, generated into the build from settings/.
extern const char kBuiltInConfigIni[];
extern const char kBuiltInDefaultsIni[];
}  // namespace detail

inline constexpr char kConfigIniName[] = "Config.ini";
inline constexpr char kDefaultsIniName[] = "Defaults.ini";
// What both programs show (error icon, OK) before ending when the program
// folder holds no Config.ini.
inline constexpr char kIniNotFoundMessage[] = "INI-file not found! Application will terminate!";

struct AppDirSources {
    QString explicitHome;   // ZENTROVIA_HOME; empty when unset
    QString executableDir;  // folder of the running program
    QString configHome;     // the per-user configuration folder (XDG_CONFIG_HOME)
    QStringList seedDirs;   // folders that hold the installed Config.ini and Defaults.ini
};

// The sources as the environment and the running program give them.
AppDirSources appDirSourcesFromEnvironment();

// The program folder for the given sources, absolute, with a trailing '/'.
// Seeds the per-user folder when that is the one chosen.
QString resolveAppDir(const AppDirSources& sources);

// The program folder of this process, resolved on first use.
QString appDir();

// appDir() + fileName.
QString appFilePath(const QString& fileName);

// The Config.ini or Defaults.ini shipped with the programs (empty for other
// names): what a new per-user folder gets when no installed copy is trusted.
QByteArray builtInSettingsFile(const QString& name);

// Whether the program folder holds Config.ini (both programs end with
// "INI-file not found! Application will terminate!" when it does not).
bool configIniExists();

}  // namespace zv
