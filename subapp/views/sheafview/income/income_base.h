// TIncomeBase: the controller of one income kind's list inside an income
// window (TFrmIncomeBase, income_form_base.h). The window only owns the
// controls; the controller takes them over, binds the kind's income-item
// manager to a grid viewer and carries out every operation of the window:
// the first load with paging and totals, the declared-month lock, add,
// modify and delete through the edit dialog, the whole-column edit, custom
// columns, import with its check result, template download, export, print
// and header sorting. One subclass per income kind (income_kinds.h) names
// its manager, its edit dialog and its query frame and overrides the hooks
// below. The window creates the controller from its function code through
// the class registry (income_registry.h) and keeps it as IIncomeBase.
//
// The free functions at the end are the rules the simple-mode entry view
// repeats in its own form; they live here so that both follow one text.
#pragma once
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/column_info.h"
#include "contracts/services/column_infos.h"
#include "contracts/services/interface.h"
#include "contracts/services/items.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_service.h"
#include "contracts/services/ui_service.h"
#include "platform/tollbury/object.h"
#include "platform/winsys/money.h"
#include "platform/winsys/window.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QWidget;
class QComboBox;

namespace kit {
class TPlovaPanel;
class TPNGImageButtonEx;
}  // namespace kit

namespace viewfw {
class TVSTGridViewer;
class TVSTColumn;
class TSearchFrame;
class TITSSpeedButton;
}  // namespace viewfw

namespace sheafview::income {

class TFrmIncomeBase;
class TFrmIncomeNormalBase;

// The interface the income window keeps of its controller.
class IIncomeBase : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{05F94F44-D207-49C1-9E5D-8330EAF3190E}";
    // True when the controller's manager is the very object of the tax
    // service's normal-wage, foreigners' normal-wage, restricted-share or
    // special-industry manager.
    virtual bool IsMainIncomeItem() = 0;
};

// Makes a query-condition frame over the manager on its owner (what a
// controller's GetSearchFrameClass names).
using TSearchFrameMaker = std::function<viewfw::TSearchFrame*(QWidget* owner, svc::IInterface* manager)>;

class TIncomeBase : public QObject, public tollbury::Object<IIncomeBase> {
public:
    // Classes are made without arguments (they sit in a named class list);
    // Create runs the constructor steps with the host, in this order:
    // remember the host, hook its window procedure, BindFormControls, fill
    // the edit form registry, the grid with CreateObj, the grid style, the
    // search frame, the month box, the load timer. Exceptions are logged as
    // "[TIncomeBase.Create]" + message and the controller is still answered.
    TIncomeBase();
    ~TIncomeBase() override;
    template <class T>
    static svc::Ref<IIncomeBase> Make(TFrmIncomeBase* host) {
        T* c = new T();
        svc::Ref<IIncomeBase> ref(static_cast<IIncomeBase*>(c));
        c->Create(host);
        return ref;
    }
    // The constructor steps of a controller made by its class reference.
    void Create(TFrmIncomeBase* host);

    bool IsMainIncomeItem() override;
    // The kind's class name; the host carries it as its "IncomeClass"
    // property so that the window tells which list it shows.
    virtual std::string ClassName() const { return "TIncomeBase"; }

    // ---- virtual operations, in their declared order ----
    virtual void ImportData();
    virtual void CheckDeclared();
    virtual void QueryData();
    // Binds the manager (subclass); called after the grid is made and before
    // its value object is built. Empty here.
    virtual void CreateObj() {}
    virtual void ReleaseTaxManager();
    virtual void EditFocusedRow();
    virtual void InitColumnFooter(svc::IColumnInfo* info, viewfw::TVSTColumn* column);
    virtual void GetQureyCondition();
    virtual void LoadDataOnTimer();
    virtual void ShowPageInfo(bool reset);
    virtual void ShowGridData(bool reset, bool applySort);
    virtual void PrepareManager(std::string& message, bool& cancel);
    virtual viewfw::TVSTColumn* AddGridColumn(svc::IColumnInfo* info);
    virtual void InitColumns();
    // The edit dialog's class name ("TfrmNormalIncomeEdit", ...).
    virtual std::string GetIncomeEditClass() = 0;
    virtual TSearchFrameMaker GetSearchFrameClass() = 0;
    virtual void AddData();
    virtual void ModifyData();
    virtual void LoadData(svc::ITaxItems* errors, svc::IProgressView* progress);
    // Has the manager read the month's count and sums (which it keeps until
    // the next write); run beside a load's progress, off the window's thread.
    // Virtual as a seam for tests, which see on which thread it runs.
    virtual void ReadTotals();
    // Lets go of an import's rows once they are stored and the list loaded
    // again; run beside the save's progress, off the window's thread.
    // Virtual as a seam for tests, which see on which thread it runs.
    virtual void LetGoOfImportedRows(svc::Ref<svc::ITaxItems>& items) { items = nullptr; }
    virtual void BeforeModifyData(svc::ITaxItem* /*row*/) {}
    virtual bool DoImport();
    virtual bool DoCopy() { return false; }
    virtual bool DoImportFromFile(const std::string& fileName);
    // May replace fileName by the copy to import (a "~~" text file's).
    virtual bool SetImportRule(std::string& fileName, const std::string& extension);
    virtual void DoExport(QAction* sender);
    virtual void DoPrint();
    virtual void CheckBeforeQuery(std::string& message, bool& cancel);
    virtual void LoadDataAfterProcess(std::string& message, bool& cancel);
    virtual void BindFormControls();
    virtual void VSTSortEvent(viewfw::TVSTColumn* column, bool ascending);
    // The name the user's column set (and its sort) is kept under: the
    // window's title, unless a controller keeps its layout under a key.
    virtual std::string ColumnSetKey();
    // The host's window procedure while the controller lives; true when the
    // message was handled (result set), false to pass it on.
    virtual bool GridMessageHook(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam,
                                 winsys::LRESULT& result);
    // The host's close question: a cell still being edited asks the clerk
    // whether to store it; false keeps the list open.
    bool MayLeaveEdit();

