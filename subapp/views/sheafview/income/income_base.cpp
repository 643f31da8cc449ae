// The income-kind controller: creation over the host window, the first
// load, paging, totals, the lock, the grid's columns and footers, sorting,
// and the row operations (add, modify, delete, whole-column edit). Import,
// export, print and the template download are in income_base_files.cpp.
#include "subapp/views/sheafview/income/income_base.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <stdexcept>

#include "contracts/portal/view_module_exports.h"
#include "contracts/services/base_funcs.h"
#include "contracts/services/column_set_manager.h"
#include "contracts/services/dkdj_manager.h"
#include "contracts/services/error_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/column_set_form.h"
#include "subapp/views/framework/edit_col_dialog.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/vst_tree.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/search_frame.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/income/income_form_base.h"
#include "subapp/views/sheafview/incomeedit/income_edit_dialog.h"
#include "subapp/views/sheafview/incomemodes/tax_item_error_list.h"

namespace sheafview::income {

namespace {

constexpr uint32_t kEndEditMsg = 0x533;     // the shell to the active tab: end the in-cell edit
constexpr uint32_t kCloseQueryMsg = portal::kViewCloseQueryMsg;
constexpr int kFrozenColumnWidth = 30;

std::string MoneyText(winsys::Currency v) { return v.ToString(2); }

// May be null when no UI service is registered, so the helpers below each test the result before
// using it.
svc::Ref<svc::IUIService> IncomeUI() { return viewfw::UIServiceOrNull(); }

// Without a UI service the text is dropped silently, so nothing after a call may count on the user
// having seen it.
void IncomeTell(const std::string& text) {
    if (auto ui = IncomeUI()) ui->ShowMessage(text);
}

// Without a UI service the answer is no, so an action that needs consent, such as the delete, does
// not go ahead unasked.
bool IncomeAsk(const std::string& text) {
    auto ui = IncomeUI();
    return ui && ui->ShowQuestion(text, svc::kQuestionYesNo) == svc::kAnswerYes;
}

// Null is a normal result here, and the callers test it before they show or close the window.
svc::Ref<svc::IProgressView> IncomeProgress() {
    auto ui = IncomeUI();
    return ui ? ui->GetProgressView() : nullptr;
}

}  // namespace

// Turns a configured column width into pixels. Values from 1 to 59 count as small units of 8
// pixels plus 16 of padding, so 10 gives 10 * 8 + 16 = 96. From 60 on the value is taken as pixels
// already, and zero or a negative width gives 100.
int IncomePixels(int width) { return width > 0 && width < 60 ? width * 8 + 16 : width > 0 ? width : 100; }

TIncomeBase::TIncomeBase() = default;

TIncomeBase::~TIncomeBase() {
    // The hook captures this controller, so it goes first, before the members it reaches are torn
    // down.
    if (host_) host_->SetMessageHook(nullptr);
    // The search frame was made with a raw pointer to the manager, and the grid holds raw row
    // pointers and a value object on the same manager. Both are therefore deleted while manager_
    // is still held, and its release comes last.
    delete searchFrame_;
    searchFrame_ = nullptr;
    delete grid_;
    grid_ = nullptr;
    // An exception that left a destructor would end the program, so a failing reset is only logged
    // and the release below still runs.
    try {
        if (manager_) manager_->ResetManager();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TIncomeBase.Destroy]") + e.what());
    }
    ReleaseTaxManager();
}

