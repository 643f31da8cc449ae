// The three system-login helpers. A helper answers the company to log in
// to, registering it first when the start names a company the database
// does not hold yet.
#include "subapp/services/helmforge/system_login_helper.h"

#include <fstream>
#include <iterator>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/company_list_items.h"
#include "subapp/services/helmforge/company_manager.h"
#include "subapp/services/helmforge/company_progress.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {
namespace {

constexpr const char* kSystemError = "系统错误，请联系服务提供商。";

}  // namespace

std::string FirstCommandLineParam() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t first = all.find('\0');
    if (first == std::string::npos || first + 1 >= all.size()) return {};
    size_t end = all.find('\0', first + 1);
    return all.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
}

TDKDJSystemLoginHelperBase::TDKDJSystemLoginHelperBase() : error_(svcbase::CreateErrorInfo()) {}

void TDKDJSystemLoginHelperBase::Fail(const std::string& method, const std::exception& e) {
    svcbase::LogMessage("[" + method + "]" + e.what());
    error_->SetError(svc::err::kUnexpected, e.what());
}

void TDKDJSystemLoginHelperBase::Process(svc::IDKDJRegisteInfo* info, svc::IProgressView* view,
                                         svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TDKDJSystemLoginHelperBase.Process");
    company = nullptr;
    try {
        regInfo_ = info;
        if (!info) {
            error_->SetError(svc::err::kMessage, "参数传入异常。");
            svcbase::LogMessage("TDKDJSystemLoginHelperBase.Process ARegInfo = nil，提示：" + error_->GetErrorMsg());
            return;
        }
        auto v = ProgressOrDefault(view);
        DoProcess(v.get(), company);
    } catch (const std::exception& e) {
        company = nullptr;
        Fail("TDKDJSystemLoginHelperBase.Process", e);
    }
}

void TDKDJSystemLoginHelperBase::FilterByKJYWRBM(svc::IItems* list, const std::string& code,
                                                 svc::Ref<svc::IItems>& result) {
    svcbase::MethodTrace t("TDKDJSystemLoginHelperBase.FilterByKJYWRBM");
    if (!list) return;
    result = svc::Ref<svc::IItems>(new svcbase::TItems());
    for (int i = 0; i < list->GetCount(); ++i)
        if (auto c = CompanyAt(list, i); c && c->GetKJYWRBM() == code) result->Add(static_cast<svc::IInterface*>(c.get()));
}

void TDKDJSystemLoginHelperBase::SelectMinKJYWR(svc::IItems* list, svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TDKDJSystemLoginHelperCommon.SelectMinKJYWR");
    company = nullptr;
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i)
        if (auto c = CompanyAt(list, i); c && (!company || c->GetKJYWRID() < company->GetKJYWRID())) company = c;
}

void TDKDJSystemLoginHelperCommon::DoProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TDKDJSystemLoginHelperCommon.DoProcess");
    (void)view;
    try {
        auto owner = DKDJCompanyManager();
        if (!owner) throw std::runtime_error("企业管理服务不可用。");
        svc::Ref<svc::IItems> valid;
        owner->GetValidCompanies(valid);
        if (!valid) {
            error_->Assign(owner->GetLastError().get());
            return;
        }
        if (valid->GetCount() > 0) {
            // The login password was asked by the manager's system login
            // before any helper runs, for every way of starting.
            if (valid->GetCount() == 1) {
                company = CompanyAt(valid.get(), 0);
                return;
            }
            auto pm = globalvars::GetPlatformManager();
            if (pm->IsMultiCompany() && globalvars::GetSysConfig()->GetShowCompMgr()) {
                auto selector = owner->GetMutilSelector();
                if (!selector) {
                    error_->SetError(svc::err::kMessage, kSystemError);
                    svcbase::LogMessage("TDKDJSystemLoginHelperCommon.DoProcess FOwner.MutilSelector = nil，外部提示：" +
                                        error_->GetErrorMsg());
                    return;
                }
                selector->SelectCompany(valid.get(), company);
            } else {
                SelectMinKJYWR(valid.get(), company);
            }
            return;
        }
        auto guide = owner->GetRegisteView();
        if (!guide) {
            error_->SetError(svc::err::kMessage, kSystemError);
            svcbase::LogMessage("TDKDJSystemLoginHelperCommon.DoProcess FOwner.RegisteView = nil，外部提示：" +
                                error_->GetErrorMsg());
            return;
        }
        if (guide->RunGuide(regInfo_.get(), company) != 0) {
            company = nullptr;
            return;
        }
        auto shared = SharedValues();
        if (company && shared && shared->IndexOfName(kSystemLogined) < 0)
            shared->Add(kSystemLogined, company->GetKJYWRBM());
    } catch (const std::exception& e) {
        company = nullptr;
        Fail("TDKDJSystemLoginHelperCommon.DoProcess", e);
    }
}

void TDKDJSystemLoginHelperNSRSBH::DoProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TDKDJSystemLoginHelperNSRSBH.DoProcess");
    try {
        auto owner = DKDJCompanyManager();
        if (!owner) throw std::runtime_error("企业管理服务不可用。");
        svc::Ref<svc::IItems> valid;
        owner->GetValidCompanies(valid);
        if (!valid) {
            error_->Assign(owner->GetLastError().get());
            return;
        }
        svc::Ref<svc::IItems> found;
        FilterByKJYWRBM(valid.get(), regInfo_->GetKJYWRBM(), found);
        if (found->GetCount() >= 2) {
            error_->SetError(svc::err::kMessage, "扣缴义务人信息异常，请联系服务提供商。");
            svcbase::LogMessageFmt("TDKDJSystemLoginHelperNSRSBH.DoProcess 税号【%s】存在多个有效企业。",
                                   regInfo_->GetKJYWRBM());
            return;
        }
        if (found->GetCount() == 1) {
            company = CompanyAt(found.get(), 0);
            return;
        }
        owner->RegisteCompany(regInfo_.get(), view, company);
        if (!company) {
            error_->Assign(owner->GetLastError().get());
            std::string pending;
            globalvars::GetPlatformManager()->GetUpgradeFailMessage(pending);
        }
    } catch (const std::exception& e) {
        company = nullptr;
        Fail("TDKDJSystemLoginHelperNSRSBH.DoProcess", e);
    }
}

void TDKDJSystemLoginHelperTicket::DoProcess(svc::IProgressView* view, svc::Ref<svc::IKjywrInfo>& company) {
    svcbase::MethodTrace t("TDKDJSystemLoginHelperTicket.DoProcess");
    try {
        auto owner = DKDJCompanyManager();
        if (!owner) throw std::runtime_error("企业管理服务不可用。");
        owner->RegisteCompany(regInfo_.get(), view, company);
        if (company) return;
        std::string pending;
        if (globalvars::GetPlatformManager()->GetUpgradeFailMessage(pending)) {
            error_->SetError(svc::err::kMessage, pending);
            svcbase::LogMessage("TDKDJSystemLoginHelperTicket.DoProcess 升级失败：" + pending);
        } else {
            error_->Assign(owner->GetLastError().get());
        }
    } catch (const std::exception& e) {
        company = nullptr;
        Fail("TDKDJSystemLoginHelperTicket.DoProcess", e);
    }
}

}  // namespace helmforge
