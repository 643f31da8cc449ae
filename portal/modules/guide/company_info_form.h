// Tfrm_CompanyInfo ("单位信息"): a company's base row and its national-tax
// and local-tax rows from the portal database, with a few contact fields
// editable; the three updates are one transaction.
#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <string>

#include "contracts/values/company_records.h"
#include "portal/kit/custom_dlg_new.h"
#include "platform/winsys/money.h"

namespace keelhub {

// A row as column name -> text (column names as the table has them, upper case).
using TCompanyInfoRow = std::map<std::string, std::string>;

class Tfrm_CompanyInfo : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    // Loads the rows of the company; LoadFailed() tells whether a query failed.
    Tfrm_CompanyInfo(const std::string& qyid, bool readOnly, QWidget* owner = nullptr);

    bool LoadFailed() const { return loadFailed_; }
    bool HasGs() const { return hasGs_; }
    bool HasDs() const { return hasDs_; }
    bool IsModified() const;
    // The "保存" button.
    void btnSaveClick();

    QPushButton* btnSave;
    QPushButton* btnClose;
    QGroupBox* grpBase;
    QGroupBox* grpGs;
    QGroupBox* grpDs;
    QLineEdit* edtQysbh;
    QLineEdit* edtQymc;
    QLineEdit* edtZcdz;
    QLineEdit* edtYydz;
    QLineEdit* edtFddbr;
    QLineEdit* edtCwfzr;
    QLineEdit* edtDhhm;
    QLineEdit* edtCzhm;
    QLineEdit* edtEmail;
    QLineEdit* edtYzbm;
    QLineEdit* edtGsNsrsbh;
    QLineEdit* edtGsJkbz;
    QLineEdit* edtGsDljg;
    QComboBox* cmbGsHy;
    QLineEdit* edtDsKjywrbm;
    QLineEdit* edtDsSwdjzh;
    QLineEdit* edtDsGbze;

private:
    bool SaveToDatabase(std::string& error);
    bool UpdateCompanyVO(bool dsChanged);
    std::string ChosenIndustryCode() const;
    winsys::Currency EditedCapital() const;

    std::string qyid_;
    bool readOnly_;
    bool loadFailed_ = false;
    bool hasGs_ = false;
    bool hasDs_ = false;
    TCompanyInfoRow base_, gs_, ds_;
    winsys::Currency loadedCapital_;
};

// ShowComapnayInfoProc's logic: false when the rows could not be read,
// otherwise the form is shown; true when it closed with OK.
bool ShowCompanyInfoForm(const std::string& qyid, bool readOnly);

}  // namespace keelhub
