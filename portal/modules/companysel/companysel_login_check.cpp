// The login-time company checks and the installation's fitness test with
// the upgrade it may start.
#include "portal/modules/companysel/companysel_login_check.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/window.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/companysel/companysel_outside.h"
#include "portal/modules/infra/company_list_json.h"
#include "portal/modules/infra/file_utils.h"
#include "portal/modules/login/login_ca_validate.h"
#include "portal/modules/login/login_state.h"

namespace keelhub {
namespace {

std::atomic<bool> g_checkDemandsExit{false};
std::mutex g_checkExitLock;
std::string g_checkExitMessage;
std::mutex g_envCheckLock;
bool g_envCheckDone = false;

int64_t CheckMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The text with the first two "%s" replaced by the two values.
std::string CheckFormat2(std::string text, const std::string& first, const std::string& second) {
    for (const std::string* v : {&first, &second}) {
        size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, *v);
    }
    return text;
}

// The three numeric parts of a version text ("V5.2.000", "6.10.0"); false
// when it is not a three-part version with parts of 0 to 999.
bool CheckVersionParts(const std::string& text, int parts[3]) {
    const std::string normal = portal::NormalizeVersionText(text);
    if (normal.empty()) return false;
    return std::sscanf(normal.c_str() + 1, "%d.%d.%d", &parts[0], &parts[1], &parts[2]) == 3;
}

// Compared part by part as numbers (a text comparison puts 6.10.0 before 6.9.0).
int CheckCompareVersions(const int a[3], const int b[3]) {
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

bool CheckAnswerHasUrls(const std::string& answer) {
    try {
        auto j = nlohmann::json::parse(answer);
        return j.is_object() && j.contains("urls") && j["urls"].is_array() && !j["urls"].empty();
    } catch (const std::exception&) {
        return false;
    }
}

std::string CheckCompanyZsid(const std::string& nsrsbh) {
    std::string error;
    auto con = basalt::GetDBConnection("MainAppCon", error);
    const char* sql = "SELECT ZSID FROM Orvix_QYKZXX WHERE QYSBH=?";
    if (!con) {
        basalt::WriteDebugLog("ExecADOQueryMsg err: " + error + ";sql:" + sql);
        return {};
    }
    auto q = con->CreateQuery();
    if (!q->Open(sql, {nsrsbh})) {
        basalt::WriteDebugLog("ExecADOQueryMsg err: " + q->LastError() + ";sql:" + sql);
        return {};
    }
    return q->Eof() ? std::string() : q->Field(0)->AsString();
}

// The tax numbers of every company (type "10") of the account service,
// joined by ",".
std::string CheckAllNsrsbhList(std::string* firstNsrsbh, std::string* firstQyid) {
    std::string json, params = portal::SetFuncParamsValue("", "qyType", "10");
    if (GetOrvixAccountImp()->GetCompanyList(json, params) != 0) return {};
    std::string joined;
    try {
        auto list = nlohmann::json::parse(json);
        if (!list.is_array()) return {};
        for (const auto& e : list) {
            if (!e.is_object()) continue;
            const std::string n = e.value("nsrsbh", std::string());
            if (n.empty()) continue;
            if (firstNsrsbh && firstNsrsbh->empty()) {
                *firstNsrsbh = n;
                if (firstQyid) *firstQyid = e.contains("qyid") ? (e["qyid"].is_string() ? e["qyid"].get<std::string>()
                                                                                         : e["qyid"].dump())
                                                               : std::string();
            }
            joined += (joined.empty() ? "" : ",") + n;
        }
    } catch (const std::exception&) {
    }
    return joined;
}

}  // namespace

bool CompanyCheckDemandsExit() { return g_checkDemandsExit.load(); }
std::string CompanyCheckExitMessage() {
    std::lock_guard<std::mutex> lock(g_checkExitLock);
    return g_checkExitMessage;
}
void ClearCompanyCheckExit() {
    std::lock_guard<std::mutex> lock(g_checkExitLock);
    g_checkDemandsExit = false;
    g_checkExitMessage.clear();
}

std::string OnlineLoginCompanyListText() {
    std::string text = basalt::GetMainFrameDataVO()->getStringParameter("onLineLoinQyList", "");
    if (text.empty()) {
        const std::string file = winsys::ToNativePath(winsys::IncludeTrailingSlash(basalt::GetAppPath()) +
                                                      "Data/loginQylist.json");
        text = portal::LoadStrFromFile(file);
    }
    return text;
}

bool IsCompanyInOnlineList(const std::string& nsrsbh) {
    const std::string json = OnlineLoginCompanyListText();
    portal::TCompanyAllInfoList list;
    if (!portal::JsonToCompanyAllInfoList(json, list)) {
        basalt::WriteDebugLog("服务端企业列表格式转化失败 QyJson: " + json);
        return false;
    }
    const std::string zsid = CheckCompanyZsid(nsrsbh);
    basalt::WriteDebugLog("获取到当前企业[" + nsrsbh + "]对应的登记序号为[" + zsid + "]");
    for (const auto& e : list) {
        if (winsys::SameText(e.main.base.QYSBH.Get(), nsrsbh)) return true;
        if (!zsid.empty() && winsys::SameText(e.main.base.QYDJXH.Get(), zsid)) return true;
    }
    return false;
}

bool LoadCheckCompanyOnLogin(const std::string& qyid, const std::string& nsrsbh, const std::string& qymc,
                             std::string& params) {
    ClearCompanyCheckExit();
    auto refuse = [&params](const std::string& text) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", text);
        return false;
    };
    // 1. The declaration-password login.
    if (orvix::GetIndividuationValue("CheckLoginBySbmm", "0") == "1") {
        basalt::GetMainFrameDataVO()->setStringParameter("SelectQYSBH", nsrsbh);
        std::string message;
        if (!CompanySelSbmmLogin(message)) return refuse(message.empty() ? "申报密码登录失败。" : message);
    }
    // 2. The CA check, except in the A03 frame.
    if (orvix::GetFrameAppCode() != "A03") {
        std::string caParams = portal::SetFuncParamsValue("", "NeedCANoticeForce", "1");
        const int ca = ValidateCACompanyRun(nsrsbh, caParams);
        if (ca == -1) {
            std::string text = portal::GetFuncParamsValue(caParams, "ResultMsgStr");
            return refuse(text.empty() ? "CA验证已取消。" : text);
        }
        if (ca == 1) {
            std::string text = portal::GetFuncParamsValue(caParams, "ResultMsgStr");
            if (text.empty()) text = "CA验证不通过！";
            basalt::InfoMsgBox(text, 0x30);
            return refuse(text);
        }
    }
    // 3. Certificate logins may only take a company the online list binds.
    const std::string authMode = GetLoginUserConfigParam("LoginInfo", "AuthMode", "");
    if ((authMode == "GRYH" || authMode == "DWYH") && !IsCompanyInOnlineList(nsrsbh)) {
        std::string text;
        if (authMode == "GRYH")
            text = orvix::GetIndividuationValue(
                "GRYHLoginErrMsg", "当前用户未绑定[%s|%s]，登录失败！请联系服务单位，纳税服务热线：12366");
        else
            text = orvix::GetIndividuationValue("DWYHLoginErrMsg",
                                                "[%s|%s]未在本地添加，登录失败！请确认插入的CA是否正确");
        text = CheckFormat2(text, qymc, nsrsbh);
        text = portal::ReplaceStrCase(text, "%QYSBH%", nsrsbh, false);
        text = portal::ReplaceStrCase(text, "%QYMC%", qymc, false);
        basalt::InfoMsgBox(text, 0x30);
        return refuse(text);
    }
    // 4. The installation must be fit to work with the company.
    const int64_t envStart = CheckMillisNow();
    std::string message;
    if (!CheckEnvironmentOnLogin(qyid, nsrsbh, message)) {
        {
            std::lock_guard<std::mutex> lock(g_checkExitLock);
            g_checkDemandsExit = true;
            g_checkExitMessage = message;
        }
        return refuse(message);
    }
    params = portal::SetFuncParamsValue(params, "LoadCheckCompanyOnLoginTime",
                                        std::to_string(CheckMillisNow() - envStart));
    // The checks' status text ("正在检测升级…") goes with them.
    basalt::CloseSplash();
    orvix::TraceTimeConsumeEx("    RedoCheckCompanyOnLogin");
    return true;
}

