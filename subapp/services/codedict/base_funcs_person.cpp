// The base functions the taxpayer services call: resident identity numbers
// (GB 11643), format checks, text, SQL/XML and JSON helpers, months,
// delimited lines and the clipboard hook.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/mem_data_set.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/identity_number.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

namespace {

// Plain ASCII test. Empty text fails it, so callers that go on to std::stoi or read text[0] need
// no separate empty check.
bool SfzAllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Province-level region codes that open a number (mainland, Hong Kong,
// Macau, Taiwan and the residence permits that use 83).
bool SfzRegionKnown(std::string_view two) {
    // The caller must pass two ASCII digits, because the arithmetic below does not check them.
    // CheckSFZ therefore tests the shape of the number first. "44" gives 4 * 10 + 4 = 44, which is
    // listed; "10" is not.
    static const int kCodes[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42,
                                 43, 44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 83};
    int code = (two[0] - '0') * 10 + (two[1] - '0');
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// Today as the integer yyyymmdd in the local time zone of the process, so 5 March 2024 is
// 20240305. Integers of this form sort in calendar order, which SfzBirth relies on.
int SfzToday() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The birth date yyyymmdd of a 15- or 18-digit number, 0 when not a real
// day between 1800-01-01 and today.
int SfzBirth(std::string_view number) {
    std::string ymd;
    // An 18-digit number holds yyyymmdd at offset 6. A 15-digit one holds yymmdd there and is read
    // as 19yy, so "850312" becomes "19850312".
    if (number.size() == 18) ymd = std::string(number.substr(6, 8));
    else if (number.size() == 15) ymd = "19" + std::string(number.substr(6, 6));
    else return 0;
    // This must come before std::stoi, which throws on text that does not start with a number.
    if (!SfzAllDigits(ymd)) return 0;
    int y = std::stoi(ymd.substr(0, 4)), m = std::stoi(ymd.substr(4, 2)), d = std::stoi(ymd.substr(6, 2));
    svcbase::TDateTime dummy = 0;
    // TryEncodeDate rejects days the calendar lacks, such as 19850230. The encoded value itself is
    // not used.
    if (y < 1800 || !svcbase::TryEncodeDate(y, m, d, dummy)) return 0;
    int value = y * 10000 + m * 100 + d;
    return value > SfzToday() ? 0 : value;
}

// Constructed on first use, so a reader can be installed during static initialisation of another
// unit. Hold ClipboardReaderMutex whenever the slot is read or replaced.
std::function<std::string()>& ClipboardReaderSlot() {
    static std::function<std::string()> reader;
    return reader;
}
std::mutex& ClipboardReaderMutex() {
    static std::mutex m;
    return m;
}

// Next code point of UTF-8 text at i (i moves past it); U+FFFD for a bad byte.
char32_t PersonNextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A stray
    // continuation byte or a sequence cut off by the end of the text moves i by one byte, so the
    // callers' loops still advance. i must be below s.size() on entry.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte, and each following byte adds six more. E6
    // 98 AF gives 6, then 0x18, then 0x2F, which makes U+662F.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

}  // namespace

void SetClipboardReader(std::function<std::string()> reader) {
    std::lock_guard lock(ClipboardReaderMutex());
    ClipboardReaderSlot() = std::move(reader);
}

// ---- resident identity numbers ----

std::string TBaseFuncs::SFZ15To18(const std::string& number) { return svcbase::SFZ15To18(number); }

std::string TBaseFuncs::SFZ18To15(const std::string& number) { return svcbase::SFZ18To15(number); }

// Surrounding blanks are tolerated here, and both number lengths work. 19900307 splits into 1990,
// 3 and 7 and returns "1990-03-07"; a number without a valid birth date returns "".
std::string TBaseFuncs::BirthDateOfSFZ(const std::string& number) {
    int ymd = SfzBirth(winsys::Trim(number));
    if (ymd == 0) return "";
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d", ymd / 10000, ymd / 100 % 100, ymd % 100);
    return buf;
}

// The deciding digit is the 17th of an 18-digit number and the last of a 15-digit one. Odd gives 1
// and even gives 2, so '3' yields 1; any other shape gives -1. Region, date and check character
// are not examined.
int TBaseFuncs::SexOfSFZ(const std::string& number) {
    std::string n = winsys::Trim(number);
    char c;
    if (n.size() == 18 && svcbase::IsSFZShape18(n)) c = n[16];
    else if (n.size() == 15 && SfzAllDigits(n)) c = n[14];
    else return -1;
    return (c - '0') % 2 == 1 ? 1 : 2;
}

// Returns 0 for a good number, -1 when length, characters, region or birth date are wrong, and 1
// when the check character alone disagrees, so callers can treat that case apart. The message is
// empty exactly when the result is 0. The number is not trimmed, so a surrounding blank counts
// towards the length. The tests run in this order because each later one indexes into text the
// earlier ones have vetted.
int TBaseFuncs::CheckSFZ(const std::string& number, std::string& message) {
    message.clear();
    const std::string& n = number;
    if (n.size() != 15 && n.size() != 18) {
        message = "身份证号码应为15位或18位，当前为" + std::to_string(n.size()) + "位。";
        return -1;
    }
    if (n.size() == 15 ? !SfzAllDigits(n) : !svcbase::IsSFZShape18(n)) {
        message = n.size() == 15 ? "15位身份证号码只能由数字组成。"
                                  : "18位身份证号码的前17位只能是数字，最后一位只能是数字或X。";
        return -1;
    }
    if (!SfzRegionKnown(std::string_view(n).substr(0, 2))) {
        message = "身份证号码的地区码[" + n.substr(0, 6) + "]不正确。";
        return -1;
    }
    if (SfzBirth(n) == 0) {
        message = "身份证号码中的出生日期[" + (n.size() == 18 ? n.substr(6, 8) : n.substr(6, 6)) + "]不正确。";
        return -1;
    }
    // A 15-digit number carries no check character, so it is finished at this point. A lower-case
    // x is folded before the comparison.
    if (n.size() == 18) {
        char last = n[17] == 'x' ? 'X' : n[17];
        if (last != svcbase::SFZCheckChar(std::string_view(n).substr(0, 17))) {
            message = "身份证号码的校验位不正确。";
            return 1;
        }
    }
    return 0;
}

// ---- format checks ----

bool TBaseFuncs::CheckZZHMFormat(const std::string& number) {
    // Accepts ASCII letters, digits and the characters U+4E00 to U+9FA5, with at least one digit
    // required. "A123" passes, while "ABC", "12-3" and empty text fail. A malformed byte decodes
    // to U+FFFD and is refused as well.
    std::string_view s = number;
    bool digit = false;
    for (size_t i = 0; i < s.size();) {
        char32_t c = PersonNextCodePoint(s, i);
        if (c >= '0' && c <= '9') digit = true;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x4E00 && c <= 0x9FA5)) continue;
        else return false;
    }
    return digit;
}

