// The logged-in operator's own password change ("密码修改"): the old
// password is checked by the account service, the new one must be repeated
// and pass the password rule; the service keeps only digests.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <string>

#include "platform/winsys/window.h"
#include "portal/modules/admin/admin_page.h"

namespace keelhub {

enum class TPwdChange { Ok, WrongOld, Differ, Weak, ServiceFailed, ReloadFailed };
// Changes the password of user data CZY_DM; message: the service's text on
// ServiceFailed. An empty or weak new password is refused (Weak).
TPwdChange ChangeOwnPassword(const std::string& oldPassword, const std::string& newPassword,
                             const std::string& repeat, std::string& message);

// Says why a change was refused (wrong old password, repeat differs, weak
// with weakText, service failure) and empties and focuses the edit to
// correct; false for Ok and ReloadFailed, which the caller handles.
bool ShowPwdRefusal(TPwdChange r, const std::string& message, const std::string& weakText, QLineEdit* oldEdit,
                    QLineEdit* newEdit, QLineEdit* repeatEdit);

class Tfrm_OperatorModifyPwdInner : public TAdminPage {
    Q_OBJECT
public:
    // configCenter: the parameter centre's window told when the password
    // changed (0: none).
    explicit Tfrm_OperatorModifyPwdInner(winsys::HWND configCenter = 0, QWidget* parent = nullptr);
    // Saves the page shown: the password, or on "其他" the remembered and
    // automatic login.
    bool tbtnSaveClick();

    QTabWidget* pgcMain;
    QWidget* tbPwd;
    QWidget* tbOther;
    QCheckBox* chkAutoLogin;
    QCheckBox* chkRemember;
    QLabel* lblUserID;
    QLabel* lblUserName;
    QLineEdit* edtOldPwd;
    QLineEdit* edtNewPwd;
    QLineEdit* edtReNewPwd;
    QPushButton* btnBtnConfirm;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool SavePassword();
    bool SaveOther();

    winsys::HWND configCenter_;
};

Tfrm_OperatorModifyPwdInner* CreateModifyPwdForm(winsys::HWND configCenter);

}  // namespace keelhub