    // ---- operations the window's controls run ----
    void DoDeleteData();
    void DoEditeCol();
    void SetCustomColumns();
    // "模板下载": the list's import template under a chosen name.
    virtual void ModuleDownload();
    void NextPage();
    void PreviousPage();
    void SetNewPageSize();
    void OnLoadTimer();
    // The list's window shown again (its tab brought forward): a list of a
    // month that is no longer the working one closes, one whose month was
    // declared meanwhile locks as a declared month opens, and a locked one
    // whose month a correction opened again loads anew, unlocked.
    void BroughtForward();
    // The working month is declared for this list's report.
    bool MonthDeclared();
    void ShowTSLHZInfo();
    void EditNavigate(bool next, svc::Ref<svc::ITaxItem>& row, bool& atEnd, bool& atStart);
    void EditSaved(bool inPlace);
    // Copies the template to target, deleting the columns the configuration
    // hides; false with nothing shown when target could not be written.
    bool ModuleInfoDownload(const std::string& templateFile, const std::string& name);

    // ---- state (read by subclasses and tests) ----
    TFrmIncomeBase* Host() const { return host_; }
    svc::ITaxItemManager* Manager() const { return manager_.get(); }
    viewfw::TVSTGridViewer* Grid() const { return grid_; }
    viewfw::TSearchFrame* SearchFrame() const { return searchFrame_; }
    bool Locked() const { return locked_; }
    // The first load ran to its end (or stopped).
    bool FirstLoadDone() const { return firstLoadDone_; }
    winsys::Currency TaxSum() const { return taxSum_; }
    svc::ITaxItem* CurrentRow() const { return currentRow_.get(); }
    // The income-item code to edit dialog class map (filled at creation).
    const std::vector<std::pair<std::string, std::string>>& EditFormRegistry() const { return editForms_; }
    std::string EditFormOf(const std::string& sdxm) const;

protected:
    // Keeps the query area as large as the search panel and the query frame
    // as wide as the query area.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetManager(svc::Ref<svc::ITaxItemManager> manager) { manager_ = std::move(manager); }
    // Enables the buttons by the loaded count and the lock; then the host's
    // UpdateButtonState.
    void RefreshButtons();
    // Back to the grid's left edge (footer and bars follow), after a load,
    // an import and a batch edit.
    void ScrollGridLeft();
    // Takes the columns the configuration hides out of a downloaded
    // template (telephone allowance, the foreigners' tax burden columns).
    void RemoveHiddenTemplateColumns(const std::string& workbook);
    // Rebuilds the grid's columns from a column list (the manager's, or the
    // custom set).
    void RebuildColumns(svc::IColumnInfos* columns);
    // Opens the edit dialog of GetIncomeEditClass; true when it saved.
    bool OpenEditDialog(svc::ITaxItem* row, int mode, QWidget* owner);
    // The rows whose taxpayer failed the check during the first load.
    void ShowCheckResult(svc::ITaxItems* errors);
    // Imports through the manager into items; true on result 0.
    bool ImportObjectsFromFile(const std::string& fileName, const std::string& param, svc::Ref<svc::ITaxItems>& items);
    // True when rows were stored. The imported rows are let go of before
    // the save's progress comes down.
    bool SaveImportObjects(svc::Ref<svc::ITaxItems>& items);
    void RemoveFromQueryItems();
    void ApplySavedSort(svc::ITaxItems* items);
    // The manager's page list brought up to the page info's current page.
    svc::Ref<svc::ITaxItems> CurrentPageItems();
    // The selected rows' items, in grid order.
    std::vector<svc::Ref<svc::ITaxItem>> SelectedItems();
    // Shows the manager's errors (when any) under the title with one button.
    void ShowManagerErrors(const std::string& title);
    // The import parameters of a file: its kind (0 spreadsheet, 1 text) and
    // the rule parameter; false ends the import.
    bool GetImportParam(std::string& fileName, std::string& param, int& kind);

