// TFrmCZTFSE ("财政统发已缴税额"): the tax already paid under the finance
// bureau's unified payroll in the current income month, shown and, where
// the month and the settings allow, entered and saved through the fiscal
// payroll manager. Opened by the export ShowCZTFDYYJSE and by the
// standard-mode entry view.
#pragma once
#include <QLabel>
#include <cstdint>
#include <string>

#include "contracts/services/tax_cztf_manager.h"
#include "platform/winsys/window.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::incomemodes {

class TFrmCZTFSE : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TFrmCZTFSE();
    ~TFrmCZTFSE() override;

    QLabel* lblKJNY;
    QLabel* lbBusinessName;
    viewfw::TITSEdit* edtDYYJSE;
    viewfw::TITSSpeedButton* btnSave;
    viewfw::TITSSpeedButton* btnCancle;
    int64_t HostFrameHandle = 0;

    svc::ITaxCZTFManager* Manager() const { return manager_.get(); }
    // After creation: a declared month is read-only without "确认"; the
    // manager's Init, whose failure is told and answered false.
    bool Prepare();
    // The administrative institution's summed amount (on show).
    void FormShow() override;
    // The refusals before a save; true when the amount may be saved.
    bool CheckCanSave();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SetAmount(winsys::Currency value);
    svc::Ref<svc::ITaxCZTFManager> manager_;
    std::string sdyf_;
};

// The export's work: "MainFrameHandle" of the parameters (not written back),
// the dialog prepared and shown modally, then freed.
void ShowCZTFDYYJSEView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace sheafview::incomemodes
