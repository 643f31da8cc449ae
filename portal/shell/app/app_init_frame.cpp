// The start-up sequence of the shell.
#include "portal/shell/app/app_init_frame.h"

#include <unistd.h>

#include <exception>
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "portal/shell/app/shell_diff_frame.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/asyncjobs/monitor_window.h"
#include "portal/shell/dllwrap/base_dll.h"
#include "portal/shell/instance/app_is_run.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/nettime/net_time_service.h"
#include "portal/shell/plate/lorimer.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "contracts/portal/privilege_intf.h"
#include "contracts/values/func_params.h"
#include "portal/shell/pubroutines/usage_records.h"
#include "portal/shell/splash/splash_status.h"
#include "portal/shell/startprogs/startup_apps.h"
#include "portal/shell/startprogs/sys_process_mgr.h"
#include "portal/shell/upkeep/close_jobs.h"
#include "portal/shell/upkeep/install_checks.h"

namespace harrowport {

struct TAppInitFrame::Impl {
    std::unique_ptr<TAppInstanceCheck> instance;
    TOrvixShareMemory* shareMemory = nullptr;
    std::unique_ptr<TMonitorWindowEnable> monitor;
};

namespace {

std::string InitMicroPortalCode() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    return micro ? micro->appCode : std::string();
}

std::string InitNotProvided(const char* what) { return std::string(what) + "未提供，无法完成系统启动。"; }

// A custom point of the start-up definition answered that the start must stop.
constexpr char kCustomStepRefusal[] = "启动流程中的自定义步骤要求停止启动，程序不能启动。";

// The reason of a step that failed without a text of its own.
std::string InitStepFailed(const char* what) { return std::string("系统启动失败：") + what + "未能完成。"; }

std::string InitFrameCodeRefusal(const std::string& frameCode) {
    return "启动参数FrameCode" + (frameCode.empty() ? std::string("缺失") : "[" + frameCode + "]无效") +
           "（应为A01、A02或A03），程序不能启动。";
}

// Runs a service that answers success and an error text; an empty service
// is a failure with a message, never a silent success.
bool InitCall(const std::function<bool(std::string&)>& fn, const char* name, std::string& error) {
    error.clear();
    if (!fn) {
        error = InitNotProvided(name);
        return false;
    }
    return fn(error);
}

void InitNote(const std::function<void()>& fn, const char* name) {
    if (fn)
        fn();
    else
        LogDebugText(std::string(name) + "未提供");
}

std::string InitProgramPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

}  // namespace

TAppInitFrame::TAppInitFrame() : d_(std::make_unique<Impl>()) {}

TAppInitFrame::~TAppInitFrame() {
    try {
        d_->monitor.reset();
        if (appWindow_) winsys::DestroyWindowHandle(appWindow_);
    } catch (...) {
    }
}

void TAppInitFrame::MarkTime() { mark_ = NetTimeTickCount(); }
uint32_t TAppInitFrame::ElapsedSinceMark() const { return NetTimeTickCount() - mark_; }

bool TAppInitFrame::WriteLoginRecord() {
    TLoginRecordInfo login;
    login.User = basalt::GetUserInfoVO()->getStringParameter("CZY_DM", "");
    login.Nsrsbh = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
    login.AppHandle = appWindow_;
    const bool written = GetShareMemory(orvix::GetAppPath(), orvix::GetFrameAppCode())->WriteLoginRecord(login);
    if (!written) LogDebugText("WriteLoginRecord: 共享内存记录未能写入");
    return written;
}

void TAppInitFrame::DoCompanySecondDiffer() {
    if (services_.DoSecondDiffer)
        services_.DoSecondDiffer("");
    else
        doSecondDiffer(GetShellDiffFrame(), "");
}

void TAppInitFrame::InitCurCompanyCryptType() {
    if (TSecurityMgrDll* security = GetSecurityMgrDll(orvix::GetAppPath());
        security && !security->InitCurCompanyCryptType())
        LogDebugText("InitCurCompanyCryptType:" + security->LastError());
}

