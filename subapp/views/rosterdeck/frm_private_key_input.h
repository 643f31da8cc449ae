// Tfrm_PrivateKeyInput ("请输入CA密码"): the private-key password of the
// regional CA certificate of one withholding company, with "记住密码" and
// "显示密码". Shown as the CA manager's password viewer (the same instance
// every time, hidden when it closes) or asked directly by the company
// manager's CA check.
#pragma once
#include <QLabel>
#include <string>

#include "contracts/services/shca_manager.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/password_edit.h"

namespace rosterdeck {

class Tfrm_PrivateKeyInput : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_PrivateKeyInput(QWidget* owner = nullptr);

    viewfw::TITSEdit* edtKJYWRBM;
    TPasswordEdit* edtPrivateKey;
    viewfw::TITSCheckBox* ckPSD;
    viewfw::TITSCheckBox* ckShowPsd;
    QLabel* LumaskinImage1;
    viewfw::TITSSpeedButton* btnOk;
    viewfw::TITSSpeedButton* btnCancel;

    // The viewer's showing: 0 with the trimmed password when confirmed, -1
    // otherwise (also without a company).
    int ShowViewer(svc::IKjywrInfo* company, std::string& password);

    bool ViewerMode = false;
    bool LoadSaved = false;
    bool PositionedOnce = false;

    void FormShow();
    void btnOkClick();
    void btnCancelClick() { done(QDialog::Rejected); }
    void ckShowPsdClick();
    void LumaskinImage1MouseEnter();
    void LumaskinImage1MouseLeave();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The direct question: true when confirmed, with the password as typed.
bool AskCAPassword(std::string& password, const std::string& account, bool showRemember, bool loadSaved,
                   const std::string& title);

// The viewer handed to the regional CA manager.
svc::Ref<svc::ISHCAPasswordViewer> NewPasswordViewer();

}  // namespace rosterdeck
