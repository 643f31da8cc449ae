// The text scrambler: turns a short byte string into printable text and
// back, without a key parameter. It hides values kept in configuration
// files (the proxy password is stored as "(*)" + the scrambled text).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ciphers/crypt_settings.h"

namespace ciphers {

class TCrypt {
public:
    // Takes the constants from the installation's settings.
    TCrypt();
    explicit TCrypt(const ScramblerConstants& constants);

    // Byte string -> scrambled text of the first 90 alphabet characters; a
    // random two-digit prefix makes each call's output differ.
    std::string ScrambleText(std::string_view bytes) const;
    // Scrambled text -> byte string; empty when the text is not a valid
    // scrambled text. Never raises.
    std::string UnscrambleText(std::string_view text) const;

    // The 92-character alphabet (codes 33..126 without '"' and '\'').
    static const std::string& Alphabet();
    // Base conversion of a group of alphabet digits; false when a character
    // is not among the first `fromBase` alphabet characters.
    static bool ConvertBase(std::string_view digits, int fromBase, int toBase, std::string& out);

private:
    std::string Encode(std::string_view piece) const;
    std::string Decode(std::string_view piece) const;
    std::string Run(std::string_view in, uint16_t key, bool scramble) const;

    ScramblerConstants c_;
};

// Byte level, short strings: the result is cut to 255 bytes, as the stored
// values always were (inputs up to 111 bytes survive a round trip).
std::string EncryptShortBytes(std::string_view bytes);
// The program only writes these values; the decipher is a seam for tests.
std::string DecryptShortBytes(std::string_view text);

// Text level: the UTF-8 text is scrambled as its GBK bytes (cut to 255 bytes
// at a character boundary), and unscrambled bytes come back as UTF-8.
std::string EncryptStr(std::string_view text);
std::string DecryptStr(std::string_view scrambled);
// The scrambled form of a value that has to read back whole (a stored
// password): EncryptStr's result, but a text whose scrambled form would be
// cut at 255 bytes (GBK forms of more than 111 bytes) is refused with
// CryptError rather than turned into a value that no longer deciphers.
std::string ScrambleShortText(std::string_view text);

}  // namespace ciphers
