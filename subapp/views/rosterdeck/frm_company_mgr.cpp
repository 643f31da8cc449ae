// The company list dialog and the company selector view.
#include "subapp/views/rosterdeck/frm_company_mgr.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <chrono>
#include <exception>
#include <memory>

#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/rosterdeck/company_list.h"
#include "subapp/views/rosterdeck/company_mgr.h"
#include "subapp/views/rosterdeck/company_part_entry.h"
#include "subapp/views/rosterdeck/frm_new_company.h"
#include "subapp/views/rosterdeck/ref_object.h"
#include "subapp/views/rosterdeck/registe_steps.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {

namespace {

// The moment the clerk started entering, as the timing records keep it.
int64_t MarkClickEnter() {
    // steady_clock counts from an arbitrary start, so the value is no time of day and can only be
    // compared with other readings of the same clock.
    int64_t ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    globalvars::GetUserConfig()->WriteUserValue("XNCJ", "ClickEnter", std::to_string(ticks));
    return ticks;
}

// Disables the main form while entering; enables it again on leaving.
struct MainFormDisabled {
    // The window is looked up once, so the destructor enables the same one that was disabled, also
    // when an exception leaves the scope.
    QWidget* main = kit::ApplicationWindow();
    MainFormDisabled() {
        if (main) main->setEnabled(false);
    }
    ~MainFormDisabled() {
        if (main) main->setEnabled(true);
    }
};

// A guard for the scope in which the splash reports progress: it is closed on success, on refusal
// and when entering throws.
struct SplashClosed {
    ~SplashClosed() { basalt::CloseSplash(); }
};

// Throws instead of returning null, so callers can use the result directly; they run inside try
// blocks that log the message.
svc::Ref<svc::IDKDJManager> EnteringManager() {
    auto m = DKDJManager();
    if (!m) throw std::runtime_error("创建代扣代缴管理接口失败！");
    return m;
}

// The user-interface service's shared progress view; the caller holds it
// while it is used.
svc::Ref<svc::IProgressView> Progress() { return globalvars::GetUIService()->GetProgressView(); }

std::string EnteringError() {
    // Asks DKDJManager directly, since EnteringManager would throw here and hide the error that is
    // to be reported.
    auto m = DKDJManager();
    return ErrorText(m ? m->GetLastError().get() : nullptr);
}

void CentreOn(QWidget* w, QWidget* over) {
    // Without a window to centre on, the primary screen's free area is used, or 1280 x 800 if
    // there is no screen.
    QRect area = over ? over->geometry()
                      : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800));
    // QRect's centre is rounded down: for the 1280 x 800 area it is (639, 399), so a 600 x 400
    // window goes to (339, 199).
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace

// ---- the company manager's list dialog ----

TFrmCompanyMgr::TFrmCompanyMgr(QWidget* owner) : TCompanyGridDlg(owner) {
    setObjectName(QStringLiteral("FrmCompanyMgr"));
    setWindowTitle(QStringLiteral("多企业管理"));
    SetSysTitle(QStringLiteral("多企业管理"));
    btnAdd->OnClick = [this](QObject*) { btnAddClick(); };
}

void TFrmCompanyMgr::FormShow() {
    TCompanyGridDlg::FormShow();
    svcbase::MethodTrace t("TFrmCompanyMgr.FormShow");
    try {
        pnl_KjywrInfo->hide();
        btnDelete->hide();
        LoadKjywrInfos();
        FillGrid();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgr.FormShow]") + e.what());
    }
}

// all_ keeps the complete list and shown_ the part that matches the two search fields. The
// department columns follow all_, so narrowing the search does not make them come and go.
void TFrmCompanyMgr::LoadKjywrInfos() {
    all_.clear();
    LoadManagerCompanies(all_);
    shown_ = FilterCompanies(all_, parts::S(edtNSRSBH->text()), parts::S(edtNSRMC->text()));
    ShowDepartmentColumns(AnyDepartmentEnabled(all_));
}

void TFrmCompanyMgr::RefreshKjywrInfos() {
    // The tick for all rows is cleared first, as it would otherwise stand over a freshly loaded
    // list.
    chbAll->setChecked(false);
    LoadKjywrInfos();
    FillGrid();
}

