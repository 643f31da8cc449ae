// The views' string tree: painting of the rows in view, header, selection,
// keys, offsets and the hosted in-cell editor.
#include "subapp/views/framework/vst_tree.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"

namespace viewfw {

namespace {
// Besides CheckBoxRect, the width measuring counts this size: 2 + 13 + 4 = 19 pixels come off the
// text of a row with a check box. The tick in PaintCell is drawn at fixed offsets inside the box,
// so another size here needs other tick points there.
constexpr int kCheckSize = 13;
// Counted to each side of a column's right edge, both ends included: an edge at x 100 is caught
// from 96 to 104.
constexpr int kResizeZone = 4;
// The floor for a width dragged by hand and for each visible column in SharedWidths. It also keeps
// a dragged column wide enough to be caught again.
constexpr int kMinColumnWidth = 10;
// Rows measured when the rows or columns change: those in view and as many
// again below them, at least kFitRowsAtLeast (a tree not laid out yet has
// no height), at most kFitRowsMeasured; others as they come into view.
constexpr int kFitRowsMeasured = 400;
constexpr int kFitRowsAtLeast = 40;
}  // namespace

// The dark lines run along the last pixel column and row of the rectangle. The white ones are
// drawn afterwards and stop one pixel short, so the top right and bottom left corners stay dark.
void PaintRaisedHeader(QPainter& p, const QRect& r, const QColor& fill, const QColor& line) {
    p.fillRect(r, fill);
    p.setPen(line);
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
}

// The model's callbacks are forwarded by lambdas that test the tree's own callback at each call,
// so the owner may set or replace one after construction. An unset callback leaves what the model
// passed in as it was. The model is a child object of the tree and is freed with it.
TVSTStringTree::TVSTStringTree(QWidget* parent) : QWidget(parent), model_(new TVSTItemModel(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt clears nothing behind an opaque widget, so paintEvent must cover the whole rectangle
    // itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(kit::MakeFont("微软雅黑", 9));
    HeaderFont = font();
    model_->OnInitNode = [this](TVSTNode* parentNode, TVSTNode* node) {
        if (OnInitNode) OnInitNode(this, parentNode, node);
    };
    model_->OnInitChildren = [this](TVSTNode* node, uint32_t& count) {
        if (OnInitChildren) OnInitChildren(this, node, count);
    };
    model_->OnGetText = [this](TVSTNode* node, int column, QString& text) {
        if (OnGetText) OnGetText(this, node, column, text);
    };
    model_->OnCompareNodes = [this](TVSTNode* a, TVSTNode* b, int column, int& result) {
        if (OnCompareNodes) OnCompareNodes(this, a, b, column, result);
    };
    model_->OnChecked = [this](TVSTNode* node) {
        update();
        if (OnChecked) OnChecked(this, node);
    };
    // Rows that go take the focus, the anchor and an open editor with them.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The signal comes before the nodes go, so the edit link can still reach its node while it
        // cancels. Only then are the pointers dropped.
        CancelEditNode();
        focusedNode_ = anchorNode_ = nullptr;
        selectedCount_ = 0;
    });
    connect(model_, &TVSTItemModel::structureChanged, this, [this] {
        // The new generation makes GetFirstSelected look again. The count is then taken afresh
        // from the nodes, because selected nodes may have gone without passing through
        // SetSelectedQuiet. The walk visits every node, children included, so its cost grows with
        // the size of the tree.
        ++selectionGen_;
        selectedCount_ = 0;
        for (TVSTNode* n = model_->RootNodeCount() ? model_->GetFirst() : nullptr; n; n = model_->GetNext(n))
            if (n->Selected) ++selectedCount_;
        QueueFit();
        ClampOffsets();
        update();
    });
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] {
        // While fitting_ is set, the change comes from widths the fit has just assigned. Queuing
        // another fit for it would make each fit schedule the next. The bar is updated before the
        // clamp because its being shown changes RowsBottom, which the vertical limit depends on.
        if (!fitting_) QueueFit();
        UpdateHorzScrollBar();
        ClampOffsets();
        update();
    });
    // The window handle looks WindowProc up at each message, so an owner can put its own procedure
    // there and pass on to DefaultWindowProc what it does not handle. With an empty WindowProc the
    // answer is 0.
    WindowProc = [this](uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) { return DefaultWindowProc(msg, w, l); };
    handle_ = winsys::CreateWindowHandle("TVirtualStringTree", "", [this](winsys::HWND, uint32_t msg, winsys::WPARAM w,
                                                                           winsys::LPARAM l) -> winsys::LRESULT {
        return WindowProc ? WindowProc(msg, w, l) : 0;
    });
}

// The handle goes first because its messages end in editLink_. Both links are then freed directly,
// with neither EndEdit nor CancelEdit called on them.
TVSTStringTree::~TVSTStringTree() {
    winsys::DestroyWindowHandle(handle_);
    editLink_.reset();
    retiredLink_.reset();
}

// Messages sent to the tree's handle are offered to the open editor, if there is one. The answer
// is 0 in either case.
winsys::LRESULT TVSTStringTree::DefaultWindowProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (editLink_) editLink_->ProcessMessage(msg, wParam, lParam);
    return 0;
}

// ---- rows ----

void TVSTStringTree::SetRootNodeCount(uint32_t n) {
    model_->SetRootNodeCount(n);
    update();
}

void TVSTStringTree::ReinitNodes() { model_->ReinitRoots(); }

void TVSTStringTree::Clear() {
    model_->Clear();
    // Assigned directly, not through SetOffsetXY, so this step itself calls no OnScroll.
    offsetY_ = 0;
    update();
}

// Flattens the tree into the list of rows that can be scrolled to, in pre-order, leaving out what
// lies under collapsed nodes. Three top-level nodes, the second expanded with two children, give
// five entries. The list stands until the model's generation or expandGen_ moves, so code that
// changes Expanded must also raise expandGen_, as Expand does.
void TVSTStringTree::RebuildVisible() {
    if (visibleGen_ == model_->Generation() && builtExpandGen_ == expandGen_) return;
    visible_.clear();
    visible_.reserve(model_->RootNodeCount());
    std::function<void(TVSTNode*)> add = [&](TVSTNode* n) {
        visible_.push_back(n);
        if (n->Expanded && model_->ChildCount(n) > 0)
            for (uint32_t i = 0; i < n->Children.size(); ++i) add(model_->Child(n, i));
    };
    for (uint32_t i = 0; i < model_->RootNodeCount(); ++i) {
        TVSTNode* n = model_->Root(i);
        if (n->Expanded) {
            add(n);
        } else {
            visible_.push_back(n);
        }
    }
    // Both stamps are read after the build: if reaching children moved the generation on the way,
    // the finished list still counts as current.
    visibleGen_ = model_->Generation();
    builtExpandGen_ = expandGen_;
}

int TVSTStringTree::VisibleRowCount() {
    RebuildVisible();
    return int(visible_.size());
}

// The list may hold nodes not yet initialised, so a row is initialised here, when it is first
// asked for. An index outside the list gives nullptr, which lets NodeAt pass on whatever row it
// computes.
TVSTNode* TVSTStringTree::VisibleRow(int index) {
    RebuildVisible();
    return index >= 0 && index < int(visible_.size()) ? model_->Init(visible_[size_t(index)]) : nullptr;
}

