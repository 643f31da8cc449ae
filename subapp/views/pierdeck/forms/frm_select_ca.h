// Tfrm_CustomDlgSelectCA ("申报安全类型选择"): lets the user pick the
// declaration security kind among those of the crypt configuration; saving
// sets it for the sub-application (ca_kind.h).
#pragma once
#include <QLabel>

#include "subapp/views/framework/base_dialogs.h"
// The combo box's hint bubble must be complete where the box is used.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/pierdeck/ca_kind.h"

namespace pierdeck {

class Tfrm_CustomDlgSelectCA : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_CustomDlgSelectCA(QWidget* owner = nullptr);

    QLabel* lblHint;
    QLabel* lblCertType;
    viewfw::TITSComboBox* cbxCertType;
    viewfw::TITSSpeedButton* btnSave;

    // Fills the list from the crypt configuration, the first selected;
    // false with the failure text.
    bool LoadKinds(std::string& message);
    const TCryptKinds& Kinds() const { return kinds_; }
    // "保存": true when the kind was set (the dialog then closes with OK).
    bool btnSaveClick();
    TCAKindHooks Hooks;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TCryptKinds kinds_;
};

// The main view's check of the declaration security kind (SelectCAKind)
// with this dialog as the choice.
void SelectCAKindWithDialog();

}  // namespace pierdeck
