/*
 * Checks a JSON text in one forward walk and reports its values as byte ranges of that text, so no
 * tree is built. Scanner's Walk does the checking and calls a small local Reader in each public
 * function: JsonTopMembers collects the values at depth 1, JsonLogForm collects the ranges to
 * replace. Readers hear of values while the text is still unproven, so what they gathered counts
 * only once Walk has returned true. Names and raw values are views into the caller's text, which
 * must outlive them; JsonStringValue decodes one only where its content is needed.
 */
#include "platform/winsys/json_scan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/winsys/text.h"

namespace winsys {
namespace {

// What a walk over a text tells its reader: each value with its place, the
// member name it stands under and its depth (the top-level value is 0).
struct ValueSeen {
    size_t begin = 0;
    size_t end = 0;         // one past the value; for a container known at its end
    int depth = 0;
    std::string_view key;   // the raw name (with quotes) of the member it is the value of
    bool container = false;
};

// The bytes a string holds as they are: printable ASCII but the quote and
// the backslash.
struct PlainTable {
    bool v[256] = {};
    constexpr PlainTable() {
        for (int i = 0x20; i < 0x80; ++i) v[i] = i != '"' && i != '\\';
    }
    // Takes unsigned char so that a byte of 0x80 or more indexes the upper half of the table and
    // not a negative place.
    constexpr bool operator[](unsigned char c) const { return v[c]; }
};
constexpr PlainTable kPlain{};

// Whether eight bytes are all plain: none at or past 0x80, none below 0x20,
// no quote, no backslash (the bit tricks find a zero byte in a word).
inline bool PlainWord(const unsigned char* at) {
    // memcpy reads the eight bytes at any alignment. Their order in the word does not matter, as
    // each test asks only whether some byte matches.
    uint64_t w;
    std::memcpy(&w, at, 8);
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    auto zeroByte = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    // Must come first: with each byte below 0x80, the subtraction that follows sets a high bit
    // only if some byte is under 0x20. For example 0x1F - 0x20 gives 0xFF, while 0x41 - 0x20 gives
    // 0x21. A borrow can spoil the neighbouring byte, but only when the answer is already false.
    if (w & kHigh) return false;
    if ((w - 0x20 * kOnes) & kHigh) return false;   // a byte below 0x20 (none is 0x80 or more)
    // XOR with a word full of one character turns a matching byte into zero, which zeroByte then
    // finds.
    return !zeroByte(w ^ ('"' * kOnes)) && !zeroByte(w ^ ('\\' * kOnes));
}

// A cursor over a text it does not own. Each parsing step starts at p_ and leaves it just past
// what it accepted; after a false the place means nothing, and the walk ends. One Scanner serves
// one Walk, since p_ is not set back.
class Scanner {
public:
    explicit Scanner(std::string_view text) : t_(text) {}

