/*
 * Updates an agent's tax-handling information by download or from a file, and prepares what is
 * shown around it. UpdateTaxInfo changes the caller's agent in place, with a copy kept for
 * restoring, and reaches the company manager, the menus and the log through a TaxInfoHost. The
 * default host reloads the fill modes and then calls RefreshTaxInfoMenus. UpdateTimeText turns the
 * old and new times into the texts that the result carries.
 */
#include "subapp/views/pierdeck/settings/tax_info.h"

#include <cstdlib>
#include <exception>

#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/error_info.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck::settings {

std::string UpdateTimeText(double when) {
    if (when == 0 || when <= svcbase::kMinDateTime) return {};
    return svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", when);
}

// All rows get the same two times; existing rows keep their names and order.
void FillRevenueRows(std::vector<RevenueRow>& rows, const std::string& previous, const std::string& latest) {
    if (rows.empty()) {
        for (const std::string& name : RevenueRowNames()) rows.push_back({name, previous, latest});
        return;
    }
    for (RevenueRow& r : rows) {
        r.previous = previous;
        r.latest = latest;
    }
}

ImportFile CheckImportFile(const std::string& kept) {
    ImportFile out;
    const std::string path = winsys::Trim(kept);
    if (path.empty()) {
        out.message = "您没有选择导入文件！";
        return out;
    }
    // Tested before ".zip" is appended, so a name given without its extension is refused here
    // unless a file of exactly that name exists.
    if (!winsys::FileExists(path)) {
        out.message = "您输入的文件名称不存在或者文件类型不匹配！";
        return out;
    }
    // The length test keeps size() - 4 from wrapping round on short names. "/d/a.ZIP" is used as
    // it stands, while "/d/a" becomes "/d/a.zip", which must exist as well.
    const bool zip = path.size() >= 4 && winsys::AsciiLower(path.substr(path.size() - 4)) == ".zip";
    const std::string file = zip ? path : path + ".zip";
    if (!winsys::FileExists(file)) {
        out.message = "选定文件【" + file + "】不存在。";
        return out;
    }
    out.file = file;
    return out;
}

void RefreshTaxInfoMenus(svc::IKjywrInfo* agent) {
    auto menus = svcbase::GetMenuManager();
    if (!menus) return;
    // Stays false when there is no dictionary or reading it throws; the reduction entry is then
    // hidden and the refresh goes on.
    bool inUse = false;
    try {
        if (auto dict = svcbase::GetJMXXCodeDict()) inUse = dict->GetValid();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_TaxInfoMgr.DoSave]") + e.what());
    }
    const int cbbz = globalvars::GetSBInfo()->GetCBBZ();
    const std::string reduction = menus->MakeFuncCode("101-02-01-15-00");
    // Both conditions must hold: with a CBBZ of 2 the entry is hidden even when the dictionary is
    // in use.
    if (inUse && (cbbz == 0 || cbbz == 1))
        menus->ShowMenu(reduction);
    else
        menus->HideMenu(reduction);
    const std::string report = menus->MakeFuncCode("112-01-01-00-00");
    // Without an agent, or when the 112-01-01-03-00 menu is not in use, the reporting entry keeps
    // its present state.
    if (!agent || !menus->IsMenuUse("funccode=" + menus->MakeFuncCode("112-01-01-03-00") + ";")) return;
    if (agent->GetSFZDGS())
        menus->ShowMenu(report);
    else
        menus->HideMenu(report);
}

