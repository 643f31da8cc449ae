// The cloud checks' and runs' dialogs are the cloud windows of the shell.
#include "portal/shell/app/cloud_wiring.h"

#include <nlohmann/json.hpp>

#include "portal/common/param_list.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/forms/cloud_account_dlgs.h"
#include "portal/shell/cloud/forms/cloud_account_ops.h"
#include "portal/shell/cloud/forms/cloud_area_sel.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"
#include "portal/shell/cloud/forms/cloud_period_dlg.h"
#include "portal/shell/cloud/forms/cloud_setup_page.h"
#include "portal/shell/frame/mainframe_form.h"

namespace harrowport {

namespace {

QWidget* Owner() { return CurrentMainFrameForm(); }

::cloud::OpeningChoice ShowOpening(::cloud::OpeningRequest& req) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<cloud::TfrmCloudSvrConfig>(Owner());
    form->SetMode(req.mode);
    const int answer = form->ShowModal();
    ::cloud::OpeningChoice choice = ::cloud::OpeningChoice::Closed;
    if (answer == 1) {
        choice = ::cloud::OpeningChoice::Open;
        req.account = form->Account();
        req.mobile = form->Mobile();
        req.password = form->Password();
        req.remember = form->Remember();
    } else if (answer == cloud::kResultNo) {
        choice = ::cloud::OpeningChoice::NotNow;
    }
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return choice;
}

bool ShowPassword(::cloud::PasswordRequest& req) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<cloud::TfrmValidateCloud>(Owner());
    form->SetOfferRemember(req.offerRemember);
    form->SetMode(req.mode);
    if (!req.account.empty()) form->SetAccount(req.account);
    if (!req.hint.empty()) form->SetHint(req.hint);
    const bool confirmed = form->ShowModal() == 1;
    if (confirmed) {
        req.account = form->Account();
        req.password = form->Password();
        req.mobile = form->Mobile();
    }
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return confirmed;
}

// The first automatic restore's question: the opening dialog in its
// restore mode, with the periods it restores.
bool AskRestore(const std::string& from, const std::string& to) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<cloud::TfrmCloudSvrConfig>(Owner());
    form->SetMode(2);
    form->SetRestoreRange(from, to);
    const bool start = form->ShowModal() == 1;
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return start;
}

void* ShowSetupPage(void* owner, ::cloud::SetupPageState state, const std::string& text,
                    ::cloud::SetupAction onAction) {
    cloud::Tfrm_CloudSetup* page = cloud::CreateCloudSetupPage(static_cast<QWidget*>(owner));
    if (state == ::cloud::SetupPageState::NotEffective) page->ShowNotice(text);
    else page->SetCloudPageState(state == ::cloud::SetupPageState::Opened);
    page->SetEmbedded(true);
    page->SetActionHandler(std::move(onAction));
    return page;
}

// The account dialogs' operations go to the store of the company's first
// bound record, whichever it is at the time of the call.
class FirstRecordAccountStore final : public cloud::CloudAccountStore {
public:
    cloud::StoreAnswer GetCloudMobileNo(const std::string& account, std::string& mobile) override {
        std::string m;
        const bool ok = Face()->GetCloudMobileNo(account, mobile, m);
        return Answer(ok, m);
    }
    cloud::StoreAnswer GetFindPwdCode(const std::string& account) override {
        std::string m;
        const bool ok = Face()->GetFindPwdCode(account, m);
        return Answer(ok, m);
    }
    cloud::StoreAnswer ResetPassword(const std::string& account, const std::string& code,
                                     const std::string& newPassword) override {
        std::string m;
        const bool ok = Face()->ResetPassword(account, code, m, newPassword);
        return Answer(ok, m);
    }
    cloud::StoreAnswer SendMobileCode(const std::string& account, const std::string& mobile) override {
        std::string m;
        const bool ok = Face()->SendVerifyCode(account, mobile, m);
        return Answer(ok, m);
    }
    cloud::StoreAnswer ModifyMobile(const std::string& account, const std::string& password, const std::string& mobile,
                                    const std::string& code) override {
        std::string m;
        const bool ok = Face()->ModifyMobile(account, password, m, mobile, code);
        return Answer(ok, m);
    }
    cloud::StoreAnswer ModifyPassword(const std::string& account, const std::string& oldPassword,
                                      const std::string& newPassword) override {
        std::string m;
        const bool ok = Face()->ModifyPassword(account, oldPassword, m, newPassword);
        return Answer(ok, m);
    }

private:
    // Called only while a first record exists (the provider answers none
    // otherwise).
    static portal::ICorvaneCloudInf* Face() { return ::cloud::GetFirstRecord()->Interface(); }
    static cloud::StoreAnswer Answer(bool ok, const std::string& message) {
        cloud::StoreAnswer a;
        a.ok = ok;
        if (!ok) {
            // The stores answer either a parameter text or the bare message.
            a.message = message.find("ResultMsgStr=") != std::string::npos
                            ? portal::GetParamListValue(message, "ResultMsgStr")
                            : message;
            a.errorClass = cloud::AccountErrorClass(a.message);
        }
        return a;
    }
};

}  // namespace

void WireCloudDialogs() {
    ::cloud::CloudDialogs dialogs;
    dialogs.opening = ShowOpening;
    dialogs.password = ShowPassword;
    dialogs.setupPage = ShowSetupPage;
    ::cloud::SetCloudDialogs(std::move(dialogs));
    // The runs' own questions: the first backup's range, the first restore
    // and the period selection of the settings page's manual runs.
    ::cloud::RunDialogs runDialogs;
    runDialogs.firstBackupRange = [](bool askingAllowed) { return cloud::AskFirstBackupRange(askingAllowed); };
    runDialogs.restoreQuestion = AskRestore;
    runDialogs.periodSelection = [](bool backup, ::cloud::TRestoreInfoList& rows, ::cloud::PeriodRowsHandler onYear,
                                    ::cloud::PeriodRowsHandler onRun) {
        cloud::ShowCloudPeriodDialog(backup, rows, std::move(onYear), std::move(onRun));
    };
    ::cloud::SetRunDialogs(std::move(runDialogs));
    cloud::CloudFormsEnv env;
    env.taxNumber = [] { return ::cloud::GetCurNsrsbh(); };
    env.companyName = [] { return ::cloud::GetCurQymc(); };
    env.currentDjxh = [] { return ::cloud::GetCurDjxh(); };
    env.settingsDjxh = [] { return ::cloud::SettingsPageDjxh(); };
    env.mainForm = [] { return Owner(); };
    // The opening statistic carries the company fields every cloud record has.
    env.addCustomFields = [](nlohmann::json& params) { ::cloud::AddCloudCustomFields(params); };
    env.loadRememberedAccount = [](std::string& account, std::string& password) {
        return ::cloud::LoadRememberedAccount(account, password);
    };
    env.saveRememberedAccount = [](const std::string& account, const std::string& password, bool remember) {
        ::cloud::SaveRememberedAccount(account, password, remember);
    };
    cloud::SetCloudFormsEnv(std::move(env));
    static FirstRecordAccountStore accountStore;
    cloud::SetAccountStoreProvider([]() -> cloud::CloudAccountStore* {
        return ::cloud::GetFirstRecord() ? &accountStore : nullptr;
    });
}

}  // namespace harrowport
