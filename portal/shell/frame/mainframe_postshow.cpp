// The main window's post-show initialisation, its deferred event list, the
// check of the local clock against the tracked real date and the welcome
// line with the running clock.
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <unistd.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_hotspot.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/guide/main_guides.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/pubroutines/usage_records.h"

namespace harrowport {

namespace {

// Milliseconds since 1970-01-01 00:00 of the local wall clock: the clerk's
// calendar, in which the login time is kept too.
int64_t PostShowLocalMsNow() {
    using namespace std::chrono;
    const int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t now = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    ::localtime_r(&now, &local);
    return utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

constexpr int64_t kPostShowDayMs = 86400000;

int64_t PostShowDayOf(int64_t localMs) { return localMs >= 0 ? localMs / kPostShowDayMs : (localMs + 1) / kPostShowDayMs - 1; }

int64_t PostShowDaysNow() { return PostShowDayOf(PostShowLocalMsNow()); }

int64_t PostShowSteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string PostShowMicroPortal() {
    const basalt::MicroPortalInfo* m = basalt::GetMicroPortalInfo();
    return m ? m->appCode : std::string();
}

void RunStartupPrograms(int moment) {
    const std::function<void(int)> run = GetMainFrameRequests().startupPrograms;
    if (run) run(moment);
    else LogDebugText("DoExcAppOnStartup(" + std::to_string(moment) + "): 程序未提供启动程序");
}

}  // namespace

bool Tfrm_MainFrame::AutoSearchOtherMakersPrograms() {
    const std::string userApp = basalt::GetMainFrameInfo() ? basalt::GetMainFrameInfo()->appCode : std::string();
    const std::string baseApp = GetAppContainer().BaseAppCode().empty() ? userApp : GetAppContainer().BaseAppCode();
    if (basalt::GetSubAppIndividuationParam(baseApp, "EnableAutoSearch3rd", "0") != "1" ||
        basalt::GetSubAppUserConfigParam(userApp, "AppInfo", "IsRunAutoSearch3rdProgram", "0") != "0")
        return true;
    portal::TParamsBuffer buffer("", portal::kExportBufferSize);
    if (basalt::ExecuteFuncEx(baseApp, "01014-01-03", buffer.Data(), buffer.Size()) != 0) {
        const std::string msg = portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr");
        if (!msg.empty()) basalt::InfoMsgBox(msg);
        return false;
    }
    basalt::SetSubAppUserConfigParam(userApp, "AppInfo", "IsRunAutoSearch3rdProgram", "1");
    return true;
}

void TTriggerEventLst::RunEvents() {
    LogDebugText("begin TTriggerEventLst.RunEvents ");
    try {
        for (auto& e : events_) e();
        events_.clear();
    } catch (const std::exception& ex) {
        LogDebugText(std::string("TTriggerEventLst.RunEvents err :") + ex.what());
    } catch (...) {
        LogDebugText("TTriggerEventLst.RunEvents err :");
    }
    LogDebugText("end TTriggerEventLst.RunEvents");
}

void Tfrm_MainFrame::StartDefaultLoad(int delayMs) {
    tm_LoadDefault->setInterval(delayMs);
    tm_LoadDefault->start();
}

void Tfrm_MainFrame::PostShowStep(const char* logLine, const std::function<void()>& step) {
    step();
    if (logLine && *logLine) LogDebugText(logLine);
}

void Tfrm_MainFrame::tm_LoadDefaultTimer() {
    tm_LoadDefault->stop();
    if (closing_ || closed_) return;
    LogDebugText("tm_LoadDefaultTimer Enter.");
    postShowRunning_ = true;
    PostShowStep("", [this] {
        if (LaunchAppHandle && basalt::GetMainFrameDataVO()->getStringParameter("DLCS_silence", "") == "1")
            winsys::PostMessage(static_cast<winsys::HWND>(LaunchAppHandle), 3328, handle_, 0);
    });
    PostShowStep("", [this] { ShowWelcomeAndTime(); });
    // The desktop assistant, when the installation shows it, with this
    // window's context; its tool list comes back as copy-data 3032.
    agent::TCorvaneAgentHelper& helper = agent::GetAgentHelper();
    LogDebugText("begin CorvaneAgentHelper.LoadAgent.");
    PostShowStep("end CorvaneAgentHelper.LoadAgent.", [this, &helper] {
        // The context names the application and function of the business
        // page in front, else the current ones.
        QPointer<Tfrm_MainFrame> self(this);
        helper.ContextParams = [self] {
            if (!self) return std::string();
            std::string app, func = self->curFuncCode_;
            const int index = self->pcWindows ? self->pcWindows->ActivePageIndex() : 0;
            if (index > 0 && index < static_cast<int>(self->tabs_.size())) {
                app = self->tabs_[index]->SubAppCode;
                func = self->tabs_[index]->FuncCode;
            }
            // The area code as the assistant's helper determines it.
            const std::string area =
                portal::GetFuncParamsValue(agent::TCorvaneAgentHelper::SetAgentAreaCode(""), "areaCode");
            return guide::GetAntContextParams(app, func, self->navPathText_, area);
        };
        // A tool of the assistant the clerk clicked is recorded.
        helper.ToolItemHandler = [&helper](const std::string& item, std::string& params) {
            guide::AgentClickCallBack(item, params, helper.GetAgentStylecode());
        };
        helper.ToolsHandler = [self](const std::string& xml) {
            QTimer::singleShot(0, qApp, [self, xml] {
                if (self) self->HandleCopyData(3032, xml, static_cast<int>(::getpid()), ::getuid());
            });
        };
        helper.ActiveTab = [this](std::string& appCode, std::string& funcCode, std::string& tabName) {
            const int index = pcWindows ? pcWindows->ActivePageIndex() : 0;
            if (index <= 0 || index >= static_cast<int>(tabs_.size()) || !tabs_[index]->Form) return false;
            const TFuncConfig* f = GetAppContainer().GetFuncConfig(tabs_[index]->FuncCode);
            if (!f || f->AppCode.empty()) return false;
            appCode = f->AppCode;
            funcCode = tabs_[index]->FuncCode;
            tabName = tabs_[index]->Caption;
            return true;
        };
        helper.LoadAgent(nullptr, helper.ContextParams());
    });
    // The installation answers whether the assistant shows its larger look
    // (function 01004-02-11, "VmboVisible").
    if (orvix::GetRealFrameCode() == "A01" && !winsys::SameText(helper.GetAgentStylecode(), "sg")) {
        LogDebugText("begin CorvaneAgentHelper.ChangeCorvaneAgentStyle.");
        PostShowStep("end CorvaneAgentHelper.ChangeCorvaneAgentStyle.", [&helper] {
            helper.ApplyFrameStyle("A01", [] {
                std::string params;
                TAppContainer& c = GetAppContainer();
                if (!c.ExecuteFuncInPlace(c.BaseAppCode(), "01004-02-11", params)) return std::string();
                return portal::GetFuncParamsValue(params, "VmboVisible");
            });
        });
    }
    PostShowStep("tm_LoadDefaultTimer  InitMonitor  End .", [&helper] { helper.ChangeSGStyle(); });
    static bool moment11Done = false, moment10Done = false;
    if (!moment11Done) {
        moment11Done = true;
        PostShowStep("tm_LoadDefaultTimer  DoExcAppOnStartup(11)  End .", [] { RunStartupPrograms(11); });
    }
    if (Banner) Banner->setEnabled(false);
    setEnabled(false);
    // Steps 8 to 16 give the window back whatever happens.
    try {
        PostShowStep("tm_LoadDefaultTimer  TMyThread.Create  End .",
                     [this] { RunMessageLink(TMessageLinkMoment::PostShowCount, {}); });
        // The base application's view becomes the current one, unshown, with
        // its menu built, so that without a default sub-application the
        // portal's own menu is the one in use.
        PostShowStep("tm_LoadDefaultTimer  Const_BaseAppCode  InitMenuModel  End .", [] {
            TAppContainer& c = GetAppContainer();
            if (TSubAppView* base = c.GetSubAppView(c.BaseAppCode())) {
                c.CurSubAppView = base;
                base->RefreshMenuModel();
            }
        });
        PostShowStep("tm_LoadDefaultTimer  LoadDefaultSubApp   End .", [] {
            // No close while the sub-application loads; allowed again on
            // every way out of the load.
            SetMainCloseEnabled(false);
            struct CloseReenable {
                ~CloseReenable() { SetMainCloseEnabled(true); }
            } reenable;
            const std::function<void()> load = GetMainFrameRequests().loadDefaultSubApp;
            if (load) load();
            else LogDebugText("LoadDefaultSubApp: 程序未提供默认子系统的加载");
        });
        LogDebugText("tm_LoadDefaultTimer  LoadDefaultSubApp   End .");
        PostShowStep("", [this] {
            static std::string storedFirstParam;
            const std::string first = basalt::GetMainFrameDataVO()->getStringParameter("DLCS_FirstParam", "");
            if (!first.empty() && first != storedFirstParam) {
                storedFirstParam = first;
                ExecuteStartParams(first);
            } else {
                ExecuteStartParams({});
            }
        });
        if (!PendingLocateParams.empty()) {
            const std::string params = PendingLocateParams;
            PendingLocateParams.clear();
            DoLocateOperation(params);
            LogDebugText("tm_LoadDefaultTimer  DoLocateOperation [" + params + "] End");
        }
        const std::string realFrame = orvix::GetRealFrameCode();
        if (realFrame == "A01" || realFrame == "A02")
            PostShowStep("tm_LoadDefaultTimer  TrackMessageData   End",
                         [this] { RunMessageLink(TMessageLinkMoment::PostShowTrack, {}); });
        bool searchFailed = false;
        PostShowStep("tm_LoadDefaultTimer  EnableAutoSearch3rd   End", [&] { searchFailed = !AutoSearchOtherMakersPrograms(); });
        if (searchFailed) {
            // The search is offered again at the next start; the rest of
            // the initialisation waits for it.
            setEnabled(true);
            postShowRunning_ = false;
            if (LeftMenuEnabled && Banner) Banner->setEnabled(true);
            return;
        }
    } catch (...) {
        setEnabled(true);
        postShowRunning_ = false;
        if (LeftMenuEnabled && Banner) Banner->setEnabled(true);
        throw;
    }
    setEnabled(true);
    postShowRunning_ = false;
    if (LeftMenuEnabled && Banner) Banner->setEnabled(true);
    LogDebugText("tm_LoadDefaultTimer  NavigatorChannelBar   End");
    PostShowStep("tm_LoadDefaultTimer  CheckUpgradeOnLogin   End", [] {
        const std::function<void()> check = GetMainFrameRequests().checkUpgradeOnLogin;
        if (check) check();
        else LogDebugText("CheckUpgradeOnLogin: 程序未提供登录后的升级检查");
    });
    if (!moment10Done) {
        moment10Done = true;
        PostShowStep("tm_LoadDefaultTimer  DoExcAppOnStartup(10)   End", [] { RunStartupPrograms(10); });
    }
    PostShowStep("tm_LoadDefaultTimer  AppAutoSetCA   End", [] { AppAutoSetCA(); });
    // The portable device's guide, which itself decides whether it shows.
    PostShowStep("", [this] { winsys::PostMessage(handle_, 3023, 0, 0); });
    // The running times go only to the runtime's data collection.
    if (orvix::GetOrvixEnvUpdateObject() != nullptr)
        PostShowStep("tm_LoadDefaultTimer  GatherOrvixPortalRuningTime   End", [] { GatherOrvixPortalRuningTime(); });
    PostShowStep("tm_LoadDefaultTimer  ForceResetTXMM   End", [] { ForceResetTXMM(); });
    PostShowStep("tm_LoadDefaultTimer  PhoneVerify   End", [] { PhoneVerify(); });
    // Every load of a company (the start and each company change) lets the
    // module library ask for the month's contact confirmation: the only
    // place the host asks for it.
    PostShowStep("", [] {
        const std::string nsrsbh = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
        if (nsrsbh.empty()) return;
        const std::function<void(const std::string&)> check = GetMainFrameRequests().contactCheck;
        if (check) check(nsrsbh);
        else LogDebugText("PopContactToRevenue: 程序未提供联系方式核对");
    });
    PostShowStep("tm_LoadDefaultTimer  RunEvents   End", [this] {
        tmrcheckSvrTime->start(checkTimeIntervalMs_);
        DeferredEvents.RunEvents();
    });
    PostShowStep("tm_LoadDefaultTimer  GatherOrvixPortalInstallInfo   End", [] { GatherOrvixPortalInstallInfo(); });
    PostShowStep("tm_LoadDefaultTimer  GatherCustomJSNoUsedFuncodes   End", [] {
        if (basalt::GetSubAppIndividuationParam(PostShowMicroPortal(), "GatherCustomJSNoUsedFuncodes", "0") != "1") return;
        const std::function<void()> gather = GetMainFrameRequests().gatherCustomJSNoUsedFuncodes;
        if (gather) gather();
        else LogDebugText("GatherCustomJSNoUsedFuncodes: 程序未提供");
    });
    PostShowStep("tm_LoadDefaultTimer  TrackDecryptAppCfg   End", [] { TrackDecryptAppCfg(); });
    // The home function's own guide once the window stands.
    PostShowStep("", [this] { winsys::PostMessage(handle_, 3034, 0, 0); });
    initDone_ = true;
    LogDebugText("tm_LoadDefaultTimer End.");
    if (OnInitDone) OnInitDone();
}

bool Tfrm_MainFrame::tmrcheckSvrTimeTimer() {
    tmrcheckSvrTime->stop();
    if (firstClockCheck_) {
        // The login time seeds the tracked real time; it advances with the
        // process's own steady clock, which a changed wall clock cannot move.
        portal::TDataVO* vo = basalt::GetMainFrameDataVO();
        const double login = vo ? vo->getDateTimeParameter("LoginDateTime", 0) : 0;
        if (login == 0) {
            realSeedLocalMs_ = LocalDateDays ? LocalDateDays() * kPostShowDayMs : PostShowLocalMsNow();
            // The check's start stands as the login time from now on
            // (TDateTime: days since 1899-12-30).
            if (vo) vo->setDateTimeParameter("LoginDateTime", static_cast<double>(realSeedLocalMs_) / kPostShowDayMs + 25569);
        } else {
            realSeedLocalMs_ = static_cast<int64_t>((login - 25569) * kPostShowDayMs);
        }
        firstClockCheck_ = false;
        realSeedSteadyMs_ = PostShowSteadyMs();
    }
    const int64_t real = RealDateDays ? RealDateDays()
                                      : PostShowDayOf(realSeedLocalMs_ + (PostShowSteadyMs() - realSeedSteadyMs_));
    const int64_t local = LocalDateDays ? LocalDateDays() : PostShowDaysNow();
    const int64_t diff = real > local ? real - local : local - real;
    if (diff > checkSpanDays_) {
        const char* text = "经检测您的本地时间已被修改，为了不影响您的正常使用，请重新登录软件。";
        LogDebugText(text);
        // The clerk is told why the program ends, rather than seeing the window vanish.
        basalt::InfoMsgBox(text);
        // Only the databases are closed, so that nothing is left half
        // written; nothing is saved or backed up under the changed clock,
        // and the program ends at once.
        closed_ = true;
        basalt::SplashStatus("正在关闭数据库，请勿强制终止软件 ...");
        try {
            basalt::CloseAllDBConn();
        } catch (...) {
        }
        basalt::CloseSplash();
        if (TerminateProgram) TerminateProgram(-1);
        return false;
    }
    if (!closing_) tmrcheckSvrTime->start(checkTimeIntervalMs_);
    return true;
}

void Tfrm_MainFrame::ShowWelcomeAndTime() {
    if (basalt::GetSubAppIndividuationParam(PostShowMicroPortal(), "ShowUserAndTime", "0") != "1") return;
    pnlRightUser->show();
    lblUsr->setText(QString::fromStdString(
        "欢迎您，" + basalt::GetUserInfoVO()->getStringParameter("GD_YHM_XM", "主账户")));
    lblCurTime->setText(QDateTime::currentDateTime().toString("yyyy年MM月dd日 HH:mm:ss"));
    if (!tmrTime->isActive()) tmrTime->start();
}

}  // namespace harrowport
