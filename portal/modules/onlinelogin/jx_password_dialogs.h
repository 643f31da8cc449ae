// The Jiangxi declaration-password dialogs: find the password by the legal
// person's ID number, and change a temporary password.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

// Message boxes of the two dialogs (tests record them).
using TJxShowText = std::function<void(const std::string& text)>;

class Tfrm_GetSBPWdJX : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_GetSBPWdJX(QWidget* owner = nullptr);
    std::string TaxNumber;
    TJxShowText ShowText;
    // Opens the change dialog (replaceable by tests).
    std::function<void(const std::string& taxNumber)> OpenChangeDialog;

    void btn_cxClick();
    void btncancelClick() { reject(); }

    QLabel* lbl2;
    QLineEdit* edtSbmm;
    QLabel* lbl1;
    QPushButton* btn_cx;
    QPushButton* btncancel;
};

class Tfrm_getqysbmm : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_getqysbmm(QWidget* owner = nullptr);
    std::string TaxNumber;
    TJxShowText ShowText;

    void btn_cxClick();

    QLabel* lblNew;
    QLineEdit* edt_newmm;
    QLabel* lbl3;
    QLabel* lblOK;
    QLineEdit* edt_qrmm;
    QLabel* lbl4;
    QPushButton* btn_cx;
};

}  // namespace keelhub
