// The withholding-system manager's links to programs beside it: the start
// parameters of the companion declaration program (the portal calls the
// export GetTavrinStartParams by name), the companion's shade, the
// service-centre tool (started with an argument list) and the declaration
// deadline asked from J027. JSON is built and read with nlohmann.
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>

#include "contracts/export.h"
#include "contracts/services/kjywr_info_manager.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_xinsb_intf.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {
namespace {

// The valid local withholding agents as the companion program lists them.
std::vector<XinSBCompany> XinSBCompanies() {
    std::vector<XinSBCompany> out;
    svc::Ref<svc::IKjywrInfos> list;
    if (GetKjywrInfoManager()->LoadAllKjywrInfosByDKDJ(list, "", true) != 0 || !list) return out;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto a = list->Get(i);
        std::string location = a->GetXZQH();
        if (location.empty()) {
            std::string office = a->GetZGSWSKFJ_DM();
            location = office.size() > 1 ? office.substr(1, 6) : std::string();
        }
        out.push_back({location, a->GetKJYWRBM(), "", a->GetDJXH(), a->GetKJYWRMC()});
    }
    return out;
}

std::string XinSBCurrentCode() {
    auto agent = globalvars::GetKjywrInfo();
    return agent ? agent->GetKJYWRBM() : std::string();
}

// The portal's answers these operations need, through its named platform
// parameters and application descriptions.
bool XinSBTavrinEntry() {
    std::string v = globalvars::GetPlatformManager()->GetPlatformParam("IsTavrinEntry");
    return v == "1" || winsys::SameText(v, "True");
}

std::string XinSBGdsVersion() {
    std::string v = winsys::Trim(globalvars::GetPlatformManager()->GetPlatformParam("GdsVersion"));
    return v.empty() ? std::string("1") : v;
}

// The installation folder ("Path") of an application's description.
std::string XinSBAppFolder(const std::string& appCode) {
    auto gv = globalvars::GetGlobalVars();
    std::string info = gv->GetPlatformManager()->GetAppInfo(appCode);
    return info.empty() ? std::string() : gv->GetBaseFuncs()->GetParamValue(info, "Path");
}

// "yyyyMMdd" of the first and last day of a "yyyyMM" month.
bool XinSBMonthBounds(const std::string& month, std::string& first, std::string& last) {
    if (month.size() != 6) return false;
    int y = std::atoi(month.substr(0, 4).c_str()), m = std::atoi(month.substr(4, 2).c_str());
    if (y <= 0 || m < 1 || m > 12) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int d = days[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0);
    first = month + "01";
    last = month + std::to_string(d);
    return true;
}

}  // namespace

// The start-parameter fragment for the portal; empty when it cannot be made.
std::string BuildTavrinStartParams() {
    svcbase::MethodTrace trace("TDKDJManager-GetTavrinStartParams");
    try {
        auto pm = globalvars::GetPlatformManager();
        std::string entry = XinSBTavrinEntry() || pm->IsTavrinMode() || pm->IsTavrinRun() ? "Tavrin" : "PC";
        std::error_code ec;
        std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        std::string why;
        auto& intf = GetXinSBIntf();
        if (!intf.InitParam(program, entry, XinSBCurrentCode(), XinSBCompanyListJson(XinSBCompanies()),
                            XinSBGdsVersion(), "GSNG", why)) {
            svcbase::LogMessage("[GetTavrinStartParams]" + why);
            return {};
        }
        std::string fragment = intf.GetStartParams();
        svcbase::LogMessage(fragment);
        return fragment;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[GetTavrinStartParams]") + e.what());
        return {};
    }
}

void TDKDJManager::SetTavrinFuncParams(std::string& params) {
    Frame("SetTavrinFuncParams", false, [&] {
        auto gv = globalvars::GetGlobalVars();
        auto funcs = gv->GetBaseFuncs();
        bool tax = gv->GetPlatformManager()->GetPlatformCode() == "97";
        params = funcs->SetParamValue(params, "channelCode", tax ? "GSNG" : "DKDJ");
        params = funcs->SetParamValue(params, "nsrsbh", XinSBCurrentCode());
        params = funcs->SetParamValue(params, "locationCode", gv->GetPlatformManager()->GetRegionCode());
        // The portal finds the routine by its export name in this module.
        if (tax) params = funcs->SetParamValue(params, "XinSBParamsCallBack", "GetTavrinStartParams");
        return true;
    });
}

