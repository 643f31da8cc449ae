// TfrmNsrEditView: the modal dialog in which the clerk adds or changes one
// taxpayer, domestic ("境内人员信息") or foreign ("境外人员信息"). It shows a
// working copy of the person, reads its controls back into it, and lets the
// taxpayer manager check and save it; the list's item takes the saved values
// only after a successful save.
#pragma once
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/nsr_item.h"
#include "contracts/services/outside_managers.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/field_hint.h"
#include "subapp/views/framework/intelligent_search.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/vert_list_control.h"

namespace sheafview {

class TfrmNsrEditView : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // mode 0 adds, 1 changes source; foreign picks the layout.
    TfrmNsrEditView(int mode, svc::INsrItem* source, bool foreign);
    ~TfrmNsrEditView() override;

    // ---- controls ----
    QScrollArea* pnlRYXX;
    QScrollBar* scrlbarRYXX;
    QWidget* pnlJBXX;
    QWidget* pnlLXFS;
    QWidget* pnlRZSGXX;
    QWidget* pnlJNWZSXX;
    QWidget* pnlJNRZSGXX;
    QWidget* pnlJNSPQYXX;
    QWidget* pnlJWPQDWXX;
    QWidget* pnlJWXX;
    QWidget* pnlZJXX;

    viewfw::TITSRadioButton* btnZC;
    viewfw::TITSRadioButton* btnFZC;
    QLabel* lblXM;
    QLabel* lblXMStar;
    QLabel* lblZWXM;
    QLabel* lblZWXMStar;
    QLabel* lblXB;
    QLabel* lblChange;
    QLabel* lbl_DH;
    QLabel* lblCJZHStar;
    viewfw::TITSEdit* edtEdtXM;
    viewfw::TITSEdit* edtEdtXMZW;
    viewfw::TIntelligentSearch* cbbEdtGJ;
    viewfw::TITSComboBox* cbbEdtZZLX;
    viewfw::TITSEdit* edtEdtZZHM;
    viewfw::TITSComboBox* cbbEdtXB;
    viewfw::TgsLumaskinDateEdit* dtpEdtCSNY;
    viewfw::TITSComboBox* cbbEdtXL;
    viewfw::TVertListControl* vlcZY;
    viewfw::TITSEdit* edtEdtNSRSBH;
    viewfw::TITSCheckBox* chbEdtSFCJ;
    viewfw::TITSCheckBox* chbEdtSFLS;
    viewfw::TITSCheckBox* chbEdtSFGL;
    viewfw::TITSEdit* edtEdtCJZH;
    viewfw::TITSEdit* edtEdtLSZH;
    viewfw::TITSEdit* edtEdtBZ;

    viewfw::TVertListControl* vlcLXDZ;
    viewfw::TITSEdit* edtEdtLXDZ;
    viewfw::TVertListControl* vlcHJDZ;
    viewfw::TITSEdit* cbbEdtHJSZD_XXDZ;
    viewfw::TITSEdit* edtEdtLXDH;
    viewfw::TITSEdit* edtEdtDZYX;
    viewfw::TIntelligentSearch* cbbEdtKHYH;
    viewfw::TITSEdit* edtEdtYHZH;

    viewfw::TgsLumaskinDateEdit* dtpEdtRZRQ;
    viewfw::TgsLumaskinDateEdit* dtpEdtLZRQ;
    viewfw::TITSComboBox* cbbEdtSFGY;
    viewfw::TITSComboBox* cbbEdtSFTDHY;
    viewfw::TITSComboBox* cbbEdtSFGD;
    viewfw::TITSComboBox* cbbEdtSFTSTZR;
    viewfw::TITSEdit* edtEdtGSGBZE;
    viewfw::TITSEdit* edtEdtGRGBZE;
    viewfw::TITSEdit* edtEdtGH;

    // Foreign persons.
    viewfw::TIntelligentSearch* cbbEdtCSD;
    viewfw::TITSEdit* edtEdtJWNSRSBH;
    viewfw::TgsLumaskinDateEdit* dtpEdtSCRJSJ;
    viewfw::TgsLumaskinDateEdit* dtpEdtLHSJ;
    viewfw::TgsLumaskinDateEdit* dtpEdtYJLJSJ;
    viewfw::TITSEdit* edtEdtYJLJDD;
    viewfw::TITSEdit* edtEdtRZQX;
    viewfw::TITSComboBox* cbbEdtJNZW;
    viewfw::TITSComboBox* cbbEdtJWZW;
    viewfw::TITSComboBox* cbbEdtZFD;
    viewfw::TIntelligentSearch* cbbEdtJWZFDGJ;
    viewfw::TITSComboBox* cbbEdtSFWZS;
    viewfw::TITSEdit* edtEdtJNRZDWMC;
    viewfw::TITSEdit* edtEdtJNRZDWDZ;
    viewfw::TITSEdit* edtEdtJNRZKJYWRBM;
    viewfw::TITSEdit* edtEdtJNRZYZBM;
    viewfw::TITSEdit* edtEdtJNSPDWMC;
    viewfw::TITSEdit* edtEdtJNSPDWDZ;
    viewfw::TITSEdit* edtEdtJNSPKJYWRBM;
    viewfw::TITSEdit* edtEdtJNSPYZBM;
    viewfw::TITSEdit* edtEdtJWPQDWMC;
    viewfw::TITSEdit* edtEdtJWPQDWDZ;
    viewfw::TITSEdit* edtEdtJWZFFMC;
    viewfw::TITSEdit* edtEdtJWZFFDZ;
    viewfw::TITSEdit* edtEdtJWZFFYZBM;

