// The new-application notice.
#include "subapp/views/pierdeck/forms/frm_app_notice.h"

#include <QLabel>
#include <memory>

#include "contracts/services/nsr_items.h"
#include "contracts/services/user_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck {
namespace {

// Shows a notice whose close button unlocks after a countdown, and records the acknowledgement in
// the user configuration. ShowAppNotice decides whether the dialog is needed, showEvent starts the
// timer, each tick lowers the shared seconds, and btnCloseClick writes the flag that suppresses
// later showings.
constexpr const char* kSection = "AppNotice";
constexpr const char* kKey = "NewApp";

QString CloseCaption(int seconds) { return QStringLiteral("我已知道（%1秒）").arg(seconds); }

}  // namespace

// A function-local static shared by every instance: a dialog opened again continues from the
// seconds left instead of starting over at 5.
int& Tfrm_AppNotice::Countdown() {
    static int seconds = 5;
    return seconds;
}

Tfrm_AppNotice::Tfrm_AppNotice(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_AppNotice"));
    setWindowTitle(QStringLiteral("通知"));
    SetSysTitle(QStringLiteral("通知"));
    SetClientSize(612, 315);
    RealignBody();
    QWidget* body = pnl_client;
    auto* greeting = new QLabel(QStringLiteral("尊敬的扣缴义务人："), body);
    greeting->setObjectName(QStringLiteral("lblGreeting"));
    greeting->setGeometry(30, 20, 540, 26);
    const char* const lines[] = {
        "　　原扣缴客户端已升级为本客户端，您可继续在本客户端中办理扣缴申报业务。",
        "　　本客户端新增了人员身份信息验证功能，该功能目前处于试运行阶段，",
        "验证结果仅供参考，请扣缴义务人自行核对本单位人员信息的准确性。",
        "　　功能说明请在【人员信息采集】菜单中查看。",
        "　　感谢您的理解与支持！",
    };
    // Each line is its own label, 32 pixels below the one before: 56, 88, 120, 152 and 184.
    int y = 56;
    for (const char* line : lines) {
        auto* l = new QLabel(QString::fromUtf8(line), body);
        l->setGeometry(30, y, 560, 26);
        y += 32;
    }
    btnClose = new viewfw::TITSSpeedButton(pnl_bottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(CloseCaption(Countdown()));
    btnClose->setGeometry(472, 11, 120, 30);
    btnClose->setEnabled(false);
    btnClose->OnClick = [this](QObject*) { btnCloseClick(); };
    // Closed only through the button once the countdown has run.
    sbtn_Close->hide();
    // Only prepared here; showEvent starts it, so no seconds pass before the notice is on screen.
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
}

void Tfrm_AppNotice::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    // If an earlier showing used up the countdown, no timer is needed and the button is enabled at
    // once.
    if (Countdown() > 0) tmr1->start();
    else btnClose->setEnabled(true);
    btnClose->setFocus();
}

void Tfrm_AppNotice::tmr1Timer() {
    --Countdown();
    // The caption never shows less than 0. From 5, the fifth tick reaches 0, stops the timer and
    // enables the button.
    btnClose->SetCaption(CloseCaption(Countdown() < 0 ? 0 : Countdown()));
    if (Countdown() <= 0) {
        tmr1->stop();
        btnClose->setEnabled(true);
    }
}

void Tfrm_AppNotice::btnCloseClick() {
    // The handler is public and can be called directly, so it checks the countdown lock itself.
    if (!btnClose->isEnabled()) return;
    globalvars::GetUserConfig()->WriteUserValue(kSection, kKey, "1");
    accept();
}

bool ShowAppNotice() {
    svcbase::MethodTrace trace("ShowAppNotice");
    try {
        auto config = globalvars::GetUserConfig();
        auto nsr = nsraccess::TaxNsrManager();
        auto list = nsr ? nsr->GetNsrItems() : nullptr;
        // A null manager or a null list is treated like an empty one: the notice is marked as seen
        // and not shown.
        if (!list || list->GetCount() == 0) {
            config->WriteUserValue(kSection, kKey, "1");
            return false;
        }
        if (config->ReadUserValue(kSection, kKey, "0") == "1") return false;
        std::unique_ptr<Tfrm_AppNotice> dlg(new Tfrm_AppNotice());
        // The dialog's result is not used: true means shown, while the acknowledgement is written
        // only by btnCloseClick.
        dlg->ShowModal();
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowAppNotice]") + e.what());
        return false;
    }
}

}  // namespace pierdeck
