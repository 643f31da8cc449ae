// TfrmAddSFZYCRYView ("添加身份证异常人员"): adds as a new taxpayer a person
// whose resident identity card the public security records mark abnormal
// and whom the tax office registered: the name, card number, mobile phone,
// birth date and sex are checked, the tax authority is asked whether the
// person is on its whitelist (J057), and the person is saved.
#pragma once
#include <QLabel>
#include <map>
#include <string>

#include "contracts/services/tax_nsr_manager.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/its_unicode_edit.h"

namespace sheafview {

class TfrmAddSFZYCRYView : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmAddSFZYCRYView(QWidget* owner = nullptr);

    viewfw::TITSUnicodeEdit* edtXM;
    viewfw::TITSEdit* edtSFZ;
    viewfw::TITSEdit* edtLXDH;
    viewfw::TgsLumaskinDateEdit* dtpEdtCSNY;
    viewfw::TITSRadioButton* rbMan;
    viewfw::TITSRadioButton* rbWoman;
    QLabel* lblModeltips;
    viewfw::TITSSpeedButton* btnSave;

    svc::INsrItem* WorkItem() const { return item_.get(); }
    // The checks' failures by field, the first of each field.
    const std::map<std::string, std::string>& FieldErrors() const { return fieldErrors_; }

    void EditEnter(QLineEdit* edit);
    void EditExit(QLineEdit* edit);
    void btnSaveClick();
    void SetDataToNsrItem();
    // 0 when the person passes every check, -1 after the first failure
    // (in the tax-management mode after all of them, each one noted).
    int NsrItemVerify();
    bool CheckNsrItem();
    bool SaveNsrItem();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The edit's text, empty while it shows its hint.
    std::string EditText(QLineEdit* edit) const;
    QString HintOf(QLineEdit* edit) const;
    void ShowHint(QLineEdit* edit);
    void Tell(const std::string& text);

    svc::Ref<svc::ITaxNsrManager> manager_;
    svc::Ref<svc::INsrItem> item_;
    std::map<std::string, std::string> fieldErrors_;
    std::string lastError_;
};

}  // namespace sheafview
