// The grid viewer, its rows tree driver, event hub, options, colours and
// iterator.
#include "subapp/views/framework/grid_viewer.h"

#include <QPainter>
#include <stdexcept>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/grid_footer.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/property_edit_link.h"

namespace viewfw {

namespace {

// Suspends the rows tree's column-resize event for a scope.
class ColumnResizeSuspended {
public:
    explicit ColumnResizeSuspended(TVSTStringTree* tree) : tree_(tree), saved_(std::move(tree->OnColumnResize)) {
        tree_->OnColumnResize = nullptr;
    }
    ~ColumnResizeSuspended() { tree_->OnColumnResize = std::move(saved_); }

private:
    TVSTStringTree* tree_;
    std::function<void(TVSTStringTree*, int)> saved_;
};

int LevelOf(const TVSTNode* node) { return node ? node->Level : 0; }

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- TVSTEvents ----

TVSTEvents::TVSTEvents(TVSTGridViewer* grid) : grid_(grid) {}

void TVSTEvents::SetOnClick(TRowEvent handler) {
    OnClick = std::move(handler);
    grid_->vstMain()->OnClick = [this](TVSTStringTree* t) { DoClick(t); };
}

void TVSTEvents::SetOnChange(TChangeEvent handler) {
    OnChange = std::move(handler);
    HookChange();
}

void TVSTEvents::HookChange() {
    grid_->vstMain()->OnChange = [this](TVSTStringTree* t, TVSTNode* n) { DoChange(t, n); };
}

void TVSTEvents::SetOnDblClick(TRowEvent handler) {
    OnDblClick = std::move(handler);
    grid_->vstMain()->OnDblClick = [this](TVSTStringTree* t) { DoDblClick(t); };
}

void TVSTEvents::SetOnCreateEditor(TCreateEditorEvent handler) {
    OnCreateEditor = std::move(handler);
    grid_->vstMain()->OnCreateEditor = [this](TVSTStringTree* t, TVSTNode* n, int c, std::unique_ptr<IVTEditLink>& l) {
        DoCreateEditor(t, n, c, l);
    };
}

void TVSTEvents::SetOnGetText(TGetTextEvent handler) {
    OnGetText = std::move(handler);
    grid_->vstMain()->OnGetText = [this](TVSTStringTree* t, TVSTNode* n, int c, QString& text) { DoGetText(t, n, c, text); };
}

void TVSTEvents::SetOnInitChildren(TInitChildrenEvent handler) {
    OnInitChildren = std::move(handler);
    grid_->vstMain()->OnInitChildren = [this](TVSTStringTree* t, TVSTNode* n, uint32_t& count) {
        DoInitChildren(t, n, count);
    };
}

void TVSTEvents::SetOnInitNode(TInitNodeEvent handler) {
    OnInitNode = std::move(handler);
    grid_->vstMain()->OnInitNode = [this](TVSTStringTree* t, TVSTNode* p, TVSTNode* n) { DoInitNode(t, p, n); };
}

void TVSTEvents::DoClick(TVSTStringTree* tree) {
    TVSTNode* node = tree->FocusedNode();
    if (OnClick) OnClick(RowOf(node), LevelOf(node));
    if (!grid_->Editable || !node) return;
    TVSTColumn* column = grid_->Columns.GetColumn(tree->FocusedColumn());
    if (column && column->Editable)
        winsys::PostMessage(grid_->Frame()->Handle(), kVSTEditCellMsg, reinterpret_cast<winsys::WPARAM>(node),
                            tree->FocusedColumn());
}

void TVSTEvents::DoDblClick(TVSTStringTree* tree) {
    TVSTNode* node = tree->FocusedNode();
    if (OnDblClick) OnDblClick(RowOf(node), LevelOf(node));
}

void TVSTEvents::DoChange(TVSTStringTree*, TVSTNode* node) {
    if (grid_->Options.ShowCheckBox) grid_->MainViewer()->SyncChecksToSelection();
    if (node && OnChange) OnChange(RowOf(node));
}

void TVSTEvents::DoCreateEditor(TVSTStringTree*, TVSTNode* node, int column, std::unique_ptr<IVTEditLink>& link) {
    link = std::make_unique<TPropertyEditLink>([this](svc::IBusinessObject* row, int level) {
        if (OnDblClick) OnDblClick(row, level);
    });
    if (OnCreateEditor) {
        link.reset();
        OnCreateEditor(RowOf(node), column, link);
    }
}

void TVSTEvents::DoGetText(TVSTStringTree*, TVSTNode* node, int column, QString& text) {
    if (!OnGetText) return;
    std::string s = text.toStdString();
    OnGetText(RowOf(node ? node->Parent : nullptr), RowOf(node), s, column, LevelOf(node));
    text = ToQ(s);
}

void TVSTEvents::DoInitChildren(TVSTStringTree*, TVSTNode* node, uint32_t& count) {
    if (OnInitChildren) OnInitChildren(RowOf(node ? node->Parent : nullptr), RowOf(node), count);
}

void TVSTEvents::DoInitNode(TVSTStringTree*, TVSTNode* parent, TVSTNode* node) {
    if (!OnInitNode) return;
    svc::IBusinessObject* row = RowOf(node);
    bool hasChildren = false;
    OnInitNode(RowOf(parent), row, hasChildren, node->Index, LevelOf(node));
    node->Data = row;
    node->HasChildren = hasChildren;
    node->CheckBox = grid_->Options.ShowCheckBox;
}

// ---- TVSTFuncOptions ----

TVSTFuncOptions::TVSTFuncOptions(TVSTGridViewer* grid) : grid_(grid) {}

void TVSTFuncOptions::SetShowFooter(bool on) {
    ShowFooter = on;
    TVSTStringTree* footer = grid_->vstFooter();
    footer->resize(footer->width(), on ? FooterHeight : 0);
    footer->setVisible(on);
    grid_->Frame()->RecalcScrollRanges();
}

void TVSTFuncOptions::SetShowCheckBox(bool on) {
    ShowCheckBox = on;
    TVSTStringTree* tree = grid_->vstMain();
    tree->CheckSupport = on;
    for (uint32_t i = 0; i < tree->RootNodeCount(); ++i)
        if (TVSTNode* n = tree->Model()->Root(i)) n->CheckBox = on;
    if (on) grid_->Events.HookChange();
    tree->update();
}

void TVSTFuncOptions::SetShowGridLines(bool on) {
    ShowGridLines = on;
    TVSTStringTree* tree = grid_->vstMain();
    if (on) {
        tree->PaintOptions |= poHorzGridLines | poVertGridLines;
    } else {
        tree->PaintOptions &= ~unsigned(poHorzGridLines | poVertGridLines);
    }
    tree->update();
}

void TVSTFuncOptions::SetShowTreeLines(bool on) {
    ShowTreeLines = on;
    TVSTStringTree* tree = grid_->vstMain();
    const unsigned lines = poShowButtons | poShowRoot | poShowTreeLines;
    tree->PaintOptions = on ? tree->PaintOptions | lines : tree->PaintOptions & ~lines;
    tree->update();
}

void TVSTFuncOptions::SetSortable(bool on) {
    Sortable = on;
    TVSTStringTree* tree = grid_->vstMain();
    TVSTMainViewer* main = grid_->MainViewer();
    if (on) {
        if (!tree->OnHeaderClick) tree->OnHeaderClick = [main](TVSTStringTree*, int c, Qt::MouseButton) { main->HeaderClick(c); };
        if (!tree->OnCompareNodes)
            tree->OnCompareNodes = [main](TVSTStringTree*, TVSTNode* a, TVSTNode* b, int c, int& r) {
                main->CompareNodes(a, b, c, r);
            };
    } else {
        tree->OnHeaderClick = nullptr;
        tree->OnCompareNodes = nullptr;
    }
}

void TVSTFuncOptions::SetShowSelectAll(bool on) {
    ShowSelectAll = on;
    if (!ShowCheckBox) return;
    grid_->Frame()->SetShowSelectAll(on, grid_->Colors.HeaderColor);
}

// ---- TVSTColors ----

void TVSTColors::SetFooterColor(vcl::TColor c) {
    TVSTStringTree* footer = grid_->vstFooter();
    footer->Color = c;
    footer->Colors.FocusedSelectionColor = c;
    footer->Colors.FocusedSelectionBorderColor = c;
    footer->Colors.SelectionRectangleBlendColor = c;
    footer->Colors.SelectionRectangleBorderColor = c;
    footer->update();
}

void TVSTColors::SetGridLineColor(vcl::TColor c) {
    grid_->vstMain()->Colors.GridLineColor = c;
    grid_->vstMain()->update();
}

void TVSTColors::SetHeaderColor(vcl::TColor c) {
    HeaderColor = c;
    grid_->Frame()->chkSelectAll->Color = c;
    grid_->Frame()->chkSelectAll->update();
    grid_->vstMain()->update();
}

// ---- TVSTIteator ----

void TVSTIteator::MoveTo(TVSTNode* node) {
    tree_->ClearSelection();
    tree_->SetSelected(node, true);
    tree_->SetFocusedNode(node);
}

void TVSTIteator::First() {
    TVSTNode* first = tree_->GetFirst();
    if (!first) return;
    MoveTo(first);
    tree_->setFocus();
}

bool TVSTIteator::Next() {
    TVSTNode* focused = tree_->FocusedNode();
    if (!focused) {
        First();
        return tree_->GetFirst() != nullptr;
    }
    TVSTNode* next = tree_->GetNextSibling(focused);
    if (!next) return false;
    MoveTo(next);
    return tree_->GetNextSibling(next) != nullptr;
}

bool TVSTIteator::Prior() {
    TVSTNode* focused = tree_->FocusedNode();
    if (!focused) {
        First();
        return tree_->GetFirst() != nullptr;
    }
    TVSTNode* prior = tree_->GetPreviousSibling(focused);
    if (!prior) return false;
    MoveTo(prior);
    return tree_->GetPreviousSibling(prior) != nullptr;
}

svc::IBusinessObject* TVSTIteator::GetCurrentData() { return RowOf(tree_->FocusedNode()); }

// ---- TVSTMainViewer ----

TVSTMainViewer::TVSTMainViewer(TVSTGridViewer* grid, int style) : Style(style), grid_(grid) {
    TVSTStringTree* tree = grid_->vstMain();
    tree->OnBeforeCellPaint = [this](TVSTStringTree*, QPainter& p, TVSTNode* n, int c, const QRect& r) {
        BeforeCellPaint(p, n, c, r);
    };
    tree->OnPaintSelection = [this](TVSTStringTree*, QPainter& p, TVSTNode* n, int c, const QRect& r, bool& h) {
        PaintSelection(p, n, c, r, h);
    };
    tree->OnPaintText = [this](TVSTStringTree* t, TVSTTextStyle& s, TVSTNode* n, int c) { PaintText(t, s, n, c); };
    tree->OnHeaderDraw = [this](TVSTStringTree*, QPainter& p, int c, const QRect& r) { HeaderDraw(p, c, r); };
    tree->OnGetCursor = [this](TVSTStringTree*, int c, Qt::CursorShape& shape) {
        if (TVSTColumn* col = grid_->Columns.GetColumn(c)) shape = col->Cursor;
    };
    tree->OnChecked = [this](TVSTStringTree*, TVSTNode* n) { NodeChecked(n); };
    tree->OnMouseUp = [this](TVSTStringTree*, Qt::MouseButton) { MouseUp(); };
    tree->OnKeyAction = [this](TVSTStringTree*, int key, Qt::KeyboardModifiers mods, bool& d) { KeyAction(key, mods, d); };
}

void TVSTMainViewer::HookRowHandlers() {
    TVSTStringTree* tree = grid_->vstMain();
    if (!grid_->Events.OnInitNode)
        tree->OnInitNode = [this](TVSTStringTree*, TVSTNode* p, TVSTNode* n) { InitNode(p, n); };
    if (!grid_->Events.OnGetText)
        tree->OnGetText = [this](TVSTStringTree*, TVSTNode* n, int c, QString& t) { GetText(n, c, t); };
}

void TVSTMainViewer::BuildColumns() {
    TVSTItemModel* model = grid_->vstMain()->Model();
    try {
        model->ClearColumns();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TVSTMainViewer.BuildColumns]") + e.what());
    }
    for (int i = 0; i < grid_->Columns.Count(); ++i) {
        TVSTColumn* col = grid_->Columns.GetColumn(i);
        TVSTHeaderColumn& h = model->AddColumn();
        h.GlyphBottom = true;
        h.Text = ToQ(col->Caption);
        h.Width = col->Width;
        h.Alignment = col->Alignment;
        h.Color = col->Color;
        h.Hint = ToQ(col->PropName);
    }
    UpdateColumns();
}

// Visibility and the frozen run of every header column; then the rows, or
// nothing when every column is hidden.
void TVSTMainViewer::UpdateColumns() {
    TVSTItemModel* model = grid_->vstMain()->Model();
    bool fixedRun = true;
    int hidden = 0;
    FixedCount = 0;
    for (int i = 0; i < grid_->Columns.Count() && i < model->ColumnCount(); ++i) {
        TVSTColumn* col = grid_->Columns.GetColumn(i);
        model->Column(i).Visible = col->Visible;
        if (!col->Visible) ++hidden;
        fixedRun = fixedRun && col->Fixed;
        model->Column(i).Fixed = fixedRun;
        if (fixedRun) ++FixedCount;
    }
    model->ColumnsChanged();
    if (hidden == grid_->Columns.Count()) {
        ShowNothing();
    } else {
        ShowRows();
    }
}

void TVSTMainViewer::ShowRows() {
    TVSTStringTree* tree = grid_->vstMain();
    tree->SetHeaderVisible(true);
    HookRowHandlers();
    tree->SetRootNodeCount(uint32_t(grid_->DataList.size()));
    // The list may have been refilled with as many rows: read them again.
    tree->ReinitNodes();
    if (grid_->DataList.empty()) grid_->Frame()->ClearRows();
}

void TVSTMainViewer::ShowNothing() {
    TVSTStringTree* tree = grid_->vstMain();
    tree->Clear();
    if (!grid_->Events.OnInitNode) tree->OnInitNode = nullptr;
    if (!grid_->Events.OnGetText) tree->OnGetText = nullptr;
    tree->SetRootNodeCount(0);
    tree->SetHeaderVisible(false);
}

void TVSTMainViewer::InitNode(TVSTNode* parent, TVSTNode* node) {
    if (!parent && node->Index < grid_->DataList.size()) node->Data = grid_->DataList[node->Index];
    node->CheckBox = grid_->Options.ShowCheckBox;
}

void TVSTMainViewer::GetText(TVSTNode* node, int column, QString& text) {
    text.clear();
    if (!node || !node->Data || grid_->DataList.empty()) return;
    TVSTColumn* col = grid_->Columns.GetColumn(column);
    if (!col || col->PropName.empty() || !grid_->ValueObject()) return;
    std::string value;
    try {
        value = PropVariantText(grid_->ValueObject()->GetPropValue(RowOf(node), col->PropName));
    } catch (const std::exception&) {
        return;
    }
    if (col->DataType == 3) {
        std::string lower = winsys::AsciiLower(winsys::Trim(value));
        value = value == "1" || lower == "true" || value == "是" ? "是" : "否";
    }
    text = ToQ(value);
}

void TVSTMainViewer::CompareNodes(TVSTNode* a, TVSTNode* b, int column, int& result) {
    result = 0;
    if (!a || !b || a->Parent || b->Parent || !a->Data || !b->Data) return;
    TVSTColumn* col = grid_->Columns.GetColumn(column);
    if (!col || col->PropName.empty() || !grid_->ValueObject()) return;
    auto read = [&](TVSTNode* n) {
        SortKey k;
        try {
            k.value = grid_->ValueObject()->GetPropValue(RowOf(n), col->PropName);
            if (col->SortType == 0) {
                if (auto c = std::get_if<winsys::Currency>(&k.value)) {
                    k.amount = true, k.money = *c;
                } else if (auto i = std::get_if<int64_t>(&k.value)) {
                    k.amount = true, k.money = winsys::Currency::FromInt(*i);
                } else if (auto d = std::get_if<double>(&k.value)) {
                    k.number = *d;
                } else if (auto s = std::get_if<std::string>(&k.value)) {
                    auto m = winsys::Currency::Parse(*s);
                    if (!m) return k;   // no number: the comparison stays 0
                    k.amount = true, k.money = *m;
                } else {
                    return k;
                }
            } else if (col->SortType == 1) {
                k.text = ToQ(PropVariantText(k.value));
            }
            k.ok = true;
        } catch (const std::exception&) {
        }
        return k;
    };
    // Keys are read once per row and sort; a comparison outside a header
    // sort reads them on the spot.
    auto key = [&](TVSTNode* n) -> SortKey {
        if (sortKeyColumn_ == column && n->Index < sortKeys_.size()) return sortKeys_[n->Index];
        return read(n);
    };
    if (sortKeyColumn_ != column && grid_->vstMain()->RootNodeCount() > 0 && column == SortColumn) {
        sortKeys_.clear();
        sortKeys_.reserve(grid_->vstMain()->RootNodeCount());
        for (uint32_t i = 0; i < grid_->vstMain()->RootNodeCount(); ++i)
            sortKeys_.push_back(read(grid_->vstMain()->Model()->Root(i)));
        sortKeyColumn_ = column;
    }
    SortKey ka = key(a), kb = key(b);
    if (!ka.ok || !kb.ok) return;
    switch (col->SortType) {
        case 0:
            if (ka.amount && kb.amount) {
                result = ka.money < kb.money ? -1 : ka.money > kb.money ? 1 : 0;
            } else {
                double x = ka.amount ? ka.money.ToDouble() : ka.number, y = kb.amount ? kb.money.ToDouble() : kb.number;
                result = x < y ? -1 : x > y ? 1 : 0;
            }
            break;
        case 1:
            result = QString::compare(ka.text, kb.text, Qt::CaseInsensitive);
            break;
        case 2:
            if (grid_->Events.OnCompare)
                grid_->Events.OnCompare(ka.value, kb.value, winsys::AsciiUpper(winsys::Trim(col->PropName)), result);
            break;
        default:
            break;
    }
}

void TVSTMainViewer::HeaderClick(int column) {
    TVSTStringTree* tree = grid_->vstMain();
    if (grid_->Options.ShowCheckBox && column == 0) return;
    TVSTColumn* col = grid_->Columns.GetColumn(column);
    if (!col || col->SortType > 2) return;
    if (SortColumn >= 0 && SortColumn < tree->Model()->ColumnCount()) tree->Model()->Column(SortColumn).ParentColor = true;
    SortAscending = column == SortColumn ? !SortAscending : true;
    SortColumn = column;
    sortKeyColumn_ = -1;
    tree->Sort(column, SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    sortKeys_.clear();
    sortKeyColumn_ = -1;
    if (grid_->Events.OnSort) grid_->Events.OnSort(col, SortAscending);
    SortPropName = col->PropName;
}

void TVSTMainViewer::BeforeCellPaint(QPainter& p, TVSTNode* node, int column, const QRect& cell) {
    TVSTColumn* col = grid_->Columns.GetColumn(column);
    bool editableCol = col && col->Editable;
    switch (Style) {
        case 1:
            if (col) p.fillRect(cell, vcl::ToQColor(col->Color));
            break;
        case 2:
            if (grid_->Editable) {
                p.fillRect(cell, editableCol ? QColor(Qt::white) : QColor(249, 249, 249));
            } else {
                int row = grid_->vstMain()->VisibleIndexOf(node);
                p.fillRect(cell, row % 2 == 1 ? QColor(242, 242, 242) : QColor(Qt::white));
            }
            break;
        case 4:
            p.fillRect(cell, grid_->Editable && !editableCol ? QColor(249, 249, 249) : QColor(Qt::white));
            break;
        default:
            break;
    }
}

void TVSTMainViewer::PaintSelection(QPainter& p, TVSTNode* node, int, const QRect& cell, bool& handled) {
    if (Style != 3 || node != grid_->vstMain()->GetFirstSelected()) return;
    p.fillRect(cell, QColor(208, 234, 213));
    p.setPen(QColor(208, 234, 213));
    p.drawLine(cell.topLeft(), cell.topRight());
    p.drawLine(cell.bottomLeft(), cell.bottomRight());
    handled = true;
}

void TVSTMainViewer::PaintText(TVSTStringTree* tree, TVSTTextStyle& style, TVSTNode* node, int column) {
    if (grid_->Events.OnPaintText) {
        grid_->Events.OnPaintText(tree, style, node, column);
        return;
    }
    bool selected = node && node->Selected;
    switch (Style) {
        case 1:
            if (TVSTColumn* col = grid_->Columns.GetColumn(column)) style.Font = col->Font();
            if (selected) style.Color = Qt::white;
            break;
        case 2:
            style.Font = kit::MakeFont("微软雅黑", 13, true);
            style.Color = selected ? QColor(Qt::white) : QColor(Qt::black);
            break;
        case 3:
            style.Font = kit::MakeFont("微软雅黑", 12, true);
            style.Color = selected ? QColor(51, 51, 51) : QColor(85, 85, 85);
            break;
        default:
            break;
    }
}

void TVSTMainViewer::HeaderDraw(QPainter& p, int, const QRect& r) {
    QColor header = vcl::ToQColor(grid_->Colors.HeaderColor);
    switch (Style) {
        case 3:
            PaintRaisedHeader(p, r, QColor(242, 242, 242), QColor(224, 224, 224));
            break;
        case 4:
            p.fillRect(r, header);
            p.setPen(QColor(236, 237, 241));
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        default:
            p.fillRect(r, header);
            p.setPen(vcl::ToQColor(vcl::clBtnShadow));
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
    }
}

void TVSTMainViewer::SyncChecksToSelection() {
    TVSTStringTree* tree = grid_->vstMain();
    uint32_t checked = 0, count = tree->RootNodeCount();
    for (uint32_t i = 0; i < count; ++i) {
        TVSTNode* n = tree->Model()->Root(i);
        tree->SetCheckState(n, n->Selected ? Qt::Checked : Qt::Unchecked);
        if (n->CheckState == Qt::Checked) ++checked;
    }
    if (tree->SelectedCount() == 1)
        for (uint32_t i = 0; i < count; ++i) {
            TVSTNode* n = tree->Model()->Root(i);
            if (n->CheckState == Qt::Checked && !n->Selected) tree->SetSelected(n, true);
        }
    TITSCheckBox* box = grid_->Frame()->chkSelectAll;
    auto handler = std::move(box->OnClick);
    box->OnClick = nullptr;
    box->SetChecked(count > 0 && checked == count);
    box->OnClick = std::move(handler);
}

void TVSTMainViewer::NodeChecked(TVSTNode* node) {
    if (!grid_->Options.ShowCheckBox || !node) return;
    grid_->vstMain()->SetSelected(node, node->CheckState == Qt::Checked);
}

void TVSTMainViewer::CheckAll(bool checked) {
    TVSTStringTree* tree = grid_->vstMain();
    tree->BeginUpdate();
    for (uint32_t i = 0; i < tree->RootNodeCount(); ++i)
        tree->SetCheckState(tree->Model()->Root(i), checked ? Qt::Checked : Qt::Unchecked);
    tree->EndUpdate();
}

void TVSTMainViewer::MouseUp() {
    if (!grid_->Options.ShowCheckBox) return;
    TVSTStringTree* tree = grid_->vstMain();
    if (TVSTNode* first = tree->GetFirstSelected()) tree->SetCheckState(first, Qt::Checked);
}

void TVSTMainViewer::KeyAction(int key, Qt::KeyboardModifiers mods, bool& doDefault) {
    if (grid_->Options.ShowCheckBox && key == Qt::Key_A && (mods & Qt::ControlModifier)) {
        CheckAll(true);
        doDefault = false;
    }
}

// ---- TVSTGridViewer ----

TVSTGridViewer::TVSTGridViewer(QWidget* parent)
    : Events(this), Colors(this), Options(this), frame_(new TVSTFrame(nullptr)), parent_(parent) {
    if (!parent) {
        delete frame_.data();
        throw std::invalid_argument("AParent can not nil!");
    }
    valueObject_ = svc::Ref<IPropValueObject>(new TPropValueObject());
    mainViewer_ = std::make_unique<TVSTMainViewer>(this, Style);
    footerViewer_ = std::make_unique<TVSTFooterViewer>(this, Style);
    iterator_ = std::make_unique<TVSTIteator>(vstMain());
    summary_ = std::make_unique<TVSTDataSummary>(this);
    Options.FooterHeight = vstFooter()->height();
    Options.SetSortable(true);
    vstMain()->OnClick = [this](TVSTStringTree* t) { Events.DoClick(t); };
    vstMain()->OnCreateEditor = [this](TVSTStringTree* t, TVSTNode* n, int c, std::unique_ptr<IVTEditLink>& l) {
        Events.DoCreateEditor(t, n, c, l);
    };
}

TVSTFrame* TVSTGridViewer::Frame() const { return frame_; }

TVSTGridViewer::~TVSTGridViewer() {
    if (frame_) {
        // Handlers that reach into this object go first.
        vstMain()->OnChange = nullptr;
        vstMain()->OnChecked = nullptr;
        delete frame_.data();
    }
}

TVSTStringTree* TVSTGridViewer::vstMain() const { return frame_->vstMain; }
TVSTStringTree* TVSTGridViewer::vstFooter() const { return frame_->vstFooter; }

void TVSTGridViewer::BuildGrid() {
    {
        ColumnResizeSuspended suspended(vstMain());
        BeginUpdate();
        mainViewer_->BuildColumns();
        footerViewer_->BuildColumns();
        EndUpdate();
    }
    Options.SetShowSelectAll(Options.ShowSelectAll);
    frame_->AlignClient(parent_);
    frame_->RecalcScrollRanges();
}

void TVSTGridViewer::ShowData() {
    ColumnResizeSuspended suspended(vstMain());
    mainViewer_->ShowRows();
    if (Options.ShowFooter) summary_->CalcSummaries();
    footerViewer_->Refresh();
    frame_->RecalcScrollRanges();
}

void TVSTGridViewer::Refresh() {
    vstMain()->update();
    if (Options.ShowFooter) summary_->CalcSummaries();
    footerViewer_->Refresh();
    frame_->RecalcScrollRanges();
}

void TVSTGridViewer::UpdateColumns() {
    mainViewer_->UpdateColumns();
    footerViewer_->UpdateColumns();
    frame_->RecalcScrollRanges();
}

void TVSTGridViewer::BeginUpdate() {
    vstMain()->BeginUpdate();
    vstFooter()->BeginUpdate();
    frame_->ClearRows();
}

void TVSTGridViewer::EndUpdate() {
    vstFooter()->EndUpdate();
    vstMain()->EndUpdate();
}

svc::IBusinessObject* TVSTGridViewer::GetFocusedData() { return RowOf(vstMain()->FocusedNode()); }

const TVSTDataList& TVSTGridViewer::GetSelectedData() {
    selected_.clear();
    for (TVSTNode* n : vstMain()->GetSelectedNodes()) selected_.push_back(RowOf(n));
    return selected_;
}

svc::IBusinessObject* TVSTGridViewer::FocusChosenRow() {
    TVSTStringTree* tree = vstMain();
    TVSTNode* focused = tree->FocusedNode();
    if (focused && focused->Selected) return RowOf(focused);
    // A tick selects a row without moving the focus: the focus may still
    // stand on a row the clerk has unticked since.
    TVSTNode* chosen = tree->GetFirstSelected();
    if (!chosen) return nullptr;
    tree->SetFocusedNode(chosen);
    return RowOf(chosen);
}

const TVSTDataList& TVSTGridViewer::GetCheckedData() {
    checked_.clear();
    if (!Options.ShowCheckBox) return checked_;
    TVSTStringTree* tree = vstMain();
    for (uint32_t i = 0; i < tree->RootNodeCount(); ++i) {
        TVSTNode* n = tree->Model()->Root(i);
        if (n->CheckState == Qt::Checked) checked_.push_back(RowOf(n));
    }
    return checked_;
}

TVSTColumn* TVSTGridViewer::GetFocusedColumn() { return Columns.GetColumn(vstMain()->FocusedColumn()); }

std::string TVSTGridViewer::GetBookmark() {
    mainViewer_->Bookmark = vstMain()->GetFirstSelected();
    return "Bookmark";
}

void TVSTGridViewer::GotoBookmark() {
    TVSTStringTree* tree = vstMain();
    TVSTNode* node = mainViewer_->Bookmark;
    if (!tree->IsNodeOfTree(node)) return;
    auto change = std::move(tree->OnChange);
    auto focusChanging = std::move(tree->OnFocusChanging);
    tree->OnChange = nullptr;
    tree->OnFocusChanging = nullptr;
    tree->ClearSelection();
    tree->SetSelected(node, true);
    tree->SetFocusedNode(node);
    tree->setFocus();
    if (Options.ShowCheckBox) tree->SetCheckState(node, Qt::Checked);
    tree->OnChange = std::move(change);
    tree->OnFocusChanging = std::move(focusChanging);
}

int TVSTGridViewer::GetRowHeight() { return vstMain()->DefaultNodeHeight(); }

void TVSTGridViewer::SetRowHeight(int h) {
    vstMain()->SetDefaultNodeHeight(h);
    frame_->RangeBar1->SetIncrement(h);
}

void TVSTGridViewer::SetHeaderHeight(int h) {
    vstMain()->SetHeaderHeight(h);
    frame_->RecalcScrollRanges();
}

void TVSTGridViewer::SetFooterHeight(int h) {
    vstFooter()->SetDefaultNodeHeight(h);
    vstFooter()->resize(vstFooter()->width(), h + 2);
    Options.FooterHeight = h + 2;
    frame_->RecalcScrollRanges();
}

void TVSTGridViewer::SetValueObject(IPropValueObject* value) { valueObject_ = svc::Ref<IPropValueObject>(value); }

void TVSTGridViewer::ApplyStyle(int style) {
    if (style < 2 || style > 4) return;
    Style = style;
    mainViewer_->Style = style;
    footerViewer_->Style = style;
    SetHeaderHeight(36);
    TVSTStringTree* tree = vstMain();
    static const vcl::TColor kHeader[] = {vcl::RGB(242, 242, 242), vcl::RGB(224, 224, 224), vcl::RGB(244, 246, 249)};
    static const vcl::TColor kFooter[] = {vcl::RGB(255, 254, 244), vcl::RGB(247, 247, 247), vcl::RGB(240, 240, 240)};
    static const vcl::TColor kGrid[] = {vcl::RGB(224, 224, 224), vcl::RGB(214, 212, 214), vcl::RGB(236, 237, 241)};
    const size_t i = size_t(style - 2);
    Colors.SetHeaderColor(kHeader[i]);
    SetRowHeight(36);
    SetFooterHeight(36);
    Colors.SetFooterColor(kFooter[i]);
    Colors.SetGridLineColor(kGrid[i]);
    tree->HeaderFont = kit::MakeFont("微软雅黑", 13, true);
    if (style == 3) {
        const vcl::TColor sel = vcl::RGB(225, 241, 221);
        tree->Colors.FocusedSelectionColor = tree->Colors.UnfocusedSelectionColor = sel;
        tree->Colors.FocusedSelectionBorderColor = tree->Colors.UnfocusedSelectionBorderColor = sel;
        tree->Colors.BorderColor = vcl::RGB(224, 224, 224);
        tree->Colors.SelectionRectangleBorderColor = sel;
    } else if (style == 4) {
        const vcl::TColor sel = vcl::RGB(51, 153, 255);
        tree->Colors.FocusedSelectionColor = tree->Colors.UnfocusedSelectionColor = sel;
        tree->Colors.FocusedSelectionBorderColor = tree->Colors.UnfocusedSelectionBorderColor = sel;
        tree->Colors.DropMarkColor = tree->Colors.DropTargetColor = tree->Colors.DropTargetBorderColor = sel;
        tree->Colors.BorderColor = vcl::RGB(255, 0, 0);
        tree->ShowBorder = false;
        Options.SetShowGridLines(true);
    }
    tree->update();
}

int TVSTGridViewer::GetDataSetAndColInfo(std::string& propName, bool& ascending) {
    svcbase::MethodTrace t("TVSTGridViewer.GetDataSetAndColInfo");
    try {
        propName = mainViewer_->SortPropName;
        ascending = mainViewer_->SortAscending;
        return 0;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        return -1;
    }
}

void TVSTGridViewer::EndEdit() { vstMain()->EndEditNode(); }

}  // namespace viewfw
