// TFrmIncomeEditBase: the modal dialog in which the clerk adds one income
// row, edits one, or browses the rows of a list one after another. The upper
// part identifies the taxpayer (searched by job number, name or ID number
// among the manager's persons), the income period and, for some kinds, the
// income item and sub-item; tbcClientPanel hosts the edit frame registered
// for the row's code. The dialog works on its own row, which takes over the
// list row's values; it verifies and saves it through the manager.
#pragma once
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <memory>
#include <string>

#include "contracts/services/nsr_item.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_service.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/frame_manager.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/incomeedit/income_edit_dialog.h"

namespace sheafview {

// The virtual taxpayers' choices and the summary declaration.
inline constexpr char kXnnsrShareholders[] = "上市公司股东组";
inline constexpr char kXnnsrCreditCoop[] = "农村信用社";
inline constexpr char kDeclareSummary[] = "汇总申报";
// The prompts of the empty search edits.
inline constexpr char kPromptGH[] = "请输入工号";
inline constexpr char kPromptXM[] = "请输入姓名";
inline constexpr char kPromptZZHM[] = "请输入证照号码";
// At most this many persons are listed by a search.
inline constexpr int kNsrSearchLimit = 50;

class TFrmIncomeEditBase : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TFrmIncomeEditBase(QWidget* owner = nullptr);
    ~TFrmIncomeEditBase() override;
    // The kind's creation step (DoFormCreate), run once the object is built.
    void CompleteCreation();

    // ---- controls ----
    QWidget* pnlSDXM;
    QLabel* lblSDXM;
    viewfw::TITSComboBox* cbbEdtSDXM;
    QLabel* lblSDZM;
    viewfw::TITSComboBox* cbbEdtSDZM;
    QWidget* pnlNSRInfo;
    viewfw::TITSEdit* edtEdtGH;
    viewfw::TITSEdit* edtEdtXM;
    viewfw::TITSEdit* edtEdtZZLX;
    viewfw::TITSEdit* edtEdtZZHM;
    QDateEdit* dtpEdtQSRQ;
    QDateEdit* dtpEdtZZRQ;
    QWidget* pnlXnnsr;
    viewfw::TITSComboBox* cbbEdtXnnsr;
    QWidget* pnlNJLQ;
    viewfw::TITSRadioButton* rbNJLX_QYNJ;
    viewfw::TITSRadioButton* rbNJLX_ZYNJ;
    QWidget* pnlHZSB;
    viewfw::TITSRadioButton* rBtnMX;
    viewfw::TITSRadioButton* rBtnHZSB;
    QWidget* tbcClientPanel;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnBtnPrev;
    viewfw::TITSSpeedButton* btnBtnNext;
    viewfw::TITSSpeedButton* btnCancel;
    QWidget* pnlListBox;
    QListWidget* lstNsr;

    // ---- interface of the lists ----
    TIncomeNavigateEvent OnNavigate;
    TIncomeSavedEvent OnSaved;
    virtual void SetManagers(svc::ITaxItemManager* manager, svc::ITaxItem* listRow);
    // Runs the dialog modally; true once a save succeeded.
    bool Execute(int mode);
    // Everything of Execute before the dialog shows; false when it must not
    // show (the reason was told).
    bool Prepare(int mode);

    // ---- state, for the kinds and the tests ----
    svc::Ref<svc::ITaxItem> CurrentRow() const { return row_; }
    svc::Ref<svc::ITaxItem> ListRow() const { return listRow_; }
    svc::ITaxItemManager* Manager() const { return manager_.get(); }
    const std::string& SDXM() const { return sdxm_; }
    int EditMode() const { return editMode_; }
    viewfw::TFrameManager* FrameManager() const { return frames_.get(); }
    bool Changed() const { return changed_; }
    svc::INsrItems* DialogNsrs() const { return nsrs_.get(); }

