// Pierdeck's exports: the entry the shell's container calls, the cloud
// backup's two calls and the small routines the portal's menus call.
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

#include "contracts/export.h"
#include "contracts/portal/cloud_backup_exports.h"
#include "contracts/portal/view_module_exports.h"
#include "contracts/services/declare_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/online_help_mgr.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/ui_service.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/business_months.h"
#include "subapp/views/pierdeck/forms/frm_edit_wsbs.h"
#include "subapp/views/pierdeck/forms/startup_notice_forms.h"
#include "subapp/views/pierdeck/forms/main_viewer.h"
#include "subapp/views/pierdeck/left_image.h"
#include "subapp/views/pierdeck/pierdeck_entry.h"
#include "subapp/views/pierdeck/settings/forms/frm_app_mode.h"
#include "subapp/views/pierdeck/settings/forms/frm_company_info.h"
#include "subapp/views/pierdeck/settings/forms/frm_declare_mode.h"
#include "subapp/views/pierdeck/settings/forms/frm_declare_security.h"
#include "subapp/views/pierdeck/settings/forms/frm_dept_set.h"
#include "subapp/views/pierdeck/settings/forms/frm_log_pwd.h"
#include "subapp/views/pierdeck/settings/forms/frm_tax_info.h"
#include "subapp/views/pierdeck/settings/forms/frm_taxor_info.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"
#include "subapp/views/pierdeck/settings/settings_centre.h"
#include "subapp/views/pierdeck/startup_notices.h"
#include "subapp/views/pierdeck/stored_business_months.h"
#include "subapp/views/pierdeck/user_manual.h"

namespace {

std::string BufferText(const char* buffer, size_t size) {
    return buffer ? std::string(buffer, strnlen(buffer, size)) : std::string();
}

}  // namespace

CORVANE_EXPORT bool InitSubApp(intptr_t appHandle, int32_t) { return pierdeck::InitSubApp(appHandle); }

CORVANE_EXPORT int32_t ShowFrmView(intptr_t appHandle, uintptr_t parent, char* params, int32_t size) {
    pierdeck::SetMainViewMaker(&pierdeck::MakeMainView);
    return pierdeck::ShowFrmView(appHandle, parent, params, size, &pierdeck::ShowFrmEditWSBS);
}

CORVANE_EXPORT bool FreeDLLProc(intptr_t, int32_t) { return pierdeck::FreeDLLProc(); }

// The regional announcement for the declaration views' sending.
CORVANE_EXPORT int32_t ShowOnlineTips(intptr_t owner, const char* taxOfficeCode) {
    try {
        return pierdeck::ShowOnlineTips(reinterpret_cast<QWidget*>(owner), taxOfficeCode ? taxOfficeCode : "");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowOnlineTips]") + e.what());
        return 0;
    }
}
static_assert(std::is_same_v<decltype(&ShowOnlineTips), pierdeck::TShowOnlineTipsProc>);

// The study centre, or the classroom the parameter string names ("type").
CORVANE_EXPORT int32_t ShowOnlineHelps(intptr_t, intptr_t, char* params, int32_t size) {
    try {
        const std::string text = BufferText(params, size > 0 ? static_cast<size_t>(size) : 0);
        auto helps = svcbase::GetOnlineHelpMgr();
        if (winsys::AsciiLower(text).find("type") == std::string::npos) {
            helps->OpenCenterStudy("1");
            return 0;
        }
        return helps->OpenCenterStudyByParams(text) ? 1 : 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowOnlineHelps]") + e.what());
        return 0;
    }
}

CORVANE_EXPORT bool DkdjInitByOtherSubApp(intptr_t, intptr_t, intptr_t) { return true; }

// Opens the configured page of the left bottom picture (web addresses only).
CORVANE_EXPORT bool LeftBottomImageClick(intptr_t, intptr_t, intptr_t) {
    return pierdeck::OpenLeftImageUrl(winsys::ModuleDir(reinterpret_cast<const void*>(&LeftBottomImageClick)) +
                                      "SysConfig.ini");
}

