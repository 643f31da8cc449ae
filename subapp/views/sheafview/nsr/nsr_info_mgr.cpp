// The taxpayer information manager view, its Show export's steps, and the
// submission of person data with its feedback.
#include "subapp/views/sheafview/nsr/nsr_info_mgr.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/menu_manager.h"
#include "contracts/services/nsr_declare.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview {

namespace {

// Extends the taxpayer list with the submission of person data and the fetching of its feedback,
// both through the ITaxNsrDeclare interface queried from manager_. InitNsrManager has to bind
// manager_ first, since the actions that need it return when it is null. PrepareExportColumns and
// RestoreExportColumns enclose one export and share exportKeys_, because they change flags on the
// manager's own columns. ShowNSRInfoMgrView makes the view, fits it to the run mode and keeps a
// QPointer to it, which becomes null by itself when the view is destroyed.
QPointer<TfrmNsrManager> g_nsrInfoMgr;

constexpr const char* kMediumDeclare =
    "您当前选择的是介质申报模式，系统暂不支持网上报送人员信息，请在申报表报送功能下，点击【导出申报文件】带至大厅申报";

// False both without an agent object and with an empty DJXH. A true answer also lets btnBSDJClick
// use GetKjywrInfo() later without another null test.
bool AgentRegistered() {
    auto agent = globalvars::GetKjywrInfo();
    return agent && !agent->GetDJXH().empty();
}

}  // namespace

TfrmNsrManager* NsrInfoMgrView() { return g_nsrInfoMgr.data(); }

