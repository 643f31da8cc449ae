// DES over whole files and byte strings under a key text: every whole
// 8-byte block enciphered on its own (ECB), a tail of 1 to 7 bytes kept as
// it is, so output and input have the same length. Also the result texts of
// the file and configuration cipher routines.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/ciphers/des_block.h"

namespace ciphers {

// Blocks of `data` through the cipher, the tail unchanged.
std::string DesTransform(std::string_view data, const TDes& des, bool encrypt);

// One run of the file cipher over a file or a byte string. File names may be
// stored Windows paths; keys are UTF-8 texts of which eight characters count
// (filled up with "?").
class TFileDES {
public:
    static constexpr int kEncrypt = 1;
    static constexpr int kDecrypt = 0;

    // File form: the source must exist and the destination's folder must
    // exist or be creatable (only its last level is made); otherwise the
    // instance is unusable.
    TFileDES(const std::string& sourceFile, int direction, std::string_view key, const std::string& destFile);
    // Memory form.
    TFileDES(std::string_view key, int direction);

    bool Usable() const { return usable_; }
    // Transforms the source file into the destination. False when unusable or
    // made for the other direction. The destination is replaced only once the
    // whole output is written; read and write failures raise CryptError.
    bool RunEncrypt();
    bool RunDecrypt();
    bool RunDecryptMemory(std::string_view input, std::string& output);

private:
    bool PrepareFiles();
    bool RunFile(bool encrypt);

    bool usable_ = true;
    std::string source_, dest_;
    std::u16string key_;
    int direction_;
};

// Enciphers source into destination; False at once when both names lead to
// one file (compared on disk, not as texts).
bool EncryptFile(const std::string& sourceFile, const std::string& destFile, std::string_view key);
bool DecryptFile(const std::string& sourceFile, const std::string& destFile, std::string_view key);
// Deciphers bytes; the result of the run.
bool DecryptMemory(std::string_view input, std::string_view key, std::string& output);
// Enciphers with a replace flag: names of one file need the flag and encipher the
// file in place; with the flag and different names the source is deleted
// after success (the result is then that of the deletion). A failed run
// leaves an existing destination as it was.
bool EncryptFileEx(const std::string& sourceFile, const std::string& destFile, std::string_view key, bool replace);
// The same in the deciphering direction (the configuration exports' form).
bool DecryptFileEx(const std::string& sourceFile, const std::string& destFile, std::string_view key, bool replace);

// Result texts of the file cipher and configuration routines; empty for 0,
// 6 and any code without a text.
std::string GetEncryptDecryptRetMsg(int code);

}  // namespace ciphers
