// Gathering the function codes custom roles leave unused. The SQL binds the
// operator and company; a record is reported as handed over only when the
// environment-update component took it.
#include "portal/modules/login/login_unused_funcs.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

#include <exception>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/log.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "portal/common/param_list.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub {
namespace {

TSubAppFuncLister& UnusedFuncLister() {
    static TSubAppFuncLister lister;
    return lister;
}

constexpr char kUnusedConnection[] = "MainAppCon";

// Names of the network interfaces backed by a device (not loopback, bridges
// or tunnels), with their addresses in upper case joined by ",".
std::string UnusedMacAddressList() {
    std::string out;
    DIR* dir = ::opendir("/sys/class/net");
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string base = "/sys/class/net/" + name;
        if (::access((base + "/device").c_str(), F_OK) != 0) continue;
        std::ifstream in(base + "/address");
        std::string address;
        if (!std::getline(in, address) || address.empty()) continue;
        for (char& c : address) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!out.empty()) out += ",";
        out += address;
    }
    ::closedir(dir);
    return out;
}

}  // namespace

void SetSubAppFuncLister(TSubAppFuncLister lister) { UnusedFuncLister() = std::move(lister); }

bool GetCurJSInnerFuncodes(const std::string& operatorCode, const std::string& companyID, std::set<std::string>& scope) {
    const std::string sql =
        "select DISTINCT m1.dydm funcode, m2.dydm subAppCode from Orvix_PRMSMAP m1, Orvix_PRMSMAP m2, Orvix_PRMSMAP m3"
        " where m1.prms_type = '30' and m1.parent_dm = m2.prms_dm and m2.parent_dm = m3.prms_dm"
        " and m2.prms_type = '20' and m3.prms_type = '10' and m3.dydm = ?1"
        " and m3.prms_dm in (select rp.prms_dm from Orvix_ROLEPRMS rp, Orvix_CZYROLE cr"
        " where cr.czy_dm = ?2 and cr.js_dm = rp.js_dm"
        " and rp.js_dm not in ('AUDITOR', 'BUSINESS', 'SYSTEM', '0'))";
    scope.clear();
    basalt::WriteDebugLog("debug GetCurJSInnerFuncodes ---> ExecADOQueryMsg  :Sql:" + sql + " ");
    TSimAdoQuery query;
    std::string error;
    if (!ExecSimAdoQuery(kUnusedConnection, sql, query, error, true, {companyID, operatorCode})) {
        basalt::WriteDebugLog("ExecADOQueryMsg Err:Sql:" + sql + ",Err:" + error);
        return false;
    }
    for (; !query.Eof(); query.Next()) scope.insert(query.FieldByName("funcode")->AsString());
    return true;
}

std::vector<std::string> GatherSubAppCodes() {
    std::vector<std::string> codes;
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    codes.push_back(main ? main->appCode : std::string());
    for (const std::string& code : basalt::GetALLSubAppCodeList()) codes.push_back(code);
    return codes;
}

std::vector<std::string> GetUnAuthFuncodesInJS(const std::set<std::string>& scope) {
    basalt::WriteDebugLog("begin GetUnAuthFuncodesInJS ");
    std::vector<std::string> unused;
    try {
        const std::vector<std::string> codes = GatherSubAppCodes();
        for (size_t i = 0; i < codes.size(); ++i) {
            const basalt::SubAppInfo* info = i == 0 ? basalt::GetMainFrameInfo() : basalt::GetpSubAppInfo(codes[i]);
            if (!info) continue;
            if (i > 0 && !info->enabled) continue;
            if (!UnusedFuncLister()) continue;
            for (const std::string& func : UnusedFuncLister()(codes[i]))
                if (!scope.count(func)) unused.push_back(func);
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("GetUnAuthFuncodesInJS err :") + e.what());
    }
    basalt::WriteDebugLog("end GetUnAuthFuncodesInJS");
    return unused;
}

std::string GetJSName(const std::string& roleCode) {
    const std::string sql = "select js_mc from Orvix_ROLES where js_dm = ?1";
    TSimAdoQuery query;
    std::string error;
    if (!ExecSimAdoQuery(kUnusedConnection, sql, query, error, true, {roleCode})) {
        basalt::WriteDebugLog("GetJSName.ExecADOQueryMsg Err:Sql:" + sql + ",Err:" + error);
        return {};
    }
    return query.Eof() ? std::string() : query.FieldByName("js_mc")->AsString();
}

