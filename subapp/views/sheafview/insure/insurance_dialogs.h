// The two small dialogs of the insurance platform views: the declaration
// password (TfrmSBMMEdit, "申报密码"), which only collects the text, and the
// income item of the automatic deduction (Tfrm_SelectInsurance, "自动抵扣").
#pragma once
#include <QLabel>
#include <string>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::insure {

class TfrmSBMMEdit : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;
    TfrmSBMMEdit();
    ~TfrmSBMMEdit() override;

    QLabel* lblSSXDNRJTK;
    viewfw::TITSEdit* edtSbmm;   // masked
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnCancel;

    // An empty password is refused in the dialog: the platform would only
    // answer the digest of nothing with a failed check.
    void btnSaveClick();
    void btnCancelClick() { done(2); }
    void FormShow() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Asks for the declaration password. Answers the dialog's result: 1 when
// confirmed (password then the entry without surrounding blanks), any other
// when closed (password left as it was).
int InputSBMM(std::string& password);

// The MD5 digest of the password's GBK bytes as 32 lower-case hexadecimal
// digits, the form the platform's peer expects.
std::string DeclarePasswordDigest(const std::string& password);

class Tfrm_SelectInsurance : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // kind 0: health insurance wording, 1: pension insurance wording.
    explicit Tfrm_SelectInsurance(int kind);
    ~Tfrm_SelectInsurance() override;

    QLabel* lblBDSXRQ3;
    viewfw::TITSComboBox* cbbState;   // the income items, their codes beside
    QLabel* lblInfo;
    QLabel* lbl1;
    QLabel* lbl2;
    QLabel* lbl3;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnCancel;

    void InitItems();
    void btnSaveClick();
    void btnCancelClick() { done(2); }
    // The code of the selected item; empty without one.
    std::string SelectedCode() const;
    void FormShow() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Chooses the income item whose rows receive the deductions. True when
// confirmed; code then (and also when closed otherwise) holds the selected
// item's code, empty without one.
bool SelectAutoDeductItem(std::string& code, int kind);

}  // namespace sheafview::insure
