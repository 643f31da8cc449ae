// The forced password change after login: an operator who typed a password
// that fails the password rule sets a new one in Tfrm_ModifyPwd ("修改密码")
// before going on; three attempts without success end the login.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class Tfrm_ModifyPwd : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_ModifyPwd(QWidget* owner = nullptr);
    // Closes with OK once the new password is stored.
    bool sBtnSaveClick();

    QLabel* lblUserID;
    QLabel* lblUserName;
    QLineEdit* edtOldPwd;
    QLineEdit* edtNewPwd;
    QLineEdit* edtReNewPwd;
    QPushButton* sBtnSave;
};

// One attempt: true when it ended with a stored new password.
using TForcedPwdAttempt = std::function<bool()>;
// True when the operator may go on: no typed password to test, one that
// passes the rule, or a new one set within three attempts. attempt: the
// dialog shown modally unless given.
bool DoCheckPwdRun(const TForcedPwdAttempt& attempt = {});

}  // namespace keelhub
