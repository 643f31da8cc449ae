// Tfrm_SYYLBXEdit ("税延养老保险填写"): the tax-deferred pension deduction
// items of one taxpayer of the pension list, at most five, edited in the
// cells of a grid on a copy that the row takes only after a successful save;
// one deduction month for "SB0603", a month range otherwise; read-only in a
// declared month.
#pragma once
#include <QLabel>
#include <string>

#include "contracts/services/deduction_managers.h"
#include "contracts/services/syylbx_items.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/field_hint.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/vst_tree.h"
#include "subapp/views/sheafview/insure/insurance_edit_link.h"

namespace sheafview::insure {

class Tfrm_SYYLBXMain;

class Tfrm_SYYLBXEdit : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 5;
    explicit Tfrm_SYYLBXEdit(Tfrm_SYYLBXMain* list);
    ~Tfrm_SYYLBXEdit() override;

    QLabel* lblGH;
    QLabel* lblXM;
    QLabel* lblZZLX;
    QLabel* lblZZHM;
    QLabel* lblTotalBF;
    viewfw::TITSSpeedButton* btn_Add;
    viewfw::TITSSpeedButton* btn_Del;
    viewfw::TVSTStringTree* vstData;
    viewfw::TITSSpeedButton* btnPrev;
    viewfw::TITSSpeedButton* btnNext;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnClose;

    svc::ISYYLBXSummaryItem* Copy() const { return copy_.get(); }
    svc::ISYYLBXSummaryItem* Row() const { return row_.get(); }
    const TVSTColumnInfoExs& ColumnInfos() const { return infos_; }
    // The shown captions of the grid, in order (a seam for tests).
    std::vector<std::string> ShownCaptions() const;

    void RefreshView();
    void DataToView();
    void InitGridColumns();
    bool VerifyData();
    void FocusErrorCell(const std::string& message, const std::string& field);
    bool SaveData();
    std::string GetSnapshot();
    bool IsChanged() { return GetSnapshot() != snapshot_; }
    bool FormCloseQuery();

    void btn_AddClick();
    void btn_DelClick();
    void btnPrevClick();
    void btnNextClick();
    void btnSaveClick();
    void btnCloseClick() { reject(); }
    void vstDataGetText(viewfw::TVSTNode* node, int column, QString& text);
    void vstDataCreateEditor(viewfw::TVSTNode* node, int column, std::unique_ptr<viewfw::IVTEditLink>& link);
    void vstDataClick();
    void FormShow() override;

protected:
    void reject() override;

private:
    void TakeRow(svc::ISYYLBXSummaryItem* row);
    void Step(bool next);
    void EndCellEdit();

    Tfrm_SYYLBXMain* list_;
    svc::Ref<svc::ISYYLBXManager> manager_;
    svc::Ref<svc::ISYYLBXSummaryItem> row_;
    svc::Ref<svc::ISYYLBXSummaryItem> copy_;
    TVSTColumnInfoExs infos_;
    std::string snapshot_;
    viewfw::TGSDKDJHintMgr hints_;
    bool locked_ = false;
};

// Shows the editor modally for the list's focused row; true.
bool ShowSYYLBXEdit(Tfrm_SYYLBXMain* list, svc::ISYYLBXSummaryItem* row);

}  // namespace sheafview::insure