bool CheckEnvironmentOnLogin(const std::string& qyid, const std::string& nsrsbh, std::string& message) {
    std::string required;
    if (CheckCurEnvironmentIsOK(required)) return true;
    switch (CheckUpgradeForLogin()) {
        case 1: {
            const std::string upgrade = "LoginQysbh=" + nsrsbh + ";LoginQyId=" + qyid;
            try {
                const int r = CompanySelUpgradeApp(upgrade);
                if (r != 0) basalt::WriteDebugLog("UpgradeApp ERR:[" + std::to_string(r) + "] ");
            } catch (const std::exception& e) {
                basalt::WriteDebugLog(std::string(" UpgradeApp :Exception [") + e.what() + "] ");
            }
            return true;
        }
        case 2: {
            std::string text = orvix::GetIndividuationValue("checkEnvTips", "您的软件版本低于%s，需升级到此版本才能运行。");
            text = CheckFormat2(text, required, "");
            basalt::InfoMsgBox(text, 0x30);
            message = text;
            return false;
        }
        default:
            // No upgrade to be had: the main window, when one stands (a
            // re-login), offers the manual upgrade before the program ends.
            if (const winsys::HWND main = basalt::GetMainFrameHandle())
                winsys::SendMessage(main, kForcedEndMessage, 0, 0);
            message = "获取升级信息失败，当前软件版本低于" + required + "，无法继续运行。";
            return false;
    }
}

