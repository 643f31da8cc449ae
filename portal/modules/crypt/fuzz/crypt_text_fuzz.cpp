// Fuzz target of the routines that read stored enciphered values: scrambled
// texts, AES hex texts and enciphered configuration texts must never crash,
// whatever bytes a file or a registry value holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "portal/modules/crypt/aes_string.h"
#include "portal/modules/crypt/cfg_file.h"
#include "portal/modules/crypt/crypt_error.h"
#include "portal/modules/crypt/scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    keelhub::TCrypt(keelhub::DefaultScramblerConstants()).UnscrambleText(text);
    for (bool pad : {true, false}) {
        try {
            keelhub::DecryptBytes(text, "key", pad, keelhub::kb128);
        } catch (const keelhub::CryptError&) {
        }
    }
    std::string plain;
    keelhub::GetDecryptCfgMemToMem(text, "QmtrUV73HARBOR", plain);
    return 0;
}