// Enters the clicked company with the dialog hidden. The company manager's check comes first, then
// the CA check, then the entry itself; entered turns true only if all three pass, and in every
// other case, an exception included, the dialog is shown again.
void TFrmCompanyMgr::EnterClicked(viewfw::TVSTNode* node) {
    svcbase::MethodTrace t("TFrmCompanyMgr.VSTMainClick");
    bool entered = false;
    hide();
    try {
        TCompanyMgr* manager = CompanyManager();
        int64_t ticks = MarkClickEnter();
        if (manager) manager->SetClickEnterTime(ticks);
        // Lives until the end of the try block, so the main form is enabled again before the
        // dialog closes or returns.
        MainFormDisabled disabled;
        auto company = CompanyAt(node);
        if (company && manager && manager->CheckEnterCompany(company.get(), 0, false)) {
            std::string message;
            if (!CheckCACompany(company->GetKJYWRBM(), message)) {
                parts::ShowMessage(message);
            } else {
                SplashClosed splash;
                basalt::SplashStatus("正在进入企业，请稍后...");
                entered = EnteringManager()->EnterCompany(company.get(), EntryFlag, Progress().get(),
                                               [manager](const Companies& list, svc::Ref<svc::IKjywrInfo>& chosen) {
                                                   // manager is captured by value and was tested above,
                                                   // so the callback may use it without a check of its
                                                   // own.
                                                   manager->SelectMutilCompany(list, chosen);
                                               });
                if (!entered) {
                    // A failed entry may have left the frame's company display out of step, so it
                    // is refreshed before the error is shown.
                    EnteringManager()->RefreshFrameCompanyInfo();
                    parts::ShowMessage(EnteringError());
                }
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgr.VSTMainClick]") + e.what());
    }
    if (entered) done(QDialog::Accepted);
    else show();
}

// The keyboard way keeps the dialog visible. It closes as accepted only when the entry succeeds
// and InitDKDJBusinessInfo then returns 0; a failure of either shows its error and leaves the list
// open for another try.
void TFrmCompanyMgr::EnterKey(viewfw::TVSTNode* node) {
    try {
        auto company = CompanyAt(node);
        if (!company) return;
        TCompanyMgr* manager = CompanyManager();
        auto dkdj = EnteringManager();
        bool entered = dkdj->EnterCompany(company.get(), EntryFlag, Progress().get(),
                                          [manager](const Companies& list, svc::Ref<svc::IKjywrInfo>& chosen) {
                                              // Here the manager may be null, as nothing above
                                              // tests it; the choice then stays as it was passed
                                              // in.
                                              if (manager) manager->SelectMutilCompany(list, chosen);
                                          });
        if (!entered) {
            viewfw::ShowErrorInfo("切换企业", dkdj->GetLastError().get(), "关闭");
            return;
        }
        if (dkdj->InitDKDJBusinessInfo(0, Progress().get()) != 0) {
            viewfw::ShowErrorInfo("初始化失败", dkdj->GetLastError().get(), "关闭");
            return;
        }
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgr.VSTMainKeyDown]") + e.what());
    }
}

void TFrmCompanyMgr::btnAddClick() {
    try {
        std::string message;
        // Counted on all_, not on shown_, so an active search does not make room for more
        // companies.
        if (AddLimitReached(all_.size(), message)) {
            parts::ShowMessage(message);
            return;
        }
        TCompanyMgr* manager = CompanyManager();
        // A cancelled addition ends here, without a reload.
        if (!manager || !manager->AddCompany()) return;
        EnteringManager()->RefreshFrameCompanyInfo();
        RefreshKjywrInfos();
        std::string list;
        for (auto& c : all_) list += c->GetKJYWRMC() + "(" + c->GetKJYWRBM() + "); ";
        svcbase::LogMessage("新增后加载所有企业信息：" + list);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgr.btnAddClick]") + e.what());
    }
}

bool ShowCompanyMgrDialog(int entryFlag) {
    // Owned here as well as parented to the main window; deleting it on return also takes it off
    // the parent's list of children.
    std::unique_ptr<TFrmCompanyMgr> dlg(new TFrmCompanyMgr(kit::ApplicationWindow()));
    basalt::CloseSplash();
    CentreOn(dlg.get(), nullptr);
    // Must be set before ShowModal, because both ways of entering pass it on to EnterCompany.
    dlg->EntryFlag = entryFlag;
    return dlg->ShowModal() == QDialog::Accepted;
}

// ---- the selector view ----

