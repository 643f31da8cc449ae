// The program's GUI set-up: a text the modules and the container hand to
// the runtime's information box reaches the user as a message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/basalt/runtime.h"
#include "portal/shell/app/shell_gui.h"

namespace {

TEST(ShellGuiTest, AnInformationTextReachesTheUserAsAMessageBox) {
    harrowport::InstallShellGui();
    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shown = box->text();
                box->accept();
            }
    });
    watch.start(20);
    basalt::InfoMsgBox("本安装未配置消息中心，暂无可查阅的消息。");
    watch.stop();
    basalt::SetTextMessagePresenter({});
    EXPECT_EQ(shown.toStdString(), "本安装未配置消息中心，暂无可查阅的消息。");
}

}  // namespace
