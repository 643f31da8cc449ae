// The function codes of each sub-application's menu, as the container read
// them from the application's menu position file; the platform manager of
// the sub-application's services answers them to the menu manager.
#pragma once
#include <string>
#include <vector>

namespace basalt {

// Replaces the menu codes of the sub-application (codes compare ignoring case).
void SetSubAppMenuCodes(const std::string& appCode, std::vector<std::string> codes);
// The codes in file order; empty when the container gave none.
std::vector<std::string> GetSubAppMenuCodes(const std::string& appCode);

}  // namespace basalt
