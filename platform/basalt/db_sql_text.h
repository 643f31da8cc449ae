// Reading the SQL text the portal's code writes (SQLite's dialect) for a
// server that speaks another: statements split at their semicolons, and
// numbered placeholders ("?2") turned into the plain "?" the server binds in
// order. Quoted texts, quoted names and comments are skipped, so a ";" or "?"
// inside a value never counts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace basalt::sqltext {

// The statements of a script, trimmed, empty ones left out.
std::vector<std::string> SplitStatements(std::string_view sql);

// One statement with positional placeholders.
struct Positional {
    std::string sql;          // every placeholder written "?"
    std::vector<int> order;   // for each "?" in turn, the 0-based value it takes
    int valueCount = 0;       // values the statement takes (the highest number)
};
// "?" takes the value after the highest number so far, "?N" value N, as
// SQLite numbers them. False with the reason in error for "?0" or a number
// past 32766.
bool ToPositional(std::string_view sql, Positional& out, std::string& error);

}  // namespace basalt::sqltext
