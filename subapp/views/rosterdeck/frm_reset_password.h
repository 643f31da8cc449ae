// TfrmResetPassword ("找回密码"): a three-page wizard that lets a clerk who
// forgot the login password set a new one after naming up to three of the
// taxpayers recorded in the database. Its logic is TResetPasswordLogic.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <array>

// The edit header needs the bubble it holds a pointer to.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/password_edit.h"
#include "subapp/views/rosterdeck/reset_password.h"

namespace rosterdeck {

class TfrmResetPassword : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmResetPassword(QWidget* owner = nullptr);

    QStackedWidget* pgcMain;
    QWidget* tsIdentity;
    QWidget* tsPassword;
    QWidget* tsDone;
    QLabel* lblHint;
    std::array<QWidget*, 3> pnlNsr;
    std::array<viewfw::TITSEdit*, 3> edtXM;
    std::array<QComboBox*, 3> cboZZLX;
    std::array<viewfw::TITSEdit*, 3> edtZZHM;
    QLabel* lblXMM;
    QLabel* lblQRMM;
    TPasswordEdit* edtXMM;
    TPasswordEdit* edtQRMM;
    viewfw::TITSSpeedButton* btnNext;
    viewfw::TITSSpeedButton* btnCancle;
    viewfw::TITSSpeedButton* btnOk;
    QTimer* tmrLoadData;

    void FormShow();
    void tmrLoadDataTimer();
    void btnNextClick();
    void btnOkClick() { done(QDialog::Accepted); }
    void btnCancleClick() { done(QDialog::Rejected); }

    // 0 identity, 1 new password, 2 done.
    int Page() const { return pgcMain->currentIndex(); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TResetPasswordLogic logic_;
};

// Shows the reset dialog modally, owned by the login dialog (which frees it);
// true when a new password was saved, however the dialog was closed then.
bool ShowResetPassword(QWidget* owner);

}  // namespace rosterdeck
