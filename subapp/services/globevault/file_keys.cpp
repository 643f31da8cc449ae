// Reading the file keys from the module's settings, with the defaults the
// shipped files were enciphered with.
#include "subapp/services/globevault/file_keys.h"

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"

namespace globevault {

std::string KeySettingsFile() {
    return winsys::ModuleDir(reinterpret_cast<const void*>(&KeySettingsFile)) + "Globevault.ini";
}

std::string ConfigFileKey() {
    return winsys::IniFile(KeySettingsFile()).ReadString("Keys", "ConfigFileKey", kDefaultConfigFileKey);
}

std::string DataFileKey() {
    return winsys::IniFile(KeySettingsFile()).ReadString("Keys", "DataFileKey", kDefaultDataFileKey);
}

}  // namespace globevault