int TVSTStringTree::VisibleIndexOf(TVSTNode* node) {
    if (!node) return -1;
    RebuildVisible();
    // A quick try before the search: a top-level node's row equals its Index as long as no node
    // above it is expanded. The pointer is compared, so a wrong guess does no harm. If node 2
    // shows three children, node 5 is at row 8, entry 5 is another node, and the search below
    // finds it.
    if (!node->Parent && node->Index < visible_.size() && visible_[node->Index] == node) return int(node->Index);
    auto it = std::find(visible_.begin(), visible_.end(), node);
    return it == visible_.end() ? -1 : int(it - visible_.begin());
}

// The node is only compared by address and not read, so a pointer kept from earlier can be asked
// about even after its node is gone. The rows on show are tried first. The full walk then covers
// the nodes under collapsed parents.
bool TVSTStringTree::IsNodeOfTree(const TVSTNode* node) {
    if (!node) return false;
    RebuildVisible();
    if (std::find(visible_.begin(), visible_.end(), node) != visible_.end()) return true;
    for (TVSTNode* n = model_->GetFirst(); n; n = model_->GetNext(n))
        if (n == node) return true;
    return false;
}

// A node without children refuses to expand, and asking for the state it already has calls
// nothing. The offsets are clamped before the callbacks, so the owner sees them settled. Focus and
// selection are left as they are, also when they sit on rows that a collapse hides.
void TVSTStringTree::Expand(TVSTNode* node, bool expanded) {
    if (!node || node->Expanded == expanded) return;
    if (expanded && model_->ChildCount(node) == 0) return;
    node->Expanded = expanded;
    ++expandGen_;
    ClampOffsets();
    update();
    if (expanded && OnExpanded) OnExpanded(this, node);
    if (!expanded && OnCollapsed) OnCollapsed(this, node);
}

TVSTNode* TVSTStringTree::NodeAt(QPoint p) {
    if (p.y() < RowsTop() || p.y() >= RowsBottom()) return nullptr;
    // offsetY_ is zero or negative, so the sum cannot be negative here and the division rounds
    // down. With rows 20 high, offsetY_ -30 and a point 15 below RowsTop, (15 + 30) / 20 gives row
    // 2, which is drawn from 10 to 29.
    int row = (p.y() - RowsTop() - offsetY_) / nodeHeight_;
    return VisibleRow(row);
}

// Each call rebuilds the one shared layout_ and returns a reference to it, so a loop over the
// result must not call anything that calls Layout again. Widths 50, 80 and 100 with the first
// column fixed and offsetX_ -30 give the lefts 0, 20 and 100.
const std::vector<TVSTStringTree::ColumnPos>& TVSTStringTree::Layout() {
    layout_.clear();
    int natural = 0;
    bool frozenRun = true;
    for (int c = 0; c < model_->ColumnCount(); ++c) {
        const TVSTHeaderColumn& col = model_->Column(c);
        if (!col.Visible) continue;
        // Only the unbroken run of fixed columns at the left stays in place. A fixed column behind
        // one that scrolls will scroll too. Hidden columns are skipped before this test and do not
        // end the run.
        bool frozen = frozenRun && col.Fixed;
        if (!frozen) frozenRun = false;
        layout_.push_back({c, frozen ? natural : natural + offsetX_, col.Width, frozen});
        natural += col.Width;
    }
    return layout_;
}

// The frozen columns stand first in the layout, so the last one found gives the right edge of the
// whole block, or 0 when there is none.
int TVSTStringTree::FrozenRight() {
    int right = 0;
    for (auto& c : Layout())
        if (c.frozen) right = c.left + c.width;
    return right;
}

int TVSTStringTree::ColumnAt(int x) {
    int frozenRight = FrozenRight();
    for (auto& c : Layout()) {
        // Scrolled columns slide underneath the frozen block. A point inside the block belongs to
        // the frozen column on top, even where a scrolled one has the same x.
        if (!c.frozen && x < frozenRight) continue;
        if (x >= c.left && x < c.left + c.width) return c.column;
    }
    return -1;
}

int TVSTStringTree::ColumnLeft(int column) {
    for (auto& c : Layout())
        if (c.column == column) return c.left;
    return -1;
}

bool TVSTStringTree::IsColumnFrozen(int column) {
    for (auto& c : Layout())
        if (c.column == column) return c.frozen;
    return false;
}

int TVSTStringTree::ContentWidth() {
    int w = 0;
    for (int c = 0; c < model_->ColumnCount(); ++c)
        if (model_->Column(c).Visible) w += model_->Column(c).Width;
    return w;
}

int TVSTStringTree::ContentHeight() { return VisibleRowCount() * nodeHeight_; }

// ---- columns that follow their text ----

bool TVSTStringTree::UserSized(int column) const {
    return column >= 0 && size_t(column) < userSized_.size() && userSized_[size_t(column)];
}

// Gives the width that shows the header text and the texts of the given rows uncut, or MinWidth if
// that is larger. A 40 pixel text with a TextMargin of 4 needs 40 + 8 + 1 = 49. Rows outside the
// list are ignored, and a hidden or unknown column needs 0. Measuring initialises the rows it
// reads.
int TVSTStringTree::NeededWidth(int column, int firstRow, int rowCount) {
    if (column < 0 || column >= model_->ColumnCount() || !model_->Column(column).Visible) return 0;
    const TVSTHeaderColumn& col = model_->Column(column);
    int need = 0;
    if (headerVisible_ && !col.Text.isEmpty())
        need = QFontMetrics(HeaderFont).horizontalAdvance(col.Text) + 2 * TextMargin + 1;
    const int rows = VisibleRowCount();
    const int last = std::min(rows, firstRow + rowCount);
    for (int i = std::max(0, firstRow); i < last; ++i) {
        TVSTNode* node = VisibleRow(i);
        if (!node) continue;
        int left = 0;
        if (column == MainColumn) {
            left = ContentLeft(node, column);
            if (CheckSupport && node->CheckBox) left += 2 + kCheckSize + 4;
        }
        const QString text = model_->Text(node, column);
        if (text.isEmpty()) {
            // Even without text, the main column must keep room for the indent and the check box.
            need = std::max(need, left);
            continue;
        }
        TVSTTextStyle style{font(), vcl::ToQColor(vcl::clWindowText)};
        // The owner is asked for the font, since a bold row is wider. OnPaintText is therefore
        // also called outside painting, and a handler must not count on a paint being under way.
        if (OnPaintText) OnPaintText(this, style, node, column);
        // The line between cells takes the last pixel.
        need = std::max(need, left + QFontMetrics(style.Font).horizontalAdvance(text) + 2 * TextMargin + 1);
    }
    return std::max(need, col.MinWidth);
}

