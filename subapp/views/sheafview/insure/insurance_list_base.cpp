// The insurance deduction list shared by the health and pension views:
// layout, grid, load, counts, marking and template download.
#include "subapp/views/sheafview/insure/insurance_list_base.h"

#include <QHBoxLayout>
#include <QPainter>
#include <exception>
#include <filesystem>

#include "contracts/services/base_funcs.h"
#include "contracts/services/sub_app_info.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "platform/vcl/qt_color.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/insure/insurance_support.h"

namespace sheafview::insure {

namespace {

constexpr int kInsListCheckWidth = 30;

// The column files give widths in characters; a grid wants pixels.
int InsListPixels(int width) { return width > 0 && width < 60 ? width * 8 + 16 : width > 0 ? width : 100; }

int InsListCompareTexts(const std::string& a, const std::string& b, bool asValues) {
    if (asValues)
        if (auto funcs = viewfw::BaseFuncsOrNull()) return funcs->CompareNumbers(a, b);
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive);
}

}  // namespace

TInsuranceListBase::TInsuranceListBase(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    resize(1100, 640);
    // The list's buttons stand in its own top panel: the form's tool bar
    // would stay an empty band above it.
    pnlToolBar->hide();
    pnlTop_ = NewPanel(pnlClient, "pnlTop", 96, vcl::alTop);
    lbl_NY = NewLabel(pnlTop_, "lbl_NY", "");
    lbl_NY->setGeometry(16, 8, 140, 24);
    lblBBInfo = NewLabel(pnlTop_, "lblBBInfo", "");
    lblBBInfo->setGeometry(160, 8, 400, 24);
    lblBBInfo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblBBLB = NewLabel(pnlTop_, "lblBBLB", "报表类别：");
    lblBBLB->setGeometry(16, 56, 76, 28);
    cbb_BBLB = new viewfw::TITSComboBox(pnlTop_);
    cbb_BBLB->setObjectName(QStringLiteral("cbb_BBLB"));
    cbb_BBLB->SetStyle(viewfw::csDropDownList);
    cbb_BBLB->setGeometry(92, 56, 200, 28);
    btn_Add = NewButton(pnlTop_, "btn_Add", "添加", 70);
    btn_Add->hide();
    btn_Modify = NewButton(pnlTop_, "btn_Modify", "录入保单信息", 110);
    btn_Del = NewButton(pnlTop_, "btn_Del", "删除", 70);
    btn_Del->hide();
    btn_Import = NewButton(pnlTop_, "btn_Import", "导入▼", 80);
    btn_Export = NewButton(pnlTop_, "btn_Export", "导出", 70);
    btn_Print = NewButton(pnlTop_, "btn_Print", "打印", 70);
    pm_Import = new QMenu(this);
    pm_Import->setObjectName(QStringLiteral("pm_Import"));
    N_Import = pm_Import->addAction(QStringLiteral("导入文件"));
    N_Import->setObjectName(QStringLiteral("N_Import"));
    N_MBXZ = pm_Import->addAction(QStringLiteral("模板下载"));
    N_MBXZ->setObjectName(QStringLiteral("N_MBXZ"));
    btn_Import->SetPopupMenu(pm_Import);
    connect(N_Import, &QAction::triggered, this, [this] { N_ImportClick(); });
    connect(N_MBXZ, &QAction::triggered, this, [this] { N_MBXZClick(); });
    btn_Modify->OnClick = [this](QObject*) { btn_ModifyClick(); };
    btn_Export->OnClick = [this](QObject*) { btn_ExportClick(); };
    btn_Print->OnClick = [this](QObject*) { btn_PrintClick(); };
    connect(cbb_BBLB, qOverload<int>(&QComboBox::activated), this, [this](int) { cbb_BBLBChange(); });
    LayoutToolBar();

    pnlInfo_ = NewPanel(pnlClient, "pnlInfo", 32, vcl::alTop);
    auto* info = new QHBoxLayout(pnlInfo_);
    info->setContentsMargins(16, 0, 16, 0);
    lblRSCaption = NewLabel(pnlInfo_, "lblRSCaption", "填写人次：");
    lblRSCaption->setToolTip(QStringLiteral("总人数是指在职的境内人员和境外人员的合计人数，不包括离职（非正常）人员"));
    lblRS = NewLabel(pnlInfo_, "lblRS", "0");
    lblBQKCJECaption = NewLabel(pnlInfo_, "lblBQKCJECaption", "");
    lblBQKCJE = NewLabel(pnlInfo_, "lblBQKCJE", "0.00");
    info->addWidget(lblRSCaption);
    info->addWidget(lblRS);
    info->addWidget(NewLabel(pnlInfo_, "lblRSUnit", " 人"));
    info->addSpacing(24);
    info->addWidget(lblBQKCJECaption);
    info->addWidget(lblBQKCJE);
    info->addWidget(NewLabel(pnlInfo_, "lblBQKCJEUnit", "元"));
    info->addStretch(1);

    pnlBottom_ = NewPanel(pnlClient, "pnlBottom", 32, vcl::alBottom);
    auto* bottom = new QHBoxLayout(pnlBottom_);
    bottom->setContentsMargins(16, 0, 16, 0);
    lblHint = NewLabel(pnlBottom_, "lblHint", "");
    lblHint->setStyleSheet(QStringLiteral("color: #C00000;"));
    lblPageRecCount = NewLabel(pnlBottom_, "lblPageRecCount", "共0条记录");
    lblPageInfo = NewLabel(pnlBottom_, "lblPageInfo", "0/0");
    bottom->addWidget(lblHint);
    bottom->addStretch(1);
    bottom->addWidget(lblPageRecCount);
    bottom->addSpacing(12);
    bottom->addWidget(lblPageInfo);

    pnl_Data = NewPanel(pnlClient, "pnl_Data", 300, vcl::alClient);
    tmrLoadData = new QTimer(this);
    tmrLoadData->setObjectName(QStringLiteral("tmrLoadData"));
    tmrLoadData->setInterval(100);
    tmrLoadData->setSingleShot(true);
    connect(tmrLoadData, &QTimer::timeout, this, [this] { tmrLoadDataTimer(); });
}