void ResetEnvironmentCheck() {
    std::lock_guard<std::mutex> lock(g_envCheckLock);
    g_envCheckDone = false;
}

bool CheckCurEnvironmentIsOK(std::string& requiredVersion) {
    {
        std::lock_guard<std::mutex> lock(g_envCheckLock);
        if (g_envCheckDone) return true;
        g_envCheckDone = true;
    }
    if (!basalt::IsRunAtTavrin()) return true;
    basalt::WriteDebugLog("begin CheckCurEnvironmentIsOK ");
    bool fit = true;
    try {
        std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
        if (const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo()) codes.push_back(frame->appCode);
        for (const std::string& code : codes) {
            const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code);
            if (!info && basalt::GetMainFrameInfo() && winsys::SameText(basalt::GetMainFrameInfo()->appCode, code))
                info = basalt::GetMainFrameInfo();
            if (!info || basalt::GetSubAppIndividuationParam(code, "CheckEnv", "0") != "1") continue;
            const std::string configured = basalt::GetSubAppUserConfigParam(code, "upgradeinfo", "Version", "");
            int local[3], wanted[3];
            if (!CheckVersionParts(info->version, local) || !CheckVersionParts(configured, wanted)) continue;
            if (CheckCompareVersions(local, wanted) < 0) {
                fit = false;
                requiredVersion = portal::NormalizeVersionText(configured);
                basalt::WriteDebugLog("子系统[name:" + info->appName + ",code:" + code + "]发现本地数据库版本号[" +
                                      portal::NormalizeVersionText(info->version) + "],用户配置文件中的版本[" +
                                      requiredVersion + "]号小,须强制升级");
                break;
            }
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("CheckCurEnvironmentIsOK err :") + e.what());
        fit = true;
    }
    basalt::WriteDebugLog("end CheckCurEnvironmentIsOK");
    return fit;
}

