// The rules of the main view's income month change: which months the
// company may choose (the lower bounds of the region and of the system's
// first usable month, the upper bound of the current month or the month
// after it) and when a month before last month draws the historical-month
// warning. Plain C++; the main view asks the services and shows the texts.
#pragma once
#include <string>

namespace pierdeck {

struct TMonthChangeRules {
    std::string region;        // the company's region code (GetCurrentXZQHDM)
    int sbms = 0;              // declaration mode: 1 network, 0 medium
    std::string zgswjg;        // the competent tax office code
    std::string firstUsable;   // the system's lowest usable month; empty: none
    std::string currentMonth;  // DQYF of the declaration state
    bool selectNextMonth = false;
    bool showChangeMessage = false;
    std::string today;         // today's month "YYYYMM"
};

enum class TMonthCheck { Same, BelowLower, AboveUpper, Allowed };

struct TMonthCheckResult {
    TMonthCheck check = TMonthCheck::Allowed;
    std::string message;   // the text to show when refused
    std::string bound;     // the upper bound the picker takes when above it
    std::string warning;   // the historical-month warning to show first, if any
};

// The lowest month the company may choose (empty: none) and the highest.
std::string LowerMonthBound(const TMonthChangeRules& rules);
std::string UpperMonthBound(const TMonthChangeRules& rules);

// Whether the month may replace the current income month, and what to say.
TMonthCheckResult CheckMonthChange(const std::string& month, const std::string& current,
                                   const TMonthChangeRules& rules);

}  // namespace pierdeck
