// The string tree of the views' grids: virtual rows over TVSTItemModel, a
// header of columns that may be frozen at the left, check boxes, multiple
// selection with a focused cell, sorting through the owner's comparison,
// owner-drawn cells and header, an in-cell editor hosted through an edit
// link, and offsets that the owner moves (the grid frame's range bars), or,
// when switched on, a horizontal scroll bar of the tree's own. Only the rows
// in view are painted, so it stays quick on a very long list.
#pragma once
#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/winsys/window.h"
#include "subapp/views/framework/vst_model.h"

class QScrollBar;

namespace viewfw {

class TVSTStringTree;

// An in-cell editor as the tree hosts it.
class IVTEditLink {
public:
    virtual ~IVTEditLink() = default;
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual QRect GetBounds() = 0;
    virtual bool PrepareEdit(TVSTStringTree* tree, TVSTNode* node, int column) = 0;
    virtual void ProcessMessage(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) = 0;
    virtual void SetBounds(QRect r) = 0;
};

enum TVSTPaintOption : unsigned {
    poHorzGridLines = 1,
    poVertGridLines = 2,
    poShowButtons = 4,
    poShowRoot = 8,
    poShowTreeLines = 16,
    poHideSelection = 32,
};

struct TVSTTreeColors {
    vcl::TColor FocusedSelectionColor = vcl::clHighlight;
    vcl::TColor UnfocusedSelectionColor = vcl::clBtnFace;
    vcl::TColor FocusedSelectionBorderColor = vcl::clHighlight;
    vcl::TColor UnfocusedSelectionBorderColor = vcl::clBtnFace;
    vcl::TColor SelectionRectangleBlendColor = vcl::clHighlight;
    vcl::TColor SelectionRectangleBorderColor = vcl::clHighlight;
    vcl::TColor GridLineColor = vcl::clBtnFace;
    vcl::TColor BorderColor = vcl::clBtnFace;
    vcl::TColor DropMarkColor = vcl::clHighlight;
    vcl::TColor DropTargetColor = vcl::clHighlight;
    vcl::TColor DropTargetBorderColor = vcl::clHighlight;
};

// What a cell's text is painted with; the owner's OnPaintText may change it.
struct TVSTTextStyle {
    QFont Font;
    QColor Color;
};

// A header column's background: filled, lines at the right and bottom, and
// a raised inner edge at the top and left.
void PaintRaisedHeader(QPainter& p, const QRect& r, const QColor& fill, const QColor& line);

class TVSTStringTree : public QWidget {
    Q_OBJECT
public:
    explicit TVSTStringTree(QWidget* parent = nullptr);
    ~TVSTStringTree() override;

    TVSTItemModel* Model() const { return model_; }

    // Rows.
    uint32_t RootNodeCount() const { return model_->RootNodeCount(); }
    void SetRootNodeCount(uint32_t n);
    void ReinitNodes();
    void Clear();
    TVSTNode* GetFirst() { return model_->GetFirst(); }
    TVSTNode* GetNext(TVSTNode* n) { return model_->GetNext(n); }
    TVSTNode* GetNextSibling(TVSTNode* n) { return model_->GetNextSibling(n); }
    TVSTNode* GetPreviousSibling(TVSTNode* n) { return model_->GetPreviousSibling(n); }
    // Rows as shown (expanded children included), top to bottom.
    int VisibleRowCount();
    TVSTNode* VisibleRow(int index);
    int VisibleIndexOf(TVSTNode* node);
    // The node at a point of the widget, nullptr outside the rows.
    TVSTNode* NodeAt(QPoint p);
    // The visible column at an x of the widget, -1 outside the columns.
    int ColumnAt(int x);
    // Whether the pointer names a node of the tree now (a posted message
    // may carry one that is gone).
    bool IsNodeOfTree(const TVSTNode* node);
    void Expand(TVSTNode* node, bool expanded);

    // Focus and selection.
    TVSTNode* FocusedNode() const { return focusedNode_; }
    int FocusedColumn() const { return focusedColumn_; }
    // Both fire OnFocusChanging (which may refuse) and OnFocusChanged.
    bool SetFocusedNode(TVSTNode* node);
    bool SetFocusedColumn(int column);
    bool IsSelected(const TVSTNode* node) const { return node && node->Selected; }
    void SetSelected(TVSTNode* node, bool selected);
    void ClearSelection();
    void SelectAll();
    uint32_t SelectedCount() const { return selectedCount_; }
    std::vector<TVSTNode*> GetSelectedNodes();
    TVSTNode* GetFirstSelected();
    void SetCheckState(TVSTNode* node, Qt::CheckState state);
    void ScrollIntoView(TVSTNode* node);

    // Header.
    bool HeaderVisible() const { return headerVisible_; }
    void SetHeaderVisible(bool v);
    int HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(int h);
    QFont HeaderFont;
    int MainColumn = 0;
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortDirection() const { return sortDirection_; }
    void Sort(int column, Qt::SortOrder direction);
    // The header's area and one column's, in widget coordinates.
    QRect HeaderRect() const;
    QRect HeaderColumnRect(int column);
    // The column's left edge in widget coordinates (after the offset unless
    // it is frozen); -1 for a hidden column.
    int ColumnLeft(int column);
    // Whether the column stays put when the grid scrolls; a seam for tests.
    bool IsColumnFrozen(int column);

