// The company selection form "单位选择": the operator's companies filtered by
// tax number and name, with the sub-applications' extra columns, the
// real-name status, adding (through the add-company guide) and deleting
// companies; a company is taken only after the login-time check passed,
// except in switch mode.
#pragma once
#include <QLabel>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lumaskin/controls.h"
#include "platform/vcl/virtual_tree.h"
#include "contracts/values/company_records.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/companysel/companysel_realname.h"

namespace keelhub {

class TCompanyListMgr;
class TCompanyOthinfoMgr;

class Tfrm_CompanySelect : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    // list: the caller's, not owned. ignoreQyid: a company left out.
    Tfrm_CompanySelect(QWidget* owner, const std::string& ignoreQyid, bool large, TCompanyListMgr* list);
    ~Tfrm_CompanySelect() override;

    // Set by the caller before showing.
    void SetShowAddButton(bool show);
    bool SwitchMode = false;
    std::string CloseConfirm;
    // In: the preselected company (QYID or tax number); out: the chosen one.
    portal::TCompanyAllInfo SelectedCompany{};
    // The company check's measured time (LoadCheckCompanyOnLoginTime).
    int64_t CheckTime = 0;

    // Published parts.
    lumaskin::TModalSpeedButton* sBtnNewComp;
    lumaskin::TModalSpeedButton* sBtnConfirm;
    lumaskin::TModalSpeedButton* btnAddCompany;
    lumaskin::TModalSpeedButton* btnAuthSearch;
    QLabel* Label1;
    lumaskin::TLumaskinEdit* edtSbh;
    QLabel* Label2;
    // Over the empty list when the operator's role was given no company.
    QLabel* lblNoCompany;
    lumaskin::TLumaskinEdit* edtName;
    lumaskin::TModalSpeedButton* btnQuery;
    vcl::TVirtualStringTree* vstCompList;

    // Handlers.
    void FormShow();
    // Loads the list, its extra values and the filtered list (by the
    // filter the clerk typed), then selects the row the clerk was on, else
    // the preselected company, else the first row. Runs when the form is
    // first shown and again each time it becomes active later.
    void FormActivate();
    void btnQueryClick();
    void sBtnConfirmClick();
    void btnAddCompanyClick();
    // A click on the delete cell of a row.
    void DeleteRow(int row);
    void btnAuthSearchClick();
    void edtSbhEnter();

    // The tree's rows anew from the filtered list.
    void RefreshTree();
    // The column indexes of the real-name and delete columns; -1 when off.
    int RealNameColumn() const { return realNameColumn_; }
    int DeleteColumn() const { return deleteColumn_; }
    // The entry a row shows; null outside the list.
    const portal::TCompanyAllInfo* EntryOfRow(int row) const;
    // The grey hint text of the tax-number edit in large mode.
    QString LargeHint() const { return largeHint_; }
    const TRealNameList& RealNames() const { return realNames_; }
    TRealNameList& RealNames() { return realNames_; }
    // The real-name hint of a row ("" when none): what the balloon shows.
    std::string RealNameHintOfRow(int row) const;
    // The row's real-name entries in the balloon 10 pixels below the cursor,
    // or the balloon closed when the row has none.
    void ShowRealNameTip(int row);

    // Closing by the title bar: with a close-confirmation text, only when
    // the user confirms.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Held while a handler runs: the rows it points at stay until its end,
    // and a reload asked meanwhile runs after it.
    class TBusy {
    public:
        explicit TBusy(Tfrm_CompanySelect* form);
        ~TBusy();
    private:
        Tfrm_CompanySelect* form_;
    };
    void ReloadWhenIdle();
    void BuildColumns();
    void RebuildFiltered(const std::string& taxFilter, const std::string& nameFilter);
    std::string TaxFilterText() const;

    std::string ignoreQyid_;
    bool large_ = false;
    TCompanyListMgr* list_ = nullptr;
    std::unique_ptr<TCompanyOthinfoMgr> columns_;
    std::vector<portal::TCompanyAllInfo*> filtered_;
    std::string codeCaption_, nameCaption_;
    QString largeHint_;
    bool realNameMode_ = false;
    int realNameColumn_ = -1, deleteColumn_ = -1;
    bool shown_ = false;
    int busy_ = 0;
    bool loading_ = false;
    // The form was left while no load ran: coming back loads the list anew.
    bool leftIdle_ = false;
    bool reloadDue_ = false;
    TRealNameList realNames_;
};

// Which company the form ends with; the hook lets tests observe the open
// form (it runs once the form is shown): a seam only tests need.
using TCompanySelectFormHook = void (*)(Tfrm_CompanySelect* form);
// A seam for tests, which drive the modal form through it; empty for none.
void SetCompanySelectFormHook(TCompanySelectFormHook hook);

}  // namespace keelhub
