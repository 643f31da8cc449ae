// Tfrm_DeclareModeSet and Tfrm_PayTaxModelSet: the settings pages choosing
// how the company declares (network or medium) and how it pays the withheld
// tax (three-party agreement or a bank-side voucher).
#pragma once
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <string>

#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/pierdeck/settings/declare_mode.h"

namespace pierdeck {

class Tfrm_DeclareModeSet : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_DeclareModeSet(QWidget* owner = nullptr, settings::DeclareModeHost host = {});

    viewfw::TITSSpeedButton* btnSave;
    // The page's one sheet, "申报模式设置", holding the two modes.
    QTabWidget* pgConfig = nullptr;
    kit::TPlovaPanel* pnlNet;
    QRadioButton* rbNetDeclare;
    QLabel* lblNet;
    kit::TPlovaPanel* pnlMedia;
    QRadioButton* rbMediaDeclare;
    QLabel* lblMedia;

    void FormShow() override;
    void btnSaveClick();
    void rbNetDeclareClick() { SelectNetwork(true); }
    void rbMediaDeclareClick() { SelectNetwork(false); }

private:
    void SelectNetwork(bool network);
    // Shows or hides the payment entry after a saved mode.
    void RefreshPayMenu();
    settings::DeclareModeHost host_;
    bool shown_ = false;
};

class Tfrm_PayTaxModelSet : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_PayTaxModelSet(QWidget* owner = nullptr);

    viewfw::TITSSpeedButton* tbtSave;
    // The page's one sheet, "缴税模式设置", holding the two ways of paying.
    QTabWidget* pgConfig = nullptr;
    kit::TPlovaPanel* pnlSFXY;
    QRadioButton* rbSFXY;
    kit::TPlovaPanel* pnlYHD;
    QRadioButton* rbYHD;
    QLabel* lblWarning;

    void FormShow() override;
    void tbtSaveClick();
    void rbSFXYClick() { SelectAgreement(true); }
    void rbYHDClick() { SelectAgreement(false); }
    // The mode read at show time or saved last.
    const std::string& KeptMode() const { return mode_; }

private:
    void SelectAgreement(bool agreement);
    std::string mode_;
    QLabel* lblSFXY_;
    QLabel* lblYHD_;
};

}  // namespace pierdeck