    // Controls of the host, taken over by BindFormControls.
    QLabel* lblRS = nullptr;
    QLabel* lblSRZE = nullptr;
    QLabel* lblYNSE = nullptr;
    QLabel* lblSNSE = nullptr;
    QLabel* lblBBInfo = nullptr;
    QLabel* lbl_sjynse = nullptr;
    QLabel* lblSDYF = nullptr;
    QLabel* lblPageInfo = nullptr;
    QLabel* lblPageRecCount = nullptr;
    kit::TPNGImageButtonEx* imgPageNext = nullptr;
    kit::TPNGImageButtonEx* imgPagePrev = nullptr;
    viewfw::TITSSpeedButton* btn_Print = nullptr;
    viewfw::TITSSpeedButton* BtnAdd = nullptr;
    viewfw::TITSSpeedButton* BtnDel = nullptr;
    viewfw::TITSSpeedButton* BtnModify = nullptr;
    viewfw::TITSSpeedButton* BtnImport = nullptr;
    viewfw::TITSSpeedButton* Btnexport = nullptr;
    viewfw::TITSSpeedButton* BtnPrint = nullptr;
    viewfw::TITSSpeedButton* BtnFind = nullptr;
    viewfw::TITSSpeedButton* BtnAdvance = nullptr;
    QMenu* pm_Import = nullptr;
    QAction* miEditCol = nullptr;
    QAction* miMonthDelete = nullptr;
    QAction* miZeroIncome = nullptr;
    QComboBox* LBYF = nullptr;
    QTimer* tmInitSystem = nullptr;
    QWidget* tbcClientPanel = nullptr;
    QWidget* tbcSearchPanel = nullptr;
    QWidget* pnlSearch = nullptr;
    QLineEdit* edtPageNum = nullptr;
    viewfw::TITSSpeedButton* btnPageNum = nullptr;

    svc::Ref<svc::IColumnInfos> columnSet_;
    std::vector<std::pair<std::string, std::string>> editForms_;
    svc::Ref<svc::ITaxItem> currentRow_;
    // The shown page's rows, kept alive while the grid shows them.
    std::vector<svc::Ref<svc::ITaxItem>> pageRows_;
    bool locked_ = false;
    bool firstLoadDone_ = false;
    // The progress up while a load shows its rows: the rows' sum reads the
    // rows not read yet and gives it its figure meanwhile.
    svc::IProgressView* loadView_ = nullptr;
    // The income month the list was opened for.
    std::string month_;
    winsys::Currency taxSum_{};
    std::string bookmark_;

private:
    TFrmIncomeBase* host_ = nullptr;
    viewfw::TVSTGridViewer* grid_ = nullptr;
    viewfw::TSearchFrame* searchFrame_ = nullptr;
    svc::Ref<svc::ITaxItemManager> manager_;
};

// ---- the rules shared with the simple-mode entry view ----

// Grid column settings a column type gives, in the grid column's terms
// (alignment 0 left, 1 right; sort kind 0 as numbers, 1 text, 2 through the
// compare event; value kind 0 text, 1 numeric, 2 decimal amount, 3 yes/no).
struct TIncomeColumnLook {
    bool known = false;   // other types keep the grid column's defaults
    int alignment = 0;
    int sortKind = 0;
    int valueKind = 0;
};
TIncomeColumnLook ColumnLookOf(int columnType, const std::string& propName);

// A column description's width (in characters below 60, else in pixels; 100
// when unset) in the grid's pixels.
int IncomePixels(int width);

// The footer of a column: 0 none, 4 the record count ("记录数：0", left),
// 1 the sum ("#,##0.00;-#,##0.00", right).
int FooterKindOf(const std::string& propName, int columnType, const std::string& tag);

// The page size the text asks for: 1000 unless a positive integer.
int PageSizeOf(const std::string& text);

// The sign of a whole-column operator 1..5 ("=", "＋", "－", "×", "÷"),
// empty for any other number.
std::string EditColSign(int op);

// The file kind of the import info by extension (".txt" 0, spreadsheets 1,
// -1 for any other).
int ImportFileKind(const std::string& fileName);

// Copies the entries item + "-" + type + ".xlsx" of the template package
// into a new archive at target, for each type that the package holds; the
// number copied, 0 with no archive written when the package holds none of
// them, -1 when the package cannot be read or the archive not written.
int PackTypeTemplates(const std::string& package, const std::string& item, const std::vector<std::string>& types,
                      const std::string& target);

// The delete confirmation for count rows (name of the one row otherwise).
std::string DeleteConfirmText(int count, const std::string& name);

// The lock message of a month box text.
std::string LockedMonthText(const std::string& monthText);

}  // namespace sheafview::income
