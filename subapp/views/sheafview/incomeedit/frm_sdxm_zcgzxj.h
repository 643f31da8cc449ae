// Tfrm_zzgzxj: the edit frame of normal wages and salaries (0101). It binds
// the wage row's amounts, locks the already-withheld tax and the burden
// mode by the agent's rules, shows the local caps on its tips line, offers
// the row's deduction standards (with the ocean-shipping confirmation of
// 4800.00) and opens the other-deduction and tax-free income details.
#pragma once
#include <QLabel>

#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "contracts/services/tax_item_wage.h"
#include "subapp/views/sheafview/incomeedit/income_edit_frame.h"

namespace sheafview {

class Tfrm_zzgzxj : public TTaxEditFrame {
    Q_OBJECT
public:
    explicit Tfrm_zzgzxj(QWidget* owner);

    viewfw::TITSEdit *edtEdtSRE, *edtSRZE, *edtEdtYLBX, *edtEdtYLOBX, *edtEdtSYBX, *edtEdtZFGJJ, *edtEdtQT,
        *edtEdtSQKCXMHJ, *edtEdtMSSD, *edtEdtMSXMHJ, *edtEdtZYKCJZE, *edtEdtYNSSDE, *edtEdtSSKCS, *edtEdtYNSE,
        *edtEdtJMSE, *edtEdtSJYNSE, *edtEdtYXKCSF, *edtEdtKCJJCXMHJ, *edtEdtBZ, *edtEdtSJJZE, *edtEdtYSBSE,
        *edtEdtYingKJSE, *edtEdtGZFDBL, *edtEdtGZFDSE;
    viewfw::TITSComboBox *cbbEdtFYKCBZ, *cbbEdtSKFDFS, *cbbEdtYXLZJZBL;
    QLabel* lblEdtSL;
    QLabel *lblGZFDBL, *lblGZFDSE, *lblSKFDFS;
    viewfw::TITSSpeedButton *btnQT, *btnMSSDMX;

    void BindControls() override;
    void Init(int editMode, const std::string& itemCaption) override;
    bool ProcessDataOnChange() override;
    void ReadDataFromITSComboBox(QWidget* control) override;
    void WriteDataToITSComboBox(QWidget* control) override;
    // The base's write, traced under the frame's name.
    void WriteDataToLumaskinEdit(QWidget* control) override;
    void btnQTClick();
    void btnMSSDMXClick();
    bool OceanShippingConfirmed() const { return oceanShipping_; }

private:
    bool oceanShipping_ = false;
};

// The tax-free income detail of a wage row: the cash award to scientific
// and technical staff and the other tax-free income; MSSD takes their sum.
bool ShowZCGZXJMsmx(svc::ITaxItem* row, bool editable);

}  // namespace sheafview
