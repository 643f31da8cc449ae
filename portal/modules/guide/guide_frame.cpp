// The guide page base: construction order and the base answers of the five
// page operations.
#include "portal/modules/guide/guide_frame.h"

#include <QFont>

#include "platform/basalt/runtime.h"
#include "portal/modules/forms/input_dialog.h"

namespace keelhub {

// Pages share one guide record through a raw pointer they do not own, and each enters itself in
// its descriptor while it lives. Construction only sets up the widget and picks the account
// service, falling back to the common one when none is passed; the owner must call Prepare
// afterwards, because virtual calls made here would not reach the derived page. The check, save
// and undo defaults succeed with an empty message, so a page overrides only what it needs.
TBaseGuideFrame::TBaseGuideFrame(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params,
                                 TGuideInfo* guideInfo, std::shared_ptr<IOrvixAccountInterFace> account)
    : QWidget(owner), Params(params), RegInfo(regInfo), GuideInfo(guideInfo),
      account_(account ? std::move(account) : GetOrvixAccountImp()) {
    setWindowFlags(Qt::FramelessWindowHint);
    resize(486, 355);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(12);
    setFont(f);
    if (GuideInfo) GuideInfo->Page = this;
}

TBaseGuideFrame::~TBaseGuideFrame() {
    // The descriptor may already point to another page, so it is cleared only if it still names
    // this one.
    if (GuideInfo && GuideInfo->Page == this) GuideInfo->Page = nullptr;
}

void TBaseGuideFrame::Prepare() {
    InitFrame();
    LoadData();
}

bool TBaseGuideFrame::CheckData(std::string& message) {
    message.clear();
    return true;
}

bool TBaseGuideFrame::SaveData(std::string& message) {
    message.clear();
    return true;
}

bool TBaseGuideFrame::UndoData(std::string& message) {
    message.clear();
    return true;
}

bool TBaseGuideFrame::GuideConfirm(const std::string& text) {
    // MB_YESNO | MB_ICONQUESTION; IDYES is 6.
    return basalt::InfoMsgBox(text, 4 | 0x20) == 6;
}

void TBaseGuideFrame::GuideInfoBox(const std::string& text) { basalt::InfoMsgBox(text, 0); }

void TBaseGuideFrame::ShowFillHint(QWidget* button, const std::string& text) {
    BalloonPopupObj()->PopupBalloonBelow("填写提示", text, button, 3, 60000);
}

void TBaseGuideFrame::CloseFillHint() { BalloonPopupObj()->CloseBalloon(); }

void TBaseGuideFrame::mousePressEvent(QMouseEvent* e) {
    CloseFillHint();
    QWidget::mousePressEvent(e);
}

}  // namespace keelhub
