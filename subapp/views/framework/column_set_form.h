// TfrmColumnSet: the column settings dialog of a named, stored column set:
// which columns show, which are summed, and their order. The set is loaded,
// stored, reset and applied through the column-set manager; a save that
// fails keeps the dialog open and says why.
#pragma once
#include <string>

#include "contracts/services/column_set_manager.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/column_set_logic.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/vst_tree.h"

namespace viewfw {

class TfrmColumnSet : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit TfrmColumnSet(QWidget* owner = nullptr);

    // True when the dialog ends with OK after a change that was saved;
    // false when closed without change, cancelled, or after a failure
    // (logged "[TfrmColumnSet.Execute]").
    static bool Execute(svc::IColumnInfos* columns, const std::string& name, bool showSum, svc::IColumnInfos* defaults,
                        QWidget* owner = nullptr);

    // Published parts.
    TVSTStringTree* vstColumns;
    TITSCheckBox* chkSFXS;
    TITSCheckBox* chkSFHJ;
    TITSSpeedButton* btnUP;
    TITSSpeedButton* btnDown;
    TITSSpeedButton* btnOK;
    TITSSpeedButton* btnCancel;
    TITSSpeedButton* btnReset;

    // Loads the set and shows it (what Execute does before showing).
    void Init(svc::IColumnSetManager* manager, svc::IColumnInfos* columns, const std::string& name, bool showSum,
              svc::IColumnInfos* defaults);
    TColumnSetLogic& Logic() { return logic_; }
    // The row under the check picture of a cell (columns 2 and 3), and the
    // picture's place in the cell.
    static QRect CheckImageRect(const QRect& cell);
    void ClickCheckImage(int row, int column);

    void btnUPClick();
    void btnDownClick();
    void btnOKClick();
    void btnCancelClick();
    void btnResetClick();
    void chkSFXSUp();
    void chkSFHJUp();
    bool Saved() const { return saved_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Rebuild();
    void Move(bool up);
    // Saves; true when saved (the dialog may end), false when it stays.
    bool SaveChanges();
    void SyncHeaderBoxes();
    void PlaceHeaderBoxes();
    void HeaderDraw(QPainter& p, int column, const QRect& r);

    TColumnSetLogic logic_;
    svc::Ref<svc::IColumnSetManager> manager_;
    svc::Ref<svc::IColumnInfos> columns_, defaults_;
    bool showSum_ = true;
    bool saved_ = false;
    bool syncingBoxes_ = false;
};

}  // namespace viewfw
