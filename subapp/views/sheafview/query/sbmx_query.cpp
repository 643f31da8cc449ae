// The declaration detail query: its condition frame, the controller over the
// income window, the declared-row load of the three managers, and the Show
// export. The export and print are in sbmx_query_output.cpp.
#include "subapp/views/sheafview/query/sbmx_query.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <exception>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/income/income_form_base.h"
#include "subapp/views/sheafview/nsr/frm_tool_bar.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::query {

namespace {

// Opens the income window, hands it a controller, and lets the user search the rows whose report
// has been declared. The window's set-up calls build the tool bar, then the manager, grid and
// picker, and then the report box; no rows load until the first search. A search copies the
// condition frame into the manager's query condition, loads from up to three managers into
// temporary lists, and copies the declared rows into the first manager's list, which the grid,
// export and print share. The report box, the picker and the read-only edit stay in step through
// one shared choice object.
QPointer<income::TFrmIncomeBase> g_sbmxWindow;
QPointer<TfrmSBMXQuery> g_sbmxController;

constexpr int kSbmxLabelWidth = 74;
constexpr int kSbmxControlWidth = 130;
// The second line of controls starts at y 42 and is 26 high, so it ends at 68 and leaves 12 pixels
// below it. Moving or adding a line in the constructor means changing this height too.
constexpr int kSbmxFrameHeight = 80;

// "查询统计-查询申报明细" outside the tax-management mode, whose own text the
// recorder prefixes.
std::string SbmxUseText(const char* suffix) {
    // With the suffix "_查询" this gives "查询统计-查询申报明细_查询" outside tax-management mode. An empty
    // suffix records the opening of the window rather than a search.
    return std::string(viewfw::IsTaxManagementMode() ? "查询统计-申报明细查询" : "查询统计-查询申报明细") + suffix;
}

// A record of the declaration service says the row's report was declared:
// sent (2), and accepted, being processed or not yet answered.
bool SbmxDeclared(svc::IDeclareInfos* records, const std::string& sdyf, const std::string& bblb) {
    // A record that fails a test does not end the search, because a report may have several
    // records for one month. With SBBZ 2, the SBFKBZ values 0, 3 and 5 count as declared; a record
    // holding 1 is passed over and a later one may still match. A null list gives false.
    for (int i = 0; records && i < records->GetCount(); ++i) {
        svc::Ref<svc::IDeclareInfo> r = records->GetDeclareInfo(i);
        if (!r || r->GetSDYF() != sdyf || !winsys::SameText(r->GetBBLB(), bblb) || r->GetSBBZ() != 2) continue;
        const int fk = r->GetSBFKBZ();
        if (fk == 0 || fk == 3 || fk == 5) return true;
    }
    return false;
}

}  // namespace

// Both accessors return null before the first successful opening and again once the object is
// gone, since QPointer clears itself. After a second opening they give the newer pair.
income::TFrmIncomeBase* SBMXQueryWindow() { return g_sbmxWindow.data(); }
TfrmSBMXQuery* SBMXQueryController() { return g_sbmxController.data(); }

// ---- the condition frame ----