// The functions capture nothing and look up their services when called, so a host can be made
// early and copied freely.
TaxInfoHost DefaultTaxInfoHost() {
    TaxInfoHost h;
    h.updateCompany = [](svc::IKjywrInfo* agent, const std::string& params, std::string& error) {
        auto companies = DKDJCompanyManager();
        if (!companies) {
            error = "创建企业管理接口失败！";
            return -1;
        }
        auto ui = globalvars::GetUIService();
        // The reference returned by GetProgressView is a temporary that lives until the end of
        // this statement; taking its raw pointer in a statement of its own would leave it
        // dangling.
        const int rc = companies->UpdateCompanyInfo(agent, params, ui ? ui->GetProgressView().get() : nullptr);
        if (rc != 0) {
            auto e = companies->GetLastError();
            // May be left empty; UpdateTaxInfo then puts in its own failure text.
            error = e ? e->GetErrorMsg() : std::string();
        }
        return rc;
    };
    h.refreshAfterUpdate = [](svc::IKjywrInfo* agent) {
        if (auto fill = svcbase::GetReportFillModeManager()) fill->Reload();
        RefreshTaxInfoMenus(agent);
    };
    h.log = [](const std::string& text) { globalvars::GetGlobalVars()->WriteDKDJLog(text); };
    return h;
}

TaxInfoUpdate UpdateTaxInfo(svc::IKjywrInfo* agent, bool download, const std::string& file, const TaxInfoHost& host) {
    svcbase::MethodTrace trace("Tfrm_TaxInfoMgr.DoSave");
    TaxInfoUpdate out;
    if (!agent) {
        out.message = "当前企业信息不存在。";
        return out;
    }
    // The agent belongs to the caller, so a failure is undone by copying the values back into the
    // same object.
    auto backup = globalvars::GetGlobalVars()->NewKjywrInfo();
    backup->AssignFrom(agent);
    try {
        // Cleared so that an old time cannot pass for the new one; if the update sets none, latest
        // comes out empty.
        agent->SetGXSJ(0);
        const std::string params = download ? std::string() : "MediaFile=" + file;
        std::string error;
        if (host.updateCompany(agent, params, error) != 0) {
            agent->AssignFrom(backup.get());
            out.message = error.empty() ? "办税信息更新失败。" : error;
            return out;
        }
        // Set before the refresh and the log: an exception from those is logged but no longer
        // rolls back the updated agent.
        out.ok = true;
        // Read from the backup, because the agent's own time was cleared above.
        out.previous = UpdateTimeText(backup->GetGXSJ());
        out.latest = UpdateTimeText(agent->GetGXSJ());
        out.departmentFilingChanged = backup->GetFBMSBBABZ() != agent->GetFBMSBBABZ();
        // This function may be left empty in a host; updateCompany and log are called without a
        // test and must be set.
        if (host.refreshAfterUpdate) host.refreshAfterUpdate(agent);
        if (download) out.message = "办税信息下载成功！";
        host.log(download ? "通过网络下载更新办税信息。" : "通过介质导入更新办税信息。");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_TaxInfoMgr.DoSave]") + e.what());
        if (!out.ok) {
            agent->AssignFrom(backup.get());
            out.message = e.what();
        }
    }
    return out;
}

// Names are compared without regard to case, but the row is asked with the name as given. A null
// row gives an empty variant.
viewfw::TPropVariant TRevenueValueObject::GetPropValue(svc::IBusinessObject* row, const std::string& propName) {
    if (!row) return {};
    const std::string upper = winsys::AsciiUpper(propName);
    if (upper == "GXSJ" || upper == "NEWGXSJ") {
        // The time's text, as a day number or a date-time.
        const std::string text = winsys::Trim(row->GetPropTextByName(propName));
        char* end = nullptr;
        double when = std::strtod(text.c_str(), &end);
        // Text not used up as a number is tried as a date: "45000.5" is taken as a day number,
        // while "2024-01-02" stops strtod at the first "-" and goes to TryStrToDateTime. What is
        // neither becomes 0 and shows as empty.
        if (!end || *end != '\0') when = svcbase::TryStrToDateTime(text, '-', when) ? when : 0;
        if (text.empty() || when == 0 || when <= svcbase::kMinDateTime) return std::string();
    }
    // The parsed time just decides whether to show anything; the row's text is returned unchanged.
    return row->GetPropTextByName(propName);
}

}  // namespace pierdeck::settings
