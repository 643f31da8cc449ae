// Keys and constants of the ciphers that an installation may change: each
// has a default that every copy of the program shares, and can be set in
// "AppComs/Main/Crypt.ini", section [Keys], of the installation folder.
#pragma once
#include <cstdint>
#include <string>

namespace ciphers {

// The settings file of the installation (read on every call, so a change
// takes effect at once; the file is optional).
std::string CryptSettingsFile();

// Key of the portal's enciphered configuration files (ConfigFileKey,
// default "QmtrUV73HARBOR").
std::string ConfigFileKey();

// Key of the launch token and of the restart text handed to the repair tool
// (LaunchTokenKey, default "mk52rq9;").
std::string LaunchTokenKey();

// The text scrambler's base key, multiplier and addend (ScrambleBaseKey,
// ScrambleMultiplier, ScrambleAddend). Every program that exchanges
// scrambled text must use the same three values.
struct ScramblerConstants {
    uint16_t baseKey;
    uint16_t multiplier;
    uint16_t addend;
};
ScramblerConstants ScramblerSettings();
ScramblerConstants DefaultScramblerConstants();

// The bytes whose repetition makes the key and the vector of the enciphered
// registry values (RegistryKeyByte, RegistryIvByte; decimal 0 to 255).
uint8_t RegistryKeyByte();
uint8_t RegistryIvByte();

}  // namespace ciphers
