// TfrmSRTJDetails ("纳税人收入明细"): the declared income rows of one
// taxpayer over the statistics' months, one row per income record, narrowed
// to a report and one of its income items (a drop-down list of the report
// fill mode's items), sorted by a header click (kept under "GRSRTJMX"),
// printed as a preview, and the caller's per-taxpayer export for the shown
// months.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/mem_data_set.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/query/sbmx_picker.h"
#include "subapp/views/sheafview/stats/income_providers.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace sheafview::stats {

struct TDetailColumn;

class TfrmSRTJDetails : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TfrmSRTJDetails();
    ~TfrmSRTJDetails() override;

    static constexpr const char* kColumnSet = "GRSRTJMX";

    QLineEdit* EdtSdyfQ;
    QLineEdit* EdtSdyfZ;
    viewfw::TITSComboBox* cbxBBLB;
    QLineEdit* edtSDXM;                  // "所得项目：", opens the item list
    QWidget* pnlItems;                   // the drop-down of the income items
    QTreeWidget* vstItems;
    QLabel* lblXm;
    QLabel* lblGh;
    QLabel* lblZzhm;
    viewfw::TITSSpeedButton* btn1;       // "查询"
    viewfw::TITSSpeedButton* btnDel;     // "重置"
    viewfw::TITSSpeedButton* btnSearch;  // "打印预览"
    viewfw::TITSSpeedButton* btnAdd;     // "导出"
    viewfw::TITSSpeedButton* btnModify;  // "关闭"
    QTimer* Timer1;

    using TExportEvent = std::function<void(const std::string& start, const std::string& end)>;
    void SetExportEvent(TExportEvent event) { exportEvent_ = std::move(event); }
    // Fills the dialog for the taxpayer's row and the months, without
    // showing it.
    void Prepare(const std::string& start, const std::string& end, svc::ITaxItem* row,
                 const std::vector<TDetailColumn>& columns);
    // Prepare, then the dialog modally; true when it ended with OK.
    bool Execute(const std::string& start, const std::string& end, svc::ITaxItem* row,
                 const std::vector<TDetailColumn>& columns);
    // Loads the rows for the report choice; false after showing the errors.
    bool LoadData();
    void VSTSortEvent(viewfw::TVSTColumn* column, bool ascending);
    // The report choice: the manager the income-item filter comes from and
    // the drop-down's rows.
    void cbxBBLBChange();
    // A click on the income-item box: the drop-down shown or hidden.
    void edtSDXMClick();
    // A click on a drop-down row: the prompt (the whole report) or an item.
    void PickItem(QTreeWidgetItem* row);
    // "重置": the report choice and the item back to the prompt.
    void Reset();
    // The preview of the shown rows through the report printer; an empty
    // list is said before any preview.
    void DoPrint();
    // The print table of the shown rows; null after its message.
    svc::Ref<svc::IMemDataSet> CreateDetailPrintTable();
    // The condition's income-item filter for the report and item chosen.
    std::string ChosenSDXM();
    svc::ITaxItemManager* ItemManager() const { return itemManager_.get(); }
    std::string CellText(svc::IBusinessObject* row, int column);
    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    svc::ITaxItems* Items() const { return items_.get(); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid(const std::vector<TDetailColumn>& columns);

    std::string start_, end_;
    svc::Ref<svc::ITaxItem> summary_;
    svc::Ref<svc::ITaxItems> items_;
    std::vector<svc::Ref<svc::ITaxItem>> shown_;
    TIncomeDetailDataProvider provider_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    svc::Ref<svc::IColumnSetItems> columnSet_;
    TExportEvent exportEvent_;
    svc::Ref<svc::ITaxItemManager> itemManager_;
    query::TSBMXReportChoice categories_;
    bool started_ = false;
};

}  // namespace sheafview::stats