// Ties the controller to its window and builds the grid and search panel, but loads no rows: the
// timer started as the last step does that. An exception on the way is traced and skips the timer
// start, so a half-built controller does not begin a load here.
void TIncomeBase::Create(TFrmIncomeBase* host) {
    svcbase::MethodTrace trace("TIncomeBase.Create");
    try {
        host_ = host;
        host_->setProperty("IncomeClass", QString::fromStdString(ClassName()));
        // A working list of the controller's own, which SetCustomColumns empties and refills for
        // the column dialog.
        columnSet_ = svcbase::CreateColumnInfos();
        host_->SetMessageHook([this](uint32_t msg, winsys::WPARAM w, winsys::LPARAM l, winsys::LRESULT& r) {
            return GridMessageHook(msg, w, l, r);
        });
        BindFormControls();
        // Pairs an income code with the name of its edit window. EditFormOf searches it by code,
        // and since the codes are distinct, the order of the entries has no effect.
        editForms_ = {{"0101", "TfrmNormalIncomeEdit"},     {"0102", "TfrmForigenNormalIncomeEdit"},
                      {"0103", "TfrmPrizeIncomeEdit"},      {"0104", "TfrmForigenPrizeIncomeEdit"},
                      {"0106", "TfrmYearIncomeEdit"},       {"0107", "TfrmLeaveIncomeEdit"},
                      {"0111", "TfrmEarlyRetireIncomeEdit"}, {"0108", "TfrmFireIncomeEdit"},
                      {"0109", "TfrmStockIncomeEdit"},      {"0110", "TfrmAnnuityIncomeEdit"},
                      {"0904", "TfrmLimitStockIncomeEdit"}, {"0112", "TfrmAnnuitantIncomeEdit"}};
        grid_ = new viewfw::TVSTGridViewer(tbcClientPanel);
        grid_->Editable = true;
        // Has to come before the value object and the search frame, because both are handed
        // manager_.get() as a raw pointer, read once at that moment.
        CreateObj();
        grid_->SetValueObject(new viewfw::TTaxItemValueObject(manager_.get()));
        grid_->Events.SetOnDblClick([this](svc::IBusinessObject*, int) { EditFocusedRow(); });
        // Supplies the comparison for two properties, GH and SL, through the base functions. For
        // any other property, or without that service, the result stays 0, which means equal.
        grid_->Events.OnCompare = [](const viewfw::TPropVariant& a, const viewfw::TPropVariant& b,
                                     const std::string& prop, int& result) {
            result = 0;
            auto funcs = viewfw::BaseFuncsOrNull();
            if (!funcs) return;
            if (prop == "GH") result = funcs->CompareGH(viewfw::PropVariantText(a), viewfw::PropVariantText(b));
            else if (prop == "SL") result = funcs->CompareSL(viewfw::PropVariantText(a), viewfw::PropVariantText(b));
        };
        // Style 4 is the default, and either of the two modes tested next switches the grid to
        // style 3.
        int style = 4;
        if (viewfw::IsTavrin2Mode() || viewfw::IsTaxManagementMode()) style = 3;
        grid_->ApplyStyle(style);
        // Read after ApplyStyle, so that the footer row follows whatever row height the style has
        // set.
        grid_->SetFooterHeight(grid_->GetRowHeight());
        // An income kind may have no search frame. The maker is then null, searchFrame_ stays
        // null, and later code has to test it.
        if (TSearchFrameMaker make = GetSearchFrameClass()) {
            searchFrame_ = make(pnlSearch, manager_.get());
            if (searchFrame_) {
                // The 5 extra pixels match the margin that eventFilter adds when it works out the
                // panel height again, so change both together.
                tbcSearchPanel->setFixedHeight(searchFrame_->height() + 5);
                searchFrame_->AttachTo(pnlSearch);
                searchFrame_->OnSearch = [this](QObject*) { QueryData(); };
                // Both panels are watched because the resizing runs in two steps: the outer panel
                // sets the geometry of the inner one, whose own resize event then sizes the frame.
                pnlSearch->installEventFilter(this);
                tbcSearchPanel->installEventFilter(this);
            }
        }
        std::string month;
        if (auto sb = globalvars::GetSBInfo()) month = sb->GetSDYF();
        // Kept unformatted, because BroughtForward compares it with the service's current month.
        // Only the text for the combo box below is formatted.
        month_ = month;
        std::string shown = month;
        if (auto funcs = viewfw::BaseFuncsOrNull()) shown = funcs->FormatYM(month, "yyyy年MM月");
        LBYF->clear();
        LBYF->addItem(QString::fromStdString(shown));
        LBYF->setCurrentIndex(0);
        // Loading starts from the timer and not from here, so Create returns before any query
        // runs.
        tmInitSystem->start();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Tells whether this controller's manager is one of four particular managers of the tax service.
// Without the service or a manager the answer is false.
bool TIncomeBase::IsMainIncomeItem() {
    auto tax = svcbase::GetTaxService();
    if (!tax || !manager_) return false;
    // Two interface pointers to one object may differ in address, so both sides are asked for
    // their base interface and those pointers are compared. Each successful QueryInterface adds a
    // reference, which is given back at once. The pointers are then only compared, not used.
    auto same = [this](svc::Ref<svc::ITaxItemManager> m) {
        if (!m) return false;
        void* a = nullptr;
        void* b = nullptr;
        // Interface identity: the objects' IInterface.
        manager_->QueryInterface(svc::IInterface::kIID, &a);
        m->QueryInterface(svc::IInterface::kIID, &b);
        if (a) static_cast<svc::IInterface*>(a)->Release();
        if (b) static_cast<svc::IInterface*>(b)->Release();
        return a && a == b;
    };
    return same(tax->GetTaxZCGZXJManager()) || same(tax->GetTaxWJRYGZXJManager()) ||
           same(tax->GetTaxXSGManager()) || same(tax->GetTaxTDHYManager());
}

// Returns an empty string for a code that is not in the table.
std::string TIncomeBase::EditFormOf(const std::string& sdxm) const {
    for (const auto& [code, cls] : editForms_)
        if (code == sdxm) return cls;
    return {};
}

// ---- binding ----

void TIncomeBase::BindFormControls() {
    // Copies the window's control pointers into members of the same name, then wires the controls
    // to the methods of this class. It must run before anything else in Create touches a control,
    // since the members are not set until then.
    TFrmIncomeBase* h = host_;
    lblRS = h->lblRS;
    lblSRZE = h->lblSRZE;
    lblYNSE = h->lblYNSE;
    lblSNSE = h->lblSNSE;
    lblBBInfo = h->lblBBInfo;
    lbl_sjynse = h->lbl_sjynse;
    lblSDYF = h->lblSDYF;
    lblPageInfo = h->lblPageInfo;
    lblPageRecCount = h->lblPageRecCount;
    imgPageNext = h->imgPageNext;
    imgPagePrev = h->imgPagePrev;
    BtnAdd = h->BtnAdd;
    BtnDel = h->BtnDel;
    BtnModify = h->BtnModify;
    BtnImport = h->BtnImport;
    Btnexport = h->Btnexport;
    BtnPrint = h->BtnPrint;
    BtnFind = h->BtnFind;
    BtnAdvance = h->BtnAdvance;
    pm_Import = h->pm_Import;
    miEditCol = h->miEditCol;
    miMonthDelete = h->miMonthDelete;
    miZeroIncome = h->miZeroIncome;
    LBYF = h->LBYF;
    tmInitSystem = h->tmInitSystem;
    tbcClientPanel = h->tbcClientPanel;
    tbcSearchPanel = h->tbcSearchPanel;
    pnlSearch = h->pnlSearch;
    edtPageNum = h->edtPageNum;
    btnPageNum = h->btnPageNum;

    BtnAdd->OnClick = [this](QObject*) { AddData(); };
    BtnDel->OnClick = [this](QObject*) { DoDeleteData(); };
    BtnModify->OnClick = [this](QObject*) { ModifyData(); };
    BtnImport->OnClick = [this](QObject*) { ImportData(); };
    BtnPrint->OnClick = [this](QObject*) { DoPrint(); };
    BtnFind->OnClick = [this](QObject*) {
        // isHidden reads the panel's own flag, whereas isVisible would also be false while a
        // parent window is not shown. The button's pressed look is set from the same value, so the
        // two stay in step.
        const bool show = tbcSearchPanel->isHidden();
        tbcSearchPanel->setVisible(show);
        BtnFind->SetDown(show);
    };
    auto dropDown = [](viewfw::TITSSpeedButton* b) {
        // Opens the menu under the lower left corner of the button. popup returns at once instead
        // of waiting for a choice, and a button without a menu does nothing.
        if (QMenu* m = b->PopupMenu()) m->popup(b->mapToGlobal(QPoint(0, b->height())));
    };
    Btnexport->OnClick = [b = Btnexport, dropDown](QObject*) { dropDown(b); };
    BtnAdvance->OnClick = [b = BtnAdvance, dropDown](QObject*) { dropDown(b); };
    // The connections name this controller as their context object, so Qt drops them when it is
    // destroyed.
    QObject::connect(h->miDel, &QAction::triggered, this, [this] { DoDeleteData(); });
    QObject::connect(h->miModify, &QAction::triggered, this, [this] { ModifyData(); });
    QObject::connect(h->miPrint, &QAction::triggered, this, [this] { DoPrint(); });
    // Both export entries lead to the same method, and the action passed along is what tells them
    // apart.
    QObject::connect(h->miExportCurPage, &QAction::triggered, this, [this, a = h->miExportCurPage] { DoExport(a); });
    QObject::connect(h->miExportAll, &QAction::triggered, this, [this, a = h->miExportAll] { DoExport(a); });
    QObject::connect(miEditCol, &QAction::triggered, this, [this] { DoEditeCol(); });
    QObject::connect(h->N1, &QAction::triggered, this, [this] { SetCustomColumns(); });
    QObject::connect(h->N_ImportFile, &QAction::triggered, this, [this] { DoImport(); });
    QObject::connect(h->N_ModuleDownload, &QAction::triggered, this, [this] { ModuleDownload(); });
    imgPageNext->OnClick = [this](QObject*) { NextPage(); };
    imgPagePrev->OnClick = [this](QObject*) { PreviousPage(); };
    btnPageNum->OnClick = [this](QObject*) { SetNewPageSize(); };
    QObject::connect(tmInitSystem, &QTimer::timeout, this, [this] { OnLoadTimer(); });
    // Stays at 1000 when the service is missing or throws. SetNewPageSize writes the user's choice
    // back to the same service, which is how it reaches the next window.
    int pageSize = 1000;
    try {
        if (auto dkdj = svcbase::GetDKDJManager()) pageSize = dkdj->GetPageSize();
    } catch (const std::exception&) {
    }
    edtPageNum->setText(QString::number(pageSize));
}

// ---- first load ----

void TIncomeBase::OnLoadTimer() {
    // The totals are shown once before the load and again after it, when the new rows can have
    // changed them. Without a manager both calls only write a log line.
    ShowTSLHZInfo();
    LoadDataOnTimer();
    ShowTSLHZInfo();
}

// The whole load in order: prepare the manager and columns, ask for objections, find out whether
// the month is locked, check the rows of an open month, load and show them, then list the failed
// ones. BroughtForward runs it again when a locked month has been reopened.
void TIncomeBase::LoadDataOnTimer() {
    svcbase::MethodTrace trace("TIncomeBase.LoadDataOnTimer");
    // PrepareManager lets Qt process events, so a timer still running could start a second load
    // inside this one.
    tmInitSystem->stop();
    // Keeps the user out while the load runs. Each way out below, the caught exception included,
    // enables the window again and sets firstLoadDone_, without which BroughtForward would go on
    // ignoring the window.
    host_->setEnabled(false);
    try {
        // A cancel closes the window and stops the load: the steps after it
        // would work on a window that is going.
        auto handle = [this](const std::string& message, bool cancel) {
            // A message and a cancel are independent: a message alone is shown and the load goes
            // on, while a cancel without a message closes the window without a word.
            if (!message.empty()) IncomeTell(message);
            if (cancel) host_->close();
            return !cancel;
        };
        std::string message;
        bool cancel = false;
        PrepareManager(message, cancel);
        if (!handle(message, cancel) || !manager_) {
            host_->setEnabled(true);
            firstLoadDone_ = true;
            return;
        }
        message.clear();
        CheckBeforeQuery(message, cancel);
        if (!handle(message, cancel)) {
            host_->setEnabled(true);
            firstLoadDone_ = true;
            return;
        }
        if (auto cond = manager_->GetQueryCondition()) cond->DoClear(false);
        svc::Ref<svc::ITaxItems> errors = manager_->CreateTaxItems();
        CheckDeclared();
        // The rows whose taxpayer fails the manager's check (missing, or not
        // eligible for the month), each with its reason, for the
        // verification list below.
        // Under the progress window: the check reads every row of the month.
        if (!locked_) {
            // Only an open month is checked, so CheckDeclared must have set locked_ before this
            // point.
            svc::Ref<svc::IProgressView> view = IncomeProgress();
            const int checked = manager_->LoadErrorObjects(errors.get(), 0, view.get());
            // Closed before the error window or the load's own progress appears, so that it does
            // not lie over either of them.
            if (view && view->IsShowing()) view->Close();
            // A failed check is reported but does not stop the load: the rows are still read and
            // shown.
            if (checked == -1) viewfw::ShowErrorInfo("查询结果", manager_->GetLastError().get(), "关闭");
        }
        LoadData(errors.get(), nullptr);
        message.clear();
        cancel = false;
        // The follow-up step is left out only when both conditions hold. A locked month of another
        // kind still runs it, and so does kind 0101 while its month is open.
        if (!(manager_->HasSDXM("0101") && locked_)) LoadDataAfterProcess(message, cancel);
        manager_->GetNsrInfos();
        handle(message, cancel);
        if (!locked_ && errors && errors->GetCount() > 0) ShowCheckResult(errors.get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    host_->setEnabled(true);
    firstLoadDone_ = true;
}

// Called when the window comes to the front again. It closes the window if the working month has
// changed, locks it if the month has been declared meanwhile, or reopens it if a declaration was
// withdrawn. Before the first load has ended it does nothing.
void TIncomeBase::BroughtForward() {
    if (!firstLoadDone_ || !host_) return;
    // After the show: neither a message nor a close belongs inside it.
    QPointer<TFrmIncomeBase> host(host_);
    QTimer::singleShot(0, host_, [this, host] {
        // The window or its controller may be gone by the time this queued call runs. The window
        // is tested first, then this is compared as a bare address, and only after that is a
        // member read.
        if (!host || host->ControllerObject() != this || !manager_) return;
        try {
            auto sb = globalvars::GetSBInfo();
            if (!sb) return;
            // Its rows, totals and day counts are another month's than the
            // one every other view now works on.
            if (sb->GetSDYF() != month_) {
                host->close();
                return;
            }
            // An open window looks for a new lock. A locked one whose month is still declared
            // falls through both branches, so the lock message is not repeated on each return.
            if (!locked_) {
                CheckDeclared();
            } else if (!MonthDeclared()) {
                // A correction opened the month again: what the lock closed
                // opens, and the rows and columns load as at the first load.
                locked_ = false;
                grid_->Editable = true;
                // RefreshButtons turns these two buttons and the zero-income entry off under a
                // lock but does not turn them on, so they are enabled here. Delete and modify come
                // back through RefreshButtons, depending on whether there are rows.
                for (viewfw::TITSSpeedButton* b : {BtnAdd, BtnImport}) b->setEnabled(true);
                miZeroIncome->setEnabled(true);
                // locked_ has to be false by now, because AddGridColumn makes no column editable
                // while it is set.
                LoadDataOnTimer();
            }
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TIncomeBase.BroughtForward]") + e.what());
        }
    });
}

void TIncomeBase::ShowCheckResult(svc::ITaxItems* errors) {
    // The rows and their reasons, where the clerk may also clear them.
    int cleared = 0;
    // Nothing more is needed when the list reports false or no row was cleared, which saves a
    // second query of the month.
    if (!incomemodes::ShowTaxItemErrors(manager_->GetSDXMName(), manager_.get(), errors, &cleared) || cleared == 0)
        return;
    // Cleared rows leave the list and the month's totals.
    QueryData();
    ShowTSLHZInfo();
}

// Reports trouble through message and cancel and leaves the showing and closing to the caller.
void TIncomeBase::PrepareManager(std::string& message, bool& cancel) {
    // Lets the window paint before Init and the queries that follow keep the thread busy.
    QApplication::processEvents();
    if (!manager_) {
        message = "没有可用的所得项目管理器！";
        cancel = true;
        return;
    }
    // Any result other than 0 is a failure. If the manager has no error object, the message stays
    // empty and the window closes without one.
    if (manager_->Init(0) != 0) {
        auto err = manager_->GetLastError();
        message = err ? err->GetErrorMsg() : std::string();
        cancel = true;
        return;
    }
    // Only after a successful Init, because the grid columns are built from the manager's column
    // list.
    InitColumns();
}

// Raises no objection: an empty message and no cancel let the load continue.
void TIncomeBase::CheckBeforeQuery(std::string& message, bool& cancel) {
    message.clear();
    cancel = false;
}

// Has nothing to add after the rows are shown, and clears both results so that the caller neither
// tells nor closes.
void TIncomeBase::LoadDataAfterProcess(std::string& message, bool& cancel) {
    message.clear();
    cancel = false;
}

// Asks whether the report this income belongs to is locked for the current month. Callers must
// have a manager. Without the service that keeps the locks, the month counts as open.
bool TIncomeBase::MonthDeclared() {
    // The manager names the report, and SB0603 stands in when it names none. A set connection flag
    // in the configuration forces SB0603 over the manager's answer, while an exception from
    // reading the configuration leaves that answer as it is.
    std::string report = manager_->GetBBLB();
    if (report.empty()) report = "SB0603";
    try {
        if (auto cfg = globalvars::GetSysConfig(); cfg && cfg->GetConnectedBIMS()) report = "SB0603";
    } catch (const std::exception&) {
    }
    auto sb = globalvars::GetSBInfo();
    return sb && sb->SBLock(report, sb->GetSDYF());
}

// Refreshes locked_ and, for a declared month, closes everything that edits. It works in one
// direction only: for an open month it returns without enabling anything, and BroughtForward does
// the reopening.
void TIncomeBase::CheckDeclared() {
    if (!manager_) return;
    locked_ = MonthDeclared();
    if (!locked_) return;
    // RefreshButtons reads locked_, so it has to follow the assignment above.
    RefreshButtons();
    IncomeTell(LockedMonthText(LBYF->currentText().toStdString()));
    grid_->Editable = false;
    // The manager's column infos are closed too, so that a grid rebuilt from them later is not
    // editable.
    if (auto columns = manager_->GetColumnInfos())
        for (int i = 0; i < columns->GetCount(); ++i)
            if (auto c = columns->GetItem(i)) c->SetEditable(false);
    // The grid columns took their own copy of the flag when they were built, so changing the infos
    // does not reach them.
    for (int i = 0; i < grid_->Columns.Count(); ++i) grid_->Columns[i]->Editable = false;
}

// Only adjusts sizes and does not consume the event: the base class still decides the return
// value.
bool TIncomeBase::eventFilter(QObject* watched, QEvent* event) {
    // The search panel is a plain widget: its query area follows it by hand.
    auto frameHeight = [this](int width) {
        return searchFrame_->hasHeightForWidth() ? searchFrame_->heightForWidth(width) : searchFrame_->height();
    };
    // Setting a new height causes another resize event. The comparison with the wanted height ends
    // that chain as soon as the panel fits.
    if (watched == tbcSearchPanel && event->type() == QEvent::Resize && pnlSearch) {
        // Conditions that wrap onto another row at this width take the room
        // they need.
        if (searchFrame_ && tbcSearchPanel->height() != frameHeight(tbcSearchPanel->width()) + 5)
            tbcSearchPanel->setFixedHeight(frameHeight(tbcSearchPanel->width()) + 5);
        pnlSearch->setGeometry(tbcSearchPanel->rect());
    }
    // The frame is as high as its conditions need at this width, or keeps its present height if
    // its layout does not depend on the width.
    if (watched == pnlSearch && event->type() == QEvent::Resize && searchFrame_)
        searchFrame_->resize(pnlSearch->width(), frameHeight(pnlSearch->width()));
    return QObject::eventFilter(watched, event);
}

// ---- loading and showing ----

void TIncomeBase::GetQureyCondition() {
    // Runs at the start of each LoadData, so the condition is settled before LoadObjects receives
    // it.
    if (auto cond = manager_->GetQueryCondition()) cond->DoClear(false);
}

// The reload behind the search button, also used after rows were cleared from the check list. No
// progress window is passed, so LoadData opens and closes one itself.
void TIncomeBase::QueryData() {
    if (!manager_) return;
    svc::Ref<svc::ITaxItems> errors = manager_->CreateTaxItems();
    LoadData(errors.get(), nullptr);
}

// Loads the rows through the manager and fills the grid from page 1. A progress window passed in
// stays open for its owner, while one fetched here is closed here on both the failure and the
// success path.
void TIncomeBase::LoadData(svc::ITaxItems* errors, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TIncomeBase.LoadData");
    try {
        GetQureyCondition();
        svc::Ref<svc::IProgressView> view(progress);
        if (!view) view = IncomeProgress();
        const int r = manager_->LoadObjects(nullptr, true, manager_->GetQueryCondition().get(), view.get());
        // The manager leaves its progress up; a progress window left over
        // the list takes every click. One the caller gave, the caller closes.
        // It stays up while the rows are shown: their sum reads every row.
        if (r == -1) {
            if (view && !progress) view->Close();
            viewfw::ShowErrorInfo("查询结果", manager_->GetLastError().get(), "关闭");
        } else {
            // Set only while the rows are shown and the totals read, and null if the window is not
            // showing. It is a raw pointer kept alive by view, so it is cleared before that window
            // is closed.
            loadView_ = view && view->IsShowing() ? view.get() : nullptr;
            // Starts at page 1 and keeps the order the manager delivered, without the saved sort.
            ShowGridData(true, false);
            // The month's totals read every row of the month again (half a
            // second of SQL at a hundred thousand): beside the load's
            // progress, so the labels after it are given the manager's kept
            // figures.
            if (loadView_) svcbase::RunBesideProgress(loadView_, [this] { ReadTotals(); });
            loadView_ = nullptr;
            if (view && !progress) view->Close();
            ScrollGridLeft();
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Brings the first columns back into view, and does nothing while the grid or its tree does not
// exist.
void TIncomeBase::ScrollGridLeft() {
    if (grid_ && grid_->vstMain()) grid_->vstMain()->SetOffsetX(0);
}

// First enables by whether there are rows, then lets the lock override that, and last copies the
// result to the menu entries. With 5 rows in a locked month, export and print stay available while
// delete and modify are off.
void TIncomeBase::RefreshButtons() {
    svc::Ref<svc::ITaxItems> all = manager_ ? manager_->GetTaxItems() : nullptr;
    const bool any = all && all->GetCount() > 0;
    for (viewfw::TITSSpeedButton* b : {BtnDel, BtnModify, Btnexport, BtnPrint}) b->setEnabled(any);
    miEditCol->setEnabled(any);
    miMonthDelete->setEnabled(any);
    if (locked_) {
        for (viewfw::TITSSpeedButton* b : {BtnAdd, BtnDel, BtnModify, BtnImport}) b->setEnabled(false);
        miEditCol->setEnabled(false);
        miMonthDelete->setEnabled(false);
        miZeroIncome->setEnabled(false);
    }
    // Qt's isEnabled reads false for every child while LoadDataOnTimer has the window disabled, so
    // it would leave these entries off after the load.
    host_->miModify->setEnabled(OwnEnabled(BtnModify));
    host_->miDel->setEnabled(OwnEnabled(BtnDel));
    host_->miPrint->setEnabled(OwnEnabled(BtnPrint));
    host_->UpdateButtonState();
}

// Rebuilds the grid from the manager's current page and adds up the tax of the whole month. With
// reset it goes to page 1, otherwise it stays on the page. It runs no query of its own, so rows
// must be loaded or changed before the call.
void TIncomeBase::ShowGridData(bool reset, bool applySort) {
    svcbase::MethodTrace trace("TIncomeBase.ShowGridData");
    try {
        RefreshButtons();
        grid_->BeginUpdate();
        // Before the page is fetched, because a reset moves to page 1 here.
        ShowPageInfo(reset);
        // DataList holds raw pointers to rows that pageRows_ keeps alive, so the pointers are
        // dropped before the references.
        grid_->DataList.clear();
        pageRows_.clear();
        svc::Ref<svc::ITaxItems> page = CurrentPageItems();
        // Sorts only the list of this page. The order of the whole month is left alone.
        if (applySort && page) ApplySavedSort(page.get());
        for (int i = 0; page && i < page->GetCount(); ++i) {
            svc::Ref<svc::ITaxItem> row = page->GetTaxItem(i);
            if (!row) continue;
            pageRows_.push_back(row);
            grid_->DataList.push_back(row.get());
        }
        // Summed over all loaded rows and not just the page: with 2500 rows and pages of 1000, the
        // label covers all 2500.
        winsys::Currency sum{};
        svc::Ref<svc::ITaxItems> all = manager_->GetTaxItems();
        for (int i = 0; all && i < all->GetCount(); ++i) {
            // A load's rows are read here the first time (a hundred thousand
            // take two seconds): its progress is given its figure again every
            // thousand, when the window repaints.
            if (loadView_ && i % 1024 == 1023) loadView_->SetPosition(loadView_->GetPosition());
            if (svc::Ref<svc::ITaxItem> row = all->GetTaxItem(i)) sum = sum + row->GetSJYNSE();
        }
        taxSum_ = sum;
        lbl_sjynse->setText(QString::fromStdString(MoneyText(sum)));
        grid_->EndUpdate();
        grid_->ShowData();
    } catch (const std::exception& e) {
        grid_->EndUpdate();
        trace.Fail(e.what());
    }
}

svc::Ref<svc::ITaxItems> TIncomeBase::CurrentPageItems() {
    // The page info fills the page list when it is asked for it.
    if (auto info = manager_->GetPageInfo()) info->GetPageItems();
    return manager_->GetPageItems();
}

// Shows the position as page/count, such as 2/3, and switches the arrows off at either end.
// NextPage and PreviousPage do no end check of their own.
void TIncomeBase::ShowPageInfo(bool reset) {
    svc::Ref<svc::IPageInfo> info = manager_->GetPageInfo();
    if (!info) return;
    if (reset) info->GotoPage(1);
    lblPageInfo->setText(QStringLiteral("%1/%2").arg(info->GetPageIndex()).arg(info->GetPageCount()));
    lblPageRecCount->setText(QStringLiteral("共%1条记录").arg(info->GetRecordCount()));
    imgPageNext->setEnabled(!info->IsLastPage());
    imgPagePrev->setEnabled(!info->IsFirstPage());
}

void TIncomeBase::NextPage() {
    svcbase::MethodTrace trace("TIncomeBase.NextPage");
    try {
        if (auto info = manager_->GetPageInfo()) info->NextPage();
        // No reset, which would jump straight back to page 1.
        ShowGridData(false, false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TIncomeBase::PreviousPage() {
    svcbase::MethodTrace trace("TIncomeBase.PreviousPage");
    try {
        if (auto info = manager_->GetPageInfo()) info->PriorPage();
        ShowGridData(false, false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Applies the typed page size to the current list and stores it for windows opened later.
void TIncomeBase::SetNewPageSize() {
    svcbase::MethodTrace trace("TIncomeBase.SetNewPageSize");
    try {
        const int size = PageSizeOf(edtPageNum->text().toStdString());
        if (auto info = manager_->GetPageInfo()) info->SetPageSize(size);
        if (auto dkdj = svcbase::GetDKDJManager()) dkdj->SetPageSize(size);
        // Goes back to page 1, since an old page number now means other rows: page 3 starts at row
        // 2001 with 1000 rows a page, but at row 1001 with 500.
        ShowGridData(true, false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Called for its effect, so the results are ignored. It must read the same four figures as
// ShowTSLHZInfo, or a figure missing here is first computed when the labels are filled, after the
// progress window has closed.
void TIncomeBase::ReadTotals() {
    manager_->GetCurTotalRS();
    manager_->GetCurTotalSRE();
    manager_->GetCurTotalYNSE();
    manager_->GetCurTotalSJYNSE();
}

void TIncomeBase::ShowTSLHZInfo() {
    if (!manager_) {
        svcbase::LogMessage("[TIncomeBase.ShowTSLHZInfo] FTaxItemManager = nil");
        return;
    }
    lblRS->setText(QString::number(manager_->GetCurTotalRS()));
    lblSRZE->setText(QString::fromStdString(MoneyText(manager_->GetCurTotalSRE())));
    lblYNSE->setText(QString::fromStdString(MoneyText(manager_->GetCurTotalYNSE())));
    lblSNSE->setText(QString::fromStdString(MoneyText(manager_->GetCurTotalSJYNSE())));
}

// ---- columns ----

void TIncomeBase::InitColumns() {
    svcbase::MethodTrace trace("TIncomeBase.InitColumns");
    try {
        RebuildColumns(manager_->GetColumnInfos().get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Builds the grid columns anew. The frozen first column has no column info behind it, and skipped
// infos leave no gap, so a grid index is not an index into the column list. With a null list only
// the frozen column remains.
void TIncomeBase::RebuildColumns(svc::IColumnInfos* columns) {
    grid_->Columns.Clear();
    viewfw::TVSTColumn* first = grid_->Columns.Add();
    first->Width = kFrozenColumnWidth;
    first->Fixed = true;
    first->SortType = 3;
    for (int i = 0; columns && i < columns->GetCount(); ++i) {
        svc::Ref<svc::IColumnInfo> info = columns->GetItem(i);
        // A column meant for export but not visible still enters the grid, with Visible set to
        // false. Only one that is neither is skipped.
        if (!info || (!info->GetVisible() && !info->GetIsExport())) continue;
        viewfw::TVSTColumn* column = AddGridColumn(info.get());
        InitColumnFooter(info.get(), column);
    }
    // Comes last, when all columns and their footers are set.
    grid_->BuildGrid();
}

// Copies one column info into a new grid column. The lock is applied here, so columns built while
// locked_ is set cannot be edited whatever their info says.
viewfw::TVSTColumn* TIncomeBase::AddGridColumn(svc::IColumnInfo* info) {
    viewfw::TVSTColumn* column = grid_->Columns.Add();
    column->Tag = info->GetTag();
    column->Visible = info->GetVisible();
    column->Caption = info->GetCaption();
    column->PropName = info->GetPropName();
    column->Fixed = info->GetFix();
    column->Width = IncomePixels(info->GetWidth());
    column->ReadOnly = !info->GetIsImport();
    column->Editable = info->GetEditable() && !locked_;
    // A raw pointer: the column holds no reference, so the list that owns the info must outlive
    // the column. VSTSortEvent casts it back to exactly this type.
    column->Data = info;
    const TIncomeColumnLook look = ColumnLookOf(info->GetColumnType(), column->PropName);
    // For an unknown combination of type and property the column keeps the grid's own defaults.
    if (look.known) {
        column->Alignment = static_cast<uint8_t>(look.alignment);
        column->SortType = static_cast<uint8_t>(look.sortKind);
        column->DataType = static_cast<uint8_t>(look.valueKind);
    }
    return column;
}

// Kind 0 means no footer. Kind 4 is a record count, and the other kinds use the amount format,
// which shows 1234.5 as 1,234.50.
void TIncomeBase::InitColumnFooter(svc::IColumnInfo* info, viewfw::TVSTColumn* column) {
    const int kind = FooterKindOf(info->GetPropName(), info->GetColumnType(), info->GetTag());
    if (kind == 0) return;
    // The column's own footer: the column list keeps it for the footer row.
    column->Footer->SummaryType = static_cast<uint8_t>(kind);
    if (kind == 4) {
        column->Footer->DisplayFormat = "记录数：0";
        column->Footer->Alignment = 0;
    } else {
        column->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
        column->Footer->Alignment = 1;
    }
}

void TIncomeBase::SetCustomColumns() {
    svcbase::MethodTrace trace("TIncomeBase.SetCustomColumns");
    try {
        svc::Ref<svc::IColumnInfos> all = manager_->GetColumnInfos();
        columnSet_->Clear();
        for (int i = 0; all && i < all->GetCount(); ++i) {
            svc::Ref<svc::IColumnInfo> info = all->GetItem(i);
            // The same test as in RebuildColumns, so the dialog offers just the columns the grid
            // can hold.
            if (info && (info->GetVisible() || info->GetIsExport())) columnSet_->Add(info.get());
        }
        // Leaving the dialog without accepting returns before the rebuild, so the grid keeps its
        // present columns.
        if (!viewfw::TfrmColumnSet::Execute(columnSet_.get(), host_->windowTitle().toStdString(), true, all.get()))
            return;
        RebuildColumns(columnSet_.get());
        grid_->Refresh();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// The window title is the key under which the sort setting is saved, so another title means
// another set of settings.
std::string TIncomeBase::ColumnSetKey() { return host_->windowTitle().toStdString(); }

// Stores the clicked column as the only sort column, then sorts and shows again. The sort itself
// reads that stored setting back through ApplySavedSort, so the saving must come first.
void TIncomeBase::VSTSortEvent(viewfw::TVSTColumn* column, bool ascending) {
    svcbase::MethodTrace trace("TIncomeBase.VSTSortEvent");
    try {
        auto* info = column ? static_cast<svc::IColumnInfo*>(column->Data) : nullptr;
        // The frozen first column is added without column info, so there is nothing to sort by.
        if (!info) {
            svcbase::LogMessage("AVSTColumn.Data 没有赋值列信息");
            return;
        }
        auto sets = svcbase::GetColumnSetManager();
        if (sets) {
            svc::Ref<svc::IColumnSetItems> items = sets->GetColumnSetItems();
            if (items) {
                // Clears the direction of all fields before one is set, so that GetSortColumn has
                // a single column to find.
                items->ClearSortDirection();
                if (auto item = items->FindByFieldName(info->GetFieldName()))
                    item->SetSortDirection(ascending ? svc::TColSortDirection(1) : svc::TColSortDirection(2));
                sets->SaveColumnSetItems(ColumnSetKey(), items.get());
            }
        }
        svc::Ref<svc::IPageInfo> page = manager_->GetPageInfo();
        // How far the sort reaches depends on the page. On page 1 the whole month is reordered and
        // page 1 is cut from it again, while on page 2 or later only the rows of that page change
        // places.
        if (page && page->GetPageIndex() == 1) {
            svc::Ref<svc::ITaxItems> all = manager_->GetTaxItems();
            if (all) {
                ApplySavedSort(all.get());
                // Announces the new order before ShowGridData asks for the page.
                all->Changed();
            }
            ShowGridData(true, true);
        } else {
            ShowGridData(false, true);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Sorts the given list by the stored column. It leaves the order alone when there is no stored
// field, no direction, or a list that cannot be sorted.
void TIncomeBase::ApplySavedSort(svc::ITaxItems* items) {
    auto sets = svcbase::GetColumnSetManager();
    if (!sets || !items) return;
    svc::TColSortDirection mark{};
    std::string field;
    sets->GetSortColumn(mark, field);
    if (field.empty() || static_cast<int>(mark) == 0) return;
    void* p = nullptr;
    if (items->QueryInterface(svc::ISortItems::kIID, &p) != svc::S_OK_ || !p) return;
    svc::Ref<svc::ISortItems> sortable;
    sortable = static_cast<svc::ISortItems*>(p);
    // QueryInterface has already added a reference and the assignment above added its own, so one
    // is given back. Without this the list would not be freed.
    static_cast<svc::ISortItems*>(p)->Release();
    // The setting holds a field name but sorting works on property names. A field the column list
    // cannot translate is used as it stands.
    std::string prop = field;
    if (auto columns = manager_->GetColumnInfos()) {
        const std::string byField = columns->PropNameOfField(field);
        if (!byField.empty()) prop = byField;
    }
    // Direction 1 sorts ascending. The other stored value, 2, gives false here and sorts
    // descending.
    sortable->SortBy(prop, "", static_cast<int>(mark) == 1, true);
}

// ---- row operations ----

std::vector<svc::Ref<svc::ITaxItem>> TIncomeBase::SelectedItems() {
    // A selected object that is not an income row stays in the result as a null entry.
    // DoDeleteData refuses the whole delete on such an entry, and DoEditeCol skips it.
    std::vector<svc::Ref<svc::ITaxItem>> rows;
    for (svc::IBusinessObject* o : grid_->GetSelectedData()) {
        auto* row = dynamic_cast<svc::ITaxItem*>(o);
        rows.emplace_back(row);
    }
    return rows;
}

void TIncomeBase::EditFocusedRow() {
    if (grid_->GetSelectedData().empty()) return;
    // Ends a cell edit in progress first, so that the dialog does not open over an unfinished
    // input.
    grid_->EndEdit();
    ModifyData();
}

// Opens the edit window for this income kind and returns what it reports. A null row means adding,
// and then there is no list to step through, so no navigation is offered.
bool TIncomeBase::OpenEditDialog(svc::ITaxItem* row, int mode, QWidget* owner) {
    sheafview::TIncomeEditRequest request;
    if (!sheafview::IncomeEditKindByName(GetIncomeEditClass(), request.kind)) {
        IncomeTell("不支持的收入编辑窗口[" + GetIncomeEditClass() + "]！");
        return false;
    }
    request.manager = manager_;
    request.listRow = row;
    request.mode = mode;
    request.owner = owner;
    if (row)
        request.onNavigate = [this](bool next, svc::Ref<svc::ITaxItem>& r, bool& atEnd, bool& atStart) {
            EditNavigate(next, r, atEnd, atStart);
        };
    // Kind 1 tells EditSaved that a row was changed in place. Any other kind makes it rebuild the
    // page.
    request.onSaved = [this](int kind) { EditSaved(kind == 1); };
    return sheafview::ExecuteIncomeEdit(request);
}

void TIncomeBase::AddData() {
    svcbase::MethodTrace trace("TIncomeBase.AddData");
    try {
        // Only a confirmed add refreshes the page and the totals, and the user stays on the
        // current page.
        if (OpenEditDialog(nullptr, sheafview::kIncomeEditAdd, host_)) {
            ShowGridData(false, false);
            ShowTSLHZInfo();
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TIncomeBase::ModifyData() {
    svcbase::MethodTrace trace("TIncomeBase.ModifyData");
    try {
        const auto& selected = grid_->GetSelectedData();
        // One row opens the edit window, while several are taken as a wish to change a whole
        // column.
        if (selected.size() > 1) {
            DoEditeCol();
            return;
        }
        if (selected.empty()) {
            IncomeTell("请选择修改数据！");
            return;
        }
        auto* row = dynamic_cast<svc::ITaxItem*>(grid_->FocusChosenRow());
        if (!row) throw std::runtime_error("表格数据的关联对象为NIL！");
        currentRow_ = row;
        // Remembers the row for the return below. EditNavigate moves the bookmark along, so after
        // stepping through rows the grid returns to the last one visited.
        bookmark_ = grid_->GetBookmark();
        BeforeModifyData(row);
        // A locked month can still be looked at: the same window opens in browse mode.
        const bool saved = OpenEditDialog(row, locked_ ? sheafview::kIncomeEditBrowse : sheafview::kIncomeEditModify, nullptr);
        if (saved) ShowTSLHZInfo();
        grid_->GotoBookmark();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Moves the grid's focus and hands the new row to the edit window. The ends are those of DataList,
// so stepping stops at the edge of the current page, and with a single row both flags are true.
void TIncomeBase::EditNavigate(bool next, svc::Ref<svc::ITaxItem>& row, bool& atEnd, bool& atStart) {
    viewfw::TVSTIteator* it = grid_->Iterator();
    if (!it) return;
    if (next) it->Next();
    else it->Prior();
    svc::IBusinessObject* focused = grid_->GetFocusedData();
    atEnd = !grid_->DataList.empty() && focused == grid_->DataList.back();
    atStart = !grid_->DataList.empty() && focused == grid_->DataList.front();
    row = dynamic_cast<svc::ITaxItem*>(focused);
    bookmark_ = grid_->GetBookmark();
}

// Refreshes the list while the edit window is still in use. A change in place needs only a repaint
// and new sums, while any other save shows the page again. Both keep the current page.
void TIncomeBase::EditSaved(bool inPlace) {
    if (!inPlace) {
        ShowGridData(false, false);
        return;
    }
    grid_->Refresh();
    winsys::Currency sum{};
    svc::Ref<svc::ITaxItems> all = manager_->GetTaxItems();
    for (int i = 0; all && i < all->GetCount(); ++i)
        if (svc::Ref<svc::ITaxItem> row = all->GetTaxItem(i)) sum = sum + row->GetSJYNSE();
    taxSum_ = sum;
    lbl_sjynse->setText(QString::fromStdString(MoneyText(sum)));
    ShowTSLHZInfo();
}

void TIncomeBase::DoDeleteData() {
    svcbase::MethodTrace trace("TIncomeBase.DoDeleteData");
    try {
        std::vector<svc::Ref<svc::ITaxItem>> rows = SelectedItems();
        if (rows.empty()) {
            IncomeTell("请选择要删除的信息！");
            return;
        }
        // The name goes into the question only when exactly one row is selected.
        const std::string name = rows.size() == 1 && rows.front() ? rows.front()->GetXM() : std::string();
        if (!IncomeAsk(DeleteConfirmText(int(rows.size()), name))) return;
        svc::Ref<svc::ITaxItems> items = manager_->CreateTaxItems();
        for (auto& row : rows) {
            // Thrown while the list is still being collected, so nothing has been deleted by then.
            if (!row) throw std::runtime_error("表格数据的关联对象为nil！");
            items->Add(row.get());
        }
        svc::Ref<svc::IProgressView> progress = IncomeProgress();
        // Deleting runs through the general save call, and the text argument selects it.
        const int r = manager_->SaveObjects(items.get(), "SAVETYPE=DELETE;", progress.get());
        if (progress) progress->Close();
        // Shown after success as well as failure, and only then is the list brought up to date.
        viewfw::ShowErrorInfo("删除结果", manager_->GetLastError().get(), "关闭");
        if (r == 0) {
            RemoveFromQueryItems();
            ShowGridData(false, false);
            ShowTSLHZInfo();
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Takes the rows marked as successfully handled out of the loaded list, so the month need not be
// queried again. Rows without the mark "1" stay visible.
void TIncomeBase::RemoveFromQueryItems() {
    svcbase::MethodTrace trace("TIncomeBase.RemoveFromQueryItems");
    try {
        svc::Ref<svc::ITaxItems> all = manager_->GetTaxItems();
        // Runs backwards because Delete moves later rows up. Going forwards with rows 1 and 2
        // marked, deleting row 1 would put the old row 2 in its place and the loop would step over
        // it. A null list starts at -1 and skips the loop.
        for (int i = all ? all->GetCount() - 1 : -1; i >= 0; --i) {
            svc::Ref<svc::ITaxItem> row = all->GetTaxItem(i);
            if (row && row->GetTagParam("SAVERESULT") == "1") all->Delete(i);
        }
        all->Changed();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TIncomeBase::DoEditeCol() {
    svcbase::MethodTrace trace("TIncomeBase.DoEditeCol");
    try {
        svc::Ref<svc::ITaxItems> all = manager_->GetTaxItems();
        if (!all || all->GetCount() == 0 || grid_->DataList.empty()) return;
        viewfw::TEditColParam param;
        if (!viewfw::ShowEditColDialog(*grid_, manager_->GetSDXMName(), param)) return;
        svc::Ref<svc::ITaxItems> items = manager_->CreateTaxItems();
        // Scope 0 takes the selected rows, 1 the rows of the current page, and any other value all
        // loaded rows of the month.
        if (param.Scope == 0) {
            for (auto& row : SelectedItems())
                if (row) items->Add(row.get());
        } else if (param.Scope == 1) {
            for (auto& row : pageRows_) items->Add(row.get());
        } else {
            for (int i = 0; i < all->GetCount(); ++i)
                if (auto row = all->GetTaxItem(i)) items->Add(row.get());
        }
        // The dialog returns a caption, which is looked up in the manager's column list and not in
        // the grid, whose indexes differ. Without a column list the index stays -1.
        int column = -1;
        if (auto columns = manager_->GetColumnInfos()) column = columns->IndexOfCaption(param.ColCaption);
        svc::Ref<svc::IProgressView> progress = IncomeProgress();
        manager_->ModifyEntireColumn(items.get(), column, progress.get(), EditColSign(param.Operator), param.NewValue);
        if (progress) progress->Close();
        viewfw::ShowErrorInfo(manager_->GetSDXMName(), manager_->GetLastError().get(), "关闭");
        // Runs whatever the outcome, so the grid shows what the rows now hold even if the change
        // stopped halfway.
        ShowGridData(false, false);
        ShowTSLHZInfo();
        ScrollGridLeft();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Gives up this controller's reference only. The reset is a separate step that the destructor
// takes before.
void TIncomeBase::ReleaseTaxManager() { manager_ = nullptr; }

// Returns true for a message it has dealt with and false to let the window go on with it. For the
// end-edit message, result 0 means the edit was ended and 999 that it threw.
bool TIncomeBase::GridMessageHook(uint32_t msg, winsys::WPARAM, winsys::LPARAM lParam, winsys::LRESULT& result) {
    if (msg == kEndEditMsg) {
        try {
            if (grid_) grid_->EndEdit();
            result = 0;
        } catch (const std::exception&) {
            result = 999;
        }
        return true;
    }
    if (msg == kCloseQueryMsg) {
        // The answer travels back in the structure behind lParam. A null pointer is ignored, yet
        // the message still counts as handled.
        if (auto* query = reinterpret_cast<portal::TViewCloseQuery*>(lParam)) query->CanClose = MayLeaveEdit();
        return true;
    }
    return false;
}

// Decides whether the view may close while a cell is being edited. With no open edit it may, and
// no question is asked.
bool TIncomeBase::MayLeaveEdit() {
    viewfw::TVSTStringTree* tree = grid_ ? grid_->vstMain() : nullptr;
    if (!tree || !tree->IsEditing()) return true;
    // A value typed into a cell is stored only when its edit ends.
    auto ui = IncomeUI();
    // The answer is the position of the button, counted from 1. Without a UI service it is taken
    // as 2, so the input is discarded and the close goes on.
    const int answer = ui ? ui->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消") : 2;
    // If the edit cannot be ended, the false result keeps the view open and the typed value is not
    // lost.
    if (answer == 1) return tree->EndEditNode();
    if (answer == 2) {
        tree->CancelEditNode();
        return true;
    }
    // Cancel, or any other answer, leaves both the edit and the view as they are.
    return false;
}

}  // namespace sheafview::income
