// Tfrm_CJRJMTJ ("残疾人减免统计"): the stored details of the reduction for
// disabled persons over a range of income months, filtered by name, ID
// number and work number, with the row count and the amount total in the
// grid's footer. It only reads. The export ShowCJRJMTJ opens it.
#pragma once
#include <QLabel>
#include <memory>
#include <string>

#include "contracts/services/deduction_managers.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

class Tfrm_CJRJMTJ : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_CJRJMTJ(QWidget* owner = nullptr);
    ~Tfrm_CJRJMTJ() override;

    viewfw::TITSSpeedButton* btn_Find;
    QLabel* imgShowhint;
    QLabel* pnlHint;
    kit::TPlovaPanel* pnl_Search;
    viewfw::TITSEdit* edtEdtXM;
    viewfw::TITSComboBox* cbbQSSBYF;
    viewfw::TITSComboBox* cbbZZSBYF;
    viewfw::TITSEdit* edtEdtZZHM;
    viewfw::TITSEdit* edt_GH;
    viewfw::TITSSpeedButton* btnSearch;
    viewfw::TITSSpeedButton* btnClear;
    kit::TPlovaPanel* pnl_VST;
    QWidget* tbcClientPanel;

    void FillMonths();
    void BuildColumns();
    bool CheckMonths();
    bool Query();
    void ShowRows();
    void btnSearchClick();
    void btnClearClick();
    void btn_FindClick();
    void FormShow() override;
    // The text of a cell (column 0 is the row's number).
    std::string GetCellText(svc::IBusinessObject* row, int column);

    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    svc::IJMSXItems* Result() const { return result_.get(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LayoutSearch();

    svc::Ref<svc::IJMXXManager> manager_;
    svc::Ref<svc::IJMSXQueryCondition> condition_;
    svc::Ref<svc::IJMSXItems> result_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    std::vector<std::string> monthCodes_;
    bool shownOnce_ = false;
};

// The view the last ShowCJRJMTJ made (null once it is gone); a seam for
// tests.
Tfrm_CJRJMTJ* CJRJMTJView();
// The Show export's steps for the statistics view.
void ShowCJRJMTJView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview
