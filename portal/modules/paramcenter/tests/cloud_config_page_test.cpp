// The cloud backup settings page reached from the parameter centre: the
// main window's answer to message 2323 placed in the centre's panel or
// handed to a container through the parameter buffer, and the two exports
// as the container resolves them from the module library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <cstring>
#include <memory>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/window.h"
#include "portal/modules/paramcenter/cloud_config_page.h"
#include "portal/kit/hosted_pages.h"

using namespace keelhub;

namespace {

// A main window that makes a page (owned by itself) for each message 2323,
// or answers none.
class CloudConfigPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = std::make_unique<QWidget>();
        frameHandle_ = winsys::CreateWindowHandle(
            "Tfrm_MainFrame", "", [this](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) -> winsys::LRESULT {
                if (msg != kCloudSetupMessage) return 0;
                ++asked_;
                if (!answerPage_) return 0;
                auto* page = new QLabel(QStringLiteral("云备份设置"), frame_.get());
                page->setObjectName(QStringLiteral("frm_CloudSetup"));
                page_ = page;
                return reinterpret_cast<winsys::LRESULT>(static_cast<QWidget*>(page));
            });
        basalt::SetMainFrameHandle(frameHandle_);
        panel_ = std::make_unique<QWidget>();
        panel_->resize(640, 480);
        panelHandle_ = winsys::CreateWindowHandle(
            "TOrvixViewContainer", "", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) { return winsys::LRESULT{0}; });
        panel_->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(panelHandle_));
    }
    void TearDown() override {
        basalt::SetMainFrameHandle(0);
        winsys::DestroyWindowHandle(frameHandle_);
        winsys::DestroyWindowHandle(panelHandle_);
    }

    std::unique_ptr<QWidget> frame_, panel_;
    winsys::HWND frameHandle_ = 0, panelHandle_ = 0;
    QPointer<QWidget> page_;
    bool answerPage_ = true;
    int asked_ = 0;
};

TEST_F(CloudConfigPageTest, ThePageFillsTheCentresPanelWithoutABorder) {
    ASSERT_TRUE(OpenCloudConfigInPanel(panelHandle_));
    ASSERT_TRUE(page_);
    EXPECT_EQ(page_->parentWidget(), panel_.get()) << "the panel owns the page now";
    EXPECT_EQ(page_->windowFlags() & Qt::WindowType_Mask, Qt::Widget);
    ASSERT_NE(panel_->layout(), nullptr);
    panel_->show();
    QApplication::processEvents();
    EXPECT_TRUE(page_->isVisible());
    EXPECT_EQ(page_->geometry(), panel_->rect()) << "the page takes the panel's whole client area";
    panel_.reset();
    EXPECT_FALSE(page_) << "the page goes with the panel";
}

TEST_F(CloudConfigPageTest, WithoutAPageOrAPanelNothingIsPlaced) {
    answerPage_ = false;
    EXPECT_FALSE(OpenCloudConfigInPanel(panelHandle_));
    EXPECT_EQ(asked_, 1);
    EXPECT_TRUE(panel_->findChildren<QWidget*>().isEmpty());

    answerPage_ = true;
    EXPECT_FALSE(OpenCloudConfigInPanel(panelHandle_ + 1000)) << "no widget carries that handle";
    EXPECT_EQ(asked_, 1) << "the main window is not asked for a page that has nowhere to go";

    basalt::SetMainFrameHandle(0);
    EXPECT_FALSE(OpenCloudConfigInPanel(panelHandle_)) << "no main window";
}

TEST_F(CloudConfigPageTest, AContainerFindsThePageByTheHandleInTheBuffer) {
    char buffer[portal::kExportBufferSize] = "caption=云备份;";
    ASSERT_TRUE(OpenCloudConfigForHost(7, buffer, sizeof buffer));
    ASSERT_TRUE(page_);
    const std::string handle = portal::GetFuncParamsValue(buffer, "UI_HANDLE");
    ASSERT_FALSE(handle.empty()) << buffer;
    EXPECT_EQ(kit::WidgetOfHandle(static_cast<winsys::HWND>(std::stoull(handle))), page_.data());
    EXPECT_EQ(portal::GetFuncParamsValue(buffer, "caption"), "云备份") << "the caller's parameters stay";

    // A buffer that cannot take the answer keeps no page behind.
    char tiny[8] = "x=1;";
    EXPECT_FALSE(OpenCloudConfigForHost(7, tiny, sizeof tiny));
    QPointer<QWidget> second = page_;
    ASSERT_TRUE(second);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_STREQ(tiny, "x=1;");
}

TEST_F(CloudConfigPageTest, TheModuleLibraryExportsBothUnderTheirNames) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
    ASSERT_NE(module, nullptr) << error;
    auto ex = winsys::GetExportAs<portal::TViewPageFuncProc>(module, "OpenCloudConfigEx");
    auto plain = winsys::GetExportAs<void (*)(winsys::HWND, intptr_t, char**)>(module, "OpenCloudConfig");
    ASSERT_TRUE(ex && plain);
    ex(0, panelHandle_, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(page_);
    EXPECT_EQ(page_->parentWidget(), panel_.get());
    char buffer[portal::kExportBufferSize] = "";
    char* p = buffer;
    plain(0, 0, &p);
    EXPECT_FALSE(portal::GetFuncParamsValue(buffer, "UI_HANDLE").empty()) << buffer;
    plain(0, 0, nullptr);  // no buffer: nothing to hand the page through, and no crash
    winsys::FreeModule(module);
}

}  // namespace
