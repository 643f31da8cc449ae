// The income-kind controllers: one class per income list, each naming its
// manager, edit dialog and query frame, over the family's intermediate
// classes (whole-month clearing and sorted export; the query frame's
// condition; the import menu; the import wizard and zero-income rows).
// The table of kinds (kIncomeKinds) drives the leaves; RegisterIncomeClasses
// fills a window's class list in the menu's order.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/services/class_ref.h"
#include "contracts/services/named_class_list.h"
#include "subapp/views/sheafview/income/income_base.h"

namespace sheafview::income {

// One income kind: its class, its menu code (five-part, without the
// sub-application's prefix), its name, its manager, its edit dialog and
// query frame, and whether "整月数据清除" is offered.
struct TIncomeKindSpec {
    const char* className;
    const char* menuCode;
    const char* name;
    std::function<svc::Ref<svc::ITaxItemManager>(svc::ITaxService*)> manager;
    const char* editClass;
    const char* frame;
    bool clear;
};

// The kinds, the registered ones in registration order first, then the
// specific-industry and restricted-share lists that their own exports make.
const std::vector<TIncomeKindSpec>& IncomeKinds();
const TIncomeKindSpec* IncomeKindOfClass(std::string_view className);

// The query frame of that class name over the manager on its owner; null
// when no frame of that name is known.
TSearchFrameMaker SearchFrameOf(const std::string& frameName);

// Whole-month clearing, the list's own columns under the user's settings,
// the sorted export, the row check boxes.
class TFrmIncomeDeleteMonth : public TIncomeBase {
public:
    explicit TFrmIncomeDeleteMonth(const TIncomeKindSpec* spec) : spec_(spec) {}
    const TIncomeKindSpec* Spec() const { return spec_; }
    std::string ClassName() const override { return spec_->className; }