    // Identity pictures (pnlZJXX): the note with "添加附件" while there is
    // none, else the list with "添加".
    QStackedWidget* pgZJXX = nullptr;
    QWidget* pnlZJXX1 = nullptr;
    QWidget* pnlZJXX2 = nullptr;
    viewfw::TITSSpeedButton* btnAdd1 = nullptr;
    viewfw::TITSSpeedButton* btnAdd2 = nullptr;
    QTableWidget* vstZJXX = nullptr;

    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnCancel;
    QTimer* tmrSetData;

    // ---- state ----
    int Mode() const { return mode_; }
    bool Foreign() const { return foreign_; }
    int PersonStatus() const { return status_; }
    bool CloseCheckArmed() const { return closeCheck_; }
    svc::INsrItem* WorkingItem() const { return item_.get(); }
    svc::INsrItem* SourceItem() const { return source_.get(); }
    const QString& Snapshot() const { return snapshot_; }
    int WheelCounter() const { return wheel_; }

    // ---- showing the person and wiring the controls ----
    void FormShow();
    void InitView();
    void DoFormControlsInit();
    void tmrSetDataTimer();
    void SetDataToView();
    void GetDataFromView();
    void HookControlEvents();
    void SetTabOrder(QWidget* container);
    void SetControlEnable(QWidget* container, bool enabled);
    // The snapshot text of the input controls (GetControlValuesStr with the
    // date edits' own texts, so that a date cleared by hand counts).
    QString ControlValues();

    void btnZCClick();
    void btnFZCClick();
    void chbEdtSFCJClick();
    void chbEdtSFLSClick();
    void cbbEdtZZLXChange();
    void cbbEdtSFGDChange();
    void cbbEdtZFDChange();
    void cbbEdtSFWZSChange();
    void lblChangeClick();
    // Key filters: false drops the key.
    static bool RZQXKeyAllowed(QChar key);
    static bool PostcodeKeyAllowed(QChar key);
    // One wheel message over the person's panels (delta as Qt gives it).
    void FormMouseWheel(int delta);

    // ---- checks and save ----
    void onITSEditExit(QObject* sender);
    void OnDateEditExit(QObject* sender);
    void OnComoBoxExit(QObject* sender);
    void OnSearchCompleteSelect(QObject* sender);
    bool DoCheckViewData();
    // The message of the first field left wrong, and the focus in it.
    void ShowFirstWrongField();
    bool CheckData();
    bool DoSave();
    void btnSaveClick();
    // The close question; true when the form may close.
    bool FormCloseQuery();
    // Escape, "取消" and the title bar's close: through the close question.
    void reject() override;
    // ---- identity pictures ----
    svc::ICqwjrRyxxItem* CertificateRecord() const { return certRecord_.get(); }
    void RefreshZJXXList();
    void ShowZJXXPanel();
    bool CheckDataBeforeUpload();
    void btnAdd2Click();
    // A click on a row's column (4 shows the picture).
    void vstZJXXClick(int row, int column);

    // The parameters CheckData settled on (what DoSave saves with).
    const std::string& SaveParams() const { return saveParams_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildControls();
    // The plain texts of the four extra panels of foreign persons.
    std::vector<std::pair<viewfw::TITSEdit*, const char*>> ExtraFields() const;
    void BuildCertificatePanel();
    void LoadCertificates();
    void FillLists();
    // The check of one field by its property; hint written into control.
    void CheckField(QWidget* control, const std::string& prop, bool identityNumber);
    void SetHint(QWidget* control, const QString& text);
    QString HintOf(QWidget* control) const;
    void ShowDerivedSexAndBirth();
    void SetControlEnable(QWidget* container, bool enabled, bool top);

    int mode_;
    bool foreign_;
    int status_ = 0;
    bool closeCheck_ = true;
    bool dataShown_ = false;
    bool hooked_ = false;
    bool inCloseQuery_ = false;
    int closeResult_ = QDialog::Rejected;
    int wheel_ = 0;
    QString snapshot_;
    std::string saveParams_;
    svc::Ref<svc::ITaxNsrManager> manager_;
    svc::Ref<svc::INsrItem> item_;
    svc::Ref<svc::INsrItem> source_;
    // In add mode, the recorded person who already holds the typed
    // document, once the clerk agreed to update him.
    svc::Ref<svc::INsrItem> holder_;
    std::string ownNsrid_;
    std::unique_ptr<viewfw::TGSDKDJHintMgr> hints_;
    std::vector<viewfw::TgsLumaskinDateEdit*> dates_;
    svc::Ref<svc::ICqwjrRyxxItem> certRecord_;
};

}  // namespace sheafview
