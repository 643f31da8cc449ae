// The CA check before a network declaration or void: the certificate
// password verified by the CA manager of the certificate device (asked when
// not remembered), then the certificate number compared or the company's
// identity verified online; device errors lead to the help dialog.
#pragma once
#include <QWidget>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/company_mgr.h"

namespace echodesk {

// The device's error codes with their own handling, as the company part
// knows them.
namespace caerr = rosterdeck::caerr;

// Tfrm_CANumberErr ("提示"): one of three panels of advice after a device
// error (0 initialisation, 1 wrong password, 2 other).
class Tfrm_CANumberErr : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_CANumberErr(int panel);
    QWidget* pnlDlgClient1;
    QWidget* pnlDlgClient2;
    QWidget* pnlDlgClient3;
    viewfw::TITSSpeedButton* btnSaveSBMS;
};

// Shows the panel modally; always true.
bool ShowCANumberErr(int panel);
// The CA rule of the company: a rule row, or the regional public
// certificate "AppComs/Difference/31/SHPub.cer" of the sub-application.
bool CheckCARule();
// The whole check; true when it succeeded.
bool DoCaVerify();

}  // namespace echodesk
