// TFrmDeptSet: the settings page switching department declaration on or off
// with the department's number and name.
#pragma once
#include <QCheckBox>
#include <QLineEdit>

#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"

namespace pierdeck {

class TFrmDeptSet : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TFrmDeptSet(QWidget* owner = nullptr);

    viewfw::TITSSpeedButton* btnSave;
    QCheckBox* chkSFQYFBM;
    QLineEdit* edtBMBH;
    QLineEdit* edtBMMC;

    void btnSaveClick();
    void chkSFQYFBMClick();

private:
    void SetEditable(bool on);
};

}  // namespace pierdeck