TFrmSBMXCX::TFrmSBMXCX(QWidget* owner, svc::IInterface* manager) : viewfw::TSearchFrame(owner, manager) {
    setObjectName(QStringLiteral("FrmSBMXCX"));
    resize(width(), kSbmxFrameHeight);
    // The three helpers share this cursor by reference, and each moves x past what it has placed.
    // On the first line a label runs from 10 to 84, its edit from 84 to 214, and the next label
    // starts at 222 after an 8-pixel gap. The order of the calls is therefore the layout.
    int x = 10, y = 7;
    auto label = [this, &x, &y](const char* caption, int w) {
        auto* l = new QLabel(QString::fromUtf8(caption), pnlSearchCZ);
        l->setGeometry(x, y, w, 26);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        x += w;
    };
    auto edit = [this, &x, &y](const char* name) {
        auto* e = new viewfw::TITSEdit(pnlSearchCZ);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, y, kSbmxControlWidth, 26);
        x += kSbmxControlWidth + 8;
        return e;
    };
    auto combo = [this, &x, &y](const char* name) {
        auto* c = new viewfw::TITSComboBox(pnlSearchCZ);
        c->setObjectName(QString::fromLatin1(name));
        c->SetStyle(viewfw::csDropDownList);
        c->setGeometry(x, y, kSbmxControlWidth, 26);
        x += kSbmxControlWidth + 8;
        return c;
    };
    label("姓名：", kSbmxLabelWidth);
    edtEdtXM = edit("edtEdtXM");
    label("证照类型：", kSbmxLabelWidth);
    cbbEdtZZLX = combo("cbbEdtZZLX");
    label("证照号码：", kSbmxLabelWidth);
    edtEdtZZHM = edit("edtEdtZZHM");
    x = 10;
    y = 42;
    label("所得月份：", kSbmxLabelWidth);
    cbbQSSBYF = combo("cbbQSSBYF");
    label("至", 20);
    cbbZZSBYF = combo("cbbZZSBYF");
    label("申报表：", kSbmxLabelWidth - 14);
    cbxSBB = combo("cbxSBB");
    cbxSBB->setMinimumWidth(170);
    cbxSBB->resize(170, 26);
    // The box was widened from 130 to 170 after combo() had already moved x, so the extra 40 is
    // added by hand. It spans 440 to 610, and the next label starts at 618 with the usual gap of
    // 8.
    x += 40;
    label("所得项目：", kSbmxLabelWidth);
    edtSDXM = edit("edtSDXM");
    // The text is a display of the picker's ticks, so typing is blocked; a click on the edit opens
    // the tree instead.
    edtSDXM->setReadOnly(true);
    edtSDXM->setText(QString::fromUtf8(kSelectPrompt));
    edtSDXM->resize(200, 26);
    QWidget::setTabOrder(edtEdtXM, cbbEdtZZLX);
    QWidget::setTabOrder(cbbEdtZZLX, edtEdtZZHM);
    QWidget::setTabOrder(edtEdtZZHM, cbbQSSBYF);
    QWidget::setTabOrder(cbbQSSBYF, cbbZZSBYF);
    QWidget::setTabOrder(cbbZZSBYF, cbxSBB);
    QWidget::setTabOrder(cbxSBB, edtSDXM);
}

