// TfrmAddBSRY ("办税人员信息备案"): the filer's real-name data, asked before
// a declaration when the operator record has no name, kept by the operator
// manager. It closes only by a successful save; the declaration goes on
// afterwards whatever happened.
#pragma once
#include <QComboBox>
#include <QLineEdit>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"

namespace echodesk {

class TfrmAddBSRY : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TfrmAddBSRY();
    QLineEdit* edt_XM;
    QLineEdit* edt_SJ;
    QLineEdit* edt_GDDH;
    QComboBox* cbb_GW;
    QLineEdit* edt_LXDZ;
    viewfw::TITSSpeedButton* btnLeft;
    // Fills the inputs from the operator record (all empty without a name).
    void FormShow() override;
    void btnLeftClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

void ShowAddBSRY();

}  // namespace echodesk
