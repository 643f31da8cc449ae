// TFrmIncomeBZSB: the standard-mode entry view of the withholding
// declaration, an overview of the income forms of the report fill mode for
// the income month: their state and totals, with fill (opens the form's
// income window), clear and remove actions, a management tree choosing the
// forms shown, the month's grand totals, the way on to the report
// submission and, for administrative institutions, the fiscal unified
// payroll functions.
#pragma once
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <string>

#include "contracts/services/report_fill_mode_manager.h"
#include "platform/winsys/money.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::incomemodes {

// The message an income window sends to its opener when it is destroyed.
inline constexpr uint32_t kIncomeWindowGoneMsg = 0x5452;
// The message posted to the host container when the insurance platform's
// health insurance view is switched on.
inline constexpr uint32_t kZBXSYJKBXMsg = 0x8304;

class TFrmIncomeBZSB : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TFrmIncomeBZSB(QWidget* owner = nullptr);
    ~TFrmIncomeBZSB() override;

    QLabel *lblSDYF, *lblBBInfo, *lblSBLX, *Label1, *Label2, *Label3;
    viewfw::TITSSpeedButton* btnSDXM;
    QLabel *lblSRZE_Info, *lblSRZE, *lblYuan1, *lblYNSE_Info, *lblYNSE, *lblYuan2, *lblYBTSE_Info, *lblYBTSE,
        *lblYuan3;
    kit::TPlovaPanel* plovapnlSBBFS;
    viewfw::TITSSpeedButton* btnCZTFYJSE;
    viewfw::TITSSpeedButton* btnCZTFNetDown;
    viewfw::TITSSpeedButton* btnSBBBS;
    QTreeWidget* VSTShowInfo;
    QWidget* plovapnlSDXM;
    QTreeWidget* VSTSDXM;
    QTimer* tmrShowInfo;

    // Grand totals over every report item, enabled or not.
    int People = 0;
    winsys::Currency Income, Tax, TaxToWithhold;

    void FormInit();
    // The income month and the declaration type of the current record.
    void ShowDeclareInfo();
    void FormShow() override;
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

    void GetGatherInfo();
    void ShowGatherInfo();
    void RefreshShowInfo();
    void BuildManagementTree();

    // The actions of a report item's row.
    void DoFillAction(svc::IRFModeReportItem* item);
    void DoClearAction(svc::IRFModeReportItem* item);
    void DoDeleteAction(svc::IRFModeReportItem* item);
    // Hides or shows a report item; a hide of a form with data of an
    // unlocked month is asked once per check operation.
    void SetReportItemEnable(svc::IRFModeReportItem* item, QTreeWidgetItem* node, bool enable);
    // A click in the management tree starts a new check operation.
    void ManagementTreeClicked() { hideAsked_ = false; }
    void ManagementItemChanged(QTreeWidgetItem* node);

    void btnSBBBSClick();
    void btnCZTFYJSEClick();
    void btnCZTFNetDownClick();
    void UpdateFiscalButtons();
    bool ItemLocked(svc::IRFModeReportItem* item);

    // The report item a node of either tree stands for, as the fill-mode
    // manager holds it now; null for a category. The nodes keep codes, not
    // the items: the main view reads the fill modes again while this view is
    // open, which replaces every item.
    static svc::Ref<svc::IRFModeReportItem> ItemOf(QTreeWidgetItem* node);
    static svc::Ref<svc::IRFModeCategoryItem> CategoryOf(QTreeWidgetItem* node);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayoutGather();
    void LayoutFiscalButtons();
    void AddActionCell(QTreeWidgetItem* row, svc::IRFModeReportItem* item);
    svc::Ref<svc::IRFModeCategoryItems> Categories();
    void SetCheckedQuietly(QTreeWidgetItem* node, Qt::CheckState state);
    void FitParentCheck(QTreeWidgetItem* parent);

    std::string sdyf_;
    bool hideAsked_ = false, hideAnswer_ = true;
    bool building_ = false;
};

// The export's work (as ShowSimpleMode, with "funccode" and its own log
// texts): the view made, embedded later by the host.
void ShowStandardModeView(winsys::HWND appHandle, int32_t reserved, char** params);
// The view the last ShowStandardMode made, while it lives (test seam).
TFrmIncomeBZSB* StandardModeView();

}  // namespace sheafview::incomemodes
