// The main window's hosted-view tabs (records beside the pages of pcWindows,
// the live-form checks, activation, close and removal), the navigation path
// that follows the active tab, and the page layout switch.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QUrl>
#include <algorithm>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/lumaskin/controls.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/mainframe_form.h"

#include <QAction>
#include <QMenu>
#include "portal/shell/notice/bulletin_form.h"
#include "portal/shell/pages/container_base_forms.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

namespace {

std::string TabsUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool TabsSameText(const std::string& a, const std::string& b) { return TabsUpper(a) == TabsUpper(b); }

std::string TabsFormText(uintptr_t id) { return std::to_string(id); }

std::string TabsTrim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

int Tfrm_MainFrame::TabCount() const { return pcWindows->PageCount(); }

bool Tfrm_MainFrame::IsLiveForm(uintptr_t formId) const {
    if (!formId) return false;
    for (const auto& rec : tabs_)
        if (rec->FormId == formId && rec->Form) return true;
    return false;
}

int Tfrm_MainFrame::IndexOfTabCode(const std::string& code) const {
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 0; --i)
        if (!tabs_[i]->FuncCode.empty() && TabsSameText(tabs_[i]->FuncCode, code)) return i;
    return -1;
}

int Tfrm_MainFrame::IndexOfTabForm(uintptr_t formId) const {
    if (!formId) return -1;
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 0; --i)
        if (tabs_[i]->FormId == formId) return i;
    return -1;
}

bool Tfrm_MainFrame::AddFormTab(const std::string& code, QWidget* form, const std::string& caption, bool isView,
                                std::string& error) {
    if (!form) {
        error = "业务窗体为空，无法加入主窗体";
        return false;
    }
    if (TabsTrim(code).empty()) {
        error = "业务窗体没有功能代码，无法加入主窗体";
        return false;
    }
    if (!AddFormTabEx(code, true, false, isView ? "V" : "F", form, caption, "0", {})) {
        error = "业务窗体[" + code + "]无法加入主窗体";
        return false;
    }
    return true;
}

bool Tfrm_MainFrame::AddFormTabEx(const std::string& code, bool triggerOnShow, bool closeOthers,
                                  const std::string& kind, QWidget* form, const std::string& caption,
                                  const std::string& hasHelp, const std::string& prevCode) {
    const int existing = IndexOfTabCode(code);
    // Bringing an open page to the front: the menu entry of the page that
    // was in front is no longer the clerk's place.
    auto toFront = [&] {
        const int before = pcWindows->ActivePageIndex();
        const std::string beforeCode =
            before >= 0 && before < static_cast<int>(tabs_.size()) ? tabs_[before]->FuncCode : std::string();
        ActivatePage(existing);
        if (before != existing && !beforeCode.empty()) DeselectMenuItemByCode(beforeCode);
        if (closeOthers) CloseTabs(false, false);
    };
    // A module shows its form into the container's host form; shown again
    // (a company change shows the views anew) it comes back to its tab.
    if (existing >= 0 && form && tabs_[existing]->Form == form) {
        PlaceTabForm(existing);
        toFront();
        return true;
    }
    // An application's main view (a view code without a view id: the
    // portal's home view) takes over the empty home page, and takes it again
    // with the form its module shows now (the one shown before stays the
    // module's); every other form gets a tab of its own.
    const bool mainView = kind == "V" && code.find('|') == std::string::npos;
    const bool toHome = form && mainView &&
                        (existing == 0 || (existing < 0 && !tabs_[0]->Form && tabs_[0]->FuncCode.empty()));
    if (existing >= 0 && !toHome) {
        toFront();
        return true;
    }
    if (!form) {
        if (closeOthers) CloseTabs(false, false);
        return false;
    }
    auto rec = std::make_unique<TFormTabRecord>();
    rec->FuncCode = code.substr(0, 50);
    rec->Form = form;
    rec->FormId = reinterpret_cast<uintptr_t>(form);
    rec->Params = triggerOnShow ? "NeedTriggerOnShow=1;" : "NeedTriggerOnShow=0;";
    rec->PrevFuncCode = ResolvePrevFuncCode(prevCode);
    rec->HasHelp = hasHelp == "1";
    if (rec->HasHelp) rec->HelpPage = GetHelpHtml();
    const int active = pcWindows->ActivePageIndex();
    if (active >= 0 && active < static_cast<int>(tabs_.size())) {
        rec->ParentFuncCode = tabs_[active]->FuncCode;
        rec->ParentFormId = tabs_[active]->FormId;
    }
    rec->Caption = caption;
    // A form another tab holds already is known (under that tab's code).
    LogDebugText("窗体:" + TabsFormText(rec->FormId) + " " + rec->FuncCode +
                 (IsLiveForm(rec->FormId) ? " 已有存在实例!" : " 新建OK!"));
    if (kind == "V") {
        std::string app, view;
        SplitViewCode(code, app, view);
        rec->IsView = true;
        rec->SubAppCode = app.substr(0, 2);
        const TViewHostCallbacks& cb = GetViewHostCallbacks();
        if (cb.viewShown) cb.viewShown(app, view, form);
    } else if (const TAppContainer* c = FindAppContainer()) {
        // A function's form belongs to the sub-application of its function.
        if (const TFuncConfig* f = c->GetFuncConfig(orvix::ConvertToFuncCode(code))) rec->SubAppCode = f->AppCode.substr(0, 2);
    }
    // A form that goes away behind the window's back is forgotten at once.
    const uintptr_t id = rec->FormId;
    QObject::connect(form, &QObject::destroyed, this, [this, id] {
        LogDebugText("窗体:" + TabsFormText(id) + " 已释放");
        const int i = IndexOfTabForm(id);
        if (i <= 0) return;
        // The form is half destroyed: nothing may touch it any more.
        tabs_[i]->Form.clear();
        RemoveTabRecord(i);
    });
    if (toHome) {
        ReleaseTabForm(0);
        tabs_[0] = std::move(rec);
        PlaceTabForm(0);
        if (pcWindows->ActivePageIndex() == 0) pcWindowsChange();
        else ActivatePage(0);
        if (closeOthers) CloseTabs(false, false);
        return true;
    }
    tabs_.push_back(std::move(rec));
    auto* sheet = pcWindows->AddPage(QString::fromStdString(caption.empty() ? code : caption));
    sheet->Data = tabs_.back().get();
    sheet->Hint = QString::fromStdString(code);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    PlaceTabForm(static_cast<int>(tabs_.size()) - 1);
    ActivatePage(pcWindows->PageCount() - 1);
    if (closeOthers) CloseTabs(false, false);
    return true;
}

