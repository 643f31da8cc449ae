// The insurance views' shared routines.
#include "subapp/views/sheafview/insure/insurance_support.h"

#include <QByteArray>

#include "contracts/services/sb_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/framework/view_services.h"

namespace sheafview::insure {

void Tell(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

bool Ask(const std::string& text) {
    auto ui = viewfw::UIServiceOrNull();
    if (!ui) return false;
    const int answer = ui->ShowQuestion(text, svc::kQuestionYesNo);
    return answer == svc::kAnswerYes || answer == svc::kAnswerOK;
}

svc::IProgressView* HostProgress() {
    // The service keeps its one shared window alive.
    auto ui = viewfw::UIServiceOrNull();
    return ui ? ui->GetProgressView().get() : nullptr;
}

viewfw::TITSSpeedButton* NewButton(QWidget* parent, const char* name, const char* caption, int width) {
    auto* b = new viewfw::TITSSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->resize(width, 28);
    return b;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

std::string WithWorkbookExt(const std::string& name) {
    std::string out = winsys::Trim(name);
    const size_t slash = out.find_last_of("/\\");
    const size_t dot = out.find_last_of('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExt || winsys::AsciiLower(out.substr(dot)) != kWorkbookExt) out += kWorkbookExt;
    return out;
}

std::string BareFileName(const std::string& path) { return winsys::ExtractFileName(path); }

std::string CurrentMonth() {
    try {
        auto sb = globalvars::GetSBInfo();
        return sb ? sb->GetSDYF() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

bool MonthLocked(const std::string& bblb, const std::string& sdyf) {
    auto sb = globalvars::GetSBInfo();
    return sb && sb->SBLock(bblb, sdyf);
}

}  // namespace sheafview::insure
