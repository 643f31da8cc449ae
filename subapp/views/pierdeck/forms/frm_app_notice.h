// Tfrm_AppNotice ("通知"): the one-time notice that the former withholding
// client became this client and that the staff identity check is on trial;
// it can be closed only after a five-second countdown. Acknowledged once
// per user configuration (section "AppNotice", key "NewApp").
#pragma once
#include <QTimer>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"

namespace pierdeck {

class Tfrm_AppNotice : public viewfw::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_AppNotice(QWidget* owner = nullptr);

    viewfw::TITSSpeedButton* btnClose;
    QTimer* tmr1;

    // One tick of the countdown (the timer's handler).
    void tmr1Timer();
    void btnCloseClick();
    // The seconds left, kept for the life of the module (from 5).
    static int& Countdown();

protected:
    void showEvent(QShowEvent* e) override;
};

// Shows the notice when the company has taxpayers and it was not
// acknowledged; a company without taxpayers marks it seen without showing.
// True when it was shown.
bool ShowAppNotice();

}  // namespace pierdeck
