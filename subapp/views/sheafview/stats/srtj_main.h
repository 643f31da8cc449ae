// TfrmSRTJMain ("个人收入统计"): for a range of income months, one row per
// taxpayer with the sums of the declared income, allowed taxes and fees,
// reductions and tax, filtered by the taxpayer's data and an income range;
// the list printed or exported into the list workbook, each taxpayer's
// monthly rows exported one workbook per taxpayer, and the details of a
// taxpayer. The export ShowGRSRTJ opens it.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/mem_data_set.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/grid_footer.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/stats/income_providers.h"

namespace sheafview::stats {

// One column of a taxpayer's monthly detail rows (the details dialog's grid
// and the detail export's columns).
struct TDetailColumn {
    std::string Caption;
    std::string Prop;
    int Width = 90;
    int Footer = 0;   // 0 none, 1 sum, 4 record count
};
// The detail columns in their order (the telephone allowance only when the
// configuration shows it).
std::vector<TDetailColumn> DetailColumns();
// The period's text of the print ("2024年01月至2024年02月"); empty without a
// start month.
std::string PeriodText(const std::string& start, const std::string& end);
// The file name of a taxpayer's detail workbook: name, ID number, "_", ID
// type, ".xls", made safe for a file name.
std::string DetailFileName(const std::string& xm, const std::string& zzhm, const std::string& zzlx);

class TfrmSRTJMain : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TfrmSRTJMain(QWidget* owner = nullptr);
    ~TfrmSRTJMain() override;

    static constexpr const char* kColumnSet = "GRSRTJHZ";

    viewfw::TITSSpeedButton* btnSearch;   // "收折查询条件"
    kit::TPlovaPanel* pnlInfo;
    QComboBox* EdtSdyfQ;
    QComboBox* EdtSdyfZ;
    viewfw::TITSEdit* edtSreQ;
    viewfw::TITSEdit* edtSreZ;
    viewfw::TITSEdit* EdtName;
    viewfw::TITSEdit* EdtGh;
    viewfw::TITSEdit* EdtZzhm;
    viewfw::TITSEdit* edtNlQ;
    viewfw::TITSEdit* edtNlZ;
    viewfw::TITSComboBox* cbxXB;
    viewfw::TITSComboBox* cbxRYZT;
    viewfw::TITSEdit* edtNSRLX;
    kit::TPlovaPanel* plovapnlNSRLX;
    QListWidget* VSTNSRLX;
    viewfw::TITSSpeedButton* sBtnClose;   // closes the type picker
    viewfw::TITSSpeedButton* btn5;     // "查询"
    viewfw::TITSSpeedButton* btnDel;   // "重置"
    kit::TPlovaPanel* plovapnl10;
    viewfw::TITSSpeedButton* btnCKMX;       // "查看明细"
    viewfw::TITSSpeedButton* btnDCQD;       // "导出清单"
    viewfw::TITSSpeedButton* btnPrint;      // "打印清单"
    viewfw::TITSSpeedButton* btnDYQD;       // "打印预览"
    viewfw::TITSSpeedButton* btnDCSRNSMX;   // "导出收入纳税明细"
    QLabel* lblAllCount;
    QLabel* lblWXTS;
    // The age condition's captions, which move with it on a narrow tab.
    QLabel* lblNl = nullptr;
    QLabel* lblNlTo = nullptr;
    kit::TPlovaPanel* PlovaPanel2;
    QTimer* tmInit;

    void FormShow() override;
    void FormClose() override;
    void InitConditions();
    void ClearConditions();
    // The checks of the conditions; false after the first failing one's
    // message, with the focus on its control.
    bool CheckConditions();
    // The query button: the use record, the checks and the load.
    void btn5Click();
    // Loads with the current conditions; false with the provider's errors
    // (null after an exception).
    bool LoadData(svc::IErrorInfo*& errors);
    void ShowRows();
    // The detail export's caption: "导出选中记录" while rows are selected.
    void UpdateDetailExportCaption();
    void VSTSortEvent(viewfw::TVSTColumn* column, bool ascending);
    // The details of the clicked row (a double-click), else of the first
    // ticked row.
    void ShowDetails(svc::ITaxItem* clicked = nullptr);
    void DoPrint();
    svc::Ref<svc::IMemDataSet> CreateNsrIncomePrintTable();
    void ExportList();
    bool DoExportToExcel(const std::string& target, const std::string& templateFile, std::string& message,
                         const std::vector<svc::ITaxItem*>& rows);
    void ExportDetailsOfQuery();
    void ExportDetailsForPeriod(const std::string& start, const std::string& end);
    bool ExportDetails(const std::string& start, const std::string& end);
    bool DoExportDetailToExcelOne(svc::ITaxItems* details, svc::ITaxItem* person,
                                  const std::vector<std::string>& columns, const std::string& file,
                                  const std::string& start, const std::string& end, std::string& reason);
    // The taxpayer types' texts of the picker's ticked entries.
    void VSTNSRLXClick();
    void ShowTypePicker();
    void HideTypePicker();

    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    svc::ITaxItems* Items() const { return items_.get(); }
    const std::string& QueriedStart() const { return start_; }
    const std::string& QueriedEnd() const { return end_; }
    // The last conditions handed to the provider (read by tests).
    svc::INsrQueryCondition* LastNsrCondition() const { return lastNsr_.get(); }
    svc::ITaxQueryCondition* LastTaxCondition() const { return lastTax_.get(); }
    // The details dialog (start, end, row); a seam for tests, set to the
    // modal dialog when the view is made.
    std::function<void(const std::string&, const std::string&, svc::ITaxItem*)> OpenDetails;
    // The export settings dialog (columns, start export); a seam for tests,
    // set to the modal dialog when the view is made. False when it could
    // not be prepared.
    std::function<bool(const std::vector<std::string>&, bool&)> OpenExportSettings;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildGrid();
    void UpdateIncomeEdits();
    void LayoutParts();
    void ShowEmptyFooter();
    // Leaving a month box shows its month as "yyyy-mm".
    void FormatMonthBox(QComboBox* box);
    std::vector<svc::ITaxItem*> CheckedRows();

    TIncomeHZDataProvider provider_;
    svc::Ref<svc::ITaxItems> items_;
    std::vector<svc::Ref<svc::ITaxItem>> shown_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    svc::Ref<svc::IColumnSetItems> columnSet_;
    svc::Ref<svc::INsrQueryCondition> lastNsr_;
    svc::Ref<svc::ITaxQueryCondition> lastTax_;
    std::string start_, end_;
    bool shownOnce_ = false;
};

// The view the last ShowGRSRTJ made (null once it is gone); a seam for
// tests.
TfrmSRTJMain* SRTJMainView();
void ShowGRSRTJView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::stats
