// Basalt's numbered messages in Qt message boxes: buttons, default button
// and icon from the Windows style, answers as Windows button ids.
#include "portal/kit/kit_message_presenter.h"
#include "platform/vcl/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/winsys/log.h"
#include "portal/kit/kit_skin.h"

namespace kit {
namespace {

constexpr int kMbTopmost = 0x40000;

// Identifies this copy of the kit's registration in Basalt.
const char kPresenterOwner = 0;

struct ButtonId {
    int id;
    QMessageBox::StandardButton button;
    const char* caption;
};
const ButtonId kButtonIds[] = {
    {1, QMessageBox::Ok, "确定"},    {2, QMessageBox::Cancel, "取消"}, {3, QMessageBox::Abort, "终止"},
    {4, QMessageBox::Retry, "重试"}, {5, QMessageBox::Ignore, "忽略"}, {6, QMessageBox::Yes, "是"},
    {7, QMessageBox::No, "否"},
};

QMessageBox::StandardButton ButtonOfId(int id) {
    for (const auto& b : kButtonIds)
        if (b.id == id) return b.button;
    return QMessageBox::NoButton;
}

// Button ids of each box kind (MB_OK ... MB_RETRYCANCEL).
std::vector<int> ButtonsOfStyle(int style) {
    switch (style & 0x0F) {
        case 1: return {1, 2};
        case 2: return {3, 4, 5};
        case 3: return {6, 7, 2};
        case 4: return {6, 7};
        case 5: return {4, 2};
        default: return {1};
    }
}

QMessageBox::Icon IconOfStyle(int style) {
    switch (style & 0xF0) {
        case 0x10: return QMessageBox::Critical;
        case 0x20: return QMessageBox::Question;
        case 0x30: return QMessageBox::Warning;
        case 0x40: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

bool HaveGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int ShowOnGuiThread(const std::string& text, int style, const std::string& caption) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    if (!owner) owner = ApplicationWindow();
    QPointer<QMessageBox> box = CreateMessageBox(text, style, owner, caption);
    vcl::CentreOverOwner(box, owner);
    box->exec();
    if (!box) return basalt::SafeButtonOfStyle(style);
    const int answer = MessageBoxAnswer(*box, style);
    delete box.data();
    return answer;
}

int Present(int msgNo, const std::string& appCode, const std::string& params, int style) {
    const std::string text = basalt::GetMsgA(msgNo, appCode, params, style);
    if (!HaveGui()) {
        // The application object went before the presenter was taken back.
        const int answer = basalt::SafeButtonOfStyle(style);
        winsys::LogLine(winsys::LogLevel::Warn, "[kit.Present]无法显示提示框：[" + std::to_string(msgNo) + "]" + text +
                                                    "，按" + std::to_string(answer) + "回答");
        return answer;
    }
    return ShowMessageBox(text, style);
}

}  // namespace

QMessageBox* CreateMessageBox(const std::string& text, int style, QWidget* owner, const std::string& caption) {
    auto* box = new QMessageBox(owner);
    box->setWindowTitle(caption.empty() ? QStringLiteral("提示") : QString::fromStdString(caption));
    if (style & kMbTopmost) box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setText(QString::fromStdString(text));
    box->setTextFormat(Qt::PlainText);
    box->setIcon(IconOfStyle(style));
    box->setFont(SkinFont());
    QMessageBox::StandardButtons buttons;
    for (int id : ButtonsOfStyle(style)) buttons |= ButtonOfId(id);
    box->setStandardButtons(buttons);
    for (const auto& b : kButtonIds)
        if (QAbstractButton* button = box->button(b.button)) button->setText(QString::fromUtf8(b.caption));
    box->setDefaultButton(ButtonOfId(basalt::DefaultButtonOfStyle(style)));
    box->setEscapeButton(box->button(ButtonOfId(basalt::SafeButtonOfStyle(style))));
    return box;
}

int MessageBoxAnswer(const QMessageBox& box, int style) {
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked) {
        const QMessageBox::StandardButton pressed = box.standardButton(const_cast<QAbstractButton*>(clicked));
        for (const auto& b : kButtonIds)
            if (b.button == pressed) return b.id;
    }
    return basalt::SafeButtonOfStyle(style);
}

int ShowMessageBox(const std::string& text, int style, const std::string& caption) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return basalt::SafeButtonOfStyle(style);
    if (QThread::currentThread() == app->thread()) return ShowOnGuiThread(text, style, caption);
    int answer = basalt::SafeButtonOfStyle(style);
    QMetaObject::invokeMethod(
        app, [&] { answer = ShowOnGuiThread(text, style, caption); }, Qt::BlockingQueuedConnection);
    return answer;
}

bool RegisterMessagePresenter() {
    if (!HaveGui()) return false;
    basalt::SetMessagePresenter({Present, nullptr, &kPresenterOwner});
    return true;
}

void UnregisterMessagePresenter() { basalt::TakeBackMessagePresenter(&kPresenterOwner); }

}  // namespace kit