void Tfrm_MainFrame::PlaceTabForm(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
    QWidget* form = tabs_[index]->Form;
    QWidget* page = index == 0 ? pnl_Client : pcWindows->widget(index);
    if (!form || !page) return;
    if (form->parentWidget() != page) {
        form->setParent(page);
        form->setWindowFlags(Qt::Widget);
        if (page->layout()) page->layout()->addWidget(form);
    }
    form->show();
}

void Tfrm_MainFrame::ReleaseTabForm(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
    QWidget* form = tabs_[index]->Form.data();
    if (!form) return;
    QObject::disconnect(form, &QObject::destroyed, this, nullptr);
    // The form is its module's: it leaves the window (hidden, without a
    // parent) and is not freed here.
    if (form->parentWidget() && form->window() == this) form->setParent(nullptr);
    tabs_[index]->Form.clear();
}

void Tfrm_MainFrame::ActivatePage(int index) {
    if (index == pcWindows->ActivePageIndex()) pcWindowsChange();
    else pcWindows->SetActivePageIndex(index);
}

bool Tfrm_MainFrame::ActivateTabByCode(const std::string& code) {
    int found = -1;
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 0 && found < 0; --i)
        if (tabs_[i]->FuncCode == code) found = i;
    if (found < 0) return false;
    ActivatePage(found);
    CloseTabs(false, true);
    return true;
}

bool Tfrm_MainFrame::ActivateTabByForm(uintptr_t formId) {
    const int i = IndexOfTabForm(formId);
    if (i < 0) return false;
    ActivatePage(i);
    CloseTabs(false, true);
    return true;
}

void Tfrm_MainFrame::SetFormTabCaption(const std::string& code, const std::string& caption) {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i]->FuncCode != code || code.empty()) continue;
        tabs_[i]->Caption = caption;
        // The home page keeps its caption "首页" whatever view it shows.
        if (i > 0) pcWindows->setTabText(static_cast<int>(i), QString::fromStdString(caption));
    }
}

void Tfrm_MainFrame::SetHomeCaption(const std::string& caption) {
    lblNavHome->setText(QString::fromStdString(caption.empty() ? std::string("首页") : caption));
}