    // ---- operations ----
    bool DoSave();
    bool VerifyBeforeSave();
    void ShowSaveError();
    void TakeSnapshot();
    bool IsDataModified();
    // 0 nothing changed, 1 save, 2 do not save, 3 cancel.
    int AskSaveChanges();
    void NavigateRecord(bool next);
    void SearchNsr(viewfw::TITSEdit* edit);
    void ListAllNsr(viewfw::TITSEdit* edit);
    void HideNsrList();
    void DoDoubleClick();
    void ApplyNsrToItem(bool applyNsr, bool recompute);
    void ClearNsrInfo();
    void RestoreNsrPrompts();
    // Focuses the frame's first field that takes input; answers it (none:
    // nullptr).
    QWidget* FocusFirstFrameControl();
    void SetReadOnlyMode();
    void LockBaseInfo();
    void UpdateNsrPanels();
    // Runs the form's show steps (fills the person list), as showing does.
    void FormShow() override;

protected:
    // ---- virtual operations of the kinds ----
    virtual void DoFormInit(std::string& message, bool& cancel);
    virtual void DoFormCreate();
    virtual void DoFormDestroy() {}
    virtual void GetHistoryTaxItemData(svc::ITaxItem* row);
    virtual void DoChangeSDXM();
    virtual bool CheckBeforeSave() { return true; }
    virtual void SetBaseInfoToData();
    virtual void SetBaseInfoToView();
    virtual void DoPeriodDateChange(QDateEdit*) {}

    bool CreateTaxItem(const std::string& code, svc::Ref<svc::ITaxItem>& row);
    bool CheckNsrInfo();
    void ApplyChosenNsr(viewfw::TITSEdit* guard);
    void ApplyVirtualNsr();
    void BuildVirtualNsr();
    // Shows the frame of the current row's code with the current row.
    void ShowRowFrame(const std::string& code);
    void SetItemNames(const QStringList& names);
    void ShowItemPanel(bool visible);
    void WidenItemDropDown();
    void ShowSubItems(const std::string& code, const std::string& sdzm);
    // Suspends the change handling of the three search edits.
    struct TSearchHold {
        TFrmIncomeEditBase& form;
        bool was;
        explicit TSearchHold(TFrmIncomeEditBase& f) : form(f), was(f.searchHeld_) { f.searchHeld_ = true; }
        ~TSearchHold() { form.searchHeld_ = was; }
    };

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

    svc::Ref<svc::ITaxItemManager> manager_;
    svc::Ref<svc::ITaxItem> listRow_, row_;
    std::string sdxm_;
    int editMode_ = kIncomeEditAdd;
    svc::Ref<svc::INsrItems> nsrs_;
    svc::Ref<svc::INsrItem> pickedNsr_, appliedNsr_;
    std::unique_ptr<viewfw::TFrameManager> frames_;
    bool changed_ = false, saved_ = false;
    bool historyCheck_ = true;
    std::string historyMessage_;
    QString snapshot_, frameSnapshot_;
    std::string shownYSBSE_;
    std::string declareMode_;
    int itemIndexBeforeDrop_ = 0;
    viewfw::TITSEdit* activeEdit_ = nullptr;
    viewfw::TITSEdit* searchEdit_ = nullptr;
    bool searchHeld_ = false, ghEntering_ = false, closingChecked_ = false;
    std::string initMessage_;

private:
    void BuildForm();
    viewfw::TITSEdit* SearchEditOf(QObject* o) const;
    void SearchEditEntered(viewfw::TITSEdit* edit);
    void SearchEditChanged(viewfw::TITSEdit* edit);
    void SearchEditLeft();
    bool SearchEditKey(viewfw::TITSEdit* edit, QKeyEvent* e);
    void SetPrompt(viewfw::TITSEdit* edit, const char* prompt);
    void SetDark(viewfw::TITSEdit* edit, const QString& text);
    QString RealText(viewfw::TITSEdit* edit) const;
    void PlaceNsrList(viewfw::TITSEdit* edit);
    void AddNsrLine(viewfw::TITSEdit* edit, svc::INsrItem* nsr, int index);
    void cbbEdtXnnsrSelect();
    void rBtnHZSBClick();
    void rBtnMXClick();
    void ShowPeriod();
    std::string ItemCaption();
    void Relayout();
};

}  // namespace sheafview