TInsuranceListBase::~TInsuranceListBase() {
    // The grid's frame is a child of pnl_Data; the viewer goes first.
    grid_.reset();
}

void TInsuranceListBase::LayoutToolBar() {
    int x = 310;
    for (viewfw::TITSSpeedButton* b : {btn_Add, btn_Modify, btn_Del, btn_Import, btn_Export, btn_Print}) {
        if (b->isHidden()) continue;
        b->move(x, 56);
        x += b->width() + 8;
    }
}

std::string TInsuranceListBase::SelectedBBLB() const {
    const int i = cbb_BBLB->currentIndex();
    return i < 0 ? std::string() : cbb_BBLB->itemData(i).toString().toStdString();
}

void TInsuranceListBase::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    if (shownOnce_) return;
    shownOnce_ = true;
    month_ = CurrentMonth();
    try {
        PrepareMonth();
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + ClassName() + ".FormCreate]" + e.what());
    }
    grid_ = std::make_unique<viewfw::TVSTGridViewer>(pnl_Data);
    InitColumns();
    grid_->Events.SetOnGetText([this](svc::IBusinessObject*, svc::IBusinessObject* row, std::string& text, int column,
                                      int) { DoGetText(row, text, column); });
    grid_->SetValueObject(new viewfw::TBusinessValueObject());
    grid_->ApplyStyle(GridStyle());
    grid_->SetFooterHeight(grid_->GetRowHeight());
    grid_->Events.SetOnDblClick([this](svc::IBusinessObject* row, int) {
        if (row) btn_ModifyClick();
    });
    grid_->Options.SetShowCheckBox(true);
    grid_->Options.SetShowSelectAll(true);
    if (viewfw::TVSTColumn* check = grid_->Columns.GetColumn(0); check && check->Width > 23) check->Width = 23;
    viewfw::TVSTStringTree* tree = grid_->vstMain();
    tree->OnCompareNodes = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* a, viewfw::TVSTNode* b, int c, int& r) {
        DoCompareNodes(a, b, c, r);
    };
    grid_->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { VSTSortEvent(column, ascending); };
    tree->OnBeforeCellPaint = [this](viewfw::TVSTStringTree*, QPainter& p, viewfw::TVSTNode* n, int c,
                                     const QRect& r) { DoBeforeCellPaint(p, n, c, r); };
    InitConditions();
    RequestLoad();
}

int TInsuranceListBase::GridStyle() const { return viewfw::IsTaxManagementMode() ? 3 : 4; }

