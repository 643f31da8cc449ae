// DES string cipher: PKCS #5 padding, ECB blocks, key text cut or
// zero-filled to eight bytes.
#include "platform/ciphers/des_text.h"

#include <cstring>

#include "platform/winsys/text.h"
#include "platform/ciphers/crypt_error.h"
#include "platform/digests/hex_text.h"

namespace ciphers {

std::array<uint8_t, 8> DesTextKey(std::string_view keyBytes) {
    std::array<uint8_t, 8> key{};
    std::memcpy(key.data(), keyBytes.data(), std::min(keyBytes.size(), key.size()));
    return key;
}

std::string DesEncryptTextBytes(std::string_view plain, std::string_view keyBytes, bool checkFinalZero) {
    if (checkFinalZero && !plain.empty() && plain.back() == '\0')
        throw CryptError("Error: the last char is NULL char.");
    std::array<uint8_t, 8> key = DesTextKey(keyBytes);
    DesRoundKeys rounds = DesKeySchedule(key.data());
    std::string data(plain);
    size_t pad = 8 - data.size() % 8;
    data.append(pad, static_cast<char>(pad));
    DesEcbBlocks(data, rounds, false);
    return data;
}

std::string DesEncryptText(std::string_view plainText, std::string_view keyText) {
    return DesEncryptTextBytes(winsys::Utf8ToGbk(plainText), winsys::Utf8ToGbk(keyText), true);
}

std::string DesEncryptTextUnchecked(std::string_view plainText, std::string_view keyText) {
    return DesEncryptTextBytes(winsys::Utf8ToGbk(plainText), winsys::Utf8ToGbk(keyText), false);
}

std::string DesEncryptTextHex(std::string_view plainText, std::string_view keyText) {
    return digests::BytesToHex(DesEncryptText(plainText, keyText));
}

}  // namespace ciphers