// Widens columns to their text and never narrows them. Columns sized by hand are left out. A
// partner with the same number of columns is measured as well, and both trees get the larger
// width: at width 50 with needs of 72 here and 80 there, both end at 80. The result is true only
// if a width changed in either tree.
bool TVSTStringTree::FitColumnsFrom(int firstRow, int rowCount) {
    if (!FitColumnsToText || fitting_) return false;
    // A tree whose partner shares out the width leaves the widths to it.
    if (WidthPartner && WidthPartner->SharesColumnWidths()) {
        WidthPartner->ApplySharedWidths();
        return false;
    }
    // The marks for hand-sized columns go by position, so they are all dropped when the number of
    // columns no longer matches.
    if (userSized_.size() != size_t(model_->ColumnCount())) userSized_.assign(size_t(model_->ColumnCount()), false);
    TVSTStringTree* partner =
        WidthPartner && WidthPartner->model_->ColumnCount() == model_->ColumnCount() ? WidthPartner : nullptr;
    std::vector<int> widened;
    for (int c = 0; c < model_->ColumnCount(); ++c) {
        if (!model_->Column(c).Visible || UserSized(c)) continue;
        int need = NeededWidth(c, firstRow, rowCount);
        if (partner) need = std::max(need, partner->NeededWidth(c, 0, kFitRowsMeasured));
        if (need > model_->Column(c).Width) {
            model_->Column(c).Width = need;
            widened.push_back(c);
        }
        if (partner && partner->model_->Column(c).Width != model_->Column(c).Width) {
            partner->model_->Column(c).Width = model_->Column(c).Width;
            if (std::find(widened.begin(), widened.end(), c) == widened.end()) widened.push_back(c);
        }
    }
    if (widened.empty()) return false;
    // Set on both trees while the widths are announced, because the headerDataChanged handler
    // would otherwise queue a new fit. The flags are down again before OnColumnResize runs.
    fitting_ = true;
    if (partner) partner->fitting_ = true;
    model_->ColumnsChanged();
    if (partner) partner->model_->ColumnsChanged();
    fitting_ = false;
    if (partner) partner->fitting_ = false;
    // The owner keeps its bars and other trees in step as after a drag.
    for (int c : widened)
        if (OnColumnResize) OnColumnResize(this, c);
    update();
    if (partner) partner->update();
    return true;
}

void TVSTStringTree::QueueFit() {
    // The texts are read once the owner's change is done (its rows may point
    // at what it is about to replace while it tells the tree), as a paint reads them.
    if (fitQueued_ || !FitColumnsToText) return;
    // However many requests arrive before the timer fires, one fit answers them. The flag drops
    // before the fit starts, so a request made during the fit is queued anew. The timer is bound
    // to this tree and dies with it.
    fitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        fitQueued_ = false;
        FitColumnWidthsToText();
    });
}

// With designed widths the room is shared out and the result is false, whatever changed. Only the
// widening path reports a change.
bool TVSTStringTree::FitColumnWidthsToText() {
    if (!designed_.empty()) {
        ApplySharedWidths();
        return false;
    }
    // Not the page's first four hundred rows: a thousand-row page of twenty
    // columns took a third of a second to measure that far (the persons'
    // list after a save), and the clerk sees a screenful.
    const int height = std::max(1, nodeHeight_);
    const int inView = std::max(0, RowsBottom() - RowsTop()) / height + 2;
    // Measuring starts at the first row in view. Rows 20 high in an area of 600 give inView 32, so
    // 64 rows are measured. A tree without height gives inView 2, which is raised to 40 rows.
    return FitColumnsFrom(std::max(0, -offsetY_ / height), std::clamp(2 * inView, kFitRowsAtLeast, kFitRowsMeasured));
}

// Spreads the room over the visible columns in proportion to their designed widths, but keeps each
// at its least width. Widths of 100, 50 and 50 in a room of 400 become 200, 100 and 100. Lists of
// unequal length return the designed widths unchanged, and hidden columns keep theirs.
std::vector<int> TVSTStringTree::SharedWidths(const std::vector<int>& designed, const std::vector<int>& least,
                                              const std::vector<bool>& visible, int room) {
    std::vector<int> out = designed;
    const size_t n = designed.size();
    if (least.size() != n || visible.size() != n) return out;
    // A column is never narrower than its text.
    long long total = 0, slack = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!visible[i]) continue;
        out[i] = std::max({designed[i], least[i], kMinColumnWidth});
        total += out[i];
        // Slack is what the columns can give up together before one of them would fall below its
        // least width or kMinColumnWidth.
        slack += out[i] - std::max(least[i], kMinColumnWidth);
    }
    if (total <= 0 || room <= 0 || total == room) return out;
    if (total < room) {
        long long given = 0;
        size_t lastVisible = n;
        for (size_t i = 0; i < n; ++i) {
            if (!visible[i]) continue;
            out[i] = int(out[i] * room / total);
            given += out[i];
            lastVisible = i;
        }
        // The divisions round down, so the last visible column takes the rest. Three columns of 10
        // in a room of 100 get 33 each, and the last is raised to 34.
        if (lastVisible < n) out[lastVisible] += int(room - given);
        return out;
    }
    // Every visible column is already at its least width, so the total stays wider than the room
    // and the tree scrolls sideways.
    if (slack <= 0) return out;
    const long long excess = std::min(total - room, slack);
    long long taken = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!visible[i]) continue;
        const long long own = out[i] - std::max(least[i], kMinColumnWidth);
        // Rounded up, so that the columns end inside the room.
        long long cut = (own * excess + slack - 1) / slack;
        // The cut is held to the column's own slack and to what is still to be taken, since
        // rounding up could overshoot. Widths 100, 50, 50 with a least width of 40 each and a room
        // of 150 have slack 80 and excess 50. The cuts are 38, 7 and then 5 instead of 7, which
        // leaves 62, 43 and 45.
        cut = std::min({cut, own, excess - taken});
        out[i] -= int(cut);
        taken += cut;
    }
    return out;
}

// A list that is not empty switches the tree from widening single columns to sharing its width,
// and an empty one switches it back. ApplySharedWidths ignores a list whose length differs from
// the number of columns.
void TVSTStringTree::ShareColumnWidths(std::vector<int> designed) {
    designed_ = std::move(designed);
    QueueFit();
}

void TVSTStringTree::ApplySharedWidths() {
    // The owner's answer to the change (its bars, a resize) comes back here
    // while this runs: the widths of the first call stand.
    if (designed_.empty() || fitting_ || sharing_ || !FitColumnsToText) return;
    // Clears sharing_ on every way out, the early returns included. The flag is still up while
    // OnColumnResize runs at the end, so a handler that leads back here returns at the test above.
    struct Hold {
        bool& flag;
        explicit Hold(bool& f) : flag(f) { flag = true; }
        ~Hold() { flag = false; }
    } hold(sharing_);
    const int n = model_->ColumnCount();
    if (int(designed_.size()) != n) return;
    if (userSized_.size() != size_t(n)) userSized_.assign(size_t(n), false);
    TVSTStringTree* partner =
        WidthPartner && WidthPartner->model_->ColumnCount() == n && !WidthPartner->fitting_ ? WidthPartner : nullptr;
    std::vector<int> least(size_t(n), 0);
    std::vector<bool> visible(size_t(n), false);
    for (int c = 0; c < n; ++c) {
        visible[size_t(c)] = model_->Column(c).Visible;
        least[size_t(c)] = std::max(NeededWidth(c, 0, kFitRowsMeasured), model_->Column(c).MinWidth);
        if (partner) least[size_t(c)] = std::max(least[size_t(c)], partner->NeededWidth(c, 0, kFitRowsMeasured));
        // A column sized by hand keeps the width given.
        if (UserSized(c)) least[size_t(c)] = model_->Column(c).Width;
    }
    std::vector<int> designed = designed_;
    for (int c = 0; c < n; ++c)
        if (UserSized(c)) designed[size_t(c)] = model_->Column(c).Width;
    // The border takes one pixel at each side.
    const int room = width() - (ShowBorder ? 2 : 0);
    const std::vector<int> widths = SharedWidths(designed, least, visible, room);
    std::vector<int> changed;
    for (int c = 0; c < n; ++c) {
        // The partner's difference is noted before its width is overwritten. A column that was
        // wrong only in the partner thus still counts as changed and is announced.
        const bool partnerDiffers = partner && partner->model_->Column(c).Width != widths[size_t(c)];
        if (partner) partner->model_->Column(c).Width = widths[size_t(c)];
        if (model_->Column(c).Width == widths[size_t(c)] && !partnerDiffers) continue;
        model_->Column(c).Width = widths[size_t(c)];
        changed.push_back(c);
    }
    if (changed.empty()) return;
    fitting_ = true;
    if (partner) partner->fitting_ = true;
    model_->ColumnsChanged();
    if (partner) partner->model_->ColumnsChanged();
    fitting_ = false;
    if (partner) partner->fitting_ = false;
    UpdateHorzScrollBar();
    ClampOffsets();
    update();
    if (partner) partner->update();
    // The owner keeps its bars in step, as after a drag.
    for (int c : changed)
        if (OnColumnResize) OnColumnResize(this, c);
}

