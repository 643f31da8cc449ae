// The two account dialogs of the cloud backup. TfrmCloudSvrConfig asks
// whether to open the cloud backup for the company (account, password,
// mobile, agreement) or, in its restore mode, whether to restore what the
// cloud holds. TfrmValidateCloud asks for the cloud password, registers an
// account, recovers a lost password by SMS code, sets the mobile, and in its
// settings mode changes the password or the mobile.
// The login check and the activation check open them; the first automatic
// restore asks through the restore mode.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <string>

#include "portal/shell/pages/container_base_forms.h"

namespace harrowport::cloud {

// Modal results beside OK (1) and cancel (0).
inline constexpr int kResultAbort = 3;
inline constexpr int kResultNo = 7;

inline constexpr const char* kMobilePlaceholder = "用于找回密码";

// The mobile edit's check: trimmed back into the edit; empty or the
// placeholder: "手机号码不能为空！"; not 11 characters beginning with "1":
// "手机号码不正确，请重新输入！". A failure selects and focuses the edit.
bool CheckMobileEdit(QLineEdit* edit);
// The new password and its confirmation.
bool CheckNewPassword(QLineEdit* password, QLineEdit* confirmation);
// The grey placeholder "用于找回密码" of a mobile edit: cleared on entering,
// put back on leaving it empty.
void AttachMobilePlaceholder(QLineEdit* edit);

class TfrmCloudSvrConfig : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmCloudSvrConfig(QWidget* owner = nullptr);
    // 0 new user, 1 old user, 2 restore.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    // The periods of the restore question (mode 2): "YYYY" or "YYYYMM".
    void SetRestoreRange(const std::string& from, const std::string& to);
    std::string Account() const;
    std::string Mobile() const;
    std::string Password() const;
    bool Remember() const { return chkRemember->isChecked(); }
    bool OpenedFlag() const { return opened_; }
    int AgreementCount() const { return agreementCount_; }

    QLabel* lbl_caption;
    QLabel* lblQYMC;
    QWidget* PlovaPanel1;
    QLabel *imgCloud, *imgNewFun, *ImgNewVer, *imgBackup;
    QWidget* pnlHint;
    QTextEdit* rchContent;
    QLabel* lblTips;
    QCheckBox* chkAgreement;
    QLabel* lblCloudAgreement;
    QLabel* lbl1;
    QLineEdit* edtAccount;
    QLabel* lbl2;
    QLineEdit* edtPassword;
    QLabel* lblMobile;
    QLineEdit* edtMobile;
    QCheckBox* chkRemember;
    QPushButton* btnEnter;
    QPushButton* btnCancel;

    void btnEnterClick();
    void btnCancelClick();
    void lblCloudAgreementClick();
    // The agreement form's runner (a seam for tests); answers its open time.
    std::function<int64_t(QWidget*)> ShowAgreement;
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

public slots:
    // Every way out ends here; the new user's statistic goes out once.
    void done(int r) override;
    // Escape and the window's close are the title band's close: abort.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int mode_ = 0;
    bool opened_ = false;
    int agreementCount_ = 0;
    bool statisticSent_ = false;
};

// The restore question of mode 2 (the markup inside the question frame).
std::string RestoreQuestionText(const std::string& from, const std::string& to);

class TfrmValidateCloud : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmValidateCloud(QWidget* owner = nullptr);
    // 0..2 password, 3..4 registration, 5 recovery, 6 phone, 7..8 settings.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    void SetAccount(const std::string& account);
    // The full number is kept; the labels show it masked.
    void SetMaskedMobile(const std::string& mobile);
    void SetHint(const std::string& text);
    void SetOfferRemember(bool on) { offerRemember_ = on; }
    const std::string& Account() const { return account_; }
    const std::string& Password() const { return password_; }
    const std::string& Mobile() const { return mobile_; }
    // Set by the password recovery: send the code, reset the password.
    std::function<bool(const std::string& account)> OnSendCode;
    std::function<bool(const std::string& account, const std::string& code, const std::string& password)>
        OnResetPassword;

    // First page.
    QLabel* lblHint;
    QLabel* ImgError;
    QWidget* pnlAccount;
    QLineEdit* edtAccount;
    QLabel* lblNsrsbh;
    QLabel* lblQYMC;
    QStackedWidget* pgcMain;    // first page, settings page
    QStackedWidget* pgcInput;   // the first page's tabs
    QWidget *TabInputPwd, *tabRegNewUser, *tabFindPwd, *tabInputPhone;
    QLineEdit* edtPassword;
    QCheckBox* chkRemember;
    QLabel* lblFindPwd;
    QLabel* lblImportantTip;
    QLineEdit *edtPassword2, *edtPassword22, *edtMobile;
    QLabel* lblTelphone;
    QLineEdit* edtTheVCode;
    QPushButton* btnGetVCode;
    QLineEdit *edtPassword3, *edtPassword33;
    QLineEdit* edtMobile2;
    // Settings page.
    QLabel* lblModiPwd;
    QLabel* LblModiMobile;
    QWidget* shpUnderline;
    QStackedWidget* pgcSetting;
    QWidget *TabChangePwd, *tabChangeMobile;
    QLineEdit *edtOldPwd, *edtPwd1, *edtPwd2;
    QCheckBox* chkRemb2;
    QLabel* lblFindPwd2;
    QLabel* lblOldMobile;
    QLineEdit *edtOldPwd2, *edtNewMobile, *edtNewPhoneVCode;
    QPushButton* btnGetVCode2;
    QLabel* lblFindPwd3;
    QPushButton* btnEnter;
    QPushButton* btnCancel;
    QTimer* Timer1;

    void btnEnterClick();
    void btnGetVCodeClick(QPushButton* button);
    void Timer1Timer();
    void lblModiPwdClick();
    void LblModiMobileClick();
    void Label2Click();
    int TimerCount() const { return count_; }
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectSettingsTab(bool password);
    void Fail(QLineEdit* edit, const std::string& text);
    int mode_ = 0;
    std::string account_ = "001", password_, mobile_, fullMobile_;
    std::string rememberedPassword_;
    bool remembered_ = false, offerRemember_ = true;
    int count_ = 0;
    QPushButton* codeButton_ = nullptr;
};

}  // namespace harrowport::cloud
