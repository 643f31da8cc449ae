// TFrmErrorTaxItemList ("纳税基础信息校验结果"): the rows of an income list
// whose taxpayers failed the base-data check when the month loaded, with the
// reason of each; the clerk closes the dialog or deletes the failed rows.
#pragma once
#include <memory>
#include <string>

#include "contracts/services/tax_service.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::incomemodes {

class TFrmErrorTaxItemList : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TFrmErrorTaxItemList(const std::string& itemName, svc::ITaxItemManager* manager, svc::ITaxItems* failedRows);
    ~TFrmErrorTaxItemList() override;

    viewfw::TITSSpeedButton* btnClear;
    viewfw::TITSSpeedButton* sBtnSave;
    viewfw::TITSSpeedButton* ITSSpeedButton1;

    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    // The columns, then every failed row into the grid.
    void ShowRows();
    // "清除": asks, deletes the failed rows through the manager and shows
    // its error list; closes when every row was deleted, else keeps the rows
    // that were not and says so.
    void ClearErrorItems();
    // The rows "清除" deleted.
    int Cleared() const { return cleared_; }
    // "保存": the grid as a tab-separated text file, when it has rows.
    void SaveErrorList();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void InitColumns();

    std::string itemName_;
    svc::Ref<svc::ITaxItemManager> manager_;
    svc::Ref<svc::ITaxItems> rows_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    int cleared_ = 0;
};

// Nothing when there are no failed rows; otherwise the dialog, titled
// itemName + "_纳税基础信息校验结果", shown modally and freed. True when it
// was shown; *cleared, when given, is the number of rows "清除" deleted.
bool ShowTaxItemErrors(const std::string& itemName, svc::ITaxItemManager* manager, svc::ITaxItems* failedRows,
                       int* cleared = nullptr);

}  // namespace sheafview::incomemodes
