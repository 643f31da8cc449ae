// Number display formats of the grid footers ("#,##0.00;-#,##0.00",
// "记录数：0", "MAX=0.00"): sections for positive, negative and zero values,
// "0" and "#" digit places, "," for thousands, "." for the decimals, and
// any other text, quoted or not, copied where it stands. Amounts are
// formatted from the fixed-point value, never through a double. Plain C++.
#pragma once
#include <string>
#include <string_view>

#include "platform/winsys/money.h"

namespace viewfw {

// A footer value: the kind decides the default format.
struct TSummaryValue {
    enum Kind { Null, Integer, Number, Amount, Date, Text };
    Kind kind = Null;
    winsys::Currency number;   // Integer, Number, Amount
    double date = 0;           // Date: days since 1899-12-30, time as the fraction
    std::string text;          // Text

    static TSummaryValue Of(Kind k, winsys::Currency n) {
        TSummaryValue v;
        v.kind = k;
        v.number = n;
        return v;
    }
};

// The currency settings of the locale the default formats take their
// currency part from (the Chinese system's: "¥" before the number, two
// decimals).
struct TCurrencyFormatSettings {
    int decimals = 2;
    std::string symbol = "¥";
    int format = 0;   // 0 before, 1 after, 2 before with a blank, 3 after with a blank
};

// Formats the value by the format's sections.
std::string FormatFloat(std::string_view format, winsys::Currency value);

// ",0." with one "0" per decimal and the symbol placed by the setting.
std::string CurrencyDisplayFormat(const TCurrencyFormatSettings& settings = {});

// The default format of a summary type (1 sum, 2 minimum, 3 maximum,
// 4 record count, 5 average) for a value of that kind.
std::string DefaultDisplayFormat(TSummaryValue::Kind kind, int summaryType,
                                 const TCurrencyFormatSettings& settings = {});

// A footer value as text: empty for Null, the plain text under summary
// type 0, else formatted by displayFormat (or the default when empty). A
// date is written after the format text, as date, time or both.
std::string FormatSummaryValue(const TSummaryValue& value, int summaryType, const std::string& displayFormat,
                               const TCurrencyFormatSettings& settings = {});

// The value's plain text ("12.5", "3", the date as "yyyy-MM-dd").
std::string PlainSummaryText(const TSummaryValue& value);

}  // namespace viewfw