bool TBaseFuncs::CheckEmail(const std::string& text) {
    // local@domain.tld: no blanks, one "@", a dot inside the domain part.
    if (text.empty() || text.find_first_of(" \t\r\n,;") != std::string::npos) return false;
    size_t at = text.find('@');
    if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos) return false;
    std::string domain = text.substr(at + 1);
    size_t dot = domain.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= domain.size()) return false;
    // The test on the last dot does not catch ".b.c", where that dot is at offset 2, so a leading
    // dot needs its own check.
    if (domain.find("..") != std::string::npos || domain.front() == '.') return false;
    return true;
}

bool TBaseFuncs::CheckMobile(const std::string& text) {
    return text.size() == 11 && SfzAllDigits(text) && text[0] == '1';
}

bool TBaseFuncs::CheckPostcode(const std::string& text) { return SfzAllDigits(text); }

// ---- texts ----

int TBaseFuncs::CompareTexts(const std::string& a, const std::string& b) {
    // Two all-digit texts are ordered by CompareGH, anything else by bytes. Empty text is not all
    // digits and so takes the byte comparison.
    if (SfzAllDigits(a) && SfzAllDigits(b)) return CompareGH(a, b);
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool TBaseFuncs::MatchWildcard(const std::string& text, const std::string& pattern) {
    // Code points, so "?" takes one Chinese character; iterative with
    // backtracking to the last "*".
    std::u32string t, p;
    for (size_t i = 0; i < text.size();) t += PersonNextCodePoint(text, i);
    for (size_t i = 0; i < pattern.size();) p += PersonNextCodePoint(pattern, i);
    // Folds ASCII letters only; other characters must match exactly.
    auto low = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    size_t ti = 0, pi = 0, star = std::u32string::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && low(p[pi]) == low(t[ti])))) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            // The star first takes nothing. star remembers its place in the pattern, and mark the
            // text position where its run currently ends.
            star = pi++;
            mark = ti;
        } else if (star != std::u32string::npos) {
            // On a mismatch the last star takes one more character and the rest of the pattern is
            // tried again. With "abcbd" against "a*bd", the first "b" fails at "c", mark moves on
            // to 3, and "bd" then matches to the end.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The text is used up here, so what remains of the pattern may consist of stars alone.
    return pi == p.size();
}

std::string TBaseFuncs::DropText(const std::string& text, const std::string& part, int flag) {
    // An empty part would be found at offset 0 of every text, so it is handled first. With flag 0,
    // dropping "-" from "a-b-c" gives "abc"; any other flag drops the first occurrence and gives
    // "ab-c".
    if (part.empty()) return text;
    if (flag == 0) return winsys::ReplaceAll(text, part, "");
    size_t at = text.find(part);
    return at == std::string::npos ? text : text.substr(0, at) + text.substr(at + part.size());
}

bool TBaseFuncs::TextToBool(const std::string& text) {
    std::string t = winsys::AsciiUpper(winsys::Trim(text));
    return t == "1" || t == "T" || t == "TRUE" || t == "Y" || t == "YES" || t == "是";
}

std::string TBaseFuncs::BoolToText(bool value) { return value ? "1" : "0"; }

bool TBaseFuncs::TextToDateTime(const std::string& text, double& value) {
    // NaN serves as the default because no parsed date equals it, so a failure can be told from a
    // real 0. On failure value keeps what the caller had in it.
    double v = svcbase::StrToDateTimeDefEx(text, std::nan(""));
    if (std::isnan(v)) return false;
    value = v;
    return true;
}

std::string TBaseFuncs::BoolToSQL(bool value) { return value ? "1" : "0"; }

std::string TBaseFuncs::XMLText(const std::string& text) { return winsys::XmlEscaped(text); }

std::string TBaseFuncs::RequestNameText(const std::string& name) {
    // After this, names typed with different separators compare equal, since each listed mark
    // becomes the same one.
    std::string t = winsys::Trim(name);
    // The separators people type between the parts of a transliterated name.
    for (const char* mark : {"\xCB\x99", "\xE2\x80\xA2", "\xE2\x97\x8F", "\xE3\x83\xBB", "\xE3\x86\x8D",
                             "\xEF\xB9\x92", "\xEF\xBC\x8E"})
        t = winsys::ReplaceAll(t, mark, "\xC2\xB7");
    return t;
}

std::string TBaseFuncs::GetJSONText(const std::string& json, const std::string& member) {
    // The last argument turns parse exceptions off; malformed text yields a discarded value and
    // hence "".
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "";
    return JsonMemberText(doc, member);
}

std::string TBaseFuncs::NextMonth(const std::string& month) {
    // Characters after the first six are ignored, so "20240115" gives "202402". "202412" rolls
    // over to "202501", and a month outside 01 to 12 gives "".
    if (month.size() < 6 || !SfzAllDigits(month.substr(0, 6))) return "";
    int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(4, 2));
    if (m < 1 || m > 12) return "";
    if (++m == 13) {
        m = 1;
        ++y;
    }
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%04d%02d", y, m);
    return buf;
}

std::string TBaseFuncs::PadNumber(const std::string& number, int width, int) {
    // Text already at or above the width is returned uncut. "42" with width 5 becomes "00042".
    if (width <= 0 || static_cast<int>(number.size()) >= width) return number;
    return std::string(static_cast<size_t>(width) - number.size(), '0') + number;
}

int TBaseFuncs::FieldCount(const std::string& line, char separator) {
    // Empty text has no fields, yet a trailing separator opens one more: "a,b," counts 3.
    if (line.empty()) return 0;
    return static_cast<int>(std::count(line.begin(), line.end(), separator)) + 1;
}

// The index starts at 0. An empty field and an index past the end both return "", so use
// FieldCount to tell them apart.
std::string TBaseFuncs::GetField(const std::string& line, char separator, int index) {
    if (index < 0 || line.empty()) return "";
    size_t start = 0;
    for (int k = 0; k < index; ++k) {
        size_t at = line.find(separator, start);
        if (at == std::string::npos) return "";
        start = at + 1;
    }
    size_t end = line.find(separator, start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TBaseFuncs::GetClipboardText() {
    std::function<std::string()> reader;
    {
        std::lock_guard lock(ClipboardReaderMutex());
        // The reader is copied under the lock and run after its release. Calling it with the lock
        // held would deadlock a reader that calls SetClipboardReader, as std::mutex is not
        // recursive.
        reader = ClipboardReaderSlot();
    }
    if (!reader) {
        svcbase::LogMessage("[TBaseFuncs.GetClipboardText]主机未提供剪贴板。");
        return "";
    }
    return reader();
}

svc::Ref<svc::IMemDataSet> TBaseFuncs::NewMemDataSet() { return NewMemDataSetObject(); }

}  // namespace codedict