TFrmCompanyMgrView::TFrmCompanyMgrView(QWidget* owner) : TCompanyGridDlg(owner) {
    setObjectName(QStringLiteral("FrmCompanyMgrView"));
    setWindowTitle(QStringLiteral("多企业管理"));
    SetSysTitle(QStringLiteral("多企业管理"));
    VSTMain->Model()->Column(col::kNumber).Width = 149;
    SetColumnVisible(col::kDeclareState, true);
    VSTMain->setFont(kit::MakeFont("微软雅黑", 10));
    // Each header cell draws just its bottom and right edges, so neighbouring cells share a single
    // line instead of a double one.
    VSTMain->OnHeaderDraw = [](viewfw::TVSTStringTree*, QPainter& p, int, const QRect& r) {
        p.fillRect(r, vcl::ToQColor(0xF9F6F4));
        p.setPen(vcl::ToQColor(0xF1EDEC));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    btnAdd->OnClick = [this](QObject*) { btnAddClick(); };
    btnDelete->OnClick = [this](QObject*) { btnDeleteClick(); };
}

QString TFrmCompanyMgrView::DeclareText(svc::IKjywrInfo* company) const {
    return parts::Q(DeclareStateText(company, records_.get()));
}

void TFrmCompanyMgrView::FormShow() {
    TCompanyGridDlg::FormShow();
    svcbase::MethodTrace t("TFrmCompanyMgrView.FormShow");
    try {
        // Delete is offered only from the second showing on; done clears firstShowing_ at the
        // first close.
        btnDelete->setVisible(!firstShowing_);
        // The first showing is centred on the screen, later ones over the main window.
        if (!shownBefore_) CentreOn(this, nullptr);
        else CentreOn(this, kit::ApplicationWindow());
        shownBefore_ = true;
        picked_ = nullptr;
        // The order matters: the declaration records feed the state texts of the rows, the refresh
        // fills shown_, and the tip counts from both.
        records_ = LoadMonthDeclareInfos();
        RefreshKjywrInfos();
        UpdateKjywrInfoTip();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.FormShow]") + e.what());
    }
    // Outside the try block, so the splash goes away even if loading failed.
    basalt::CloseSplash();
}

void TFrmCompanyMgrView::RefreshKjywrInfos() {
    svcbase::MethodTrace t("TFrmCompanyMgrView.RefreshKjywrInfos");
    try {
        Companies valid;
        std::string message;
        LoadServiceCompanies(valid, message);
        shown_ = FilterCompanies(valid, parts::S(edtNSRSBH->text()), parts::S(edtNSRMC->text()));
        // Decided on the unfiltered list, as in the company manager's dialog.
        ShowDepartmentColumns(AnyDepartmentEnabled(valid));
        FillGrid();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.RefreshKjywrInfos]") + e.what());
    }
}

QString TFrmCompanyMgrView::SerialText(viewfw::TVSTNode* node) const {
    // The serial is the row's place among the visible nodes, counted from 1: the node at visible
    // index 0 shows 1.
    return QString::number(VSTMain->VisibleIndexOf(node) + 1);
}

int TFrmCompanyMgrView::CompareSerials(viewfw::TVSTNode* a, viewfw::TVSTNode* b) const {
    // Compares the node indexes as numbers, not the serial texts, so 10 sorts after 9.
    return a->Index < b->Index ? -1 : a->Index > b->Index ? 1 : 0;
}

void TFrmCompanyMgrView::UpdateKjywrInfoTip() {
    svcbase::MethodTrace t("TFrmCompanyMgrView.UpdateKjywrInfoTip");
    // Counts the filtered list, so an active search narrows the three totals as well.
    TDeclareCounts n = CountDeclared(shown_, records_.get());
    lbl_QYZS->setText(QString::number(n.total));
    lbl_YSB->setText(QString::number(n.declared));
    lbl_WSB->setText(QString::number(n.undeclared));
}

// Only picks the company; entering it is left to whoever called Select. The view closes as
// accepted in every case, so the outcome is in picked_ and not in the dialog's result.
void TFrmCompanyMgrView::EnterClicked(viewfw::TVSTNode* node) {
    svcbase::MethodTrace t("TFrmCompanyMgrView.VSTMainClick");
    hide();
    try {
        MarkClickEnter();
        MainFormDisabled disabled;
        auto company = CompanyAt(node);
        if (company && PickEntersCompany(company.get())) {
            picked_ = company;
        } else if (company) {
            svcbase::LogMessageFmt("TFrmCompanyMgrView.VSTMainClick 当前企业【%s】已登录。", company->GetKJYWRBM());
            // Null tells the caller that there is nothing to enter, since this company is already
            // logged in.
            picked_ = nullptr;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.VSTMainClick]") + e.what());
    }
    done(QDialog::Accepted);
}

