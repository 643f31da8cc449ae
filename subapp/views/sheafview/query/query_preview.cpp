// The preview of one manager's income rows: paging, saved sort, printing.
#include "subapp/views/sheafview/query/query_preview.h"

#include <QKeyEvent>
#include <exception>

#include "contracts/services/platform_manager.h"
#include "contracts/services/base_funcs.h"
#include "contracts/services/column_set_manager.h"
#include "contracts/services/items.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/pager_button.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/income/income_base.h"
#include "subapp/views/sheafview/query/query_support.h"

namespace sheafview::query {

// Runs a modal dialog that shows a manager's income rows one page at a time. The first show event
// starts a short timer; LoadOnTimer then has PrepareManager initialise the manager and build the
// columns, and LoadData query the rows. Paging goes back only to ShowGridData, without a new
// query, while a header sort saves its direction and runs LoadData again. Columns have to be bound
// before rows load, because the saved sort is looked up through columnSet_. The grid holds bare
// row pointers, which pageRows_ keeps alive.
TFrmShowQueryData::TFrmShowQueryData(QWidget* owner, svc::ITaxItemManager* manager)
    : viewfw::Tfrm_DKDJCustomDlg(owner), manager_(manager) {
    setObjectName(QStringLiteral("FrmShowQueryData"));
    setWindowTitle(QStringLiteral("FrmShowQueryData"));
    SetClientSize(1000, 560);
    RealignBody();
    // Positions below are computed once from this panel's width and height, so its size must be
    // settled by now.
    QWidget* client = pnlDlgClient;
    tbcClientPanel = new QWidget(client);
    tbcClientPanel->setObjectName(QStringLiteral("tbcClientPanel"));
    tbcClientPanel->setGeometry(8, 8, client->width() - 16, client->height() - 64);
    auto button = [client](const char* name, const char* caption, int x) {
        auto* b = new viewfw::TITSSpeedButton(client);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, client->height() - 44, 90, 30);
        return b;
    };
    // The three buttons are 90 wide at steps of 100, leaving gaps of 10. In a panel 1000 wide,
    // right is 992 and they start at 702, 802 and 902, the last one ending at 992.
    const int right = client->width() - 8;
    btnModify = button("btnModify", "打印", right - 290);
    btnAdd = button("btnAdd", "打印预览", right - 190);
    btnSearch = button("btnSearch", "关闭", right - 90);
    btnSearch->SetButtonKind(viewfw::mbkCancel);
    btnModify->OnClick = [this](QObject*) { DoPrint(); };
    btnAdd->OnClick = [this](QObject*) { DoPreview(); };
    btnSearch->OnClick = [this](QObject*) { reject(); };
    lblPageRecCount = new QLabel(QStringLiteral("共0条记录      "), client);
    lblPageRecCount->setObjectName(QStringLiteral("lblPageRecCount"));
    lblPageRecCount->setGeometry(12, client->height() - 44, 140, 30);
    btnPagePrev = viewfw::PagerArrowButton(client, "btnPagePrev", "<");
    btnPagePrev->setGeometry(160, client->height() - 41, 24, 24);
    btnPagePrev->OnClick = [this](QObject*) { PriorPage(); };
    lblPageInfo = new QLabel(QStringLiteral("0/0"), client);
    lblPageInfo->setObjectName(QStringLiteral("lblPageInfo"));
    lblPageInfo->setAlignment(Qt::AlignCenter);
    lblPageInfo->setGeometry(188, client->height() - 44, 60, 30);
    btnPageNext = viewfw::PagerArrowButton(client, "btnPageNext", ">");
    btnPageNext->setGeometry(252, client->height() - 41, 24, 24);
    btnPageNext->OnClick = [this](QObject*) { NextPage(); };
    tmInitSystem = new QTimer(this);
    tmInitSystem->setSingleShot(true);
    tmInitSystem->setInterval(10);
    connect(tmInitSystem, &QTimer::timeout, this, [this] { LoadOnTimer(); });

