// The keys of the enciphered configuration and data files. They are
// settings of the installation ("Globevault.ini" beside this module,
// section [Keys]) whose defaults are the keys the shipped files use.
#pragma once
#include <string>

namespace globevault {

std::string ConfigFileKey();
std::string DataFileKey();
// The settings file that holds them.
std::string KeySettingsFile();

}  // namespace globevault
