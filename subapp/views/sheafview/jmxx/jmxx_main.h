// TFrm_JMSXMain: the reduction information view ("减免信息") that the export
// ShowJMXX opens. For the income month and one report kind it lists the
// income rows that carry a reduction (records with their details) and the
// treaty income rows, marks the incomplete ones, totals them, and opens the
// entry, treaty and batch dialogs; the batch application, export, import
// and template download are in jmxx_main_actions.cpp.
#pragma once
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>

#include "contracts/services/deduction_managers.h"
#include "portal/kit/plova_panel.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/vst_tree.h"

namespace sheafview {

class TNsrTab;

class TFrm_JMSXMain : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TFrm_JMSXMain(QWidget* owner = nullptr);
    ~TFrm_JMSXMain() override;

    QLabel* lblBBLB;
    kit::TPlovaPanel* pnlBBLB;
    viewfw::TITSRadioButton* rbBBLBKJSDSBGB;
    viewfw::TITSRadioButton* rbBBLBTDHY;
    kit::TPlovaPanel* pnlHint;
    TNsrTab* btnJMSX;
    TNsrTab* btnSSXD;
    QLabel* lblHint;
    kit::TPlovaPanel* pnlJMSX;
    viewfw::TVSTStringTree* VSTJMSX;
    viewfw::TITSCheckBox* chbExportAll;
    kit::TPlovaPanel* pnlSSHD;
    viewfw::TVSTStringTree* VSTSSXD;
    QLabel* lbl3;
    QLabel* lblSDYF;
    QLabel* lblJMRC;
    QLabel* lblJMSE;
    viewfw::TITSSpeedButton* btn_Import;
    viewfw::TITSSpeedButton* btnExport;
    viewfw::TITSSpeedButton* btnModify;
    QWidget* pnlAfterImport;
    QMenu* pm_Import;
    QAction* N_Import;
    QAction* N_MBXZ;
    QTimer* tmrInit;
    QTimer* tmrRefresh;

    // False until the first load, and while the shown month is declared.
    bool Editable = false;
    svc::Ref<svc::IJMXXManager> Manager;
    svc::Ref<svc::IJMXXCodeDict> Dict;
    svc::Ref<svc::IJMSXItems> JMSXItems;
    svc::Ref<svc::ISSXDItems> SSXDItems;
    svc::Ref<svc::IJMRecords> Records;

    // "SB0603", "SB0611", or empty when the buttons were cleared.
    std::string ReportKind() const;
    // The reduction dictionary of the month, then LoadData and RefreshGrids.
    void Reload();
    // The month's lists, the lock and the totals; false at the first
    // failing step (its message shown).
    bool LoadData();
    void RefreshGrids();
    void SetExportAllChecked(bool checked);
    // The batch dialog's callback: the matter and nature given to the
    // selected records (jmxx_main_actions.cpp).
    void ApplyBatchModification(const std::string& jmsx, const std::string& jmxz);

    void tmrInitTimer();
    void tmrRefreshTimer();
    void rbBBLBChange();
    void btnJMSXClick();
    void btnSSXDClick();
    void btnModifyClick();
    void btnExportClick();
    void N_ImportClick();
    void N_MBXZClick();
    void chbExportAllClick();
    void VSTJMSXChecked(viewfw::TVSTNode* node);
    void VSTJMSXClick();
    void VSTJMSXDblClick();
    void VSTSSXDDblClick();
    void VSTJMSXMouseUp(QPoint at);
    void VSTSSXDMouseUp(QPoint at);
    void FormShow() override;
    // Opened from the unified payroll flow: no help panel.
    void HideRightPanel();

    bool ReductionTabActive() const;
    svc::IJMRecord* RecordOf(viewfw::TVSTNode* node) const;
    svc::ISSXDItem* EntryOf(viewfw::TVSTNode* node) const;
    // A record is complete when its first detail names a matter and the
    // details add up to the record's amount; an entry when it names a treaty.
    static bool RecordComplete(svc::IJMRecord* record);
    static bool EntryComplete(svc::ISSXDItem* entry);
    // The income-item text of column 4.
    std::string GetRecordSDXMName(svc::IJMRecord* record) const;
    // The background of a row (white, or the mark of an incomplete one).
    QColor RowColor(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node) const;
    // The text the last batch application showed (test seam).
    const std::string& LastBatchText() const { return lastBatchText_; }

    // How the dialogs are opened; tests put their own in (seams for tests).
    std::function<void(TFrm_JMSXMain*)> OpenEntryEditor;
    std::function<void(TFrm_JMSXMain*)> OpenTreatyEditor;
    std::function<void(TFrm_JMSXMain*)> OpenBatchDialog;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildControls();
    void BuildGrid(viewfw::TVSTStringTree* tree, bool reductions);
    void LayoutBody();
    void ShowTotals();
    void Tell(const std::string& text);

    viewfw::TVSTNode* lastCheckedNode_ = nullptr;
    bool started_ = false;
    bool rightPanel_ = true;
    bool checkedHooked_ = true;
    bool exportAllHooked_ = true;
    std::string lastBatchText_;
};

// The view the last ShowJMXX made (null once it is gone); a seam for tests,
// as its dialogs are handed the view itself.
TFrm_JMSXMain* JMSXMainView();
// The Show export's steps for the reduction view (the export is in
// exports.cpp).
void ShowJMXXView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview
