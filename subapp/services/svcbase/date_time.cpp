// Date-time arithmetic and the tolerant text-to-date conversion used by the
// business objects' date properties.
#include "subapp/services/svcbase/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"

namespace svcbase {
namespace {

namespace chr = std::chrono;
// Day number of 1899-12-30 in days since 1970-01-01.
constexpr int kEpochOffset = -25569;

// The number with at least `width` digits, as "%0*d" writes it, without
// the cost of a formatted print (dates are written for every saved row).
void AppendPadded(std::string& out, int v, int width) {
    if (v < 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", width, v);
        out += buf;
        return;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    for (int k = n; k < width; ++k) out += '0';
    while (n) out += digits[--n];
}

bool ReadInt(std::string_view s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

bool ReadTime(std::string_view s, double& frac) {
    auto parts = winsys::Split(s, ':');
    if (parts.size() < 2 || parts.size() > 3) return false;
    int h = 0, n = 0, sec = 0;
    if (!ReadInt(parts[0], h) || !ReadInt(parts[1], n)) return false;
    if (parts.size() == 3 && !ReadInt(parts[2], sec)) return false;
    if (h > 23 || n > 59 || sec > 59) return false;
    frac = EncodeTime(h, n, sec);
    return true;
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    chr::year_month_day ymd{chr::year(year), chr::month(static_cast<unsigned>(month)),
                            chr::day(static_cast<unsigned>(day))};
    if (!ymd.ok()) return false;
    out = static_cast<double>(chr::sys_days(ymd).time_since_epoch().count() - kEpochOffset);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d)) throw std::invalid_argument("Invalid argument to date encode");
    return d;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute, int& second) {
    // Milliseconds since the epoch day, rounded so that 23:59:59.9995 does
    // not print as 24:00:00.
    double ms = std::round(dt * 86400000.0);
    long long days = static_cast<long long>(std::floor(ms / 86400000.0));
    long long rest = static_cast<long long>(ms - static_cast<double>(days) * 86400000.0);
    chr::year_month_day ymd{chr::sys_days(chr::days(days + kEpochOffset))};
    year = static_cast<int>(ymd.year());
    month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    long long secs = rest / 1000;
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

TDateTime Now() {
    auto now = chr::system_clock::now();
    std::time_t t = chr::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

std::string FormatDateTime(std::string_view p, TDateTime dt) {
    int y, mo, d, h, mi, s;
    DecodeDateTime(dt, y, mo, d, h, mi, s);
    std::string out;
    out.reserve(p.size() + 4);
    bool afterHour = false;
    for (size_t i = 0; i < p.size();) {
        auto run = [&](char c) {
            size_t n = 0;
            while (i + n < p.size() && (p[i + n] == c)) ++n;
            return n;
        };
        char c = p[i];
        char lc = static_cast<char>(c | 0x20);
        size_t n = run(c);
        const int width = n >= 2 ? 2 : 1;
        if (lc == 'y') {
            AppendPadded(out, n <= 2 ? y % 100 : y, n <= 2 ? 2 : 4);
        } else if (c == 'M' || (c == 'm' && !afterHour)) {
            AppendPadded(out, mo, width);
        } else if (lc == 'd') {
            AppendPadded(out, d, width);
        } else if (lc == 'h') {
            AppendPadded(out, h, width);
            afterHour = true;
        } else if (lc == 'n' || (c == 'm' && afterHour)) {
            AppendPadded(out, mi, width);
        } else if (lc == 's') {
            AppendPadded(out, s, width);
        } else {
            out.append(p.substr(i, n));
        }
        i += n;
    }
    return out;
}

bool TryStrToDateTime(std::string_view text, char sep, TDateTime& out) {
    // The stored form of a date, "yyyy-mm-dd", read without copies: loads
    // read it for every person.
    auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() == 10 && text[4] == sep && text[7] == sep && digit(0) && digit(1) && digit(2) && digit(3) &&
        digit(5) && digit(6) && digit(8) && digit(9)) {
        auto num = [&](size_t at, size_t n) {
            int v = 0;
            for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
            return v;
        };
        TDateTime date = 0;
        if (!TryEncodeDate(num(0, 4), num(5, 2), num(8, 2), date)) return false;
        out = date;
        return true;
    }
    std::string t = winsys::Trim(text);
    if (t.empty()) return false;
    size_t blank = t.find(' ');
    std::string datePart = blank == std::string::npos ? t : t.substr(0, blank);
    std::string timePart = blank == std::string::npos ? std::string() : winsys::Trim(t.substr(blank + 1));
    double frac = 0;
    if (datePart.find(':') != std::string::npos && timePart.empty()) {
        if (!ReadTime(datePart, frac)) return false;
        out = frac;
        return true;
    }
    auto parts = winsys::Split(datePart, sep);
    int y = 0, m = 0, d = 0;
    if (parts.size() != 3 || !ReadInt(parts[0], y) || !ReadInt(parts[1], m) || !ReadInt(parts[2], d))
        return false;
    TDateTime date = 0;
    if (!TryEncodeDate(y, m, d, date)) return false;
    if (!timePart.empty() && !ReadTime(timePart, frac)) return false;
    out = date + frac;
    return true;
}

std::string LocaleShortDateFormat() { return "yyyy/M/d"; }

namespace {

// Steps shared by both tolerant conversions: the cleaned text read with the
// fixed settings (year-month-day, "-" and ":").
bool TolerantRead(std::string_view text, std::string& cleaned, TDateTime& out) {
    // The process's current settings first.
    if (TryStrToDateTime(text, '/', out)) return true;
    // "yyyy-mm-dd", the form of most dates read from files, is already
    // what the cleaning below would make of it.
    auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) &&
        digit(5) && digit(6) && digit(8) && digit(9)) {
        cleaned.assign(text);
        return TryStrToDateTime(cleaned, '-', out);
    }
    std::string t(text);
    bool plainDigits = t.size() == 8 && t.find_first_of("-/.") == std::string::npos;
    if (plainDigits) {
        t = t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2);
    } else {
        t = winsys::Trim(t);
        t = winsys::ReplaceAll(t, ".", "-");
        t = winsys::ReplaceAll(t, "/", "-");
        t = winsys::ReplaceAll(t, "年", "-");
        t = winsys::ReplaceAll(t, "月", "-");
        t = winsys::ReplaceAll(t, "日", "");
    }
    std::string c;
    int dashes = 0;
    for (char ch : t) {
        if ((ch >= '0' && ch <= '9') || ch == ':' || ch == ' ') c += ch;
        else if (ch == '-' && dashes < 2) {
            c += ch;
            ++dashes;
        } else if (ch == '-') {
            ++dashes;
        }
    }
    cleaned = c;
    return TryStrToDateTime(c, '-', out);
}

}  // namespace

TDateTime StrToDateTimeEx(std::string_view text) {
    std::string cleaned;
    TDateTime out = 0;
    if (TolerantRead(text, cleaned, out)) return out;
    // The user's locale settings, then give up.
    if (TryStrToDateTime(cleaned, '/', out)) return out;
    LogMessage(winsys::ReplaceAll(winsys::ReplaceAll("%1转为日期失败，当前日期格式：%2", "%1", cleaned), "%2",
                                  LocaleShortDateFormat()));
    throw std::invalid_argument("'" + cleaned + "' is not a valid date and time");
}

TDateTime StrToDateTimeDefEx(std::string_view text, TDateTime def) {
    // An unset bound of a query is an empty text, asked of every person.
    if (text.empty()) return def;
    std::string cleaned;
    TDateTime out = 0;
    return TolerantRead(text, cleaned, out) ? out : def;
}

}  // namespace svcbase
