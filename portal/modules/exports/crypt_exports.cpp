// Keelhub's cipher exports: the text scrambler on short texts, enciphered
// registry values, and the file and configuration-file ciphers from file to
// file. Texts are zero-terminated UTF-8; nothing raises across the boundary.
#include <cstdint>
#include <cstring>
#include <string>

#include "contracts/export.h"
#include "platform/winsys/log.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/des_file.h"
#include "platform/ciphers/reg_values.h"
#include "platform/ciphers/scrambler.h"

namespace {

// The short-string result buffer the scrambler exports write into.
constexpr size_t kShortBuffer = 256;


// Copies a result that fits the 256-byte buffer; one that does not is
// refused (an empty text), never cut in the middle of a character.
void PutShort(char* result, const std::string& text) {
    if (!result) return;
    if (text.size() + 1 > kShortBuffer) {
        result[0] = '\0';
        return;
    }
    std::memcpy(result, text.c_str(), text.size() + 1);
}

}  // namespace

// result: the caller's 256-byte buffer; source: the text to scramble (its
// GBK form counts, cut to 255 bytes).
CORVANE_EXPORT void EncryptStr(char* result, const char* source) {
    try {
        PutShort(result, ciphers::EncryptStr(corvane::ArgString(source)));
    } catch (const std::exception& e) {
        winsys::LogFailure("crypt_exports", "EncryptStr", e.what());
        PutShort(result, "");
    }
}

// result: the caller's 256-byte buffer; source: a scrambled text. An invalid
// text gives the empty text.
CORVANE_EXPORT void DecryptStr(char* result, const char* source) {
    try {
        PutShort(result, ciphers::DecryptStr(corvane::ArgString(source)));
    } catch (const std::exception& e) {
        winsys::LogFailure("crypt_exports", "DecryptStr", e.what());
        PutShort(result, "");
    }
}

CORVANE_EXPORT int RegSetStr(const char* subKey, const char* valueName, const char* text) {
    return ciphers::RegSetStr(subKey, valueName, text);
}
CORVANE_EXPORT int RegSetBin(const char* subKey, const char* valueName, const void* data, int length) {
    return ciphers::RegSetBin(subKey, valueName, data, length);
}
CORVANE_EXPORT int RegSetDWD(const char* subKey, const char* valueName, int32_t number) {
    return ciphers::RegSetDWD(subKey, valueName, number);
}
// text: the caller's buffer of at least 1,025 bytes.
CORVANE_EXPORT int RegGetStr(const char* subKey, const char* valueName, char* text) {
    return ciphers::RegGetStr(subKey, valueName, text);
}
CORVANE_EXPORT int RegGetBin(const char* subKey, const char* valueName, void* buffer, int bufferSize) {
    return ciphers::RegGetBin(subKey, valueName, buffer, bufferSize);
}
CORVANE_EXPORT int RegGetDWD(const char* subKey, const char* valueName, int32_t* number) {
    return ciphers::RegGetDWD(subKey, valueName, number);
}

// Plain file -> enciphered configuration file; the result codes of
// GetEncryptDecryptRetMsg (0 success).
CORVANE_EXPORT int GetEncryptCfg(const char* sourceFile, const char* destFile, const char* key) {
    try {
        return ciphers::EncryptCfgFile(corvane::ArgString(sourceFile), corvane::ArgString(destFile), corvane::ArgString(key));
    } catch (...) {
        return -11;
    }
}

// Enciphered configuration file -> plain file (0 success, 1 missing source,
// 2 check code differs, 3 deciphering or writing failed, 4 no output).
CORVANE_EXPORT int GetDecryptCfg(const char* sourceFile, const char* destFile, const char* key) {
    try {
        return ciphers::DecryptCfgFile(corvane::ArgString(sourceFile), corvane::ArgString(destFile), corvane::ArgString(key));
    } catch (...) {
        return -1;
    }
}

// The DES file cipher from file to file; a file error is False here rather
// than an exception crossing the module boundary.
CORVANE_EXPORT bool CommonEncryptFile(const char* sourceFile, const char* destFile, const char* key, bool replace) {
    try {
        return ciphers::EncryptFileEx(corvane::ArgString(sourceFile), corvane::ArgString(destFile), corvane::ArgString(key), replace);
    } catch (const std::exception& e) {
        winsys::LogFailure("crypt_exports", "CommonEncryptFile", e.what());
        return false;
    }
}

CORVANE_EXPORT bool CommonDecryptFile(const char* sourceFile, const char* destFile, const char* key, bool replace) {
    try {
        return ciphers::DecryptFileEx(corvane::ArgString(sourceFile), corvane::ArgString(destFile), corvane::ArgString(key), replace);
    } catch (const std::exception& e) {
        winsys::LogFailure("crypt_exports", "CommonDecryptFile", e.what());
        return false;
    }
}
