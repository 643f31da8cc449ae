// Number display formats of the grid footers.
#include "subapp/views/framework/display_format.h"

#include <cmath>
#include <vector>

#include "subapp/services/svcbase/date_time.h"

namespace viewfw {

namespace {

// The format split at ";" outside quotes.
std::vector<std::string> Sections(std::string_view format) {
    // Starting with one empty piece means that even an empty format yields a section, so
    // FormatFloat can read sections[0] without a check. Quote marks stay in the pieces because
    // Measure and Apply parse them again.
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            // Only the mark that opened a quote closes it, so 'a;"b' is one piece.
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// What a section asks of the digits. Apply needs these totals before it writes the first
// character.
struct Shape {
    int intPlaces = 0;      // digit places before the decimal point
    int intZeros = 0;       // of those, from the first "0" on
    int fracZeros = 0;      // "0" places after the point
    int fracPlaces = 0;     // all digit places after the point
    bool thousands = false;
    bool hasPoint = false;
};

// "#,##0.00" measures as intPlaces 4, intZeros 1, fracPlaces 2, fracZeros 2 with thousands set.
Shape Measure(const std::string& section) {
    Shape s;
    char quote = 0;
    bool seenZero = false;
    for (char c : section) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '.') {
            if (!s.hasPoint) s.hasPoint = true;
        } else if (c == ',' && !s.hasPoint) {
            s.thousands = true;
        } else if (c == '0' || c == '#') {
            if (s.hasPoint) {
                ++s.fracPlaces;
                // This records the position of the last "0", not how many there are: ".#0" gives
                // 2, so both places are kept.
                if (c == '0') s.fracZeros = s.fracPlaces;
            } else {
                ++s.intPlaces;
                if (c == '0') seenZero = true;
                // A "#" after the first "0" counts as a zero place too: "0##" gives 3 and shows 5
                // as 005.
                if (seenZero) ++s.intZeros;
            }
        }
    }
    return s;
}

// The magnitude's digits before and after the point, rounded half away from
// zero to `decimals` places (the fixed-point value has at most four).
void Digits(winsys::Currency magnitude, int decimals, std::string& intPart, std::string& fracPart) {
    // The magnitude must not be negative, or the remainder below would carry a minus sign into the
    // digits; FormatFloat passes Abs().
    int d = std::min(decimals, 4);
    winsys::Currency rounded = magnitude.RoundTo(d, winsys::Rounding::HalfUp);
    int64_t raw = rounded.raw();
    intPart = std::to_string(raw / winsys::Currency::kScale);
    std::string frac = std::to_string(raw % winsys::Currency::kScale);
    // The remainder has lost its leading zeros: 0.05 leaves "500", which must become "0500" before
    // it is cut to d places.
    frac = std::string(4 - frac.size(), '0') + frac;
    fracPart = frac.substr(0, size_t(d)) + std::string(size_t(std::max(0, decimals - 4)), '0');
}

std::string Apply(const std::string& section, winsys::Currency magnitude) {
    Shape s = Measure(section);
    std::string intDigits, fracDigits;
    Digits(magnitude, s.fracPlaces, intDigits, fracDigits);
    // A lone zero before the point is dropped, so "#.00" shows 0.5 as ".50"; if the section has a
    // "0" place, the padding on the next line brings it back.
    if (intDigits == "0") intDigits.clear();
    if (int(intDigits.size()) < s.intZeros) intDigits = std::string(size_t(s.intZeros) - intDigits.size(), '0') + intDigits;
    // Trailing "#" places drop their zeros.
    size_t shownFrac = fracDigits.size();
    while (int(shownFrac) > s.fracZeros && fracDigits[shownFrac - 1] == '0') --shownFrac;
    // By "0.0#", 2.5 has the digits "50" and one required place, so "5" remains.
    fracDigits.resize(shownFrac);

    std::string out;
    const int n = int(intDigits.size());
    // Index of the first digit not yet written. It only moves forward, so repeated calls of
    // emitUpTo cannot write a digit twice.
    int next = 0;
    // Digits up to index `last`, with a thousands separator after each digit
    // that has a multiple of three digits to its right.
    auto emitUpTo = [&](int last) {
        for (; next <= last && next < n; ++next) {
            out += intDigits[size_t(next)];
            int left = n - next - 1;
            if (s.thousands && left > 0 && left % 3 == 0) out += ',';
        }
    };
    char quote = 0;
    int intPlace = 0, fracPlace = 0;
    bool afterPoint = false;
    for (char c : section) {
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (!afterPoint && (c == '0' || c == '#')) {
            // Place k stands for the digit with intPlaces - k digits to its
            // right; the first place also takes the digits no place holds.
            ++intPlace;
            // With 7 digits and 4 places the first place writes up to index 3, four digits at
            // once, and the others add one each. With 1 digit and 4 places the bound is negative
            // until the last place, so the earlier ones write nothing.
            emitUpTo(n - s.intPlaces + intPlace - 1);
        } else if (!afterPoint && c == '.') {
            afterPoint = true;
            // Flushes the whole part even when no place precedes the point: ".00" shows 12.5 as
            // "12.50".
            emitUpTo(n - 1);
            // With no decimals left the point goes too, so "0.##" shows 3 as "3".
            if (!fracDigits.empty()) out += '.';
        } else if (!afterPoint && c == ',') {
            // Thousands separators go in with the digits.
        } else if (afterPoint && (c == '0' || c == '#')) {
            // Places whose zeros were trimmed have no digit and write nothing.
            if (size_t(fracPlace) < fracDigits.size()) out += fracDigits[size_t(fracPlace)];
            ++fracPlace;
        } else if (afterPoint && c == '.') {
            // A second point is no place.
        } else {
            // A symbol such as "¥" passes through byte by byte; no byte of a multi-byte UTF-8
            // character equals a format character.
            out += c;
        }
    }
    // A section with neither a digit place nor a point prints its text and none of the number.
    if (!afterPoint && intPlace > 0) emitUpTo(n - 1);
    return out;
}

}  // namespace