    // Walks the whole text; the reader gets OnValue(v) for every scalar and
    // OnOpen(v) / OnClose(v) for every container. False when the text is
    // not one JSON value.
    template <class Reader>
    bool Walk(Reader& reader) {
        // The mark is skipped by moving the place, not by trimming the text, so the offsets given
        // to readers still count from the text's first byte.
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
        struct Open {
            char kind;
            ValueSeen seen;
            bool first;
        };
        // Open containers are kept here instead of in recursive calls, so deep nesting uses heap
        // memory and not the call stack. Its size is also the depth of the next value.
        std::vector<Open> stack;
        std::string_view key;
        Blanks();
        for (;;) {
            // A value starts here.
            if (p_ >= t_.size()) return false;
            const char c = t_[p_];
            ValueSeen v;
            v.begin = p_;
            v.depth = static_cast<int>(stack.size());
            v.key = key;
            // Cleared once taken, so that array elements, which have no name, do not inherit the
            // last member's.
            key = {};
            if (c == '{' || c == '[') {
                ++p_;
                v.container = true;
                reader.OnOpen(v);
                // A copy of v waits on the stack, so that OnClose later reports the same begin,
                // depth and key as OnOpen did, with the end filled in.
                stack.push_back({c, v, true});
                Blanks();
                const char close = c == '{' ? '}' : ']';
                // An empty container is closed here, because the value loop would refuse a closing
                // bracket. That is also why "[1,]" fails: after a comma a value must follow.
                if (p_ < t_.size() && t_[p_] == close) {
                    ++p_;
                    stack.back().seen.end = p_;
                    reader.OnClose(stack.back().seen);
                    stack.pop_back();
                } else if (c == '{') {
                    if (!Key(key)) return false;
                    // Goes to the first member's value; the part below runs only after a complete
                    // value.
                    continue;
                } else {
                    continue;
                }
            } else {
                if (!Scalar()) return false;
                v.end = p_;
                reader.OnValue(v);
            }
            // After a value: the next member or element, or the container's end.
            for (;;) {
                Blanks();
                // With nothing open, the top-level value is complete and only blanks may follow
                // it: "1 2" is refused here.
                if (stack.empty()) return p_ == t_.size();
                if (p_ >= t_.size()) return false;
                Open& top = stack.back();
                const char close = top.kind == '{' ? '}' : ']';
                if (t_[p_] == close) {
                    ++p_;
                    top.seen.end = p_;
                    reader.OnClose(top.seen);
                    stack.pop_back();
                    // The closed container is itself a value of the one around it, so the same
                    // question is asked again one level up. For "[[1]]" this loop runs through
                    // both brackets and then ends at the empty stack.
                    continue;
                }
                if (t_[p_] != ',') return false;
                ++p_;
                Blanks();
                if (top.kind == '{' && !Key(key)) return false;
                // Leaves only the inner loop; the outer one then reads the value at p_, under the
                // key just read if the container is an object.
                break;
            }
        }
    }