    // Geometry and offsets.
    int DefaultNodeHeight() const { return nodeHeight_; }
    void SetDefaultNodeHeight(int h);
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    void SetOffsetX(int x);
    void SetOffsetY(int y);
    void SetOffsetXY(int x, int y);
    int ContentWidth();
    int ContentHeight();
    // A horizontal scroll bar of the tree's own along its bottom, shown
    // while the columns are wider than the tree, for a tree that no owner
    // scrolls (off by default: the grid frame moves its trees' offsets with
    // its range bars). The rows end above the bar.
    void SetHorzScrollBar(bool on);
    // Seams for tests: the bar (null while switched off) and whether it
    // shows now (the columns are wider than the tree).
    QScrollBar* HorzScrollBar() const { return hbar_; }
    bool HorzScrollBarShown() const { return hbarShown_; }
    QRect CellRect(TVSTNode* node, int column);

    // Columns follow their text: a column narrower than its caption or the
    // text of one of its rows is widened, so a figure shows whole (or past
    // the tree's width, where the scroll bar reaches it) instead of cut. A
    // column the clerk sized by dragging keeps the width given. The rows
    // measured at a change are those in view and a screenful below them; a
    // wider text further down widens its column when it comes into view.
    bool FitColumnsToText = true;
    // A tree that shares the column widths (a grid's footer under its rows):
    // both take the wider need, and stay in line.
    TVSTStringTree* WidthPartner = nullptr;
    // Widens the columns that are narrower than their text; whether any
    // changed. Runs by itself, from the event loop, after the rows, the
    // columns or the width changed.
    bool FitColumnWidthsToText();
    // The visible columns share the tree's width in the proportions of
    // designed (one width a column, hidden ones included): wider when they
    // leave room over, narrower down to each one's text when they do not (the
    // rest then scrolls). Kept as the tree resizes and its rows change; an
    // empty list ends it.
    void ShareColumnWidths(std::vector<int> designed);
    bool SharesColumnWidths() const { return !designed_.empty(); }
    // The widths so shared for a room, with least the text width of each
    // column (both one a column); hidden columns keep designed.
    static std::vector<int> SharedWidths(const std::vector<int>& designed, const std::vector<int>& least,
                                         const std::vector<bool>& visible, int room);

    // Options and look.
    unsigned PaintOptions = poHorzGridLines | poVertGridLines;
    bool MultiSelect = true;
    bool FullRowSelect = true;
    bool CheckSupport = false;
    bool Editable = false;
    int Indent = 18;
    int TextMargin = 4;
    vcl::TColor Color = vcl::clWindow;
    TVSTTreeColors Colors;
    bool ShowBorder = true;

    // Selection changes inside an update reach OnChange once, at its end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Editing.
    bool EditNode(TVSTNode* node, int column);
    bool EndEditNode();
    void CancelEditNode();
    bool IsEditing() const { return editLink_ != nullptr; }
    TVSTNode* EditNodeNow() const { return editNode_; }
    int EditColumn() const { return editColumn_; }

    // The tree's window: messages to it run WindowProc, which a hook may
    // replace (keeping the previous one to pass messages on).
    winsys::HWND Handle() const { return handle_; }
    std::function<winsys::LRESULT(uint32_t, winsys::WPARAM, winsys::LPARAM)> WindowProc;
    winsys::LRESULT DefaultWindowProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);

    // The tree as it paints.
    QImage Render();

