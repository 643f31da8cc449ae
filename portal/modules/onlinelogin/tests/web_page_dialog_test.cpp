// The web page dialog: its size and hidden close button, the address shown
// inside it when the page goes to the desktop's browser, closing through
// the title bar, and the start-up status window's close request.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/basalt/process_data.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/window.h"
#include "portal/modules/onlinelogin/online_login_base.h"
#include "portal/modules/onlinelogin/web_page_dialog.h"
#include "portal/modules/onlinelogin/web_page_form.h"

using namespace keelhub;

TEST(WebPageDialog, ShowsTheAddressWhenThePageOpensInTheDesktopBrowser) {
    std::string opened;
    SetOnlineLoginUrlOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    TfrmWtzc form;
    form.URL = "https://gs.example/ucenter/register.html?client=Y";
    EXPECT_EQ(form.pnl_client->width() >= 1200 && form.pnl_client->height() >= 580, true);
    EXPECT_FALSE(form.btnOK->isVisibleTo(&form));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.ViewKind(), "desktop");
    EXPECT_EQ(opened, form.URL);
    ASSERT_TRUE(form.lblAddress->isVisible());
    EXPECT_TRUE(form.lblAddress->text().contains(QString::fromStdString(form.URL)));
    // The address lies inside the client panel, where the page would be.
    QRect inPanel = form.lblAddress->geometry();
    EXPECT_TRUE(form.pnl_client->rect().contains(inPanel));
    QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.width(), form.width());
    form.hide();
    SetOnlineLoginUrlOpener(nullptr);
}

TEST(WebPageDialog, ClosingThroughTheTitleBarAnswersFalse) {
    SetOnlineLoginUrlOpener([](const std::string&) { return true; });
    testkit::OnModal<TfrmWtzc>([](TfrmWtzc* w) { w->sbtn_CloseClick(); });
    EXPECT_FALSE(ShowWebPageDialog("https://gs.example/page", "标题"));
    SetOnlineLoginUrlOpener(nullptr);
}

TEST(WebPageDialog, StatusWindowIsClosedOnlyWhenItsHandleIsKnown) {
    basalt::GetMainFrameDataVO()->delParameter("InnerTag_AppInitStatusHandle");
    EXPECT_FALSE(CloseAppInitStatusWindow());
    basalt::GetMainFrameDataVO()->setStringParameter("InnerTag_AppInitStatusHandle", "not a number");
    EXPECT_FALSE(CloseAppInitStatusWindow());

    uintptr_t kind = 0;
    winsys::HWND status = winsys::CreateWindowHandle("TfrmAppInitStatus", "", [&](winsys::HWND, uint32_t msg,
                                                                                  winsys::WPARAM, winsys::LPARAM lp) {
        if (msg == winsys::WM_COPYDATA) kind = reinterpret_cast<const winsys::COPYDATASTRUCT*>(lp)->dwData;
        return winsys::LRESULT(1);
    });
    basalt::GetMainFrameDataVO()->setStringParameter("InnerTag_AppInitStatusHandle", std::to_string(status));
    EXPECT_TRUE(CloseAppInitStatusWindow());
    EXPECT_EQ(kind, 9731u);
    winsys::DestroyWindowHandle(status);
    basalt::GetMainFrameDataVO()->delParameter("InnerTag_AppInitStatusHandle");
}