bool TDKDJManager::CanShowTavrinShade(bool checkUserChoice) {
    return Frame("CanShowTavrinShade", false, [&] {
        auto gv = globalvars::GetGlobalVars();
        auto pm = gv->GetPlatformManager();
        if (checkUserChoice && pm->GetPlatformCode() == "97" &&
            gv->GetSubAppInfo()->ReadUserConfig("SysConfig", "SelNGOrTavrin2", "") == "B2")
            return false;
        if (pm->GetAppInfo("L3").empty()) return false;
        std::string params;
        SetTavrinFuncParams(params);
        if (!pm->ExecAppFunction("L3", "L3001-05", params)) return false;
        std::string shade = winsys::Trim(gv->GetBaseFuncs()->GetParamValue(params, "showShade"));
        if (winsys::SameText(shade, "True")) return true;
        int64_t n = 0;
        return winsys::TryStrToInt64(shade, n) && n != 0;
    });
}

void TDKDJManager::ExecuteGSFuWuZhongXin(bool start) {
    Frame("ExecuteGSFuWuZhongXin", false, [&] {
        auto pm = globalvars::GetPlatformManager();
        std::string folder = XinSBAppFolder("93");
        if (folder.empty()) return false;
        std::string program = winsys::ToNativePath(winsys::IncludeTrailingSlash(folder) +
                                                   "Startup/gsFuWuZhongXin/Ambergate.exe");
        if (!winsys::FileExists(program)) return false;
        std::vector<std::string> codes;
        auto list = GetKjywrInfoManager()->GetKjywrInfos();
        for (int i = 0; list && i < list->GetCount(); ++i) codes.push_back(list->Get(i)->GetKJYWRBM());
        std::string why;
        // One argument, no shell: the codes cannot become commands.
        if (winsys::StartProcess(program, {ServiceCentreArgument(pm->GetRegionCode(), codes, start)}, "", &why) < 0)
            svcbase::LogMessage("[ExecuteGSFuWuZhongXin]" + why);
        return true;
    });
}

void TDKDJManager::GetZQXX(int kind, const std::string& month, std::string& deadline) {
    Frame("GetZQXX", false, [&] {
        deadline.clear();
        std::string first, last;
        if (kind <= 0 || !XinSBMonthBounds(month, first, last)) return false;
        auto agent = globalvars::GetKjywrInfo();
        const std::string code = std::to_string(kind);
        nlohmann::ordered_json body;
        body["swjgdm"] = agent ? agent->GetZGSWJG() : std::string();
        body["bbsqGrid"] = nlohmann::ordered_json::array(
            {nlohmann::ordered_json{{"yzpzzldm", code}, {"skssqq", first}, {"skssqz", last}}});
        auto nm = globalvars::GetNetManagerJson();
        auto info = nm->NewNetInfo("J027");
        if (!info) {
            Err().Assign(nm->GetLastError().get());
            return false;
        }
        info->SetRequestText(body.dump());
        if (nm->HttpPost(info.get()) != 0) {
            Err().Assign(nm->GetLastError().get());
            svcbase::LogMessage("TDKDJManager.GetZQXX  " + Err().GetErrorMsg());
            return false;
        }
        auto answer = nlohmann::json::parse(info->GetResponseText(), nullptr, false);
        if (answer.is_discarded() || !answer.is_object() || !answer.contains("data") || !answer["data"].is_array()) {
            Err().SetError(1, "没有返回结果");
            svcbase::LogMessage("TDKDJManager.GetZQXX  没有返回结果（LResponse = nil）");
            return false;
        }
        for (const auto& row : answer["data"]) {
            if (!row.is_object()) continue;
            auto text = [&](const char* k) {
                if (!row.contains(k)) return std::string();
                return row[k].is_string() ? row[k].get<std::string>() : row[k].dump();
            };
            if (text("yzpzzldm") == code) deadline = text("sbqx");
        }
        return true;
    });
}

}  // namespace helmforge

// The portal asks for the companion program's start parameters through this
// export (named under XinSBParamsCallBack): the fragment goes into the
// caller's buffer; 0, or -1 when there is none or it does not fit.
CORVANE_EXPORT int GetTavrinStartParams(char* buffer, int size) {
    if (!buffer || size <= 0) return -1;
    std::string fragment = helmforge::BuildTavrinStartParams();
    if (fragment.empty() || fragment.size() + 1 > static_cast<size_t>(size)) return -1;
    std::memcpy(buffer, fragment.c_str(), fragment.size() + 1);
    return 0;
}
