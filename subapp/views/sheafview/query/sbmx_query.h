// The declaration detail query ("申报明细查询"): the income rows of declared
// reports, filtered by taxpayer, identity document, income months, report
// and income items, shown in the withholding report's grid layout with
// paging, and exported or printed. It has no form of its own: ShowQuerySbqk
// makes an income window (TFrmIncomeBase) and TfrmSBMXQuery drives it; the
// conditions sit in TFrmSBMXCX and the report/income-item choice in the
// picker of sbmx_picker.h.
#pragma once
#include <memory>
#include <string>

#include "contracts/services/mem_data_set.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/search_frame.h"
#include "subapp/views/sheafview/income/income_base.h"
#include "subapp/views/sheafview/query/sbmx_picker.h"

namespace sheafview {
class TfrmToolBar;
}

namespace sheafview::query {

class TFrmSBMXCX : public viewfw::TSearchFrame {
    Q_OBJECT
public:
    TFrmSBMXCX(QWidget* owner, svc::IInterface* manager);

    viewfw::TITSEdit* edtEdtXM;
    viewfw::TITSComboBox* cbbEdtZZLX;
    viewfw::TITSEdit* edtEdtZZHM;
    viewfw::TITSComboBox* cbbQSSBYF;
    viewfw::TITSComboBox* cbbZZSBYF;
    viewfw::TITSComboBox* cbxSBB;
    viewfw::TITSEdit* edtSDXM;

    void InitConditions() override;
    bool CheckConditions() override;
    void AttachTo(QWidget* container) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TfrmSBMXQuery : public income::TIncomeBase {
public:
    TfrmSBMXQuery() = default;
    ~TfrmSBMXQuery() override;

    // The grid's column layout key.
    static constexpr const char* kColumnSet = "KJSDSBGB";

    std::string ClassName() const override { return "TfrmSBMXQuery"; }
    void CreateObj() override;
    void BindFormControls() override;
    std::string GetIncomeEditClass() override { return {}; }
    income::TSearchFrameMaker GetSearchFrameClass() override;
    void PrepareManager(std::string& message, bool& cancel) override;
    void InitColumns() override;
    // Prepares the manager and the conditions; loads nothing.
    void LoadDataOnTimer() override;
    // Builds the manager's query condition from the frame.
    void GetQureyCondition() override;
    void QueryData() override;
    // Loads the declared rows of the three managers into the manager's list.
    void LoadData(svc::ITaxItems* errors, svc::IProgressView* progress) override;
    void EditFocusedRow() override {}
    void ReleaseTaxManager() override;
    std::string ColumnSetKey() override { return kColumnSet; }

    void DoToolBarFindClick();
    void DoToolBarExportClick();
    // Exports the manager's list into target (0 text, 1 workbook); false
    // when the manager refused (its errors are shown).
    bool ExportTo(const std::string& target, int fileType);
    void DoPrint() override;
    // The print table of the manager's list; null after a failure (logged).
    svc::Ref<svc::IMemDataSet> DoCreatePrintDataSet();
    // "重置": the frame emptied and the report choice back to its start.
    void ClearConditions();
    void ReportChanged();
    // A click on the income-item edit.
    void ToggleReportTree();

    TFrmSBMXCX* Frame() const;
    TfrmToolBar* ToolBar() const { return toolBar_; }
    TSBMXReportChoice& Choice() { return choice_; }
    TSBMXPicker* Picker() const { return picker_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Appends the loaded rows that belong to a declared report (sent, and
    // accepted, being processed or not yet answered) to the manager's list.
    void AppendDeclared(svc::ITaxItems* loaded);
    // Empties the manager's list and the grid (after a failed load).
    void ShowNothing();
    void UpdateOutputs();

    TfrmToolBar* toolBar_ = nullptr;
    TSBMXReportChoice choice_;
    std::unique_ptr<TSBMXPicker> picker_;
};

// The host window and controller the last ShowQuerySbqk made (null once
// gone); seams for tests.
income::TFrmIncomeBase* SBMXQueryWindow();
TfrmSBMXQuery* SBMXQueryController();
void ShowQuerySbqkView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::query
