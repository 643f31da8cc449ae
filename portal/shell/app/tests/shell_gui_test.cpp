// The program's GUI set-up: a text the modules and the container hand to
// the runtime's information box reaches the user as a message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "portal/shell/app/shell_gui.h"

namespace {

TEST(ShellGuiTest, AnInformationTextReachesTheUserAsAMessageBox) {
    harrowport::InstallShellGui();
    QString shown;
    testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    basalt::InfoMsgBox("本安装未配置消息中心，暂无可查阅的消息。");
    basalt::SetTextMessagePresenter({});
    EXPECT_EQ(shown.toStdString(), "本安装未配置消息中心，暂无可查阅的消息。");
}

}  // namespace