// The rectangle may lie outside the view, since only the offsets are applied and nothing is
// clipped. A node that is not among the visible rows gives a null rectangle, and a hidden or
// unknown column gives the whole row.
QRect TVSTStringTree::CellRect(TVSTNode* node, int column) {
    int row = VisibleIndexOf(node);
    if (row < 0) return {};
    int y = RowsTop() + offsetY_ + row * nodeHeight_;
    for (auto& c : Layout())
        if (c.column == column) return QRect(c.left, y, c.width, nodeHeight_);
    return QRect(0, y, width(), nodeHeight_);
}

// ---- offsets ----

int TVSTStringTree::RowsBottom() const { return hbarShown_ ? std::max(0, height() - hbar_->height()) : height(); }

void TVSTStringTree::SetHorzScrollBar(bool on) {
    if (on == (hbar_ != nullptr)) return;
    if (on) {
        hbar_ = new QScrollBar(Qt::Horizontal, this);
        hbar_->setObjectName(objectName().isEmpty() ? QStringLiteral("hbar") : objectName() + QStringLiteral("HBar"));
        hbar_->hide();
        // The bar counts from 0 upwards while the offset counts from 0 downwards, so value and
        // offset differ in sign throughout.
        connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) { SetOffsetX(-v); });
    } else {
        delete hbar_;
        hbar_ = nullptr;
        // RowsBottom reads the bar's height while this flag is set, so it must drop before the
        // offsets are clamped below.
        hbarShown_ = false;
    }
    UpdateHorzScrollBar();
    ClampOffsets();
    update();
}

void TVSTStringTree::UpdateHorzScrollBar() {
    if (!hbar_) return;
    const int content = ContentWidth();
    hbarShown_ = content > width();
    if (!hbarShown_) {
        hbar_->hide();
        return;
    }
    const int h = hbar_->sizeHint().height();
    hbar_->setGeometry(0, height() - h, width(), h);
    // setRange and setValue can emit valueChanged, which would come back through SetOffsetX in the
    // middle of the update. With content of 900 in a width of 600 the range is 0 to 300, and the
    // right end matches offset -300.
    const QSignalBlocker quiet(hbar_);
    hbar_->setRange(0, content - width());
    hbar_->setPageStep(width());
    hbar_->setSingleStep(std::max(1, nodeHeight_));
    hbar_->setValue(-offsetX_);
    hbar_->show();
    hbar_->raise();
}

// Brings the offsets back into range after the size, the rows or the columns have changed. Offsets
// run from a negative limit up to 0: rows 800 high in an area of 500 allow -300, so -400 becomes
// -300. Content that fits allows only 0.
void TVSTStringTree::ClampOffsets() {
    int minX = std::min(0, width() - ContentWidth());
    int minY = std::min(0, RowsBottom() - RowsTop() - ContentHeight());
    int x = std::clamp(offsetX_, minX, 0), y = std::clamp(offsetY_, minY, 0);
    if (x != offsetX_ || y != offsetY_) SetOffsetXY(x, y);
}

// Scrolling goes through here: the target is clamped, the bar follows without signalling back, an
// open editor moves with its cell, and OnScroll gets the distance really moved. Nothing is called
// when the clamped offsets equal the old ones.
void TVSTStringTree::SetOffsetXY(int x, int y) {
    x = std::clamp(x, std::min(0, width() - ContentWidth()), 0);
    y = std::clamp(y, std::min(0, RowsBottom() - RowsTop() - ContentHeight()), 0);
    int dx = x - offsetX_, dy = y - offsetY_;
    if (dx == 0 && dy == 0) return;
    offsetX_ = x;
    offsetY_ = y;
    if (hbar_ && hbar_->value() != -x) {
        const QSignalBlocker quiet(hbar_);
        hbar_->setValue(-x);
    }
    if (editLink_ && editNode_) editLink_->SetBounds(CellRect(editNode_, editColumn_));
    update();
    if (OnScroll) OnScroll(this, dx, dy);
}

void TVSTStringTree::SetOffsetX(int x) { SetOffsetXY(x, offsetY_); }
void TVSTStringTree::SetOffsetY(int y) { SetOffsetXY(offsetX_, y); }

// Scrolls no further than needed. A row above the view is brought to the top edge, and one below
// it to the bottom edge. With an area of 300, offset 0 and a row 20 high at 400, the offset
// becomes 300 - 400 - 20 = -120.
void TVSTStringTree::ScrollIntoView(TVSTNode* node) {
    int row = VisibleIndexOf(node);
    if (row < 0) return;
    int top = row * nodeHeight_, rows = RowsBottom() - RowsTop();
    if (top + offsetY_ < 0) {
        SetOffsetY(-top);
    } else if (top + nodeHeight_ + offsetY_ > rows) {
        SetOffsetY(rows - top - nodeHeight_);
    }
}

void TVSTStringTree::SetDefaultNodeHeight(int h) {
    // The height is a divisor in the row arithmetic, so it must not reach 0.
    nodeHeight_ = std::max(1, h);
    ClampOffsets();
    update();
}

void TVSTStringTree::SetHeaderVisible(bool v) {
    headerVisible_ = v;
    ClampOffsets();
    update();
}

void TVSTStringTree::SetHeaderHeight(int h) {
    headerHeight_ = std::max(0, h);
    ClampOffsets();
    update();
}

void TVSTStringTree::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Shared widths depend on the width of the tree, so they are worked out again after a resize.
    // Widths that only follow the text do not.
    if (SharesColumnWidths()) QueueFit();
    UpdateHorzScrollBar();
    ClampOffsets();
}

// ---- focus and selection ----

bool TVSTStringTree::SetFocusedNode(TVSTNode* node) {
    // Focusing the node that already has the focus succeeds without any callback.
    if (node == focusedNode_) return true;
    bool allowed = true;
    // The owner is asked before anything changes. A refusal leaves focus, editor and offsets
    // alone, and callers take the false result as a sign to leave the selection alone too.
    if (OnFocusChanging) OnFocusChanging(this, focusedNode_, node, focusedColumn_, focusedColumn_, allowed);
    if (!allowed) return false;
    if (IsEditing()) EndEditNode();
    focusedNode_ = node;
    if (node) ScrollIntoView(node);
    update();
    if (OnFocusChanged) OnFocusChanged(this, node, focusedColumn_);
    return true;
}

bool TVSTStringTree::SetFocusedColumn(int column) {
    if (column == focusedColumn_) return true;
    bool allowed = true;
    if (OnFocusChanging) OnFocusChanging(this, focusedNode_, focusedNode_, focusedColumn_, column, allowed);
    if (!allowed) return false;
    if (IsEditing()) EndEditNode();
    focusedColumn_ = column;
    update();
    if (OnFocusChanged) OnFocusChanged(this, focusedNode_, column);
    return true;
}

