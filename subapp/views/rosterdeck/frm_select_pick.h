// The two pick dialogs of the login: Tfrm_SelectBM ("分部门申报") picks the
// department to enter of a company that declares by departments, and
// TfrmSelectQYXX ("单位选择") picks one company when one taxpayer number
// belongs to several.
#pragma once
#include <QLabel>

#include "contracts/services/dkdj_company_manager.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/list_tree.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

class Tfrm_SelectBM : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_SelectBM(QWidget* owner = nullptr);

    QLabel* lblPrompt;
    viewfw::TVSTStringTree* VSTMain;

    // Shows the departments modally; the one clicked, or nothing when the
    // dialog was closed.
    svc::Ref<svc::IKjywrInfo> Select(const Companies& departments);
    // A click on a row enters its department.
    void VSTMainClick(viewfw::TVSTNode* node);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Fill(const Companies& departments);
    Companies list_;
    svc::Ref<svc::IKjywrInfo> selected_;
    parts::TTreeScroll* scroll_;
    viewfw::TVSTNode* pressedNode_ = nullptr;
};

class TfrmSelectQYXX : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmSelectQYXX(QWidget* owner = nullptr);

    QLabel* lblPrompt;
    viewfw::TVSTStringTree* vstQYXX;
    viewfw::TITSSpeedButton* btnSave;

    // Shows the companies modally: 0 with the confirmed company, -1 when
    // none was confirmed.
    int PickCompany(const Companies& companies, svc::Ref<svc::IKjywrInfo>& company);
    void btnSaveClick();
    // The company of the row whose radio button is ticked; nothing when none.
    svc::Ref<svc::IKjywrInfo> Ticked();
    // Ticks the row's radio button (the others lose theirs).
    void TickRow(viewfw::TVSTNode* node);

    // The close button asks as "确定" does.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Fill(const Companies& companies);
    Companies list_;
    svc::Ref<svc::IKjywrInfo> confirmed_;
    parts::TTreeScroll* scroll_;
};

// The views handed to the company service: each run makes its dialog,
// shows it modally and frees it.
svc::Ref<svc::IDKDJBranchSelector> NewBranchSelector();
svc::Ref<svc::IDKDJCompanyPicker> NewCompanyPicker();

// The company manager's pick of one of several companies; nothing when none
// was confirmed.
void PickOneCompany(const Companies& companies, svc::Ref<svc::IKjywrInfo>& picked);
// The company manager's department pick: the department clicked, or nothing.
svc::Ref<svc::IKjywrInfo> SelectDepartment(const Companies& departments);

}  // namespace rosterdeck
