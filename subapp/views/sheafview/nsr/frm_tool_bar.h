// TfrmToolBar: the tool bar the declaration query views place above their
// result grids ("收折查询条件", "导出", "查看明细" and the tip that the
// queries read only declared data). It carries the controls; the views that
// place it (the declaration overview query) bind its buttons and show or
// hide its parts.
#pragma once
#include <QLabel>
#include <QWidget>

#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

class TfrmToolBar : public QWidget {
    Q_OBJECT
public:
    // Makes the frame and gives it the skin of the run mode.
    explicit TfrmToolBar(QWidget* owner = nullptr);

    kit::TPlovaPanel* pnl_Operater;
    kit::TPlovaPanel* pnl3;
    kit::TPlovaPanel* pnl4;
    kit::TPlovaPanel* pnl5;
    QLabel* img_Close;
    QLabel* img_Open;
    viewfw::TITSSpeedButton* btn_Find;
    viewfw::TITSSpeedButton* btn_Export;
    viewfw::TITSSpeedButton* btnCKMX;
    kit::TPlovaPanel* pnlTip;
    QLabel* imgTips;
    QLabel* lblWXTS;

    // The skin style the frame took: 1 in the "Tavrin2" run mode and in the
    // tax-management mode, 33 otherwise.
    uint16_t SkinStyle() const { return style_; }

private:
    uint16_t style_ = 33;
};

}  // namespace sheafview
