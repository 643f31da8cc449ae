// Basalt's records of partner applications (other makers' programs offered
// as entries of the portal's bars and menus) and the application code of the
// running frame, which decides which partners belong to it.
#pragma once
#include <string>
#include <vector>

namespace basalt {

struct ThirdAppInfo {
    std::string name;
    std::string appCode;
    bool visible = false;
    std::string iconFile;
    // "NAME=value" items separated by ";" (BELONGCHILDVIEW, DISPLAYINDEX, ...).
    std::string params;
    // The frame application codes the partner belongs to, separated by ",".
    std::string frameAppCodes;
};

// Adds or replaces the record of its code (codes compare ignoring case);
// the list keeps the order of first registration.
void Register3rdAppInfo(ThirdAppInfo info);
void Clear3rdAppInfos();
// Appends the codes of all partner applications, in registration order.
void GetALL3rdAppCodeList(std::vector<std::string>& codes);
// A copy of the record of a code; false when none.
bool Getp3rdAppInfo(const std::string& appCode, ThirdAppInfo& info);

// The application code of the running frame (gsFrameAppCode); empty until set.
std::string GetFrameAppCode();
void SetFrameAppCode(const std::string& code);

}  // namespace basalt
