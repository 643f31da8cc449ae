// Configuration routines of the shell: enciphered configuration and function
// files, the window title, the static area code, the shared common and
// cookie INI files, command-line parameters and the start parameters of
// automatic login kept in the main-frame bag.
#pragma once
#include <string>
#include <vector>

namespace harrowport {

// Reads a configuration file stored enciphered under the installation's
// configuration key; 1 with the plain text, 0 with the error text
// ("该文件不存在！" for a missing file). An empty name answers 0 and leaves
// both outputs as they were.
int LoadEncryptConfig(const std::string& fileName, std::string& plain, std::string& error);
// The same for a function configuration file. The plain text passes through
// a private (0600) temporary in the user's runtime folder, removed on every
// path; every exception is swallowed (0).
int LoadEncryptFuncFile(const std::string& fileName, std::string& plain, std::string& error);

// Title of the portal window: custom skin "AppTitle", then the micro
// portal's or the portal's individuation "AppTitle", then SysCofig /
// FrameDisplay, default "Mirova".
void GetAppTitle(std::string& title);
// StaticInfo/areaCode of "AppComs/Main/OrvixStatic.cfg" as four characters
// (44 -> 4400, 144 -> 4400, 4403 stays); empty for any other length or error.
void GetStaticAreaCode(std::string& areaCode);
// "Corvane/Common/QOXCommon.ini" on the system drive.
void GetQoxCommonIniFile(std::string& fileName);
bool WriteQoxCommonIniValue(const std::string& section, const std::string& key, const std::string& value);
// "cookie.ini" in the program folder.
bool WriteCookieIniValue(const std::string& section, const std::string& key, const std::string& value);

// The program's arguments, program name excluded. Read from the process
// unless the program entry has set them.
std::vector<std::string> GetShellArguments();
void SetShellArguments(std::vector<std::string> args);
// The first non-empty value of name among the arguments, each read as a
// parameter text; empty when none has it.
void GetCmdLineParam(const std::string& name, std::string& value);
// Stores every name=value item as the main-frame string "DLCS_<name>". With
// replace, earlier "DLCS_" values go and only the text counts; without, the
// arguments come first and the text is appended.
void LoadDLCSParams(const std::string& text, bool replace);

}  // namespace harrowport
