// The entry of the withholding sub-application: service library start,
// start-up sequence, main view, tear-down.
#include "subapp/views/pierdeck/pierdeck_entry.h"

#include <chrono>
#include <clocale>
#include <cstring>
#include <exception>
#include <fstream>
#include <langinfo.h>
#include <mutex>
#include <sstream>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/rdcj_manager.h"
#include "contracts/services/shared_values.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/window.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/pierdeck/startup_migrations.h"
#include "subapp/views/pierdeck/startup_repairs.h"

namespace pierdeck {
namespace {

// The buffer Rosterdeck's company login answers in.
constexpr size_t kLoginBufferSize = 4096;
constexpr const char* kHealthScanIID = "{51B06008-D33F-4479-BDB4-EE453E60952B}";

// Rosterdeck's start export (rosterdeck/exports.h); its answer is read from
// the buffer.
using ShowInitSubAppCM = bool (*)(winsys::HWND appHandle, int32_t reserved, char* params, int32_t size);
using IpcRoutine = void (*)();

struct EntryState {
    std::mutex m;
    std::string subAppCode;
    winsys::ModuleHandle ipcLibrary = nullptr;
    IpcRoutine startIpc = nullptr, stopIpc = nullptr;
    winsys::ModuleHandle rosterdeck = nullptr;
    MainViewMaker mainViewMaker;
};
EntryState& State() {
    static EntryState s;
    return s;
}

int64_t Ticks() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Timing(const char* event, int64_t ms) {
    try {
        if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record(event, std::to_string(ms), 0);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[RDCJManager]") + e.what());
    }
}

std::string ReadWholeFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void PassUpdatePlateToHealthScan() {
    if (globalvars::GetUserConfig()->ReadUserValue("StartUpgrade", "NSGLHasShowed", "0") != "0") return;
    // No module of this system implements the health-scan service: its
    // creation fails and is logged, as any failure of it would be.
    svc::Ref<svc::IInterface> scan;
    try {
        scan = svcbase::CreateServiceObject(kHealthScanIID);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[GetHealthScanManager]") + e.what());
    }
    if (!scan)
        svcbase::LogMessage("[GetHealthScanManager]创建健康扫描管理接口失败！" + SubAppFolder() +
                            "Startup\\Lorimer\\UpdatePlateConfig_DKDJ.xml");
}

void StartIpcService() {
    const std::string folder = SubAppFolder();
    const std::string file = folder.empty() ? std::string() : winsys::FindModuleFile(folder + "Nethercot.dll");
    if (file.empty() || !winsys::FileExists(file)) return;   // not shipped: the step is skipped
    auto& s = State();
    s.ipcLibrary = winsys::LoadModule(file);
    if (!s.ipcLibrary) return;
    s.startIpc = winsys::GetExportAs<IpcRoutine>(s.ipcLibrary, "StartIPCService");
    s.stopIpc = winsys::GetExportAs<IpcRoutine>(s.ipcLibrary, "StopIPCService");
    if (s.startIpc) s.startIpc();
}

void StopIpcService() {
    auto& s = State();
    if (s.stopIpc) s.stopIpc();
    if (s.ipcLibrary) winsys::FreeModule(s.ipcLibrary);
    s.ipcLibrary = nullptr;
    s.startIpc = s.stopIpc = nullptr;
}

bool IsTaxManagementSoftware() { return globalvars::GetPlatformManager()->GetRunMode() == "97"; }

}  // namespace

std::string SubAppCode() {
    auto& s = State();
    std::lock_guard l(s.m);
    if (s.subAppCode.empty()) {
        const std::string self = winsys::ModuleFileName(reinterpret_cast<const void*>(&SubAppCode));
        if (const basalt::SubAppModuleInfo* m = basalt::GetSubAppMoudleByPath(self)) s.subAppCode = m->appCode;
        if (s.subAppCode.empty()) basalt::GetCurSubAppCode(s.subAppCode);
    }
    return s.subAppCode;
}

std::string SubAppFolder() {
    const std::string code = SubAppCode();
    return code.empty() ? std::string() : basalt::GetSubAppPath(code);
}

bool InitServiceLib(intptr_t appHandle) {
    try {
        if (svcbase::TollburyLoaded()) return true;
        const std::string folder = SubAppFolder();
        const std::string configFile = winsys::ToNativePath(folder + "ServiceConfig.app");
        if (folder.empty() || !winsys::FileExists(configFile)) {
            basalt::InfoMsgBox("初始化服务组件出错，请检查安装环境是否完整。");
            return false;
        }
        std::string config;
        if (ciphers::GetDecryptCfgMemToMem(ReadWholeFile(configFile), ciphers::ConfigFileKey(), config) != 0) {
            basalt::InfoMsgBox("初始化服务组件出错，解析服务配置文件出错。");
            return false;
        }
        if (!svcbase::LoadTollbury(folder + "Tollbury.dll", appHandle)) {
            basalt::InfoMsgBox("初始化服务组件失败，请检查代扣代缴系统是否正确安装！");
            return false;
        }
        auto factory = svcbase::GetServiceFactory();
        // The running program puts its host services with a display in place
        // of the library's stand-ins before any module asks for them.
        using RegisterHostServicesFn = bool (*)(void* factory);
        if (auto reg = winsys::GetExportAs<RegisterHostServicesFn>(winsys::ProgramModule(), "RegisterHostServices");
            reg && factory)
            reg(factory.get());
        if (!factory || !factory->Initialize(folder, config, nullptr)) {
            basalt::InfoMsgBox(factory ? factory->GetLastErrorMsg() : std::string("初始化服务组件失败！"));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        winsys::DebugOutput(std::string("[InitServiceLib]") + e.what());
        return false;
    }
}

bool LoadLoginView(intptr_t appHandle, std::string& message) {
    try {
        // The company part runs in every mode: without the portal's login
        // (and outside the tax-management software) it is the only login
        // there is, and picks its own way (the login dialog, the company
        // list, the registration wizard); skipping it would open the main
        // view with no company entered.
        const std::string dkdj = winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetDKDJPath());
        std::string file = winsys::FindModuleFile(winsys::ToNativePath(dkdj + "AppModules\\VADIZ\\Rosterdeck.dll"));
        // This installation keeps the view modules beside the entry module.
        if (file.empty()) file = winsys::FindModuleFile(winsys::ToNativePath(dkdj + "Rosterdeck.dll"));
        if (file.empty()) {
            message = "系统关键文件缺失，请联系服务提供商。";
            svcbase::LogMessage("Tfrm_MainViewer 企业管理模块库文件Rosterdeck.dll缺失：" + message);
            return false;
        }
        auto& s = State();
        std::string error;
        if (!s.rosterdeck) s.rosterdeck = winsys::LoadModule(file, &error);
        ShowInitSubAppCM show =
            s.rosterdeck ? winsys::GetExportAs<ShowInitSubAppCM>(s.rosterdeck, "ShowInitSubApp_CM") : nullptr;
        if (!show) {
            message = s.rosterdeck ? "企业管理模块异常，请联系服务提供商。" : "加载企业管理模块失败，请联系服务提供商。";
            svcbase::LogMessage("LoadLoginView 加载Rosterdeck.dll失败，详情：" + error + "，提示：" + message);
            return false;
        }
        std::vector<char> buffer(kLoginBufferSize, '\0');
        const std::string request = "ExecuteType=1;";
        std::memcpy(buffer.data(), request.c_str(), request.size() + 1);
        show(static_cast<winsys::HWND>(appHandle), 0, buffer.data(), static_cast<int32_t>(buffer.size()));
        const std::string answer(buffer.data(), strnlen(buffer.data(), buffer.size()));
        if (portal::GetFuncParamsValue(answer, "ExecuteRet") == "True") return true;
        message = portal::GetFuncParamsValue(answer, "ResultMsgStr");
        return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[LoadLoginView]") + e.what());
        if (message.empty()) message = e.what();
        return false;
    }
}

bool InitSubApp(intptr_t appHandle) {
    bool result = false;
    try {
        basalt::CloseSplash();
        svcbase::MethodTrace trace("InitSubApp");
        const int64_t start = Ticks();
        SubAppCode();
        if (!InitServiceLib(appHandle)) return false;
        svcbase::LogMessage("*************Start InitSubApp*************");
        svcbase::GetServiceFactory()->SetAppCode("VADIZ");
        PassUpdatePlateToHealthScan();
        Timing("InitServiceLib", Ticks() - start);

        int64_t tick = Ticks();
        basalt::SplashStatus("正在进行数据库升级，请耐心等待");
        try {
            svcbase::GetDKDJManager()->ExecuteDBUpgrade();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[ExecuteDBUpgrade]") + e.what());
        }
        Timing("ExecuteDBUpgrade", Ticks() - tick);
        basalt::CloseSplash();

        StartIpcService();

        svcbase::LogMessage("*************Middle InitSubApp*************");
        tick = Ticks();
        try {
            AmendKJYWRID(globalvars::GetDKDJConnection().get());
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[AmendKJYWRID]") + e.what());   // a repair never stops the start
        }
        const int64_t amendMs = Ticks() - tick;

        tick = Ticks();
        std::string message;
        if (!LoadLoginView(appHandle, message)) {
            // A company part that failed has told the user why already; an
            // empty box would only follow its message.
            if (auto ui = globalvars::GetUIService(); ui && !message.empty()) ui->ShowMessage(message);
            Timing("InitSubAppExtra", Ticks() - tick + amendMs);
            return false;
        }
        ModifyCryptType_JS();
        ModifyCryptType_HLJ();
        SetNsrItemsBaiMingDan();
        RepairDeclareInfos();
        result = globalvars::GetSysConfig()->GetSelfInitFunc();

        DeleteSXUpdateTools();
        TransferSBMMtoDB();
        ModifyDBBackupConfig();
        ClearNsrjcxxInUserConfig();
        CheckIsDefaultDateFormat();

        auto manager = svcbase::GetDKDJManager();
        manager->ExecuteGSFuWuZhongXin(true);
        try {
            manager->BuildToDoListJson();
        } catch (const std::exception&) {
            // The to-do list is a convenience; the start goes on without it.
        }
        svcbase::LogMessage("*************End InitSubApp*************");
        Timing("InitSubAppExtra", Ticks() - tick + amendMs);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[InitSubApp]") + e.what());
    }
    return result;
}

void SetMainViewMaker(MainViewMaker maker) {
    std::lock_guard l(State().m);
    State().mainViewMaker = std::move(maker);
}

int32_t ShowFrmView(intptr_t appHandle, uintptr_t parent, char* params, int32_t size, svc::EditWSBSHandler editWSBS) {
    try {
        svcbase::MethodTrace trace("ShowFrmView");
        svcbase::LogMessage("*************Start ShowFrmView*************");
        auto manager = svcbase::GetDKDJManager();
        if (editWSBS) manager->SetShowFrmEditWSBS(editWSBS);
        auto ui = globalvars::GetUIService();
        if (manager->ShowFrmView(0, ui ? ui->GetProgressView().get() : nullptr) != 0) {
            auto error = manager->GetLastError();
            if (ui) ui->ShowMessage(error ? error->GetErrorMsg() : std::string("显示主界面失败！"));
            return 0;
        }
        MainViewMaker maker;
        {
            std::lock_guard l(State().m);
            maker = State().mainViewMaker;
        }
        const uintptr_t form = maker ? maker(appHandle) : 0;
        if (!form) {
            const std::string text = maker ? "代扣代缴主界面创建失败！" : "代扣代缴主界面尚未提供，无法显示。";
            svcbase::LogMessage("[ShowFrmView]" + text);
            if (ui) ui->ShowMessage(text);
            return 0;
        }
        if (!basalt::ModuleFormShowProc(parent, form, params, size > 0 ? static_cast<size_t>(size) : 0)) return 0;
        svcbase::LogMessage("*************End ShowFrmView*************");
        return 1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ShowFrmView]") + e.what());
        return 0;
    }
}