void Tfrm_MainFrame::pcWindowsChange() {
    // A docked notice form gives the view its place back, and so do the
    // pages of the tab browser.
    CloseDockedBulletin();
    if (const TMainFrameRequests& r = GetMainFrameRequests(); r.hideTabBrowser) r.hideTabBrowser();
    setEnabled(false);
    activeTabPageIndex_ = -1;
    const int index = pcWindows ? pcWindows->ActivePageIndex() : 0;
    if (!tabs_.empty() && index >= 0 && index < static_cast<int>(tabs_.size())) {
        TFormTabRecord& rec = *tabs_[index];
        curFuncCode_ = rec.FuncCode;
        if (index > 0 && !rec.FuncCode.empty()) TrackFuncUsage(rec.FuncCode, false, false);
        if (index == 0) {
            SetNavPath({}, {}, {});
            // The view on the home page hears that it is in front again.
            if (rec.Form) TellFormTabActivated(rec.Form);
        } else if (rec.Form) {
            if (portal::GetFuncParamsValue(rec.Params, "NeedTriggerOnShow") == "1") rec.Form->hide();
            rec.Form->show();
            rec.Params = portal::SetFuncParamsValue(rec.Params, "NeedTriggerOnShow", "0");
            TellFormTabActivated(rec.Form);
            SetNavPath(rec.FuncCode, rec.Caption, rec.PrevFuncCode);
            if (agent::TCorvaneAgentHelper& helper = agent::GetAgentHelper(); helper.IsShowHelpFloat()) helper.AutoShow(0);
            SetTabHelp(rec.HasHelp, rec.HelpPage);
        } else {
            LogDebugText("窗体:" + TabsFormText(rec.FormId) + " 已失效，不执行置顶命令!");
        }
        activeTabPageIndex_ = index;
    }
    const bool closable = !curFuncCode_.empty() && index > 0;
    if (pngbtnPageClose) {
        pngbtnPageClose->setEnabled(closable);
        // With a page to close, its button tells what it does and the strip
        // stops telling the double-click.
        if (closable && pcWindows) pcWindows->setToolTip(QString());
        pngbtnPageClose->setToolTip(closable ? QStringLiteral("关闭当前业务窗体") : QString());
    }
    if (popModuleWindows && pcWindows) {
        const bool several = pcWindows->PageCount() > 1;
        for (QAction* a : popModuleWindows->actions())
            if (a->objectName() == QLatin1String("pmuiCloseModuleForm") ||
                a->objectName() == QLatin1String("pmuiCloseAllModuleForm"))
                a->setEnabled(several);
    }
    setEnabled(true);
    // The function now in front may have a guide of its own.
    if (initDone_) winsys::PostMessage(handle_, 3034, 0, 0);
}

void Tfrm_MainFrame::TellFormTabActivated(QWidget* form) {
    const QVariant carried = form ? form->property(portal::kWidgetHandleProperty) : QVariant();
    const auto handle = carried.isValid() ? static_cast<winsys::HWND>(carried.toULongLong()) : winsys::HWND{};
    if (handle) winsys::SendMessage(handle, kShellPageTabActivatedMsg, 0, 0);
}

void Tfrm_MainFrame::pcWindowsTabClose(int index, bool& allowClose) {
    // The page goes only once its form has gone.
    allowClose = false;
    if (index <= 0 || index >= static_cast<int>(tabs_.size())) return;
    tabs_[index]->Params = portal::SetFuncParamsValue(tabs_[index]->Params, "NoTriggerChangeEvent", "0");
    CloseTab(index);
}

void Tfrm_MainFrame::CloseTab(int index) {
    if (index <= 0 || index >= static_cast<int>(tabs_.size())) return;
    TFormTabRecord& rec = *tabs_[index];
    if (rec.Closing) return;
    try {
        if (rec.Form) {
            rec.Closing = true;
            QPointer<QWidget> form = rec.Form;
            const uintptr_t id = rec.FormId;
            // A form that frees itself on close takes its record with it.
            const std::string code = rec.FuncCode;
            const bool closed = form->close();
            const int now = IndexOfTabForm(id);
            if (now >= 0) tabs_[now]->Closing = false;
            if (!closed) return;  // the form refused; its tab stays
            // The form stays its module's: the tab lets it go, unfreed (a
            // form that frees itself on close has already gone).
            if (now >= 0) RemoveTabRecord(now);
            // After the page has gone, so that the last one leaves nothing
            // open behind it.
            DeselectMenuItemByCode(code);
        } else {
            LogDebugText("窗体:" + TabsFormText(rec.FormId) + " 已失效，不执行关闭命令");
            DeselectMenuItemByCode(rec.FuncCode);
            RemoveTabRecord(index);
        }
    } catch (...) {
    }
}

