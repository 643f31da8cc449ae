// The program's GUI set-up: a text the modules and the container hand to
// the runtime's information box reaches the user as a message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "portal/kit/kit_message_presenter.h"
#include "portal/shell/app/shell_gui.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/asyncjobs/monitor_window.h"
#include "portal/shell/upkeep/orvix_io_dll.h"

namespace {

class ShellGuiTest : public ::testing::Test {
protected:
    // The program's GUI stays for the program's life; later cases of this
    // process run without it: its boxes would wait for a click, and its form
    // list waits for the GUI thread.
    void TearDown() override {
        harrowport::SetFormListProbe(nullptr);
        basalt::SetTextMessagePresenter({});
        basalt::SetDetailMessagePresenter({});
        kit::UnregisterMessagePresenter();
        harrowport::SetInfoMsgBoxPresenter({});
        harrowport::SetConfirmMsgBoxPresenter({});
        harrowport::SetRepairNotice({});
        harrowport::SetAppIconSink({});
        harrowport::SetShutdownRequestHandler({});
    }
};

TEST_F(ShellGuiTest, AnInformationTextReachesTheUserAsAMessageBox) {
    harrowport::InstallShellGui();
    QString shown;
    testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    basalt::InfoMsgBox("本安装未配置消息中心，暂无可查阅的消息。");
    EXPECT_EQ(shown.toStdString(), "本安装未配置消息中心，暂无可查阅的消息。");
}

}  // namespace