int CheckUpgradeForLogin() {
    basalt::SplashStatus("正在检测升级，请稍候。");
    std::string answer, message;
    if (CompanySelCheckUpgrade("", answer, message) != 0) {
        basalt::WriteDebugLog("CheckUpgrade  获取升级信息失败。");
        return 0;
    }
    if (CheckAnswerHasUrls(answer)) {
        basalt::WriteDebugLog("CheckUpgrade  发现新版本");
        return 1;
    }
    basalt::WriteDebugLog("CheckUpgrade  当前已经是最新版");
    return 2;
}

bool CheckIndivSubAppUpgrade(const std::string& codes, std::string& message) {
    basalt::WriteDebugLog("begin CheckIndivSubAppUpgrade ");
    bool result = false;
    try {
        std::vector<std::string> lines;
        portal::SplitStrToList(codes, lines, '\n');
        std::string products;
        for (std::string code : lines) {
            code = winsys::Trim(code);
            const basalt::SubAppInfo* info = code.empty() ? nullptr : basalt::GetpSubAppInfo(code);
            if (!info || basalt::GetSubAppIndividuationParam(code, "IndivUpgrade", "0") != "1") continue;
            products += info->productCode + "=" + info->version + ";";
        }
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        std::string qyid = company->getStringParameter("QYID", "");
        std::string nsrsbh = company->getStringParameter("QYSBH", "");
        std::string firstNsrsbh, firstQyid;
        const std::string all = CheckAllNsrsbhList(&firstNsrsbh, &firstQyid);
        if (qyid.empty()) {
            qyid = firstQyid;
            nsrsbh = firstNsrsbh;
        }
        if (qyid.empty()) {
            qyid = "0";
            nsrsbh = "000000000000000";
        }
        // The update check for this tax number and these products only.
        std::string request = portal::SetFuncParamsValue("", "SWJG_DM", DoGetCompSWJGDM(qyid));
        request = portal::SetFuncParamsValue(request, "nsrsbhlist", all);
        request = portal::SetFuncParamsValue(request, "cpxllx", orvix::GetFrameAppCode());
        request = portal::SetFuncParamsValue(request, "gdsVer", std::to_string(GetFrameInnerVer()));
        std::string answer;
        const int r = CompanySelCheckUpdateInfo(nsrsbh, products, request, answer, message);
        if (r != 0) {
            basalt::WriteDebugLog("CheckUpgrade  检测升级失败.CheckUpdateInfo Ret:" + std::to_string(r));
            if (message.empty()) message = "检测升级失败。";
            result = false;
            // An installation without the update component (or without the
            // buffers) must not end the program: there is nothing to ask. A
            // failure the component reports ends it, once the main window
            // has offered the manual upgrade.
            if (r != kUpgradeCheckNoAnswer) {
                if (const winsys::HWND main = basalt::GetMainFrameHandle())
                    winsys::SendMessage(main, kForcedEndMessage, 0, 0);
                winsys::TerminateOwnProcess(0);
            }
        } else if (CheckAnswerHasUrls(answer)) {
            basalt::WriteDebugLog("CheckUpgrade  发现新版本");
            try {
                CompanySelUpgradeApp("");
            } catch (const std::exception& e) {
                basalt::WriteDebugLog(std::string(" UpgradeApp :Exception [") + e.what() + "] ");
            }
            message = "发现新版本，正在升级。";
            result = false;
        } else {
            basalt::WriteDebugLog("CheckUpgrade  当前已经是最新版");
            result = true;
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("CheckIndivSubAppUpgrade err :") + e.what());
        message = e.what();
        result = false;
    }
    basalt::WriteDebugLog("end CheckIndivSubAppUpgrade");
    return result;
}

}  // namespace keelhub
