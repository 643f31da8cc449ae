// The program's GUI set-up: a text the modules and the container hand to
// the runtime's information box reaches the user as a message box, and Qt's
// own file dialog speaks Chinese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_client.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "portal/kit/kit_message_presenter.h"
#include "portal/shell/app/shell_gui.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/asyncjobs/monitor_window.h"
#include "portal/shell/cloud/progress_view.h"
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
        basalt::SetCaptionMessagePresenter({});
        basalt::SetDetailMessagePresenter({});
        kit::UnregisterMessagePresenter();
        harrowport::SetInfoMsgBoxPresenter({});
        harrowport::SetConfirmMsgBoxPresenter({});
        harrowport::SetRepairNotice({});
        harrowport::SetAppIconSink({});
        harrowport::SetShutdownRequestHandler({});
        harrowport::cloud::SetQuietStoreWait(false);
    }
};

// The window thread's store requests wait through the quiet wait, whichever
// window makes them.
TEST_F(ShellGuiTest, TheWindowThreadsStoreRequestsWaitQuietly) {
    ASSERT_FALSE(cloudstore::RequestWaitInstalled());
    harrowport::InstallShellGui();
    EXPECT_TRUE(cloudstore::RequestWaitInstalled());
}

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

// A question with a caption of its own (the cloud's conflict question)
// reaches the user under that caption, above other windows when asked.
TEST_F(ShellGuiTest, ACaptionedQuestionShowsItsCaptionAndAnswersThePressedButton) {
    harrowport::InstallShellGui();
    QString title;
    bool onTop = false;
    testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(basalt::InfoMsgBoxCaption("发现冲突", "注意", 0x40133), 6);
    EXPECT_EQ(title.toStdString(), "注意");
    EXPECT_TRUE(onTop);
}

// An exception that escapes an event's handler is logged "系统异常:" with its
// message and the delivery answers false; the program goes on.
TEST_F(ShellGuiTest, AnExceptionOutOfAnEventHandlerIsLoggedAndTheProgramGoesOn) {
    testkit::ScratchDir dir;
    winsys::SetLogFolder(dir.str() + "/Log");
    EXPECT_FALSE(harrowport::DeliverLoggingExceptions([]() -> bool { throw std::runtime_error("列表已释放"); }));
    EXPECT_FALSE(harrowport::DeliverLoggingExceptions([]() -> bool { throw 7; }));
    EXPECT_TRUE(harrowport::DeliverLoggingExceptions([] { return true; }));
    const std::string log = testkit::ScratchDir::read(winsys::LogFilePath("Debug"));
    EXPECT_NE(log.find("系统异常:列表已释放"), std::string::npos) << log;
    EXPECT_NE(log.find("系统异常:\n"), std::string::npos) << log;
}

// The file dialog in which a clerk chooses a file to import or a folder to
// export to speaks Chinese, as the rest of the program does.
TEST_F(ShellGuiTest, QtsOwnFileDialogSpeaksChinese) {
    harrowport::InstallShellGui();
    QFileDialog dialog(nullptr, QStringLiteral("选择导入文件"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.show();
    QApplication::processEvents();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");
    ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text().remove('&').toStdString(), "打开(O)");
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        const QString text = label->text();
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00; }))
            << name << ": " << text.toStdString();
    }
    dialog.close();
    // Later cases of this process keep Qt's own texts.
    for (auto* t : QCoreApplication::instance()->findChildren<QTranslator*>()) QCoreApplication::removeTranslator(t);
}

// The file list of such a dialog names a folder "文件夹" and a file by its
// extension, and writes the modification time the Chinese way, not in the
// host's English ("Folder", "19 Dec 2026 15:03:18").
TEST_F(ShellGuiTest, TheFileDialogsListNamesTypesAndDatesInChinese) {
    harrowport::InstallShellGui();
    testkit::ScratchDir dir;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.file("导出"))));
    dir.write("工资.xls", "x");
    QFileDialog dialog(nullptr, QStringLiteral("选择导入文件"), QString::fromStdString(dir.str()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testkit::WaitFor([view] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 10000));
    std::map<std::string, std::pair<std::string, std::string>> rows;
    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
        auto cell = [&](int c) { return view->model()->index(r, c, view->rootIndex()).data().toString().toStdString(); };
        rows[cell(0)] = {cell(2), cell(3)};
    }
    ASSERT_EQ(rows.count("导出"), 1u);
    ASSERT_EQ(rows.count("工资.xls"), 1u);
    EXPECT_EQ(rows["导出"].first, "文件夹");
    EXPECT_EQ(rows["工资.xls"].first, "XLS 文件");
    const QDateTime when = QFileInfo(QString::fromStdString(dir.file("工资.xls"))).lastModified();
    EXPECT_EQ(rows["工资.xls"].second, when.toString(QStringLiteral("yyyy/MM/dd HH:mm")).toStdString());
    dialog.close();
}

}  // namespace