// Keeps selectedCount_ and selectionGen_ in step with the flag on the node. The walks that stop
// once the count is 0 and the remembered first selected node rely on this, so setting Selected
// directly would upset them. It neither repaints nor notifies. Callers follow it with DoChange.
void TVSTStringTree::SetSelectedQuiet(TVSTNode* node, bool selected) {
    if (!node || node->Selected == selected) return;
    node->Selected = selected;
    selected ? ++selectedCount_ : --selectedCount_;
    ++selectionGen_;
}

void TVSTStringTree::DoChange(TVSTNode* node) {
    update();
    // Inside an update the owner hears of the changes once, at its end.
    if (updateCount_ > 0) {
        changePending_ = true;
        return;
    }
    if (OnChange) OnChange(this, node);
}

// Without MultiSelect, selecting a node first clears the old selection, and ClearSelection reports
// that by itself. Outside an update the owner then gets two OnChange calls, the first with nullptr
// and the second with the node.
void TVSTStringTree::SetSelected(TVSTNode* node, bool selected) {
    if (!node || node->Selected == selected) return;
    if (selected && !MultiSelect) ClearSelection();
    SetSelectedQuiet(node, selected);
    DoChange(node);
}

void TVSTStringTree::ClearSelection() {
    if (selectedCount_ == 0) return;
    // The walk ends as soon as the last selected node has been cleared, not at the end of the
    // tree.
    for (TVSTNode* n = model_->GetFirst(); n && selectedCount_ > 0; n = model_->GetNext(n)) SetSelectedQuiet(n, false);
    selectedCount_ = 0;
    DoChange(nullptr);
}

// Takes the rows of the visible list only, so children of collapsed nodes stay unselected. The
// owner gets one OnChange with nullptr, and none if every row was selected before.
void TVSTStringTree::SelectAll() {
    if (!MultiSelect) return;
    bool changed = false;
    for (int i = 0; i < VisibleRowCount(); ++i) {
        TVSTNode* n = VisibleRow(i);
        changed |= !n->Selected;
        SetSelectedQuiet(n, true);
    }
    if (changed) DoChange(nullptr);
}

// The nodes come in tree order, not in the order they were picked, and include selected ones under
// collapsed parents. The walk stops once selectedCount_ nodes are found.
std::vector<TVSTNode*> TVSTStringTree::GetSelectedNodes() {
    std::vector<TVSTNode*> out;
    if (selectedCount_ == 0) return out;
    out.reserve(selectedCount_);
    for (TVSTNode* n = model_->GetFirst(); n && out.size() < selectedCount_; n = model_->GetNext(n))
        if (n->Selected) out.push_back(n);
    return out;
}

TVSTNode* TVSTStringTree::GetFirstSelected() {
    if (selectedCount_ == 0) return nullptr;
    // Painting asks for it for every cell: the answer is kept until the
    // selection or the rows change.
    uint64_t gen = selectionGen_ ^ (model_->Generation() << 32);
    // The key joins both counters, with the model's in the upper half, so a move of either one
    // makes the kept pointer stale. It is compared before the pointer is handed out, so a node
    // that has gone is not returned from an older state.
    if (firstSelectedGen_ == gen) return firstSelected_;
    firstSelected_ = nullptr;
    for (TVSTNode* n = model_->GetFirst(); n; n = model_->GetNext(n))
        if (n->Selected) {
            firstSelected_ = n;
            break;
        }
    firstSelectedGen_ = gen;
    return firstSelected_;
}

void TVSTStringTree::SetCheckState(TVSTNode* node, Qt::CheckState state) { model_->SetCheckState(node, state); }

// The ends may come in either order: from row 7 to row 3 selects rows 3 to 7. If the start is not
// visible, only the end row is selected. If the end is not visible, the selection is merely
// cleared. The anchor is not touched, so repeated Shift moves stretch from the same row.
void TVSTStringTree::SelectRange(TVSTNode* from, TVSTNode* to) {
    int a = VisibleIndexOf(from), b = VisibleIndexOf(to);
    if (a < 0) a = b;
    if (a > b) std::swap(a, b);
    for (TVSTNode* n = model_->GetFirst(); n && selectedCount_ > 0; n = model_->GetNext(n)) SetSelectedQuiet(n, false);
    for (int i = a; i <= b && i >= 0; ++i) SetSelectedQuiet(VisibleRow(i), true);
}

void TVSTStringTree::SelectOnly(TVSTNode* node) {
    for (TVSTNode* n = model_->GetFirst(); n && selectedCount_ > 0; n = model_->GetNext(n)) SetSelectedQuiet(n, false);
    SetSelectedQuiet(node, true);
    anchorNode_ = node;
}

// Focus moves first because the owner may refuse it, and then the selection stays too. OnChange
// follows even if the same row ends up selected, as with the Up key on the first row.
void TVSTStringTree::MoveFocusTo(TVSTNode* node, Qt::KeyboardModifiers mods) {
    if (!node || !SetFocusedNode(node)) return;
    if ((mods & Qt::ShiftModifier) && MultiSelect) {
        SelectRange(anchorNode_ ? anchorNode_ : node, node);
    } else {
        SelectOnly(node);
    }
    DoChange(node);
}

// ---- sorting ----

void TVSTStringTree::Sort(int column, Qt::SortOrder direction) {
    // The editor is ended first because its row is about to move. The focus is held as a node
    // pointer, so the same node keeps it and is scrolled to at its new row.
    if (IsEditing()) EndEditNode();
    sortColumn_ = column;
    sortDirection_ = direction;
    model_->SortNodes(column, direction);
    if (focusedNode_) ScrollIntoView(focusedNode_);
    update();
}

// ---- updates ----

void TVSTStringTree::BeginUpdate() { ++updateCount_; }

// Updates nest, and only the outermost end reports. Two BeginUpdate calls, three selections and
// two EndUpdate calls give one OnChange with nullptr. An extra EndUpdate is ignored. Only OnChange
// is held back, while the focus callbacks come at once.
void TVSTStringTree::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) {
        ClampOffsets();
        update();
        if (changePending_) {
            changePending_ = false;
            DoChange(nullptr);
        }
    }
}

// ---- editing ----

void TVSTStringTree::RetireEditLink() {
    // The link may be ending itself from one of its own handlers: it is
    // freed on the next pass of the event loop, not now.
    retiredLink_ = std::move(editLink_);
    editNode_ = nullptr;
    editColumn_ = -1;
    QMetaObject::invokeMethod(this, [this] { retiredLink_.reset(); }, Qt::QueuedConnection);
}

bool TVSTStringTree::EditNode(TVSTNode* node, int column) {
    // An editor that refuses to end keeps its place, and the new one is not opened.
    if (IsEditing() && !EndEditNode()) return false;
    if (!node || column < 0 || column >= model_->ColumnCount() || !model_->Column(column).Visible) return false;
    std::unique_ptr<IVTEditLink> link;
    if (OnCreateEditor) OnCreateEditor(this, node, column, link);
    if (!link) return false;
    ScrollIntoView(node);
    // The link is still held locally here, so a refusal frees it and leaves the tree as not
    // editing. The row was scrolled into view beforehand, so that the bounds set below are those
    // of a cell in sight.
    if (!link->PrepareEdit(this, node, column)) return false;
    editLink_ = std::move(link);
    editNode_ = node;
    editColumn_ = column;
    editLink_->SetBounds(CellRect(node, column));
    editLink_->BeginEdit();
    return true;
}

