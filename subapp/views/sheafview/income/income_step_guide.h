// The normal wages' step guide: in the regions that ask for it, the first
// load of the normal wage list shows a step of the guide file
// ("help/StepInfo.xml" of the help folder) until the clerk ticks
// "不再提示"; a step may offer to open another function first.
#pragma once
#include <QRect>
#include <string>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"

class QLabel;

namespace sheafview::income {

// The guide step for a company: none outside the regions beginning with
// "11" and "31" or once the setting "ZCGZXJTip" is "1"; "ZZGZXJ1" in
// region 11; in region 31 "ZZGZXJ1" when the start-up file's lines
// "0_" + tax number + "=True" and "1_" + tax number + "=True" number
// exactly two, else "ZZGZXJ2".
std::string WageGuideStep(const std::string& region, const std::string& tipSetting,
                          const std::string& startupFile, const std::string& taxNumber);

// One step of a guide file: its caption, text and the function it offers
// (a code without the sub-application's prefix, with the caption of its
// button); found false when the file has no step of that name.
struct TGuideStep {
    bool found = false;
    std::string caption, text, function, button;
};
TGuideStep ReadGuideStep(const std::string& file, const std::string& step);

// The guide window of one step.
class TfrmStepInfo : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmStepInfo(const TGuideStep& step, QWidget* owner = nullptr);

    QLabel* lblText;
    viewfw::TITSCheckBox* chkNoMore;
    viewfw::TITSSpeedButton* btnOpen;   // hidden when the step offers no function
    viewfw::TITSSpeedButton* btnClose;

    // The function to open (empty when the clerk closed the guide), then
    // ",CheckEd" when "不再提示" was ticked.
    std::string Result() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string function_;
    bool open_ = false;
};

// Shows the step of the guide file centred over the main window's rect;
// the window's result, empty when the file has no such step.
std::string ShowStepInfo(const std::string& file, const QRect& mainWindow, const std::string& step);

}  // namespace sheafview::income