std::string GetPaddedStaticAreaCode() {
    std::string code =
        winsys::IniFile(basalt::GetAppPath() + "AppComs/Main/OrvixStatic.cfg").ReadString("StaticInfo", "areaCode", "");
    while (code.size() < 16) code += "0";
    return code;
}

std::string JoinDelimited(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        bool quote = false;
        for (unsigned char c : item)
            if (c <= ' ' || c == '"' || c == '|') quote = true;
        if (i) out += "|";
        if (!quote) {
            out += item;
            continue;
        }
        out += '"';
        for (char c : item) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

std::string BuildUnusedFuncodesRecord(const std::string& unusedText, const std::string& subAppText) {
    portal::TDataVO* user = basalt::GetUserInfoVO();
    const std::string role = user->getStringParameter("CZY_LB", "");
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    auto add = [&](const char* key, const std::string& value) {
        params.push_back(nlohmann::ordered_json{{"key", key}, {"value", value}});
    };
    add("UnUsedFuncodes", unusedText);
    add("subAppCodeList", subAppText);
    add("GDSVer", std::to_string(basalt::GetFrameInnerVer()));
    add("UserName", user->getStringParameter("CZY_DM", ""));
    add("JSName", GetJSName(role));
    add("Mac", UnusedMacAddressList());
    add("FrameCode", basalt::GetFrameAppCode());
    add("AreaCode", orvix::GetOrvixStaticParam("Areacode", ""));
    add("IsTavrin", basalt::IsRunAtTavrin() ? "-1" : "0");
    nlohmann::ordered_json body;
    body["body"]["params"]["param"] = params;
    body["body"]["files"]["customField"] = nlohmann::ordered_json::array();
    std::string record = portal::SetParamListValue("", "AppVer", "V1.0.0.0");
    record = portal::SetParamListValue(record, "content", "门户角色信息采集");
    return portal::SetParamListValue(record, "gatherData", body.dump());
}

int PostUnusedFuncodes(const std::string& unusedText, const std::string& subAppText) {
    try {
        const std::string record = BuildUnusedFuncodesRecord(unusedText, subAppText);
        std::string nsrsbh = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
        if (nsrsbh.empty()) nsrsbh = GetPaddedStaticAreaCode();
        std::shared_ptr<orvix::IOrvixEnvUpdate> update = orvix::GetOrvixEnvUpdateObject();
        if (!update) throw std::runtime_error("运行库未提供环境更新组件");
        if (update->DataCollection(nsrsbh, orvix::GetBaseAppProductCode(), record, "Rdcj_CustomJSUnUsedFunc") != 0)
            throw std::runtime_error("环境更新组件未接收采集数据");
        return 0;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string(" GatherOrvixPortalInstallInfo 出现异常[") + e.what() + "],请检查.");
        return -1;
    }
}

bool GatherCustomJSNoUsedFuncodesRun() {
    basalt::WriteDebugLog("begin GatherUnAdminNoUsedFuncodes ");
    bool result = false;
    try {
        const std::string code = basalt::GetUserInfoVO()->getStringParameter("CZY_DM", "");
        const std::string company = basalt::GetCompanyInfoVO()->getStringParameter("QYID", "");
        std::set<std::string> scope;
        if (GetCurJSInnerFuncodes(code, company, scope)) {
            if (scope.empty()) {
                basalt::WriteDebugLog("GetUnAuthFuncodesInJS no Record.");
            } else {
                const std::vector<std::string> unused = GetUnAuthFuncodesInJS(scope);
                // Handed over means taken: a refused record is a failure.
                result = PostUnusedFuncodes(JoinDelimited(unused), JoinDelimited(GatherSubAppCodes())) == 0;
            }
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("GatherUnAdminNoUsedFuncodes err :") + e.what());
        result = false;
    }
    basalt::WriteDebugLog("end GatherUnAdminNoUsedFuncodes");
    return result;
}

}  // namespace keelhub
