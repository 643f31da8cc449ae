// File and folder routines of the shell: listing files by mask, clearing and
// recreating folders, reading a whole file, the shell's temporary folder, and
// the escape of texts the shell writes into XML files.
#pragma once
#include <string>
#include <vector>

namespace harrowport {

// Appends folder + "/" + name of every file (not folder) of the folder that
// matches the mask ("" means every file). A mask with a plain extension
// keeps only files of exactly that extension, ignoring case.
void SearchFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list,
                 bool clearList);
// Deletes everything below the folder, depth first, and the folder itself
// when it was empty. False when the folder does not exist or cannot be listed.
bool ClearFolderContents(const std::string& folder);
// ClearFolderContents, then removes the folder; false for an empty name.
bool DeleteFolder(const std::string& folder);
// DeleteFolder ignoring errors, then creates the folder with its parents; 1.
int ResetFolder(const std::string& folder);
// The whole file; empty when it is missing or on any error.
void ReadFileText(const std::string& fileName, std::string& text);
// "KVPXTemp/" below the program's folder; "Temp/" there when it cannot be
// created. With a trailing '/'.
void GetShellTempDir(std::string& folder);
// The text as XML attribute or element content: markup characters and
// line breaks as references; other control characters (which XML cannot
// hold) are left out.
std::string XmlEscape(const std::string& text);

}  // namespace harrowport