// ChannelCanVisible by the company's registration type, written back into
// the caller's buffer; an answer that would not fit is refused. It takes the
// container's function form, since a menu's visibility check runs it as the
// function its code names.
CORVANE_EXPORT bool ShowSCJY_CL(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char* params,
                                int32_t paramsSize) {
    try {
        if (!params || paramsSize <= 0) return false;
        const size_t size = static_cast<size_t>(paramsSize);
        const std::string djzclx = globalvars::GetPlatformManager()->GetCompanyValue("DJZCLX");
        const std::string text = portal::SetFuncParamsValue(BufferText(params, size), "ChannelCanVisible",
                                                            pierdeck::ScjyChannelVisible(djzclx) ? "1" : "0");
        if (pierdeck::CopyIntoBuffer(text, params, size)) return true;
        svcbase::LogMessage("[ShowSCJY_CL]结果超出缓冲区，未写回");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowSCJY_CL]") + e.what());
    }
    return false;
}
static_assert(std::is_same_v<decltype(&ShowSCJY_CL), portal::TViewFuncProc>);

CORVANE_EXPORT void OperationClick(intptr_t, intptr_t, intptr_t) { pierdeck::OfferUserManual(); }

CORVANE_EXPORT bool InitQoxCloudBackup(intptr_t, intptr_t, intptr_t, intptr_t) { return true; }
static_assert(std::is_same_v<decltype(&InitQoxCloudBackup), portal::TInitQoxCloudBackupProc>);

namespace {

// The declaration state answers for the company the sub-application was
// entered with. The cloud names its company by taxpayer number; no name
// means the sub-application's current company.
bool DeclarationStateLoadedFor(const std::string& nsrsbh) {
    if (!svcbase::TollburyLoaded()) return false;
    auto agent = globalvars::GetKjywrInfo();
    if (!agent || agent->GetKJYWRID() <= 0) return false;
    return nsrsbh.empty() || winsys::SameText(winsys::Trim(agent->GetKJYWRBM()), nsrsbh) ||
           winsys::SameText(winsys::Trim(agent->GetSWDJZH()), nsrsbh);
}

std::string ArgumentText(intptr_t value) {
    const char* text = reinterpret_cast<const char*>(value);
    return text ? winsys::Trim(text) : std::string();
}

}  // namespace

