// The module's forms installed into its view hooks.
#include "subapp/views/rosterdeck/view_wiring.h"

#include <mutex>

#include "subapp/views/framework/view_routines.h"
#include "subapp/views/rosterdeck/frm_dkdj_login.h"
#include "subapp/views/rosterdeck/frm_no_driver.h"
#include "subapp/views/rosterdeck/frm_private_key_input.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

void WireViews() {
    static std::once_flag once;
    std::call_once(once, [] {
        TViewHooks& hooks = ViewHooks();
        hooks.newCompanyViews = [] {
            TCompanyViews views;
            views.loginView = NewLoginView();
            views.passwordViewer = NewPasswordViewer();
            return views;
        };
        hooks.showLogInView = [] { return ShowLogInViewDialog(); };
        hooks.askCAPassword = [](std::string& password, const std::string& account, bool showRemember,
                                 bool loadSaved, const std::string& title) {
            return AskCAPassword(password, account, showRemember, loadSaved, title);
        };
        hooks.showNoDriverHint = [] { ShowNoDriverHint(); };
        hooks.showErrorInfo = [](const std::string& caption, svc::IErrorInfo* error, const std::string& button) {
            viewfw::ShowErrorInfo(caption, error, button);
        };
    });
}

}  // namespace rosterdeck