    grid_ = std::make_unique<viewfw::TVSTGridViewer>(tbcClientPanel);
    grid_->SetValueObject(new viewfw::TTaxItemValueObject(manager));
    grid_->ApplyStyle(viewfw::IsTaxManagementMode() ? 3 : 2);
    grid_->SetFooterHeight(0);
    grid_->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
    // Every pair is equal to the tree, so it has no key of its own to reorder by. The order is the
    // one in which ShowGridData pushes the rows.
    grid_->vstMain()->OnCompareNodes = [](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode*, int,
                                          int& r) { r = 0; };
    // Job numbers and rates compare as the base functions compare them; the rest keep their order.
    grid_->Events.OnCompare = [](const viewfw::TPropVariant& a, const viewfw::TPropVariant& b, const std::string& prop,
                                 int& result) {
        // Equal is the default: it stands for properties other than GH and SL, and when the base
        // functions are unavailable.
        result = 0;
        auto funcs = viewfw::BaseFuncsOrNull();
        if (!funcs) return;
        if (prop == "GH") result = funcs->CompareGH(viewfw::PropVariantText(a), viewfw::PropVariantText(b));
        else if (prop == "SL") result = funcs->CompareSL(viewfw::PropVariantText(a), viewfw::PropVariantText(b));
    };
}

uint16_t TFrmShowQueryData::GetSkinStyle() {
    return viewfw::RunMode() == "93" ? 33 : viewfw::Tfrm_DKDJCustomDlg::GetSkinStyle();
}

// The grid goes before the members are released, since its DataList and column Data point into
// pageRows_ and columnSet_ without owning anything there. By default those two, declared after
// grid_, would be destroyed first.
TFrmShowQueryData::~TFrmShowQueryData() { grid_.reset(); }

void TFrmShowQueryData::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // A dialog can get more than one show event; only the first may start the load.
    if (started_) return;
    started_ = true;
    btnSearch->setFocus(Qt::OtherFocusReason);
    // The load waits for the timer so that this handler can return to the event loop before the
    // query begins.
    tmInitSystem->start();
}

void TFrmShowQueryData::keyPressEvent(QKeyEvent* e) {
    // Return closes, the dialog's default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Failure takes two ways here: a preparation that answers false closes the dialog, while an
// exception is logged and leaves it open and enabled.
void TFrmShowQueryData::LoadOnTimer() {
    tmInitSystem->stop();
    // Paging, sorting and printing use the same manager, so their controls stay off until the load
    // is through.
    setEnabled(false);
    try {
        std::string message;
        if (!PrepareManager(message)) {
            // The message is empty when there is no manager at all, and the dialog then closes
            // without a word. The early return also keeps ShowPageInfo below from being reached
            // with a null manager.
            if (!message.empty()) QueryUI()->ShowMessage(message);
            setEnabled(true);
            reject();
            return;
        }
        LoadData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmShowQueryData.LoadOnTimer]") + e.what());
    }
    setEnabled(true);
    // Enabling the panels gives their children back the states of before the
    // load; the page arrows follow the pages loaded.
    ShowPageInfo(false);
}

bool TFrmShowQueryData::PrepareManager(std::string& message) {
    if (!manager_) return false;
    // Zero is success. Otherwise the manager's own error text is preferred, with a fixed text when
    // it offers no error object.
    if (manager_->Init(0) != 0) {
        auto error = manager_->GetLastError();
        message = error ? error->GetErrorMsg() : std::string("初始化失败！");
        return false;
    }
    // The columns the clerk hid or moved in the list of this manager stay so here.
    columns_ = svcbase::CreateColumnInfos();
    // The column set manager is given this dialog's collection to adjust, not the one the manager
    // handed out. Without a column set manager the assigned settings stay in force.
    columns_->Assign(manager_->GetColumnInfos().get());
    if (auto sets = svcbase::GetColumnSetManager()) sets->ResetColumnSet(manager_->GetManagerName(), columns_.get());
    InitColumns();
    return true;
}

