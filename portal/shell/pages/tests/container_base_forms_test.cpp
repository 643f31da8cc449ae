// The shell's base pages: the page messages of the main window reach the
// page, F1 asks for help, and a page that goes reports itself once with its
// function code and number (and clears its tab record when it had one).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "platform/basalt/frame.h"
#include "portal/shell/pages/container_base_forms.h"
#include "portal/shell/pages/tests/fixed_code_view_host.h"
#include "portal/shell/pages/tests/recording_main_window.h"
#include "portal/shell/pages/view_host.h"

namespace {

class CountingPage : public harrowport::Tfrm_CustomEx {
public:
    void TabActivated() override { ++tabActivations; }
    void ApplySkin() override {
        kit::Tfrm_CustomEx::ApplySkin();
        ++skins;
    }
    int tabActivations = 0, skins = 0;
};

class ShellBaseFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harrowport::SetViewHost(&host_);
        harrowport::SetShellPageTabRecordHook([this](uintptr_t r) { records_.push_back(r); });
    }
    void TearDown() override {
        harrowport::SetShellPageTabRecordHook(nullptr);
        harrowport::SetViewHost(nullptr);
    }
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    pagestest::FixedCodeViewHost host_{"F-01"};
    pagestest::RecordingMainWindow window_;
    const winsys::HWND main_ = window_.Handle();
    std::vector<std::string>& copyData_ = window_.copyData;
    std::vector<std::string>& messages_ = window_.messages;
    std::vector<uintptr_t> records_;
};

TEST_F(ShellBaseFormsTest, PageAnswersThePageMessagesAndReportsItsEndOnce) {
    QPointer<CountingPage> page = new CountingPage();
    Settle();
    EXPECT_EQ(page->FuncCode(), "F-01") << "the function it was opened for";
    EXPECT_EQ(page->Context().MainFrameHandle, main_);
    const uintptr_t number = reinterpret_cast<uintptr_t>(static_cast<QWidget*>(page.data()));
    const winsys::HWND h = page->PageHandle();

    const int skins = page->skins;
    winsys::SendMessage(h, harrowport::kShellPageSkinMsg, 0, 0);
    EXPECT_EQ(page->skins, skins + 1);
    winsys::SendMessage(h, harrowport::kShellPageTabActivatedMsg, 0, 0);
    EXPECT_EQ(page->tabActivations, 1);
    winsys::SendMessage(h, harrowport::kShellPageTabRecordMsg, 0, 77);
    EXPECT_EQ(page->TabRecord(), 77u);

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(page.data(), &f1);
    EXPECT_EQ(messages_, std::vector<std::string>{"1296/0"});
    EXPECT_TRUE(copyData_.empty());

    winsys::SendMessage(h, harrowport::kShellPageCloseMsg, 0, 0);
    Settle();
    EXPECT_TRUE(page.isNull()) << "a closed page is freed";
    EXPECT_EQ(copyData_, std::vector<std::string>{"1302:F-01|" + std::to_string(number)});
    EXPECT_EQ(records_, std::vector<uintptr_t>{77});
}

TEST_F(ShellBaseFormsTest, PageWithoutTabRecordStillReportsItsEndAndTouchesNoRecord) {
    auto* page = new harrowport::Tfrm_Custom();
    const uintptr_t number = reinterpret_cast<uintptr_t>(static_cast<QWidget*>(page));
    delete page;
    EXPECT_EQ(copyData_, std::vector<std::string>{"1302:F-01|" + std::to_string(number)});
    EXPECT_TRUE(records_.empty());
}

TEST_F(ShellBaseFormsTest, DialogFollowsTheSkinAndAsksForHelpButIsNeitherClosedNorReported) {
    struct SkinCountingDialog : harrowport::Tfrm_CustomDlgNew {
        void ApplySkin() override {
            kit::Tfrm_CustomDlgNew::ApplySkin();
            ++skins;
        }
        int skins = 0;
    };
    auto* dlg = new SkinCountingDialog();
    dlg->CompleteConstruction();
    EXPECT_EQ(dlg->FuncCode(), "F-01");
    EXPECT_EQ(dlg->kit::Tfrm_CustomDlgNew::FuncCode, "F-01") << "the kit's view of the code agrees";
    const winsys::HWND h = dlg->PageHandle();

    const int skins = dlg->skins;
    winsys::SendMessage(h, harrowport::kShellPageSkinMsg, 0, 0);
    EXPECT_EQ(dlg->skins, skins + 1);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(dlg, &f1);
    EXPECT_EQ(messages_, std::vector<std::string>{"1296/0"}) << "once";

    QPointer<SkinCountingDialog> alive = dlg;
    winsys::SendMessage(h, harrowport::kShellPageTabRecordMsg, 0, 77);
    winsys::SendMessage(h, harrowport::kShellPageCloseMsg, 0, 0);
    Settle();
    EXPECT_FALSE(alive.isNull()) << "its owner frees a dialog";
    delete dlg;
    EXPECT_TRUE(copyData_.empty());
    EXPECT_TRUE(records_.empty());
}

}  // namespace
