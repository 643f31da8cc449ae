#include "portal/shell/cloud/forms/cloud_progress_cake.h"


#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace harrowport::cloud {

TProgressCake::TProgressCake() : form_(new kit::TfrmProgressCake()) {
    form_->setObjectName(QStringLiteral("frmProgressCake"));
    form_->resize(500, 300);
    form_->Diameter = 200;
    form_->PercentFontSize = 55;
    form_->MessageFontSize = 16;
    Reset();
}

TProgressCake::~TProgressCake() {
    if (&GetProgressView() == this) SetProgressView(nullptr);
    delete form_;
}

void TProgressCake::Show(int percent, const std::string& message) {
    SetPercent(percent);
    SetMessage(message);
    if (form_->isVisible()) {
        form_->raise();
        return;
    }
    form_->show();  // the kit's window centres itself and draws when shown
    form_->raise();
    // Drawn now: the run's next step may block before any event is handled.
    Pump();
}

void TProgressCake::Hide() { form_->hide(); }

void TProgressCake::Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TProgressCake::SetPercent(int percent) { form_->SetPercent(std::clamp(percent, 0, 100)); }

void TProgressCake::SetMessage(const std::string& text) { form_->SetMessage(QString::fromStdString(text)); }

void TProgressCake::SetFirstColour(QColor c) { form_->FirstColour = c; }
void TProgressCake::SetSecondColour(QColor c) { form_->SecondColour = c; }
void TProgressCake::SetThirdColour(QColor c) { form_->ThirdColour = c; }
void TProgressCake::SetColours(uint32_t first, uint32_t second, uint32_t third) {
    SetFirstColour(QColor::fromRgb(first));
    SetSecondColour(QColor::fromRgb(second));
    SetThirdColour(QColor::fromRgb(third));
}
void TProgressCake::SetMessageBackdrop(bool on) { form_->MessageBackdrop = on; }

void TProgressCake::Reset() {
    form_->Prefix.clear();
    form_->Suffix = QStringLiteral("%");
    form_->SetPercent(0);
}

namespace {
TProgressCake* g_cake = nullptr;
void FreeCake() {
    delete g_cake;
    g_cake = nullptr;
}
}  // namespace

TProgressCake& GetProgressCake() {
    if (!g_cake) {
        g_cake = new TProgressCake();
        qAddPostRoutine(FreeCake);
    }
    return *g_cake;
}

void InstallCloudForms() { SetProgressView(&GetProgressCake()); }

}  // namespace harrowport::cloud