TfrmNsrManager::TfrmNsrManager(QWidget* owner) : TfrmNsrMgrBase(owner) {
    setObjectName(QStringLiteral("frmNsrManager"));
    auto button = [this](const char* caption, const char* name) {
        auto* b = new viewfw::TITSSpeedButton(pnlToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->resize(80, 28);
        return b;
    };
    btnBSDJ = button("报送", "btnBSDJ");
    btnBSDJ->OnClick = [this](QObject*) { btnBSDJClick(); };
    btnHQFK = button("获取反馈", "btnHQFK");
    btnHQFK->OnClick = [this](QObject*) { btnHQFKClick(); };
    btnDel->hide();
    btnModify->hide();
    btnAdvance->hide();
    pnlMenuRight->hide();
    // This list's own captions end with an ASCII colon.
    lblGXSJ->setText(QStringLiteral("更新时间:"));
    lblSFGY->setText(QStringLiteral("是否雇员:"));
    btnGNSM = new QLabel(QStringLiteral("功\n能\n说\n明"), pnlRight1);
    btnGNSM->setObjectName(QStringLiteral("btnGNSM"));
    btnGNSM->setAlignment(Qt::AlignCenter);
    btnGNSM->setStyleSheet(QStringLiteral("color: #4185F2;"));
    btnGNSM->setCursor(Qt::PointingHandCursor);
    // The panel places it under its pictures.
    btnGNSM->resize(35, 90);
    // A QLabel has no clicked signal, so the link works only through this filter: eventFilter
    // turns the mouse release into btnGNSMClick.
    btnGNSM->installEventFilter(this);
    LayoutToolBar();
    // The submission buttons stand after the others on the tool bar.
    int x = btnSearch->x() + btnSearch->width() + 8;
    // x runs on from btnSearch with gaps of 8. If btnSearch stood at 600 and were 80 wide, btnBSDJ
    // would go to 688 and, being 80 wide itself, put btnHQFK at 776.
    for (viewfw::TITSSpeedButton* b : {btnBSDJ, btnHQFK}) {
        b->move(x, btnAdd->y());
        x += b->width() + 8;
    }
}

TfrmNsrManager::~TfrmNsrManager() = default;

void TfrmNsrManager::InitNsrManager() { manager_ = nsraccess::TaxNsrManager(); }

// The base step comes first, so the settings here have the last word. ShowNSRInfoMgrView has
// already hidden the panel once; helpHidden_ repeats that at each show. The tip text is set before
// LayoutTip, so the layout works with the new text.
void TfrmNsrManager::FormShow() {
    TfrmNsrMgrBase::FormShow();
    if (helpHidden_) pnlRight1->hide();
    lblWXTS->setText(
        QStringLiteral("温馨提示：身份验证状态为“待验证”的人员不能进行申报操作，请在人员新增或修改后及时“报送登记”和“获取反馈”。"));
    LayoutTip();
    pnlToolResize->raise();
}

// The release on the link is consumed by returning true. A resize of pnlToolBar is only used here
// and still goes on to the base filter.
bool TfrmNsrManager::eventFilter(QObject* o, QEvent* e) {
    if (o == btnGNSM && e->type() == QEvent::MouseButtonRelease) {
        btnGNSMClick();
        return true;
    }
    if (e->type() == QEvent::Resize && o == pnlToolBar) {
        // The same placing as in the constructor; a change of gap or order has to be made in both
        // loops.
        int x = btnSearch->x() + btnSearch->width() + 8;
        for (viewfw::TITSSpeedButton* b : {btnBSDJ, btnHQFK}) {
            b->move(x, btnAdd->y());
            x += b->width() + 8;
        }
    }
    return TfrmNsrMgrBase::eventFilter(o, e);
}

void TfrmNsrManager::closeEvent(QCloseEvent* e) {
    TfrmNsrMgrBase::closeEvent(e);
    viewfw::PostMainViewMessage(2);
}

// ---- export columns -----------------------------------------------------------

void TfrmNsrManager::PrepareExportColumns() {
    // Emptied before the null test, so that a call without grid or manager leaves nothing for
    // RestoreExportColumns to write back.
    visibleKeys_.clear();
    exportKeys_.clear();
    if (!grid_ || !manager_) return;
    for (int i = 0; i < grid_->Columns.Count(); ++i) {
        viewfw::TVSTColumn* c = grid_->Columns.GetColumn(i);
        if (c && !c->PropName.empty()) visibleKeys_[c->PropName] = c->Visible;
    }
    svc::Ref<svc::IColumnInfos> columns = manager_->GetColumnInfos();
    for (int i = 0; i < columns->GetCount(); ++i) {
        svc::Ref<svc::IColumnInfo> info = columns->GetItem(i);
        if (!info) continue;
        // The flag must be kept before it is overwritten two steps below. A second call without a
        // restore in between would keep the export's flags instead of the original ones.
        exportKeys_[info->GetFieldName()] = info->GetIsExport();
        auto shown = visibleKeys_.find(info->GetFieldName());
        // A field without a grid column counts as hidden. A field flagged true whose column is
        // hidden becomes false for the export and true again in RestoreExportColumns.
        info->SetIsExport(shown != visibleKeys_.end() && shown->second);
    }
}

void TfrmNsrManager::RestoreExportColumns() {
    // exportKeys_ is not cleared after the restore, so ExportColumnKeys can still be read and a
    // second call writes the same flags again.
    if (exportKeys_.empty() || !manager_) return;
    svc::Ref<svc::IColumnInfos> columns = manager_->GetColumnInfos();
    for (int i = 0; i < columns->GetCount(); ++i) {
        svc::Ref<svc::IColumnInfo> info = columns->GetItem(i);
        if (!info) continue;
        // Matched by field name and not by index; a column that was not recorded keeps its flag.
        auto kept = exportKeys_.find(info->GetFieldName());
        if (kept != exportKeys_.end()) info->SetIsExport(kept->second);
    }
}

// ---- submission and feedback ---------------------------------------------------

void TfrmNsrManager::btnBSDJClick() {
    svcbase::MethodTrace trace("TfrmNsrManager.btnBSDJClick");
    try {
        if (!AgentRegistered()) {
            Tell(kMediumDeclare);
            return;
        }
        if (!manager_) return;
        // The candidates are all of the manager's persons, whatever is selected in the grid.
        svc::Ref<svc::INsrItems> all = manager_->GetNsrItems();
        svc::Ref<svc::INsrItems> list = manager_->NewNsrItems();
        bool phoneMissing = false;
        for (int i = 0; i < all->GetCount(); ++i) {
            svc::Ref<svc::INsrItem> p = all->GetNsrItem(i);
            if (!p) continue;
            // Tested before the SBZT filter, so a person who is not going to be submitted can also
            // bring up the phone hint.
            if (p->GetNSRZT() == 0 && p->GetLXDH().empty()) phoneMissing = true;
            // Only SBZT 0 goes further. Of two such persons with NSRZT 1, the one with an empty
            // ZZRDJXH is left out and the other is added.
            if (p->GetSBZT() != 0) {
                // Pending events are handled between persons to keep the window responding, so
                // other handlers can run in the midst of this loop.
                QCoreApplication::processEvents();
                continue;
            }
            // A departed person who was never registered needs no submission.
            if (p->GetNSRZT() == 1 && p->GetZZRDJXH().empty()) continue;
            list->AddNsr(p.get());
            QCoreApplication::processEvents();
        }
        if (list->GetCount() == 0) {
            Tell("系统未检测到有待报送的人员需要提交。");
            return;
        }
        if (!Ask("系统共检测到有[" + std::to_string(list->GetCount()) + "]位人员需要进行信息提交，请确认是否现在提交？"))
            return;
        // The hint does not stop the submission. Its "do not remind" mark is stored under the
        // agent's KJYWRBM, so each agent has its own. Without a UI service ticked stays false and
        // nothing is written.
        if (phoneMissing && globalvars::GetSysConfig()->GetNoPhoneHint()) {
            auto user = globalvars::GetUserConfig();
            const std::string section = globalvars::GetKjywrInfo()->GetKJYWRBM();
            if (user && user->ReadUserValue(section, "NoPhoneHint", "0") == "0") {
                bool ticked = false;
                if (auto ui = viewfw::UIServiceOrNull())
                    ui->ShowTipWithCheck("提示", "当前系统存在手机号码未填写的人员，请在10月31日前补全。", ticked,
                                         "不再提醒");
                if (ticked) user->WriteUserValue(section, "NoPhoneHint", "1");
            }
        }
        // A manager without the interface takes the same path as the result -1. Any other result
        // counts as success here, whereas btnHQFKClick accepts only 0.
        auto declare = svc::QueryIntf<svc::ITaxNsrDeclare>(manager_);
        if (!declare || declare->DeclareNSRJCXX(list.get(), HostProgress()) == -1)
            viewfw::ShowErrorInfo("人员信息报送结果", manager_->GetLastError().get(), "保存;关闭");
        else
            Tell("人员信息报送成功，请稍后获取反馈。");
        // Reached after a reported failure as well as a success; the early returns and an
        // exception skip it.
        LoadData(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrManager::btnHQFKClick() {
    svcbase::MethodTrace trace("TfrmNsrManager.btnHQFKClick");
    try {
        if (!AgentRegistered()) {
            Tell(kMediumDeclare);
            return;
        }
        if (!manager_) return;
        auto declare = svc::QueryIntf<svc::ITaxNsrDeclare>(manager_);
        if (!declare || declare->FeedBackNSRJCXX(HostProgress()) != 0)
            viewfw::ShowErrorInfo("人员信息反馈结果", manager_->GetLastError().get(), "保存;关闭");
        else
            Tell("人员信息反馈已完成。");
        LoadData(true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrManager::btnSBBBSClick() {
    svcbase::MethodTrace trace("TfrmNsrManager.btnSBBBSClick");
    try {
        TCloseQueryRec rec;
        // SendMessage returns only after the message is handled, so the address of the local rec
        // stays valid and CanClose holds the answer. A posted message would outlive rec.
        winsys::SendMessage(Handle(), kCloseQueryMsg, 0, reinterpret_cast<winsys::LPARAM>(&rec));
        if (!rec.CanClose) return;
        auto modes = svcbase::GetReportFillModeManager();
        // Fill mode 1 takes the first code; every other mode, and a missing mode manager, takes
        // the second.
        const std::string code = modes && modes->GetFillMode() == 1 ? "101-02-00-00-00" : "101-02-01-00-00";
        auto menus = svcbase::GetMenuManager();
        const std::string funcCode = menus ? menus->MakeFuncCode(code) : code;
        std::string result;
        if (!globalvars::GetPlatformManager()->OpenFunction(0, funcCode, result)) {
            std::string msg;
            if (auto funcs = viewfw::BaseFuncsOrNull()) msg = funcs->GetParamValue(result, "ExecuteMsg");
            Tell(msg);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrManager::btnGNSMClick() { ShowGNSMView(false); }

// ---- the Show export -------------------------------------------------------------

void ShowNSRInfoMgrView(winsys::HWND appHandle, int32_t, char** params) {
    RunShowRoutine("ShowNSRInfoMgr", appHandle, params, [](const TShowContext& context) {
        bool cztf = false;
        // True only when the parameter is present and exactly "1"; without the base functions it
        // stays false.
        if (auto funcs = viewfw::BaseFuncsOrNull())
            cztf = funcs->HasParam(context.params, "CZTFCALL") && funcs->GetParamValue(context.params, "CZTFCALL") == "1";
        auto* view = TfrmNsrMgrBase::MakeView<TfrmNsrManager>(nullptr);
        if (context.tavrin2 || cztf) {
            view->btnSBBBS->hide();
            view->pnlRight1->hide();
            // Hiding the panel above is not enough, because the flag is what FormShow looks at
            // when the view is shown.
            view->KeepHelpPanelHidden();
        }
        // With CZTFCALL alone three parts are hidden; in the tavrin2 mode, with or without
        // CZTFCALL, btnForeigner is left as it is.
        if (!context.tavrin2 && cztf) view->btnForeigner->hide();
        g_nsrInfoMgr = view;
        return view;
    });
}

}  // namespace sheafview