// Picks the section and hands Apply the magnitude, so a negative section must carry its own sign:
// -1.5 by "0.00;(0.00)" shows "(1.50)".
std::string FormatFloat(std::string_view format, winsys::Currency value) {
    std::vector<std::string> sections = Sections(format);
    const std::string& positive = sections[0];
    Shape s = Measure(positive);
    bool negative = value.raw() < 0;
    winsys::Currency magnitude = value.Abs();
    // A value that shows as zero takes the zero section, and no minus sign.
    bool zero = magnitude.RoundTo(std::min(s.fracPlaces, 4), winsys::Rounding::HalfUp).IsZero();
    // Zero is judged after rounding to the positive section's places: -0.004 by "0.00" counts as
    // zero.
    if (zero && sections.size() >= 3 && !sections[2].empty()) return Apply(sections[2], magnitude);
    if (negative && !zero) {
        if (sections.size() >= 2 && !sections[1].empty()) return Apply(sections[1], magnitude);
        // The sign goes before the whole text, so "¥0.00" shows -1.5 as "-¥1.50".
        return "-" + Apply(positive, magnitude);
    }
    return Apply(positive, magnitude);
}

std::string CurrencyDisplayFormat(const TCurrencyFormatSettings& settings) {
    // The leading "," turns on thousands grouping, since Measure accepts it anywhere before the
    // point. With no decimals the result is ",0.", and Apply leaves out the bare point.
    std::string number = ",0." + std::string(size_t(std::max(0, settings.decimals)), '0');
    std::string symbol;
    for (char c : settings.symbol) {
        // Unquoted, these would be read as grouping or as the decimal point: "kr." becomes
        // "kr'.'".
        if (c == ',' || c == '.') {
            symbol += '\'';
            symbol += c;
            symbol += '\'';
        } else {
            symbol += c;
        }
    }
    if (symbol.empty()) return number;
    switch (settings.format) {
        case 1:
            return number + symbol;
        case 2:
            return symbol + " " + number;
        case 3:
            return number + " " + symbol;
        default:
            return symbol + number;
    }
}

std::string DefaultDisplayFormat(TSummaryValue::Kind kind, int summaryType, const TCurrencyFormatSettings& settings) {
    if (summaryType == 4) return "0";
    // Indexed by summary type. The entries for 0 and 4 only hold their positions: 4 has returned
    // above and 0 fails the range test.
    static const char* const kPrefix[] = {"", "", "MIN=", "MAX=", "", "AVG="};
    std::string prefix = summaryType >= 1 && summaryType <= 5 ? kPrefix[summaryType] : "";
    // A date gets no digit places, because FormatSummaryValue appends the date to this prefix
    // itself.
    if (kind == TSummaryValue::Date) return prefix;
    if (kind == TSummaryValue::Amount) {
        std::string c = CurrencyDisplayFormat(settings);
        // An average with the default settings gives "AVG=¥,0.00;AVG=-¥,0.00".
        return prefix + c + ";" + prefix + "-" + c;
    }
    return prefix + "0.00;" + prefix + "-0.00";
}

std::string PlainSummaryText(const TSummaryValue& value) {
    switch (value.kind) {
        case TSummaryValue::Null:
            return "";
        case TSummaryValue::Integer:
        case TSummaryValue::Number:
        case TSummaryValue::Amount:
            return value.number.ToPlainString();
        case TSummaryValue::Date:
            return svcbase::FormatDateTime("yyyy-MM-dd", value.date);
        case TSummaryValue::Text:
            return value.text;
    }
    return "";
}

std::string FormatSummaryValue(const TSummaryValue& value, int summaryType, const std::string& displayFormat,
                               const TCurrencyFormatSettings& settings) {
    // Tested first, so a null stays blank even where a format has fixed text.
    if (value.kind == TSummaryValue::Null) return "";
    if (summaryType == 0) return PlainSummaryText(value);
    std::string format = displayFormat.empty() ? DefaultDisplayFormat(value.kind, summaryType, settings) : displayFormat;
    if (value.kind == TSummaryValue::Date && summaryType != 4) {
        // 45000.25 splits into day 45000 and a quarter of a day, and under "MAX=" shows
        // "MAX=2023-03-15 06:00:00". A value below one day shows the time alone.
        double days = std::floor(value.date);
        double time = value.date - days;
        if (days == 0) return format + svcbase::FormatDateTime("hh:nn:ss", value.date);
        if (time == 0) return format + svcbase::FormatDateTime("yyyy-MM-dd", value.date);
        return format + svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", value.date);
    }
    if (value.kind == TSummaryValue::Text) {
        auto n = winsys::Currency::Parse(value.text);
        // Text that is no number is returned as it stands, without the format's prefix.
        return n ? FormatFloat(format, *n) : value.text;
    }
    return FormatFloat(format, value.number);
}

}  // namespace viewfw
