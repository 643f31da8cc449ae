// The shell's DES string cipher on the shared DES core.
#include "portal/shell/shellcrypt/des_string.h"

#include "platform/winsys/text.h"
#include "platform/ciphers/des_block.h"
#include "platform/ciphers/des_text.h"

namespace harrowport {

std::string DesEncryptText(std::string_view plainText, std::string_view keyText) {
    return ciphers::DesEncryptText(plainText, keyText);
}

std::string DesDecryptTextBytes(std::string_view cipher, std::string_view keyBytes) {
    auto key = ciphers::DesTextKey(keyBytes);
    ciphers::DesRoundKeys rounds = ciphers::DesKeySchedule(key.data());
    // A final incomplete block is ignored.
    std::string out(cipher.substr(0, cipher.size() / 8 * 8));
    ciphers::DesEcbBlocks(out, rounds, true);
    // The pad goes, and with it any trailing bytes that look like pad.
    while (!out.empty() && static_cast<unsigned char>(out.back()) <= 8) out.pop_back();
    return out;
}

std::string DesDecryptText(std::string_view cipher, std::string_view keyText) {
    return winsys::GbkToUtf8(DesDecryptTextBytes(cipher, winsys::Utf8ToGbk(keyText)));
}

}  // namespace harrowport