// The declared income months of the last n months (or of the year n) into
// the caller's 10,240-byte buffer; a list that would not fit is refused.
// The taxpayer number is used: the portal's cloud check asks at login, before
// the sub-application is opened, and may ask for a company other than the
// one the sub-application last loaded. The months are then read from the
// database for that company, the span ending with today's month.
CORVANE_EXPORT bool GetDataBusinessMonths(intptr_t, intptr_t nsrsbhText, int32_t n, char** buffer) {
    svcbase::MethodTrace trace("GetDataBusinessMonths");
    try {
        const std::string nsrsbh = ArgumentText(nsrsbhText);
        std::vector<std::string> months;
        pierdeck::MonthRange range;
        if (DeclarationStateLoadedFor(nsrsbh)) {
            auto sb = globalvars::GetSBInfo();
            range = pierdeck::BusinessMonthRange(n, sb->GetDQYF());
            auto records = sb->GetDeclareInfos();
            for (int i = 0; records && i < records->GetCount(); ++i)
                if (auto r = records->GetDeclareInfo(i)) months.push_back(r->GetSDYF());
        } else {
            range = pierdeck::BusinessMonthRange(n, svcbase::FormatDateTime("yyyymm", svcbase::Now()));
            std::string error;
            if (!pierdeck::StoredBusinessMonths(pierdeck::kDeclarationConnection, nsrsbh, range, months, error)) {
                svcbase::LogMessage("[GetDataBusinessMonths]" + error);
                return false;
            }
        }
        const std::string text = pierdeck::BusinessMonthsText(months, range);
        if (!buffer || !pierdeck::CopyIntoBuffer(text, *buffer, pierdeck::kBusinessMonthsBufferSize)) {
            svcbase::LogMessage("[GetDataBusinessMonths]月份列表超出缓冲区，未写回");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[GetDataBusinessMonths]") + e.what());
        return false;
    }
}
static_assert(std::is_same_v<decltype(&GetDataBusinessMonths), portal::TGetDataBusinessMonthsProc>);

// The settings: the portal's parameter centre opened for this sub-application,
// and the pages it embeds in its panels (second argument: the panel's handle).
CORVANE_EXPORT void ShowConfigInfoMgr(intptr_t, intptr_t, intptr_t) {
    std::string message;
    if (pierdeck::settings::OpenSettingsCentre(message)) return;
    svcbase::LogMessage("[ShowConfigInfoMgr]" + message);
    if (auto ui = globalvars::GetUIService()) ui->ShowMessage(message);
}

// The function file's routine of the settings ("57100-04-00-00-00", the
// menu's "系统设置"): the centre as ShowConfigInfoMgr opens it; a refusal is
// answered under ExecuteMsg, which the container shows.
CORVANE_EXPORT bool ShowConfigInfoMgrFunc(winsys::HWND, const char*, char*, int32_t, char*, int32_t, char* params,
                                          int32_t paramsSize) {
    std::string message;
    if (pierdeck::settings::OpenSettingsCentre(message)) return true;
    svcbase::LogMessage("[ShowConfigInfoMgr]" + message);
    if (params && paramsSize > 0) {
        const size_t size = static_cast<size_t>(paramsSize);
        pierdeck::CopyIntoBuffer(portal::SetFuncParamsValue(BufferText(params, size), "ExecuteMsg", message), params,
                                 size);
    }
    return false;
}
static_assert(std::is_same_v<decltype(&ShowConfigInfoMgrFunc), portal::TViewFuncProc>);

namespace {
QPointer<pierdeck::Tfrm_DeclareSecuritySet> g_declareSecuritySet;
QPointer<pierdeck::Tfrm_LogPwdMgr> g_logPwdMgr;
QPointer<pierdeck::TFrmDeptSet> g_deptSet;
QPointer<pierdeck::TfrmAppModeSet> g_appModeSet;
QPointer<pierdeck::Tfrm_TaxDeclarerInfoMgr> g_taxorInfo;
QPointer<pierdeck::Tfrm_TaxInfoMgr> g_taxInfo;
QPointer<pierdeck::Tfrm_DeclareModeSet> g_declareModeSet;
QPointer<pierdeck::Tfrm_PayTaxModelSet> g_payTaxModeSet;
// The company page is kept by its panel alone.
constexpr QPointer<pierdeck::Tfrm_CompanyInfo>* kNoSlot = nullptr;
}  // namespace

// A page export: the page made inside the panel the caller gives, kept in
// its module variable.
#define PIERDECK_PAGE_EXPORT(Name, slot)                                                                        \
    CORVANE_EXPORT void Name(winsys::HWND, winsys::HWND panel, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, \
                             intptr_t, intptr_t) {                                                               \
        pierdeck::ShowSettingsPage(slot, panel, #Name);                                                          \
    }                                                                                                            \
    static_assert(std::is_same_v<decltype(&Name), portal::TViewPageFuncProc>)

PIERDECK_PAGE_EXPORT(ShowDeclareSecuritySet, &g_declareSecuritySet);
PIERDECK_PAGE_EXPORT(ShowLogPwdMgr, &g_logPwdMgr);
PIERDECK_PAGE_EXPORT(ShowDeptSet, &g_deptSet);
PIERDECK_PAGE_EXPORT(ShowAppModeSet, &g_appModeSet);
PIERDECK_PAGE_EXPORT(ShowTaxorInfo, &g_taxorInfo);
PIERDECK_PAGE_EXPORT(ShowTaxInfoMgr, &g_taxInfo);
PIERDECK_PAGE_EXPORT(ShowDeclareModeSet, &g_declareModeSet);
PIERDECK_PAGE_EXPORT(ShowPayTaxModeSet, &g_payTaxModeSet);
PIERDECK_PAGE_EXPORT(ShowCompanyInfo, kNoSlot);