// Clearing the type box first lets this run again without doubling its entries. Entry 0 is the
// prompt, which GetQureyCondition reads as no filter on the document type. An exception is logged
// and does not reach the caller, but the boxes after the failing step then stay as they were.
void TFrmSBMXCX::InitConditions() {
    svcbase::MethodTrace trace("TFrmSBMXCX.InitConditions");
    try {
        cbbEdtZZLX->clear();
        cbbEdtZZLX->addItem(QString::fromUtf8(kSelectPrompt));
        const std::string names = winsys::ReplaceAll(svcbase::GetZZLXCodeDict()->GetNameList(), "\r\n", "\n");
        for (std::string& name : winsys::Split(names, '\n', false))
            if (!winsys::Trim(name).empty()) cbbEdtZZLX->addItem(Q(winsys::Trim(name)));
        cbbEdtZZLX->setCurrentIndex(0);
        const std::vector<std::string> months = DeclaredMonths();
        FillMonthBox(cbbQSSBYF, months, "yyyy年MM月");
        FillMonthBox(cbbZZSBYF, months, "yyyy年MM月");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

bool TFrmSBMXCX::CheckConditions() { return CheckMonthRange(cbbQSSBYF, cbbZZSBYF); }

void TFrmSBMXCX::AttachTo(QWidget* container) {
    // Two lines of conditions: the frame keeps its height whatever its
    // container's, and the search panel around the container takes it.
    resize(width(), kSbmxFrameHeight);
    viewfw::TSearchFrame::AttachTo(container);
    viewfw::AdjustComboDropWidth(cbbEdtZZLX);
    // A null container has no panel around it to size. Otherwise the parent panel is fixed at 88
    // pixels, the frame's 80 plus 8.
    if (!container) return;
    if (QWidget* panel = container->parentWidget()) panel->setFixedHeight(kSbmxFrameHeight + 8);
}

void TFrmSBMXCX::keyPressEvent(QKeyEvent* e) {
    // Return searches wherever the focus is in the conditions.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The key is used up here and not passed to the base class, so one press starts one
        // search.
        btnSearchClick();
        return;
    }
    viewfw::TSearchFrame::keyPressEvent(e);
}

// ---- the controller ----

TfrmSBMXQuery::~TfrmSBMXQuery() { ReleaseTaxManager(); }

// Gives null when there is no search frame yet or it is of another class, so callers must test the
// result before using it.
TFrmSBMXCX* TfrmSBMXQuery::Frame() const { return qobject_cast<TFrmSBMXCX*>(SearchFrame()); }

// Creates toolBar_, which CreateObj and UpdateOutputs use without a null test, so this must run
// before either of them.
void TfrmSBMXQuery::BindFormControls() {
    income::TIncomeBase::BindFormControls();
    income::TFrmIncomeBase* h = Host();
    // The query's own tool bar takes the place of the income totals, which
    // would show the manager's month rather than the query's rows.
    // The income window's own tool bar keeps no button the query uses.
    h->PanelTop->hide();
    h->tlbMainToolBar->hide();
    h->pnlTip->hide();   // the query's tool bar carries its own tip
    toolBar_ = new TfrmToolBar(h->pnlHead);
    vcl::SetAlign(toolBar_, vcl::alTop);
    // The head panel takes the tool bar's height, since the bars it held before are now hidden.
    h->pnlHead->resize(h->pnlHead->width(), toolBar_->height());
    toolBar_->btn_Find->OnClick = [this](QObject*) { DoToolBarFindClick(); };
    toolBar_->btnCKMX->OnClick = [this](QObject*) { DoPrint(); };
    toolBar_->btn_Export->OnClick = [this](QObject*) { DoToolBarExportClick(); };
    try {
        if (viewfw::IsTaxManagementMode() || viewfw::IsTavrin2Mode()) {
            toolBar_->btnCKMX->SetCaption(QStringLiteral("打印"));
            toolBar_->btnCKMX->show();
        } else {
            toolBar_->btnCKMX->hide();
            if (globalvars::GetSysConfig()->GetHideSBExport()) {
                toolBar_->btn_Export->hide();
                // Moves the remaining buttons 95 pixels to the left to close the gap the hidden
                // export button leaves.
                for (viewfw::TITSSpeedButton* b : {toolBar_->btn_Find, toolBar_->btnCKMX})
                    b->move(b->x() - 95, b->y());
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBMXQuery.BindFormControls]") + e.what());
    }
    // This caption matches the open search panel that CreateObj shows; from then on
    // DoToolBarFindClick changes the two together. It stands outside the try block, so a failed
    // settings read does not skip it.
    toolBar_->btn_Find->SetCaption(QStringLiteral("收折查询条件"));
}

void TfrmSBMXQuery::CreateObj() {
    // The view's setup: the withholding report's manager, a read-only grid
    // sorted through the saved column set, and the report choice.
    svcbase::MethodTrace trace("TfrmSBMXQuery.InitView");
    // A failure here is logged and may leave picker_ null, which is why the methods that use the
    // picker test it first.
    try {
        SetManager(svcbase::GetTaxService()->GetTaxKJSBManager());
        Grid()->Editable = false;
        // The casts give the list a single element type; the loop could not deduce one from the
        // different control classes.
        for (QWidget* w : {static_cast<QWidget*>(BtnAdd), static_cast<QWidget*>(BtnDel),
                           static_cast<QWidget*>(BtnModify), static_cast<QWidget*>(BtnImport),
                           static_cast<QWidget*>(Btnexport), static_cast<QWidget*>(BtnPrint),
                           static_cast<QWidget*>(BtnAdvance), static_cast<QWidget*>(LBYF),
                           static_cast<QWidget*>(lblSDYF)})
            w->hide();
        tbcSearchPanel->show();
        BtnFind->SetDown(true);
        BtnFind->hide();
        // Both outputs stay disabled until UpdateOutputs finds rows on the page after a search.
        toolBar_->btn_Export->setEnabled(false);
        toolBar_->btnCKMX->setEnabled(false);
        choice_.LoadCategories();
        choice_.CheckAllReportItems();
        // The picker keeps a reference to choice_ rather than a copy, so ticks made in the tree
        // are seen directly by IncomeItemFilter and ChosenNames. The choice must therefore outlive
        // the picker.
        picker_ = std::make_unique<TSBMXPicker>(Host(), choice_);
        Grid()->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
        // Every pair of nodes compares as equal, so the tree has no order of its own to impose.
        // The row order comes from the list, which ApplySavedSort arranges before the grid is
        // filled.
        Grid()->vstMain()->OnCompareNodes = [](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode*, int,
                                               int& r) { r = 0; };
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

income::TSearchFrameMaker TfrmSBMXQuery::GetSearchFrameClass() {
    return [](QWidget* owner, svc::IInterface* manager) -> viewfw::TSearchFrame* {
        return viewfw::TSearchFrame::Create<TFrmSBMXCX>(owner, manager);
    };
}

void TfrmSBMXQuery::PrepareManager(std::string& message, bool& cancel) {
    TFrmSBMXCX* f = Frame();
    // An empty report box marks the first call. Later calls skip the block, so the entries, the
    // signal connection and the event filter are not added twice.
    if (f && picker_ && f->cbxSBB->count() == 0) {
        f->cbxSBB->addItem(Q(kSelectPrompt));
        f->cbxSBB->addItem(Q(kReportKJSDS));
        // Both optional reports start as offered, so a settings read that throws leaves in the box
        // whichever of them had not been read yet.
        bool xsg = true, tdhy = true;
        try {
            auto cfg = globalvars::GetSysConfig();
            xsg = cfg->GetShowXSG();
            tdhy = cfg->GetShowTDHY();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TfrmSBMXQuery.PrepareManager]") + e.what());
        }
        if (xsg) f->cbxSBB->addItem(Q(kReportXSG));
        if (tdhy) f->cbxSBB->addItem(Q(kReportTDHY));
        f->cbxSBB->setCurrentIndex(1);
        // The selection was made before the signal was connected, so the choice and the edit must
        // be brought up to date by hand this once.
        ReportChanged();
        QObject::connect(f->cbxSBB, &QComboBox::currentIndexChanged, this, [this](int) { ReportChanged(); });
        f->edtSDXM->installEventFilter(this);
        picker_->SetAnchor(f->edtSDXM);
        picker_->OnChanged = [this] {
            if (TFrmSBMXCX* fr = Frame()) fr->edtSDXM->setText(Q(choice_.ChosenNames()));
        };
        f->btnClear->OnClick = [this](QObject*) { ClearConditions(); };
    }
    income::TIncomeBase::PrepareManager(message, cancel);
}

void TfrmSBMXQuery::InitColumns() {
    svcbase::MethodTrace trace("TfrmSBMXQuery.InitColumns");
    try {
        svc::Ref<svc::IColumnInfos> columns = Manager()->GetColumnInfos();
        RebuildColumns(columns.get());
        // The user's layout of the report grid, on copies of the manager's
        // descriptions: it holds the saved sort, which header clicks change.
        svc::Ref<svc::IColumnInfos> copies = svcbase::CreateColumnInfos();
        for (int i = 0; copies && columns && i < columns->GetCount(); ++i) {
            svc::Ref<svc::IColumnInfo> info = columns->GetItem(i);
            auto copy = info ? svcbase::CreateServiceObject<svc::IColumnInfo>() : svc::Ref<svc::IColumnInfo>();
            // A column that cannot be copied is left out of the saved layout; the others still
            // load.
            if (!copy) continue;
            copy->SetCaption(info->GetCaption());
            copy->SetPropName(info->GetPropName());
            copy->SetFieldName(info->GetFieldName());
            copy->SetVisible(info->GetVisible());
            copy->SetIsExport(info->GetIsExport());
            copies->Add(copy.get());
        }
        // The copies are registered under the layout key, while DoCreatePrintDataSet goes on
        // reading the manager's own descriptions.
        if (auto sets = svcbase::GetColumnSetManager(); sets && copies) sets->LoadColumnSet(kColumnSet, copies.get());
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSBMXQuery.InitColumns]") + e.what());
    }
}

void TfrmSBMXQuery::LoadDataOnTimer() {
    // Stopping the timer first makes this a single run. The window is disabled during the
    // preparation so that no search can start on a half-built condition frame, and both the cancel
    // path and the failure path enable it again.
    tmInitSystem->stop();
    Host()->setEnabled(false);
    try {
        Host()->setWindowTitle(QStringLiteral("申报明细查询"));
        std::string message;
        bool cancel = false;
        PrepareManager(message, cancel);
        if (!message.empty()) QueryUI()->ShowMessage(message);
        if (cancel) {
            Host()->setEnabled(true);
            // Set before the close so that the first load counts as finished even when the
            // preparation was cancelled.
            firstLoadDone_ = true;
            Host()->close();
            return;
        }
        // The first rows come with the first search.
        if (auto cond = Manager()->GetQueryCondition()) cond->DoClear(false);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBMXQuery.LoadDataOnTimer]") + e.what());
    }
    Host()->setEnabled(true);
    if (TFrmSBMXCX* f = Frame()) f->edtEdtXM->setFocus(Qt::OtherFocusReason);
    firstLoadDone_ = true;
}

void TfrmSBMXQuery::GetQureyCondition() {
    try {
        TFrmSBMXCX* f = Frame();
        svc::Ref<svc::ITaxQueryCondition> cond = Manager()->GetQueryCondition();
        if (!f || !cond) return;
        // Starts from an empty condition so that no value of the search before survives in a field
        // the user has since cleared.
        cond->DoClear(false);
        cond->SetXM(S(f->edtEdtXM->text().trimmed()));
        cond->SetSDYF_Q(ChosenMonth(f->cbbQSSBYF));
        cond->SetSDYF_Z(ChosenMonth(f->cbbZZSBYF));
        std::string zzlx;
        // Index 0 is the prompt and -1 means no selection; both leave the code empty. A name the
        // dictionary does not know also ends up as an empty code.
        if (f->cbbEdtZZLX->currentIndex() > 0)
            zzlx = svcbase::GetZZLXCodeDict()->GetCodeByName(S(f->cbbEdtZZLX->currentText())).value_or("");
        cond->SetZZLX(zzlx);
        // IncomeItemFilter returns the item filter and writes the person filter through this
        // reference, so it has to be called before SetSFJWRY.
        uint8_t sfjwry = TSBMXReportChoice::kAllPersons;
        cond->SetSDXM(choice_.IncomeItemFilter(sfjwry));
        cond->SetSFJWRY(sfjwry);
        cond->SetZZHM(S(f->edtEdtZZHM->text().trimmed()));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBMXQuery.GetQureyCondition]") + e.what());
    }
}

