// The company information view "单位信息": a company's base data (from the
// account service), its national-tax row with the IC cards and its
// local-tax row, editable where the sub-applications' CmdCompanyInfo.xml
// allow it, saved as one unit (company_info_store.h). Hosted in a tab of the
// main window or placed in a caller's control.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <map>
#include <string>

#include "contracts/values/company_records.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/companyinfo/company_info_store.h"
#include "platform/vcl/virtual_tree.h"

namespace keelhub {

class Tfrm_CompanyInfoInner : public TAdminPage {
    Q_OBJECT
public:
    explicit Tfrm_CompanyInfoInner(QWidget* parent = nullptr);
    ~Tfrm_CompanyInfoInner() override;

    // False for an empty id or a company the account service does not know.
    bool LoadCompany(const std::string& qyid);
    void SetViewOnly(bool viewOnly) { viewOnly_ = viewOnly; }
    // Loads the shown company into the tabs and takes the content snapshot.
    void RefreshForm();
    // The "保存" button; true when something was saved.
    bool tbtnSaveClick();

    // A company with local-tax data only (its panel covers the base tab).
    bool OnlyDs() const { return onlyDs_; }
    bool IsContentChanged() const;

    QPushButton* tbtnSave;
    QTabWidget* pgcMain;
    QWidget* tbBaseInfo;
    QWidget* tbGsInfo;
    QWidget* tbDsInfo;
    // Base information.
    QLineEdit *edtQysbh, *edtQymc, *edtFddbr, *edtLegalNameReg, *edtCwfzr, *edtZcdz, *edtYydz, *edtDhhm, *edtCzhm,
        *edtMail, *edtYzbm, *edtHymc;
    QLabel *lblQysbh, *lblQymc, *lblLegalNameReg;
    QWidget* pnlAuthName;
    QLineEdit *AuthUserName, *AuthPwd;
    // The base tab of a company with only local-tax data.
    QWidget* pnlMainOnlyDS;
    QLineEdit *edtQymc2, *edtDsSwdjzHm2, *edtDsZgswjg2, *edtGsgbze2, *edtJjlx2, *edtDsSSHY2, *edtYzbm2, *edtDhhm2,
        *edtMail2, *edtFddbr2, *edtCwfzr2, *edtZcdz2;
    QComboBox* cbxSFSS2;
    // National tax.
    QLineEdit *edtGsNsrsbh, *edtGsNsrbm, *edtGsDjzclx, *edtGsNsrzt, *edtGsKhyh, *edtGsYhzh, *edtGsNsrlx, *edtGsXydj,
        *edtGsZgswjg, *edtGsSsdljg, *edtGsJkbz, *edtGsYfzdh, *edtGsJbzh, *edtGsFlzsh, *edtGsQylx;
    QComboBox* cbxGsSSHY;
    QWidget* pnl_IC;
    vcl::TVirtualStringTree* vstGsICCardList;
    // Local tax.
    QLineEdit *edtKjywrbm, *edtDsNsrsbh, *edtDsSwdjzHm, *edtDsZgswjg, *edtDsSSHY, *edtJjlx, *edtGsgbze;
    QComboBox* cbxSFSS;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void LoadCompanyView();
    void FillBaseInfo();
    void ReadBaseInfo();
    void LoadIndustryList();
    void FillGsInfo();
    void ReadGsInfo();
    void FillDsInfo();
    void ReadDsInfo();
    void LoadIcCards();
    void LoadAuthPanel();
    void ApplyViewMode();
    std::string GetContentText() const;
    bool SaveAuthIfChanged();
    bool CheckAuthAccount(const std::string& account, const std::string& password, std::string& reason);
    bool UpdateCompanyInfoVO();

    std::string qyid_;
    std::string nsrsbh_;
    bool viewOnly_ = false;
    bool hasDs_ = false, hasGs_ = false, onlyDs_ = false;
    TCompanyMgr mgr_;
    TCmdCompanyInfo cmd_;
    portal::TCompanyBaseInfo base_{};
    TCompanyJCEx ex_;
    TCompanyGSInfo gs_{};
    TCompanyDsEdit ds_;
    std::string snapshot_;
    TAuthAccount auth_;
    std::string codeName_, companyName_;
};

// Algorithm of both exports: the company of QYID (else the current one),
// view-only with TOVIEW; the form is made even when the company cannot be
// loaded (it then shows empty).
Tfrm_CompanyInfoInner* CreateCompanyInfoForm(const std::string& params);
// The view of the company "QYID" in a modal dialog over the window the clerk
// is in ("Width" by "Height", fixed unless "canResize" is not "0"; "TOVIEW"
// as for the view); returns once the dialog is closed.
void RunCompanyInfoDialog(const std::string& params);

}  // namespace keelhub
