// Reads the cipher keys and constants from the installation's settings,
// falling back to the defaults that every copy of the program shares.
#include "platform/ciphers/crypt_settings.h"

#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/text.h"

namespace ciphers {
namespace {

constexpr const char* kSection = "Keys";

int ReadRanged(const char* name, int def, int lo, int hi) {
    winsys::IniFile ini(CryptSettingsFile());
    std::string text = ini.ReadString(kSection, name, "");
    int64_t v = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(text), v) || v < lo || v > hi) return def;
    return static_cast<int>(v);
}

}  // namespace

std::string CryptSettingsFile() { return winsys::KeySettingsFile(); }

std::string ConfigFileKey() {
    winsys::IniFile ini(CryptSettingsFile());
    std::string key = ini.ReadString(kSection, "ConfigFileKey", "");
    return key.empty() ? std::string("QmtrUV73HARBOR") : key;
}

std::string LaunchTokenKey() {
    std::string key = winsys::IniFile(CryptSettingsFile()).ReadString(kSection, "LaunchTokenKey", "");
    return key.empty() ? std::string("mk52rq9;") : key;
}

ScramblerConstants DefaultScramblerConstants() { return {14961, 20021, 11111}; }

ScramblerConstants ScramblerSettings() {
    ScramblerConstants d = DefaultScramblerConstants();
    return {static_cast<uint16_t>(ReadRanged("ScrambleBaseKey", d.baseKey, 0, 65535)),
            static_cast<uint16_t>(ReadRanged("ScrambleMultiplier", d.multiplier, 0, 65535)),
            static_cast<uint16_t>(ReadRanged("ScrambleAddend", d.addend, 0, 65535))};
}

uint8_t RegistryKeyByte() { return static_cast<uint8_t>(ReadRanged("RegistryKeyByte", 0x37, 0, 255)); }
uint8_t RegistryIvByte() { return static_cast<uint8_t>(ReadRanged("RegistryIvByte", 0x6B, 0, 255)); }

}  // namespace ciphers
