// Stock-option exercise income (0109): the edit frame Tfrm_gpqqxq with the
// list of the month's exercises, and one exercise edited in the dialog
// Tfrm_gpqqxq_mx through the frame Tframe_gpqqxq_mx (form id "010999"). An
// exercise is a stock option, an appreciation right or a released batch of
// restricted stock; it computes its own income, and the row takes the sum.
#pragma once
#include <QLabel>
#include <QStackedWidget>
#include <memory>

#include "contracts/services/stock_option_detail.h"
#include "contracts/services/tax_item_stock_annuity.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/frame_manager.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/incomeedit/income_edit_frame.h"

namespace sheafview {

class Tfrm_gpqqxq : public TTaxEditFrame {
    Q_OBJECT
public:
    explicit Tfrm_gpqqxq(QWidget* owner);
    ~Tfrm_gpqqxq() override;

    viewfw::TITSEdit *edtEdtSRE, *edtSRZE, *edtEdtLJXQSR, *edtEdtYJSE, *edtEdtSSKCS, *edtEdtYNSSDE, *edtEdtYNSE,
        *edtEdtJMSE, *edtEdtSJYNSE, *edtEdtZYKCJZE, *edtEdtMSXMHJ, *edtEdtQT, *edtEdtMSSD, *edtEdtKCJJCXMHJ,
        *edtEdtBZ, *edtBCYNSSDE, *edtEdtYingKJSE;
    viewfw::TITSComboBox* cbbEdtGDYFS;
    QLabel* lblEdtSL;
    QWidget* pnlGrid;
    viewfw::TITSSpeedButton *btnAdd, *btnMod, *btnDel, *btnQT;
    std::unique_ptr<viewfw::TVSTGridViewer> grid;

    void BindControls() override;
    void Init(int editMode, const std::string& itemCaption) override;
    void AfterShowData() override;
    void AfterDataAssign() override;
    void ReadDataFromITSComboBox(QWidget* control) override;
    void WriteDataToITSComboBox(QWidget* control) override;
    void WriteDataToLumaskinEdit(QWidget* control) override;
    // The values of the visible inputs and the count of detail changes, so
    // that the dialog notices a changed exercise list.
    QString GetFrameString() override;

    void btnAddClick();
    void btnModClick();
    void btnDelClick();
    void btnQTClick();

    bool Locked() const { return locked_; }
    int ChangeCount() const { return changeCount_; }
    // The grid's text of a cell of an exercise.
    static std::string CellText(svc::IGPQQXQSRMXItem* detail, int column);

private:
    svc::Ref<svc::ITaxItemGPQQXQSR> Row() const;
    void BuildColumns();
    void FillGrid();
    // The exercise selected in the grid (the first one), or none.
    svc::Ref<svc::IGPQQXQSRMXItem> SelectedDetail();
    void ModifyDetail(svc::Ref<svc::IGPQQXQSRMXItem> selected);
    // The row recomputes after a detail operation and is shown again.
    void RecomputeAndShow();

    bool locked_ = false;
    bool saved_ = false;
    int changeCount_ = 0;
};

// One exercise: the kind chosen at the top, its page of figures below.
class Tframe_gpqqxq_mx : public viewfw::TFrameBase {
    Q_OBJECT
public:
    explicit Tframe_gpqqxq_mx(QWidget* owner);

    viewfw::TITSComboBox *cbb_GPQQLX, *cbb_GPLX;
    viewfw::TgsLumaskinDateEdit *edtXQR, *edtSQR, *edtJJR;
    viewfw::TITSEdit *edtGPMC, *edtGPDM, *edtBCXQSR, *edtGPQQXQGPMGJG, *edtGPQQZFMGSQJG, *edtGPQQGPSL, *edtGPZZXQRGPJG,
        *edtGPZZSQRGPJG, *edtGPZZXQGPFS, *edtXZXGPDJRJG, *edtXZXGPJJZJG, *edtXZXGPJJGPFS, *edtXZXGPBJLDXGPFS,
        *edtXZXGPBJLDXZFJE;
    QStackedWidget* pcSRMS;
    QWidget *pnlStock, *pnlXZXExtras;
    QLabel *lblXQR, *lblSQR, *lblJJR;

    void BindControls() override;
    void Init(int editMode, const std::string& itemCaption) override;
    bool ProcessDataOnChange() override;
    void ReadDataFromITSComboBox(QWidget* control) override;
    void WriteDataToITSComboBox(QWidget* control) override;
    void WriteDataToDateEdit(QWidget* control) override;
    int DoVerify(std::string&, std::string&) override { return 0; }

    // Shows the page and the panels of the selected kind.
    void RelativeAct();
    // A kind chosen in the list: every field back to its default first.
    void cbb_GPQQLXSelect();

private:
    void ResetControls();
    std::vector<QMetaObject::Connection> hooks_;
    // Set while the frame fills its own controls: no change cycle then.
    bool loading_ = false;
};

class Tfrm_gpqqxq_mx : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    Tfrm_gpqqxq_mx(int editMode, svc::IGPQQXQSRMXItem* detail);
    ~Tfrm_gpqqxq_mx() override;

    viewfw::TITSSpeedButton *btnSave, *btnCancel;
    viewfw::TFrameManager* Frames() const { return frames_.get(); }
    Tframe_gpqqxq_mx* Frame() const;

    void FormShow() override;
    void btnSaveClick();
    bool Modified();
    bool Saved() const { return saved_; }
    // Copies the frame into the exercise, which checks itself; its first
    // error is shown on failure.
    bool DoSave();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString Snapshot();

    int editMode_;
    svc::Ref<svc::IGPQQXQSRMXItem> detail_;
    std::unique_ptr<viewfw::TFrameManager> frames_;
    QString snapshot_;
    bool saved_ = false;
    bool closing_ = false;
};

// Edits one exercise modally (mode 0 add, 1 change, 2 browse): 0 when the
// user confirmed, -1 otherwise; saved tells whether a changed exercise was
// saved (false unless confirmed).
int ShowGPQQXQMX(int editMode, svc::IGPQQXQSRMXItem* detail, bool& saved);

}  // namespace sheafview
