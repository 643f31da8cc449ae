// What the company part's logic asks of its forms: the eight views handed to
// the company service at start, and the dialogs its own company manager
// opens. The forms install their routines when the module wires itself
// (view_wiring.cpp), so the logic stays plain C++ and tests put their own in.
// A routine left unset answers "not available" and says so in the log.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/shca_manager.h"

namespace rosterdeck {

// One set of the views the company service calls back during login and
// registration; a member left empty is a view the module does not offer.
struct TCompanyViews {
    svc::Ref<svc::IDKDJRegisteView> registeView;          // registration wizard
    svc::Ref<svc::IDKDJMutilSelector> mutilSelector;      // company list view
    svc::Ref<svc::IDKDJCompanyPicker> companyPicker;      // pick one of several companies
    svc::Ref<svc::IDKDJBranchSetter> branchSetter;        // department settings
    svc::Ref<svc::IDKDJLoginView> loginView;              // company login dialog
    svc::Ref<svc::IDKDJBranchSelector> branchSelector;    // department pick
    svc::Ref<svc::IDKDJOperatorCollector> operatorCollector;  // filer data
    svc::Ref<svc::ISHCAPasswordViewer> passwordViewer;    // CA password
};

// The steps the registration wizard shows, in order, by the names of their
// frames; empty: the wizard builds its own. With taxInfoOnly the one step is
// the tax information page, entered before the wizard shows.
struct TRegisteStepPlan {
    std::vector<std::string> steps;
    bool taxInfoOnly = false;
};

using Companies = std::vector<svc::Ref<svc::IKjywrInfo>>;

struct TViewHooks {
    // The views of one start, created anew on every call.
    std::function<TCompanyViews()> newCompanyViews;

    // Dialogs of the module's own company manager. Booleans answer whether
    // the dialog closed with OK.
    std::function<bool()> showLogInView;
    std::function<bool(const TRegisteStepPlan& plan)> showRegisteView;
    // The company list dialog; entryFlag is what it passes when entering.
    std::function<bool(int entryFlag)> showMutilSelector;
    // Picks one of several companies of one number; empty: none picked.
    std::function<void(const Companies& companies, svc::Ref<svc::IKjywrInfo>& picked)> pickCompany;
    // Picks one of the departments of one taxpayer and enters it.
    std::function<bool(const Companies& departments)> showSelectBMDialog;
    std::function<bool()> showCollectDialog;
    // One of the add-company dialogs by its form name ("Tfrm_NewCompany_STD" ...).
    std::function<bool(const std::string& formName)> addCompanyDialog;
    // The CA password asked directly; true when confirmed.
    std::function<bool(std::string& password, const std::string& account, bool showRemember, bool loadSaved,
                       const std::string& title)>
        askCAPassword;
    std::function<void()> showNoDriverHint;
    // The CA error dialog with one of its three hint panels (0, 1, 2).
    std::function<void(int panel)> showCANumberErr;
    // The department settings dialog (hidden when it closes, not freed).
    std::function<void()> departmentInfoSetting;
    // An error object's message under a caption, with a button caption (the
    // host's result viewer); unset: a plain message.
    std::function<void(const std::string& caption, svc::IErrorInfo* error, const std::string& button)> showErrorInfo;
};

// The module's hooks, one set per process.
TViewHooks& ViewHooks();

// The log line of a routine that no form provides yet.
void LogViewMissing(const std::string& what);

}  // namespace rosterdeck
