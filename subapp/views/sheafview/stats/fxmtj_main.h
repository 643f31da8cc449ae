// TfrmFXMTJMain ("分项目分税率统计"): for a range of income months, per
// income item and tax rate, the person-times, income, deductions and
// reductions, taxable income and tax of the declared rows, computed by the
// statistics manager, which also prints and exports them. The export
// ShowFXMFSLTJ opens it.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "contracts/services/outside_managers.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::stats {

class TfrmFXMTJMain : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TfrmFXMTJMain(QWidget* owner = nullptr);

    QComboBox* cbx_sdyfQ;
    QComboBox* cbx_sdyfZ;
    viewfw::TITSSpeedButton* btn4;               // "查询"
    viewfw::TITSSpeedButton* btnDel;             // "重置"
    viewfw::TITSSpeedButton* btnPrintReplace;    // "打印预览"
    viewfw::TITSSpeedButton* btnExportReplace;   // "导出 "
    QTreeWidget* vstInfoList;
    QLabel* lblWXTS;
    QTimer* tmLoading;

    void FormShow() override;
    void FormClose() override;
    void FillMonths();
    // The checks and the query; false when refused or failed.
    bool DoQuery();
    void DoPrint();
    void DoExport();
    void Reset();
    svc::ITaxRateStatItems* StatItems() const { return items_.get(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowRows();
    void LayoutGrid();

    svc::Ref<svc::ITaxRateStatItems> items_;
    bool shownOnce_ = false;
};

// The view the last ShowFXMFSLTJ made (null once it is gone); a seam for
// tests.
TfrmFXMTJMain* FXMTJMainView();
void ShowFXMFSLTJView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::stats
