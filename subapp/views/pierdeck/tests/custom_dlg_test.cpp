// The entry module's classic dialog base: its Basalt context, F1 as the
// shell's help message (nothing without a shell window), the skin-changed
// message, and the tip variant without title panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/window.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/pierdeck/forms/custom_dlg.h"

namespace {

class CountingDlg : public pierdeck::Tfrm_CustomDlg {
public:
    void ApplySkin() override {
        ++skins;
        Tfrm_CustomDlg::ApplySkin();
    }
    int skins = 0;
};

TEST(CustomDlg, F1AsksTheShellForHelpAndNothingWithoutAShellWindow) {
    std::vector<uint32_t> seen;
    const winsys::HWND shell = winsys::CreateWindowHandle(
        "Tfrm_MainFrame", "Mirova", [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
            seen.push_back(msg);
            return winsys::LRESULT{0};
        });
    basalt::SetMainFrameHandle(0);   // found by its class
    pierdeck::Tfrm_CustomDlg dlg;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &f1);
    EXPECT_EQ(seen, std::vector<uint32_t>{pierdeck::kShellHelpMsg});
    winsys::DestroyWindowHandle(shell);
    EXPECT_TRUE(dlg.FormKeyDown(Qt::Key_F1));   // handled, nothing sent
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(dlg.FormKeyDown(Qt::Key_F2));
}

TEST(CustomDlg, TakesItsContextFromBasaltAndReappliesTheSkinOnItsMessage) {
    basalt::SetCurSubAppCode("57");
    basalt::SetCurFuncCode("57100-00-00-00-00");
    CountingDlg dlg;
    EXPECT_EQ(dlg.FuncCode, "57100-00-00-00-00");
    EXPECT_EQ(dlg.CurFuncCode, "57100-00-00-00-00");
    EXPECT_EQ(dlg.lbBusinessName->text().toStdString(), "模块名称");
    EXPECT_EQ(winsys::SendMessage(dlg.Handle(), pierdeck::kSkinChangedMsg, 0, 0), 1);
    EXPECT_EQ(dlg.skins, 1);
    EXPECT_EQ(winsys::SendMessage(dlg.Handle(), 0x0400, 0, 0), 0) << "other messages are not its";
    basalt::SetCurFuncCode("");
}

TEST(CustomDlg, TipVariantHidesTheTitlePanelAndDrawsTheDottedLine) {
    pierdeck::Tfrm_CustomDlgEx dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.pnlTop->isVisible());
    EXPECT_FALSE(dlg.pnlTop->isEnabled());
    EXPECT_FALSE(dlg.Bevel1->isVisible());
    EXPECT_TRUE(dlg.Shape1->isVisible());
    EXPECT_TRUE(dlg.sBtnClose->isVisible());
    testkit::ScratchDir dir;
    kit::SaveSnapshot(&dlg, dir.str(), "Tfrm_CustomDlgEx");
}

TEST(CustomDlg, ClassicDialogShowsItsTitlePanelAndCloseButton) {
    pierdeck::Tfrm_CustomDlg dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.pnlTop->isVisible());
    EXPECT_EQ(dlg.pnlTop->height(), 37);
    EXPECT_EQ(dlg.size(), QSize(491, 312));
    // The picture shows the title bar's colour over the top and the form's
    // below it, with the close button's caption drawn.
    const QImage shot = dlg.grab().toImage();
    EXPECT_NE(shot.pixelColor(5, 5), shot.pixelColor(5, 150)) << "the title panel is drawn in its own colour";
    EXPECT_EQ(dlg.sBtnClose->text().toStdString(), "关闭");
    testkit::ScratchDir dir;
    kit::SaveSnapshot(&dlg, dir.str(), "Tfrm_CustomDlg");
}

}  // namespace
