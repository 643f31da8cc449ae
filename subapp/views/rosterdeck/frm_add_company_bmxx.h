// TFrmAddCompanyBMXX ("分部门申报设置"): the department declaration
// settings of a company the tax authority recorded for it: switched on or
// off, with the department's number and name. Shown modally for the company
// service (BranchSet), or from the menu for the current company; shown that
// way it stays out of sight while one of the program's browser windows is
// open.
#pragma once
#include <QLabel>
#include <QTimer>

#include "contracts/services/dkdj_company_manager.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/form_parts.h"

namespace rosterdeck {

class TFrmAddCompanyBMXX : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TFrmAddCompanyBMXX(QWidget* owner = nullptr);

    viewfw::TITSCheckBox* chkSFQYFBM;
    viewfw::TITSEdit* edtBMBH;
    viewfw::TITSEdit* edtBMMC;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnCloseSBMS;
    QTimer* tmrShow;

    // Keeps the company and shows the dialog modally; true when saved.
    bool BranchSet(svc::IKjywrInfo* company);
    // Shows the dialog for a company without waiting (the menu's way).
    void ShowFor(svc::IKjywrInfo* company);
    svc::Ref<svc::IKjywrInfo> Company() const { return company_; }

    // Runs at every showing, after the base dialog's own.
    void FormShow() override;
    void btnSaveClick();
    void btnCloseSBMSClick();
    void chkSFQYFBMClick();
    void tmrShowTimer();

    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ShowHint(viewfw::TITSEdit* edit, const char* hint);
    void SetValue(viewfw::TITSEdit* edit, const std::string& value, const char* hint);
    svc::Ref<svc::IKjywrInfo> company_;
    bool byBranchSet_ = false, shownByTimer_ = false;
};

// The object names of the program's own browser windows that keep the
// dialog out of sight.
bool OwnBrowserWindowShown();

// The dialog as the company service's branch setter.
svc::Ref<svc::IDKDJBranchSetter> NewBranchSetter();

// The menu's department settings: the dialog for the current company.
void DepartmentInfoSettingDialog();

}  // namespace rosterdeck