void TfrmSBMXQuery::QueryData() {
    // Passing no progress view makes LoadData open its own and close it at the end.
    if (Manager()) LoadData(nullptr, nullptr);
}

void TfrmSBMXQuery::LoadData(svc::ITaxItems*, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TfrmSBMXQuery.LoadData");
    svc::Ref<svc::IProgressView> view(progress);
    const bool ownProgress = !view;
    try {
        RecordQueryUse("0401010002", SbmxUseText("_查询"));
        // Must come before the condition is read below: it fills the same condition object that
        // cond then refers to.
        GetQureyCondition();
        svc::Ref<svc::ITaxItems> list = Manager()->GetTaxItems();
        list->Clear();
        if (!view) view = QueryUI()->GetProgressView();
        svc::Ref<svc::ITaxQueryCondition> cond = Manager()->GetQueryCondition();
        auto dict = svcbase::GetSDXMCodeDict();
        auto tax = svcbase::GetTaxService();
        // The chosen item code decides which managers are asked. An empty code runs three loads, r
        // asks just the XSG manager, and t just the TDHY manager. Any other value, kNoIncomeItem
        // included, goes to the window's own manager alone.
        const std::string c = cond->GetSDXM(), r = dict->GetCode0904(), t = dict->GetCode0106();
        // A failed load leaves neither the manager's list nor the grid with
        // rows of the load before it.
        auto loadWith = [&](svc::Ref<svc::ITaxItemManager> m, svc::ITaxQueryCondition* condition) {
            // Rows go into a temporary list first, because they still have to pass the declared
            // test in AppendDeclared. A missing manager or list is treated like a failed load.
            svc::Ref<svc::ITaxItems> loaded = m ? m->CreateTaxItems() : nullptr;
            if (!loaded || m->LoadObjects(loaded.get(), true, condition, view.get()) != 0) {
                ShowNothing();
                viewfw::ShowErrorInfo("查询结果", m ? m->GetLastError().get() : nullptr, "关闭");
                return false;
            }
            AppendDeclared(loaded.get());
            return true;
        };
        auto loadOwn = [&](svc::Ref<svc::ITaxItemManager> m, const std::string& code) {
            svc::Ref<svc::ITaxQueryCondition> own = m ? m->CreateQueryCondition() : nullptr;
            if (own) {
                // Works on a copy so that narrowing the item code for one manager does not change
                // the shared condition. With an empty choice, the month, name and document filters
                // carry over and just SDXM becomes r or t.
                own->AssignFrom(cond.get());
                own->SetSDXM(code);
            }
            return loadWith(m, own.get());
        };
        // The first failure turns ok false and skips the loads after it. ShowNothing has by then
        // removed the rows that earlier loads had added, so a partial result is not shown.
        bool ok = true;
        if (c != r && c != t) ok = loadWith(svc::Ref<svc::ITaxItemManager>(Manager()), cond.get());
        if (ok && (c.empty() || c == r)) ok = loadOwn(tax->GetTaxXSGManager(), r);
        if (ok && (c.empty() || c == t)) ok = loadOwn(tax->GetTaxTDHYManager(), t);
        if (ok) {
            // Sorting comes before the display, since the grid shows the list in the order it
            // finds. The buttons follow last, because their state is read from the page rows.
            ApplySavedSort(list.get());
            ShowGridData(true, false);
            UpdateOutputs();
        }
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSBMXQuery.LoadData]") + e.what());
        ShowNothing();
    }
    // Stands after the catch so that a view opened here is closed on failure as well. A view
    // passed in by the caller is left for the caller to close.
    if (ownProgress && view) view->Close();
}

