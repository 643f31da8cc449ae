// The base of the two company list dialogs: the search bar, the header bar
// with its buttons and counters, and the grid of companies with its ticks
// following the selection, the department and declaration columns, the
// remark edited in place and the enter button drawn in the last column.
// The dialogs say where they differ (numbering, sorting, entering).
#pragma once
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/property_edit_link.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/form_parts.h"
#include "subapp/views/rosterdeck/list_tree.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

// Grid columns.
namespace col {
inline constexpr int kCheck = 0, kSerial = 1, kNumber = 2, kName = 3, kDepartment = 4, kDepartmentState = 5,
                     kDeclareState = 6, kRemark = 7, kEnter = 8, kCount = 9;
}

// The in-place remark editor: the grid's editor made writable, at most 100
// characters, over the remark cell (Enter ends, Escape cancels, Up and Down
// move to the next row). Ending saves a changed remark; a remark that could
// not be saved ends nothing (the editor stays with the clerk's text, the
// company keeps the stored one).
class TPropertyEditLink : public viewfw::TPropertyEditLink {
    Q_OBJECT
public:
    // save(company, text): true when the company kept the remark.
    using TSave = std::function<bool(svc::IKjywrInfo* company, const std::string& text)>;
    explicit TPropertyEditLink(TSave save);

    bool BeginEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column) override;

private:
    TSave save_;
    viewfw::TVSTNode* node_ = nullptr;
};

// One row of the grid: the company and its serial number in the loaded list.
struct TCompanyRow {
    svc::Ref<svc::IKjywrInfo> company;
    int serial = 0;
};

class TCompanyGridDlg : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TCompanyGridDlg(QWidget* owner = nullptr);

    viewfw::TITSEdit* edtNSRSBH;
    viewfw::TITSEdit* edtNSRMC;
    viewfw::TITSSpeedButton* btnSearch;
    viewfw::TITSSpeedButton* btnAdd;
    viewfw::TITSSpeedButton* btnDelete;
    viewfw::TITSCheckBox* chbAll;
    QWidget* pnl_KjywrInfo;
    QLabel* lbl_QYZS;
    QLabel* lbl_YSB;
    QLabel* lbl_WSB;
    QLabel* lblTip;
    viewfw::TVSTStringTree* VSTMain = nullptr;

    // The companies shown, in load order.
    const Companies& Shown() const { return shown_; }
    // The company of a row; nothing outside the grid.
    svc::Ref<svc::IKjywrInfo> CompanyAt(viewfw::TVSTNode* node) const;
    Companies TickedCompanies();
    int DesignedWidth() const { return designedWidth_; }
    parts::TTreeScroll* Scroll() const { return scroll_; }

    void chbAllClick();
    void btnSearchClick();
    // A click on a cell: the remark cell edits, the enter cell enters.
    void VSTMainClick(viewfw::TVSTNode* node, int column);
    // A click on a column's header: sorts on it, a second click the other way.
    void VSTMainHeaderClick(int column);

protected:
    // Fills the rows from the shown companies, in the current sort order.
    void FillGrid();
    // Shows or hides the department columns and sets the width.
    void ShowDepartmentColumns(bool on);
    // Shows or hides a column (the name column takes up the room left).
    void SetColumnVisible(int column, bool on);
    // The serial number's text of a row: the dialog's keeps its company's
    // place in the loaded list.
    virtual QString SerialText(viewfw::TVSTNode* node) const;
    virtual QString DeclareText(svc::IKjywrInfo*) const { return {}; }
    // The order of two rows on the serial column.
    virtual int CompareSerials(viewfw::TVSTNode* a, viewfw::TVSTNode* b) const;
    virtual void EnterClicked(viewfw::TVSTNode* node) = 0;
    virtual void EnterKey(viewfw::TVSTNode* node) = 0;
    virtual void Refresh() = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
    const TCompanyRow* RowOf(viewfw::TVSTNode* node) const;

    Companies shown_;
    int designedWidth_ = 0;

private:
    void FitNameColumn();
    void SelectionChanged();
    void NodeChecked(viewfw::TVSTNode* node);
    void UpdateAllBox();
    bool EndEdit(svc::IKjywrInfo* company, const std::string& text);
    std::vector<TCompanyRow> rows_;
    parts::TTreeScroll* scroll_;
    // The cell under the mouse when the button went down.
    viewfw::TVSTNode* pressedNode_ = nullptr;
    int pressedColumn_ = -1;
    bool syncing_ = false;
};

}  // namespace rosterdeck
