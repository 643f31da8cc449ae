// Withholding-system manager: construction, registration with the service
// registry, the start and stop of the sub-application, and the factory of
// its small objects.
#include "subapp/services/helmforge/dkdj_manager.h"

#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {
namespace {
svcbase::ServiceUnit<svc::IDKDJManager, TDKDJManager> g_dkdjManagerUnit;
}

void NotProvided(svc::IErrorInfo& error, const std::string& operation) {
    error.SetError(svc::err::kUnexpected, operation + "功能未提供。");
}

const svcbase::PropList& TSecurityInfo::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TSwitchInfo::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TDKDJManager::StaticProps() { return Inherited::StaticProps(); }

TDKDJManager::TDKDJManager() = default;
TDKDJManager::~TDKDJManager() = default;

svc::IErrorInfo& TDKDJManager::Err() { return *GetLastError(); }

int TDKDJManager::DoInitSubApp() {
    std::string none;
    return InitSubApp(none, nullptr);
}
int TDKDJManager::DoShowFrmView() { return ShowFrmView(0, nullptr); }

int TDKDJManager::DoFreeDLLProc() {
    return Frame("FreeDLLProc", -1, [&] {
        inited_ = false;
        return 0;
    });
}

void TDKDJManager::WriteCompanyDebugBlock() {
    if (!svcbase::DebugOutputOn()) return;
    auto gv = globalvars::GetGlobalVars();
    auto agent = gv->GetKjywrInfo();
    svcbase::DebugLogSeparator();
    svcbase::DebugLog("当前企业信息:");
    if (agent) {
        svcbase::DebugLogFmt("扣缴义务人名称：%s", agent->GetKJYWRMC());
        svcbase::DebugLogFmt("扣缴义务人编码：%s", agent->GetKJYWRBM());
        svcbase::DebugLogFmt("税务登记证号：%s", agent->GetSWDJZH());
        svcbase::DebugLogFmt("企业ID：%d", agent->GetKJYWRID());
        svcbase::DebugLogFmt("是否上市：%s", std::string(agent->GetSFSS() ? "True" : "False"));
        svcbase::DebugLogFmt("是否特定行业：%s", std::string(agent->GetSFTDHY() ? "True" : "False"));
    }
    auto sb = gv->GetSBInfo();
    svcbase::DebugLogFmt("所得月份：%s", gv->GetBaseFuncs()->FormatYM(sb->GetSDYF(), "yyyy年MM月"));
    svcbase::DebugLogSeparator();
}

int TDKDJManager::InitSubApp(std::string& startText, svc::IProgressView*) {
    return Frame("InitSubApp", -1, [&] {
        if (inited_) return 0;
        auto gv = globalvars::GetGlobalVars();
        svcbase::DebugLogFmt("当前企业：%s", gv->GetPlatformManager()->GetCurrentCompanyText());
        if (Init_DateFmt() != 0) return -1;
        int r = gv->Init(startText);
        if (r == -1 || r == 3) {
            Err().Assign(gv->GetErrorInfo().get());
            return r;
        }
        if (Init_SBInfo() != 0) return -1;
        if (gv->GetStartType() == "0") WriteCompanyDebugBlock();
        // A start after a release begins without the items and texts the
        // income-item managers kept from before. Without the income items'
        // module there is nothing loaded to drop.
        if (auto tax = GetTaxServiceOrNone()) {
            for (auto& manager : tax->GetTaxItemManagers())
                if (manager) manager->ResetManager();
            for (auto manager : {tax->GetTaxTDHYManager(), tax->GetTaxXSGManager()})
                if (manager) manager->ResetManager();
        }
        inited_ = true;
        return 0;
    });
}

int TDKDJManager::ShowFrmView(int, svc::IProgressView*) {
    return Frame("ShowFrmView", -1, [&] { return 0; });
}

// Our date and time texts are always written with explicit patterns
// ("yyyy-MM-dd", "hh:nn:ss"), so there is no process-wide format to set.
int TDKDJManager::Init_DateFmt() { return 0; }

int TDKDJManager::Init_SBInfo() {
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    return 0;
}

svc::Ref<svc::IDKDJRegInfo> TDKDJManager::NewDKDJRegInfo() { return svc::Ref<svc::IDKDJRegInfo>(new TDKDJRegInfo()); }
svc::Ref<svc::IRevenueInfos> TDKDJManager::NewRevenueInfos() {
    return svc::Ref<svc::IRevenueInfos>(new TRevenueInfos());
}
svc::Ref<svc::ISecurityInfo> TDKDJManager::NewSecurityInfo() { return svc::Ref<svc::ISecurityInfo>(new TSecurityInfo()); }
svc::Ref<svc::ISwitchInfo> TDKDJManager::NewSwitchInfo() { return svc::Ref<svc::ISwitchInfo>(new TSwitchInfo()); }

}  // namespace helmforge
