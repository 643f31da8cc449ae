// Company-information routines of the login and operator code, and the
// stand-ins of the company selection's routines.
#include "portal/modules/company/company_info.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/orvix_account.h"

namespace keelhub {
namespace {

std::string CurrentUserConfigFile() {
    std::string code;
    basalt::GetCurSubAppCode(code);
    // Without a current sub-application the main frame's code selects the file. Readers and
    // writers share this choice, so a value is read back from where it was written as long as the
    // current sub-application stays the same.
    if (code.empty()) code = GetMainAppCode();
    return basalt::GetSubAppUserConfigFile(code);
}

// Appends to the list without clearing it, so callers pass an empty one. False means the text is
// not a JSON array; an empty array is a success with no companies.
bool ParseCompanyList(const std::string& json, TCompanyBaseInfoList& list) {
    auto array = nlohmann::json::parse(json, nullptr, false);
    if (!array.is_array()) return false;
    for (const auto& item : array) {
        if (!item.is_object()) continue;
        auto text = [&](const char* key) {
            auto it = item.find(key);
            // Only JSON strings are accepted: a numeric "qyid":12 gives an empty text, not "12".
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // The cuts count GBK bytes, not UTF-8 bytes, and apply the limits noted at the fields of
        // the struct.
        list.push_back({winsys::CutToGbkBytes(text("qyid"), 20), winsys::CutToGbkBytes(text("nsrsbh"), 30),
                        winsys::CutToGbkBytes(text("qymc"), 80)});
    }
    return true;
}

}  // namespace

std::string GetUserConfigParam(const std::string& section, const std::string& key, const std::string& def) {
    return basalt::ReadIniValueStr(CurrentUserConfigFile(), section, key, def);
}

bool SetUserConfigParam(const std::string& section, const std::string& key, const std::string& value) {
    const std::string file = CurrentUserConfigFile();
    // The folder is created first because a user's configuration folder may not exist before the
    // first write.
    winsys::ForceDirectories(winsys::ExtractFileDir(winsys::ToNativePath(file)));
    return basalt::WriteIniValueStr(file, section, key, value);
}

std::string GetPrevOperatorID(const std::string& def) {
    std::string value = basalt::ReadIniValueStr(CurrentUserConfigFile(), "SysCofig", "PrevOperatorID", "");
    // The default also replaces a stored but empty entry, since an empty text is what the read
    // gives for both cases.
    return value.empty() ? def : value;
}

bool SetPrevOperatorID(const std::string& code) {
    const std::string file = CurrentUserConfigFile();
    winsys::ForceDirectories(winsys::ExtractFileDir(winsys::ToNativePath(file)));
    return basalt::WriteIniValueStr(file, "SysCofig", "PrevOperatorID", code);
}

void GetLoginErrorMsg(int kind, std::string& text) {
    switch (kind) {
        case 0: text = basalt::GetMsgA(104003, "", "", 0); break;
        case 1:
        case 3: text = basalt::GetMsgA(104002, "", "", 0); break;
        case 2: text = basalt::GetMsgA(101000, "", "登录过程发生异常", 0); break;
        default: break;
    }
}

std::string GetMainAppCode() {
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    return frame ? frame->appCode : std::string();
}

bool WriteStrToFile(const std::string& fileName, const std::string& text) {
    const std::string path = winsys::ToNativePath(fileName);
    winsys::ForceDirectories(winsys::ExtractFileDir(path));
    if (!winsys::WriteFileAtomic(path, text)) return false;
    ::chmod(path.c_str(), 0600);
    return true;
}

bool GetUserCompanyList(TCompanyBaseInfoList& list) {
    // Cleared before the service call, so after a failure the caller holds an empty list and not
    // the previous one.
    list.clear();
    auto account = GetOrvixAccountImp();
    const std::string mainID = basalt::GetUserInfoVO()->getStringParameter("MAINID", "");
    const std::string edition = basalt::GetAppVerTypeCode();
    std::string json, params;
    int result;
    if (edition == "50") {
        params = portal::SetFuncParamsValue("", "qyType", "10");
        result = account->GetAccountCompanyList(mainID, json, params);
    } else if (edition == "100") {
        params = portal::SetFuncParamsValue("", "qyType", "10");
        result = account->GetAgentCompanyList(mainID, json, params);
    } else {
        params = portal::SetFuncParamsValue("", "qyType", "10");
        result = account->GetCompanyList(json, params);
    }
    // An answer that is not a JSON array also counts as a failure, even when the service call
    // itself returned 0.
    return result == 0 && ParseCompanyList(json, list);
}

std::string GetQyidByNsrsbh(const std::string& nsrsbh, bool agency) {
    // Type "20" asks for agencies and "10" for ordinary companies, so the same tax number can give
    // a different result depending on the flag.
    std::string params = portal::SetFuncParamsValue("", "qyType", agency ? "20" : "10");
    params = portal::SetFuncParamsValue(params, "nsrsbh", nsrsbh);
    std::string json;
    TCompanyBaseInfoList list;
    // A failed call, an unreadable answer and an unknown tax number all give an empty id. When
    // several companies come back, the first one is taken.
    if (GetOrvixAccountImp()->GetCompanyList(json, params) != 0 || !ParseCompanyList(json, list) || list.empty())
        return {};
    return list.front().qyid;
}

int CallUpgradeApp(char* buffer, size_t bufferSize) {
    (void)buffer;
    (void)bufferSize;
    basalt::WriteDebugLog("[CallUpgradeApp]升级程序未提供");
    return -1;
}

bool IsGuideNeeded(intptr_t appHandle) {
    (void)appHandle;
    const std::string edition = basalt::GetAppVerTypeCode();
    // Editions outside these three get the guide without the account service being asked.
    if (edition != "10" && edition != "50" && edition != "100") return true;
    std::string json;
    std::string params = portal::SetFuncParamsValue("", "qyType", edition == "100" ? "20" : "10");
    TCompanyBaseInfoList list;
    // A failed or unreadable look-up leads to the guide, because no company could be established.
    if (GetOrvixAccountImp()->GetCompanyList(json, params) != 0 || !ParseCompanyList(json, list)) return true;
    // A first company without a tax number counts as not set up. For example, one entry with a
    // qyid but an empty nsrsbh still gives true.
    return list.empty() || list.front().nsrsbh.empty();
}

}  // namespace keelhub
