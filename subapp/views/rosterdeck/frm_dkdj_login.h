// TFrmDKDJLogin ("代扣代缴登录"): the modal password login of the withholding
// sub-application's filer, with "记住密码", the network settings and the
// password reset, and the count-down of the lock after five wrong
// passwords. Its logic is TDKDJLoginLogic (dkdj_login.h).
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "contracts/services/dkdj_company_manager.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/dkdj_login.h"
#include "subapp/views/rosterdeck/password_edit.h"

namespace rosterdeck {

class TFrmDKDJLogin : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // An empty clock is the system clock.
    explicit TFrmDKDJLogin(QWidget* owner = nullptr, TLoginLock::Clock clock = {});

    TPasswordEdit* edt_PassWord;
    viewfw::TITSCheckBox* chkJZMM;
    viewfw::TITSSpeedButton* btn_Login;
    QLabel* lbl_ResetPassword;
    QLabel* lbl_NetConfig;
    QPushButton* btn_Close;
    QPushButton* btn_Min;
    QLabel* Image1;
    QLabel* img1;
    QLabel* img2;
    QLabel* lbl_PwdError;
    QLabel* Label1;
    QTimer* tmrLogin;

    // Run by the base at every show event; once per showing here.
    void FormShow() override;
    void FormClose();
    void btn_LoginClick();
    void lbl_NetConfigClick();
    void lbl_ResetPasswordClick();
    void btn_CloseClick();
    void btn_MinClick();
    void tmrLoginTimer();

    const TDKDJLoginLogic& Logic() const { return logic_; }

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ShowLocked();
    TDKDJLoginLogic logic_;
    QString loginCaption_;   // as built; the count-down borrows the caption
    bool closed_ = false;
    bool showing_ = false;
};

// The login dialog as the company service's login view: each showing makes
// the dialog, shows it modally and frees it; true when it closed with OK.
svc::Ref<svc::IDKDJLoginView> NewLoginView();

// The company manager's login (ShowLogInView): true without a dialog when
// the filer's login password is off; else whether the dialog closed with OK.
bool ShowLogInViewDialog();

}  // namespace rosterdeck
