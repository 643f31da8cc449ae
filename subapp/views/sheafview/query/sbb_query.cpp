// The declaration overview query: conditions, the report rows with their
// income-item rows, the saved sort, the preview, and the Show export.
#include "subapp/views/sheafview/query/sbb_query.h"

#include <QPointer>
#include <QKeyEvent>
#include <QResizeEvent>
#include <exception>

#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "platform/vcl/controls.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/query/query_preview.h"
#include "subapp/views/sheafview/query/query_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::query {

namespace {

// Lists declaration reports with their income-item rows as a two-level tree and opens a preview of
// a row's data. The first FormShow fills the month boxes and starts a timer, after which
// LoadOnTimer builds the columns and loads. Search, the Return key and header sorts all lead to
// LoadData, which takes the months from the boxes and has provider_ fetch the rows in the saved
// order. ShowGridData hands the grid the reports only; their children are supplied through its
// callbacks. A double-click sets the month on the row's manager before OpenPreview runs.
QPointer<TfrmSBBQuery> g_sbbQuery;

// One grid column; the prop is also the name under which the column set keeps its sort.
struct SbbColumn {
    const char* caption;
    const char* prop;
    int width;
    uint8_t align;   // 0 left, 1 right
    uint8_t sort;    // 0 numbers, 1 text
};

// Position matters here: CellText switches on the index, InitColumns and ShowFooterCount put the
// record count at index 1, and the paint handler treats index 0 as the report name. Moving an
// entry means changing them all.
constexpr SbbColumn kSbbColumns[] = {
    {"报表名称", "BBMC", 200, 0, 1}, {"所得月份", "SDYF", 80, 0, 1},   {"申报时间", "SBSJ", 130, 0, 1},
    {"申报类型", "SBLX", 80, 0, 1},  {"报表状态", "SBJG", 100, 0, 1}, {"收入额", "ZFSRE", 90, 1, 0},
    {"纳税人数", "NSRS", 80, 1, 0},  {"应补（退）税额", "SJYNSE", 120, 1, 0}};

// Gives null for a null row and for a row of another type, so the result has to be tested before
// use.
TDeclareRepShowData* ShowDataOf(svc::IBusinessObject* row) { return dynamic_cast<TDeclareRepShowData*>(row); }

}  // namespace

// The QPointer clears itself when the view is destroyed, so this answers null afterwards and not a
// stale address.
TfrmSBBQuery* SBBQueryView() { return g_sbbQuery.data(); }

