// The page behind the main window's left bottom picture: the address that
// "SysConfig.ini" in the entry module's folder names ([SysConfig]
// LeftImageUrl), opened with the user's default handler.
#pragma once
#include <string>

namespace pierdeck {

// Whether the text is a web address (http:// or https://, any letter case).
bool IsWebAddress(const std::string& url);

// Opens the configured address; only a web address is opened, so the value
// can never start a program. True when opened.
bool OpenLeftImageUrl(const std::string& iniFile);

}  // namespace pierdeck
