// Tfrm_OperatorInfo "基本信息": the logged-in operator's own name and mobile
// number. A new mobile number is confirmed with a code the account service
// sends by text message; without a confirmed code the number is not saved.
#pragma once
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "portal/modules/admin/admin_page.h"
#include "portal/modules/login/operator_info.h"

namespace keelhub {

class Tfrm_OperatorInfo : public TAdminPage {
    Q_OBJECT
public:
    explicit Tfrm_OperatorInfo(QWidget* parent = nullptr);

    void btn_verifyphoneClick();
    bool tbtnSaveClick();
    void tmr1Timer();
    // The phone as typed, trimmed (the placeholder counts as empty).
    std::string Phone() const;
    bool PhoneChanged() const { return phoneChanged_; }
    bool CodeRequired() const;
    int WaitSeconds() const { return wait_; }
    // Moves the code request's time back (tests of the wait).
    void SetSendTimeForTest(const QDateTime& at) { sendTime_ = at; }

    QLabel* lbl_user;
    QLabel* lbl1;
    QLabel* lbl_js;
    QLineEdit* edtBsymc;
    QLineEdit* edt_Phone;
    QPushButton* btn_verifyphone;
    QLabel* lblYzm;
    QLineEdit* edt_yzm;
    QLabel* lblPhoneMark;
    QLabel* lblYzmMark;
    QLabel* lblGayWayErrTips;
    QLabel* Label7;
    QLineEdit* edtSfzh;
    QComboBox* cbxCantonCode;
    QLineEdit* edtBsyBGDZ;
    QPushButton* tbtnSave;
    QTimer* tmr1;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PhoneValid() const;
    bool PhoneEmpty() const { return Phone().empty(); }
    void CodeRow(bool show);
    void PhoneEdited();
    void ShowPlaceholder();
    std::string Checked();

    TOperatorInfo record_;
    std::string savedPhone_;
    bool phoneChanged_ = false;
    bool verifyPhone_ = true;
    bool allowEmptyPhone_ = true;
    int codeType_ = 0;
    QDateTime sendTime_;
    int wait_ = 60;
    std::string codeValue_;
    bool placeholder_ = false;
};

Tfrm_OperatorInfo* CreateOperatorInfoForm();

}  // namespace keelhub