bool TVSTStringTree::EndEditNode() {
    if (!editLink_) return true;
    // The link can refuse to end, for example over its input, and then stays open.
    if (!editLink_->EndEdit()) return false;
    // EndEdit may itself have led back here and retired the link, so it is tested again.
    // CancelEditNode does the same but takes no refusal.
    if (editLink_) RetireEditLink();
    return true;
}

void TVSTStringTree::CancelEditNode() {
    if (!editLink_) return;
    editLink_->CancelEdit();
    if (editLink_) RetireEditLink();
}

// ---- painting ----

QRect TVSTStringTree::HeaderRect() const { return headerVisible_ ? QRect(0, 0, width(), headerHeight_) : QRect(); }

QRect TVSTStringTree::HeaderColumnRect(int column) {
    for (auto& c : Layout())
        if (c.column == column) return QRect(c.left, 0, c.width, headerHeight_);
    return {};
}

// Only the main column is indented. With Indent 18, a node of level 1 starts at 36 when poShowRoot
// is set, and at 18 otherwise.
int TVSTStringTree::ContentLeft(TVSTNode* node, int column) {
    if (column != MainColumn) return 0;
    int levels = node->Level + ((PaintOptions & poShowRoot) ? 1 : 0);
    return levels * Indent;
}

// Centres a 9 pixel button in the last indent step before the content. With Indent 18 and a
// top-level node under poShowRoot that is 18 - 18 + 4, so 4 pixels from the cell's left. Painting
// and mouse presses both use this rectangle, as they do CheckBoxRect, so what is drawn and what
// can be hit agree.
QRect TVSTStringTree::ButtonRect(TVSTNode* node, const QRect& cell) {
    if (!(PaintOptions & poShowButtons) || !node->HasChildren) return {};
    int x = cell.left() + ContentLeft(node, MainColumn) - Indent + (Indent - 9) / 2;
    return QRect(x, cell.top() + (cell.height() - 9) / 2, 9, 9);
}

QRect TVSTStringTree::CheckBoxRect(TVSTNode* node, const QRect& cell) {
    if (!CheckSupport || !node->CheckBox) return {};
    int x = cell.left() + ContentLeft(node, MainColumn) + 2;
    return QRect(x, cell.top() + (cell.height() - kCheckSize) / 2, kCheckSize, kCheckSize);
}

