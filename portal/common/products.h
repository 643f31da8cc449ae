// Other installed products and programs of the maker: install paths from
// "installpath.ini" or the key store, the stand-alone browser program, the
// parameters of the data-management tools program, and small text helpers.
#pragma once
#include <string>

namespace portal {

// The program file of a product: from the install-path file's section of the
// product key ("AppPath" + "FileName"), else from the key store
// "Software\Corvane\<product key>"; the default when neither names an
// existing file. The answer is a path on disk.
std::string GetInstallPath(const std::string& productKey, const std::string& def);
// The install-path file: "\Corvane\common\installpath.ini" on the system drive.
std::string InstallPathFile();
// Registers a product's program file for the maker's other programs: the
// install-path file's section of the product code gets "AppPath" (the
// file's folder), "FileName" and, when given, "Version" - what
// GetInstallPath reads back.
bool WriteProductFilename(const std::string& productCode, const std::string& path, const std::string& version);

// (The module library offers it; nothing in this program opens the
// stand-alone browser this way yet, so only its tests call it.)
// Starts the stand-alone browser program with "CEF" (or "IE"), the URL (blanks
// as %20, an offline page appended as "#Qox_OffLinePage=<page>") and the extra
// arguments. 0 when the program is not found, else 1 whatever the start gives.
// The shell starts that program through its own web module, so only tests
// call this one.
int OpenBrowserProcess(const std::string& url, const std::string& offlinePage, bool useIE,
                       const std::string& extraArgs);
// Where the browser program is looked for, in order: the maker's shared
// browser folder on the system drive, then the installation's own helper
// (Glimmerby in the program folder).
std::string SharedBrowserProgram();
std::string LocalBrowserProgram();
// The first of those that exists, as a file path; empty when neither does.
std::string CompanionBrowserProgram();

// The data-management tools program's parameter string. The tools program
// does not ship, so only the tests build it.
std::string BuildDataMgrParams(bool autoBackup, const std::string& params);

// "True" or "False": an empty or blank text takes the default; "1", "-1" and
// "True" (any case) are true.
std::string NormalizeBoolStr(const std::string& text, const std::string& def);
// A new random GUID as text without braces (36 characters, upper case).
std::string CreateGuidStr();

// A stored program name ("X.exe") as the file on disk: the mapped path, or
// the same without ".exe"; empty when neither exists.
std::string FindProgramFile(const std::string& stored);

}  // namespace portal
