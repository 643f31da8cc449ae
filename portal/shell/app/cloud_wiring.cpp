// The cloud checks' dialogs are the cloud windows of the shell.
#include "portal/shell/app/cloud_wiring.h"

#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/forms/cloud_account_dlgs.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"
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

void* ShowSetupPage(void* owner, ::cloud::SetupPageState state, const std::string& text,
                    ::cloud::SetupAction onAction) {
    cloud::Tfrm_CloudSetup* page = cloud::CreateCloudSetupPage(static_cast<QWidget*>(owner));
    if (state == ::cloud::SetupPageState::NotEffective) page->ShowNotice(text);
    else page->SetCloudPageState(state == ::cloud::SetupPageState::Opened);
    page->SetEmbedded(true);
    page->SetActionHandler(std::move(onAction));
    return page;
}

}  // namespace

void WireCloudDialogs() {
    ::cloud::CloudDialogs dialogs;
    dialogs.opening = ShowOpening;
    dialogs.password = ShowPassword;
    dialogs.setupPage = ShowSetupPage;
    ::cloud::SetCloudDialogs(std::move(dialogs));
    cloud::CloudFormsEnv env;
    env.taxNumber = [] { return ::cloud::GetCurNsrsbh(); };
    env.companyName = [] { return ::cloud::GetCurQymc(); };
    env.currentDjxh = [] { return ::cloud::GetCurDjxh(); };
    env.loadRememberedAccount = [](std::string& account, std::string& password) {
        return ::cloud::LoadRememberedAccount(account, password);
    };
    env.saveRememberedAccount = [](const std::string& account, const std::string& password, bool remember) {
        ::cloud::SaveRememberedAccount(account, password, remember);
    };
    cloud::SetCloudFormsEnv(std::move(env));
}

}  // namespace harrowport