void TFrmShowQueryData::InitColumns() {
    svcbase::MethodTrace trace("TFrmShowQueryData.InitColumns");
    grid_->Columns.Clear();
    // Falls back to the manager's columns when columns_ has not been made yet.
    svc::Ref<svc::IColumnInfos> infos = columns_ ? columns_ : manager_->GetColumnInfos();
    if (!infos) return;
    for (int i = 0; i < infos->GetCount(); ++i) {
        svc::Ref<svc::IColumnInfo> info = infos->GetItem(i);
        if (!info) continue;
        const std::string prop = info->GetPropName();
        // These two properties get a visible column even if the column info says hidden.
        const bool period = prop == "QSRQ" || prop == "ZZRQ";
        viewfw::TVSTColumn* column = grid_->Columns.Add();
        column->Tag = info->GetTag();
        column->Visible = info->GetVisible() || period;
        column->Caption = info->GetCaption();
        column->PropName = prop;
        column->Fixed = info->GetFix();
        column->Width = income::IncomePixels(info->GetWidth());
        column->ReadOnly = !info->GetIsImport();
        const income::TIncomeColumnLook look = income::ColumnLookOf(info->GetColumnType(), prop);
        // A column type without a known look keeps the defaults of the new grid column.
        if (look.known) {
            column->Alignment = uint8_t(look.alignment);
            column->SortType = uint8_t(look.sortKind);
            column->DataType = uint8_t(look.valueKind);
        }
        const int footer = income::FooterKindOf(prop, info->GetColumnType(), info->GetTag());
        if (footer != 0) {
            column->Footer->SummaryType = uint8_t(footer);
            // Kind 4 is the record count and has its own text; every other kind shows a number
            // with two decimals. The part after the semicolon is for negatives, so -1234.5 reads
            // -1,234.50.
            column->Footer->DisplayFormat = footer == 4 ? "记录数：0" : "#,##0.00;-#,##0.00";
            column->Footer->Alignment = footer == 4 ? 0 : 1;
        }
    }
    // Binding walks the grid's columns and links each to its set item, so it must follow the loop
    // that adds them.
    columnSet_ = BindColumnSet(grid_.get(), kColumnSet);
    grid_->BuildGrid();
}

void TFrmShowQueryData::LoadData() {
    svcbase::MethodTrace trace("TFrmShowQueryData.LoadData");
    svc::Ref<svc::ITaxItems> items = manager_->GetTaxItems();
    // Rows of the previous query are dropped first, as a header sort loads into the same
    // collection again.
    if (items) items->Clear();
    if (manager_->LoadObjects(items.get(), true, manager_->GetQueryCondition().get(), nullptr) != 0) {
        // Both lists are emptied together, before the grid is shown again: DataList must not be
        // drawn once the rows behind its pointers are released.
        pageRows_.clear();
        grid_->DataList.clear();
        grid_->ShowData();
        viewfw::ShowErrorInfo("查询结果", manager_->GetLastError().get(), "关闭");
        return;
    }
    // A new query starts at page 1, whatever page was shown before.
    ShowGridData(true);
}

void TFrmShowQueryData::ShowGridData(bool resetPage) {
    grid_->BeginUpdate();
    try {
        // Comes before the rows are fetched, because with resetPage it moves the manager to page
        // 1.
        ShowPageInfo(resetPage);
        if (auto info = manager_->GetPageInfo()) info->GetPageItems();
        svc::Ref<svc::ITaxItems> page = manager_->GetPageItems();
        bool ascending = true;
        std::string field;
        // Sorting happens on the collection before its rows are copied, so the grid receives them
        // in order. A collection without ISortItems keeps the order it has.
        if (SavedSort(columnSet_.get(), ascending, field) && page) {
            if (auto sortable = svc::QueryIntf<svc::ISortItems>(page)) sortable->SortBy(field, "", ascending, true);
        }
        pageRows_.clear();
        grid_->DataList.clear();
        for (int i = 0; page && i < page->GetCount(); ++i) {
            svc::Ref<svc::ITaxItem> row = page->GetTaxItem(i);
            if (!row) continue;
            // The reference here is what keeps the row alive; the grid gets only the pointer. Null
            // rows were skipped, so both lists stay the same length.
            pageRows_.push_back(row);
            grid_->DataList.push_back(row.get());
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmShowQueryData.ShowGridData]") + e.what());
    }
    // Outside the try, so BeginUpdate is matched even after a logged exception.
    grid_->EndUpdate();
    grid_->ShowData();
}