bool Tfrm_MainFrame::CloseTabByCode(const std::string& code) {
    const int i = IndexOfTabCode(code);
    if (i <= 0) return false;
    CloseTab(i);
    return IndexOfTabCode(code) < 0;
}

void Tfrm_MainFrame::CloseTabs(bool closeAll, bool noTrigger) {
    if (multiTab_) return;
    const int active = pcWindows->ActivePageIndex();
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 1; --i) {
        if (i >= static_cast<int>(tabs_.size())) continue;
        if (!closeAll && i == active) continue;
        if (noTrigger) tabs_[i]->Params = portal::SetFuncParamsValue(tabs_[i]->Params, "NoTriggerChangeEvent", "1");
        CloseTab(i);
    }
    if (!noTrigger) pcWindowsChange();
}

bool Tfrm_MainFrame::TabMayClose(int index) {
    QWidget* form = tabs_[index]->Form.data();
    const auto handle = form ? static_cast<winsys::HWND>(form->property(portal::kWidgetHandleProperty).toULongLong()) : 0;
    if (!handle) return true;
    portal::TViewCloseQuery query;
    winsys::SendMessage(handle, portal::kViewCloseQueryMsg, 0, reinterpret_cast<winsys::LPARAM>(&query));
    // The tab that keeps the clerk's work is the one the clerk sees.
    if (!query.CanClose) pcWindows->SetActivePageIndex(index);
    return query.CanClose;
}

bool Tfrm_MainFrame::CloseTabsExcept(const std::string& code) {
    const std::string keep = TabsTrim(code);
    auto closing = [&](int i) { return keep.empty() || tabs_[i]->FuncCode != keep; };
    // Every form with unsaved work is asked before any tab goes: the one
    // that stays keeps the others too, and the caller goes no further.
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 1; --i)
        if (closing(i) && !TabMayClose(i)) return false;
    const int before = pcWindows->ActivePageIndex();
    pcWindows->ChangeEventAttached = false;
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 1; --i) {
        if (i >= static_cast<int>(tabs_.size())) continue;
        if (closing(i)) CloseTab(i);
    }
    pcWindows->ChangeEventAttached = true;
    if (pcWindows->ActivePageIndex() != before) pcWindowsChange();
    for (int i = 1; i < static_cast<int>(tabs_.size()); ++i)
        if (closing(i)) return false;
    return true;
}

void Tfrm_MainFrame::RemoveTabRecord(int index) {
    if (index <= 0 || index >= static_cast<int>(tabs_.size())) return;
    TFormTabRecord& rec = *tabs_[index];
    if (rec.FuncCode.empty() || !removingTabCode_.empty()) return;
    removingTabCode_ = rec.FuncCode;
    TrackFuncUsage(rec.FuncCode, true, false);
    const uintptr_t parentForm = rec.ParentFormId;
    const std::string parentCode = rec.ParentFuncCode;
    if (rec.IsView) {
        std::string app, view;
        SplitViewCode(rec.FuncCode, app, view);
        const TViewHostCallbacks& cb = GetViewHostCallbacks();
        if (cb.viewClosed) cb.viewClosed(app, view);
        else LogDebugText("视图[" + rec.FuncCode + "]关闭：容器未提供视图状态的登记");
    }
    const bool noTrigger = portal::GetFuncParamsValue(rec.Params, "NoTriggerChangeEvent") == "1";
    // A form that closes behind the page in front (one that opened another
    // page and closed itself) leaves that page where the clerk works.
    const bool inFront = pcWindows->ActivePageIndex() == index;
    // Null already when the form is the one being destroyed.
    QWidget* form = rec.Form.data();
    if (form) QObject::disconnect(form, &QObject::destroyed, this, nullptr);
    tabs_.erase(tabs_.begin() + index);
    pcWindows->ChangeEventAttached = false;
    QWidget* page = pcWindows->widget(index);
    pcWindows->removeTab(index);
    if (page) {
        // The form is not the page's to free: it leaves the page first.
        if (form && form->parentWidget() == page) form->setParent(nullptr);
        page->deleteLater();
    }
    if (!noTrigger) pcWindows->ChangeEventAttached = true;
    if (!inFront) {
        activeTabPageIndex_ = pcWindows->ActivePageIndex();
        pcWindows->ChangeEventAttached = true;
        removingTabCode_.clear();
        return;
    }
    // With ReturnParentForm the tab that opened this one comes back (its
    // form, else its code); otherwise the page that moved into the place.
    int next = -1;
    if (returnParentForm_) {
        next = IndexOfTabForm(parentForm);
        if (next < 0 && !parentCode.empty()) next = IndexOfTabCode(parentCode);
    }
    if (next < 0) next = std::min(index, pcWindows->PageCount() - 1);
    if (next == pcWindows->ActivePageIndex()) {
        if (!noTrigger) pcWindowsChange();
    } else {
        pcWindows->SetActivePageIndex(next);
    }
    pcWindows->ChangeEventAttached = true;
    removingTabCode_.clear();
}