TfrmSBBQuery::TfrmSBBQuery(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frmSBBQuery"));
    setWindowTitle(QStringLiteral("申报情况查询"));
    resize(1100, 640);
    QWidget* client = pnlClient;
    pnlHead = new QWidget(client);
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    ToolBar = new TfrmToolBar(pnlHead);
    pnlHead->resize(client->width(), ToolBar->height());
    ToolBar->btn_Find->OnClick = [this](QObject*) { DoToolBarFindClick(); };
    ToolBar->btnCKMX->SetCaption(QStringLiteral("打印"));
    ToolBar->btnCKMX->show();
    ToolBar->btnCKMX->OnClick = [this](QObject*) { DoToolBarPrintClick(); };
    ToolBar->btn_Export->OnClick = [this](QObject*) { DoToolBarExportClick(); };
    // Outside the tax-management and "Tavrin2" modes the configuration may
    // hide the export of declarations.
    bool hideExport = false;
    // If the configuration can't be read, the failure is logged and the export button stays
    // visible.
    try {
        hideExport = !viewfw::IsTaxManagementMode() && !viewfw::IsTavrin2Mode() &&
                     globalvars::GetSysConfig()->GetHideSBExport();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBBQuery.BindFormControls]") + e.what());
    }
    if (hideExport) {
        ToolBar->btn_Export->hide();
        ToolBar->btn_Find->move(ToolBar->btn_Find->x() - 95, ToolBar->btn_Find->y());
    }
    // Print takes the place of Find, Find follows after a gap of 10 and Export after a gap of 8.
    // QRect::right() is the last pixel inside, hence the + 1: with Print at 100 and 80 wide,
    // right() is 179 and Find lands at 190.
    const int findLeft = ToolBar->btn_Find->x();
    ToolBar->btnCKMX->move(findLeft, ToolBar->btnCKMX->y());
    ToolBar->btn_Find->move(ToolBar->btnCKMX->geometry().right() + 1 + 10, ToolBar->btn_Find->y());
    if (!hideExport)
        ToolBar->btn_Export->move(ToolBar->btn_Find->geometry().right() + 1 + 8, ToolBar->btn_Export->y());

    tbcSearchPanel = new kit::TPlovaPanel(client);
    tbcSearchPanel->setObjectName(QStringLiteral("tbcSearchPanel"));
    tbcSearchPanel->resize(client->width(), 46);
    auto label = [this](const char* text, int x, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), tbcSearchPanel);
        l->setGeometry(x, 9, w, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    auto combo = [this](const char* name, int x) {
        auto* c = new viewfw::TITSComboBox(tbcSearchPanel);
        c->setObjectName(QString::fromLatin1(name));
        c->SetStyle(viewfw::csDropDownList);
        c->setGeometry(x, 9, 130, 28);
        return c;
    };
    label("所得月份：", 10, 80);
    cbbQSSBYF = combo("cbbQSSBYF", 92);
    label("至", 224, 24);
    cbbZZSBYF = combo("cbbZZSBYF", 250);
    btnSearch = new viewfw::TITSSpeedButton(tbcSearchPanel);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->SetCaption(QStringLiteral("查询"));
    btnSearch->setGeometry(400, 9, 80, 28);
    btnSearch->OnClick = [this](QObject*) {
        // The months are checked before anything is loaded, so a refused range leaves the shown
        // rows alone.
        if (CheckConditions()) ClearGridData();
    };
    btnClear = new viewfw::TITSSpeedButton(tbcSearchPanel);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->SetCaption(QStringLiteral("重置"));
    btnClear->SetButtonKind(viewfw::mbkCancel);
    btnClear->setGeometry(490, 9, 80, 28);
    // Only the boxes go back to the prompt; the rows stay until the next load.
    btnClear->OnClick = [this](QObject*) {
        cbbQSSBYF->setCurrentIndex(0);
        cbbZZSBYF->setCurrentIndex(0);
    };
    QWidget::setTabOrder(cbbQSSBYF, cbbZZSBYF);
    QWidget::setTabOrder(cbbZZSBYF, btnSearch);

    tbcClientPanel = new QWidget(client);
    tbcClientPanel->setObjectName(QStringLiteral("tbcClientPanel"));
    tmInitSystem = new QTimer(this);
    tmInitSystem->setSingleShot(true);
    tmInitSystem->setInterval(10);
    connect(tmInitSystem, &QTimer::timeout, this, [this] { LoadOnTimer(); });
    // Held as a replaceable function, which EditFocusedRow tests before calling.
    OpenPreview = [](const std::string& title, svc::ITaxItemManager* manager) { ShowQueryData(title, manager); };

    svcbase::MethodTrace trace("TfrmSBBQuery.InitView");
    try {
        grid_ = std::make_unique<viewfw::TVSTGridViewer>(tbcClientPanel);
        grid_->Editable = false;
        grid_->Options.ShowTreeLines = true;
        grid_->Events.SetOnInitNode([this](svc::IBusinessObject* parent, svc::IBusinessObject*& row, bool& hasChildren,
                                           uint32_t index, int level) {
            // Stays null when the index is out of range; the other callbacks then treat the node
            // as having neither text nor children.
            row = nullptr;
            if (level == 0) {
                if (index < uint32_t(provider_.GetCount())) row = provider_.GetItem(int(index));
            } else if (TDeclareRepShowData* p = ShowDataOf(parent); p && index < p->Items.size()) {
                // Below the top level the row comes from the parent's Items, at the same index the
                // child count was taken from.
                row = p->Items[index].get();
            }
            const TDeclareRepShowData* data = ShowDataOf(row);
            hasChildren = data && !data->Items.empty();
        });
        grid_->Events.SetOnInitChildren([](svc::IBusinessObject*, svc::IBusinessObject* row, uint32_t& count) {
            const TDeclareRepShowData* data = ShowDataOf(row);
            // Has to agree with the Items used for node initialisation above, or nodes would be
            // left without a row.
            count = data ? uint32_t(data->Items.size()) : 0;
        });
        grid_->Events.SetOnGetText([this](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text,
                                          int column, int) { text = CellText(row, column); });
        // The report name in blue, underlined: a double-click opens its rows.
        grid_->Events.SetOnPaintText([](viewfw::TVSTStringTree*, viewfw::TVSTTextStyle& style, viewfw::TVSTNode* node,
                                        int column) {
            // Selected nodes keep their own style. The level is not tested, so income-item names
            // get the link look as well.
            if (column != 0 || node->Selected) return;
            style.Font.setUnderline(true);
            style.Color = Qt::blue;
        });
        grid_->Events.SetOnDblClick([this](svc::IBusinessObject* row, int) { EditFocusedRow(row); });
        grid_->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
        // The order is the provider's: a header click reloads sorted.
        grid_->vstMain()->OnCompareNodes = [](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode*, int,
                                              int& r) { r = 0; };
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    // Both stay off until ShowGridData finds rows to export or print.
    ToolBar->btn_Export->setEnabled(false);
    ToolBar->btnCKMX->setEnabled(false);
}

// The grid is released before any member or child widget, because its callbacks read provider_ and
// its columns point into columnSet_.
TfrmSBBQuery::~TfrmSBBQuery() { grid_.reset(); }

void TfrmSBBQuery::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    // Later shows skip the rest, so the months the user picked and the loaded rows survive hiding
    // the form.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Without a month list the form still opens and goes on to its first load.
    try {
        const std::vector<std::string> months = DeclaredMonths();
        FillMonthBox(cbbQSSBYF, months, "yyyy年MM月");
        FillMonthBox(cbbZZSBYF, months, "yyyy年MM月");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmSBBCX.InitConditions]") + e.what());
    }
    LayoutParts();
    cbbQSSBYF->setFocus(Qt::OtherFocusReason);
    tmInitSystem->start();
}

