// The installation's key settings: "AppComs/Main/Crypt.ini", section
// [Keys]. Every key has a built-in default that opens what older
// installations wrote; keys an installation makes for itself are kept here,
// in a file only the user may read (0600, in a 0700 folder).
#pragma once
#include <string>
#include <string_view>

namespace winsys {

// The settings file of the installation (InstallRoot()-relative; optional).
std::string KeySettingsFile();

// The value of a key setting, or def when it is missing or empty.
std::string ReadKeySetting(std::string_view name, std::string_view def);

// Writes a key setting. The file's folder is made (or narrowed to) 0700 and
// the file 0600 before the key goes in; false, with nothing written, when
// that cannot be done (a folder or file of another owner, a link, a file
// that is no regular file). The program keeps its keys through
// KeepKeySetting; this overwriting form is the seam tests set an
// installation's keys with.
bool WriteKeySetting(std::string_view name, std::string_view value);

// Keeps key under name unless a key is kept there already, in one locked
// step, so that two starts at once agree on one key. Answers the key kept
// now (the earlier one, or key); empty, with nothing written, when the file
// cannot be had private (as for WriteKeySetting).
std::string KeepKeySetting(std::string_view name, std::string_view key);

// A new key of 32 letters and digits from the system's random source;
// empty when the source fails.
std::string NewRandomKey();

}  // namespace winsys
