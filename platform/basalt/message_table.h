// Basalt's message table: the numbered message texts the installation ships
// in its "ErrorMsg.erm", read on first use, and the filling of a text's
// placeholders with the parameters a caller passes.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace basalt {

// File name of the main system's message table in the installation folder.
inline constexpr const char* kMessageTableFile = "ErrorMsg.erm";

// Parameters of a message are joined by this character.
inline constexpr char kMessageParamSeparator = '\x01';

// The table's file is UTF-8 text, one message a line as "number=text";
// lines starting with ';' or '#' and lines without a number are skipped, a
// later line of the same number wins. In a text "\n" is a line break and
// "\\" a backslash.
class TMessageTable {
public:
    // Reads a table file. False with the reason when it cannot be read.
    bool LoadFromFile(const std::string& file, std::string& error);
    void LoadFromText(std::string_view text);
    // The unfilled text of a number; none when the table lacks it.
    std::optional<std::string> Text(int msgNo) const;
    size_t Count() const { return texts_.size(); }

private:
    std::map<int, std::string> texts_;
};

// Fills each "%s" of text with the next parameter (parameters joined by
// kMessageParamSeparator; a placeholder without one stays empty, parameters
// without a placeholder are dropped); "%%" gives '%'.
std::string FillMessageParams(std::string_view text, std::string_view params);

// The text of a message of the installation's table (InstallRoot() +
// kMessageTableFile) with its parameters filled in; none when the file or
// the number is missing. The table is read on first use and again when the
// installation folder changes; a missing or unreadable file is logged once.
std::optional<std::string> InstalledMessageText(int msgNo, std::string_view params);

}  // namespace basalt