// The order decides what covers what: column colour, the owner's first painting, selection, button
// and check box, text, and the owner's last painting.
void TVSTStringTree::PaintCell(QPainter& p, TVSTNode* node, const ColumnPos& c, const QRect& cell) {
    const TVSTHeaderColumn& col = model_->Column(c.column);
    if (!col.ParentColor) p.fillRect(cell, vcl::ToQColor(col.Color));
    if (OnBeforeCellPaint) OnBeforeCellPaint(this, p, node, c.column, cell);
    bool selected = node->Selected && !(PaintOptions & poHideSelection) && (FullRowSelect || c.column == MainColumn);
    bool ownSelection = false;
    if (selected) {
        // An owner that paints the selection itself sets ownSelection. The tree then neither fills
        // the cell nor switches the text to the highlight colour.
        if (OnPaintSelection) OnPaintSelection(this, p, node, c.column, cell, ownSelection);
        if (!ownSelection) {
            bool focused = hasFocus();
            p.fillRect(cell, vcl::ToQColor(focused ? Colors.FocusedSelectionColor : Colors.UnfocusedSelectionColor));
        }
    }
    QRect content = cell;
    if (c.column == MainColumn) {
        content.setLeft(cell.left() + ContentLeft(node, c.column));
        QRect button = ButtonRect(node, cell);
        if (!button.isNull()) {
            p.setPen(QColor(128, 128, 128));
            p.setBrush(Qt::white);
            p.drawRect(button.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            int my = button.center().y();
            p.drawLine(button.left() + 2, my, button.right() - 2, my);
            if (!node->Expanded) p.drawLine(button.center().x(), button.top() + 2, button.center().x(), button.bottom() - 2);
        }
        QRect box = CheckBoxRect(node, cell);
        if (!box.isNull()) {
            p.setPen(QColor(51, 51, 51));
            p.setBrush(Qt::white);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            if (node->CheckState == Qt::Checked) {
                QPen pen(Qt::black, 2);
                p.setPen(pen);
                p.drawLine(box.left() + 3, box.top() + 6, box.left() + 5, box.top() + 9);
                p.drawLine(box.left() + 5, box.top() + 9, box.left() + 10, box.top() + 3);
            } else if (node->CheckState == Qt::PartiallyChecked) {
                p.fillRect(box.adjusted(3, 3, -3, -3), Qt::black);
            }
            content.setLeft(box.right() + 4);
        }
    }
    TVSTTextStyle style{font(), selected && !ownSelection ? vcl::ToQColor(vcl::clHighlightText)
                                                          : vcl::ToQColor(vcl::clWindowText)};
    if (OnPaintText) OnPaintText(this, style, node, c.column);
    QString text = model_->Text(node, c.column);
    if (!text.isEmpty()) {
        QRect r = content.adjusted(TextMargin, 0, -TextMargin, 0);
        p.setFont(style.Font);
        p.setPen(style.Color);
        int align = col.Alignment == 1 ? Qt::AlignRight : col.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        QString shown = QFontMetrics(style.Font).elidedText(text, Qt::ElideRight, std::max(0, r.width()));
        // A row further down than those measured: its column widens after this paint.
        if (shown != text && FitColumnsToText && !UserSized(c.column) && !fitPending_) {
            // One timer serves all cut cells of a paint. The widening has to wait until the paint
            // is over, because PaintRow is still walking layout_ and new widths would rebuild it.
            fitPending_ = true;
            QTimer::singleShot(0, this, [this] {
                fitPending_ = false;
                const int first = std::max(0, -offsetY_ / nodeHeight_);
                if (designed_.empty()) FitColumnsFrom(first, (RowsBottom() - RowsTop()) / nodeHeight_ + 2);
                else ApplySharedWidths();
            });
        }
        p.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    if (OnAfterCellPaint) OnAfterCellPaint(this, p, node, c.column, cell);
}

void TVSTStringTree::PaintRow(QPainter& p, TVSTNode* node, int y, bool frozenPass, int frozenRight) {
    for (auto& c : layout_) {
        if (c.frozen != frozenPass) continue;
        QRect cell(c.left, y, c.width, nodeHeight_);
        // Leaves out cells wholly under the frozen block. One that is only partly covered is
        // painted and cut by the clip paintEvent has set.
        if (!frozenPass && cell.right() < frozenRight) continue;
        if (cell.left() >= width()) continue;
        PaintCell(p, node, c, cell);
        // The lines are drawn after the cell, on its last pixel row and column, so a colour or
        // picture painted by the owner does not cover them.
        if (PaintOptions & (poHorzGridLines | poVertGridLines)) {
            p.setPen(vcl::ToQColor(Colors.GridLineColor));
            if (PaintOptions & poHorzGridLines) p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
            if (PaintOptions & poVertGridLines) p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        }
    }
}

void TVSTStringTree::PaintHeader(QPainter& p) {
    if (!headerVisible_) return;
    QRect area = HeaderRect();
    int frozenRight = FrozenRight();
    auto paintColumn = [&](const ColumnPos& c) {
        const TVSTHeaderColumn& col = model_->Column(c.column);
        QRect r(c.left, 0, c.width, headerHeight_);
        if (OnHeaderDraw) {
            // The owner draws only the background. The tree puts the caption over it in either
            // case.
            OnHeaderDraw(this, p, c.column, r);
        } else {
            p.fillRect(r, vcl::ToQColor(vcl::clBtnFace));
            p.setPen(vcl::ToQColor(vcl::clBtnShadow));
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        p.setFont(HeaderFont);
        p.setPen(vcl::ToQColor(col.Enabled ? vcl::clBtnText : vcl::clGrayText));
        int align = col.Alignment == 1 ? Qt::AlignRight : col.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        QRect tr = r.adjusted(TextMargin, 0, -TextMargin, 0);
        p.drawText(tr, align | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(HeaderFont).elidedText(col.Text, Qt::ElideRight, std::max(0, tr.width())));
    };
    p.save();
    p.setClipRect(area);
    int right = 0;
    for (auto& c : layout_) right = std::max(right, c.left + c.width);
    QRect rest(right, 0, width() - right, headerHeight_);
    if (rest.width() > 0) {
        if (OnHeaderDraw) {
            // The strip to the right of the last column is passed as column -1, which a handler
            // must not use to look up a column.
            OnHeaderDraw(this, p, -1, rest);
        } else {
            p.fillRect(rest, vcl::ToQColor(vcl::clBtnFace));
        }
    }
    // Scrolled columns are kept out of the frozen block by this clip. With a block 50 wide in a
    // tree of 300 they may paint from 50 to 299.
    p.setClipRect(QRect(frozenRight, 0, width() - frozenRight, headerHeight_));
    for (auto& c : layout_)
        if (!c.frozen) paintColumn(c);
    p.setClipRect(area);
    for (auto& c : layout_)
        if (c.frozen) paintColumn(c);
    p.restore();
}

void TVSTStringTree::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), vcl::ToQColor(Color));
    // Refreshes layout_, which PaintRow, PaintHeader and DescribeShownRows walk directly without
    // rebuilding it.
    Layout();
    int frozenRight = FrozenRight();
    int top = RowsTop();
    int rows = VisibleRowCount();
    if (!layout_.empty() && rows > 0) {
        int first = std::max(0, -offsetY_ / nodeHeight_);
        p.save();
        // The scrolled columns are painted in the first pass and the frozen ones in the second,
        // each under its own clip. With offsetY_ -50 and rows 20 high, painting starts at row 2,
        // whose top lies 10 pixels above the area and is clipped.
        for (int pass = 0; pass < 2; ++pass) {
            bool frozenPass = pass == 1;
            p.setClipRect(frozenPass ? QRect(0, top, frozenRight, RowsBottom() - top)
                                     : QRect(frozenRight, top, width() - frozenRight, RowsBottom() - top));
            for (int i = first; i < rows; ++i) {
                int y = top + offsetY_ + i * nodeHeight_;
                if (y >= RowsBottom()) break;
                PaintRow(p, VisibleRow(i), y, frozenPass, frozenRight);
            }
        }
        p.restore();
    }
    PaintHeader(p);
    DescribeShownRows();
    if (ShowBorder) {
        p.setPen(vcl::ToQColor(Colors.BorderColor));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TVSTStringTree::DescribeShownRows() {
    // What the rows in view read, for assistive tools (and the program's
    // widget probe): "caption=text" of each column in sight, joined by "|",
    // the rows by "; "; a text cut (elided in its column, or its column
    // running past the tree's edge) is told as far as it shows, with "…".
    QStringList rows;
    const int rowCount = VisibleRowCount();
    const int first = std::max(0, -offsetY_ / std::max(1, nodeHeight_));
    const int right = width() - (ShowBorder ? 1 : 0);
    for (int i = first; i < rowCount; ++i) {
        if (RowsTop() + offsetY_ + i * nodeHeight_ >= RowsBottom()) break;
        TVSTNode* node = VisibleRow(i);
        if (!node) continue;
        QStringList cells;
        for (const auto& c : layout_) {
            if (c.left >= right || c.left + c.width <= 0) continue;
            const QString text = model_->Text(node, c.column);
            const int room = c.width - 2 * TextMargin - (c.column == MainColumn ? ContentLeft(node, c.column) : 0) -
                             (c.column == MainColumn && CheckSupport && node->CheckBox ? 2 + kCheckSize + 4 : 0);
            TVSTTextStyle style{font(), QColor()};
            if (OnPaintText && !text.isEmpty()) OnPaintText(this, style, node, c.column);
            // The part in sight: the tree's edge may cut the column.
            const int seen = std::min(room, room - (c.left + c.width - right));
            const QString shown =
                text.isEmpty() ? text : QFontMetrics(style.Font).elidedText(text, Qt::ElideRight, std::max(0, seen));
            cells << model_->Column(c.column).Text + "=" + shown;
        }
        rows << cells.join('|');
    }
    const QString described = rows.join(QStringLiteral("; "));
    // This runs at each paint, so the description is set only when it differs, which spares
    // assistive tools a change notice for every repaint.
    if (described != accessibleDescription()) setAccessibleDescription(described);
}

// Goes through paintEvent like a paint on screen, so the owner's callbacks are called as well.
QImage TVSTStringTree::Render() {
    QImage img(size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    render(&img);
    return img;
}

// ---- mouse ----

int TVSTStringTree::ResizeZoneColumn(QPoint p) {
    // Gives the first column, in layout order, whose right edge is near the point, or -1 outside
    // the header.
    if (!headerVisible_ || p.y() >= headerHeight_) return -1;
    for (auto& c : Layout()) {
        int edge = c.left + c.width;
        if (std::abs(p.x() - edge) <= kResizeZone) return c.column;
    }
    return -1;
}

void TVSTStringTree::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    QPoint pos = e->position().toPoint();
    pressedButton_ = e->button();
    pressedInRows_ = false;
    if (headerVisible_ && pos.y() < headerHeight_) {
        // Only the left button starts a resize. Another button near an edge presses the section
        // under it, and the release decides whether that becomes a header click.
        resizingColumn_ = e->button() == Qt::LeftButton ? ResizeZoneColumn(pos) : -1;
        if (resizingColumn_ >= 0) {
            resizeStartX_ = pos.x();
            resizeStartWidth_ = model_->Column(resizingColumn_).Width;
        } else {
            pressedSection_ = ColumnAt(pos.x());
        }
        return;
    }
    // Set before the node is looked up, so presses on empty space, buttons and check boxes also
    // lead to OnMouseUp and OnClick at the release.
    pressedInRows_ = true;
    TVSTNode* node = NodeAt(pos);
    int column = ColumnAt(pos.x());
    if (IsEditing()) EndEditNode();
    if (!node) {
        if (!(e->modifiers() & Qt::ControlModifier)) ClearSelection();
        return;
    }
    QRect cell = CellRect(node, MainColumn);
    if (e->button() == Qt::LeftButton && column == MainColumn) {
        // Presses on the button or the check box return early, so they move neither focus nor
        // selection.
        if (ButtonRect(node, cell).contains(pos)) {
            Expand(node, !node->Expanded);
            return;
        }
        if (CheckBoxRect(node, cell).contains(pos)) {
            SetCheckState(node, node->CheckState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return;
        }
    }
    if (column >= 0 && column != focusedColumn_ && !SetFocusedColumn(column)) return;
    bool ctrl = e->modifiers() & Qt::ControlModifier, shift = e->modifiers() & Qt::ShiftModifier;
    // Another button on a row already selected moves only the focus, so a selection of several
    // rows survives the press.
    if (e->button() != Qt::LeftButton && node->Selected) {
        SetFocusedNode(node);
        return;
    }
    if (!SetFocusedNode(node)) return;
    // Ctrl flips the one row and makes it the new anchor. Shift selects from the anchor and leaves
    // it in place. With both held, Ctrl wins.
    if (ctrl && MultiSelect) {
        SetSelectedQuiet(node, !node->Selected);
        anchorNode_ = node;
    } else if (shift && MultiSelect) {
        SelectRange(anchorNode_ ? anchorNode_ : node, node);
    } else {
        SelectOnly(node);
    }
    DoChange(node);
}

void TVSTStringTree::mouseMoveEvent(QMouseEvent* e) {
    QPoint pos = e->position().toPoint();
    if (resizingColumn_ >= 0) {
        TVSTHeaderColumn& col = model_->Column(resizingColumn_);
        // Reckoned from where the drag began, not from the last move, so the edge stays with the
        // pointer after hitting the minimum. A width of 80 grabbed at x 100 is 50 at x 70 and 10
        // at x 20.
        int w = std::max(kMinColumnWidth, resizeStartWidth_ + pos.x() - resizeStartX_);
        if (w != col.Width) {
            col.Width = w;
            // The list may still be empty if no fit has run, so it is sized before the mark is
            // set. From then on FitColumnsFrom leaves this column alone.
            if (userSized_.size() != size_t(model_->ColumnCount()))
                userSized_.assign(size_t(model_->ColumnCount()), false);
            userSized_[size_t(resizingColumn_)] = true;
            model_->ColumnsChanged();
            if (OnColumnResize) OnColumnResize(this, resizingColumn_);
        }
        return;
    }
    if (ResizeZoneColumn(pos) >= 0) {
        setCursor(Qt::SplitHCursor);
        return;
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (pos.y() >= RowsTop() && OnGetCursor) {
        int column = ColumnAt(pos.x());
        if (column >= 0) OnGetCursor(this, column, shape);
    }
    setCursor(shape);
}

void TVSTStringTree::mouseReleaseEvent(QMouseEvent* e) {
    QPoint pos = e->position().toPoint();
    if (resizingColumn_ >= 0) {
        resizingColumn_ = -1;
        return;
    }
    if (pressedSection_ >= 0) {
        int section = headerVisible_ && pos.y() < headerHeight_ ? ColumnAt(pos.x()) : -1;
        int pressed = pressedSection_;
        // Cleared before the callback, so the press is finished whatever the handler does.
        pressedSection_ = -1;
        // A click counts only if the button is released over the section where it was pressed. The
        // comparison also rules out -1 before the column is looked up.
        if (section == pressed && model_->Column(section).Clickable && model_->Column(section).Enabled &&
            OnHeaderClick)
            OnHeaderClick(this, section, e->button());
        return;
    }
    if (!pressedInRows_) return;
    pressedInRows_ = false;
    if (OnMouseUp) OnMouseUp(this, e->button());
    if (e->button() == Qt::LeftButton && OnClick) OnClick(this);
}

void TVSTStringTree::mouseDoubleClickEvent(QMouseEvent* e) {
    QPoint pos = e->position().toPoint();
    // The second press on a header is dropped, so only the first press and release can give a
    // header click.
    if (headerVisible_ && pos.y() < headerHeight_) return;
    // The second press of a double click also places focus and selection.
    mousePressEvent(e);
    // Comes before the second release, which then calls OnClick once more.
    if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void TVSTStringTree::wheelEvent(QWheelEvent* e) {
    int steps = e->angleDelta().y() / 120;
    // A wheel notch is 120 units. Finer devices send less, which the division turns into 0, so any
    // movement counts as one step. One notch up at three lines and rows 20 high adds 60 to the
    // offset, towards the top.
    if (steps == 0) steps = e->angleDelta().y() > 0 ? 1 : e->angleDelta().y() < 0 ? -1 : 0;
    int lines = QApplication::wheelScrollLines();
    if (e->modifiers() & Qt::ShiftModifier) {
        SetOffsetX(offsetX_ + steps * lines * nodeHeight_);
    } else {
        SetOffsetY(offsetY_ + steps * lines * nodeHeight_);
    }
    e->accept();
    if (OnMouseWheel) OnMouseWheel(this);
}

// ---- keys ----

void TVSTStringTree::keyPressEvent(QKeyEvent* e) {
    bool doDefault = true;
    // The owner sees each key first and can claim it by clearing doDefault. Nothing further
    // happens with the key then.
    if (OnKeyAction) OnKeyAction(this, e->key(), e->modifiers(), doDefault);
    if (!doDefault) return;
    int rows = VisibleRowCount();
    int at = VisibleIndexOf(focusedNode_);
    int page = std::max(1, (RowsBottom() - RowsTop()) / nodeHeight_);
    auto moveTo = [&](int index) {
        // Without rows the upper limit would be -1, below the lower one, and std::clamp requires
        // limits in order. Otherwise a target past an end lands on that end: row 20 of 25 with a
        // page of 10 aims at 30 and reaches 24.
        if (rows == 0) return;
        MoveFocusTo(VisibleRow(std::clamp(index, 0, rows - 1)), e->modifiers());
    };
    switch (e->key()) {
        case Qt::Key_Up:
            moveTo(at < 0 ? 0 : at - 1);
            return;
        case Qt::Key_Down:
            moveTo(at < 0 ? 0 : at + 1);
            return;
        case Qt::Key_PageUp:
            // Without a visible focused row at is -1, so the target is negative and becomes the
            // first row.
            moveTo(at - page);
            return;
        case Qt::Key_PageDown:
            moveTo(at < 0 ? page : at + page);
            return;
        case Qt::Key_Home:
            moveTo(0);
            return;
        case Qt::Key_End:
            moveTo(rows - 1);
            return;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            bool right = e->key() == Qt::Key_Right;
            // Right opens a closed node and Left closes an open one. If there is nothing to open
            // or close, the key moves the focused column instead.
            if (focusedNode_ && focusedNode_->HasChildren && focusedNode_->Expanded != right) {
                Expand(focusedNode_, right);
                return;
            }
            auto& cols = Layout();
            auto it = std::find_if(cols.begin(), cols.end(), [&](const ColumnPos& c) { return c.column == focusedColumn_; });
            if (it == cols.end()) {
                // The focused column is not in the layout, for instance because it is hidden, so
                // the first visible one takes over.
                if (!cols.empty()) SetFocusedColumn(cols.front().column);
                return;
            }
            if (right && it + 1 != cols.end()) SetFocusedColumn((it + 1)->column);
            if (!right && it != cols.begin()) SetFocusedColumn((it - 1)->column);
            return;
        }
        case Qt::Key_Space:
            if (CheckSupport && focusedNode_ && focusedNode_->CheckBox) {
                // A partly checked box becomes checked, the same as a click on it.
                SetCheckState(focusedNode_, focusedNode_->CheckState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return;
            }
            break;
        case Qt::Key_A:
            if (e->modifiers() & Qt::ControlModifier) {
                SelectAll();
                return;
            }
            break;
        default:
            break;
    }
    // Keys that were not used reach QWidget, which ignores them so that the parent widget gets its
    // turn.
    QWidget::keyPressEvent(e);
}

bool TVSTStringTree::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        QPoint pos = help->pos();
        QString tip;
        if (headerVisible_ && pos.y() < headerHeight_) {
            int column = ColumnAt(pos.x());
            if (column >= 0) tip = model_->Column(column).Hint;
        } else if (OnGetHint) {
            TVSTNode* node = NodeAt(pos);
            int column = ColumnAt(pos.x());
            if (node && column >= 0) OnGetHint(this, node, column, tip);
        }
        // An empty hint also takes away a tip still showing from another cell. The event counts as
        // handled either way.
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(e);
}

}  // namespace viewfw
