// Tfrm_LoginOtherParms ("登录界面其他项目设置"): the three further items an
// outside application's login page asks for (name, data format, source and
// preset value), edited in its configuration.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

class Tfrm_LoginOtherParms : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_LoginOtherParms(T3rdPartConfig& config, QWidget* owner = nullptr);
    // "保存": the items go into the configuration; accepted.
    void btnSaveClick();

    std::array<QLineEdit*, 3> edtName{};
    std::array<QLineEdit*, 3> edtFormat{};
    std::array<QComboBox*, 3> cbxType{};
    std::array<QLineEdit*, 3> edtValue{};
    QPushButton* btnSave;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Only a preset item (type 0) takes a value; another has none.
    void TypeChanged(int item);
    T3rdPartConfig& config_;
};

// The dialog on the configuration; true when it was saved.
bool ShowLoginOtherParms(T3rdPartConfig& config);

}  // namespace keelhub