    // A string at the place (with its quotes); false when it is none.
    bool String() {
        if (p_ >= t_.size() || t_[p_] != '"') return false;
        ++p_;
        const size_t n = t_.size();
        const auto* s = reinterpret_cast<const unsigned char*>(t_.data());
        for (;;) {
            // Plain characters go by eight at a time: Base64 is nothing else.
            while (p_ + 8 <= n && PlainWord(s + p_)) p_ += 8;
            while (p_ < n && kPlain[s[p_]]) ++p_;
            // The text ended before the closing quote.
            if (p_ >= n) return false;
            const unsigned char b = s[p_];
            if (b == '"') {
                ++p_;
                return true;
            }
            if (b == '\\') {
                if (!Escape()) return false;
            } else if (b < 0x20) {
                // Control characters must be escaped inside a JSON string; a raw line break or tab
                // is refused.
                return false;
            } else if (!Utf8()) {
                return false;
            }
        }
    }

private:
    static constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void Blanks() {
        while (p_ < t_.size() && IsBlank(t_[p_])) ++p_;
    }
    bool Key(std::string_view& key) {
        const size_t at = p_;
        if (!String()) return false;
        // The name is kept raw with its quotes, so even the name "" gives a view of two bytes. An
        // empty view therefore means "no name" and nothing else.
        key = t_.substr(at, p_ - at);
        Blanks();
        if (p_ >= t_.size() || t_[p_] != ':') return false;
        ++p_;
        Blanks();
        return true;
    }
    // The caller has made sure that p_ is inside the text. What follows the scalar is not looked
    // at here: in "truex" the word is accepted and Walk then refuses the "x".
    bool Scalar() {
        const char c = t_[p_];
        if (c == '"') return String();
        if (c == '-' || IsDigit(c)) return Number();
        for (std::string_view word : {std::string_view("true"), std::string_view("false"), std::string_view("null")})
            if (t_.substr(p_, word.size()) == word) {
                p_ += word.size();
                return true;
            }
        return false;
    }
    // The value of four hex digits, or -1 when the text is too short or a character is no hex
    // digit.
    int Hex4(size_t at) const {
        if (at + 4 > t_.size()) return -1;
        int v = 0;
        for (size_t i = at; i < at + 4; ++i) {
            const char c = t_[i];
            v <<= 4;
            if (IsDigit(c)) v |= c - '0';
            else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
            else return -1;
        }
        return v;
    }
    bool Escape() {
        if (p_ + 1 >= t_.size()) return false;
        const char e = t_[p_ + 1];
        if (e != 'u') {
            if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) return false;
            p_ += 2;
            return true;
        }
        const int u = Hex4(p_ + 2);
        if (u < 0) return false;
        p_ += 6;
        if (u >= 0xDC00 && u <= 0xDFFF) return false;   // a second half alone
        // A first half must be followed at once by an escaped second half. Hex4's -1 for bad
        // digits falls under the lower bound, so it needs no test of its own.
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (p_ + 1 >= t_.size() || t_[p_] != '\\' || t_[p_ + 1] != 'u') return false;
            const int low = Hex4(p_ + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            p_ += 6;
        }
        return true;
    }
    // One multi-byte UTF-8 character: no overlong forms, no surrogates, none
    // past U+10FFFF.
    bool Utf8() {
        const auto* s = reinterpret_cast<const unsigned char*>(t_.data());
        const unsigned char b = s[p_];
        int more;
        unsigned char lo = 0x80, hi = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII
        // characters.
        if (b >= 0xC2 && b <= 0xDF) more = 1;
        else if (b == 0xE0) more = 2, lo = 0xA0;
        else if (b == 0xED) more = 2, hi = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF) more = 2;
        else if (b == 0xF0) more = 3, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) more = 3;
        else if (b == 0xF4) more = 3, hi = 0x8F;
        else return false;
        // Also refuses a character that ends exactly at the text's end, which loses nothing: the
        // string's closing quote would be missing anyway.
        if (p_ + more >= t_.size()) return false;
        for (int i = 1; i <= more; ++i) {
            const unsigned char c = s[p_ + i];
            // Only the first following byte has narrowed bounds. E0 9F BF would be U+07FF, which
            // fits in two bytes, so E0 asks for at least A0; F4 90 would begin at U+110000, so F4
            // allows at most 8F.
            if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return false;
        }
        p_ += more + 1;
        return true;
    }
    bool Number() {
        const size_t at = p_;
        bool plain = true;
        if (t_[p_] == '-') ++p_;
        if (p_ >= t_.size() || !IsDigit(t_[p_])) return false;
        // A leading zero stands alone: for "012" the number ends after "0", and Walk refuses the
        // "1" that follows.
        if (t_[p_] == '0') ++p_;
        else
            while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
        if (p_ < t_.size() && t_[p_] == '.') {
            plain = false;
            ++p_;
            if (p_ >= t_.size() || !IsDigit(t_[p_])) return false;
            while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            plain = false;
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            if (p_ >= t_.size() || !IsDigit(t_[p_])) return false;
            while (p_ < t_.size() && IsDigit(t_[p_])) ++p_;
        }
        // A number no double holds is refused, as a parser into doubles does.
        if (!plain || p_ - at > 19) {
            // strtod needs a terminated string, hence the copy. Whole numbers of up to 19
            // characters skip it, being far below a double's limit. "1e400" becomes infinity and
            // is refused, while "1e-400" merely comes out tiny or zero and passes.
            const std::string number(t_.substr(at, p_ - at));
            if (!std::isfinite(std::strtod(number.c_str(), nullptr))) return false;
        }
        return true;
    }

    std::string_view t_;
    size_t p_ = 0;
};


// Appends one code point in one to four bytes: six bits go into each following byte, the rest into
// the first. U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

uint32_t Hex(std::string_view s) {
    uint32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return v;
}

// The first bytes of a text, not cutting a UTF-8 character.
std::string_view Head(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

std::string LengthNote(size_t bytes) { return "(" + std::to_string(bytes) + "字节)"; }

}  // namespace

