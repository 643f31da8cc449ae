// Tfrm_NoDriver ("提示信息"): no driver was found for the inserted CA device;
// a link opens the certificate authority's driver download page (a setting
// of the sub-application's system configuration).
#pragma once
#include <QLabel>
#include <string>

#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"

namespace rosterdeck {

class Tfrm_NoDriver : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_NoDriver(QWidget* owner = nullptr);

    QLabel* Label6;
    viewfw::TITSSpeedButton* btnSaveSBMS;

    void btnSaveSBMSClick() { done(QDialog::Accepted); }
    void Label6Click();

    // [SHCA] DriverURL of the sub-application's system configuration file;
    // only an http or https address is opened.
    static std::string DriverPageAddress();

protected:
    void showEvent(QShowEvent* e) override;
};

// Shows the hint modally; always true.
bool ShowNoDriverHint();

}  // namespace rosterdeck