void TFrmShowQueryData::ShowPageInfo(bool resetPage) {
    svc::Ref<svc::IPageInfo> info = manager_->GetPageInfo();
    if (!info) return;
    // Moves before the texts are read, so the label shows the new position. On page 1 of 3 it
    // reads "1/3", with the back arrow off and the forward arrow on.
    if (resetPage) info->GotoPage(1);
    lblPageInfo->setText(Q(std::to_string(info->GetPageIndex()) + "/" + std::to_string(info->GetPageCount())));
    lblPageRecCount->setText(Q("共" + std::to_string(info->GetRecordCount()) + "条记录"));
    btnPageNext->setEnabled(!info->IsLastPage());
    btnPagePrev->setEnabled(!info->IsFirstPage());
}

// The page info's answer only says whether a page lies beyond the new one;
// the new one shows either way.
void TFrmShowQueryData::NextPage() {
    svc::Ref<svc::IPageInfo> info = manager_->GetPageInfo();
    if (!info) return;
    info->NextPage();
    // False keeps the page just chosen; true would jump back to page 1.
    ShowGridData(false);
}

void TFrmShowQueryData::PriorPage() {
    svc::Ref<svc::IPageInfo> info = manager_->GetPageInfo();
    if (!info) return;
    info->PriorPage();
    ShowGridData(false);
}

// Serves both buttons: the flag sets the preview mode, the log prefix and the title of the error
// box.
void TFrmShowQueryData::DoPrintOrPreview(bool preview) {
    const char* name = preview ? "[TFrmShowQueryData.DoPreview]" : "[TFrmShowQueryData.DoPrint]";
    try {
        svc::Ref<svc::IPrintInfo> print = manager_->CreatePrintInfo();
        if (!print) return;
        print->SetPreview(preview ? 1 : 0);
        // All loaded rows of the query, not only the shown page, in the
        // grid's order.
        svc::Ref<svc::ITaxItems> all = manager_->GetTaxItems();
        std::string prop;
        bool ascending = true;
        // Zero with a property name means the grid has a sort column. Otherwise the rows print in
        // the order the collection has.
        if (grid_->GetDataSetAndColInfo(prop, ascending) == 0 && !prop.empty() && all) {
            if (auto sortable = svc::QueryIntf<svc::ISortItems>(all)) sortable->SortBy(prop, "", ascending, true);
        }
        print->SetItems(svc::QueryIntf<svc::IItems>(all).get());
        manager_->PrintObjects(print.get(), "", nullptr);
        // The outcome is taken from the manager's last error, not from what PrintObjects returns.
        viewfw::ShowErrorInfo(preview ? "预览数据" : "打印", manager_->GetLastError().get(), "关闭");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string(name) + e.what());
    }
}

void TFrmShowQueryData::VSTSortEvent(viewfw::TVSTColumn* column, bool ascending) {
    try {
        // Saving comes first because LoadData reads the direction back through SavedSort. The
        // reload also returns to page 1.
        if (SaveHeaderSort(columnSet_.get(), column, ascending, kColumnSet)) LoadData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmShowQueryData.VSTSortEvent]排序异常") + e.what());
    }
}

void ShowQueryData(const std::string& title, svc::ITaxItemManager* manager) {
    svcbase::MethodTrace trace("ShowQueryData");
    // Declared outside the try so the delete below covers both ways out. If the constructor
    // throws, it is still null and deleting it does nothing.
    TFrmShowQueryData* dialog = nullptr;
    try {
        dialog = new TFrmShowQueryData(nullptr, manager);
        dialog->SetSysTitle(Q(title));
        dialog->ShowModal();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
    delete dialog;
}

}  // namespace sheafview::query
