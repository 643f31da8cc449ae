// INI files with the Windows profile routines' rules, stored in GBK and
// rewritten whole by way of a temporary file.
#include "platform/winsys/ini_file.h"

#include <map>
#include <mutex>

#include "platform/winsys/file_lock.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace winsys {
namespace {

// Writers in one process take turns per file.
std::mutex& FileMutex(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, std::mutex> mutexes;
    std::lock_guard<std::mutex> lock(guard);
    // The guard covers the lookup because it may insert. Map entries keep their place and are
    // never erased, so the reference stays valid after the guard is released.
    return mutexes[path];
}

// A read-modify-write of a file: the threads of this process by a mutex,
// other processes by an flock on "<file>.lock" beside it (the file itself is
// replaced by each write, so it cannot carry the lock).
class WriteLock {
public:
    // A thread that holds this must not take it again for the same path, as the mutex is not
    // recursive; that is why WriteStringOnce calls StoreValue and not WriteString.
    explicit WriteLock(const std::string& path) : guard_(FileMutex(path)), file_(path + ".lock") {}
    // When false, the callers give up the write and leave the file untouched.
    bool ok() const { return file_.ok(); }

private:
    // Declared before file_, so the mutex is taken first and released last: threads of this
    // process queue here, and only one at a time waits for the flock.
    std::lock_guard<std::mutex> guard_;
    FileLock file_;
};

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Why a section, key or value cannot be written as one line of its own
// meaning (it would end its line or be read as something else); empty when
// it can.
std::string RefuseReason(std::string_view section, std::string_view key, std::string_view value) {
    // Parse ends the name at the first ']', so "[a]b]" would be read back as section "a".
    if (HasLineBreak(section) || section.find(']') != std::string_view::npos)
        return "section name holds a line break or ']'";
    // Parse trims a line before it looks at the first character, so a key of " ;x" would turn into
    // a comment; the test therefore uses the trimmed key.
    const std::string k = Trim(key);
    // Parse splits at the first '=', so key "a=b" with value "c" would come back as key "a" with
    // value "b=c". A value may hold '='.
    if (HasLineBreak(key) || key.find('=') != std::string_view::npos)
        return "key holds a line break or '='";
    if (!k.empty() && (k.front() == '[' || k.front() == ';'))
        return "key starts with '[' or ';'";
    if (HasLineBreak(value)) return "value holds a line break";
    return {};
}

}  // namespace

// Takes off one pair of equal quotes. A lone quote or a mixed pair stays as it is, and "" gives an
// empty text.
std::string IniUnquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

// Reads nothing yet. The reading methods load the file afresh at each call, so they see what other
// processes have written since.
IniFile::IniFile(std::string_view path, IniEncoding enc) : path_(ToNativePath(path)), enc_(enc) {}

// Each line keeps its raw text beside what was parsed from it. Store writes the raw texts, so
// comments, unknown lines and spacing survive a rewrite.
std::vector<IniFile::Line> IniFile::Parse(std::string_view text) {
    // A byte order mark left in place would hide the '[' or ';' that starts the first line.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Line> lines;
    for (std::string& raw : Split(text, '\n')) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        Line l;
        l.raw = raw;
        std::string t = Trim(raw);
        if (t.empty() || t[0] == ';') {
            l.kind = Line::Other;
        } else if (t[0] == '[') {
            size_t close = t.find(']');
            l.kind = Line::Section;
            // Without a closing bracket the rest of the line is the name. In "[abc]" the bracket
            // is at 4, so 3 characters are taken from position 1.
            l.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else {
            size_t eq = t.find('=');
            if (eq == std::string::npos) {
                l.kind = Line::Other;
            } else {
                l.kind = Line::Pair;
                // Only the first '=' counts: "a = b=c" gives name "a" and value "b=c".
                l.name = Trim(t.substr(0, eq));
                l.value = Trim(t.substr(eq + 1));
            }
        }
        lines.push_back(std::move(l));
    }
    // A final newline leaves one empty line behind; drop it so rewrites are stable.
    if (!lines.empty() && lines.back().raw.empty() && lines.back().kind == Line::Other) lines.pop_back();
    return lines;
}