void TInsuranceListBase::RequestLoad() { tmrLoadData->start(); }

void TInsuranceListBase::tmrLoadDataTimer() {
    tmrLoadData->stop();
    LoadDataEx();
}

void TInsuranceListBase::InitColumns() {
    const std::string name = ClassName() + ".InitColumns";
    svcbase::MethodTrace trace(name);
    try {
        grid_->Columns.Clear();
        columnInfos_ = ColumnInfos();
        viewfw::TVSTColumn* check = grid_->Columns.Add();
        check->Width = kInsListCheckWidth;
        check->Fixed = true;
        check->SortType = 3;
        svc::Ref<svc::IColumnInfos> copy = svcbase::CreateColumnInfos();
        if (columnInfos_) copy->Assign(columnInfos_.get());
        auto sets = svcbase::GetColumnSetManager();
        columnSet_ = sets ? sets->LoadColumnSet(ColumnSetName(), copy.get()) : svc::Ref<svc::IColumnSetItems>();
        for (int i = 0; columnInfos_ && i < columnInfos_->GetCount(); ++i) {
            svc::Ref<svc::IColumnInfo> info = columnInfos_->GetItem(i);
            if (!info || (!info->GetVisible() && !info->GetIsExport())) continue;
            viewfw::TVSTColumn* column = CreateColumn(info.get());
            SetColumnFooter(column, info.get());
            svc::Ref<svc::IColumnSetItem> item =
                columnSet_ ? columnSet_->FindByFieldName(info->GetFieldName()) : svc::Ref<svc::IColumnSetItem>();
            column->Data = item.get();
        }
        grid_->BuildGrid();
    } catch (const std::exception& e) {
        trace.Fail(std::string("[") + name + "]" + e.what());
    }
}

svc::IColumnInfo* TInsuranceListBase::InfoOfColumn(int column) const {
    if (!columnInfos_ || column <= 0) return nullptr;
    // Grid columns stand for the visible or exportable infos, in order.
    int seen = 0;
    for (int i = 0; i < columnInfos_->GetCount(); ++i) {
        svc::Ref<svc::IColumnInfo> info = columnInfos_->GetItem(i);
        if (!info || (!info->GetVisible() && !info->GetIsExport())) continue;
        if (++seen == column) return info.get();
    }
    return nullptr;
}

viewfw::TVSTColumn* TInsuranceListBase::CreateColumn(svc::IColumnInfo* info) {
    viewfw::TVSTColumn* column = grid_->Columns.Add();
    column->Tag = info->GetTag();
    column->Visible = info->GetVisible();
    column->Caption = info->GetCaption();
    column->PropName = info->GetPropName();
    column->Fixed = info->GetFix();
    column->Width = InsListPixels(info->GetWidth());
    column->ReadOnly = !info->GetIsImport();
    switch (info->GetColumnType()) {
        case 0:
        case 12:
            column->Alignment = 0;
            column->SortType = column->PropName == "GH" ? 2 : 1;
            column->DataType = 0;
            break;
        case 10:
            column->Alignment = 1;
            column->SortType = 2;
            column->DataType = 1;
            break;
        case 1:
        case 2:
        case 3:
            column->Alignment = 1;
            column->SortType = 0;
            column->DataType = 1;
            break;
        case 6:
        case 7:
        case 8:
            column->Alignment = 1;
            column->SortType = 0;
            column->DataType = 2;
            break;
        case 11:
            column->Alignment = 0;
            column->SortType = 1;
            column->DataType = 3;
            break;
        default:
            break;
    }
    return column;
}

void TInsuranceListBase::SetColumnFooter(viewfw::TVSTColumn* column, svc::IColumnInfo* info) {
    if (column->PropName == "GH") {
        column->Footer->SummaryType = 4;
        column->Footer->DisplayFormat = "记录数：0";
        column->Footer->Alignment = 0;
    } else if (info->GetColumnType() == 2 || info->GetColumnType() == 3) {
        column->Footer->SummaryType = 1;
        column->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
        column->Footer->Alignment = 1;
    }
}

void TInsuranceListBase::DoGetText(svc::IBusinessObject* row, std::string& text, int column) {
    text.clear();
    svc::IColumnInfo* info = InfoOfColumn(column);
    if (!row || !info) return;
    const std::string field = info->GetPropName();
    if (row->HasProp(field)) {
        text = row->GetPropTextByName(field);
        return;
    }
    svc::Ref<svc::INsrItem> person = RowPerson(row);
    if (!person || !person->HasProp(field)) return;
    text = field == "ZZLX" ? DocumentTypeName(person->GetZZLX()) : person->GetPropTextByName(field);
}