// Unlike a click, this logs in through the company service at once; picked_ is not set and the
// view stays open.
void TFrmCompanyMgrView::EnterKey(viewfw::TVSTNode* node) {
    try {
        auto company = CompanyAt(node);
        auto service = DKDJCompanyManager();
        if (!company || !service) return;
        HandOverLoginView(service.get());
        if (service->Login(company.get(), Progress().get())) {
            EnteringManager()->RefreshFrameCompanyInfo();
        } else {
            // A login password the clerk declined to give has nothing to tell.
            auto error = service->GetLastError();
            if (error && !error->GetErrorMsg().empty()) parts::ShowMessage(error->GetErrorMsg());
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.VSTMainKeyDown]") + e.what());
    }
}

bool TFrmCompanyMgrView::DoAddCompany() {
    svcbase::MethodTrace t("TFrmCompanyMgrView.DoAddCompany");
    try {
        auto hub = globalvars::GetGlobalVars();
        // The form is chosen by name, from the platform's current XZQHDM and the isRegCheckSBMM
        // setting.
        return RunAddCompanyDialog(AddCompanyDialogName(hub->GetPlatformManager()->GetCurrentXZQHDM(),
                                                        hub->GetSysConfig()->GetisRegCheckSBMM()));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.DoAddCompany]") + e.what());
        return false;
    }
}

void TFrmCompanyMgrView::btnAddClick() {
    try {
        Companies valid;
        std::string message;
        LoadServiceCompanies(valid, message);
        // Measured on the service's list as loaded, before any search filter.
        if (AddLimitReached(valid.size(), message)) {
            parts::ShowMessage(message);
            return;
        }
        if (!DoAddCompany()) return;
        RefreshKjywrInfos();
        UpdateKjywrInfoTip();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.btnAddClick]") + e.what());
    }
}

void TFrmCompanyMgrView::btnDeleteClick() {
    try {
        // When nothing was deleted the list and the totals are left as they are.
        if (!DeleteCompanies(TickedCompanies())) return;
        RefreshKjywrInfos();
        UpdateKjywrInfoTip();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.btnDeleteClick]") + e.what());
    }
}

void TFrmCompanyMgrView::reject() {
    // Cancelling must not return a company picked earlier.
    picked_ = nullptr;
    TCompanyGridDlg::reject();
}

void TFrmCompanyMgrView::done(int r) {
    firstShowing_ = false;
    TCompanyGridDlg::done(r);
}

// Null stands for a cancelled dialog, a company already logged in and a failure alike; callers
// cannot tell them apart.
svc::Ref<svc::IKjywrInfo> TFrmCompanyMgrView::Select() {
    svcbase::MethodTrace t("TFrmCompanyMgrView.Select");
    try {
        picked_ = nullptr;
        ShowModal();
        return picked_;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmCompanyMgrView.Select]") + e.what());
        return nullptr;
    }
}

namespace {

// One selector form for the module's run; freed with the view while the
// application still runs.
class TMutilSelectorView final : public TRefObject<svc::IDKDJMutilSelector> {
public:
    // A widget must not be destroyed once the application object is gone. In that case the pointer
    // is let go and the memory is left to the end of the process.
    ~TMutilSelectorView() override {
        if (QCoreApplication::instance()) form_.reset();
        else form_.release();
    }
    // The item list passed in is not used, as the view loads the companies itself. company is
    // overwritten even when nothing was picked, and is then null.
    void SelectCompany(svc::IItems*, svc::Ref<svc::IKjywrInfo>& company) override {
        // Built on first use and kept, so firstShowing_ and shownBefore_ carry over from one
        // selection to the next.
        if (!form_) form_.reset(new TFrmCompanyMgrView(kit::ApplicationWindow()));
        company = form_->Select();
    }
    std::string GetCaption() override { return "多企业管理"; }

private:
    std::unique_ptr<TFrmCompanyMgrView> form_;
};

}  // namespace

svc::Ref<svc::IDKDJMutilSelector> NewMutilSelector() {
    return svc::Ref<svc::IDKDJMutilSelector>(new TMutilSelectorView());
}

bool RunAddCompanyDialog(const std::string& formName) {
    // A name without a form gives null, which is reported and counts as nothing added.
    std::unique_ptr<Tfrm_DKDJCustomDlg> dlg(NewAddCompanyDialog(formName, kit::ApplicationWindow()));
    if (!dlg) {
        parts::ShowMessage("新增企业界面未提供。");
        return false;
    }
    CentreOn(dlg.get(), nullptr);
    return dlg->ShowModal() == QDialog::Accepted;
}

}  // namespace rosterdeck
