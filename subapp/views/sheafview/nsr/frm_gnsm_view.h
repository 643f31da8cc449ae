// TfrmGNSMView ("【人员信息采集】功能说明"): explains the collection of person
// data and its identity verification. The taxpayer list shows it once per
// withholding agent after its first load, and whenever the clerk asks.
#pragma once
#include <QLabel>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

class TfrmGNSMView : public viewfw::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmGNSMView(QWidget* owner = nullptr);

    viewfw::TITSSpeedButton* btnClose;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace sheafview