std::vector<IniFile::Line> IniFile::Load() const {
    std::string bytes;
    // A file that cannot be read gives no lines, so the readers answer their defaults.
    if (!ReadFileBytes(path_, bytes)) return {};
    if (enc_ == IniEncoding::Gbk) {
        // A file saved as UTF-8 with a BOM is read as such.
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return Parse(bytes);
        return Parse(GbkToUtf8(bytes));
    }
    return Parse(bytes);
}

// Replaces the whole file, so the caller must hold the WriteLock from its Load until this returns.
// Line ends become CRLF, and with Gbk a file that was read as UTF-8 goes back as GBK without its
// mark.
bool IniFile::Store(const std::vector<Line>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l.raw;
        text += "\r\n";
    }
    if (enc_ == IniEncoding::Gbk) text = Utf8ToGbk(text);
    // A write that changes nothing leaves the file as it is: a new file
    // beside it costs the start of the program milliseconds for each of its
    // settings written again unchanged.
    if (std::string current; ReadFileBytes(path_, current) && current == text) return true;
    // A bare file name has no folder part and means the current folder. A missing folder is a
    // failure; it is not created here.
    if (!DirectoryExists(ExtractFileDir(path_).empty() ? "." : ExtractFileDir(path_))) return false;
    return WriteFileAtomic(path_, text);
}

// The first match in file order wins, and later sections of the same name are searched too. A key
// that is present with an empty value gives an empty text, not def.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    bool in = false;
    for (const auto& l : Load()) {
        if (l.kind == Line::Section) in = SameText(l.name, section);
        else if (in && l.kind == Line::Pair && SameText(l.name, key)) return IniUnquote(l.value);
    }
    return std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    std::string v = ReadString(section, key, "");
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        // "0x1F" gives 31. stol throws when no hex digit follows the prefix or the number is too
        // large, and def is returned.
        try { return static_cast<int>(std::stol(v.substr(2), nullptr, 16)); } catch (...) { return def; }
    }
    return StrToIntDef(v, def);
}

// Any number other than 0 is true, so 2 is as well; the default passes through as 1 or 0.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    double d;
    return TryStrToFloat(ReadString(section, key, ""), d) ? d : def;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Written raw, a line break would add keys or sections of the writer's
    // choosing; such a write is refused and the file left as it is.
    if (std::string why = RefuseReason(section, key, value); !why.empty()) {
        LogFailure("IniFile", "WriteString", "refused [" + ExtractFileName(path_) + "]: " + why);
        return false;
    }
    // Held over both load and store, so a change made by another writer in between cannot be lost.
    WriteLock lock(path_);
    if (!lock.ok()) return false;
    return StoreValue(section, key, value);
}

// Answers the value that holds after the call: the one already there, or the new one once stored.
// Empty means it was refused or could not be written.
std::string IniFile::WriteStringOnce(std::string_view section, std::string_view key, std::string_view value) {
    if (std::string why = RefuseReason(section, key, value); !why.empty()) {
        LogFailure("IniFile", "WriteStringOnce", "refused [" + ExtractFileName(path_) + "]: " + why);
        return {};
    }
    WriteLock lock(path_);
    if (!lock.ok()) return {};
    // Looked up under the lock, so of several processes that start together the first one's value
    // stands and the others get it. A key with an empty value counts as not set.
    if (std::string kept = ReadString(section, key, ""); !kept.empty()) return kept;
    return StoreValue(section, key, value) ? std::string(value) : std::string();
}

// Takes no lock of its own; the caller must hold it.
bool IniFile::StoreValue(std::string_view section, std::string_view key, std::string_view value) {
    auto lines = Load();
    SetValue(lines, section, key, value);
    return Store(lines);
}

