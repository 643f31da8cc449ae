// The module's forms installed into its view hooks.
#include "subapp/views/rosterdeck/view_wiring.h"

#include <mutex>

#include "subapp/views/framework/view_routines.h"
#include "subapp/views/rosterdeck/company_mgr.h"
#include "subapp/views/rosterdeck/frm_add_company_bmxx.h"
#include "subapp/views/rosterdeck/frm_company_mgr.h"
#include "subapp/views/rosterdeck/frm_czy_data_collect.h"
#include "subapp/views/rosterdeck/frm_dkdj_login.h"
#include "subapp/views/rosterdeck/frm_no_driver.h"
#include "subapp/views/rosterdeck/frm_private_key_input.h"
#include "subapp/views/rosterdeck/frm_registe_company.h"
#include "subapp/views/rosterdeck/frm_select_pick.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

// Fills the process-wide hook set with small lambdas that forward to the module's dialog
// functions, so the logic calls a hook and the form code answers it. The once flag lets the first
// call do the work while calls arriving at the same time wait until the hooks are set. Later calls
// change nothing, so a hook replaced afterwards keeps its replacement. Should the block throw, the
// flag stays open and the next call runs it again from the start.
void WireViews() {
    static std::once_flag once;
    std::call_once(once, [] {
        TViewHooks& hooks = ViewHooks();
        // The New functions run at each call of the hook and not at wiring time, so wiring itself
        // creates no view.
        hooks.newCompanyViews = [] {
            TCompanyViews views;
            views.registeView = NewRegisteView();
            views.mutilSelector = NewMutilSelector();
            views.companyPicker = NewCompanyPicker();
            views.branchSetter = NewBranchSetter();
            views.loginView = NewLoginView();
            views.branchSelector = NewBranchSelector();
            views.operatorCollector = NewOperatorCollector();
            views.passwordViewer = NewPasswordViewer();
            return views;
        };
        hooks.showLogInView = [] { return ShowLogInViewDialog(); };
        hooks.showRegisteView = [](const TRegisteStepPlan& plan) { return ShowRegisteWizard(plan); };
        hooks.showMutilSelector = [](int entryFlag) { return ShowCompanyMgrDialog(entryFlag); };
        hooks.pickCompany = [](const Companies& companies, svc::Ref<svc::IKjywrInfo>& picked) {
            PickOneCompany(companies, picked);
        };
        hooks.showSelectBMDialog = [](const Companies& departments) {
            // The dialog only picks; entering is the manager's part. No department picked or no
            // manager gives false without an attempt to enter, and otherwise the answer comes from
            // EnterOneCompany.
            auto department = SelectDepartment(departments);
            TCompanyMgr* manager = CompanyManager();
            return department && manager && manager->EnterOneCompany(department.get());
        };
        hooks.showCollectDialog = [] { return ShowCollectDialog(); };
        hooks.addCompanyDialog = [](const std::string& formName) { return RunAddCompanyDialog(formName); };
        hooks.departmentInfoSetting = [] { DepartmentInfoSettingDialog(); };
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
