// The text side of the import wizard: a user's data file read as lines
// (UTF-8 with or without a byte-order mark, else GBK), the header line split
// into fields as the clerk's files are written, and the private copy that
// stands in for a file written with "~~" between its columns.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sheafview {

// The file's lines in UTF-8 (line ends CR LF or LF); false when the file
// cannot be read.
bool ReadImportTextLines(const std::string& fileName, std::vector<std::string>& lines);

// A line blank once its tabs are removed and it is trimmed.
bool IsBlankImportLine(const std::string& line);

// The header line's fields. With a delimiter, fields end only at it (a
// heading with a blank inside stays one heading, and an empty heading keeps
// its place, as the managers read the file's columns), blanks around a
// field are dropped; without one, at every run of blanks and control
// characters. A field in double quotes is taken whole without them (a
// doubled quote inside stands for one); a delimiter at the very end adds an
// empty last field.
std::vector<std::string> SplitImportHeader(const std::string& line, char delimiter);

// For lines whose first non-blank line holds "~~": the lines with every "~~"
// turned into a tab, written to a new private file of the sub-application's
// temporary folder (UTF-8), whose name is answered. The user's file is left
// as it is. Throws when the copy cannot be written.
std::string WriteTabbedImportCopy(const std::vector<std::string>& lines);

// Removes fileName when it is a copy WriteTabbedImportCopy made (true then);
// any other file, the clerk's own above all, is left alone.
bool DropImportCopy(const std::string& fileName);

// Holds the file an import reads; a tabbed copy among them goes when the
// import ends, however it ends.
class TImportCopyGuard {
public:
    explicit TImportCopyGuard(std::string fileName) : fileName_(std::move(fileName)) {}
    TImportCopyGuard(const TImportCopyGuard&) = delete;
    TImportCopyGuard& operator=(const TImportCopyGuard&) = delete;
    ~TImportCopyGuard() { DropImportCopy(fileName_); }

private:
    std::string fileName_;
};

}  // namespace sheafview
