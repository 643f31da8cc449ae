// Tfrm_CZYDataCollect ("办税人员基本信息"): the modal dialog that shows the
// stored filer's name, mobile, landline, post and address (asked for when
// the operator record has no name yet, opened from the menu to change
// them) and saves them through the operator manager.
#pragma once
#include "contracts/services/dkdj_company_manager.h"
#include "subapp/views/rosterdeck/dkdj_custom_dlg.h"
#include "subapp/views/rosterdeck/frame_tax_steps.h"

namespace rosterdeck {

class Tfrm_CZYDataCollect : public Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_CZYDataCollect(QWidget* owner = nullptr);

    TFilerFields filer;
    viewfw::TITSSpeedButton* btnSave;

    void FormCreate();
    void btnSaveClick();
    bool CheckInput();
    void FocusField(const std::string& name) { filer.FocusField(name); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Shows a new dialog modally and frees it; true when it saved.
bool ShowCollectDialog();

// The dialog as the company service's operator collector: true when the
// filer's data were asked for and saved; false without asking when the
// operator has a name already.
svc::Ref<svc::IDKDJOperatorCollector> NewOperatorCollector();

}  // namespace rosterdeck
