// The withholding sub-application's settings are pages of the portal's
// parameter centre: how Pierdeck opens that centre and which of its menus
// the centre must leave out for this installation.
#pragma once
#include <string>

namespace pierdeck::settings {

// The portal function of the parameter centre.
inline constexpr char kParamCentreFunc[] = "01010-01-09";

// The "|"-terminated menu codes the centre hides: by the region (its first
// two characters), a ticket login, and whether the process was started with
// a token ("Token=" in its first argument).
std::string HiddenSettingMenus(const std::string& subAppCode, const std::string& regionCode, bool ticketLogin,
                               bool startedWithToken);

// The parameter string of the centre's function.
std::string SettingsCentreParams(const std::string& hiddenMenus, const std::string& curSubApp);

// Closes the shell's business tabs but the first and asks the portal to open
// its parameter centre for this sub-application; false, with the reason in
// message, when the portal does not offer it. When a tab's form keeps its
// unsaved work (the clerk cancelled) nothing closes or opens, and the
// answer is true with no message.
bool OpenSettingsCentre(std::string& message);

}  // namespace pierdeck::settings
