// Tfrm_SYJKBXEditNew ("商业健康保险填写"): the policies of one taxpayer of the
// health insurance list for the month and report kind, up to five panels,
// edited on a copy that the row takes only after a successful save; steps to
// the previous and next rows of the list, read-only in a declared month.
#pragma once
#include <QLabel>
#include <array>
#include <string>

#include "contracts/services/deduction_managers.h"
#include "contracts/services/syjkbx_items.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/field_hint.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::insure {

class Tfrm_SYJKBXMain;

class Tfrm_SYJKBXEditNew : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    static constexpr int kMaxPolicies = 5;
    // The list whose focused row is edited.
    explicit Tfrm_SYJKBXEditNew(Tfrm_SYJKBXMain* list);
    ~Tfrm_SYJKBXEditNew() override;

    // One policy panel.
    struct TPolicyPanel {
        QWidget* panel = nullptr;
        QLabel* lblSYSBM = nullptr;
        viewfw::TITSEdit* edtSYSBM = nullptr;
        viewfw::TITSEdit* edtNDBF = nullptr;
        viewfw::TITSEdit* edtYDBF = nullptr;
        viewfw::TITSEdit* edtBQKCJE = nullptr;
        viewfw::TgsLumaskinDateEdit* dtpEdt_BDSXRQ = nullptr;
        viewfw::TITSSpeedButton* btnDec = nullptr;   // panels 2 to 5
    };
    std::array<TPolicyPanel, kMaxPolicies> Panels;
    QLabel* lblGH;
    QLabel* lblXM;
    QLabel* lblZZLX;
    QLabel* lblZZHM;
    QLabel* lblTotalBF;
    viewfw::TITSSpeedButton* PNGImageButton1;   // adds a policy
    QWidget* PnlInfo;
    QLabel* lblWarn;
    viewfw::TITSSpeedButton* btnPrev;
    viewfw::TITSSpeedButton* btnNext;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnClose;

    svc::ISYJKBXSummaryItem* Row() const { return row_.get(); }
    svc::ISYJKBXSummaryItem* Copy() const { return copy_.get(); }
    int VisiblePolicies() const;

    void RefreshView();
    void RefreshPolicies();
    void DataToView();
    void ViewToData();
    bool VerifyData();
    bool SaveData();
    std::string GetSnapshot() const;
    bool IsChanged() const { return GetSnapshot() != snapshot_; }
    void SetReadOnlyView();
    viewfw::TITSEdit* FindEditByField(const std::string& field);

    void btnPrevClick();
    void btnNextClick();
    void btnSaveClick();
    void btnCloseClick() { reject(); }
    void imgAdd1Click();
    void imgDec2Click(int panel);   // the panel's number, 2 to 5
    // The unsaved-data question; true when the dialog may go on.
    bool FormCloseQuery();
    void FormShow() override;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ShowPolicy(int index, svc::ISYJKBXItem* policy);
    void TakeRow(svc::ISYJKBXSummaryItem* row);
    void Step(bool next);

    Tfrm_SYJKBXMain* list_;
    svc::Ref<svc::ISYJKBXManager> manager_;
    svc::Ref<svc::ISYJKBXSummaryItem> row_;
    svc::Ref<svc::ISYJKBXSummaryItem> copy_;
    std::string snapshot_;
    viewfw::TGSDKDJHintMgr hints_;
    bool locked_ = false;
};

// Shows the editor modally for the list's focused row; true.
bool ShowSYJKBXEdit(Tfrm_SYJKBXMain* list, svc::ISYJKBXSummaryItem* row);

}  // namespace sheafview::insure