    // Events. The model's (init, text, compare, checked) pass through these.
    std::function<void(TVSTStringTree*, TVSTNode* parent, TVSTNode* node)> OnInitNode;
    std::function<void(TVSTStringTree*, TVSTNode* node, uint32_t& count)> OnInitChildren;
    std::function<void(TVSTStringTree*, TVSTNode* node, int column, QString& text)> OnGetText;
    std::function<void(TVSTStringTree*, TVSTNode* a, TVSTNode* b, int column, int& result)> OnCompareNodes;
    std::function<void(TVSTStringTree*, TVSTNode* node)> OnChecked;
    std::function<void(TVSTStringTree*, TVSTTextStyle& style, TVSTNode* node, int column)> OnPaintText;
    std::function<void(TVSTStringTree*, QPainter&, TVSTNode* node, int column, const QRect& cell)> OnBeforeCellPaint;
    // A selected cell: the owner may paint the selection itself (handled).
    std::function<void(TVSTStringTree*, QPainter&, TVSTNode* node, int column, const QRect& cell, bool& handled)>
        OnPaintSelection;
    // After the cell's text (pictures over the cell).
    std::function<void(TVSTStringTree*, QPainter&, TVSTNode* node, int column, const QRect& cell)> OnAfterCellPaint;
    // The background of a header column (-1: the part right of the last).
    std::function<void(TVSTStringTree*, QPainter&, int column, const QRect& r)> OnHeaderDraw;
    std::function<void(TVSTStringTree*, int column, Qt::MouseButton button)> OnHeaderClick;
    std::function<void(TVSTStringTree*, TVSTNode* node)> OnChange;
    std::function<void(TVSTStringTree*, TVSTNode* oldNode, TVSTNode* newNode, int oldColumn, int newColumn,
                       bool& allowed)>
        OnFocusChanging;
    std::function<void(TVSTStringTree*, TVSTNode* node, int column)> OnFocusChanged;
    std::function<void(TVSTStringTree*)> OnClick, OnDblClick;
    std::function<void(TVSTStringTree*, TVSTNode* node, int column, std::unique_ptr<IVTEditLink>& link)> OnCreateEditor;
    std::function<void(TVSTStringTree*, int column)> OnColumnResize;
    std::function<void(TVSTStringTree*)> OnMouseWheel;
    std::function<void(TVSTStringTree*, int dx, int dy)> OnScroll;
    std::function<void(TVSTStringTree*, TVSTNode* node)> OnCollapsed, OnExpanded;
    // Sees each key first; clearing doDefault leaves it to the owner.
    std::function<void(TVSTStringTree*, int key, Qt::KeyboardModifiers mods, bool& doDefault)> OnKeyAction;
    std::function<void(TVSTStringTree*, Qt::MouseButton button)> OnMouseUp;
    std::function<void(TVSTStringTree*, int column, Qt::CursorShape& cursor)> OnGetCursor;
    std::function<void(TVSTStringTree*, TVSTNode* node, int column, QString& hint)> OnGetHint;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;

private:
    struct ColumnPos {
        int column, left, width;
        bool frozen;
    };
    void RebuildVisible();
    const std::vector<ColumnPos>& Layout();
    int RowsTop() const { return headerVisible_ ? headerHeight_ : 0; }
    // Where the rows end: the bottom, or the top of the horizontal bar.
    int RowsBottom() const;
    void UpdateHorzScrollBar();
    int FrozenRight();
    void ClampOffsets();
    void PaintRow(QPainter& p, TVSTNode* node, int y, bool frozenPass, int frozenRight);
    void PaintCell(QPainter& p, TVSTNode* node, const ColumnPos& c, const QRect& cell);
    void PaintHeader(QPainter& p);
    QRect CheckBoxRect(TVSTNode* node, const QRect& cell);
    QRect ButtonRect(TVSTNode* node, const QRect& cell);
    int ContentLeft(TVSTNode* node, int column);
    int ResizeZoneColumn(QPoint p);
    void MoveFocusTo(TVSTNode* node, Qt::KeyboardModifiers mods);
    // The node alone is selected, and anchors a later range.
    void SelectOnly(TVSTNode* node);
    void SelectRange(TVSTNode* from, TVSTNode* to);
    void SetSelectedQuiet(TVSTNode* node, bool selected);
    void DoChange(TVSTNode* node);
    void RetireEditLink();
    int NeededWidth(int column, int firstRow, int rowCount);
    bool FitColumnsFrom(int firstRow, int rowCount);
    bool UserSized(int column) const;
    void ApplySharedWidths();
    void DescribeShownRows();
    void QueueFit();

    TVSTItemModel* model_;
    std::vector<TVSTNode*> visible_;
    uint64_t visibleGen_ = 0, expandGen_ = 0, builtExpandGen_ = 0;
    std::vector<ColumnPos> layout_;
    TVSTNode* focusedNode_ = nullptr;
    TVSTNode* anchorNode_ = nullptr;
    int focusedColumn_ = -1;
    uint32_t selectedCount_ = 0;
    uint64_t selectionGen_ = 0, firstSelectedGen_ = ~uint64_t(0);
    TVSTNode* firstSelected_ = nullptr;
    bool headerVisible_ = true;
    int headerHeight_ = 19;
    int nodeHeight_ = 18;
    int offsetX_ = 0, offsetY_ = 0;
    QScrollBar* hbar_ = nullptr;
    bool hbarShown_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortDirection_ = Qt::AscendingOrder;
    int updateCount_ = 0;
    bool changePending_ = false;
    // Header mouse state.
    int pressedSection_ = -1, resizingColumn_ = -1, resizeStartX_ = 0, resizeStartWidth_ = 0;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    bool pressedInRows_ = false;
    // Editing.
    std::unique_ptr<IVTEditLink> editLink_, retiredLink_;
    TVSTNode* editNode_ = nullptr;
    int editColumn_ = -1;
    winsys::HWND handle_ = 0;
    // Column fitting: running now (the change it makes comes back as a
    // header change), a fit asked for by a paint that cut a text, and the
    // columns the clerk sized by hand.
    bool fitting_ = false;
    bool fitPending_ = false;
    std::vector<bool> userSized_;
    std::vector<int> designed_;
    bool sharing_ = false;
    bool fitQueued_ = false;
};

}  // namespace viewfw