void TInsuranceListBase::DoCompareNodes(viewfw::TVSTNode* a, viewfw::TVSTNode* b, int column, int& result) {
    result = 0;
    svc::IBusinessObject* ra = viewfw::RowOf(a);
    svc::IBusinessObject* rb = viewfw::RowOf(b);
    svc::IColumnInfo* info = InfoOfColumn(column);
    if (!ra || !rb || !info) return;
    if (CompareFlagged(ra, rb, result)) return;
    const std::string field = info->GetPropName();
    if (field == "BXHJ") {
        result = InsListCompareTexts(ra->GetPropTextByName(field), rb->GetPropTextByName(field), true);
        return;
    }
    svc::Ref<svc::INsrItem> pa = RowPerson(ra), pb = RowPerson(rb);
    if (!pa || !pb) return;
    if (field == "ZZLX") {
        result = InsListCompareTexts(DocumentTypeName(pa->GetZZLX()), DocumentTypeName(pb->GetZZLX()), true);
        return;
    }
    result = InsListCompareTexts(pa->GetPropTextByName(field), pb->GetPropTextByName(field),
                                 info->GetColumnType() != 0);
}

void TInsuranceListBase::DoBeforeCellPaint(QPainter& p, viewfw::TVSTNode* node, int, const QRect& cell) {
    svc::IBusinessObject* row = viewfw::RowOf(node);
    bool marked = false;
    try {
        marked = row && RowUnbalanced(row);
    } catch (const std::exception&) {
    }
    p.fillRect(cell, marked ? vcl::ToQColor(kUnbalancedColor) : QColor(Qt::white));
}

void TInsuranceListBase::VSTSortEvent(viewfw::TVSTColumn* column, bool ascending) {
    try {
        auto* item = column ? static_cast<svc::IColumnSetItem*>(column->Data) : nullptr;
        if (!item) {
            svcbase::LogMessage("AVSTColumn.Data 没有赋值列信息");
            return;
        }
        if (columnSet_) columnSet_->ClearSortDirection();
        item->SetSortDirection(ascending ? svc::sdAsc : svc::sdDesc);
        if (auto sets = svcbase::GetColumnSetManager()) sets->SaveColumnSetItems(ColumnSetName(), columnSet_.get());
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + ClassName() + ".VSTSortEvent]排序异常" + e.what());
    }
}

void TInsuranceListBase::InitConditions() {
    cbb_BBLB->clear();
    for (const auto& [code, caption] : ReportKinds())
        cbb_BBLB->addItem(QString::fromStdString(caption), QString::fromStdString(code));
    cbb_BBLB->setCurrentIndex(cbb_BBLB->count() > 0 ? 0 : -1);
    std::string shown = month_;
    if (auto funcs = viewfw::BaseFuncsOrNull()) shown = funcs->FormatMonth(month_, "yyyy年MM月");
    lbl_NY->setText(QString::fromStdString(shown));
}

