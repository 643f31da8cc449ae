// TInsuranceListBase: the insurance deduction list of one income month and
// report kind, which the health (Tfrm_SYJKBXMain) and pension
// (Tfrm_SYYLBXMain) views share: the report kind box, the tool bar, the grid
// of the manager's columns under the user's column set, the counts and the
// total, the marking of taxpayers whose details do not add up, the load
// through the timer with the clean-up of details that no longer belong to
// the month, and the template download. The concrete view supplies its
// manager's calls.
#pragma once
#include <QMenu>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/column_infos.h"
#include "contracts/services/column_set_manager.h"
#include "contracts/services/nsr_item.h"
#include "platform/winsys/money.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::insure {

// The colour value of rows whose details do not add up (red 252, green 236,
// blue 203).
inline constexpr vcl::TColor kUnbalancedColor = 13364476;

class TInsuranceListBase : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TInsuranceListBase(QWidget* owner = nullptr);
    ~TInsuranceListBase() override;

    // Published parts.
    viewfw::TITSComboBox* cbb_BBLB;
    viewfw::TITSSpeedButton* btn_Add;
    viewfw::TITSSpeedButton* btn_Modify;
    viewfw::TITSSpeedButton* btn_Del;
    viewfw::TITSSpeedButton* btn_Import;
    viewfw::TITSSpeedButton* btn_Export;
    viewfw::TITSSpeedButton* btn_Print;
    QMenu* pm_Import;
    QAction* N_Import;
    QAction* N_MBXZ;
    QTimer* tmrLoadData;
    QLabel* lbl_NY;
    QLabel* lblBBInfo;
    QLabel* lblBBLB;
    QLabel* lblRSCaption;
    QLabel* lblRS;
    QLabel* lblBQKCJECaption;
    QLabel* lblBQKCJE;
    QLabel* lblPageRecCount;
    QLabel* lblPageInfo;
    QLabel* lblHint;
    QWidget* pnl_Data;

    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    // The loaded month and report kind are declared (the editors are read-only).
    bool Locked() const { return locked_; }
    // The code of the selected report kind ("SB0603", "SB0611").
    std::string SelectedBBLB() const;
    const std::string& Month() const { return month_; }
    // The rows as loaded, in display order of the load.
    const std::vector<svc::Ref<svc::IBusinessObject>>& Rows() const { return rows_; }
    // How many loads ran (test seam).
    int Loads() const { return loads_; }

    void FormShow() override;
    // Requests a reload once the current event has finished.
    void RequestLoad();
    void tmrLoadDataTimer();
    void LoadDataEx();
    void cbb_BBLBChange();
    void btn_ModifyClick();
    void btn_ExportClick();
    void btn_PrintClick();
    void N_ImportClick();
    void N_MBXZClick();
    // The selected rows; empty after "请选择要<caption>的信息" when none.
    std::vector<svc::IBusinessObject*> CheckSelection(const std::string& caption);
    // The focused row of the grid, or null.
    svc::IBusinessObject* FocusedRow();

protected:
    // ---- what the concrete view supplies ----
    virtual std::string ClassName() const = 0;
    virtual std::string ColumnSetName() const = 0;
    // The template under the help folder and the texts of its download.
    struct TTemplateTexts {
        std::string file, title, defaultName, done;
    };
    virtual TTemplateTexts TemplateTexts() const = 0;
    virtual svc::Ref<svc::IColumnInfos> ColumnInfos() = 0;
    // Prepares the manager for the month (at creation).
    virtual void PrepareMonth() = 0;
    // Loads the rows of the report kind; the invalid ones apart. False after
    // a message when the load failed.
    virtual bool LoadRows(const std::string& bblb, std::vector<svc::Ref<svc::IBusinessObject>>& rows,
                          std::vector<svc::Ref<svc::IBusinessObject>>& invalid) = 0;
    // Deletes the details of the invalid rows; false with the reason.
    virtual bool DeleteInvalid(const std::vector<svc::Ref<svc::IBusinessObject>>& invalid, std::string& error) = 0;
    virtual svc::Ref<svc::INsrItem> RowPerson(svc::IBusinessObject* row) = 0;
    virtual winsys::Currency RowBXHJ(svc::IBusinessObject* row) = 0;
    // The details' sum differs from BXHJ.
    virtual bool RowUnbalanced(svc::IBusinessObject* row) = 0;
    virtual void ModifyRow(svc::IBusinessObject* row) = 0;
    virtual void ExportRows() = 0;
    virtual void PrintRows() = 0;
    virtual void ImportFile(const std::string& bblb, const std::string& fileName) = 0;
    // The report kinds the box offers (code, caption).
    virtual std::vector<std::pair<std::string, std::string>> ReportKinds() const = 0;
    // Called once the rows are shown.
    virtual void AfterShowRows() {}
    // The grid's style: 3 in the tax-management program, else 4.
    virtual int GridStyle() const;

    void InitColumns();
    void InitConditions();
    void ShowRows();
    viewfw::TVSTColumn* CreateColumn(svc::IColumnInfo* info);
    void SetColumnFooter(viewfw::TVSTColumn* column, svc::IColumnInfo* info);
    void DoGetText(svc::IBusinessObject* row, std::string& text, int column);
    void DoCompareNodes(viewfw::TVSTNode* a, viewfw::TVSTNode* b, int column, int& result);
    // The rows' order rule before the column comparison (0: none).
    virtual bool CompareFlagged(svc::IBusinessObject*, svc::IBusinessObject*, int&) { return false; }
    void DoBeforeCellPaint(QPainter& p, viewfw::TVSTNode* node, int column, const QRect& cell);
    void VSTSortEvent(viewfw::TVSTColumn* column, bool ascending);
    // The column info of a grid column (column 0 is the check boxes).
    svc::IColumnInfo* InfoOfColumn(int column) const;

    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    svc::Ref<svc::IColumnInfos> columnInfos_;
    svc::Ref<svc::IColumnSetItems> columnSet_;
    std::vector<svc::Ref<svc::IBusinessObject>> rows_;
    std::string month_;
    bool locked_ = false;
    int loads_ = 0;
    QWidget* pnlTop_;
    QWidget* pnlInfo_;
    QWidget* pnlBottom_;

private:
    void LayoutToolBar();
    bool shownOnce_ = false;
};

}  // namespace sheafview::insure
