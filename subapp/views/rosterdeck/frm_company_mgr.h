// The company lists: TFrmCompanyMgr, the company manager's modal dialog in
// which the clerk picks the company to enter when several are registered
// (it enters the company itself), and TFrmCompanyMgrView, the company
// selector of the company service ("个税企业总数" counters, the declaration
// state of the month, deleting), which hands back the company picked.
#pragma once
#include "contracts/services/declare_info.h"
#include "contracts/services/dkdj_company_manager.h"
#include "subapp/views/rosterdeck/company_grid.h"

namespace rosterdeck {

class TFrmCompanyMgr : public TCompanyGridDlg {
    Q_OBJECT
public:
    explicit TFrmCompanyMgr(QWidget* owner = nullptr);

    // What the dialog passes to the entering (0 at a start).
    int EntryFlag = 0;
    // Every valid company loaded (the search filters these).
    const Companies& AllCompanies() const { return all_; }

    // Runs at every showing, after the base dialog's own.
    void FormShow() override;
    void btnAddClick();
    void LoadKjywrInfos();
    void RefreshKjywrInfos();

protected:
    void EnterClicked(viewfw::TVSTNode* node) override;
    void EnterKey(viewfw::TVSTNode* node) override;
    void Refresh() override { RefreshKjywrInfos(); }

private:
    Companies all_;
};

class TFrmCompanyMgrView : public TCompanyGridDlg {
    Q_OBJECT
public:
    explicit TFrmCompanyMgrView(QWidget* owner = nullptr);

    // Shows the selector modally: the company picked, or nothing.
    svc::Ref<svc::IKjywrInfo> Select();
    svc::Ref<svc::IKjywrInfo> Picked() const { return picked_; }
    bool FirstShowing() const { return firstShowing_; }

    // Runs at every showing, after the base dialog's own.
    void FormShow() override;
    void btnAddClick();
    void btnDeleteClick();
    void RefreshKjywrInfos();
    void UpdateKjywrInfoTip();
    bool DoAddCompany();

    void reject() override;
    void done(int r) override;

protected:
    // The rows count from the top, from 1, whatever the order.
    QString SerialText(viewfw::TVSTNode* node) const override;
    int CompareSerials(viewfw::TVSTNode* a, viewfw::TVSTNode* b) const override;
    QString DeclareText(svc::IKjywrInfo* company) const override;
    void EnterClicked(viewfw::TVSTNode* node) override;
    void EnterKey(viewfw::TVSTNode* node) override;
    void Refresh() override {
        RefreshKjywrInfos();
        UpdateKjywrInfoTip();
    }

private:
    svc::Ref<svc::IKjywrInfo> picked_;
    svc::Ref<svc::IDeclareInfos> records_;
    bool firstShowing_ = true, shownBefore_ = false;
};

// The company manager's list dialog, centred and shown modally; true when a
// company was entered.
bool ShowCompanyMgrDialog(int entryFlag);

// The selector as the company service's multi-company selector; one view
// serves every selection.
svc::Ref<svc::IDKDJMutilSelector> NewMutilSelector();

// The add-company dialog of the region ("Tfrm_NewCompany_STD" ...), shown
// modally; true when a company was added.
bool RunAddCompanyDialog(const std::string& formName);

}  // namespace rosterdeck
