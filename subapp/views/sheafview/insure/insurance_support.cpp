// The insurance views' shared routines.
#include "subapp/views/sheafview/insure/insurance_support.h"

#include <QByteArray>

#include "contracts/services/sb_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"

namespace sheafview::insure {

// The interface service is fetched anew on each call and is not kept; a text sent while the host
// offers none is dropped without an error.
void Tell(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

bool Ask(const std::string& text) {
    auto ui = viewfw::UIServiceOrNull();
    // With no host to ask, the answer counts as no, so the caller takes the same path as after a
    // refusal.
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

// The parent passed in owns the label through Qt and deletes it with itself, so a caller keeps the
// returned pointer for access and not for cleanup.
QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QWidget* NewPanel(QWidget* parent, const char* name, int height, vcl::TAlign align) {
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAutoFillBackground(true);
    // The parent's width at this moment is used, so the parent must not be null here.
    p->resize(parent->width(), height);
    vcl::SetAlign(p, align);
    return p;
}

// x is read and written: starting at 10 with a caption 60 wide and a width of 100, the value
// begins at 70 and x comes back as 180, where the next pair can start.
QLabel* NewHeaderValue(QWidget* header, int& x, const char* caption, const char* name, int width) {
    auto* c = new QLabel(QString::fromUtf8(caption), header);
    c->setGeometry(x, 8, c->sizeHint().width(), 28);
    x += c->sizeHint().width();
    auto* v = new QLabel(header);
    v->setObjectName(QString::fromLatin1(name));
    v->setGeometry(x, 8, width, 28);
    x += width + 10;
    return v;
}

void PlaceBottomButtons(int width, std::initializer_list<viewfw::TITSSpeedButton*> buttons) {
    // Three buttons on a bar 600 wide start at 600 - 264 = 336 and follow at 424 and 512, in list
    // order. The cast keeps the sum signed, so a bar that is too narrow gives a negative x and not
    // a huge one.
    int x = width - int(buttons.size()) * 88;
    for (viewfw::TITSSpeedButton* b : buttons) {
        b->move(x, 11);
        x += 88;
    }
}

int AskUnsaved() {
    auto ui = viewfw::UIServiceOrNull();
    // Without the host's service the result is 2, the same as pressing the second choice.
    return ui ? ui->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消") : 2;
}

bool ListHasRow(viewfw::TVSTGridViewer* grid, bool next) {
    viewfw::TVSTStringTree* tree = grid ? grid->vstMain() : nullptr;
    viewfw::TVSTNode* focused = tree ? tree->FocusedNode() : nullptr;
    // A null grid, an empty list and a list without focus all end here as false. StepListRow looks
    // for its row in the same way, so true means that a step would find one.
    return focused && (next ? tree->GetNextSibling(focused) : tree->GetPreviousSibling(focused));
}

svc::IBusinessObject* StepListRow(viewfw::TVSTGridViewer* grid, bool next) {
    viewfw::TVSTStringTree* tree = grid ? grid->vstMain() : nullptr;
    viewfw::TVSTNode* focused = tree ? tree->FocusedNode() : nullptr;
    viewfw::TVSTNode* to = !focused ? nullptr : next ? tree->GetNextSibling(focused) : tree->GetPreviousSibling(focused);
    // Leaving before the selection is touched keeps the list as it was when there is no row to go
    // to.
    if (!to) return nullptr;
    // The old selection is cleared first so that the row left behind does not stay selected beside
    // the new one.
    tree->ClearSelection();
    tree->SetSelected(to, true);
    tree->SetFocusedNode(to);
    tree->ScrollIntoView(to);
    return viewfw::RowOf(to);
}

int AskImportReport(svc::IErrorInfo* error) {
    // 0 stands for no answer, here and when a text has no host to show it; a caller that waits for
    // 1 does not continue.
    if (!error) return 0;
    if (error->GetErrorCode() == 2) return viewfw::ShowErrorInfo("结果", error, "继续导入;取消");
    auto ui = viewfw::UIServiceOrNull();
    return ui ? ui->ShowResult(error->GetErrorMsg(), false, "继续导入;取消", "结果") : 0;
}

std::string DocumentTypeName(const std::string& code) {
    try {
        return svcbase::GetZZLXCodeDict()->CodeToName(code);
    } catch (const std::exception&) {
        return code;
    }
}

std::string WithWorkbookExt(const std::string& name) {
    std::string out = winsys::Trim(name);
    const size_t slash = out.find_last_of("/\\");
    const size_t dot = out.find_last_of('.');
    // A dot counts as the start of an extension only behind the last slash: in "dir.v2/a" the dot
    // is at 3 and the slash at 6, so the name has none and becomes "dir.v2/a.xlsx".
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // Lower case serves the comparison alone, and the name keeps the letters it was given.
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

// A missing information object reads as not locked. Unlike in CurrentMonth, an exception on the
// way is passed on to the caller.
bool MonthLocked(const std::string& bblb, const std::string& sdyf) {
    auto sb = globalvars::GetSBInfo();
    return sb && sb->SBLock(bblb, sdyf);
}

}  // namespace sheafview::insure
