// TVSTGridViewer: the one list grid of the data views. The owning view fills
// a list of row objects (business objects it keeps alive) and a list of
// columns, then asks the grid to build and show; cells are read through a
// property-value object by property name, so one grid serves every kind of
// row. The grid adds check boxes kept in step with the selection, sorting
// on a header click, four looks, yes/no cells, a read-only in-cell viewer,
// a footer of summaries, and events that hand the owner row objects.
#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/business_object.h"
#include "subapp/views/framework/display_format.h"
#include "subapp/views/framework/grid_columns.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/vst_tree.h"

namespace viewfw {

class TVSTGridViewer;
class TVSTFrame;
class TVSTFooterViewer;
class TVSTDataSummary;

using TVSTDataList = std::vector<svc::IBusinessObject*>;

// The row object a node carries.
inline svc::IBusinessObject* RowOf(const TVSTNode* node) {
    return node ? static_cast<svc::IBusinessObject*>(node->Data) : nullptr;
}

// The event hub: tree events reach the owner as row objects.
class TVSTEvents {
public:
    using TRowEvent = std::function<void(svc::IBusinessObject* row, int level)>;
    using TChangeEvent = std::function<void(svc::IBusinessObject* row)>;
    using TCreateEditorEvent = std::function<void(svc::IBusinessObject* row, int column, std::unique_ptr<IVTEditLink>& editor)>;
    using TGetTextEvent = std::function<void(svc::IBusinessObject* parentRow, svc::IBusinessObject* row,
                                             std::string& text, int column, int level)>;
    using TInitChildrenEvent = std::function<void(svc::IBusinessObject* parentRow, svc::IBusinessObject* row, uint32_t& count)>;
    using TInitNodeEvent = std::function<void(svc::IBusinessObject* parentRow, svc::IBusinessObject*& row,
                                              bool& hasChildren, uint32_t index, int level)>;
    using TPaintTextEvent = std::function<void(TVSTStringTree* tree, TVSTTextStyle& style, TVSTNode* node, int column)>;
    using TCompareEvent = std::function<void(const TPropVariant& v1, const TPropVariant& v2, const std::string& propName,
                                             int& result)>;
    using TFooterSumEvent = std::function<void(TVSTFooterColumn* column, TSummaryValue& value, bool& handled)>;
    using TSortEvent = std::function<void(TVSTColumn* column, bool ascending)>;

    explicit TVSTEvents(TVSTGridViewer* grid);

    void SetOnClick(TRowEvent handler);
    // The row of the changed node. No view follows the grid's changes this
    // way today; kept with the events, and a seam for tests.
    void SetOnChange(TChangeEvent handler);
    void SetOnDblClick(TRowEvent handler);
    void SetOnCreateEditor(TCreateEditorEvent handler);
    void SetOnGetText(TGetTextEvent handler);
    void SetOnInitChildren(TInitChildrenEvent handler);
    void SetOnInitNode(TInitNodeEvent handler);
    // Only stored: both viewers' own paint-text handlers hand over to it.
    void SetOnPaintText(TPaintTextEvent handler) { OnPaintText = std::move(handler); }

    TRowEvent OnClick, OnDblClick;
    TChangeEvent OnChange;
    TCreateEditorEvent OnCreateEditor;
    TGetTextEvent OnGetText;
    TInitChildrenEvent OnInitChildren;
    TInitNodeEvent OnInitNode;
    TPaintTextEvent OnPaintText;
    // Assigned directly.
    TCompareEvent OnCompare;
    TFooterSumEvent OnFooterSum;
    TSortEvent OnSort;

    // The hub's own handlers on the rows tree.
    void DoClick(TVSTStringTree* tree);
    void DoDblClick(TVSTStringTree* tree);
    void DoChange(TVSTStringTree* tree, TVSTNode* node);
    void DoCreateEditor(TVSTStringTree* tree, TVSTNode* node, int column, std::unique_ptr<IVTEditLink>& link);
    void DoGetText(TVSTStringTree* tree, TVSTNode* node, int column, QString& text);
    void DoInitChildren(TVSTStringTree* tree, TVSTNode* node, uint32_t& count);
    void DoInitNode(TVSTStringTree* tree, TVSTNode* parent, TVSTNode* node);
    void HookChange();

private:
    TVSTGridViewer* grid_;
};

class TVSTFuncOptions {
public:
    explicit TVSTFuncOptions(TVSTGridViewer* grid);
    bool ShowCheckBox = false;
    bool ShowFooter = true;
    bool ShowGridLines = true;
    bool ShowTreeLines = false;
    int FooterHeight = 0;   // the footer tree's height at creation
    bool Sortable = true;
    bool ShowSelectAll = false;

