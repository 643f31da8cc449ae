// The security settings "安全设置": how each sub-application (or all of them
// together) enciphers its exchange with the tax server, and the
// certificates or passwords of the chosen crypt type: saving them through
// the crypt management library, the server certificate download, the
// uploads of certificates and security information, the password changes,
// certificate generation and revocation.
#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "portal/kit/custom_dlg_new.h"
#include "portal/kit/disp_result_list.h"
#include "portal/modules/ca/cert_services.h"

namespace keelhub {

// The password dialog of the password changes ("修改加密密码").
class Tfrm_updatePwd : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_updatePwd(QWidget* owner = nullptr);
    QLineEdit* cb_oldpwd;
    QLineEdit* cb_pwd;
    QLineEdit* cb_pwd1;
    QPushButton* btn_ok;
    QPushButton* sbtnCancel;
    std::string KnownOldPwd, EnteredOldPwd, NewPwd;
    // Checks and closes with OK; false (dialog open, message shown) when a
    // check fails.
    bool sBtnCloseClick();
};

// Asks old and new password; true when the user confirmed.
bool ShowUpdatePwdDialog(std::string& oldPwd, std::string& newPwd, const std::string& title);

class Tfrm_certConfig : public kit::Tfrm_CustomEx {
    Q_OBJECT
public:
    Tfrm_certConfig(QWidget* owner, const std::string& params);
    ~Tfrm_certConfig() override;

    QRadioButton* rb_common;
    QRadioButton* rb_single;
    QComboBox* cb_system;
    QComboBox* cb_cryptType;
    QLabel* lab_cryptInfo;
    QGroupBox* gb_cryptCert;
    QLabel *Label1, *Label3, *Label5, *Label6, *lblPIN;
    QLineEdit *cb_CCert, *cb_Ckey, *CB_Cpwd, *CB_Cpwd1;
    QPushButton *ModalSpeedButton1, *ModalSpeedButton2;
    QGroupBox* gb_signCert;
    QLineEdit *cb_Scert, *cb_Skey, *cb_Spwd, *cb_Spwd1;
    QPushButton *ModalSpeedButton3, *ModalSpeedButton4;
    QWidget* Pnl_password;
    QLabel *Label13, *Label14, *Label15;
    QLineEdit *cb_user, *cb_pwd, *cb_pwd1;
    QLabel* lblFindPwd;
    QWidget* pnl_custom;
    QPushButton *tb_generateCert, *tb_uploadCert, *tb_getcert, *tb_updatePwd, *tb_updateCaPwd, *tb_save, *tb_qxzs;

    // State.
    std::string InputSystem, InputCryptType;
    std::vector<std::pair<std::string, std::string>> SystemList;     // code, name
    std::vector<std::pair<std::string, std::string>> CryptTypeList;  // type, description
    bool SavedCommon = false, Common = false;
    std::string CurrentSystem, SavedCryptType, SelectedCryptType, TaxNumber;
    TCryptInfo Info;
    TCryptInfoEx InfoEx;
    bool UploadCryptInfo = false;

    void ShowSystem();
    void ShowCryptType();
    // Lets a crypt type's own configuration routine (a function code's
    // export) fill pnl_custom; true when the routine was called.
    bool ShowCustomConfig(const std::string& funcCode, bool common, const std::string& system,
                          const std::string& cryptType);
    // Frees every control on pnl_custom.
    void ClearCustomConfig();
    void ApplyCommonChoice();
    void SelectInputSystem();
    void Refresh();
    bool CanLeave();
    bool IsModified() const;
    bool SaveSettings();
    bool CheckCertFiles(TCryptInfo& info);
    bool CheckPassword(TCryptInfo& info);
    void ChoiceClicked(QRadioButton* clicked);
    void SystemChanged();

    // The progress steps (the buttons run them under the progress dialog).
    bool DoGetServerCert(kit::TDispResultList& results, int16_t& percent);
    bool DoUploadCert(kit::TDispResultList& results, int16_t& percent);
    bool DoUploadCryptInfo(kit::TDispResultList& results, int16_t& percent);
    bool DoChangePassword(TCryptInfoNew& record, kit::TDispResultList& results, int16_t& percent);

    void tb_saveClick();
    void tb_getcertClick();
    void tb_uploadCertClick();
    void tb_savecryptinfoClick();
    void tb_updatePwdClick();
    void tb_generateCertClick();
    void tb_updateCaPwdClick();
    void tb_qxzsClick();
    void lblFindPwdClick();
    void ChooseFile(QLineEdit* edit, const char* title);

    // The crypt configuration of the current system (the common choice's
    // first when none).
    std::string CryptConfigFile() const { return GetSystemCryptConfigFile(CurrentSystem); }
    std::string SystemName(const std::string& code) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LoadSystemList();
    void LoadCryptTypeList();
    void FilterCryptList(std::vector<std::pair<std::string, std::string>>& list, const std::string& system);
    void RunProgress(const char* caption, std::function<bool(kit::TDispResultList&, int16_t&)> step);
    void SetToolbarEnabled(bool on);
    // The window handle the own configuration routine finds pnl_custom by.
    uintptr_t CustomPanelHandle();
    bool shown_ = false;
};

// The open form (registered under "frm_certConfig" in the main-frame data);
// null when none.
Tfrm_certConfig* OpenCertConfigForm();
// The form for the host: made with the parameter text and handed over
// (UI_HANDLE into the caller's buffer), or shown on its own without one.
Tfrm_certConfig* ShowSecurityConfig(uintptr_t host, char* params, size_t size);
Tfrm_certConfig* ShowSecurityConfigIn(QWidget* parent, const std::string& params);
// Reloads the open form, if any.
void RefreshSecurityConfig();

}  // namespace keelhub
