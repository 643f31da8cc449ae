// Enciphered configuration files: 32 uppercase hex digits of the MD5 of the
// body, then the body, which is the plain file through the DES file cipher.
// The check code covers the enciphered body and is tested before deciphering.
#pragma once
#include <string>
#include <string_view>

namespace ciphers {

// Whole file into `out`; False when the file is missing or unreadable.
// File names may be stored Windows paths.
bool LoadStringFromFile(const std::string& fileName, std::string& out);
// Writes the bytes (creating missing folders) through a temporary file;
// False when the bytes are empty (nothing is written) or on any error.
bool SaveStringToFile(const std::string& fileName, std::string_view bytes);

// The check code of a body: MD5PrintUpper of MD5String.
std::string CfgCheckCode(std::string_view body);

// Plain file -> enciphered configuration file. Result codes (texts from
// GetEncryptDecryptRetMsg): 0 success, 11 missing source, 12 enciphering
// failed, 13 intermediate file missing, 14 reading it or writing the
// destination failed, 15 exception in between, -11 other exception. A
// failure leaves an existing destination as it was.
int EncryptCfgFile(const std::string& sourceFile, const std::string& destFile, std::string_view key);
// Enciphered text -> plain bytes: 0 success, 2 check code differs (nothing
// deciphered), 3 deciphering failed, 6 exception while deciphering, -1 other.
// A wrong key passes the check and gives other bytes with 0.
int GetDecryptCfgMemToMem(std::string_view source, std::string_view key, std::string& dest);
// Enciphered configuration file -> plain file: 0 success, 1 missing source,
// 2 check code differs, 3 writing the plain file failed, 4 no plain file
// afterwards, 6 exception, -1 other. The destination is only written on success.
int DecryptCfgFile(const std::string& sourceFile, const std::string& destFile, std::string_view key);

// Reads an enciphered configuration file under the installation's
// configuration key: 1 with the plain bytes, or 0 with a message ("" for an
// empty name, "该文件不存在！" for a missing file, else the result text).
int LoadEncryptedCfgFile(const std::string& fileName, std::string& plain, std::string& message);

// The portal runtime's whole-file forms under the configuration key (or the
// given key): False with the reason when the file cannot be read, fails its
// check or cannot be written.
bool FileDecrypt(const std::string& fileName, std::string& content, std::string& reason);
bool FileDecrypt(const std::string& fileName, std::string& content, std::string& reason, std::string_view key);
bool FileEncrypt(const std::string& fileName, std::string_view content, std::string& reason);
bool FileEncrypt(const std::string& fileName, std::string_view content, std::string& reason, std::string_view key);

}  // namespace ciphers