void TAppInitFrame::StampLastLogin() {
    if (auto* session = basalt::GetUserInfoVO()->getObjectAs<portal::TPSession>("TPSession"))
        session->StampLastLogin();
    else
        LogDebugText("StampLastLogin: 没有登录会话");
}

void TAppInitFrame::FinallyApp() {
    if (d_->instance && d_->instance->Mutex()) d_->instance->ReleaseMutex();
    // The shared block outlives the process: its record and login token go
    // with it (a second start that ended owns no record and removes none).
    if (d_->shareMemory && d_->shareMemory->RemoveOwnRecord()) LogDebugText("OrvixShareMemory.RemoveOwnRecord");
}

void TAppInitFrame::CloseInstanceMutex() {
    if (d_->instance) d_->instance->Mutex().reset();
}

bool TAppInitFrame::Step(const std::string& line) {
    TraceTimeConsume(line, true);
    lastStep_ = line;
    return !ShutdownRequested();
}

bool TAppInitFrame::Refuse(const std::string& reason) {
    // The box must not open behind the splash.
    GetAppUniqInitStatus().CloseSplash();
    RefuseToRun(reason);
    return false;
}

bool TAppInitFrame::StopWith(const std::string& error) {
    if (error.empty()) return false;
    return Refuse(error);
}

bool TAppInitFrame::RefuseStep(const std::string& error, const char* what) {
    return Refuse(error.empty() ? InitStepFailed(what) : error);
}

bool TAppInitFrame::InitSystem() {
    try {
        return RunSteps();
    } catch (const std::exception& e) {
        LogDebugText(std::string("[InitSystem]") + e.what());
        return Refuse(std::string("系统启动时出错：") + e.what());
    }
}