void TfrmSBBQuery::LoadOnTimer() {
    tmInitSystem->stop();
    setEnabled(false);
    try {
        // The columns come first: LoadData looks up the saved sort through columnSet_, which is
        // bound there.
        InitColumns();
        LoadData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBBQuery.LoadOnTimer]") + e.what());
    }
    // Reached after a logged exception too, so a failed load doesn't leave the form disabled.
    setEnabled(true);
}

void TfrmSBBQuery::InitColumns() {
    svcbase::MethodTrace trace("TfrmSBBQuery.InitColumns");
    grid_->Columns.Clear();
    for (const SbbColumn& c : kSbbColumns) {
        viewfw::TVSTColumn* col = grid_->Columns.Add();
        col->Caption = c.caption;
        col->PropName = c.prop;
        col->Width = c.width;
        col->Alignment = c.align;
        col->SortType = c.sort;
        col->Visible = true;
        col->Fixed = false;
    }
    // Index 1 is the month column; its footer carries the record count, which ShowFooterCount
    // fills in after each load.
    viewfw::TVSTColumn* month = grid_->Columns.GetColumn(1);
    month->Footer->SummaryType = 4;
    month->Footer->DisplayFormat = "记录数：0";
    month->Footer->Alignment = 0;
    // Needs the finished columns, since it gives each one its set item, and precedes the building
    // of the grid.
    columnSet_ = BindColumnSet(grid_.get(), kColumnSet);
    grid_->BuildGrid();
}

