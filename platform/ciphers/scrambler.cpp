// Text scrambler: a running-key XOR under a random two-digit prefix, written
// as three decimal digits per byte and packed from base 30 into base 90.
#include "platform/ciphers/scrambler.h"

#include <random>

#include "platform/winsys/text.h"
#include "platform/ciphers/crypt_error.h"

namespace ciphers {
namespace {

constexpr size_t kEncodePiece = 400;
constexpr size_t kDecodePiece = 900;
constexpr size_t kShortMax = 255;

// A number with an optional sign in the first character and decimal digits
// after it; anything else is not a number.
bool ParseSignedDecimal(std::string_view s, int64_t& out) {
    size_t i = 0;
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = neg ? -v : v;
    return true;
}

int DrawPrefix() {
    thread_local std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 8);
    int n = 0;
    do {
        n = 10 * digit(gen) + digit(gen);
    } while (n <= 10);
    return n;
}

}  // namespace

const std::string& TCrypt::Alphabet() {
    static const std::string alphabet = [] {
        std::string a;
        for (int c = 33; c <= 126; ++c)
            if (c != '"' && c != '\'') a.push_back(static_cast<char>(c));
        return a;
    }();
    return alphabet;
}

bool TCrypt::ConvertBase(std::string_view digits, int fromBase, int toBase, std::string& out) {
    const std::string& a = Alphabet();
    // Unsigned arithmetic: groups are at most four digits, and a longer
    // group may wrap but never overflows into undefined behaviour.
    uint64_t value = 0;
    for (char ch : digits) {
        size_t pos = a.find(ch);
        if (pos == std::string::npos || pos >= static_cast<size_t>(fromBase)) return false;
        value = value * static_cast<uint64_t>(fromBase) + pos;
    }
    std::string result;
    do {
        result.insert(result.begin(), a[static_cast<size_t>(value % static_cast<uint64_t>(toBase))]);
        value /= static_cast<uint64_t>(toBase);
    } while (value > 0);
    out = result;
    return true;
}

TCrypt::TCrypt() : c_(ScramblerSettings()) {}
TCrypt::TCrypt(const ScramblerConstants& constants) : c_(constants) {}

std::string TCrypt::Run(std::string_view in, uint16_t key, bool scramble) const {
    std::string out(in.size(), '\0');
    uint16_t k = key;
    for (size_t i = 0; i < in.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(in[i]);
        uint8_t o = static_cast<uint8_t>(b ^ (k >> 8));
        out[i] = static_cast<char>(o);
        uint8_t c = scramble ? o : b;  // the key always advances with the scrambled byte
        k = static_cast<uint16_t>((uint32_t(uint16_t(k + c)) * c_.multiplier + c_.addend) & 0xFFFFu);
    }
    return out;
}

std::string TCrypt::Encode(std::string_view piece) const {
    std::string d;
    d.reserve(piece.size() * 3);
    for (unsigned char b : piece) {
        d.push_back(static_cast<char>('0' + b / 100));
        d.push_back(static_cast<char>('0' + b / 10 % 10));
        d.push_back(static_cast<char>('0' + b % 10));
    }
    std::string out;
    size_t front = 0, back = d.size();
    bool fromFront = true;
    while (front < back) {
        size_t left = back - front;
        std::string_view group;
        if (left < 4) {
            group = std::string_view(d).substr(front, left);
            front = back;
        } else if (fromFront) {
            group = std::string_view(d).substr(front, 4);
            front += 4;
        } else {
            group = std::string_view(d).substr(back - 4, 4);
            back -= 4;
        }
        fromFront = !fromFront;
        std::string converted;
        if (ConvertBase(group, 30, 90, converted)) out += converted;
    }
    return out;
}

std::string TCrypt::Decode(std::string_view piece) const {
    std::string front, back;
    bool toFront = true;
    for (size_t i = 0; i < piece.size(); i += 3) {
        std::string converted;
        bool ok = ConvertBase(piece.substr(i, 3), 90, 30, converted);
        if (ok) {
            if (toFront)
                front += converted;
            else
                back.insert(0, converted);
        }
        toFront = !toFront;
    }
    std::string d = front + back;
    std::string out;
    for (size_t i = 0; i < d.size(); i += 3) {
        std::string_view group = std::string_view(d).substr(i, 3);
        if (group.size() == 1) break;
        int64_t v = 0;
        if (!ParseSignedDecimal(group, v)) v = 0;
        out.push_back(static_cast<char>(static_cast<uint8_t>(v & 0xFF)));
    }
    return out;
}

std::string TCrypt::ScrambleText(std::string_view bytes) const {
    int n = DrawPrefix();
    std::string s;
    s.reserve(bytes.size() + 2);
    s.push_back(static_cast<char>('0' + n / 10));
    s.push_back(static_cast<char>('0' + n % 10));
    s += Run(bytes, static_cast<uint16_t>(c_.baseKey + n), true);
    std::string out;
    for (size_t i = 0; i < s.size(); i += kEncodePiece) out += Encode(std::string_view(s).substr(i, kEncodePiece));
    return out;
}

std::string TCrypt::UnscrambleText(std::string_view text) const {
    std::string s;
    for (size_t i = 0; i < text.size(); i += kDecodePiece) s += Decode(text.substr(i, kDecodePiece));
    if (s.size() < 3) return {};
    int64_t n = 0;
    if (!ParseSignedDecimal(std::string_view(s).substr(0, 2), n)) n = 0;
    if (n < 10 || n > 99) return {};
    return Run(std::string_view(s).substr(2), static_cast<uint16_t>(c_.baseKey + n), false);
}

std::string EncryptShortBytes(std::string_view bytes) {
    std::string out = TCrypt().ScrambleText(bytes.substr(0, kShortMax));
    if (out.size() > kShortMax) out.resize(kShortMax);
    return out;
}

std::string DecryptShortBytes(std::string_view text) {
    std::string out = TCrypt().UnscrambleText(text.substr(0, kShortMax));
    if (out.size() > kShortMax) out.resize(kShortMax);
    return out;
}

std::string EncryptStr(std::string_view text) {
    return EncryptShortBytes(winsys::CutGbkBytes(winsys::Utf8ToGbk(text), kShortMax));
}

std::string ScrambleShortText(std::string_view text) {
    std::string bytes = winsys::Utf8ToGbk(text);
    std::string out = TCrypt().ScrambleText(bytes);
    if (out.size() > kShortMax)
        throw CryptError("Text too long to keep scrambled: " + std::to_string(bytes.size()) +
                         " bytes would scramble to " + std::to_string(out.size()) + " characters, more than the " +
                         std::to_string(kShortMax) + " a short string holds (at most 111 bytes fit)");
    return out;
}

std::string DecryptStr(std::string_view scrambled) {
    std::string bytes = TCrypt().UnscrambleText(scrambled.substr(0, kShortMax));
    return winsys::GbkToUtf8(winsys::CutGbkBytes(bytes, kShortMax));
}

}  // namespace ciphers
