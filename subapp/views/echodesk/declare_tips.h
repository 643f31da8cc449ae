// The three small dialogs around a sending: the declaration tip the clerk
// confirms first ("重要提醒"), the hint that a correction lowers the tax
// withheld, and the wait before the feedback of a just-received network
// declaration is fetched ("自动获取反馈").
#pragma once
#include <QLabel>
#include <QTimer>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"

namespace echodesk {

class Tfrm_declareTip : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    Tfrm_declareTip();
    viewfw::TITSCheckBox* chkBztx;
    viewfw::TITSSpeedButton* btnOK;
    viewfw::TITSSpeedButton* btnClose;
};

class Tfrm_GZSBHint : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    Tfrm_GZSBHint();
    QLabel* imgWarn;
    viewfw::TITSCheckBox* chkNotShow;
    viewfw::TITSSpeedButton* btnSave;
};

class Tfrm_AutoFeedback : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // code: the server's result code, shown as the answer's first words.
    explicit Tfrm_AutoFeedback(const std::string& code = "7001");
    QLabel* imgProcessOuter;
    QLabel* imgProcessInner;
    QLabel* lbl3;
    QTimer* tmr1;
    int Ticks() const { return ticks_; }
    int Total() const { return total_; }
    // One tick of the wait (the timer's work).
    void tmr1Timer();

private:
    int ticks_ = 0;
    int total_ = 0;
};

// The tip unless the clerk switched it off ("SHDeclareTip" "0" in the user
// configuration's "SysConfig"); true means go on declaring.
bool ShowDeclareTip();
// The smaller-correction hint; its box's state is kept as "HideGZSBHint".
void ShowGZSBHintDialog();
// Whether the hint is still wanted ("HideGZSBHint" is not "True").
bool GZSBHintWanted();
// The wait, modal, until it closes (its bar full, or Escape).
void ShowAutoFeedback(const std::string& code);

}  // namespace echodesk
