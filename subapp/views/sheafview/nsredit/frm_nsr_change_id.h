// TfrmNsrChangeID ("更换纳税人证照号码"): the clerk names a person by the old
// identity type and number, sees the name, types the new number, and the
// taxpayer manager checks and carries out the change. The type stays.
#pragma once
#include <QLabel>
#include <string>

#include "contracts/services/tax_nsr_manager.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

class TfrmNsrChangeID : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmNsrChangeID(svc::ITaxNsrManager* manager);

    viewfw::TITSComboBox* cbxZZLX_OLD;
    viewfw::TITSEdit* edtZZHM_OLD;
    viewfw::TITSEdit* edtXM;
    viewfw::TITSEdit* edtZZLX_NEW;
    viewfw::TITSEdit* edtZZHM_NEW;
    viewfw::TITSSpeedButton* btnok;
    viewfw::TITSSpeedButton* btnClose;

    // Fills the dialog; failed with the message in error when it could not.
    void DoFormInit(std::string& error, bool& failed);
    void FillZZLXItems();
    void edtZZHM_OLDExit();
    void cbxZZLX_OLDExit() { edtZZHM_OLDExit(); }
    void btnOKClick();
    void btnCancelClick() { done(QDialog::Rejected); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    svc::Ref<svc::INsrItem> FindOld();

    svc::Ref<svc::ITaxNsrManager> manager_;
};

}  // namespace sheafview