// Each row that passes is copied into an item made by the window's own manager, so rows from the
// other two managers can be listed, printed and exported by that one manager. Rows for which no
// item can be made are skipped. The method adds to the list without clearing it, since LoadData
// calls it once per manager.
void TfrmSBMXQuery::AppendDeclared(svc::ITaxItems* loaded) {
    svc::Ref<svc::IDeclareInfos> records = globalvars::GetSBInfo()->GetDeclareInfos();
    svc::Ref<svc::ITaxItems> list = Manager()->GetTaxItems();
    for (int i = 0; loaded && i < loaded->GetCount(); ++i) {
        svc::Ref<svc::ITaxItem> item = loaded->GetTaxItem(i);
        if (!item || !SbmxDeclared(records.get(), item->GetSDYF(), item->GetBBLB())) continue;
        svc::Ref<svc::ITaxItem> copy;
        if (Manager()->NewTaxItem(copy, item->GetSDXM()) != 0 || !copy) continue;
        copy->AssignFrom(item.get());
        list->Add(copy.get());
    }
}

void TfrmSBMXQuery::ShowNothing() {
    // Has its own try block because LoadData also calls it from its catch handler, where a second
    // exception would escape to the caller.
    try {
        if (svc::Ref<svc::ITaxItems> list = Manager() ? Manager()->GetTaxItems() : nullptr) list->Clear();
        ShowGridData(true, false);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBMXQuery.LoadData]") + e.what());
    }
    UpdateOutputs();
}