bool TAppInitFrame::RunSteps() {
    TAppUniqInitStatus& splash = GetAppUniqInitStatus();
    splash.SplashStatus("正在进行初始化，请稍候...");
    AllowWindowMessage(winsys::WM_COPYDATA, true);
    StartEmergencyTool();

    std::string error;

    // 1-5: global parameters, container basics, network time, outside caller, temporary folders.
    if (!SystemInit_GlobalParam()) return Refuse(InitFrameCodeRefusal(orvix::GetFrameAppCode()));
    if (!Step("1 SystemInit_GlobalParam consume：")) return false;
    if (!InitCall(services_.LoadBaseAppContainerInfo, "LoadBaseAppContainerInfo", error))
        return RefuseStep(error, "LoadBaseAppContainerInfo");
    if (!Step("1.0 LoadBaseAppContainerInfo consume：")) return false;
    // Taken after the container's load, which times the first difference.
    StartupTimings timings = GetStartupTimings();
    initNetTime();
    if (!Step("1.1 initNetTime consume：")) return false;
    if (CheckOutsideExeCall()) {
        const std::string tips = orvix::GetSysConfigParam("individuation", "3rdExeCallTips", "");
        return Refuse(!tips.empty() ? tips
                                    : "检测到第三方程序[" + orvix::GetSysConfigParam("individuation", "3rdExeName", "") +
                                          "]，程序不能启动。");
    }
    if (!Step("1.2 ClearCorvaneTempDir consume：")) return false;
    ClearCorvaneTempDir();
    if (!Step("2 LoadBaseAppContainerInfo consume：")) return false;

    // 6: single instance.
    const std::string appPath = orvix::GetAppPath();
    const std::string frameCode = orvix::GetFrameAppCode();
    {
        TAppIsRunEnv env;
        env.ProgramFolder = appPath;
        env.ProgramPath = InitProgramPath();
        env.CommandLine = winsys::JoinCommandLine(GetShellArguments());
        env.MutexByPath = orvix::GetIndividuationValue("MutexByPath", orvix::GetOrvixStaticParam("MutexByPath", ""));
        env.AppNo = orvix::GetOrvixStaticParam("AppNo", "");
        portal::TDataVO* bag = basalt::GetMainFrameDataVO();
        env.DlcsAppHandle = bag->getStringParameter("DLCS_apphandle", "");
        env.SyncRequest = bag->getStringParameter("DLCS_SyncSvr", "") == "1" ||
                          bag->getStringParameter("DLCS_SyncTavrin", "") == "1";
        std::string chk;
        GetCmdLineParam("CHKAPPRUN", chk);
        env.CheckSwitchedOff = chk == "1";
        if (!appWindow_)
            appWindow_ = winsys::CreateWindowHandle("TApplication", "Harrowport", [this](winsys::HWND, uint32_t msg,
                                                                                         winsys::WPARAM,
                                                                                         winsys::LPARAM l) {
                // A second start asks the running portal to come forward.
                if (msg == winsys::WM_COPYDATA && l) {
                    auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
                    if (cds->dwData == kCopyDataActivateInstance) {
                        LogDebugText("Harrowport.BringToFront");
                        if (services_.BringMainFormForward)
                            services_.BringMainFormForward();
                        else if (mainWindow_)
                            winsys::ForceForegroundWindow(mainWindow_);
                        return winsys::LRESULT{0};
                    }
                }
                return winsys::LRESULT{-1};
            });
        // Published, so that a second start of this user can reach it.
        std::string publishError;
        if (appWindow_ && !winsys::IsWindowPublished(appWindow_) && !winsys::PublishWindow(appWindow_, &publishError))
            LogDebugText("Harrowport.PublishWindow:" + publishError);
        env.AppWindow = appWindow_;
        env.CloseSplash = [] { CloseSplash(); };
        env.Confirm = [](const std::string& text) { return ConfirmMsgBox(text); };
        env.IsSilenceMode = [] {
            return basalt::GetMainFrameDataVO()->getStringParameter("DLCS_silence", "") == "1";
        };
        env.SetFrameValue = [](const std::string& name, const std::string& value) {
            basalt::GetMainFrameDataVO()->setStringParameter(name, value);
        };
        // Its only message is the refusal without single-instance protection.
        env.ShowMessage = [this](const std::string& text) { Refuse(text); };
        d_->shareMemory = GetShareMemory(appPath, frameCode);
        d_->instance = std::make_unique<TAppInstanceCheck>(*d_->shareMemory, env);
    }
    const int innerVer = GetPortalVerType(appPath);
    if (d_->instance->CheckAppIsRun(innerVer, frameCode)) return false;
    if (!Step("2.1 CheckAppIsRun consume：")) return false;

    // 7-13: splash title, connections, micro portal, language, daemon, icon, area code.
    std::string title;
    GetAppTitle(title);
    splash.SplashStatus("启动" + title);
    if (!Step("2.2 SplashUniqStatus consume：")) return false;
    ChangeDBC(nullptr, false);
    if (!Step("2.3 ChangeDBC consume：")) return false;
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    if ((frameCode == "A01" || frameCode == "A02" || frameCode == "A03") && !micro) {
        LogDebugText("InitSystem: 微门户信息未提供");
        return Refuse("门户配置中没有微门户信息，程序不能启动，请检查安装目录中的门户配置文件（AppComs/Main）。");
    }
    const std::string microCode = InitMicroPortalCode();
    if (basalt::GetSubAppSysConfigParam(microCode, "SysConfig", "CheckChineseEvi", "0") == "1" &&
        !IsChineseEnvironment())
        return Refuse("对不起，本软件暂不支持非中文操作系统，请使用中文操作系统使用本软件！");
    if (!Step("3.1 IsChineseEnvironment consume：")) return false;
    if (!Step("4 InitXZBSupport consume：")) return false;
    // No daemon process object exists on this system; the step keeps its place.
    if (!Step("5 Daemon Initialize consume：")) return false;
    DoChangeAppIcon();
    if (!Step("6 DoChangeAppIcon consume：")) return false;
    {
        std::string area;
        GetStaticAreaCode(area);
        WriteQoxCommonIniValue("Common", "Areacode", area);
    }
    if (!Step("6.1 WriteQoxCommonInfo：")) return false;

    // 14-16: start-up programs and the upgrade plate, the splash hidden while they run when asked.
    const bool hidden = basalt::GetSubAppIndividuationParam(microCode, "ShowProcessWhenRunOtherExe", "1") == "0";
    MarkTime();
    if (hidden) splash.CloseSplash();
    DoExcAppOnStartup(kMomentStartup);
    timings.startProgramsTime = ElapsedSinceMark();
    if (hidden) splash.SplashStatus("启动" + title);
    if (!Step("7 DoExcAppOnStartup consume：")) return false;
    MarkTime();
    std::string showLorimer = orvix::GetIndividuationValue("ShowLorimer", "1");
    if (!microCode.empty()) {
        winsys::IniFile microConfig(basalt::GetSubAppSysConfigFile(microCode));
        if (microConfig.ValueExists("individuation", "ShowLorimer"))
            showLorimer = microConfig.ReadString("individuation", "ShowLorimer", "1");
    }
    if (showLorimer == "1") {
        if (hidden) splash.CloseSplash();
        try {
            ShowLorimer();
        } catch (const std::exception& e) {
            // A damaged plate template must not keep the portal from starting.
            LogDebugText(std::string("ShowLorimer err :") + e.what());
        }
    }
    if (!Step("8 ShowLorimer consume：")) return false;
    if (hidden) splash.SplashStatus("启动" + title);
    timings.startProgramsTime += ElapsedSinceMark();
    if (!Step("8.1  before CheckSystemInit  consume：")) return false;

    // 17-20: installation check, container records, splash handle.
    bool removable = false;
    {
        // The updater's restart marker stops the start quietly; a drive the
        // installation may not run from is refused.
        std::string refusal;
        if (!CheckSystemInit(removable, &refusal)) return refusal.empty() ? false : Refuse(refusal);
    }
    if (!Step("9 CheckSystemInit consume：")) return false;
    {
        error.clear();
        bool ok = false;
        if (services_.LoadAppContainerInfo)
            ok = services_.LoadAppContainerInfo(removable ? 1 : 0, error);
        else
            error = InitNotProvided("LoadAppContainerInfo");
        if (!ok) return RefuseStep(error, "LoadAppContainerInfo");
    }
    if (!Step("10 LoadAppContainerInfo consume：")) return false;
    if (!InitCall(services_.LoadSubAppInfo, "LoadSubAppInfo", error)) return RefuseStep(error, "LoadSubAppInfo");
    if (!Step("11 LoadSubAppInfo consume：")) return false;
    if (basalt::GetMainFrameInfo()) splash.PublishHandle();

    // 21-26: communication parameters, main database, messages, database upgrade, proxy settings.
    if (!InitCall(services_.InitSubModelParameter, "InitSubModelParameter", error))
        return RefuseStep(error, "InitSubModelParameter");
    if (!Step("12 InitSubModelParameter consume：")) return false;
    if (!InitCall(services_.LoadMainDBConnect, "LoadMainDBConnect", error)) return RefuseStep(error, "LoadMainDBConnect");
    if (!Step("13 LoadMainDBConnect consume：")) return false;
    if (!InitCall(services_.LoadMessagesProc, "LoadMessagesProc", error)) return RefuseStep(error, "LoadMessagesProc");
    if (!Step("13 begin CefLoadLibDefault consume：")) return false;
    // No embedded Chromium is built here; the A03 frame loads nothing more.
    if (!Step("13 End CefLoadLibDefault consume：")) return false;
    if (!Step("14 LoadMessagesProc consume：")) return false;
    MarkTime();
    if (!InitCall(services_.UpdateOrvixData, "UpdateOrvixData", error))
        LogDebugText("UpdateOrvixData:" + error);
    timings.updateScriptTime = ElapsedSinceMark();
    if (!Step("14.1 LoadMessagesProc consume：")) return false;
    MigrateProxySettings();
    if (!Step("14.2 LoadMessagesProc consume：")) return false;
    if (!Step("14.3 LoadMessagesProc consume：")) return false;

    // 27-32: main window, login text, custom point 0, shared block, login form.
    if (!services_.CreateMainForm) return StopWith(InitNotProvided("CreateMainForm"));
    mainWindow_ = services_.CreateMainForm();
    if (!Step("15.1 Application.CreateForm(Tfrm_MainFrame, frm_MainFrame)")) return false;
    std::string params;
    if (services_.BuildLoginParams)
        params = services_.BuildLoginParams();
    else
        return StopWith(InitNotProvided("BuildLoginParams"));
    if (!Step("15 TransCertAndUserConfig consume：")) return false;
    if (SysProcessStageStops(GetSysProcessMgr()->RunStage(BeforeLogin))) return Refuse(kCustomStepRefusal);
    if (!Step("15.2 ExcProcCustomPoint consume：")) return false;
    TOrvixShareMemory* shm = GetShareMemory(appPath, frameCode);
    // The application window answers a second start and brings the main window forward.
    shm->SetMainAppHandle(appWindow_);
    if (!Step("15.3 ExcProcCustomPoint consume：")) return false;
    if (!services_.LoadLoginForm) return StopWith(InitNotProvided("LoadLoginForm"));
    if (!services_.LoadLoginForm(params, error)) return StopWith(error);
    if (!Step("15.4 ExcProcCustomPoint consume：")) return false;
    const uint32_t beginMainFrame = NetTimeTickCount();
    basalt::GetMainFrameDataVO()->setIntParameter("BeginMainFrameTime", static_cast<int32_t>(beginMainFrame));
    if (!Step("16 LoadLoginForm consume：")) return false;

    // 33-35: guide, user information, account task.
    if (SysProcessStageStops(GetSysProcessMgr()->RunStage(BeforeGuide))) return Refuse(kCustomStepRefusal);
    std::string guide, realNsrsbh;
    {
        bool ok = false;
        error.clear();
        if (services_.LoadInitProc)
            ok = services_.LoadInitProc(guide, "", error);
        else
            error = InitNotProvided("LoadInitProc");
        if (!ok) {
            splash.CloseSplash();
            return StopWith(error);
        }
    }
    params = portal::SetFuncParamsValue(params, "CZY_DM", basalt::GetUserInfoVO()->getStringParameter("CZY_DM", ""));
    realNsrsbh = portal::GetFuncParamsValue(guide, "RealNsrsbh");
    timings.guideTime = NetTimeTickCount() - beginMainFrame;
    if (!services_.InitGlobalUserInfo) return StopWith(InitNotProvided("InitGlobalUserInfo"));
    if (!services_.InitGlobalUserInfo(params, error)) return RefuseStep(error, "InitGlobalUserInfo");
    if (!Step("18 InitGlobalUserInfo consume：")) return false;
    // The portal account task belongs to the account library, which is not part of this system.
    if (!Step("18 RunOrvixAccountTask consume：")) return false;

    // 36-38: company selection, company hooks, company information.
    if (SysProcessStageStops(GetSysProcessMgr()->RunStage(BeforeCompanySwitch))) return Refuse(kCustomStepRefusal);
    if (!services_.CompleteCompanyParams) return StopWith(InitNotProvided("CompleteCompanyParams"));
    services_.CompleteCompanyParams(params, realNsrsbh);
    const uint32_t selectStart = NetTimeTickCount();
    if (!services_.FrameLoadSelectCompany) return StopWith(InitNotProvided("FrameLoadSelectCompany"));
    if (!services_.FrameLoadSelectCompany(params, error)) return StopWith(error);
    splash.SplashStatus("正在进入系统，请稍候 ...");
    d_->monitor = std::make_unique<TMonitorWindowEnable>(basalt::GetMainFrameHandle());
    timings.companySelectTime = NetTimeTickCount() - selectStart;
    if (!Step("19 FrameLoadSelectCompany consume：")) return false;
    InitNote(services_.RegisterProductFiles, "RegisterProductFiles");
    {
        ExecOherProc(portal::GetFuncParamsValue(params, "QYID"), portal::GetFuncParamsValue(params, "QYSBH"));
    }
    if (!Step("20 ExecOherProc consume：")) return false;
    params = portal::SetFuncParamsValue(params, "occasion", "InitSystem");
    if (!services_.InitGlobalCompanyInfo) return StopWith(InitNotProvided("InitGlobalCompanyInfo"));
    if (!services_.InitGlobalCompanyInfo(params, error)) return RefuseStep(error, "InitGlobalCompanyInfo");
    if (!Step("21 InitGlobalCompanyInfo consume：")) return false;

    // 39-44: person account, CA registration, second difference, cipher type, icon, login record.
    InitNote(services_.DoSyncHZPersonAccount, "DoSyncHZPersonAccount");
    if (!Step("21.1 DoSyncHZPersonAccount consume：")) return false;
    CARegister();
    if (!Step("21.2 CARegister consume：")) return false;
    DoCompanySecondDiffer();
    InitCurCompanyCryptType();
    LogDebugText("Micro AppCode:" + microCode);
    if (!Step("23 doSecondDiffer consume：")) return false;
    if (!Step("26 checkExistThirdPlugExe consume：")) return false;
    if (!Step("27 DoSecondPerms consume：")) return false;
    DoChangeAppIcon();
    if (!Step("28 DoChangeAppIcon consume：")) return false;
    // Stamped once the user data is read for the last time in this login.
    StampLastLogin();
    WriteLoginRecord();

    // 45-50: main frame, default view, log clean-up, backup setting, company file, account data.
    if (SysProcessStageStops(GetSysProcessMgr()->RunStage(BeforeMainForm))) return Refuse(kCustomStepRefusal);
    splash.SplashStatus("正在加载页面，请稍候 ...");
    {
        bool ok = false;
        error.clear();
        if (services_.InitMainFrame)
            ok = services_.InitMainFrame(true, error);
        else
            error = InitNotProvided("InitMainFrame");
        if (!ok) return RefuseStep(error, "InitMainFrame");
    }
    splash.CloseSplash();
    // A second start hands its request to the shown main window.
    shm->SetMainFormHandle(mainWindow_);
    if (!Step("30 InitMainFrame consume：")) return false;
    if (d_->monitor) {
        timings.modalTime = d_->monitor->ModalTime();
        // Only asked to end: its thread may be waiting for this (GUI) thread
        // to list the forms, so it is not waited for here.
        d_->monitor->Terminate();
    }
    basalt::GetMainFrameDataVO()->setIntParameter("AfterMainFrameTime", static_cast<int32_t>(NetTimeTickCount()));
    InitNote(services_.StartDefaultLoad, "StartDefaultLoad");
    if (services_.ModuleWebReLoadProc)
        services_.ModuleWebReLoadProc(false);
    else
        LogDebugText("ModuleWebReLoadProc未提供");
    if (!Step("31 ModuleWebReLoadProc consume：")) return false;
    SetStartupTimings(timings);
    if (SysProcessStageStops(GetSysProcessMgr()->RunStage(AfterMainForm))) return Refuse(kCustomStepRefusal);
    ClearHistoryLog();
    if (!Step("32 ClearHistoryLog consume：")) return false;
    InitNote(services_.LoadDefaultAutoBakSetting, "LoadDefaultAutoBakSetting");
    if (!Step("33 LoadDefaultAutoBakSetting consume：")) return false;
    SyncCurCompanyToQoxCommon();
    if (!Step("35 SyncCurCompanyToQoxCommon consume：")) return false;
    // Neither the desktop agent nor the portal account library exists here.
    if (!Step("36 GetOrvixAccountImp.SYNCData consume：")) return false;
    return true;
}

namespace {
std::unique_ptr<TAppInitFrame>& InitFrameInstance() {
    static std::unique_ptr<TAppInitFrame> instance;
    return instance;
}
}  // namespace

TAppInitFrame& GetAppInitFrame() {
    auto& p = InitFrameInstance();
    if (!p) p = std::make_unique<TAppInitFrame>();
    return *p;
}

void FreeAppInitFrame() {
    try {
        InitFrameInstance().reset();
    } catch (...) {
    }
}

}  // namespace harrowport
