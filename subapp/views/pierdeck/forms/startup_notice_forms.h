// The small informational dialogs of the start and the settings: the dated
// start-up notice picture (TfrmNotice), the regional announcements
// (Tfrm_OnlineTips), the certificate expiry reminder (Tfrm_SHCAOverdue), the
// lapsed department-filing hint (TFrmFBMBACancelHint) and the regional CA tip
// (Tfrm_JSTip). The addresses behind their links and the hotline numbers are
// settings of the sub-application's system configuration ([Tips]).
#pragma once
#include <QLabel>
#include <QPixmap>
#include <string>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/pierdeck/forms/custom_dlg.h"

namespace pierdeck {

class TfrmNotice : public viewfw::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmNotice(const QPixmap& picture, QWidget* owner = nullptr);
    QLabel* imgMain;
};

class Tfrm_OnlineTips : public Tfrm_CustomDlgEx {
    Q_OBJECT
public:
    explicit Tfrm_OnlineTips(int picture, QWidget* owner = nullptr);
    QLabel* imgNotice;
    QPushButton* btnOk;
    int Picture() const { return picture_; }

private:
    int picture_;
};

class Tfrm_SHCAOverdue : public viewfw::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_SHCAOverdue(const std::string& expiryDate, QWidget* owner = nullptr);
    QLabel* lblDate;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label13;
    viewfw::TITSSpeedButton* btnSave;

protected:
    void showEvent(QShowEvent* e) override;
};

class TFrmFBMBACancelHint : public viewfw::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TFrmFBMBACancelHint(QWidget* owner = nullptr);
    viewfw::TITSSpeedButton* btnSave;
};

class Tfrm_JSTip : public viewfw::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_JSTip(QWidget* owner = nullptr);
    QLabel* Label4;
    viewfw::TITSSpeedButton* btnSave;
};

// The start-up notice of the sub-application's "Startup\Notice" folder when
// it is due (startup_notices.h).
void ShowStartupNotice();
// The regional announcement of a tax office code: 1 when shown, else 0.
int ShowOnlineTips(QWidget* owner, const std::string& taxOfficeCode);
// The expiry reminder for a "YYYYMMDD" date; always true.
bool ShowCAOverdue(const std::string& expiryDate);
void ShowFBMBACancelHint();
// The regional CA tip; always false.
bool ShowJSTip();

// A setting of [Tips] in the sub-application's system configuration that
// holds a web address; empty unless it is an http or https address.
std::string TipAddress(const std::string& key, const std::string& def);
// Opens such an address in the default browser (logged when refused).
void OpenTipAddress(const std::string& key, const std::string& def);

}  // namespace pierdeck