    void SetShowFooter(bool on);
    void SetShowCheckBox(bool on);
    void SetShowGridLines(bool on);
    void SetShowTreeLines(bool on);
    void SetSortable(bool on);
    void SetShowSelectAll(bool on);

private:
    TVSTGridViewer* grid_;
};

class TVSTColors {
public:
    explicit TVSTColors(TVSTGridViewer* grid) : grid_(grid) {}
    vcl::TColor HeaderColor = vcl::clBtnFace;
    // A selected footer cell looks like any other.
    void SetFooterColor(vcl::TColor c);
    void SetGridLineColor(vcl::TColor c);
    void SetHeaderColor(vcl::TColor c);

private:
    TVSTGridViewer* grid_;
};

// Moves selection and focus over the rows.
class TVSTIteator {
public:
    explicit TVSTIteator(TVSTStringTree* tree) : tree_(tree) {}
    void First();
    bool Next();
    bool Prior();
    // The focused row; a seam for tests (the income lists read the grid's
    // focused row after a step).
    svc::IBusinessObject* GetCurrentData();

private:
    void MoveTo(TVSTNode* node);
    TVSTStringTree* tree_;
};

// Drives the rows tree: header columns, rows, cell text, sorting, painting,
// the check boxes kept in step with the selection, bookmark.
class TVSTMainViewer {
public:
    TVSTMainViewer(TVSTGridViewer* grid, int style);
    int Style;
    int FixedCount = 0;

    void BuildColumns();
    void UpdateColumns();
    void ShowRows();
    void ShowNothing();
    void HookRowHandlers();

    // Tree handlers.
    void InitNode(TVSTNode* parent, TVSTNode* node);
    void GetText(TVSTNode* node, int column, QString& text);
    void CompareNodes(TVSTNode* a, TVSTNode* b, int column, int& result);
    void HeaderClick(int column);
    void BeforeCellPaint(QPainter& p, TVSTNode* node, int column, const QRect& cell);
    void PaintSelection(QPainter& p, TVSTNode* node, int column, const QRect& cell, bool& handled);
    void PaintText(TVSTStringTree* tree, TVSTTextStyle& style, TVSTNode* node, int column);
    void HeaderDraw(QPainter& p, int column, const QRect& r);
    void SyncChecksToSelection();
    void NodeChecked(TVSTNode* node);
    void CheckAll(bool checked);
    void MouseUp();
    void KeyAction(int key, Qt::KeyboardModifiers mods, bool& doDefault);

    // Sort state for GetDataSetAndColInfo.
    int SortColumn = -1;
    bool SortAscending = true;
    std::string SortPropName;
    TVSTNode* Bookmark = nullptr;

private:
    // The sort keys of the top-level rows, read once per sort.
    struct SortKey {
        bool ok = false;
        bool amount = false;
        winsys::Currency money;
        double number = 0;
        QString text;
        TPropVariant value;
    };
    std::vector<SortKey> sortKeys_;
    int sortKeyColumn_ = -1;
    TVSTGridViewer* grid_;
};

class TVSTGridViewer {
public:
    // Throws std::invalid_argument "AParent can not nil!" without a parent.
    explicit TVSTGridViewer(QWidget* parent);
    ~TVSTGridViewer();
    TVSTGridViewer(const TVSTGridViewer&) = delete;
    TVSTGridViewer& operator=(const TVSTGridViewer&) = delete;

    bool Editable = false;
    int Style = 1;
    // Out of line: the frame's class is complete only in grid_frame.h.
    TVSTFrame* Frame() const;
    QWidget* Parent() const { return parent_; }
    TVSTMainViewer* MainViewer() const { return mainViewer_.get(); }
    TVSTFooterViewer* FooterViewer() const { return footerViewer_.get(); }
    TVSTDataList DataList;   // the rows in display order; the owner keeps them alive
    TVSTColumns Columns;
    TVSTIteator* Iterator() const { return iterator_.get(); }
    TVSTEvents Events;
    IPropValueObject* ValueObject() const { return valueObject_.get(); }
    TVSTColors Colors;
    TVSTFuncOptions Options;
    std::vector<std::string> SummaryValues;   // one footer text per column
    TVSTDataSummary* Summary() const { return summary_.get(); }
    TVSTStringTree* vstMain() const;
    TVSTStringTree* vstFooter() const;

    void BuildGrid();
    void ShowData();
    void Refresh();
    void UpdateColumns();
    void BeginUpdate();
    void EndUpdate();
    svc::IBusinessObject* GetFocusedData();
    const TVSTDataList& GetSelectedData();
    // The row the clerk sees chosen: the focused row when it is selected
    // (ticked), else the first selected row, which then takes the focus;
    // null when nothing is selected.
    svc::IBusinessObject* FocusChosenRow();
    const TVSTDataList& GetCheckedData();
    TVSTColumn* GetFocusedColumn();
    std::string GetBookmark();
    void GotoBookmark();
    int GetRowHeight();
    void SetRowHeight(int h);
    void SetHeaderHeight(int h);
    void SetFooterHeight(int h);
    void SetValueObject(IPropValueObject* value);
    void ApplyStyle(int style);
    // The property name and direction of the last header sort; 0, or -1
    // after a failure (logged).
    int GetDataSetAndColInfo(std::string& propName, bool& ascending);
    void EndEdit();

private:
    // Frees the frame unless its parent already did.
    QPointer<TVSTFrame> frame_;
    QWidget* parent_;
    std::unique_ptr<TVSTMainViewer> mainViewer_;
    std::unique_ptr<TVSTFooterViewer> footerViewer_;
    std::unique_ptr<TVSTIteator> iterator_;
    svc::Ref<IPropValueObject> valueObject_;
    std::unique_ptr<TVSTDataSummary> summary_;
    TVSTDataList selected_, checked_;
};

}  // namespace viewfw
