// OrvixLib's configuration getters over the installation's INI files: the
// portal's system configuration, its skin and individuation values, and the
// static configuration. Each answers the caller's default when absent.
#pragma once
#include <string>

namespace orvix {

// "AppComs/Main/SysConfig.ini" below the program folder.
std::string GetSysConfigParam(const std::string& section, const std::string& key, const std::string& def);
// Section "CustomSkin" of the portal's system configuration.
std::string GetCustomSkinConfigParam(const std::string& key, const std::string& def);
// Section "individuation" of the portal's system configuration.
std::string GetIndividuationValue(const std::string& key, const std::string& def);
// The static configuration "AppComs/Main/OrvixStatic.cfg", section
// "StaticInfo" (a plain INI file); keys compare ignoring case.
std::string GetOrvixStaticFile();
std::string GetOrvixStaticParam(const std::string& key, const std::string& def = "");

}  // namespace orvix
