// Configuration getters of OrvixLib.
#include "platform/orvixlib/orvix_config.h"

#include "platform/basalt/config.h"
#include "platform/orvixlib/orvix_state.h"

namespace orvix {

std::string GetSysConfigParam(const std::string& section, const std::string& key, const std::string& def) {
    return basalt::ReadIniValueStr(GetAppPath() + "AppComs/Main/SysConfig.ini", section, key, def);
}

std::string GetCustomSkinConfigParam(const std::string& key, const std::string& def) {
    return GetSysConfigParam("CustomSkin", key, def);
}

std::string GetIndividuationValue(const std::string& key, const std::string& def) {
    return GetSysConfigParam("individuation", key, def);
}

std::string GetOrvixStaticFile() { return GetAppPath() + "AppComs/Main/OrvixStatic.cfg"; }

std::string GetOrvixStaticParam(const std::string& key, const std::string& def) {
    return basalt::ReadIniValueStr(GetOrvixStaticFile(), "StaticInfo", key, def);
}

}  // namespace orvix