bool Tfrm_MainFrame::RemoveTabByCode(const std::string& code) {
    const int i = IndexOfTabCode(code);
    if (i <= 0) return false;
    RemoveTabRecord(i);
    return true;
}

bool Tfrm_MainFrame::RemoveTabByForm(uintptr_t formId) {
    const int i = IndexOfTabForm(formId);
    if (i <= 0) return false;
    RemoveTabRecord(i);
    return true;
}

void Tfrm_MainFrame::PurgeStaleTabs() {
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 1; --i)
        if (i < static_cast<int>(tabs_.size()) && !tabs_[i]->Form) RemoveTabRecord(i);
}

void Tfrm_MainFrame::CloseAllFormTabs() {
    const bool attached = pcWindows->ChangeEventAttached;
    pcWindows->ChangeEventAttached = false;
    while (tabs_.size() > 1) {
        const int i = static_cast<int>(tabs_.size()) - 1;
        if (tabs_[i]->Form) QObject::disconnect(tabs_[i]->Form, &QObject::destroyed, this, nullptr);
        QWidget* form = tabs_[i]->Form.data();
        QWidget* page = pcWindows->widget(i);
        pcWindows->removeTab(i);
        if (page) {
            if (form && form->parentWidget() == page) form->setParent(nullptr);
            page->deleteLater();
        }
        tabs_.pop_back();
    }
    pcWindows->ChangeEventAttached = attached;
    curFuncCode_.clear();
    SetNavPath({}, {}, {});
}

std::string Tfrm_MainFrame::ResolvePrevFuncCode(const std::string& code) const {
    const auto colon = code.find(':');
    const std::string base = code.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : code.substr(colon);
    if (base.empty()) return code;
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 1; --i) {
        const std::string& c = tabs_[i]->FuncCode;
        if (TabsSameText(c, base) || TabsUpper(c).rfind(TabsUpper(base) + "^", 0) == 0) return c + rest;
    }
    return code;
}

void Tfrm_MainFrame::pmuiCloseModuleFormClick() {
    if (pageMode_ == 2) pngbtnPageResetClick();
    const int i = pcWindows->ActivePageIndex();
    bool allow = false;
    if (i > 0) pcWindowsTabClose(i, allow);
}

void Tfrm_MainFrame::pmuiCloseOthersClick() {
    const int active = pcWindows->ActivePageIndex();
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 1; --i)
        if (i < static_cast<int>(tabs_.size()) && i != active) CloseTab(i);
}

void Tfrm_MainFrame::pmuiCloseAllModuleFormClick() {
    pcWindows->ChangeEventAttached = false;
    for (int i = static_cast<int>(tabs_.size()) - 1; i >= 1; --i)
        if (i < static_cast<int>(tabs_.size())) CloseTab(i);
    pcWindows->ChangeEventAttached = true;
}

void Tfrm_MainFrame::lblNavHomeClick() {
    pmuiCloseAllModuleFormClick();
    SetNavPath({}, {}, {});
    pcWindowsChange();
}

void Tfrm_MainFrame::DeselectMenuItemByCode(const std::string& code) {
    // In single-tab mode with no business page left nothing is open: the
    // path empties, and without an item of the code the menu's whole
    // selection goes too.
    const bool nothingOpen = !multiTab_ && pcWindows->PageCount() <= 1;
    const TMainFrameRequests& r = GetMainFrameRequests();
    if (r.deselectMenuItem) r.deselectMenuItem(code, nothingOpen);
    if (nothingOpen) SetNavPath({}, {}, {});
}