void TfrmSBMXQuery::UpdateOutputs() {
    const bool any = !pageRows_.empty();
    toolBar_->btn_Export->setEnabled(any);
    toolBar_->btnCKMX->setEnabled(any);
}

void TfrmSBMXQuery::ReleaseTaxManager() {
    // The picker goes before the base class lets go of the manager. A second call finds it already
    // null and does nothing here, so the destructor may repeat the call.
    picker_.reset();
    income::TIncomeBase::ReleaseTaxManager();
}

void TfrmSBMXQuery::DoToolBarFindClick() {
    try {
        // isHidden tells whether the panel itself was hidden; isVisible would also be false when
        // just a parent window is not showing.
        const bool show = tbcSearchPanel->isHidden();
        tbcSearchPanel->setVisible(show);
        toolBar_->btn_Find->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBMXQuery.DoToolBarFindClick]") + e.what());
    }
}

void TfrmSBMXQuery::ReportChanged() {
    TFrmSBMXCX* f = Frame();
    if (!f || !picker_) return;
    const int at = f->cbxSBB->currentIndex();
    // Index 0 and -1 both count as the prompt. The choice is set first because Rebuild and
    // ChosenNames read the report from it.
    choice_.SetReport(at <= 0 ? std::string(kSelectPrompt) : S(f->cbxSBB->currentText()));
    picker_->Rebuild();
    f->edtSDXM->setText(Q(choice_.ChosenNames()));
}

