// INI files as the Windows profile routines treat them: sections and keys
// without regard to ASCII letter case, blanks around keys and values ignored,
// one pair of enclosing quotes removed from a value, ';' comment lines, and
// every write goes to disk at once (through a temporary file). Files are GBK
// on disk unless created as UTF-8; texts cross this API as UTF-8.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace winsys {

enum class IniEncoding { Gbk, Utf8 };

class IniFile {
public:
    // `path` may be a stored Windows path; it is mapped with ToNativePath.
    explicit IniFile(std::string_view path, IniEncoding enc = IniEncoding::Gbk);

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // "1"/"0" as written by WriteBool; any other integer is true when non-zero.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    double ReadFloat(std::string_view section, std::string_view key, double def) const;

    // False when the file cannot be written (for example its folder is
    // missing), and false with the file unchanged when the section holds a
    // line break or ']', the key a line break or '=' (or starts with '[' or
    // ';'), or the value a line break: written, they would change the file's
    // meaning beyond this one value. Writers of any process take turns on a
    // lock file "<file>.lock" beside the file.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // The key's value; when it has none yet (missing or empty), value is
    // written first, in one step under the writers' lock, so that writers in
    // several processes end up with the same value. Empty when the write is
    // refused or fails.
    std::string WriteStringOnce(std::string_view section, std::string_view key, std::string_view value);
    // Several keys of one section in one write: one temporary file and one
    // wait for the disk instead of one per key. Refused as a whole, the
    // file unchanged, when any pair would be refused by WriteString.
    bool WriteStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;  // keys
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

    // Parses INI text (already UTF-8) into lines; exposed for the fuzz target.
    struct Line {
        enum Kind { Other, Section, Pair } kind = Other;
        std::string raw;    // the line as it stands
        std::string name;   // section name or key, trimmed
        std::string value;  // value, trimmed, quotes kept
    };
    static std::vector<Line> Parse(std::string_view text);

private:
    std::vector<Line> Load() const;
    bool Store(const std::vector<Line>& lines);
    // Sets the value; the caller holds the writers' lock.
    bool StoreValue(std::string_view section, std::string_view key, std::string_view value);
    // Sets the value in lines, as StoreValue does in the file.
    static void SetValue(std::vector<Line>& lines, std::string_view section, std::string_view key,
                         std::string_view value);

    std::string path_;
    IniEncoding enc_;
};

// Removes one pair of enclosing double or single quotes.
std::string IniUnquote(std::string_view v);

}  // namespace winsys
