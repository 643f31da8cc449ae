// Tfrm_wjgzxj_gd: the edit frame of foreign individuals' wages (0102) under
// the region key "4400". The residence facts are asked directly, the income
// in China and abroad are two plain amounts, and the tax-treaty question,
// the home-country tax and the personal annuity come in; the tax-free
// allowances are the one detail sheet. The row computes every figure.
#pragma once
#include <QLabel>

#include "contracts/services/tax_item_wage.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/incomeedit/income_edit_frame.h"

namespace sheafview {

class Tfrm_wjgzxj_gd : public TTaxEditFrame {
    Q_OBJECT
public:
    explicit Tfrm_wjgzxj_gd(QWidget* owner);

    viewfw::TITSComboBox *cbbEdtSFYZS, *cbbEdtZHJZNS, *cbbEdtSKFDFS, *cbbEdtCanUseXdsl;
    viewfw::TITSEdit *edtEdtBNYJZHTS, *edtEdtBNLJJZTS, *edtEdtYCLJZCTS, *edtEdtJNTS, *edtEdtSRE_JN, *edtEdtSRE_JW,
        *edtSRZE, *edtEdtYGYNSE, *edtEdtGZFDBL, *edtEdtGZFDSE, *edtEdtMSSD, *edtEdtYLBX, *edtEdtYLOBX, *edtEdtSYBX,
        *edtEdtZFGJJ, *edtEdtYXKCSF, *edtEdtQTFY, *edtEdtMSXMHJ, *edtEdtFYKCBZ, *edtEdtNJGRBF, *edtEdtZYKCJZE,
        *edtEdtYNSSDE, *edtEdtSSKCS, *edtEdtYNSE, *edtEdtJMSE, *edtEdtSJYNSE, *edtEdtKCJJCXMHJ, *edtEdtBZ,
        *edtEdtYSBSE, *edtEdtYingKJSE, *edtEdtGJDQ;
    QLabel *lblEdtSL, *lblGJDQ;
    viewfw::TITSSpeedButton* btnMSXMXX;

    void BindControls() override;
    void Init(int editMode, const std::string& itemCaption) override;
    void AfterShowData() override;
    void ReadDataFromITSComboBox(QWidget* control) override;
    void WriteDataToITSComboBox(QWidget* control) override;
    // "详细信息": the ten tax-free allowances of the row.
    void btnMSXMXXClick();

private:
    // Shows or hides an edit with its caption; a hidden edit shows "0.00".
    static void ShowRow(viewfw::TITSEdit* edit, bool shown);
};

}  // namespace sheafview
