// Tfrm_CompanyInfo: the settings page showing the withholding agent's
// registration data, of which the e-mail, the listed flag and the total
// share capital may be changed.
#pragma once
#include <QTabWidget>
#include <QComboBox>
#include <QLineEdit>

#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/pierdeck/settings/company_info.h"

namespace pierdeck {

class Tfrm_CompanyInfo : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_CompanyInfo(QWidget* owner = nullptr, settings::CompanySaver saver = {});

    viewfw::TITSSpeedButton* btnSave;
    QTabWidget* pgConfig = nullptr;
    QLineEdit* edtKJYWRBM;
    QLineEdit* edtKJYWRMC;
    QLineEdit* edtZGSWJG;
    QLineEdit* edtCWFZR;
    QLineEdit* edtFDDBR;
    QLineEdit* edtTrade;
    QLineEdit* edtForm;
    QLineEdit* edtAddr;
    QLineEdit* edtPostCode;
    QLineEdit* edtTelphone;
    QLineEdit* edtEmail;
    QComboBox* cbbIsListed;
    QLineEdit* edtTotalCapitalStock;

    void FormShow() override;
    void btnSaveClick();
    // Fills the controls from the current agent.
    void LoadCompany();

private:
    settings::CompanySaver saver_;
};

}  // namespace pierdeck