void TInsuranceListBase::LoadDataEx() {
    const std::string name = ClassName() + ".LoadDataEx";
    svcbase::MethodTrace trace(name);
    ++loads_;
    svc::IProgressView* progress = HostProgress();
    struct Closer {
        svc::IProgressView* p;
        ~Closer() {
            if (p) p->Close();
        }
    } closer{progress};
    try {
        if (progress) progress->Show("加载数据中，请等待...", 100, "进度");
        const std::string bblb = SelectedBBLB();
        // The lock is read before anything is cleaned up: a declared month
        // keeps its details.
        locked_ = MonthLocked(bblb, month_);
        std::vector<svc::Ref<svc::IBusinessObject>> rows, invalid;
        if (!LoadRows(bblb, rows, invalid)) return;
        if (!invalid.empty()) {
            if (locked_) {
                rows.insert(rows.end(), invalid.begin(), invalid.end());
            } else {
                std::string error;
                if (!DeleteInvalid(invalid, error)) {
                    Tell("历史数据清除异常。");
                    svcbase::LogMessage(name + " Execute Error: " + error);
                    return;
                }
                Tell("您本月存在无效数据，已经自动清除。");
            }
        }
        rows_ = std::move(rows);
        ShowRows();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TInsuranceListBase::ShowRows() {
    grid_->BeginUpdate();
    grid_->DataList.clear();
    winsys::Currency sum;
    for (const auto& row : rows_) {
        grid_->DataList.push_back(row.get());
        sum += RowBXHJ(row.get());
    }
    grid_->EndUpdate();
    lblRS->setText(QString::number(int(rows_.size())));
    std::string total = sum.ToString(2);
    if (auto funcs = viewfw::BaseFuncsOrNull()) total = funcs->FormatAmount(2, sum.ToDouble());
    lblBQKCJE->setText(QString::fromStdString(total));
    lblPageRecCount->setText(QStringLiteral("共%1条记录").arg(int(rows_.size())));
    // All rows show on one page: one page of them, or none.
    lblPageInfo->setText(rows_.empty() ? QStringLiteral("0/0") : QStringLiteral("1/1"));
    grid_->ShowData();
    AfterShowRows();
    const bool any = !rows_.empty();
    btn_Modify->setEnabled(any);
    btn_Export->setEnabled(any);
    btn_Print->setEnabled(any);
}

void TInsuranceListBase::cbb_BBLBChange() { RequestLoad(); }

std::vector<svc::IBusinessObject*> TInsuranceListBase::CheckSelection(const std::string& caption) {
    std::vector<svc::IBusinessObject*> out;
    if (!grid_) return out;
    for (viewfw::TVSTNode* n : grid_->vstMain()->GetSelectedNodes())
        if (svc::IBusinessObject* row = viewfw::RowOf(n)) out.push_back(row);
    if (out.empty()) Tell("请选择要" + caption + "的信息");
    return out;
}

svc::IBusinessObject* TInsuranceListBase::FocusedRow() { return grid_ ? grid_->GetFocusedData() : nullptr; }

void TInsuranceListBase::btn_ModifyClick() {
    std::vector<svc::IBusinessObject*> selected = CheckSelection(btn_Modify->Caption().toStdString());
    if (selected.empty()) return;
    ModifyRow(grid_->FocusChosenRow());
}

void TInsuranceListBase::btn_ExportClick() {
    const std::string name = ClassName() + ".btn_ExportClick";
    svcbase::MethodTrace trace(name);
    try {
        ExportRows();
    } catch (const std::exception& e) {
        trace.Fail("[" + name + "]" + e.what());
    }
}

void TInsuranceListBase::btn_PrintClick() {
    const std::string name = ClassName() + ".btn_PrintClick";
    svcbase::MethodTrace trace(name);
    try {
        PrintRows();
    } catch (const std::exception& e) {
        trace.Fail("[" + name + "]" + e.what());
    }
}

void TInsuranceListBase::N_ImportClick() {
    auto ui = viewfw::UIServiceOrNull();
    std::string file;
    if (!ui || !ui->OpenFileDialog("打开", "导入文件（*.xls;*.xlsx）|*.xls;*.xlsx", file) || file.empty()) return;
    try {
        ImportFile(SelectedBBLB(), file);
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + ClassName() + ".N_ImportClick]" + e.what());
    }
}

void TInsuranceListBase::N_MBXZClick() {
    namespace fs = std::filesystem;
    const TTemplateTexts texts = TemplateTexts();
    std::string help;
    try {
        help = globalvars::GetSubAppInfo()->GetHelpPath();
    } catch (const std::exception&) {
    }
    const std::string source = winsys::ToNativePath(winsys::JoinPath(help, "zy\\" + texts.file));
    if (help.empty() || !winsys::FileExists(source)) {
        Tell("模板文件不存在！");
        return;
    }
    auto ui = viewfw::UIServiceOrNull();
    std::string target = texts.defaultName;
    if (!ui || !ui->SaveFileDialog(texts.title, kWorkbookFilter, "xlsx", target) || target.empty()) return;
    target = WithWorkbookExt(target);
    auto funcs = viewfw::BaseFuncsOrNull();
    if (funcs && !funcs->CheckSaveFile(target)) return;
    if (funcs && funcs->IsFileInUse(target)) {
        Tell("\"" + BareFileName(target) + "\"文件正在被使用，请先关闭该文件，再进行本操作。");
        return;
    }
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (!ec) Tell(texts.done);
}

}  // namespace sheafview::insure
