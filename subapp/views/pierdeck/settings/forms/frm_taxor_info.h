// Tfrm_TaxDeclarerInfoMgr: the settings page editing the tax handler.
#pragma once
#include <QTabWidget>
#include <QComboBox>
#include <QLineEdit>

#include "contracts/services/czy_manager.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"

namespace pierdeck {

// The form that edits the tax handler's data; its widgets are made in the constructor and belong
// to the Qt parent tree, not to these pointers.
class Tfrm_TaxDeclarerInfoMgr : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_TaxDeclarerInfoMgr(QWidget* owner = nullptr);

    viewfw::TITSSpeedButton* btnSave;
    QTabWidget* pgConfig = nullptr;
    QLineEdit* edtName;
    QLineEdit* edtMobilePhone;
    QLineEdit* edtTelePhone;
    QComboBox* cbbJob;
    QLineEdit* edtAddress;

    void btnSaveClick();

private:
    // Fetched once in the constructor and kept for later saves; may be null, which btnSaveClick
    // reports.
    svc::Ref<svc::ICZYManager> czy_;
};

}  // namespace pierdeck