void TfrmSBMXQuery::ToggleReportTree() {
    TFrmSBMXCX* f = Frame();
    if (!f || !picker_) return;
    // Without a report there are no items to tick, so the user gets a message in place of an empty
    // panel.
    if (f->cbxSBB->currentIndex() <= 0) {
        QueryUI()->ShowMessage("请先选择申报表。");
        return;
    }
    picker_->Toggle();
}

void TfrmSBMXQuery::ClearConditions() {
    TFrmSBMXCX* f = Frame();
    if (!f || !picker_) return;
    f->ClearConditions();
    f->edtSDXM->setText(Q(kSelectPrompt));
    // The ticks are restored before ReportChanged, which rebuilds the tree and the edit's text
    // from them.
    choice_.CheckAllReportItems();
    choice_.tdhyNormal = choice_.tdhyForeign = true;
    {
        // Signals are held back so that the direct call below is the one update. That call is
        // needed in any case: if the box already shows this report, the index does not change and
        // no signal would come.
        const QSignalBlocker quiet(f->cbxSBB);
        f->cbxSBB->setCurrentIndex(f->cbxSBB->findText(Q(kReportKJSDS)));
    }
    ReportChanged();
}

bool TfrmSBMXQuery::eventFilter(QObject* watched, QEvent* event) {
    TFrmSBMXCX* f = Frame();
    if (f && watched == f->edtSDXM && event->type() == QEvent::MouseButtonPress) ToggleReportTree();
    // The click is not swallowed here; the base filter decides whether the edit still receives it.
    return income::TIncomeBase::eventFilter(watched, event);
}

// ---- the Show export ----------------------------------------------------------------------------

void ShowQuerySbqkView(winsys::HWND appHandle, int32_t, char** params) {
    RecordQueryUse("0401010001", SbmxUseText(""));
    RunShowRoutine("ShowQuerySbqk", appHandle, params, [](const TShowContext&) -> viewfw::Tfrm_DKDJCustomForm* {
        auto* window = new income::TFrmIncomeBase(nullptr);
        window->setObjectName(QStringLiteral("FrmSBMXQuery"));
        svc::Ref<income::IIncomeBase> controller = income::TIncomeBase::Make<TfrmSBMXQuery>(window);
        // A non-zero result means the window could not be set up. It has no parent to delete it,
        // so it is deleted here, and the two pointers below keep their earlier values.
        if (!controller || window->InitIncome("", controller) != 0) {
            delete window;
            return nullptr;
        }
        g_sbmxWindow = window;
        g_sbmxController = dynamic_cast<TfrmSBMXQuery*>(controller.get());
        return window;
    });
}

}  // namespace sheafview::query
