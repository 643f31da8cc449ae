// TFrmIncomeJYSB: the simple-mode entry view of the withholding
// declaration: the normal wages (0101) of the income month in one window,
// with the declaration type, the month's totals, a search bar, the paged
// list and the operations add, edit, delete, copy from the month before,
// import, export, print, custom columns, whole-column edit, month clearing,
// zero wages, report submission, cancelling a correction and two help
// pages. It repeats the income list controller's operations in the form
// itself, with the normal-wage manager in its simple column layout.
#pragma once
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTimer>
#include <memory>
#include <string>

#include "contracts/services/tax_service.h"
#include "platform/winsys/money.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::incomemodes {

class TFrmIncomeJYSB : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TFrmIncomeJYSB(QWidget* owner = nullptr);
    ~TFrmIncomeJYSB() override;

    // Header and totals.
    QLabel *lblSDYF, *lblBBInfo, *lblSBLX;
    viewfw::TITSSpeedButton* btnSBBBS;
    viewfw::TITSSpeedButton* btnCXGZ;
    QLabel *lblRS, *lblSRZE, *lblYNSE, *lblSNSE;
    // Tool buttons.
    viewfw::TITSSpeedButton *btnAdd, *btnEdit, *btnDelete, *btnCopy, *btnImport, *btnExport, *btnAdvance, *btnPrint,
        *btnSearchShow;
    // Search bar.
    kit::TPlovaPanel* plovapnlSearch;
    viewfw::TITSEdit *edtGH, *edtXM, *edtZZHM;
    viewfw::TITSComboBox* cbbZZLX;
    viewfw::TITSSpeedButton *btnSearch, *btnClear;
    // The list and its paging.
    kit::TPlovaPanel* plovapnlMain;
    viewfw::TITSSpeedButton *btnPagePrev, *btnPageNext;
    QLabel *lblPageInfo, *lblPageRecCount;
    // Side help panel.
    kit::TPlovaPanel* plovapnlHideShow;
    QTextBrowser* wbShow;
    kit::TPlovaPanel* pnlbtn;
    viewfw::TITSSpeedButton* btnHide;
    QTimer* tmInitSystem;
    QMenu *pmExport, *pmAdvance;
    QAction *miExportCurPage, *miExportAll, *N1, *miEditCol, *miMonthDelete, *miZeroIncome;

    // Month totals, refreshed with every page display.
    int People = 0;
    winsys::Currency Income, Tax, TaxToWithhold;
    bool Locked() const { return locked_; }
    svc::ITaxItemManager* Manager() const { return manager_.get(); }
    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    const std::string& Sdyf() const { return sdyf_; }
    // The help page shown in the side panel: 0 none, 1 guide, 2 questions.
    int HelpShown() const { return helpShown_; }

    // ---- operations ----
    void ShowDeclareInfo();
    void CheckDeclared();
    // The view's month is declared for its report.
    bool MonthDeclared();
    void EditFocusedRow();
    void GetQueryCondition();
    void LoadDataOnTimer();
    void ShowPageInfo(bool reset);
    void ShowGridData(bool reset);
    void PrepareManager(std::string& message, bool& cancel);
    void InitColumns();
    void AddData();
    void ModifyData();
    // The edit dialog's callbacks: the next or previous row of the grid, and
    // a save (in place: a row was updated).
    void EditNavigate(bool next, svc::Ref<svc::ITaxItem>& row, bool& atLast, bool& atFirst);
    void EditSaved(bool inPlace);
    void LoadData(svc::ITaxItems* errors, svc::IProgressView* progress);
    bool DoImport();
    bool DoImportZeroIncome();
    bool DoImportFromFile(const std::string& fileName);
    bool DoImportFromPreMonth(const std::string& month);
    bool DoCopy();
    bool CheckCanCopyData();
    void DoExport(QAction* sender);
    void DoPrint();
    void DoDeleteData();
    void DoEditeCol();
    void MonthDelete();
    void ShowTotals();
    void RefreshButtons();
    void NextPage();
    void PreviousPage();
    void LoadDataAfterProcess();
    void btnSBBBSClick();
    void btnCXGZClick();
    void btnClearClick();
    void btnSearchShowClick();
    void miZeroIncomeClick();
    void ShowYWZY();
    void ShowCJWT();
    void btnHideClick();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Places the controls by their current texts.
    void Relayout();
    void LayoutSidePanel();
    void ShowHelpPage(int which);
    std::string HelpFile(int which);
    void ShowManagerErrors(const std::string& title);
    // The rows of the current page.
    svc::Ref<svc::ITaxItems> PageRows();
    viewfw::TVSTColumn* AddGridColumn(svc::IColumnInfo* info);

    svc::Ref<svc::ITaxItemManager> manager_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    std::string sdyf_;
    bool locked_ = false;
    int helpShown_ = 0;
    bool loadedOnce_ = false;
};

// The export's work: the view made and answered under UI_HANDLE, embedded
// later by the host.
void ShowSimpleModeView(winsys::HWND appHandle, int32_t reserved, char** params);
// The view the last ShowSimpleMode made, while it lives (test seam).
TFrmIncomeJYSB* SimpleModeView();

}  // namespace sheafview::incomemodes
