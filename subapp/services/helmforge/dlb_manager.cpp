// The agency edition's manager.
#include "subapp/services/helmforge/dlb_manager.h"

#include <stdexcept>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {

namespace {
constexpr const char* kReport = "SB0603";
}

std::string NextMonth(const std::string& month) {
    if (month.size() != 6) throw std::invalid_argument("'" + month + "' is not a valid month");
    int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(4, 2));
    if (++m > 12) {
        m = 1;
        ++y;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d%02d", y, m);
    return buf;
}

const svcbase::PropList& TDLBManager::StaticProps() { return Inherited::StaticProps(); }

TDLBManager::TDLBManager() {
    svcbase::MethodTrace t("TDLBManager.Create");
    try {
        auto sb = globalvars::GetSBInfo();
        declareInfos_ = sb->NewDeclareInfos();
        error_ = svcbase::CreateErrorInfo();
        sdyf_ = sb->GetSDYF();
    } catch (const std::exception& e) {
        if (!error_) error_ = svcbase::CreateErrorInfo();
        Fail("TDLBManager.Create", e);
    }
}

int TDLBManager::Fail(const std::string& method, const std::exception& e) {
    std::string text = "[" + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (error_) error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

void TDLBManager::SetSDYF(const std::string& month) {
    if (month == sdyf_) return;
    sdyf_ = month;
    InitDeclareInfos();
}

void TDLBManager::Init() {
    svcbase::MethodTrace t("TDLBManager.Init");
    try {
        InitDeclareInfos();
        InitKjywrInfos();
    } catch (const std::exception& e) {
        Fail(t.Name(), e);
    }
}

int TDLBManager::InitDeclareInfos() {
    svcbase::MethodTrace t("TDLBManager.InitDeclareInfos");
    try {
        if (!declareInfos_) throw std::runtime_error("申报信息列表未创建");
        declareInfos_->Clear();
        if (globalvars::GetSBInfo()->LoadAllDeclareInfosBySDYF(declareInfos_, sdyf_, -1) != 0) {
            error_->SetError(svc::err::kMessage, "代理版初始化申报信息失败");
            svcbase::LogMessage(error_->GetErrorText());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

int TDLBManager::InitKjywrInfos() {
    svcbase::MethodTrace t("TDLBManager.InitKjywrInfos");
    try {
        GetKjywrInfoManager()->Init();
        if (!refreshed_) UpdateKjywrinfosByNet();
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

void TDLBManager::UpdateKjywrinfosByNet() {
    svcbase::MethodTrace t("TDLBManager.UpdateKjywrinfosByNet");
    refreshed_ = true;
    try {
        if (globalvars::GetSysConfig()->GetConnectedBIMS()) return;
        auto hub = globalvars::GetGlobalVars();
        auto manager = GetKjywrInfoManager();
        auto kept = hub->GetKjywrInfo();
        struct Restore {
            svc::IGlobalVars* hub;
            svc::IKjywrInfo* agent;
            svc::IKjywrInfoManager* manager;
            ~Restore() {
                try {
                    hub->SetKjywrInfo(agent);
                    manager->LoadAllKjywrInfosByOrvixportal();
                } catch (const std::exception& e) {
                    svcbase::LogMessage(std::string("[TDLBManager.UpdateKjywrinfosByNet]") + e.what());
                }
            }
        } restore{hub.get(), kept.get(), manager.get()};
        std::string code = globalvars::GetSubAppInfo()->GetCode();
        for (auto& agent : manager->GetKjywrInfoList()) {
            if (!agent || !agent->GetDJXH().empty() || !agent->GetSFZC()) continue;
            hub->SetKjywrInfo(agent.get());
            globalvars::GetPlatformManager()->SetSubAppCompany(agent->GetKJYWRID(), code);
            auto dkdj = GetDKDJManagerOrNone();
            if (!dkdj) throw std::runtime_error("代扣代缴管理服务不可用");
            auto infos = dkdj->NewRevenueInfos();
            infos->SetRegMode(0);
            svc::Ref<svc::IProgressView> view(new svcbase::TDefaultProgressView());
            dkdj->QueryRevenueInfos(infos.get(), "", view.get());
        }
    } catch (const std::exception& e) {
        t.Fail(e.what());
    }
}

int TDLBManager::EnsureDeclareInfo(const std::string& sdyf, const std::string& kjyf, const std::string& bblb) {
    auto sb = globalvars::GetSBInfo();
    if (sb->GetDeclareInfos()->IndexOfSDYFBBLB(sdyf, bblb) != -1) return 2;
    auto view = globalvars::GetUIService()->GetProgressView();
    if (!view) view = svc::Ref<svc::IProgressView>(new svcbase::TDefaultProgressView());
    struct EndStage {
        svc::IProgressView* view;
        bool closed = false;
        void Close() {
            if (closed) return;
            closed = true;
            view->EndProgressStage();
            view->Close();
        }
        ~EndStage() {
            try {
                Close();
            } catch (...) {
            }
        }
    } stage{view.get()};
    // Moving every continuing taxpayer to the month takes a while with many of them: the clerk
    // sees the view while it runs.
    view->Show("", 100, "");
    view->SetProgressRange(0, 100);
    int changed = TaxNsrManager()->ChangeBLSDYF(sdyf);
    stage.Close();
    if (changed != 0) {
        error_->SetError(svc::err::kMessage, "更新纳税人所得月份失败！");
        return -1;
    }
    return sb->NewDeclareInfo(sdyf, kjyf, bblb);
}

int TDLBManager::ReSetDKDJGlobalVar(int kjywrid, bool notifyPlatform, svc::IProgressView* progress) {
    svcbase::MethodTrace t("TDLBManager.ReSetDKDJGlobalVar");
    try {
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("当前扣缴义务人不存在！");
        agent->SetKJYWRID(kjywrid);
        agent->SetDJXH("");
        if (agent->UpdateByKJYWRID() != 0) {
            error_->Assign(agent->GetErrorInfo().get());
            svcbase::LogMessage(error_->GetErrorText());
            return -1;
        }
        auto sb = globalvars::GetSBInfo();
        sb->SetSDYF(sdyf_);
        sb->RefreshDeclareInfos();
        sb->SetCurDeclareInfo(sb->GetDeclareInfos()->FindDeclareInfo(sdyf_, kReport).get());
        std::string kjyf = sb->GetKJYF(), sdyf = sb->GetSDYF();
        if (EnsureDeclareInfo(sdyf, kjyf, kReport) == -1) return -1;
        auto record = sb->GetDeclareInfos()->FindDeclareInfo(sdyf, kReport);
        if (record && record->GetSBFKBZ() == 3) {
            // Declared: the next month's record must exist too.
            if (EnsureDeclareInfo(NextMonth(sdyf), NextMonth(kjyf), kReport) == -1) return -1;
        }
        auto nsr = TaxNsrManager();
        nsr->Clear();
        svc::Ref<svc::IProgressView> fallback;
        if (!progress) {
            fallback = svc::Ref<svc::IProgressView>(new svcbase::TDefaultProgressView());
            progress = fallback.get();
        }
        if (nsr->Init(0, progress) != 0) {
            error_->Assign(nsr->GetLastError().get());
            svcbase::LogMessage(error_->GetErrorText());
            return -1;
        }
        for (auto& m : GetTaxService()->GetTaxItemManagers())
            if (m) m->ResetManager();
        if (notifyPlatform) {
            switching_ = true;
            struct Clear {
                bool& f;
                ~Clear() { f = false; }
            } clear{switching_};
            globalvars::GetPlatformManager()->SetSubAppCompany(kjywrid, globalvars::GetSubAppInfo()->GetCode());
        }
        if (writeBack_ && agent->CallBackToWriteKjywInfo("") != 0) {
            error_->Assign(agent->GetErrorInfo().get());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

int TDLBManager::GetKJYWRIDListOfBDNsr(std::vector<int>& list, const std::string& month) {
    svcbase::MethodTrace t("TDLBManager.GetKJYWRIDListOfBDNsr");
    try {
        const char* sql = "SELECT DISTINCT kjywrid FROM nsrjcxxbdb WHERE sdyf = ?";
        svcbase::DebugLogSQL(sql);
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {month})) {
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            return -1;
        }
        for (; !q->Eof(); q->Next()) list.push_back(static_cast<int>(q->GetFields()->GetField(0)->AsInteger()));
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

namespace {
svcbase::ServiceUnit<svc::IDLBManager, TDLBManager> dlbManagerUnit;
}

}  // namespace helmforge
