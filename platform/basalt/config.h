// Basalt configuration access: INI values of the installation and of the
// sub-applications' configuration files, and their folders.
#pragma once
#include <string>

namespace basalt {

// Folder of a sub-application, with a trailing '/'; an empty code gives the
// installation folder. A registered sub-application folder (SetSubAppPath)
// wins; otherwise "<install>/AppComs/<code>/".
std::string GetSubAppPath(const std::string& appCode);
void SetSubAppPath(const std::string& appCode, const std::string& folder);

// INI access with defaults (files may be stored Windows paths).
std::string ReadIniValueStr(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& def);
int ReadIniValueInt(const std::string& file, const std::string& section, const std::string& key, int def);
bool WriteIniValueStr(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value);
bool WriteIniValueInt(const std::string& file, const std::string& section, const std::string& key, int value);

// A value of the sub-application's system configuration file
// ("<sub-application folder>/SysConfig.ini"); the default when absent.
std::string GetSubAppSysConfigParam(const std::string& appCode, const std::string& section,
                                    const std::string& key, const std::string& def);

// The installation (program) folder, with a trailing '/'.
std::string GetAppPath();
// The sub-application's system configuration file
// ("<sub-application folder>/SysConfig.ini").
std::string GetSubAppSysConfigFile(const std::string& appCode);
// The sub-application's user folder ("<sub-application folder>/UserData/")
// and its user configuration file there ("UserConfig.ini").
std::string GetSubAppUserPath(const std::string& appCode);
std::string GetSubAppUserConfigFile(const std::string& appCode);
std::string GetSubAppUserConfigParam(const std::string& appCode, const std::string& section,
                                     const std::string& key, const std::string& def);
// Writes a value of the sub-application's user configuration; false when
// the file cannot be written.
bool SetSubAppUserConfigParam(const std::string& appCode, const std::string& section, const std::string& key,
                              const std::string& value);
// The user configuration common to all sub-applications (the installation's
// own, "<install>/UserData/UserConfig.ini"); an empty code gives it, any
// other code that sub-application's.
std::string GetSubAppCommonUserConfigFile(const std::string& appCode);
std::string GetCommonUserConfigParam(const std::string& section, const std::string& key, const std::string& def);
bool SetCommonUserConfigParam(const std::string& section, const std::string& key, const std::string& value);
// A value of section "individuation" of the sub-application's system
// configuration; the default when absent.
std::string GetSubAppIndividuationParam(const std::string& appCode, const std::string& key, const std::string& def);
// The portal's own system configuration ("AppComs/Main/SysConfig.ini").
std::string GetSysConfigFile();
std::string GetSysConfigParam(const std::string& section, const std::string& key, const std::string& def);

}  // namespace basalt
