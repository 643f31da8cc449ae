// Tfrm_SSXDEdit_G3 ("税收协定填写"): the clerk fills the treaty claim of the
// reduction view's focused treaty row: the income type (interest income
// only), the treaty chosen by name and the article. The matter and nature
// follow from the type. The entry of the view's list is saved through the
// reduction manager; a failed save leaves it as it was.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <string>

#include "contracts/services/deduction_managers.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

class TFrm_JMSXMain;

class Tfrm_SSXDEdit_G3 : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit Tfrm_SSXDEdit_G3(TFrm_JMSXMain* main);
    ~Tfrm_SSXDEdit_G3() override;

    QLabel* lblXM;
    QLabel* lblZZLX;
    QLabel* lblZZHM;
    QLabel* lblJMSE;
    QFrame* pnlSDLX;
    viewfw::TITSComboBox* cbxSDLX;
    viewfw::TITSComboBox* cbxJMSX;
    viewfw::TITSComboBox* cbxJMXZ;
    viewfw::TITSEdit* edtSSXDMC;
    QLabel* img1;
    viewfw::TITSEdit* edtSSXDTK;
    QFrame* pnlSearch;
    QListWidget* lstSearch;
    viewfw::TITSSpeedButton* btnPrev;
    viewfw::TITSSpeedButton* btnNext;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnClose;

    void Prepare();
    void ArrangeRows();
    bool CheckInput();
    bool SaveEntry();
    bool IsModified();

    void cbxSDLXChange();
    void edtSSXDMCEnter();
    void edtSSXDMCChange();
    void img1Click();
    void lstSearchClick();
    void lstSearchKeyDown(int key);
    void btnPrevClick();
    void btnNextClick();
    void btnSaveClick();
    void btnCloseClick() { close(); }

    svc::ISSXDItem* Entry() const { return entry_.get(); }
    // The income type the entry is saved with ("12" outside interest income).
    std::string IncomeType() const;
    bool IsInterestIncome() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void FillMatterAndNature();
    void DropSearch();
    void ShowTreatyList(const QString& text);
    bool MayLeave();
    void Step(bool forward);
    bool Locked() const;

    TFrm_JMSXMain* main_;
    svc::Ref<svc::ISSXDItem> entry_;
    QStringList treatyNames_;
    bool changeHooked_ = true;
};

void ShowSSXDEdit(TFrm_JMSXMain* main);

}  // namespace sheafview