bool JsonTopMembers(std::string_view text, std::vector<JsonMember>& members) {
    members.clear();
    struct Reader {
        std::vector<JsonMember>& out;
        bool object = false;
        void Member(const ValueSeen& v, std::string_view raw) {
            // A scalar arrives here from OnValue, a container from OnClose when its end is known.
            // Values at depth 1 never lie within one another, so the members still come out in the
            // text's order.
            if (v.depth == 1 && object) out.push_back({JsonStringValue(v.key), raw});
        }
        void OnValue(const ValueSeen& v) { Member(v, Raw(v)); }
        void OnOpen(const ValueSeen& v) {
            if (v.depth == 0) object = true;
        }
        void OnClose(const ValueSeen& v) { Member(v, Raw(v)); }
        std::string_view text;
        std::string_view Raw(const ValueSeen& v) const { return text.substr(v.begin, v.end - v.begin); }
    } reader{members, false, text};
    const bool ok = Scanner(text).Walk(reader);
    const size_t first = text.find_first_not_of(" \t\r\n", text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    // The reader's flag is set by a top-level array too, whose elements are gathered with empty
    // names. The first character tells the two apart, and a refusal hands back an empty list,
    // never a partial one.
    if (!ok || first == std::string_view::npos || text[first] != '{') {
        members.clear();
        return false;
    }
    return true;
}

std::string_view JsonFindMember(const std::vector<JsonMember>& members, std::string_view name) {
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->name == name) return it->raw;
    return {};
}

std::string JsonStringValue(std::string_view raw) {
    if (raw.size() < 2 || raw.front() != '"') return {};
    std::string_view body = raw.substr(1, raw.size() - 2);
    // Without a backslash the body is already the decoded text.
    if (body.find('\\') == std::string_view::npos) return std::string(body);
    std::string out;
    out.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c != '\\' || i + 1 >= body.size()) {
            out += c;
            continue;
        }
        const char e = body[++i];
        switch (e) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t u = Hex(body.substr(i + 1, 4));
                i += 4;
                // i now stands on the last hex digit, so a second escape would fill i + 1 to i +
                // 6.
                if (u >= 0xD800 && u <= 0xDBFF && i + 6 < body.size() && body.substr(i + 1, 2) == "\\u") {
                    const uint32_t low = Hex(body.substr(i + 3, 4));
                    // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = U+1F600.
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
                AppendUtf8(out, u);
                break;
            }
            default: out += e; break;   // " \ /
        }
    }
    return out;
}

std::string JsonLogForm(std::string_view text, const std::vector<std::string>& secretKeys, size_t longest) {
    // The places to put something else in, in the text's order; a place
    // inside a masked value is skipped when the text is put together.
    struct Cut {
        size_t begin, end;
        std::string with;
    };
    struct Reader {
        const std::vector<std::string>& keys;
        size_t longest;
        std::string_view text;
        std::vector<Cut> cuts;
        bool Secret(const ValueSeen& v) const {
            if (v.key.empty()) return false;
            const std::string name = JsonStringValue(v.key);
            // "sbmm" is the declaration password's digest in the credential request.
            if (SameText(name, "password") || SameText(name, "sbmm")) return true;
            for (const auto& k : keys)
                if (SameText(name, k)) return true;
            return false;
        }
        void OnOpen(const ValueSeen& v) {
            // Known at its end; its place is kept here to stay in order.
            if (Secret(v)) cuts.push_back({v.begin, std::string_view::npos, "\"******\""});
        }
        void OnClose(const ValueSeen& v) {
            // Finds the cut opened at the same place, if this container was masked. The npos end
            // marks a cut as still open; after a successful walk none is left so.
            for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
                if (it->begin == v.begin && it->end == std::string_view::npos) {
                    it->end = v.end;
                    break;
                }
        }
        void OnValue(const ValueSeen& v) {
            if (Secret(v)) cuts.push_back({v.begin, v.end, "\"******\""});
            else if (text[v.begin] == '"' && v.end - v.begin - 2 > longest)
                cuts.push_back({v.begin, v.end, "\"" + LengthNote(v.end - v.begin - 2) + "\""});
        }
    } reader{secretKeys, longest, text, {}};
    if (!Scanner(text).Walk(reader)) {
        if (text.size() <= longest) return std::string(text);
        return std::string(Head(text, longest)) + "……" + LengthNote(text.size());
    }
    if (reader.cuts.empty()) return std::string(text);
    std::string out;
    size_t at = 0;
    for (const auto& c : reader.cuts) {
        // A masked container comes before the cuts within it, and at already stands at its end, so
        // those are passed over. For {"password":"ab","n":1} the one cut is 12 to 16: the first 12
        // bytes are copied, the mask is added, and copying goes on from 16.
        if (c.begin < at) continue;   // inside a value already masked
        out.append(text.substr(at, c.begin - at));
        out += c.with;
        at = c.end;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace winsys
