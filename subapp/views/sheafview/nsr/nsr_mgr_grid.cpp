// The taxpayer list's grid: its columns from the column definition file of
// the list kind with the user's column set applied, the header sort kept
// with the layout, the look of the status and name cells and their clicks,
// and the column settings dialog.
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <exception>

#include "contracts/services/base_funcs.h"
#include "contracts/services/column_set_manager.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/column_set_form.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/nsr/nsr_mgr_base.h"

namespace sheafview {

namespace {

constexpr int kSortWaitCount = 1000;
constexpr int kCheckColumnWidth = 30;

// The column files give widths in characters; a grid wants pixels.
int GridPixelWidth(int width) { return width > 0 && width < 60 ? width * 8 + 16 : width > 0 ? width : 100; }

svc::IColumnSetItem* GridSetItemOf(const viewfw::TVSTColumn* column) {
    return column ? static_cast<svc::IColumnSetItem*>(column->Data) : nullptr;
}

svc::INsrItem* GridPersonOf(svc::IBusinessObject* row) { return row ? dynamic_cast<svc::INsrItem*>(row) : nullptr; }

}  // namespace

void TfrmNsrMgrBase::CreateGrid(QWidget* panel) {
    grid_ = std::make_unique<viewfw::TVSTGridViewer>(panel);
    grid_->Events.SetOnDblClick([this](svc::IBusinessObject*, int) {
        ModifyNSR();
        ShowNsrCounts();
    });
    grid_->SetValueObject(new viewfw::TNsrValueObject(manager_.get()));
    grid_->Events.OnCompare = [this](const viewfw::TPropVariant& a, const viewfw::TPropVariant& b,
                                     const std::string& prop, int& result) { CompareGridValues(a, b, prop, result); };
    grid_->Events.SetOnClick([this](svc::IBusinessObject* row, int) { GridCellClick(row); });
    grid_->Events.SetOnPaintText([this](viewfw::TVSTStringTree* tree, viewfw::TVSTTextStyle& style,
                                        viewfw::TVSTNode* node, int column) {
        GridPaintText(tree, style, node, column);
    });
    grid_->Events.OnSort = [this](viewfw::TVSTColumn* column, bool ascending) { GridHeaderClick(column, ascending); };
    grid_->vstMain()->setMouseTracking(true);
    grid_->vstMain()->installEventFilter(this);
    grid_->ApplyStyle(4);
    grid_->Options.SetShowFooter(false);
    grid_->SetFooterHeight(0);
    grid_->Options.SetShowCheckBox(true);
    grid_->Options.SetShowSelectAll(true);
}

void TfrmNsrMgrBase::InitColumns() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.InitColumns");
    if (!grid_ || !manager_) return;
    try {
        grid_->Columns.Clear();
        svc::Ref<svc::IColumnInfos> columns = manager_->GetColumnInfos();
        columns->Clear();
        bool foreign = manager_->GetQueryCondition()->GetSFJWRY() == 1;
        if (auto modes = svcbase::GetReportFillModeManager(); modes && modes->GetFillMode() == 1) foreign = false;
        columnSetName_ = foreign ? "NSRJCXXB_WJR" : "NSRJCXXB_ZGJ";
        columns->Init(globalvars::GetSubAppInfo()->GetColumnInfoPath() + columnSetName_ + ".dat");
        gridColumnList_ = svcbase::CreateColumnInfos();
        gridColumnList_->Assign(columns.get());
        if (auto sets = svcbase::GetColumnSetManager()) sets->ResetColumnSet(columnSetName_, gridColumnList_.get());
        RebuildGridColumns(gridColumnList_.get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::RebuildGridColumns(svc::IColumnInfos* list) {
    grid_->Columns.Clear();
    columnItems_.clear();
    svc::Ref<svc::IColumnSetItems> items;
    if (auto sets = svcbase::GetColumnSetManager()) items = sets->GetColumnSetItems();
    viewfw::TVSTColumn* check = grid_->Columns.Add();
    check->Fixed = true;
    check->Width = kCheckColumnWidth;
    check->SortType = 3;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        svc::Ref<svc::IColumnInfo> info = list->GetItem(i);
        if (!info || (!info->GetVisible() && !info->GetIsExport())) continue;
        viewfw::TVSTColumn* column = AddGridColumn(info.get());
        svc::Ref<svc::IColumnSetItem> item = items ? items->FindByFieldName(info->GetPropName()) : nullptr;
        // The items stay with the view: the manager's list is shared.
        if (item) columnItems_.push_back(item);
        column->Data = item.get();
    }
    grid_->BuildGrid();
}

viewfw::TVSTColumn* TfrmNsrMgrBase::AddGridColumn(svc::IColumnInfo* info) {
    viewfw::TVSTColumn* column = grid_->Columns.Add();
    column->Tag = info->GetTag();
    column->Visible = info->GetVisible();
    column->Caption = info->GetCaption();
    column->PropName = info->GetPropName();
    column->Fixed = info->GetFix();
    column->Alignment = 0;
    column->Width = GridPixelWidth(info->GetWidth());
    switch (info->GetColumnType()) {
        case 0:
            column->SortType = column->PropName == "GH" ? 2 : 1;
            break;
        case 10:
            column->Alignment = 1;
            column->SortType = 2;
            break;
        case 3:
            column->Alignment = 1;
            column->SortType = 0;
            break;
        case 11:
            column->SortType = 1;
            column->DataType = 3;
            break;
        default:
            break;
    }
    return column;
}

void TfrmNsrMgrBase::CompareGridValues(const viewfw::TPropVariant& a, const viewfw::TPropVariant& b,
                                       const std::string& prop, int& result) {
    result = 0;
    if (prop != "GH") return;
    if (auto funcs = viewfw::BaseFuncsOrNull())
        result = funcs->CompareGH(viewfw::PropVariantText(a), viewfw::PropVariantText(b));
}

void TfrmNsrMgrBase::ApplySort(svc::INsrItems* list) {
    if (!list) return;
    for (const auto& item : columnItems_) {
        const svc::TColSortDirection d = item->GetSortDirection();
        if (d == svc::sdNull) continue;
        list->SortBy(item->GetFieldName(), "", d == svc::sdAsc, false);
        return;
    }
}

void TfrmNsrMgrBase::GridHeaderClick(viewfw::TVSTColumn* column, bool ascending) {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.GridHeaderClick");
    svc::IColumnSetItem* item = GridSetItemOf(column);
    if (!item || !manager_) return;
    try {
        for (const auto& it : columnItems_) it->SetSortDirection(svc::sdNull);
        item->SetSortDirection(ascending ? svc::sdAsc : svc::sdDesc);
        if (auto sets = svcbase::GetColumnSetManager()) {
            svc::Ref<svc::IColumnSetItems> save = sets->NewColumnSetItems();
            for (const auto& it : columnItems_) save->Add(it.get());
            sets->SaveColumnSetItems(columnSetName_, save.get());
        }
        svc::Ref<svc::INsrPageInfo> info = manager_->GetPageInfo();
        if (!info || info->GetPageIndex() != 1) {
            ShowGridData(false, true);
            return;
        }
        svc::Ref<svc::INsrItems> all = QueryItems();
        const bool wait = all && all->GetCount() > kSortWaitCount;
        auto ui = viewfw::UIServiceOrNull();
        QWidget* main = QApplication::activeWindow();
        if (wait) {
            if (ui) ui->ShowWaitView("正在排序，请稍候...");
            if (main) main->setEnabled(false);
        }
        try {
            ApplySort(all.get());
        } catch (const std::exception& e) {
            trace.Fail(e.what());
        }
        if (wait) {
            if (main) main->setEnabled(true);
            if (ui) ui->HideWaitView();
        }
        info->RefreshPage();
        ShowGridData(true, true);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::GridPaintText(viewfw::TVSTStringTree*, viewfw::TVSTTextStyle& style, viewfw::TVSTNode* node,
                                   int column) {
    try {
        svc::INsrItem* person = GridPersonOf(viewfw::RowOf(node));
        if (!person) return;
        viewfw::TVSTColumn* col = grid_->Columns.GetColumn(column);
        const std::string prop = col ? col->PropName : std::string();
        QFont font(QStringLiteral("微软雅黑"));
        font.setPointSize(9);
        const bool failedStatus = prop == "SBZT" && person->GetSBZT() == 3;
        font.setUnderline(failedStatus || prop == "XM");
        style.Font = font;
        if (node->Selected) style.Color = Qt::white;
        else if (failedStatus) style.Color = Qt::red;
        else if (prop == "XM") style.Color = QColor(0x73, 0x92, 0xC9);   // TColor 0xC99273
        else style.Color = Qt::black;
    } catch (const std::exception&) {
        // A cell that cannot be painted keeps the grid's look.
    }
}

void TfrmNsrMgrBase::GridMouseMove(const QPoint& pos) {
    overStatus_ = overName_ = false;
    viewfw::TVSTStringTree* tree = grid_ ? grid_->vstMain() : nullptr;
    if (!tree) return;
    viewfw::TVSTNode* node = tree->NodeAt(pos);
    const int columnIndex = tree->ColumnAt(pos.x());
    viewfw::TVSTColumn* column = grid_->Columns.GetColumn(columnIndex);
    svc::INsrItem* person = GridPersonOf(viewfw::RowOf(node));
    bool hand = false;
    if (column && person && (column->PropName == "SBZT" || column->PropName == "XM")) {
        const QString text = QString::fromStdString(manager_->GetTextByPropName(person, column->PropName));
        QRect cell = tree->CellRect(node, columnIndex);
        QFont font(QStringLiteral("微软雅黑"));
        font.setPointSize(9);
        QRect textRect(cell.left() + tree->TextMargin, cell.top(), QFontMetrics(font).horizontalAdvance(text),
                       cell.height());
        if (textRect.contains(pos)) {
            hand = true;
            (column->PropName == "SBZT" ? overStatus_ : overName_) = true;
        }
    }
    tree->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfrmNsrMgrBase::GridCellClick(svc::IBusinessObject* row) {
    svc::INsrItem* person = GridPersonOf(row);
    if (!person) return;
    if (overStatus_ && person->GetSBZT() == 3) {
        Tell(person->GetFKXX());
    } else if (overName_) {
        ModifyNSR();
        ShowNsrCounts();
    }
}

void TfrmNsrMgrBase::CustomShowColClick() {
    svcbase::MethodTrace trace("TfrmNsrMgrBase.CustomShowColClick");
    try {
        if (!manager_) return;
        svc::Ref<svc::IColumnInfos> all = manager_->GetColumnInfos();
        svc::Ref<svc::IColumnInfos> list = svcbase::CreateColumnInfos();
        for (int i = 0; i < all->GetCount(); ++i) {
            svc::Ref<svc::IColumnInfo> c = all->GetItem(i);
            if (c && (c->GetVisible() || c->GetIsExport())) list->Add(c.get());
        }
        if (!viewfw::TfrmColumnSet::Execute(list.get(), columnSetName_, false, all.get(), this)) return;
        gridColumnList_ = list;
        RebuildGridColumns(list.get());
        ShowGridData(false, false);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmNsrMgrBase::ScrollGridLeft() {
    if (grid_ && grid_->vstMain()) grid_->vstMain()->SetOffsetX(0);
}

}  // namespace sheafview
