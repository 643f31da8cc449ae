// The company switch dialog "单位选择" of the agency and personal-agent
// editions (LoadAdvSwitchCompanyForm): the main entity's companies,
// searchable by tax number and name, with the sub-applications' extra
// columns, numbered in query order.
#pragma once
#include <QLabel>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lumaskin/controls.h"
#include "platform/vcl/virtual_tree.h"
#include "portal/kit/custom_dlg_new.h"

namespace portal {
class TBaseAgencyMgr;
}  // namespace portal

namespace keelhub {

using portal::TBaseAgencyMgr;
class TCompanyOthinfoMgr;

struct TAdvSwitchRow {
    int number = 0;
    std::string QYID, QYSBH, QYMC;
    std::string extra[5];
};

class TfrmAdvSwitchCompay : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    // agent: the main entity asked for its companies (not owned; null: an
    // empty list).
    TfrmAdvSwitchCompay(QWidget* owner, TBaseAgencyMgr* agent);
    ~TfrmAdvSwitchCompay() override;

    std::string IgnoreQyid;
    // The chosen row after OK.
    const TAdvSwitchRow* Selected() const { return selected_ ? &selected_.value() : nullptr; }
    const std::vector<TAdvSwitchRow>& Rows() const { return rows_; }

    lumaskin::TLumaskinEdit* edtSbh;
    lumaskin::TLumaskinEdit* edtName;
    QLabel* lblSbh;
    QLabel* lblName;
    lumaskin::TModalSpeedButton* btnQuery;
    lumaskin::TModalSpeedButton* btnSwitch;
    vcl::TVirtualStringTree* vstCompList;

    void FormShow();
    // Asks the entity for its matching companies; a failed query keeps the
    // previous rows.
    void Query(const std::string& taxFilter, const std::string& nameFilter);
    void btnQueryClick();
    void btnSwitchClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Fill();

    TBaseAgencyMgr* agent_;
    std::unique_ptr<TCompanyOthinfoMgr> columnMgr_;
    std::vector<TAdvSwitchRow> rows_;
    std::optional<TAdvSwitchRow> selected_;
    std::string codeCaption_, nameCaption_;
    bool shown_ = false;
};

// The export's logic: params is the caller's text (ignoreQyid in; QYID and
// QYSBH of the chosen company added on OK). False, params untouched, on
// cancel.
bool LoadAdvSwitchCompanyFormRun(std::string& params);

// Runs once the dialog is shown (tests drive it through this).
using TAdvSwitchFormHook = void (*)(TfrmAdvSwitchCompay* form);
void SetAdvSwitchFormHook(TAdvSwitchFormHook hook);

}  // namespace keelhub
