// The tax clerk's page (办税员信息): name, identity card number, region,
// office address and mobile number of the person the companies' data are
// kept for (the company bag's "GRDLXX" object), saved through the account
// service. A changed mobile number is saved only with the verification code
// the account service sent to it; when the code cannot be sent the number
// cannot be changed now (there is no fallback code).
#pragma once
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <string>

#include "portal/modules/admin/admin_page.h"

namespace portal {
class TBaseAgencyMgr;
}  // namespace portal

namespace keelhub {

using portal::TBaseAgencyMgr;

class Tfrm_Bsyxxsz : public TAdminPage {
    Q_OBJECT
public:
    explicit Tfrm_Bsyxxsz(QWidget* parent = nullptr);

    // "获取验证码"; true when a code was sent.
    bool btn_verifyphoneClick();
    // "保存"; true when the account service took the data.
    bool tbtnSaveClick();
    // One tick of the resend countdown.
    void tmr1Timer();

    // Whether the code controls show (the number changed and is verified).
    bool CodeAsked() const { return verifyFlag_ && phoneChanged_; }

    QPushButton* tbtnSave;
    QTabWidget* pgcMain;
    QLineEdit* edtBsymc;
    QLineEdit* edtSfzh;
    QComboBox* cbxCantonCode;
    QLineEdit* edtBsyBGDZ;
    QLineEdit* edt_Phone;
    QPushButton* btn_verifyphone;
    QLabel* lblYzm;
    QLineEdit* edt_yzm;
    QLabel* lblYzmMark;   // the code's required mark
    QLabel* lblGayWayErrTips;
    QLineEdit* edtCount;
    QTimer* tmr1;

    // A seam for tests: the clock the countdown reads.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string CurrentPhone() const;
    bool ValidPhone() const;
    void PhoneChanged();
    void ShowHint();
    std::string RegionCode() const;
    void ResetCodeButton();

    TBaseAgencyMgr* person_ = nullptr;
    int verifyType_ = 0;
    bool verifyFlag_ = true;
    std::string storedPhone_;
    bool phoneChanged_ = false;
    std::string codeValue_;
    int countdown_ = 0;
    QDateTime requested_;
    std::function<QDateTime()> clock_;
};

Tfrm_Bsyxxsz* CreateTaxClerkPage();

}  // namespace keelhub
