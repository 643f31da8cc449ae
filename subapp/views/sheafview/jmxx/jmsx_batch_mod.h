// Tfrm_JMSXBatchMod ("减免事项批量修改"): the clerk picks one reduction matter
// and nature by name for every record selected in the reduction view; the
// dialog only checks the choice and hands the two codes to its callback,
// which applies and saves them.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <functional>
#include <string>

#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

using TJMSXBatchCallback = std::function<void(const std::string& jmsx, const std::string& jmxz)>;

class Tfrm_JMSXBatchMod : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    Tfrm_JMSXBatchMod(svc::IJMXXCodeDict* dict, TJMSXBatchCallback callback);
    ~Tfrm_JMSXBatchMod() override;

    viewfw::TITSEdit* edtJMSX;
    viewfw::TITSEdit* edtJMXZ;
    QLabel* img1;   // the arrow beside the matter: puts the caret there
    QLabel* img2;   // the arrow beside the nature, a picture only
    QFrame* pnlSearch;
    QListWidget* lstSearch;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnCancel;

    void SearchMatter();
    void SearchNature();
    void lstSearchClick();
    void lstSearchKeyDown(int key);
    void img1Click();
    bool HasInput() const;
    // The edit to focus and the message of the first failing check; false
    // when the input passes.
    bool CheckInput(QWidget*& focus, std::string& message) const;
    // True when the dialog may close; asking: the close question comes first.
    bool Finish(bool asking);
    void btnSaveClick();
    void btnCancelClick();
    int SearchKind() const { return kind_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void PlaceSearch(QWidget* edit);
    void DropSearch();

    svc::Ref<svc::IJMXXCodeDict> dict_;
    TJMSXBatchCallback callback_;
    QStringList matterNames_, natureNames_;
    int kind_ = 0;
    bool changeHooked_ = false;
    bool finished_ = false;
};

void ShowJMSXBatchMod(svc::IJMXXCodeDict* dict, TJMSXBatchCallback callback);

}  // namespace sheafview
