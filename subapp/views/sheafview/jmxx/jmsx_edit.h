// Tfrm_JMSXEdit ("减免事项填写"): the clerk fills up to five reduction
// details (matter, nature, amount) of the reduction view's focused record,
// matter and nature searched by name. The dialog edits a copy of the record,
// lets the reduction manager check and save it, copies it back into the
// view's list on success, and steps to the previous or next record.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <array>
#include <string>

#include "contracts/services/deduction_managers.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview {

class TFrm_JMSXMain;

class Tfrm_JMSXEdit : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    static constexpr int kRows = 5;
    explicit Tfrm_JMSXEdit(TFrm_JMSXMain* main);
    ~Tfrm_JMSXEdit() override;

    QLabel* lblXM;
    QLabel* lblZZLX;
    QLabel* lblZZHM;
    QLabel* lblTotalJMSE;
    std::array<QFrame*, kRows> pnlJMXX;
    std::array<viewfw::TITSEdit*, kRows> edtJMSX;
    std::array<viewfw::TITSEdit*, kRows> edtJMXZ;
    std::array<viewfw::TITSEdit*, kRows> edtJMSE;
    QLabel* imgAdd1;
    std::array<QLabel*, kRows> imgDec;   // rows 2 to 5 (index 1 to 4)
    // The arrows beside the edits, img1 to img10: matter and nature of row
    // 1, then of row 2 ...; each puts the caret in its edit.
    std::array<QLabel*, 2 * kRows> img;
    viewfw::TITSSpeedButton* btnPrev;
    viewfw::TITSSpeedButton* btnNext;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnClose;
    QFrame* pnlSearch;
    QListWidget* lstSearch;

    // On opening and after navigation the reference of the change check is
    // renewed; after adding or removing a row it is kept, so earlier
    // unsaved edits are still asked about.
    void Prepare(bool renewReference = true);
    void ShowRecord(svc::IJMRecord* record);
    void ShowDetail(int row, svc::IJMSXItem* detail);
    void ReadRows(svc::IJMRecord* record);
    bool CheckRows();
    bool SaveRecord();
    bool IsModified();
    std::string TakeSnapshot();
    void DetachChangeHandlers() { changeHooked_ = false; }
    void AttachChangeHandlers() { changeHooked_ = true; }
    int VisibleRows() const;

    void JMSXOnEnter(int row);
    void JMSXOnExit(int row);
    void JMXZOnEnter(int row);
    void JMXZOnExit(int row);
    void JMSXOnChange(int row);
    void JMXZOnChange(int row);
    void imgAdd1Click();
    void imgDecClick(int row);
    void imgClick(int index);
    void lstSearchClick();
    void lstSearchKeyDown(int key);
    void btnPrevClick();
    void btnNextClick();
    void btnSaveClick();
    void btnCloseClick() { close(); }

    svc::IJMRecord* ListRecord() const { return listRecord_.get(); }
    svc::IJMRecord* WorkingCopy() const { return copy_.get(); }
    // The list shows matter names (1) or nature names (2).
    int SearchKind() const { return kind_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void TakeRecordOfFocusedRow();
    // Asks about unsaved changes: true when the caller may go on.
    bool MayLeave();
    void Step(bool forward);
    void PlaceSearch(QWidget* edit);
    void HideSearch();
    void DropSearch();
    bool Locked() const;

    TFrm_JMSXMain* main_;
    svc::Ref<svc::IJMRecord> listRecord_;
    svc::Ref<svc::IJMRecord> copy_;
    QStringList matterNames_, natureNames_;
    int kind_ = 0, row_ = 0;
    std::string reference_;
    bool changeHooked_ = false;
};

// Opens the entry dialog for the reduction view's focused record, modally.
void ShowJMSXEdit(TFrm_JMSXMain* main);

}  // namespace sheafview
