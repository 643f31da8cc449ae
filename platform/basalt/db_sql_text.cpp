// The scanner behind the statement split and the placeholder rewrite: it
// walks the text once, copying quoted texts, quoted names and comments as
// they are.
#include "platform/basalt/db_sql_text.h"

#include <algorithm>
#include <cctype>

#include "platform/winsys/text.h"

namespace basalt::sqltext {

namespace {

// The end (one past) of the quoted part or comment that starts at i, or i
// when none starts there. A quote inside is doubled ('O''Brien').
size_t SkipQuotedOrComment(std::string_view s, size_t i) {
    const char c = s[i];
    if (c == '\'' || c == '"' || c == '`') {
        // The scan starts behind the opening quote. In 'O''Brien' the doubled quote at index 2
        // moves j from 2 to 4, and the closing quote at index 9 returns 10.
        size_t j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                if (j + 1 < s.size() && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // A quote that is never closed takes the rest of the text with it, so nothing behind it
        // counts as a separator or placeholder.
        return s.size();
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const size_t end = s.find('\n', i);
        return end == std::string_view::npos ? s.size() : end + 1;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        const size_t end = s.find("*/", i + 2);
        return end == std::string_view::npos ? s.size() : end + 2;
    }
    return i;
}

}  // namespace

std::vector<std::string> SplitStatements(std::string_view sql) {
    std::vector<std::string> out;
    size_t start = 0, i = 0;
    // Takes the text from start up to end, without the semicolon. Empty parts are dropped here, so
    // "a;;b" gives two statements.
    auto flush = [&](size_t end) {
        std::string part = winsys::Trim(sql.substr(start, end - start));
        if (!part.empty()) out.push_back(std::move(part));
    };
    while (i < sql.size()) {
        const size_t skipped = SkipQuotedOrComment(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (sql[i] == ';') {
            flush(i);
            start = i + 1;
        }
        ++i;
    }
    // The last statement needs no semicolon behind it.
    flush(sql.size());
    return out;
}

// "?2, ?, ?1" becomes "?, ?, ?" with order {1, 2, 0} and valueCount 3: the plain "?" comes after
// number 2 and so takes value 3.
bool ToPositional(std::string_view sql, Positional& out, std::string& error) {
    constexpr int kMaxNumber = 32766;
    out = Positional{};
    size_t i = 0;
    while (i < sql.size()) {
        const size_t skipped = SkipQuotedOrComment(sql, i);
        if (skipped != i) {
            out.sql.append(sql.substr(i, skipped - i));
            i = skipped;
            continue;
        }
        if (sql[i] != '?') {
            out.sql += sql[i++];
            continue;
        }
        ++i;
        int number = 0;
        size_t digits = 0;
        while (i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i]))) {
            // The number stops growing once it is past the limit, so a long run of digits cannot
            // overflow the int. The digits are still consumed and counted for the error text.
            if (number <= kMaxNumber) number = number * 10 + (sql[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) {
            number = out.valueCount + 1;
        } else if (number < 1 || number > kMaxNumber) {
            error = "SQL语句的参数序号[?" + std::string(sql.substr(i - digits, digits)) + "]无效";
            return false;
        }
        out.valueCount = std::max(out.valueCount, number);
        out.order.push_back(number - 1);
        out.sql += '?';
    }
    return true;
}

}  // namespace basalt::sqltext