    void CreateObj() override;
    void InitColumns() override;
    void DoExport(QAction* sender) override;
    std::string GetIncomeEditClass() override { return spec_->editClass; }
    TSearchFrameMaker GetSearchFrameClass() override { return SearchFrameOf(spec_->frame); }
    // Saves "SAVETYPE=DELFFYF;" for the month; true when the month is empty.
    bool ClearMonthRows();
    // Asks the kind's question, clears and reports.
    virtual void DeleteMonthData();
    // The question and the report of the whole-month clearing (m the month
    // as "yyyy年MM月").
    virtual std::string ClearQuestion(const std::string& m);
    virtual std::string ClearReport(const std::string& m);
    // The month as "yyyy年MM月" and as "YYYYMM".
    std::string MonthText() const;
    std::string SDYF() const;

protected:
    const TIncomeKindSpec* spec_;
    svc::Ref<svc::IColumnInfos> ownColumns_;
};

// The query frame's condition.
class TFrmIncomeBZCXTJ : public TFrmIncomeDeleteMonth {
public:
    using TFrmIncomeDeleteMonth::TFrmIncomeDeleteMonth;
    void GetQureyCondition() override;

protected:
    // Which conditions the frame sets (the condition is always cleared first).
    virtual bool WithCountry() const { return false; }
    virtual bool WithSDXM() const { return false; }
    virtual bool WithSecuritiesAccount() const { return false; }
};

// The import drop-down menu and editing in the grid's cells.
class TFrmGZXJIncome : public TFrmIncomeBZCXTJ {
public:
    using TFrmIncomeBZCXTJ::TFrmIncomeBZCXTJ;
    void CreateObj() override;
    void ImportData() override;
};

// Binds the income cell editor to the controller's grid.
void BindIncomeCellEditor(TIncomeBase* controller);

// Import through the wizard; zero-income rows.
class TFrmIncomeImport : public TFrmGZXJIncome {
public:
    using TFrmGZXJIncome::TFrmGZXJIncome;
    bool DoImport() override;
    bool SetImportRule(std::string&, const std::string&) override { return true; }
    // The wizard's step: copy, file or zero rows; false when nothing was done.
    bool WizardImport();
    bool CopyFromMonth(const std::string& month);
    virtual bool GenerateZeroIncome();
    void ConfirmZeroIncome();
    // Normal wages: asks to make zero rows for the taxpayers without one.
    void PromptCreateZeroIncome();
    // Foreigners' wages: false only when the generation failed.
    bool AutoCreateZeroIncome();
};

// ---- the intermediate kinds with behaviour of their own ----

class TfrmNormalIncomeKind : public TFrmIncomeImport {
public:
    using TFrmIncomeImport::TFrmIncomeImport;
    void CreateObj() override;
    // The step guide of the region (income_step_guide.h); a function the
    // guide opened ends the load and closes the list.
    void CheckBeforeQuery(std::string& message, bool& cancel) override;
    bool DoImport() override;
    void LoadDataAfterProcess(std::string& message, bool& cancel) override;
    // The tax-management portal's notices before an import: "L3001-03" of
    // channel "L3", then "L3001-04" when the first said it had one. Failures
    // are logged; they never stop the import.
    void ShowPopupNotice();
};

// The parameters the portal's declaration channel is handed: channel,
// current agent's tax number, region and the start-parameter callback.
void SetTavrinFuncParams(std::string& params);

class TfrmForigenNormalIncomeKind : public TFrmIncomeImport {
public:
    using TFrmIncomeImport::TFrmIncomeImport;
    void CreateObj() override;
    bool DoImport() override;
    void LoadDataAfterProcess(std::string& message, bool& cancel) override;
    viewfw::TVSTColumn* AddGridColumn(svc::IColumnInfo* info) override;

protected:
    bool WithCountry() const override { return true; }
};

class TfrmKJSBChinaKind : public TfrmNormalIncomeKind {
public:
    using TfrmNormalIncomeKind::TfrmNormalIncomeKind;

protected:
    bool WithSDXM() const override { return true; }
};

class TfrmKJSBForeignKind : public TfrmForigenNormalIncomeKind {
public:
    using TfrmForigenNormalIncomeKind::TfrmForigenNormalIncomeKind;

protected:
    bool WithSDXM() const override { return true; }
};

class TfrmForigenPrizeKind : public TFrmGZXJIncome {
public:
    using TFrmGZXJIncome::TFrmGZXJIncome;

protected:
    bool WithCountry() const override { return true; }
};

// Stock options: no sums under the per-share prices and share counts.
class TfrmStockIncomeKind : public TFrmGZXJIncome {
public:
    using TFrmGZXJIncome::TFrmGZXJIncome;
    void InitColumnFooter(svc::IColumnInfo* info, viewfw::TVSTColumn* column) override;
    // One template per stock-option income type, handed out as one archive.
    void ModuleDownload() override;
};

// Enterprise annuity before 2014: a notice from 2014 on.
class TfrmAnnuityKind : public TFrmGZXJIncome {
public:
    using TFrmGZXJIncome::TFrmGZXJIncome;
    void LoadDataAfterProcess(std::string& message, bool& cancel) override;
};

class TfrmPrizeIncomeKind : public TFrmIncomeImport {
public:
    using TFrmIncomeImport::TFrmIncomeImport;
    bool GenerateZeroIncome() override;
};

// The annuity receipts: an import event the manager was given replaces
// the import menu.
class TfrmAnnuitantIncomeKind : public TFrmIncomeImport {
public:
    using TFrmIncomeImport::TFrmIncomeImport;
    void ImportData() override;
};

class TfrmUnNormalIncomeKind : public TFrmGZXJIncome {
public:
    using TFrmGZXJIncome::TFrmGZXJIncome;
    std::string ClearQuestion(const std::string& m) override;
    std::string ClearReport(const std::string& m) override;
};

// Other incomes: a notice that only listed items belong here.
class TfrmQTSDKind : public TfrmUnNormalIncomeKind {
public:
    using TfrmUnNormalIncomeKind::TfrmUnNormalIncomeKind;
    void LoadDataAfterProcess(std::string& message, bool& cancel) override;
};

class TfrmYearIncomeKind : public TFrmIncomeBZCXTJ {
public:
    using TFrmIncomeBZCXTJ::TFrmIncomeBZCXTJ;
    void CreateObj() override;
    bool DoImport() override;
    void ImportData() override;
    void LoadDataAfterProcess(std::string& message, bool& cancel) override;
};

class TfrmLimitStockIncomeKind : public TFrmIncomeBZCXTJ {
public:
    using TFrmIncomeBZCXTJ::TFrmIncomeBZCXTJ;
    void CreateObj() override;
    void ImportData() override;
    // The restricted-share list exports as every list of the base does:
    // the loaded order and the manager's full columns.
    void DoExport(QAction* sender) override { TIncomeBase::DoExport(sender); }

protected:
    bool WithSecuritiesAccount() const override { return true; }
};

// Fills the class list with the 29 registered kinds under the menu manager's
// function codes, in the menu's order (the list is cleared first).
void RegisterIncomeClasses(svc::INamedClassList* list);

// The class reference of a kind (null for an unknown class name).
const svc::ClassRef* IncomeClassOf(std::string_view className);

}  // namespace sheafview::income
