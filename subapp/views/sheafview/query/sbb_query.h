// TfrmSBBQuery ("申报情况查询"): the declared reports of the company in a
// range of income months, a withholding report unfolded into its income
// items, with the export into the overview workbook, the printed list, and
// the preview of the income rows behind a row. The export ShowQueryRep
// opens it.
#pragma once
#include <QLabel>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/mem_data_set.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/grid_footer.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/nsr/frm_tool_bar.h"
#include "subapp/views/sheafview/query/declare_rep_provider.h"

namespace sheafview::query {

class TfrmSBBQuery : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TfrmSBBQuery(QWidget* owner = nullptr);
    ~TfrmSBBQuery() override;

    TfrmToolBar* ToolBar;
    QWidget* pnlHead;
    kit::TPlovaPanel* tbcSearchPanel;
    viewfw::TITSComboBox* cbbQSSBYF;
    viewfw::TITSComboBox* cbbZZSBYF;
    viewfw::TITSSpeedButton* btnSearch;
    viewfw::TITSSpeedButton* btnClear;
    QWidget* tbcClientPanel;
    QTimer* tmInitSystem;

    // The grid's column layout key.
    static constexpr const char* kColumnSet = "SBQKCX";

    void FormShow() override;
    void LoadOnTimer();
    void InitColumns();
    // Reads the month boxes into the query months.
    void ResetCondition();
    // The month checks of the search; false after the message.
    bool CheckConditions();
    // Loads with the saved sort and shows the rows; a failed load shows its
    // message and leaves the grid empty.
    void LoadData();
    // The search button: the checks, the load and the use record.
    void ClearGridData();
    void ShowGridData();
    // A grid double-click: the preview of the row's income rows.
    void EditFocusedRow(svc::IBusinessObject* row);
    void VSTSortEvent(viewfw::TVSTColumn* column, bool ascending);
    void DoToolBarFindClick();
    void DoToolBarExportClick();
    void DoToolBarPrintClick();
    // Writes the provider's rows into the template's copy at target; false
    // with the reason. Nothing is saved when the filling fails.
    bool ExportTo(const std::string& target, const std::string& templateFile, std::string& reason);
    // The print data set of the rows; null after a failure (logged).
    svc::Ref<svc::IMemDataSet> DoCreatePrintDataSet();

    std::string CellText(svc::IBusinessObject* row, int column);
    const TDeclareRepProvider& Provider() const { return provider_; }
    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    const std::string& StartMonth() const { return start_; }
    const std::string& EndMonth() const { return end_; }
    // The preview of a manager's rows (title, manager); a seam for tests,
    // which the view sets to ShowQueryData when it is made.
    std::function<void(const std::string&, svc::ITaxItemManager*)> OpenPreview;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void LayoutParts();
    void ShowFooterCount();

    TDeclareRepProvider provider_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    svc::Ref<svc::IColumnSetItems> columnSet_;
    std::string start_, end_;
    bool shownOnce_ = false;
};

// The view the last ShowQueryRep made (null once it is gone); a seam for
// tests.
TfrmSBBQuery* SBBQueryView();
void ShowQueryRepView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::query
