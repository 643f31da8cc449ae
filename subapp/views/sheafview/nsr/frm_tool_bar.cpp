// The query tool bar frame.
#include "subapp/views/sheafview/nsr/frm_tool_bar.h"

#include "platform/vcl/controls.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/view_services.h"

namespace sheafview {

// Builds a 900 by 40 bar from nested panels: pnl_Operater fills the frame, and pnl3, pnl4, pnl5
// and pnlTip stand on it from x 0, 340, 350 and 400. No click handler is set here. The skin is
// applied last, when all the child controls exist.
TfrmToolBar::TfrmToolBar(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("frmToolBar"));
    resize(900, 40);
    pnl_Operater = new kit::TPlovaPanel(this);
    pnl_Operater->setObjectName(QStringLiteral("pnl_Operater"));
    pnl_Operater->resize(900, 40);
    vcl::SetAlign(pnl_Operater, vcl::alClient);
    pnl3 = new kit::TPlovaPanel(pnl_Operater);
    pnl3->setObjectName(QStringLiteral("pnl3"));
    pnl3->setGeometry(0, 0, 340, 40);
    pnl4 = new kit::TPlovaPanel(pnl_Operater);
    pnl4->setObjectName(QStringLiteral("pnl4"));
    pnl4->setGeometry(340, 0, 10, 40);
    pnl5 = new kit::TPlovaPanel(pnl_Operater);
    pnl5->setObjectName(QStringLiteral("pnl5"));
    pnl5->setGeometry(350, 0, 40, 40);
    img_Close = new QLabel(pnl5);
    img_Close->setObjectName(QStringLiteral("img_Close"));
    img_Close->hide();
    img_Open = new QLabel(pnl5);
    img_Open->setObjectName(QStringLiteral("img_Open"));
    img_Open->hide();
    // x counts from the parent panel's left edge, not the frame's. The three calls leave gaps of
    // 8: 8 + 110 + 8 = 126, then 126 + 80 + 8 = 214, and the last button ends at 304, inside the
    // 340 of pnl3.
    auto button = [](QWidget* parent, const char* name, const char* caption, int x, int width) {
        auto* b = new viewfw::TITSSpeedButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, 6, width, 28);
        return b;
    };
    btn_Find = button(pnl3, "btn_Find", "收折查询条件", 8, 110);
    btn_Export = button(pnl3, "btn_Export", "导出", 126, 80);
    btnCKMX = button(pnl3, "btnCKMX", "查看明细", 214, 90);
    // The position is fixed, so showing the button later moves nothing else.
    btnCKMX->hide();
    pnlTip = new kit::TPlovaPanel(pnl_Operater);
    pnlTip->setObjectName(QStringLiteral("pnlTip"));
    pnlTip->setGeometry(400, 0, 480, 40);
    imgTips = new QLabel(QStringLiteral("ⓘ"), pnlTip);
    imgTips->setObjectName(QStringLiteral("imgTips"));
    imgTips->setGeometry(0, 10, 18, 20);
    lblWXTS = new QLabel(QStringLiteral("温馨提示：该查询统计表仅能查询【已申报】数据。"), pnlTip);
    lblWXTS->setObjectName(QStringLiteral("lblWXTS"));
    lblWXTS->setGeometry(22, 10, 440, 20);
    // The conditional operator binds last, so either test alone gives 1.
    style_ = viewfw::RunMode() == viewfw::kRunModeTavrin2 || viewfw::IsTaxManagementMode() ? 1 : 33;
    viewfw::GetSkinManage().SetSkinTheme(this, true, style_);
}

}  // namespace sheafview
