// The pre-login variants and the choice of system-login helper.
#include "subapp/services/helmforge/pre_login.h"

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/company_progress.h"
#include "subapp/services/helmforge/registe_info.h"
#include "subapp/services/helmforge/system_login_helper.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {

const char* PreLoginTypeName(TPreLoginType type) {
    switch (type) {
    case ptShortcut: return "ptShortcut";
    case ptOrvixportal: return "ptOrvixportal";
    case ptThird: return "ptThird";
    case ptValueAdd: return "ptValueAdd";
    }
    return "";
}

TDKDJPreLoginBase::TDKDJPreLoginBase(TPreLoginType type)
    : error_(svcbase::CreateErrorInfo()), type_(type), regInfo_(new TDKDJRegisteInfo()) {
    try {
        xzqhdm_ = globalvars::GetPlatformManager()->GetCurrentXZQHDM();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDKDJPreLoginBase.Create]") + e.what());
    }
}

TDKDJPreLoginBase::~TDKDJPreLoginBase() = default;

bool TDKDJPreLoginBase::Verify() {
    std::string message;
    if (regInfo_->Verify(message)) return true;
    error_->SetError(svc::err::kMessage, message);
    return false;
}

void TDKDJPreLoginBase::PreLoginProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TDKDJPreLoginBase.PreLoginProcess");
    company = nullptr;
    try {
        auto v = ProgressOrDefault(view);
        if (!Init() || !Verify()) return;
        if (!helper_) throw std::runtime_error("处理预登录数据异常。");
        helper_->Process(regInfo_.get(), v.get(), company);
        if (!company) error_->Assign(helper_->GetLastError().get());
    } catch (const std::exception& e) {
        company = nullptr;
        svcbase::LogMessage(std::string("[TDKDJPreLoginBase.PreLoginProcess]") + e.what());
        error_->SetError(svc::err::kUnexpected, e.what());
    }
}

bool TDKDJPreLoginShortCut::Init() {
    if (inited_) return true;
    svcbase::MethodTrace t("TDKDJPreLoginShortCut.Init");
    regInfo_->Clear();
    helper_ = std::make_unique<TDKDJSystemLoginHelperCommon>();
    return inited_ = true;
}

bool TDKDJPreLoginOrvixportal::Init() {
    if (inited_) return true;
    svcbase::MethodTrace t("TDKDJPreLoginOrvixportal.Init");
    try {
        regInfo_->Clear();
        auto pm = globalvars::GetPlatformManager();
        regInfo_->SetKJYWRBM(pm->GetCurrentCompanyCode());
        regInfo_->SetKJYWRMC(pm->GetCurrentCompanyName());
        regInfo_->SetRegisteType(0);
        helper_ = std::make_unique<TDKDJSystemLoginHelperNSRSBH>();
        return inited_ = true;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, e.what());
        return false;
    }
}

bool TDKDJPreLoginThird::Init() {
    if (inited_) return true;
    svcbase::MethodTrace t("TDKDJPreLoginThird.Init");
    try {
        auto pm = globalvars::GetPlatformManager();
        if (IsBeijing(xzqhdm_)) {
            regInfo_->SetStartParam(pm->GetStartParam("ticket"));
            regInfo_->SetRegisteType(1);
        } else {
            regInfo_->SetKJYWRBM(pm->GetStartParam("nsrsbh"));
            regInfo_->SetRegisteType(0);
        }
        if (regInfo_->GetRegisteType() != 0) helper_ = std::make_unique<TDKDJSystemLoginHelperTicket>();
        else helper_ = std::make_unique<TDKDJSystemLoginHelperNSRSBH>();
        return inited_ = true;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, e.what());
        return false;
    }
}

}  // namespace helmforge
