// The mobile number confirmation "数据安全设置——确认手机号": a user whose
// registered number is on the installation's list of placeholder numbers
// (Configs/Phone.app, enciphered) is asked, from the 18th of a month and at
// most three times a month, to confirm or correct it; a corrected number is
// stored through the company service only with the code sent to it.
#pragma once
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class Tfrm_ConfirmPhone : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_ConfirmPhone(QWidget* owner = nullptr);

    // "获取验证码"; true when a code was sent.
    bool btnGetValidCodeClick();
    // "保存"; true when the number was stored (the dialog then closes).
    bool btnSaveClick();
    // One second of the code's validity.
    void tmrValidateTimer();

    QLineEdit* edtPhone;
    QLineEdit* edtValidCode;
    QLabel* lblValidCode;
    QPushButton* btnGetValidCode;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QTimer* tmrValidate;
    QTimer* tmrClick;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string Number() const;
    void PhoneChanged();

    std::string orgPhone_, userName_, userID_, operatorCode_;
    bool clickLock_ = false;
    int countdown_ = 0;
};

// Whether the number is one line of the deciphered placeholder list
// (ignoring case); false when the list is missing or does not decipher.
bool IsPlaceholderPhone(const std::string& phone);

// PhoneVerifyProcess: the reminder state of section "sjyz" in the user
// configuration brought to today, and the dialog shown when the user's
// number is a placeholder, the day is after the 17th and it was closed less
// than three times this month. show runs the dialog (a seam for tests);
// true when it was shown.
bool RunPhoneVerify(const QDate& today, const std::function<void(Tfrm_ConfirmPhone&)>& show);

}  // namespace keelhub
