// Tfrm_CompanyAdd ("企业新增" / "单位修改"): enters or changes a company's
// tax number, name and telephone. The duplicate check looks for another
// company with the tax number, so a company keeps its own number.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "contracts/values/company_records.h"
#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class Tfrm_CompanyAdd : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    Tfrm_CompanyAdd(Mode mode, const portal::TCompanyMainInfo& record, QWidget* owner = nullptr);

    // The "确定" button: checks, stores, closes with OK on success.
    void sBtnSaveClick();
    const portal::TCompanyMainInfo& Record() const { return record_; }
    Mode FormMode() const { return mode_; }

    QPushButton* sBtnSave;
    QLabel* labDisplayCompanyCodeName;
    QLineEdit* edtQysbh;
    QLabel* Label3;
    QLineEdit* edtQymc;
    QLabel* Label4;
    QLineEdit* edtlxdh;

private:
    // True when another company's row has the tax number.
    bool TaxNumberTaken(const std::string& nsrsbh, const std::string& ownQyid) const;
    bool StoreNew();
    bool StoreChange();

    Mode mode_;
    portal::TCompanyMainInfo record_;
};

// Shows the dialog in add mode; true when saved, the data then in record.
bool ShowCompanyAddForm(portal::TCompanyMainInfo& record);
// Shows it in modify mode, pre-filled; true when it closed with OK.
bool ShowCompanyModifyForm(const portal::TCompanyMainInfo& record);

}  // namespace keelhub