// Runs on every load, so a header sort also picks up months changed since the last search. A box
// on the prompt gives an empty string.
void TfrmSBBQuery::ResetCondition() {
    start_ = ChosenMonth(cbbQSSBYF);
    end_ = ChosenMonth(cbbZZSBYF);
}

bool TfrmSBBQuery::CheckConditions() { return CheckMonthRange(cbbQSSBYF, cbbZZSBYF); }

// Does not check the month range itself; the search button and the Return key call CheckConditions
// beforehand.
void TfrmSBBQuery::LoadData() {
    svcbase::MethodTrace trace("TfrmSBBQuery.LoadData");
    ResetCondition();
    try {
        bool ascending = true;
        std::string field;
        // The sort is applied by the provider while loading, as the grid's own compare treats all
        // rows as equal.
        if (SavedSort(columnSet_.get(), ascending, field))
            provider_.LoadReportsSorted(start_, end_, ascending, field);
        else
            provider_.LoadReports(start_, end_);
    } catch (const std::exception& e) {
        // The provider dropped its rows: the grid must not show them.
        trace.Fail(e.what());
        provider_.Clear();
        ShowGridData();
        // Shown last, so the grid is already empty while the message is open.
        QueryUI()->ShowMessage(e.what());
        return;
    }
    ShowGridData();
}

// Reloads and then records the search. The first load and header sorts call LoadData directly and
// so are not recorded.
void TfrmSBBQuery::ClearGridData() {
    LoadData();
    RecordQueryUse("0401010004", "查询统计-申报情况查询_查询");
}

void TfrmSBBQuery::ShowGridData() {
    grid_->BeginUpdate();
    grid_->DataList.clear();
    // Only reports are pushed; the grid asks for their income-item rows when it initialises the
    // nodes.
    for (int i = 0; i < provider_.GetCount(); ++i) grid_->DataList.push_back(provider_.GetItem(i));
    grid_->EndUpdate();
    grid_->ShowData();
    viewfw::TVSTStringTree* tree = grid_->vstMain();
    // The count is read anew on each turn because expanding adds rows. With two reports, the first
    // having three items, it grows from 2 to 5 and the second report is met at index 4; a count
    // stored beforehand would stop short of it.
    for (int i = 0; i < tree->VisibleRowCount(); ++i) {
        viewfw::TVSTNode* node = tree->VisibleRow(i);
        if (node && node->HasChildren) tree->Expand(node, true);
    }
    ShowFooterCount();
    const bool any = provider_.GetCount() > 0;
    ToolBar->btn_Export->setEnabled(any);
    ToolBar->btnCKMX->setEnabled(any);
}

void TfrmSBBQuery::ShowFooterCount() {
    // Report rows and their income-item rows alike; "记录数：0" when empty.
    if (grid_->Columns.Count() < 2) return;
    // Sized to the columns so that index 1, the one with the count footer, exists.
    grid_->SummaryValues.resize(size_t(grid_->Columns.Count()));
    grid_->SummaryValues[1] = "记录数：" + std::to_string(provider_.GetRowCount());
    grid_->FooterViewer()->Refresh();
}

std::string TfrmSBBQuery::CellText(svc::IBusinessObject* row, int column) {
    const TDeclareRepShowData* data = ShowDataOf(row);
    if (!data) return {};
    // Income-item rows show dashes for month, time, type and state; name, amounts and head count
    // are their own.
    const bool child = data->IsChild();
    switch (column) {
        case 0: return data->BBMC;
        case 1: return child ? "----" : MonthIn(data->SDYF, "yyyy年MM月");
        case 2: return child ? "----" : data->SBSJ;
        case 3: return child ? "----" : data->SBLX;
        case 4: return child ? "----" : data->BBZT;
        case 5: return AmountText(data->SRE);
        case 6: return std::to_string(data->NSRS);
        case 7: return AmountText(data->SE);
        default: return {};
    }
}

