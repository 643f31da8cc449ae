// Asynchronous start-up jobs, the common company file and the function-point
// switches.
#include "portal/shell/asyncjobs/async_exec_process.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "portal/common/param_list.h"

namespace harrowport {
namespace {

std::mutex g_asyncJobHooksMutex;
std::function<std::string()> g_baseAppCodeOf;
std::function<std::string()> g_microPortalCodeOf;

std::string QoxNowText(const char* format) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string AppFolderWithoutDelimiter() {
    std::string folder = orvix::GetAppPath();
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

bool EnsureQoxFolder(const std::string& file, std::string& error) {
    std::string folder = winsys::ExtractFileDir(winsys::ToNativePath(file));
    winsys::ForceDirectories(folder);
    if (winsys::DirectoryExists(folder)) return true;
    char buf[512];
    std::snprintf(buf, sizeof buf, "创建目录失败Path:%s,LastErr:%d", folder.c_str(), errno);
    error = buf;
    return false;
}

// Runs a function point when its switch is on; a failure is only logged.
void RunSwitchedFunction(const std::string& appCode, const std::string& switchName, const std::string& funcCode) {
    if (basalt::GetSubAppIndividuationParam(appCode, switchName, "0") != "1") return;
    constexpr int64_t kBufferSize = 5120;
    char* buffer = nullptr;
    if (!portal::PlovaGetMem(buffer, kBufferSize)) return;
    bool ok = basalt::ExecuteFunc(nullptr, funcCode, buffer, kBufferSize);
    if (!ok) {
        std::string msg = portal::GetParamListValue(std::string_view(buffer, strnlen(buffer, kBufferSize)),
                                                    "ExecuteMsg");
        orvix::WriteDebugLog("执行功能点[" + funcCode + "],出错[err:" + msg + "]");
    }
    portal::PlovaFreeMem(buffer);
}

}  // namespace

std::string GetQoxCompanyFile() {
    std::string windows = winsys::WindowsFolder();
    std::string drive = windows.size() >= 2 && windows[1] == ':' ? windows.substr(0, 2) : winsys::SystemDrive();
    return drive + "\\Corvane\\Common\\QoxCompany.ini";
}

bool writeQoxCompanyWithMutex(const std::string& file, const std::string& section,
                              const std::vector<std::string>& lines, std::string& error) {
    if (file.empty()) {
        error = "文件路径不允许为空！";
        return false;
    }
    try {
        if (!EnsureQoxFolder(file, error)) return false;
        orvix::AbsMutexGuard guard;
        winsys::IniFile ini(file);
        for (const auto& line : lines) {
            size_t eq = line.find('=');
            std::string name = eq == std::string::npos ? line : line.substr(0, eq);
            if (name.empty()) continue;
            if (!ini.WriteString(section, name, eq == std::string::npos ? std::string() : line.substr(eq + 1)))
                throw std::runtime_error("写入失败:" + section + "/" + name);
        }
        return true;
    } catch (const std::exception& e) {
        error = std::string("更新文件出现异常writeQoxCompanyWithMutex Err:") + e.what();
        return false;
    }
}

bool writeQoxCompanyValueWithMutex(const std::string& file, const std::string& section, const std::string& key,
                                   std::string& error, const std::string& value) {
    return writeQoxCompanyWithMutex(file, section, {key + "=" + value}, error);
}

void TAsyncExecProcess::DoSyncCompanyToQoxCommon(const std::string& params) {
    orvix::WriteLog("begin TAsyncExecProcess.DoSyncCompanyToQoxCommon ");
    try {
        const std::string file = GetQoxCompanyFile();
        const bool onDevice = orvix::ISRunAtTavrin();
        const bool fenrow = orvix::GetRealFrameCode() == "A03";
        const std::string appFolder = AppFolderWithoutDelimiter();
        std::string error;
        if (!onDevice)
            writeQoxCompanyValueWithMutex(file, "NsrPathKVPX31", appFolder, error,
                                          std::string("isFenrow=") + (fenrow ? "1" : "0") +
                                              ";LoginTime=" + QoxNowText("%Y-%m-%d"));
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        const std::string nsrsbh = company ? company->getStringParameter("QYSBH", "") : std::string();
        if (!nsrsbh.empty()) {
            if (portal::GetParamListValue(params, "RecordLoginNsr") != "0") {
                if (!writeQoxCompanyWithMutex(file, "QyList", {nsrsbh + "=" + QoxNowText("%Y%m%d%H%M%S")}, error)) {
                    orvix::WriteLog("writeQoxCompanyWithMutex Err:" + error);
                } else if (!onDevice && !fenrow) {
                    writeQoxCompanyValueWithMutex(file, "NsrsbhRunPath", nsrsbh, error, appFolder);
                }
            } else {
                std::vector<std::string> lines{"Nsrsbh=" + nsrsbh,
                                               "Nsrmc=" + company->getStringParameter("QYMC", ""),
                                               std::string("isRunOnTavrin=") + (onDevice ? "1" : "0"),
                                               "AppPath=" + orvix::GetAppPath()};
                if (!writeQoxCompanyWithMutex(file, "LastNsrInfo", lines, error))
                    orvix::WriteLog("writeQoxCompanyWithMutex Err:" + error);
            }
        }
    } catch (const std::exception& e) {
        orvix::WriteLog(std::string("TAsyncExecProcess.DoSyncCompanyToQoxCommon err :") + e.what());
    }
    orvix::WriteLog("end TAsyncExecProcess.DoSyncCompanyToQoxCommon");
}

void TAsyncExecProcess::LaunchEmergencyTool() {
    std::string file = orvix::GetAppPath() + "Bellscar.exe";
    if (!winsys::FileExists(file)) return;
    std::string error;
    // Started by its own path with no arguments, never through a shell.
    if (winsys::StartProcess(file, {}, orvix::GetAppPath(), &error) < 0) {
        char buf[1024];
        std::snprintf(buf, sizeof buf, "执行 ShellExecute  %s 出错,iRet:%d, LastErr:%d %s", file.c_str(), -1, errno,
                      error.c_str());
        orvix::WriteLog(buf);
    }
}

void TAsyncExecProcess::DoCARegister() {
    orvix::WriteLog("begin DoCARegister ");
    try {
        std::string script = winsys::SystemDrive() + "\\Corvane\\CommonFiles\\corvaneCA\\autorun.bat";
        std::string program = basalt::GetSysConfigParam("CARegister", "Program", "");
        if (!program.empty()) {
            std::string native = winsys::ToNativePath(program);
            std::string error;
            if (!winsys::FileExists(native))
                orvix::WriteLog("DoCARegister err :CA注册程序不存在：" + program);
            else if (winsys::StartProcess(native, {}, winsys::ExtractFileDir(native), &error) < 0)
                orvix::WriteLog("DoCARegister err :" + error);
        } else if (winsys::FileExists(script)) {
            // A script outside the installation runs only as a configured
            // program: anyone who can write that folder could plant it.
            orvix::WriteLog("DoCARegister err :未配置CA注册程序，拒绝运行安装目录以外的脚本：" + script);
        }
    } catch (const std::exception& e) {
        orvix::WriteLog(std::string("DoCARegister err :") + e.what());
    }
    orvix::WriteLog("end DoCARegister");
}

TAsyncExecProcess& GetAsyncExecProcess() {
    static TAsyncExecProcess process;
    return process;
}

BackgroundJobs& GetAsyncExecJobs() {
    static BackgroundJobs jobs;
    return jobs;
}

void StartEmergencyTool() {
    GetAsyncExecJobs().Add([] {
        GetAsyncExecProcess().LaunchEmergencyTool();
        return 0;
    });
}

void CARegister() {
    GetAsyncExecJobs().Add([] {
        GetAsyncExecProcess().DoCARegister();
        return 0;
    });
}

void ClearHistoryLog() {
    GetBackgroundAsyncCalls().Add([] {
        try {
            orvix::ClearHistoryLog();
        } catch (const std::exception& e) {
            orvix::WriteLog(std::string("ClearHistoryLog err :") + e.what());
        }
        return 0;
    });
}

void SyncCurCompanyToQoxCommon() {
    GetAsyncExecJobs().Add([] {
        GetAsyncExecProcess().DoSyncCompanyToQoxCommon("");
        return 0;
    });
}

void SetSwitchAppCodes(std::function<std::string()> baseAppCode, std::function<std::string()> microPortalAppCode) {
    std::lock_guard<std::mutex> lk(g_asyncJobHooksMutex);
    g_baseAppCodeOf = std::move(baseAppCode);
    g_microPortalCodeOf = std::move(microPortalAppCode);
}

void AppAutoSetCA() {
    std::function<std::string()> of;
    {
        std::lock_guard<std::mutex> lk(g_asyncJobHooksMutex);
        of = g_baseAppCodeOf;
    }
    std::string code;
    if (of) {
        code = of();
    } else if (auto* frame = basalt::GetMainFrameInfo()) {
        code = frame->appCode;
    }
    RunSwitchedFunction(code, "EnableAutoSetCA", "01017-01-02");
}

void ForceResetTXMM() {
    std::function<std::string()> of;
    {
        std::lock_guard<std::mutex> lk(g_asyncJobHooksMutex);
        of = g_microPortalCodeOf;
    }
    std::string code;
    if (of) {
        code = of();
    } else if (auto* micro = basalt::GetMicroPortalInfo()) {
        code = micro->appCode;
    }
    RunSwitchedFunction(code, "EnableResetTXMM", "01004-02-07");
}

void PhoneVerify() { RunSwitchedFunction("", "EnableVerifyPhone", "01004-01-16-00-02"); }

}  // namespace harrowport
