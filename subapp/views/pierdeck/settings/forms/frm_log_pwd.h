// Tfrm_LogPwdMgr: the settings page switching the login password check on,
// setting or changing the password, and switching it off after the current
// password was confirmed in Tfrm_CancelLogSet.
#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "contracts/services/czy_manager.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"

namespace pierdeck {

// A password field that takes no pasted text (keys, context menu, middle
// button, drops), so that a copied password cannot confirm itself.
class TNoPasteEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNoPasteEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
};

class Tfrm_CancelLogSet : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_CancelLogSet(svc::ICZYManager* czy, QWidget* owner = nullptr);
    QLineEdit* edtPwd;
    QLabel* lblWarn;
    QPushButton* btnSaveSBMS;
    QPushButton* btnCloseSBMS;
    bool Confirmed() const { return confirmed_; }
    void btnSaveSBMSClick();
    void btnCloseSBMSClick();
    // 取消, the title bar's close and Escape alike: a typed password is offered for saving first.
    void reject() override;

private:
    svc::Ref<svc::ICZYManager> czy_;
    bool confirmed_ = false;
};

class Tfrm_LogPwdMgr : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_LogPwdMgr(QWidget* owner = nullptr);

    viewfw::TITSSpeedButton* btnSave;
    QCheckBox* chkLogPwd;
    kit::TPlovaPanel* plovapnlFrame;
    QLabel* lbl1;
    QLabel* lbl2;
    QLabel* lbl3;
    QLineEdit* edtYMM;
    QLineEdit* edtXMM;
    TNoPasteEdit* edtQRMM;
    QLabel* lblHint1;
    QLabel* lblHint2;
    QLabel* lblHint3;

    void DoSave();
    void btnSaveClick() { DoSave(); }
    void chkLogPwdClick();
    bool SetLayoutShown() const { return setLayout_; }
    // Confirms the current password (tests answer it themselves): the
    // password confirmed, or empty when the user did not confirm.
    std::function<std::string()> ConfirmCurrentPassword;

private:
    void SetChecked(bool on);
    void UseSetLayout(bool set);
    void EnableRows(bool on);
    svc::Ref<svc::ICZYManager> czy_;
    bool setLayout_ = false;
};

}  // namespace pierdeck