void TfrmSBBQuery::EditFocusedRow(svc::IBusinessObject* row) {
    TDeclareRepShowData* data = ShowDataOf(row);
    // Reports of this code, and rows without a manager, have no preview, so the double-click does
    // nothing.
    if (!data || data->BBLB == "SB0639" || !data->Manager) return;
    svcbase::MethodTrace trace("TfrmSBBQuery.EditFocusedRow");
    try {
        const std::string title = "查询" + MonthIn(data->SDYF, "yyyy年MM月") + data->BBMC + "数据";
        svc::Ref<svc::ITaxQueryCondition> condition = data->Manager->GetQueryCondition();
        if (condition) {
            // Cleared first so that conditions left from an earlier use of this manager don't
            // narrow the rows.
            condition->DoClear(true);
            // Start and end get the same month: a row of 202403 asks for 202403 to 202403.
            condition->SetSDYF_Q(data->SDYF);
            condition->SetSDYF_Z(data->SDYF);
        }
        // The condition has to be complete by now, as the preview queries with the one it gets
        // from this manager.
        if (OpenPreview) OpenPreview(title, data->Manager.get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmSBBQuery::VSTSortEvent(viewfw::TVSTColumn* column, bool ascending) {
    try {
        // The direction must be saved before the reload, which reads it back. A column without a
        // set item answers false and the rows stay as they are.
        if (SaveHeaderSort(columnSet_.get(), column, ascending, kColumnSet)) LoadData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBBQuery.VSTSortEvent]排序异常") + e.what());
    }
}

void TfrmSBBQuery::DoToolBarFindClick() {
    // isHidden reports the panel's own state, whereas isVisible would also be false while a parent
    // isn't shown.
    const bool show = tbcSearchPanel->isHidden();
    tbcSearchPanel->setVisible(show);
    ToolBar->btn_Find->SetCaption(show ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
    // Gives the grid the height the panel frees, or takes it back.
    LayoutParts();
}

void TfrmSBBQuery::LayoutParts() {
    QWidget* client = pnlClient;
    const int w = client->width();
    pnlHead->setGeometry(0, 0, w, ToolBar->height());
    ToolBar->setGeometry(0, 0, w, ToolBar->height());
    int top = pnlHead->height();
    if (!tbcSearchPanel->isHidden()) {
        tbcSearchPanel->setGeometry(0, top, w, tbcSearchPanel->height());
        top += tbcSearchPanel->height();
    }
    // The grid gets what is left below the head and the conditions: 640 minus 60 and 46 leaves
    // 534. The lower bound of 0 prevents a negative height in a very small window.
    tbcClientPanel->setGeometry(0, top, w, std::max(0, client->height() - top));
}

void TfrmSBBQuery::keyPressEvent(QKeyEvent* e) {
    // Return runs the search wherever the focus is in the conditions.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !tbcSearchPanel->isHidden()) {
        if (CheckConditions()) ClearGridData();
        // The key is used up even when the check refuses the months. With the condition panel
        // folded away it goes to the base form.
        return;
    }
    viewfw::Tfrm_DKDJCustomForm::keyPressEvent(e);
}

void TfrmSBBQuery::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    LayoutParts();
}

// ---- the Show export ----------------------------------------------------------------------------

void ShowQueryRepView(winsys::HWND appHandle, int32_t, char** params) {
    RecordQueryUse("0401010003", "查询统计-申报情况查询");
    // The view is built inside the callback, so it is RunShowRoutine that decides when it is made.
    RunShowRoutine("ShowQueryRep", appHandle, params, [](const TShowContext&) {
        auto* view = new TfrmSBBQuery(nullptr);
        // Lets SBBQueryView find the view; a view opened later takes the place of the earlier one
        // here.
        g_sbbQuery = view;
        return view;
    });
}

}  // namespace sheafview::query
