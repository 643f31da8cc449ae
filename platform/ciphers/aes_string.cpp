// AES string routines: hex text of the ECB run over a value, with the pad or
// the length prefix that tells the value's end when deciphering.
#include "platform/ciphers/aes_string.h"

#include <cstring>
#include <sstream>

#include "platform/winsys/text.h"
#include "platform/ciphers/aes_block.h"
#include "platform/digests/hex_text.h"

namespace ciphers {
namespace {

template <class Key>
Key MakeKey(std::string_view keyText) {
    Key k{};
    std::memcpy(k.data(), keyText.data(), std::min(keyText.size(), k.size()));
    return k;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string HexToBytes(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() / 2 + 1);
    for (size_t i = 0; i < hex.size(); i += 2) {
        std::string_view pair = hex.substr(i, 2);
        int v = 0;
        for (char c : pair) {
            int d = HexValue(c);
            if (d < 0) throw EConvertError("'" + std::string(pair) + "' is not a valid hexadecimal value");
            v = v * 16 + d;
        }
        out.push_back(static_cast<char>(v));
    }
    return out;
}

}  // namespace

std::string EncryptBytes(std::string_view value, std::string_view key, bool padding, int keyBit, TCrypyMode) {
    std::ostringstream out(std::ios::binary);
    if (!padding) {
        int64_t len = static_cast<int64_t>(value.size());
        char lenBytes[8];
        for (int i = 0; i < 8; ++i) lenBytes[i] = static_cast<char>(static_cast<uint64_t>(len) >> (8 * i));
        out.write(lenBytes, 8);
    }
    std::istringstream src{std::string(value), std::ios::binary};
    switch (keyBit) {
        case kb128: EncryptStreamECB(src, 0, MakeKey<TAESKey128>(key), padding, out); break;
        case kb192: EncryptStreamECB(src, 0, MakeKey<TAESKey192>(key), padding, out); break;
        case kb256: EncryptStreamECB(src, 0, MakeKey<TAESKey256>(key), padding, out); break;
        default: break;
    }
    return digests::BytesToHex(out.str(), true);
}

std::string DecryptBytes(std::string_view hexText, std::string_view key, bool padding, int keyBit, TCrypyMode) {
    std::istringstream src{HexToBytes(hexText), std::ios::binary};
    int64_t stored = 0;
    if (!padding) {
        unsigned char lenBytes[8];
        src.read(reinterpret_cast<char*>(lenBytes), 8);
        if (src.gcount() != 8) throw EStreamError("Stream read error");
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | lenBytes[i];
        stored = static_cast<int64_t>(v);
    }
    std::ostringstream out(std::ios::binary);
    // The count rule of the stream routines: a positive count is what is left
    // behind the length prefix; nothing left means nothing to decipher.
    int64_t remaining = static_cast<int64_t>(src.str().size()) - (padding ? 0 : 8);
    if (remaining > 0) {
        switch (keyBit) {
            case kb128: DecryptStreamECB(src, remaining, MakeKey<TAESKey128>(key), out); break;
            case kb192: DecryptStreamECB(src, remaining, MakeKey<TAESKey192>(key), out); break;
            case kb256: DecryptStreamECB(src, remaining, MakeKey<TAESKey256>(key), out); break;
            default: break;
        }
    }
    std::string plain = out.str();
    if (plain.empty()) return plain;
    if (padding) {
        if (plain.size() >= 16) {
            unsigned p = static_cast<unsigned char>(plain.back());
            if (p >= 1 && p <= 16 && plain.size() > p) {
                bool allPad = true;
                for (size_t i = plain.size() - p; i < plain.size(); ++i)
                    if (static_cast<unsigned char>(plain[i]) != p) allPad = false;
                if (allPad) plain.erase(plain.size() - p);
            }
        }
        return plain;
    }
    // A length that the deciphered bytes cannot hold marks a damaged or
    // foreign text; say so rather than hand back made-up bytes.
    if (stored < 0 || static_cast<uint64_t>(stored) > plain.size())
        throw EAESError("Invalid stored length for decryption");
    plain.resize(static_cast<size_t>(stored));
    return plain;
}

std::string EncryptString(std::string_view value, std::string_view key, bool padding, int keyBit,
                          TCrypyMode mode) {
    return EncryptBytes(winsys::Utf8ToGbk(value), winsys::Utf8ToGbk(key), padding, keyBit, mode);
}

std::string DecryptString(std::string_view hexText, std::string_view key, bool padding, int keyBit,
                          TCrypyMode mode) {
    return winsys::GbkToUtf8(DecryptBytes(hexText, winsys::Utf8ToGbk(key), padding, keyBit, mode));
}

}  // namespace ciphers
