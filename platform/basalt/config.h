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

}  // namespace basalt
