// UTF-8/GBK conversion through iconv and the text helpers of the Windows
// layer (comparison without case, trimming, splitting, numbers).
#include "platform/winsys/text.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iconv.h>
#include <mutex>

namespace winsys {
namespace {

// iconv descriptors are not thread-safe; one pair per thread.
struct Converter {
    iconv_t to_gbk = reinterpret_cast<iconv_t>(-1);
    iconv_t to_utf8 = reinterpret_cast<iconv_t>(-1);
    Converter() {
        to_gbk = iconv_open("GBK", "UTF-8");
        to_utf8 = iconv_open("UTF-8", "GBK");
    }
    ~Converter() {
        if (to_gbk != reinterpret_cast<iconv_t>(-1)) iconv_close(to_gbk);
        if (to_utf8 != reinterpret_cast<iconv_t>(-1)) iconv_close(to_utf8);
    }
};

Converter& Conv() {
    thread_local Converter c;
    return c;
}

size_t Utf8SeqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 0;
}

// Converts one chunk; on an unconvertible input sequence writes `bad` and
// skips `skip` input bytes (computed by the caller's rule).
std::string Run(iconv_t cd, std::string_view in, bool fromUtf8) {
    std::string out;
    if (in.empty()) return out;
    out.reserve(in.size() * 2);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof(buf);
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (truncated): replace and move on.
            unsigned char c = static_cast<unsigned char>(*src);
            size_t skip = 1;
            if (fromUtf8) {
                size_t n = Utf8SeqLen(c);
                skip = (n == 0 || n > left) ? 1 : n;
                // A broken sequence loses only its lead byte, never the
                // (ASCII) bytes that follow it, such as a line break.
                for (size_t k = 1; k < skip; ++k)
                    if ((static_cast<unsigned char>(src[k]) & 0xC0) != 0x80) skip = 1;
                out += '?';
            } else {
                out += "\xEF\xBF\xBD";
                // A lead byte followed by a valid trail byte forms one (unmapped) character.
                if (c >= 0x81 && c <= 0xFE && left >= 2) {
                    unsigned char t = static_cast<unsigned char>(src[1]);
                    if (t >= 0x40 && t <= 0xFE && t != 0x7F) skip = 2;
                }
            }
            src += skip;
            left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    bool ascii = true;
    for (unsigned char c : utf8) if (c >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(utf8);
    return Run(Conv().to_gbk, utf8, true);
}

std::string GbkToUtf8(std::string_view gbk) {
    bool ascii = true;
    for (unsigned char c : gbk) if (c >= 0x80) { ascii = false; break; }
    if (ascii) return std::string(gbk);
    return Run(Conv().to_utf8, gbk, false);
}

size_t GbkLength(std::string_view utf8) {
    // Counted without converting for ASCII and the common ideographs
    // (U+4E00..U+9FA5, two bytes each in GBK), which make up the names and
    // addresses the record checks measure by the thousand; any other
    // character sends the text through the converter.
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++n;
            ++i;
            continue;
        }
        if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            const auto c1 = static_cast<unsigned char>(utf8[i + 1]), c2 = static_cast<unsigned char>(utf8[i + 2]);
            const unsigned cp = ((c & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
            if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80 && cp >= 0x4E00 && cp <= 0x9FA5) {
                n += 2;
                i += 3;
                continue;
            }
        }
        return Utf8ToGbk(utf8).size();
    }
    return n;
}

std::string CutGbkBytes(std::string_view gbk, size_t maxBytes) {
    if (gbk.size() <= maxBytes) return std::string(gbk);
    size_t i = 0;
    while (i < maxBytes) {
        unsigned char c = static_cast<unsigned char>(gbk[i]);
        size_t n = (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
        if (i + n > maxBytes) break;
        i += n;
    }
    return std::string(gbk.substr(0, i));
}

std::string CutToGbkBytes(std::string_view utf8, size_t maxBytes) {
    std::string out;
    size_t used = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t n = Utf8SeqLen(static_cast<unsigned char>(utf8[i]));
        if (n == 0 || i + n > utf8.size()) n = 1;
        size_t w = (n == 1) ? 1 : Utf8ToGbk(utf8.substr(i, n)).size();
        if (used + w > maxBytes) break;
        out.append(utf8.substr(i, n));
        used += w;
        i += n;
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = Utf8SeqLen(c);
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string AsciiUpper(std::string_view s) {
    std::string r(s);
    for (char& c : r) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string AsciiLower(std::string_view s) {
    std::string r(s);
    for (char& c : r) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

static inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool StartsText(std::string_view prefix, std::string_view s) {
    return s.size() >= prefix.size() && SameText(prefix, s.substr(0, prefix.size()));
}

size_t FindText(std::string_view s, std::string_view sub, size_t start) {
    if (sub.empty()) return start <= s.size() ? start : std::string_view::npos;
    if (s.size() < sub.size()) return std::string_view::npos;
    for (size_t i = start; i + sub.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < sub.size() && LowerAscii(s[i + k]) == LowerAscii(sub[k])) ++k;
        if (k == sub.size()) return i;
    }
    return std::string_view::npos;
}

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return std::string(s.substr(0, e));
}

// One copy of the trimmed text: the setters of every record trim each
// value, and a text past the short-string size costs an allocation a copy.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return std::string(s.substr(b, e - b));
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to, bool ignoreCase) {
    if (from.empty()) return std::string(s);
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = ignoreCase ? FindText(s, from, pos) : s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

std::vector<std::string> Split(std::string_view s, char delimiter, bool keepEmpty) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(delimiter, pos);
        std::string_view piece = s.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos);
        if (keepEmpty || !piece.empty()) out.emplace_back(piece);
        if (hit == std::string_view::npos) break;
        pos = hit + 1;
    }
    return out;
}

bool TryStrToInt64(std::string_view s, int64_t& out) {
    std::string t = Trim(s);
    std::string_view v = t;
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    if (v.empty()) return false;
    int64_t r = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), r);
    if (ec != std::errc() || p != v.data() + v.size()) return false;
    out = r;
    return true;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) {
    int64_t r;
    return TryStrToInt64(s, r) ? r : def;
}

int StrToIntDef(std::string_view s, int def) {
    int64_t r;
    if (!TryStrToInt64(s, r) || r < INT32_MIN || r > INT32_MAX) return def;
    return static_cast<int>(r);
}

bool TryStrToFloat(std::string_view s, double& out) {
    std::string t = Trim(s);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE) return false;
    out = d;
    return true;
}

std::string IncludeTrailingBackslash(std::string_view p) {
    std::string r(p);
    if (r.empty() || (r.back() != '\\' && r.back() != '/')) r += '\\';
    return r;
}

std::string IncludeTrailingSlash(std::string_view p) {
    std::string r(p);
    if (r.empty() || r.back() != '/') r += '/';
    return r;
}

}  // namespace winsys
