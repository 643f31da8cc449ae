// The base of the two company list dialogs: the search bar, the header bar
// with its buttons and counters, and the grid of companies with its ticks
// following the selection, the department and declaration columns, the
// remark edited in place and the enter button drawn in the last column.
// The dialogs say where they differ (numbering, sorting, entering).
#pragma once
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <functional>

#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/form_parts.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

// Grid columns.
namespace col {
inline constexpr int kCheck = 0, kSerial = 1, kNumber = 2, kName = 3, kDepartment = 4, kDepartmentState = 5,
                     kDeclareState = 6, kRemark = 7, kEnter = 8, kCount = 9;
}

// The in-place remark editor: an in-house edit of at most 100 characters.
// The remark changes only when its save succeeded.
class TPropertyEditLink : public QStyledItemDelegate {
    Q_OBJECT
public:
    // save(row, text): true when the company kept the remark.
    TPropertyEditLink(QObject* parent, std::function<bool(int row, const std::string& text)> save);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<bool(int, const std::string&)> save_;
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
    QTreeWidget* VSTMain;

    // The companies shown, in grid order of the rows when filled.
    const Companies& Shown() const { return shown_; }
    // The company of a row; nothing outside the grid.
    svc::Ref<svc::IKjywrInfo> CompanyAt(QTreeWidgetItem* item) const;
    Companies TickedCompanies() const;
    int DesignedWidth() const { return designedWidth_; }

    void chbAllClick();
    void btnSearchClick();
    // A click on a cell: the remark cell edits, the enter cell enters.
    void VSTMainClick(QTreeWidgetItem* item, int column);

protected:
    // Fills the rows from the shown companies (serial texts by the dialog).
    void FillGrid();
    // Shows or hides the department columns and sets the width.
    void ShowDepartmentColumns(bool on);
    virtual QString SerialText(int position) const { return QString::number(position + 1); }
    virtual QString DeclareText(svc::IKjywrInfo*) const { return {}; }
    virtual void EnterClicked(QTreeWidgetItem* item) = 0;
    virtual void EnterKey(QTreeWidgetItem* item) = 0;
    virtual void Refresh() = 0;
    virtual void AfterSort() {}
    bool eventFilter(QObject* o, QEvent* e) override;

    Companies shown_;
    int designedWidth_ = 0;

private:
    void SelectionChanged();
    void ItemChecked(QTreeWidgetItem* item);
    void UpdateAllBox();
    bool EndEdit(int row, const std::string& text);
    bool syncing_ = false;
};

}  // namespace rosterdeck
