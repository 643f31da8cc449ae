// The kit's message boxes as Basalt's presenter: the box a style gives, the
// pressed button as the answer (from the GUI thread and from a worker), and
// the module library registering them when it is loaded into a GUI program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <atomic>
#include <memory>
#include <thread>

#include "kit_test_util.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_message_presenter.h"

namespace {

// Presses a button (or Escape) on the next message box that shows, and keeps
// the box's text and caption.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton press) : seen_(std::make_shared<Seen>()) {
        testkit::OnModal<QMessageBox>([seen = seen_, press](QMessageBox* box) {
            seen->text = box->text();
            seen->title = box->windowTitle();
            seen->answered = true;
            if (press == QMessageBox::Escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &esc);
            } else {
                box->button(press)->click();
            }
        });
    }
    bool Answered() const { return seen_->answered; }
    QString Text() const { return seen_->text; }
    QString Title() const { return seen_->title; }

private:
    // Shared with the wait, which may outlive the answerer.
    struct Seen {
        QString text, title;
        bool answered = false;
    };
    std::shared_ptr<Seen> seen_;
};

class MessagePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.write("ErrorMsg.erm", "104013=确定要删除操作员[%s]吗？\n101001=确定要退出系统吗？\n");
        winsys::SetInstallRoot(folder_.str());
        basalt::SetMessagePresenter({});
    }
    void TearDown() override {
        kit::UnregisterMessagePresenter();
        basalt::SetMessagePresenter({});
        winsys::SetInstallRoot("");
    }
    testkit::ScratchDir folder_;
};

TEST_F(MessagePresenterTest, BoxHasTheButtonsDefaultAndIconOfTheStyle) {
    using B = QMessageBox;
    struct Case {
        int style;
        std::vector<B::StandardButton> buttons;
        B::StandardButton def, escape;
        B::Icon icon;
    };
    const Case cases[] = {
        {0x00, {B::Ok}, B::Ok, B::Ok, B::NoIcon},
        {0x31, {B::Ok, B::Cancel}, B::Ok, B::Cancel, B::Warning},
        {0x112, {B::Abort, B::Retry, B::Ignore}, B::Retry, B::Abort, B::Critical},
        {0x223, {B::Yes, B::No, B::Cancel}, B::Cancel, B::Cancel, B::Question},
        {0x24, {B::Yes, B::No}, B::Yes, B::No, B::Question},
        {0x144, {B::Yes, B::No}, B::No, B::No, B::Information},
        {0x05, {B::Retry, B::Cancel}, B::Retry, B::Cancel, B::NoIcon},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QMessageBox> box(kit::CreateMessageBox("文本", c.style));
        EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size())) << c.style;
        for (auto b : c.buttons) EXPECT_NE(box->button(b), nullptr) << c.style << " " << b;
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.def)) << c.style;
        EXPECT_EQ(box->escapeButton(), box->button(c.escape)) << c.style;
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        EXPECT_EQ(box->text(), QStringLiteral("文本"));
        // A box closed without a press answers the safe choice.
        EXPECT_EQ(kit::MessageBoxAnswer(*box, c.style), basalt::SafeButtonOfStyle(c.style)) << c.style;
    }
    std::unique_ptr<QMessageBox> box(kit::CreateMessageBox("x", 4));
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("是"));
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("否"));
}

TEST_F(MessagePresenterTest, RegisteredBoxesAskAndAnswerThePressedButton) {
    ASSERT_TRUE(kit::RegisterMessagePresenter());
    EXPECT_TRUE(basalt::HasMessagePresenter());
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {0x24, QMessageBox::Yes, 6}, {0x24, QMessageBox::No, 7},      {0x24, QMessageBox::Escape, 7},
        {0x01, QMessageBox::Ok, 1},  {0x01, QMessageBox::Cancel, 2},  {0x03, QMessageBox::Escape, 2},
        {0x02, QMessageBox::Ignore, 5},
    };
    for (const auto& c : cases) {
        BoxAnswerer answerer(c.press);
        EXPECT_EQ(basalt::InforMsgA(104013, "A1", "op9", c.style), c.answer) << c.style << " " << c.press;
        EXPECT_TRUE(answerer.Answered());
        EXPECT_EQ(answerer.Text(), QStringLiteral("确定要删除操作员[op9]吗？"));
        EXPECT_EQ(answerer.Title(), QStringLiteral("提示"));
    }
}

// A box with a caption of its own shows it; MB_TOPMOST keeps the box above
// other windows, and the question is answered as pressed.
TEST_F(MessagePresenterTest, ACaptionedBoxShowsItsCaptionAndTopmostStaysOnTop) {
    std::unique_ptr<QMessageBox> plain(kit::CreateMessageBox("x", 0x133));
    EXPECT_EQ(plain->windowTitle(), QStringLiteral("提示"));
    EXPECT_FALSE(plain->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    std::unique_ptr<QMessageBox> top(kit::CreateMessageBox("x", 0x40133, nullptr, "注意"));
    EXPECT_EQ(top->windowTitle(), QStringLiteral("注意"));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(static_cast<QAbstractButton*>(top->defaultButton()), top->button(QMessageBox::No));

    BoxAnswerer answerer(QMessageBox::No);
    EXPECT_EQ(kit::ShowMessageBox("冲突", 0x40133, "注意"), 7);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.Title(), QStringLiteral("注意"));
    EXPECT_EQ(answerer.Text(), QStringLiteral("冲突"));
}

TEST_F(MessagePresenterTest, WorkerThreadWaitsForTheBoxOnTheGuiThread) {
    ASSERT_TRUE(kit::RegisterMessagePresenter());
    BoxAnswerer answerer(QMessageBox::Yes);
    std::atomic<int> answer{0};
    std::thread worker([&] { answer = basalt::InforMsgA(101001, "", "", 4); });
    EXPECT_TRUE(kittest::PumpUntil([&] { return answer.load() != 0; }, 5000));
    worker.join();
    EXPECT_EQ(answer.load(), 6);
    EXPECT_EQ(answerer.Text(), QStringLiteral("确定要退出系统吗？"));
}

// The module library, loaded into a program that has a GUI, registers the
// kit's boxes. (It stays mapped after it is freed, as a library with Qt
// classes does, so its taking them back at unload cannot be seen here; the
// fixture clears them.)
TEST_F(MessagePresenterTest, ModuleLibraryRegistersTheBoxesWhenLoadedWithAGui) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
    ASSERT_NE(module, nullptr) << error;
    EXPECT_TRUE(basalt::HasMessagePresenter());
    BoxAnswerer answerer(QMessageBox::Yes);
    EXPECT_EQ(basalt::InforMsgA(104013, "A1", "op1", 0x104), 6);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.Text(), QStringLiteral("确定要删除操作员[op1]吗？"));
    winsys::FreeModule(module);
}

}  // namespace