// ---- navigation path ----

void Tfrm_MainFrame::SetNavPath(const std::string& code, const std::string& caption, const std::string& prevCode) {
    navPathText_.clear();
    QLayout* layout = pnlNavFuncMenusArea->layout();
    // The labels in their order (the stretch at the end is made again).
    std::vector<QWidget*> labels;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) labels.push_back(w);
        delete item;
    }
    // Coming back along the path keeps what lay before the entry gone back
    // to; every label from it on is made anew.
    const std::string keep = code.empty() ? std::string() : prevCode.substr(0, prevCode.find(':'));
    size_t kept = 0;
    if (!keep.empty()) {
        for (size_t i = labels.size(); i-- > 0;) {
            if (labels[i]->toolTip().toStdString() != keep) continue;
            kept = i;
            if (kept > 0) {
                auto* sep = qobject_cast<QLabel*>(labels[kept - 1]);
                if (sep && sep->text() == " >> ") --kept;
            }
            break;
        }
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i < kept) layout->addWidget(labels[i]);
        else labels[i]->deleteLater();
    }
    if (code.empty()) return;
    std::vector<std::pair<std::string, std::string>> entries;  // display, code
    // Without an opening tab the path is the entry's place in the menus.
    const TViewHostCallbacks& cb = GetViewHostCallbacks();
    const std::string menuPath = prevCode.empty() && cb.menuPathText ? cb.menuPathText(code) : std::string();
    for (const std::string& part : winsys::Split(menuPath, '>', false)) {
        const std::string entry = winsys::Trim(part);
        if (entry.empty()) continue;
        const auto eq = entry.find('=');
        entries.emplace_back(entry.substr(0, eq), eq == std::string::npos ? std::string() : entry.substr(eq + 1));
    }
    if (entries.empty()) {
        if (!prevCode.empty()) {
            const auto colon = prevCode.find(':');
            if (colon != std::string::npos) {
                entries.emplace_back(prevCode.substr(colon + 1), prevCode.substr(0, colon));
            } else {
                // A bare function code shows its function's display name.
                const TFuncConfig* f = GetAppContainer().GetFuncConfig(prevCode);
                const bool named = f && !f->FuncName.empty() && !f->Display.empty();
                entries.emplace_back(named ? f->Display : prevCode, prevCode);
            }
        }
        entries.emplace_back(caption.empty() ? code : caption, code);
    }
    navPathText_ = "首页";
    for (auto [display, entryCode] : entries) {
        if (entryCode == code && !caption.empty()) display = caption;
        if (display.empty()) continue;
        auto* sep = new QLabel(" >> ", pnlNavFuncMenusArea);
        layout->addWidget(sep);
        // A menu group is no link, nor is the current function; an earlier
        // function is.
        const bool link = entryCode != code && (entryCode == keep || (cb.runsRoutine && cb.runsRoutine(entryCode)));
        QLabel* label = link ? NewNavPathLink(QString::fromStdString(display))
                             : new QLabel(QString::fromStdString(display), pnlNavFuncMenusArea);
        label->setToolTip(QString::fromStdString(entryCode));
        layout->addWidget(label);
        navPathText_ += ">>" + display;
    }
    static_cast<QHBoxLayout*>(layout)->addStretch(1);
}

void Tfrm_MainFrame::lblNavFuncMenuClick(QLabel* link) {
    const std::string code = link ? link->toolTip().toStdString() : std::string();
    if (code.empty()) return;
    // The link before the clicked one is the way back from its function.
    std::string prev;
    QLayout* layout = pnlNavFuncMenusArea->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        if (!label || label == link) break;
        if (label->property(kNavPathLinkProperty).toBool())
            prev = label->toolTip().toStdString() + ":" + label->text().toStdString();
    }
    if (pngbtnPageClose && pngbtnPageClose->isEnabled()) pmuiCloseModuleFormClick();
    portal::TParamsBuffer buffer(portal::SetFuncParamsValue({}, "PrevFuncCode", prev), portal::kExportBufferSize);
    basalt::ExecuteFunc(nullptr, code, buffer.Data(), buffer.Size());
}

