#pragma once
// The download engine's message table (TITDStrings: built-in texts by number,
// which a "Strings" table may override) and the formatters of its progress
// texts: numbered arguments, byte sizes, speed, "done of total", durations.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace harrowport::deploy {

class TITDStrings {
public:
    // The table's text for the number, else the built-in one, else "".
    std::string GetString(int number) const;
    // Overrides a number's text (section "Strings" of the table).
    void SetString(int number, const std::string& text) { table_[number] = text; }
    // A day fraction as at most two units ("1 时, 2 分"), or the system's
    // time format when text 461 is "Yes"; text 400 when it cannot be told.
    std::string FormatDuration(double dayFraction) const;

private:
    std::map<int, std::string> table_;
};

// The built-in text of a number ("" when the number has none).
std::string ITDBuiltInString(int number);

// Replaces "%n" by the n-th text (from 1), from the highest n down, so "%10"
// is never read as "%1" followed by "0".
std::string FormatArgs(const std::string& pattern, const std::vector<std::string>& args);
// "n singular" when n is 1, else "n plural".
std::string FormatCountUnit(int64_t n, const std::string& singular, const std::string& plural);
// Text 460 with the size done, or text 459 with the sizes done and total.
std::string FormatProgressText(const TITDStrings& strings, int64_t done, int64_t total, bool unknown);
// Text 458 with the size of one second's bytes.
std::string FormatSpeedText(const TITDStrings& strings, int64_t bytesPerSecond);

}  // namespace harrowport::deploy
