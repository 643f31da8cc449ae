// TFrmPLGXZero ("批量更新零工资"): in the tax-management and "Tavrin2" run
// modes the normal-wage list lists here the employees without a wage row of
// the month, with the reason and the proposed update; the ticked rows get a
// zero wage, or, without any income of the month and with the box ticked,
// are marked abnormal.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/nsr_items.h"
#include "contracts/services/tax_service.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::incomemodes {

inline constexpr const char* kZeroWageMode = "生成零工资";
inline constexpr const char* kAbnormalMode = "处理为非正常";

class TFrmPLGXZero : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // One row: the update, the reason and its kind (1 no wage, 2 no income).
    struct TRow {
        std::string gxfs, yy;
        int kind = 0;
        svc::Ref<svc::INsrItem> nsr;
    };

    explicit TFrmPLGXZero(svc::ITaxItemManager* manager);
    ~TFrmPLGXZero() override;

    kit::TPlovaPanel* pnl_Data;
    viewfw::TITSCheckBox* chkNoSalary;
    viewfw::TITSSpeedButton* btnQuery;
    viewfw::TITSSpeedButton* btnCancel;

    // Keeps the taxpayers and loads the rows; false after an exception.
    bool Execute(svc::INsrItems* taxpayers);
    void LoadData(bool noIncomeAbnormal);
    void chkNoSalaryClick();
    void UpdateSelected();
    // The zero wages first, then the abnormal marking (see the .cpp).
    void ApplyZeroWage(svc::INsrItems* zeroWage, svc::INsrItems* abnormal);

    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    const std::vector<TRow>& Rows() const { return rows_; }
    const TRow* RowOf(svc::IBusinessObject* row) const;
    // Ticks the row of a taxpayer (matched by ID type and number).
    void SetNodeChecked(svc::INsrItems* remembered);
    void SetRowChecked(int index, bool checked);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void InitColumns();

    svc::Ref<svc::ITaxItemManager> manager_;
    svc::Ref<svc::INsrItems> taxpayers_, remembered_;
    std::vector<TRow> rows_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
};

// Runs Execute and, when it succeeded, shows the dialog modally; answers
// Execute's result. The caller shows its grid again on true.
bool ShowBatchZeroWage(svc::ITaxItemManager* manager, svc::INsrItems* taxpayers);

}  // namespace sheafview::incomemodes
