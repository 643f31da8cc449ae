// Fuzz target of the routines that read stored enciphered values: scrambled
// texts, AES hex texts and enciphered configuration texts must never crash,
// whatever bytes a file or a registry value holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_error.h"
#include "platform/ciphers/scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ciphers::TCrypt(ciphers::DefaultScramblerConstants()).UnscrambleText(text);
    for (bool pad : {true, false}) {
        try {
            ciphers::DecryptBytes(text, "key", pad, ciphers::kb128);
        } catch (const ciphers::CryptError&) {
        }
    }
    std::string plain;
    ciphers::GetDecryptCfgMemToMem(text, "QmtrUV73HARBOR", plain);
    return 0;
}
