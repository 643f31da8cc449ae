// The keys of the enciphered configuration and data files. They are
// settings of the installation ("Globevault.ini" beside this module,
// section [Keys]) whose defaults are the keys the shipped files use.
#pragma once
#include <string>

namespace globevault {

// The keys the shipped files are enciphered with, used when the settings
// name none: the database configuration files (.dbc) with the
// configuration-file key; SysConfig.dat, the column definition files and
// the other data files with the data-file key.
inline constexpr const char* kDefaultConfigFileKey = "QmtrUV73HARBOR";
inline constexpr const char* kDefaultDataFileKey = "wqtn7318";

std::string ConfigFileKey();
std::string DataFileKey();
// The settings file that holds them.
std::string KeySettingsFile();

}  // namespace globevault