// Changes only the lines in memory; nothing reaches the disk until Store.
void IniFile::SetValue(std::vector<Line>& lines, std::string_view section, std::string_view key,
                       std::string_view value) {
    bool in = false;
    long sectionAt = -1;
    long lastPairInSection = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto& l = lines[i];
        if (l.kind == Line::Section) {
            if (in) break;  // the first matching section is the one Windows uses
            in = SameText(l.name, section);
            if (in) sectionAt = static_cast<long>(i);
        } else if (in && l.kind == Line::Pair) {
            if (SameText(l.name, key)) {
                // Keeps the file's spelling of the key but not the spaces round '=': setting
                // "timeout" to 7 turns "Timeout = 5" into "Timeout=7".
                l.raw = l.name + "=" + std::string(value);
                l.value = std::string(value);
                return;
            }
            // Remembered so that a new key goes right behind the last pair, ahead of blank lines
            // or comments that close the section.
            lastPairInSection = static_cast<long>(i);
        }
    }
    Line nl;
    nl.kind = Line::Pair;
    nl.name = std::string(key);
    nl.value = std::string(value);
    nl.raw = nl.name + "=" + nl.value;
    // No such section yet: it is added at the end of the file with the pair below it.
    if (sectionAt < 0) {
        Line sl;
        sl.kind = Line::Section;
        sl.name = std::string(section);
        sl.raw = "[" + sl.name + "]";
        lines.push_back(sl);
        lines.push_back(nl);
    } else {
        long at = lastPairInSection >= 0 ? lastPairInSection : sectionAt;
        lines.insert(lines.begin() + at + 1, nl);
    }
}

bool IniFile::WriteStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values) {
    // All values are checked before anything is written, so one refused value leaves the whole set
    // unwritten. The rest then goes out in a single Store.
    for (const auto& [key, value] : values)
        if (std::string why = RefuseReason(section, key, value); !why.empty()) {
            LogFailure("IniFile", "WriteStrings", "refused [" + ExtractFileName(path_) + "]: " + why);
            return false;
        }
    WriteLock lock(path_);
    if (!lock.ok()) return false;
    auto lines = Load();
    for (const auto& [key, value] : values) SetValue(lines, section, key, value);
    return Store(lines);
}

// Goes through WriteString, so the section and key are checked and the lock is taken there.
bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const {
    for (const auto& l : Load())
        if (l.kind == Line::Section && SameText(l.name, section)) return true;
    return false;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    bool in = false;
    for (const auto& l : Load()) {
        if (l.kind == Line::Section) in = SameText(l.name, section);
        else if (in && l.kind == Line::Pair && SameText(l.name, key)) return true;
    }
    return false;
}

// A name that occurs twice is listed once, in its first spelling and place.
std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> out;
    for (const auto& l : Load()) {
        if (l.kind != Line::Section) continue;
        bool dup = false;
        for (const auto& s : out) if (SameText(s, l.name)) { dup = true; break; }
        if (!dup) out.push_back(l.name);
    }
    return out;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> out;
    for (auto& kv : ReadSectionValues(section)) out.push_back(kv.first);
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    bool in = false;
    for (const auto& l : Load()) {
        if (l.kind == Line::Section) in = SameText(l.name, section);
        else if (in && l.kind == Line::Pair) {
            bool dup = false;
            // The first of several equal keys is kept, the same one ReadString would return.
            for (const auto& kv : out) if (SameText(kv.first, l.name)) { dup = true; break; }
            if (!dup) out.emplace_back(l.name, IniUnquote(l.value));
        }
    }
    return out;
}

bool IniFile::EraseSection(std::string_view section) {
    if (!SectionExists(section)) return true;  // nothing to change, nothing to lock
    WriteLock lock(path_);
    if (!lock.ok()) return false;
    auto lines = Load();
    std::vector<Line> kept;
    bool in = false, changed = false;
    // The flag holds until the next section line, so the comments and blank lines inside go as
    // well. Every section of that name is removed, not just the first.
    for (auto& l : lines) {
        if (l.kind == Line::Section) in = SameText(l.name, section);
        if (in) { changed = true; continue; }
        kept.push_back(std::move(l));
    }
    // Unchanged when another writer removed the section between the check above and the lock.
    return changed ? Store(kept) : true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (!ValueExists(section, key)) return true;  // nothing to change, nothing to lock
    WriteLock lock(path_);
    if (!lock.ok()) return false;
    auto lines = Load();
    bool in = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Searched again because the first check ran without the lock and the lines may have
        // changed since.
        if (lines[i].kind == Line::Section) in = SameText(lines[i].name, section);
        else if (in && lines[i].kind == Line::Pair && SameText(lines[i].name, key)) {
            lines.erase(lines.begin() + static_cast<long>(i));
            return Store(lines);
        }
    }
    // Reached when the key went away before the lock was held; that is the wanted state, so it
    // counts as success.
    return true;
}

}  // namespace winsys
