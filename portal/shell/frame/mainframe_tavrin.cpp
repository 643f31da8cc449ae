// The main window on the portable device: the removal watch, the notice
// that ends the program (after the close sequence, so that the databases
// are closed and nothing is lost), and the safe eject.
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>

#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/guide/main_guides.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

bool Tfrm_MainFrame::StartTavrinDiskMonitor() {
    // Tried once, even when the device refuses.
    if (!orvix::ISRunAtTavrin() || deviceMonitorStarted_) return false;
    deviceMonitorStarted_ = true;
    const TMainFrameRequests& r = GetMainFrameRequests();
    if (!r.tavrinMonitor) return false;
    QPointer<Tfrm_MainFrame> self(this);
    return r.tavrinMonitor([self](const std::string& text) {
               // The device library tells on its own thread.
               QMetaObject::invokeMethod(
                   qApp, [self, text] { if (self) self->OnTavrinDiskPulledOut(text); }, Qt::QueuedConnection);
           }) == 0;
}

bool Tfrm_MainFrame::CanShowMessages() const {
    if (basalt::GetMainFrameDataVO()->getStringParameter("DLCS_silence", "") != "1") return true;
    return LaunchAppHandle != 0 && winsys::IsWindow(static_cast<winsys::HWND>(LaunchAppHandle));
}

void Tfrm_MainFrame::OnTavrinDiskPulledOut(const std::string& given) {
    std::string text = given;
    if (text.empty())
        text = "您的" + orvix::GetSysConfigParam("SysCofig", "TavrinDisplayName", "Tavrin") + "已被拔出，程序即将关闭！";
    LogDebugText("OnTavrinDiskPulledOut: " + text);
    if (CanShowMessages()) {
        if (Inform) Inform(text);
        else QMessageBox::information(this, QStringLiteral("提示"), QString::fromStdString(text));
    }
    // The sequence closes the databases and ends the companions before the
    // program goes.
    if (!closed_) RunCloseSequence();
    closed_ = true;
    TerminateProgram(-1);
}

void Tfrm_MainFrame::lblPopTavrinClick() {
    const std::string question = "您确定要拔出U盘吗？";
    const bool yes = Confirm ? Confirm(question)
                             : QMessageBox::question(this, QStringLiteral("提示"), QString::fromStdString(question)) ==
                                   QMessageBox::Yes;
    if (!yes) return;
    const TMainFrameRequests& r = GetMainFrameRequests();
    const std::string frame = orvix::GetFrameAppCode();
    if (frame == "A02" || frame == "A03" ||
        (frame == "A01" && guide::TavrinPanelFlag(false) && orvix::ISRunAtTavrin() && orvix::ISRunAtTavrin5())) {
        std::string params = portal::SetFuncParamsValue("NeedWait=1;", "ShowBackUpProgress", "True");
        // A failed backup does not stop the eject.
        if (!r.tavrinDataBackup || r.tavrinDataBackup(params) != 0) LogDebugText("拔出U盘前备份未完成");
    }
    std::string params = "ProcessName=" + winsys::ExeDir() + "Harrowport;";
    // The companions run from the device too: they go before it is ejected.
    CloseOnlineHelpProcesses();
    if (!r.tavrinPullOut || r.tavrinPullOut(params) != 0) {
        const std::string why = portal::GetFuncParamsValue(params, "ResultMsgStr");
        basalt::InfoMsgBox(why.empty() ? "设备未能安全拔出。" : why);
    }
}

}  // namespace harrowport
