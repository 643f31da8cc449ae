// TfrmNsrPlxg ("批量修改"): the clerk chooses one property and one value for
// all selected persons of the taxpayer list; the dialog checks them and
// answers the property, the value text and its format. The persons are
// changed afterwards by the list's batch change, all or none.
#pragma once
#include <QLabel>
#include <string>
#include <vector>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/vert_list_control.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"

namespace sheafview {

class TfrmNsrPlxg : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TfrmNsrPlxg(svc::ITaxNsrManager* manager, svc::INsrItems* persons, QWidget* owner = nullptr);

    QLabel* lblEditProp;
    viewfw::TITSComboBox* cbxEditProp;
    QLabel* lblSelectNsr;
    QLabel* lblProp;
    viewfw::TITSComboBox* cbxProp;
    viewfw::TITSEdit* edtProp;
    QLabel* lblProp2;
    viewfw::TITSEdit* edtProp2;
    viewfw::TgsLumaskinDateEdit* dtpEdtProp;
    viewfw::TVertListControl* vlcZY;
    QLabel* imgMsg;
    QLabel* lblNote;
    viewfw::TITSSpeedButton* btnOK;
    viewfw::TITSSpeedButton* btnCancel;

    // The offered properties in order (property name, column caption).
    struct TcbxItem {
        std::string prop;
        std::string caption;
    };
    const std::vector<TcbxItem>& Offered() const { return offered_; }
    const TNsrPlxgResult& Result() const { return result_; }

    void InitViewData();
    void cbxEditPropChange();
    void cbxPropChange();
    bool CheckData();
    bool SaveData();
    void btnOKClick();
    // The chosen property's name; empty with no choice.
    std::string GetPropName() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SetPropValueByName(const std::string& prop);
    void ShowTipOnce(const std::string& key, const std::string& text);
    void Tell(const std::string& text);

    svc::Ref<svc::ITaxNsrManager> manager_;
    svc::Ref<svc::INsrItems> persons_;
    std::vector<TcbxItem> offered_;
    bool warned_ = false;
    TNsrPlxgResult result_;
};

}  // namespace sheafview