bool FreeDLLProc() {
    try {
        svcbase::MethodTrace trace("FreeDLLProc");
        svcbase::LogMessage("*************Start FreeDLLProc*************");
        StopIpcService();
        auto agent = globalvars::GetKjywrInfo();
        auto shared = svcbase::GetServiceFactory()->GetSharedValues();
        shared->Remove("PreKjywrID");
        shared->SetValue("PreKjywrID", std::to_string(agent ? agent->GetKJYWRID() : 0));
        // The company's number (never its name or tax number) tells the log
        // which company the next opening follows on from.
        svcbase::LogMessage("FreeDLLProc PreKjywrID=" + shared->Value("PreKjywrID"));
        if (auto con = globalvars::GetDKDJConnection())
            if (auto db = con->GetDatabase()) {
                db->SetConnected(false);
                svcbase::LogMessage(db->GetConnected() ? "FreeDLLProc 代扣代缴数据库连接未能关闭"
                                                       : "FreeDLLProc 代扣代缴数据库连接已关闭");
            }
        svcbase::GetDKDJManager()->FreeDLLProc();
        svcbase::LogMessage("*************End FreeDLLProc*************");
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[FreeDLLProc_DKDJ]") + e.what());
        return false;
    }
}

void ReleaseEntryModules() {
    StopIpcService();
    auto& s = State();
    if (s.rosterdeck) winsys::FreeModule(s.rosterdeck);
    s.rosterdeck = nullptr;
}

void CheckIsDefaultDateFormat(const std::string& shortDateFormat) {
    if (IsTaxManagementSoftware()) return;
    std::string format = shortDateFormat;
    if (format.empty()) {
        std::setlocale(LC_TIME, "");
        const char* fmt = nl_langinfo(D_FMT);
        format = fmt ? fmt : "";
    }
    if (format.find('\\') == std::string::npos) return;
    basalt::InfoMsgBox("初始化企业信息失败，系统暂不支持当前电脑自定义日期格式，请修改。");
    svcbase::LogMessage("系统暂不支持当前电脑自定义日期格式: " + format);
    winsys::TerminateOwnProcess(-1);
}

bool ScjyChannelVisible(const std::string& djzclx) {
    static const std::string kCodes = "421、422、423、522、172, 412、410、411、413, 171、523";
    return !djzclx.empty() && kCodes.find(djzclx) != std::string::npos;
}

}  // namespace pierdeck
