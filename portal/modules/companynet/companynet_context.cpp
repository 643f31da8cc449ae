// Readers of the current company and installation for the network routines.
#include "portal/modules/companynet/companynet_context.h"

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub::cnet {

namespace {
std::string CnetBagValue(portal::TDataVO* vo, const std::string& name) {
    return vo ? vo->getStringParameter(name, "") : std::string();
}

std::string CnetStaticFile() { return basalt::GetAppPath() + "AppComs/Main/OrvixStatic.cfg"; }

bool CnetParseCompanies(const std::string& json, std::vector<TAccountCompany>& list) {
    auto array = nlohmann::json::parse(json, nullptr, false);
    if (!array.is_array()) return false;
    for (const auto& item : array) {
        if (!item.is_object()) continue;
        auto text = [&](const char* key) {
            auto it = item.find(key);
            if (it == item.end()) return std::string();
            if (it->is_string()) return it->get<std::string>();
            if (it->is_number_integer()) return std::to_string(it->get<long long>());
            return std::string();
        };
        list.push_back({text("qyid"), text("nsrsbh"), text("qymc")});
    }
    return true;
}

std::string CnetFirstOfList(int kind, const char* key) {
    auto account = GetOrvixAccountImp();
    if (!account) return {};
    std::string json, params;
    int ret = kind == 0 ? account->GetAgentList(json, params) : account->GetUserList("", json, params);
    if (ret != 0) return {};
    auto array = nlohmann::json::parse(json, nullptr, false);
    if (!array.is_array() || array.empty() || !array[0].is_object()) return {};
    auto it = array[0].find(key);
    return it != array[0].end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::string CompanyValue(const std::string& name) { return CnetBagValue(basalt::GetCompanyInfoVO(), name); }
std::string UserValue(const std::string& name) { return CnetBagValue(basalt::GetUserInfoVO(), name); }
std::string MainFrameValue(const std::string& name) { return CnetBagValue(basalt::GetMainFrameDataVO(), name); }

std::string StaticAreaCode() {
    std::string code = winsys::Trim(basalt::ReadIniValueStr(CnetStaticFile(), "StaticInfo", "areaCode", ""));
    if (code.size() == 2) return code + "00";
    if (code.size() == 3) return code.substr(1, 2) + "00";
    if (code.size() == 4) return code;
    return {};
}

std::string CompanyAreaCode() {
    std::string zone = CompanyValue("ZONECODE");
    if (zone.size() > 1) return zone.substr(1, 4);
    std::string xzqh = CompanyValue("XZQHDM");
    if (!xzqh.empty()) return xzqh;
    return basalt::GetOrvixStaticParam("AreaCode", "");
}

std::string JgAreaCode(const std::string& areaCode) {
    std::string code = areaCode.substr(0, 4);
    return code.size() == 2 ? code + "00" : code;
}

int FrameInnerVer() {
    // The shell publishes the installation's version at start; a library
    // loaded by another program reads the static file.
    const int version = basalt::GetFrameInnerVer();
    return version > 0 ? version : basalt::ReadIniValueInt(CnetStaticFile(), "StaticInfo", "InnerVerType", 1);
}

std::string DefaultSwjgdm() {
    std::string code = std::to_string(FrameInnerVer()) + basalt::GetOrvixStaticParam("AreaCode", "");
    if (code.size() < 11) code += std::string(11 - code.size(), '0');
    return code;
}

bool IsValidSwjgdm(const std::string& code) {
    return code.size() % 2 == 1 && (code[0] == '1' || code[0] == '2');
}

std::string CompanySwjgdm(const std::string& qyid) {
    if (!qyid.empty()) {
        TSimAdoQuery query;
        std::string error;
        if (ExecSimAdoQuery("MainAppCon", "SELECT SSSWJG FROM Orvix_QYKZXX WHERE QYID = ?1", query, error, true,
                            {sqldb::Value(qyid)}) &&
            !query.Eof()) {
            std::string code = query.FieldByName("SSSWJG")->AsString();
            if (!code.empty()) return code;
        }
    }
    return CompanyValue("ZONECODE");
}

bool AccountCompanies(std::vector<TAccountCompany>& list, std::string& error) {
    list.clear();
    auto account = GetOrvixAccountImp();
    if (!account) {
        error = "账户服务未提供";
        return false;
    }
    std::string json, params = portal::SetFuncParamsValue("", "qyType", "10");
    if (account->GetCompanyList(json, params) != 0) {
        error = params;
        return false;
    }
    if (!CnetParseCompanies(json, list)) {
        error = "企业列表格式不正确";
        return false;
    }
    return true;
}

std::string NsrsbhListText() {
    std::vector<TAccountCompany> list;
    std::string error, out;
    if (!AccountCompanies(list, error)) return {};
    for (const auto& c : list) {
        if (!out.empty()) out += ",";
        out += c.nsrsbh;
    }
    return out;
}

bool FirstCompany(std::string& nsrsbh, std::string& qyid) {
    std::vector<TAccountCompany> list;
    std::string error;
    if (!AccountCompanies(list, error) || list.empty()) return false;
    nsrsbh = list.front().nsrsbh;
    qyid = list.front().qyid;
    return true;
}

std::string FirstAgentNsrsbh() { return CnetFirstOfList(0, "nsrsbh"); }
std::string FirstUserMobile() { return CnetFirstOfList(1, "mobile"); }

std::string MainFrameProductCode() {
    auto* info = basalt::GetMainFrameInfo();
    return info ? info->productCode : std::string();
}

std::vector<std::string> AllProductCodes() {
    std::vector<std::string> codes;
    for (const std::string& app : basalt::GetALLSubAppCodeList())
        if (auto* info = basalt::GetpSubAppInfo(app))
            if (!info->productCode.empty()) codes.push_back(info->productCode);
    std::string main = MainFrameProductCode();
    if (!main.empty()) codes.push_back(main);
    return codes;
}

std::string ProductVersionText(const std::string& productCode) {
    if (auto* info = basalt::GetMainFrameInfo())
        if (info->productCode == productCode) return info->version;
    for (const std::string& app : basalt::GetALLSubAppCodeList())
        if (auto* info = basalt::GetpSubAppInfo(app))
            if (info->productCode == productCode) return info->version;
    return {};
}

}  // namespace keelhub::cnet
