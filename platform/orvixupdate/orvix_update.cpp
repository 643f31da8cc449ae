// Stand-in of the outside update component: three entries (login-time
// check, update check, online upgrade) answering from a configured JSON file.
// The restart password arrives as a private file (PwdFile in AppCMDParams),
// which is checked to be the user's own 0600 file, read and removed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"

namespace {

// True when an update service answers: the configured answer file stands in for it.
bool UpdServiceConfigured() { return winsys::FileExists(winsys::InstallRoot() + "AppComs/Main/UpdateAnswer.json"); }

nlohmann::json UpdAnswer() {
    std::string text;
    if (winsys::ReadFileBytes(winsys::InstallRoot() + "AppComs/Main/UpdateAnswer.json", text)) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_object()) return doc;
    }
    return nlohmann::json{{"urls", nlohmann::json::array()}};
}

std::string UpdText(const char* p, int size) {
    if (!p || size <= 0) return {};
    size_t n = 0;
    while (n < static_cast<size_t>(size) - 1 && p[n]) ++n;
    return std::string(p, n);
}

bool UpdPut(char* buffer, int size, const std::string& text) {
    if (!buffer || size <= 0 || text.size() + 1 > static_cast<size_t>(size)) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// Takes over the password file named in the restart parameters: "taken"
// when it was a private file of this user, "refused" otherwise, "none".
std::string UpdTakePasswordFile(const std::string& cmd) {
    size_t at = cmd.find("PwdFile=");
    if (at == std::string::npos) return "none";
    std::string file = cmd.substr(at + 8);
    file = file.substr(0, file.find_first_of("; "));
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 0077) != 0)
        return "refused";
    std::string password;
    winsys::ReadFileBytes(file, password);
    unlink(file.c_str());
    return "taken";
}

void UpdRecord(const std::string& entry, const std::string& nsrsbh, const std::string& products,
               const std::string& params, const std::string& extra) {
    winsys::LogLineTo("OrvixUpdate", winsys::LogLevel::Info,
                      entry + "|nsrsbh=" + nsrsbh + "|products=" + products + "|params=" + params + "|" + extra);
}

}  // namespace

CORVANE_EXPORT int UpdCheckOnLogin(const char* nsrsbh, const char* products, char* params, int paramsSize,
                                   const char* processText) {
    std::string p = UpdText(params, paramsSize);
    std::string pwd = UpdTakePasswordFile(portal::GetFuncParamsValue(p, "AppCMDParams"));
    UpdRecord("login", corvane::ArgString(nsrsbh), corvane::ArgString(products), p,
              "process=" + corvane::ArgString(processText) + "|pwdfile=" + pwd);
    return 0;
}

CORVANE_EXPORT int UpdCheck(const char* nsrsbh, const char* products, char* params, int paramsSize, char* result,
                            int resultSize) {
    std::string p = UpdText(params, paramsSize);
    UpdRecord("check", corvane::ArgString(nsrsbh), corvane::ArgString(products), p, "");
    if (!UpdServiceConfigured()) {
        // No update service to ask: say so rather than report the version as the newest.
        p = portal::SetFuncParamsValue(p, "ResultMsgStr", "未配置升级服务，无法检查是否有新版本。");
        UpdPut(params, paramsSize, p);
        return -1;
    }
    nlohmann::json answer = UpdAnswer();
    nlohmann::json reply{{"urls", answer.contains("urls") ? answer["urls"] : nlohmann::json::array()}};
    if (!UpdPut(result, resultSize, reply.dump())) return -1;
    return 0;
}

CORVANE_EXPORT int UpdOnlineUpgrade(const char* nsrsbh, const char* products, char* params, int paramsSize,
                                    const char* processText) {
    std::string p = UpdText(params, paramsSize);
    std::string pwd = UpdTakePasswordFile(portal::GetFuncParamsValue(p, "AppCMDParams"));
    UpdRecord("upgrade", corvane::ArgString(nsrsbh), corvane::ArgString(products), p,
              "process=" + corvane::ArgString(processText) + "|pwdfile=" + pwd);
    nlohmann::json answer = UpdAnswer();
    int result = answer.value("upgradeResult", 0);
    if (answer.contains("NeedDownLoadErrHint") && answer["NeedDownLoadErrHint"].is_string())
        p = portal::SetFuncParamsValue(p, "NeedDownLoadErrHint", answer["NeedDownLoadErrHint"].get<std::string>());
    if (!UpdPut(params, paramsSize, p)) return -1;
    return result;
}
