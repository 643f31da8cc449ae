// Enciphered INI files: an INI text kept in the enciphered configuration
// format under the configuration key. Reads and writes go through a plain
// temporary copy that the platform's INI routines work on and that is
// always removed afterwards.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ciphers {

// Creates missing folders and writes the bytes; errors are swallowed.
void WriteWholeFile(const std::string& fileName, std::string_view bytes);
// Deletes a file; True when it is gone (also when it never existed).
bool DeleteTempFile(const std::string& fileName);
// Writes one INI value (UTF-8 texts; the file is GBK); False when the file
// cannot be written.
bool WriteIniValue(const std::string& iniFile, std::string_view section, std::string_view name,
                   std::string_view value);

// Writes one value into the stored file, creating it when missing. True
// when the stored file was written. A stored file that cannot be read or
// deciphered (damaged, other key) is left as it was and the result is False.
// No caller in the program today: the enciphered settings are read and
// written whole; the tests keep the per-value form against the file format.
bool WriteEncryptedIniValue(const std::string& storedFile, std::string_view section, std::string_view name,
                            std::string_view value);
// Fills `lines` (when given) with the section's "name=value" lines; True
// when there is at least one. False for a missing or undecipherable file.
// Likewise no caller in the program today; a seam for tests.
bool ReadEncryptedIniSection(const std::string& storedFile, std::string_view section,
                             std::vector<std::string>* lines);

}  // namespace ciphers