void Tfrm_MainFrame::SetTabHelp(bool hasHelp, const std::string& page) {
    // A tab without help hides the pane; the first tab with help opens it.
    // Later tabs keep whatever the user chose with the toggle.
    if (!hasHelp || !helpAvailable_) {
        pnlHelpInfo->setVisible(hasHelp);
        SetHelpOpen(hasHelp);
    }
    helpAvailable_ = hasHelp;
    pnlHelpTitle->setVisible(hasHelp);
    if (hasHelp) ShowHelpPage(page);
}

void Tfrm_MainFrame::SetHelpOpen(bool open) {
    tbtnHelp->setText(open ? "▼" : "▲");
    tbtnHelp->setToolTip(open ? "隐藏帮助信息" : "显示帮助信息");
}

bool Tfrm_MainFrame::HelpOpen() const { return pnlHelpInfo->isVisibleTo(const_cast<Tfrm_MainFrame*>(this)); }

void Tfrm_MainFrame::tbtnHelpClick() {
    pnlHelpInfo->setVisible(!HelpOpen());
    SetHelpOpen(HelpOpen());
}

void Tfrm_MainFrame::ShowHelpPage(const std::string& name) {
    if (!helpAvailable_) return;
    if (name.find("..") != std::string::npos || name.find_first_of("/\\") != std::string::npos) {
        LogDebugText("帮助页面[" + name + "]不在帮助目录中，不予显示");
        return;
    }
    std::string code;
    const bool hasCur = basalt::GetCurSubAppCode(code) && !code.empty();
    std::string folder = hasCur ? basalt::GetSubAppPath(code) : std::string();
    if (folder.empty()) folder = basalt::GetAppPath();
    const std::string file = winsys::ToNativePath(folder + "help/help_" + name);
    helpUrl_ = QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString();
    const TMainFramePartMakers makers = GetMainFramePartMakers();
    if (makers.openHelpPage && wbHelp) makers.openHelpPage(wbHelp, helpUrl_);
    else if (auto* label = dynamic_cast<QLabel*>(wbHelp)) label->setText(QString::fromStdString(helpUrl_));
}

void Tfrm_MainFrame::SetPageLayout(const std::string& text) {
    if (TabsSameText(text, "max")) {
        if (pageMode_ == 2) return;
        pnlBannerArea->hide();
        pnlAppCaption->hide();
        listBoxWasVisible_ = pnl_ListBox->isVisibleTo(this);
        pnl_ListBox->hide();
    } else {
        pnlBannerArea->show();
        pnl_ListBox->setVisible(listBoxWasVisible_);
    }
}

void Tfrm_MainFrame::SetPageModeButtons(int mode) {
    pageMode_ = mode;
    if (mode != 1 && mode != 2) return;
    PNGImageButtonEx3->setVisible(mode == 1);
    pngbtnPageMax->setVisible(mode == 1);
    PNGImageButtonEx2->setVisible(mode == 2);
    pngbtnPageReset->setVisible(mode == 2);
}

void Tfrm_MainFrame::pngbtnPageMaxClick() {
    SetPageLayout("max");
    SetPageModeButtons(2);
}

void Tfrm_MainFrame::pngbtnPageResetClick() {
    SetPageLayout("reset");
    SetPageModeButtons(1);
    // The column lays its content out again at its width.
    if (!pageModeLock_ && pnl_ListBox->isVisibleTo(this)) {
        const int w = pnl_ListBox->width();
        pnl_ListBox->setFixedWidth(w - 1);
        pnl_ListBox->setFixedWidth(w);
    }
}

void Tfrm_MainFrame::ApplyPageModeText(const std::string& text) {
    pageModeLock_ = true;
    if (TabsSameText(text, "max")) pngbtnPageMaxClick();
    else pngbtnPageResetClick();
    pageModeLock_ = false;
}

bool Tfrm_MainFrame::ToolPanelShown() const {
    return multiTab_ ? !pcWindows->tabBar()->isHidden() : !pnlNavBar->isHidden();
}

void Tfrm_MainFrame::SetToolPanelVisible(bool visible) {
    if (multiTab_) {
        pcWindows->tabBar()->setVisible(visible);
        pnl_status->setVisible(visible);
    } else {
        pnlNavBar->setVisible(visible);
    }
}

void Tfrm_MainFrame::SetLeftListVisible(bool visible) {
    if (!visible) pnl_ListBox->hide();
    else if (pageMode_ != 2) pnl_ListBox->show();
    listBoxWasVisible_ = pnl_ListBox->isVisibleTo(this);
}

}  // namespace harrowport
