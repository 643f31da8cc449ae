// The module-library bridge: module lookup in the main frame's list, one
// load per process, calls with a zero-filled parameter buffer and the coded
// texts of every failure.
#include "portal/shell/bridge/app_compent_mgr.h"

#include <chrono>
#include <exception>
#include <thread>
#include <memory>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/message_table.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "contracts/portal/company_intf.h"
#include "portal/shell/pubroutines/shell_env.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/upkeep/install_checks.h"

namespace harrowport {
namespace {

// Codes of the coded texts.
constexpr char kCodeNoModule[] = "70017001";
constexpr char kCodeAnswer[] = "70017002";
constexpr char kCodeRaised[] = "70017003";
constexpr char kCodeLoad[] = "70017004";

std::string CompentMsg(int msgNo, const std::string& code, const std::string& detail) {
    std::string params = code;
    params += basalt::kMessageParamSeparator;
    params += detail;
    return basalt::GetMsgA(msgNo, orvix::GetFrameAppCode(), params, 0);
}

std::string CompentModulesFolder() { return orvix::GetAppPath() + "Modules"; }

// The module file of a list entry (a bare name is looked for in the
// "Modules" folder, a stored path below the program folder); the expected
// path when no such file exists.
std::string CompentModuleFile(const std::string& fileName, bool* exists) {
    std::string found = winsys::FindModuleFile(fileName, CompentModulesFolder());
    if (exists) *exists = !found.empty();
    if (!found.empty()) return found;
    bool bare = fileName.find_first_of("/\\") == std::string::npos;
    return bare ? winsys::JoinPath(CompentModulesFolder(), fileName)
                : winsys::JoinPath(orvix::GetAppPath(), winsys::ToNativePath(fileName));
}

std::string CompentRegisteredFile(const char* moduleCode) {
    const basalt::SubAppInfo* info = basalt::GetMainFrameInfo();
    if (!info) return {};
    for (const auto& m : info->modules)
        if (m.moduleCode == moduleCode && !m.fileName.empty()) return m.fileName;
    return {};
}

// The detail of a module code the module list does not name.
std::string CompentUnlisted(const char* moduleCode) {
    std::string text = "模块代码";
    text += moduleCode;
    text += "未登记";
    return text;
}

}  // namespace

struct TAppCompentMgr::CallSpec {
    const char* exportName;
    const char* action;
    CallGroup group;
    const char* raiseCode;
    bool emptyAnswerText = false;  // an empty error text becomes "模块返回空错误信息"
    // A refusal's answer key that goes back in params (the caller's request
    // otherwise stays as it was).
    const char* refusalKey = nullptr;
};

TAppCompentMgr::TAppCompentMgr() = default;

TAppCompentMgr::~TAppCompentMgr() {
    try {
        FreeModuleDll(bulletin_);
        bulletin_ = nullptr;
    } catch (...) {
        return;  // the module library stays loaded
    }
    FreeModuleDll(keelhub_);
    keelhub_ = nullptr;
}

uint32_t TAppCompentMgr::AppHandle() const {
    return appHandleSet_ ? appHandle_ : static_cast<uint32_t>(basalt::GetMainFrameHandle());
}

std::string TAppCompentMgr::KeelhubModulePath(std::string* why) const {
    std::string file = CompentRegisteredFile(kKeelhubModuleCode);
    if (file.empty()) {
        if (why) *why = CompentUnlisted(kKeelhubModuleCode);
        return {};
    }
    return CompentModuleFile(file, nullptr);
}

bool TAppCompentMgr::EnsureKeelhub(const char* action, std::string& error, CallGroup group) {
    if (keelhub_) return true;
    auto log = [group](const std::string& text) {
        if (group == CallGroup::Startup)
            basalt::WriteDebugLog(text);
        else
            basalt::Error("0", text);
    };
    std::string file = CompentRegisteredFile(kKeelhubModuleCode);
    if (file.empty()) {
        // Without the module library nothing the caller asked for is done.
        error = CompentMsg(101008, kCodeNoModule, CompentUnlisted(kKeelhubModuleCode));
        log(std::string(action) + "：" + error);
        return false;
    }
    bool exists = false;
    std::string path = CompentModuleFile(file, &exists);
    if (!exists) {
        error = CompentMsg(101008, kCodeNoModule, path);
        log(std::string(action) + "：" + error);
        return false;
    }
    std::string why;
    winsys::ModuleHandle h = winsys::LoadModule(path, &why);
    if (!h) {
        error = CompentMsg(101010, kCodeLoad, path);
        log("[70017004]系统启动装载业务组件时不成功：[" + path + "]\r\n[" + why + "]");
        return false;
    }
    keelhub_ = h;
    keelhubPath_ = path;
    return true;
}

bool TAppCompentMgr::CallThroughList(const CallSpec& spec, std::string* params, std::string& error) {
    error.clear();
    const bool login = spec.group == CallGroup::Login;
    auto log = [login](const std::string& text) {
        if (login)
            basalt::Error("0", text);
        else
            basalt::WriteDebugLog(text);
    };
    if (!EnsureKeelhub(spec.action, error, spec.group)) return false;
    auto fn = winsys::GetExportAs<TCompentBoolProc>(keelhub_, spec.exportName);
    if (!fn) {
        error = CompentMsg(101010, kCodeLoad,
                           std::string(spec.action) + "：" + keelhubPath_ + " 未提供导出方法[" + spec.exportName + "]");
        log(error);
        return false;
    }
    std::string input = login && params ? *params : std::string();
    portal::TParamsBuffer buffer(input, portal::kExportBufferSize);
    if (!buffer.Data()) {
        error = CompentMsg(101010, kCodeAnswer,
                           std::string(spec.action) + "：参数文本过长（" + std::to_string(input.size()) +
                               "字节，上限" + std::to_string(portal::kExportBufferSize - 1) + "字节）");
        log(error);
        return false;
    }
    bool ok = false;
    try {
        char* address = buffer.Data();
        ok = fn(AppHandle(), &address);
    } catch (const std::exception& e) {
        error = CompentMsg(101010, spec.raiseCode, keelhubPath_);
        log("[70017003]系统启动调用业务组件时不成功：[" + keelhubPath_ + "]\r\n[" + e.what() + "]");
        return false;
    } catch (...) {
        error = CompentMsg(101010, spec.raiseCode, keelhubPath_);
        log("[70017003]系统启动调用业务组件时不成功：[" + keelhubPath_ + "]\r\n[未知错误]");
        return false;
    }
    std::string answer = buffer.Text();
    if (ok) {
        if (login && params) *params = answer;
        return true;
    }
    if (spec.refusalKey && params) {
        const std::string value = portal::GetFuncParamsValue(answer, spec.refusalKey);
        if (!value.empty()) *params = portal::SetFuncParamsValue(*params, spec.refusalKey, value);
    }
    std::string message = portal::GetFuncParamsValue(answer, "ResultMsgStr");
    if (!login) {
        error = CompentMsg(101009, kCodeAnswer, std::string(spec.action) + "：" + message);
        log(error);
        return false;
    }
    if (message.empty() && spec.emptyAnswerText) message = "模块返回空错误信息";
    if (!message.empty()) {
        error = CompentMsg(101010, kCodeAnswer, std::string(spec.action) + "：" + message);
        log(error);
    }
    return false;
}

bool TAppCompentMgr::InitSubModelParameter(std::string& error) {
    return CallThroughList({"InitSubModelParameter", "初始化参数", CallGroup::Startup, kCodeLoad}, nullptr, error);
}

bool TAppCompentMgr::ReInitAppNetConfig(std::string& error) {
    return CallThroughList({"ReInitAppNetConfig", "初始化网络参数", CallGroup::Startup, kCodeLoad}, nullptr, error);
}

bool TAppCompentMgr::UpdateOrvixData(std::string& error) {
    return CallThroughList({"UpdateOrvixData", "数据库升级", CallGroup::Startup, kCodeLoad}, nullptr, error);
}

bool TAppCompentMgr::LoadLoginForm(std::string& params, std::string& error) {
    // A refused login may ask to end the program (the clerk was told so):
    // the caller reads it in params.
    return CallThroughList({"LoadLoginForm", "用户登录向导", CallGroup::Login, kCodeLoad, false, kLoginEndsProgramKey},
                           &params, error);
}

bool TAppCompentMgr::InitGlobalUserInfo(std::string& params, std::string& error) {
    return CallThroughList({"InitGlobalUserInfo", "用户信息设置", CallGroup::Login, kCodeLoad, true}, &params, error);
}

bool TAppCompentMgr::LoadSelectCompanyForm(std::string& params, std::string& error, bool advanced) {
    const char* name = advanced ? "LoadAdvSwitchCompanyForm" : "LoadSelectCompanyForm";
    TraceTimeConsume(std::string("DLL ") + name + " ", false);
    // A selection refused because the installation is unfit asks to end the
    // program, as a refused login may.
    return CallThroughList({name, "用户选择企业", CallGroup::Login, kCodeRaised, false, kLoginEndsProgramKey}, &params,
                           error);
}

bool TAppCompentMgr::InitGlobalCompanyInfo(std::string& params, std::string& error) {
    return CallThroughList({"InitGlobalCompanyInfo", "设置企业信息", CallGroup::Login, kCodeRaised, true}, &params,
                           error);
}

bool TAppCompentMgr::IssueAutoLoginGrant(const std::string& operatorCode, std::string& grant, std::string& error) {
    grant.clear();
    std::string text = portal::SetFuncParamsValue("", "CZY_DM", operatorCode);
    if (!CallThroughList({"IssueAutoLoginGrant", "自动登录授权", CallGroup::Login, kCodeLoad}, &text, error))
        return false;
    grant = portal::GetFuncParamsValue(text, "Grant");
    return !grant.empty();
}

bool TAppCompentMgr::LoadInitProc(std::string& result, const std::string& params, std::string& error) {
    std::string text = params;
    bool ok = CallThroughList({"LoadInitProc", "初始化向导", CallGroup::Login, kCodeRaised}, &text, error);
    if (ok) result = text;
    return ok;
}

bool TAppCompentMgr::GatherCustomJSNoUsedFuncodes() {
    std::string error;
    if (!EnsureKeelhub("用户信息设置", error, CallGroup::Login)) return false;
    auto fn = winsys::GetExportAs<TCompentBoolProc>(keelhub_, "GatherCustomJSNoUsedFuncodes");
    if (!fn) {
        basalt::Error("0", CompentMsg(101010, kCodeLoad,
                                      "用户信息设置：" + keelhubPath_ + " 未提供导出方法[GatherCustomJSNoUsedFuncodes]"));
        return false;
    }
    portal::TParamsBuffer buffer("", portal::kExportBufferSize);
    try {
        char* address = buffer.Data();
        if (fn(AppHandle(), &address)) return true;
    } catch (const std::exception& e) {
        basalt::Error("0", "[70017003]系统启动调用业务组件时不成功：[" + keelhubPath_ + "]\r\n[" + e.what() + "]");
        return false;
    } catch (...) {
        basalt::Error("0", "[70017003]系统启动调用业务组件时不成功：[" + keelhubPath_ + "]\r\n[未知错误]");
        return false;
    }
    std::string answer = buffer.Text();
    if (answer.empty()) answer = "用户权限模块未采集到自定义角色信息";
    basalt::Error("0", CompentMsg(101010, kCodeAnswer, "用户信息设置：" + answer));
    return false;
}

bool TAppCompentMgr::ImportBulletin(void* bulletinForm, std::string& error) {
    return CallBulletin("ImportBulletinMeaage", bulletinForm, "", error);
}

bool TAppCompentMgr::PopupBulletin(void* bulletinForm, std::string& error, bool onlyNew) {
    return CallBulletin("PopupBulletin", bulletinForm, onlyNew ? portal::SetFuncParamsValue("", "RecNew", "1") : "",
                        error);
}

bool TAppCompentMgr::CallBulletin(const char* exportName, void* bulletinForm, const std::string& input,
                                  std::string& error) {
    error.clear();
    const char* action = "公告";
    winsys::ModuleHandle h = bulletin_;
    std::string path;
    if (!h) {
        std::string file = CompentRegisteredFile(kBulletinModuleCode);
        if (file.empty()) {
            error = CompentMsg(101008, kCodeNoModule, CompentUnlisted(kBulletinModuleCode));
            basalt::WriteDebugLog(std::string(action) + "：" + error);
            return false;
        }
        bool exists = false;
        path = CompentModuleFile(file, &exists);
        if (!exists) {
            error = CompentMsg(101008, kCodeNoModule, path);
            basalt::WriteDebugLog(std::string(action) + "：" + error);
            return false;
        }
        std::string why;
        h = winsys::LoadModule(path, &why);
        if (!h) {
            error = CompentMsg(101010, kCodeLoad, path);
            basalt::WriteDebugLog("[70017004]系统启动装载业务组件时不成功：[" + path + "]\r\n[" + why + "]");
            return false;
        }
    }
    auto fn = winsys::GetExportAs<TBulletinProc>(h, exportName);
    if (!fn) {
        error = CompentMsg(101010, kCodeLoad, std::string(action) + "：" + path + " 未提供导出方法[" + exportName + "]");
        basalt::WriteDebugLog(error);
        if (!bulletin_) winsys::FreeModule(h);
        return false;
    }
    portal::TParamsBuffer buffer(input, portal::kExportBufferSize);
    bool ok = false;
    try {
        char* address = buffer.Data();
        ok = fn(AppHandle(), bulletinForm, &address);
    } catch (...) {
        if (!bulletin_) winsys::FreeModule(h);
        return false;
    }
    if (ok) {
        bulletin_ = h;
        return true;
    }
    error = CompentMsg(101009, kCodeAnswer,
                       std::string(action) + "：" + portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr"));
    basalt::WriteDebugLog(error);
    if (!bulletin_) winsys::FreeModule(h);
    return false;
}

void* TAppCompentMgr::ResolveSilent(const char* exportName, const char* routine) {
    std::string error;
    if (!EnsureKeelhub(routine, error, CallGroup::Startup)) return nullptr;
    void* fn = winsys::GetExport(keelhub_, exportName);
    if (!fn) basalt::WriteDebugLog(std::string(routine) + "：" + keelhubPath_ + " 未提供导出方法[" + exportName + "]");
    return fn;
}

bool TAppCompentMgr::DisplayAdvtPage(const std::string& funcCode, const std::string& params) {
    try {
        auto fn = reinterpret_cast<TDisplayAdvtPageProc>(ResolveSilent("DisplayAdvtPage", "DisplayAdvtPage"));
        return fn && fn(funcCode.c_str(), params.c_str());
    } catch (...) {
        return false;
    }
}

bool TAppCompentMgr::CheckUpgradeOnLogin() {
    try {
        if (processMessages_) {
            for (int i = 0; i < 800; ++i) {
                processMessages_();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        auto fn = reinterpret_cast<TCheckUpgradeOnLoginProc>(ResolveSilent("CheckUpgradeOnLogin", "CheckUpgradeOnLogin"));
        if (!fn) return false;
        char buffer[255] = {};
        fn(buffer);
        return true;
    } catch (...) {
        return false;
    }
}

bool TAppCompentMgr::LoadDefaultAutoBakSetting() {
    std::string file = CompentRegisteredFile(kKeelhubModuleCode);
    if (!keelhub_ && file.empty()) {
        basalt::WriteDebugLog("加载数据库备份还原组件失败，未找到与模块代码[" + std::to_string(std::stoi(kKeelhubModuleCode)) +
                              "]定义的相关DLL请检查。");
        return false;
    }
    if (!keelhub_) {
        bool exists = false;
        std::string path = CompentModuleFile(file, &exists);
        if (!exists) {
            basalt::WriteDebugLog("未找到数据库备份还原组件[" + path + "]，请检查。");
            return false;
        }
    }
    std::string error;
    if (!EnsureKeelhub("LoadDefaultAutoBakSetting", error, CallGroup::Startup)) return false;
    auto fn = winsys::GetExportAs<TDBSavRestoreDefaultSettingProc>(keelhub_, "DBSavRestoreDefaultSetting");
    if (!fn) {
        basalt::WriteDebugLog("未找到数据库备份还原组件[" + keelhubPath_ + "] 中定义的方法[DBSavRestoreDefaultSetting] 请检查。");
        return false;
    }
    portal::TParamsBuffer buffer("", portal::kExportBufferSize);
    try {
        char* address = buffer.Data();
        if (fn(&address)) return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("DBSavRestoreDefaultSetting err :") + e.what());
        return false;
    } catch (...) {
        return false;
    }
    basalt::WriteDebugLog("DBSavRestoreDefaultSetting：" + portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr"));
    return false;
}

bool TAppCompentMgr::GetAutoDbSaveRestore(std::string& params, std::string& message) {
    params.clear();
    message.clear();
    try {
        auto fn = reinterpret_cast<TSetAutoDbSaveRestoreProc>(ResolveSilent("GetAutoDbSaveRestore", "GetAutoDbSaveRestore"));
        if (!fn) {
            message = "模块库未提供自动备份设置";
            return false;
        }
        portal::TParamsBuffer buffer("", portal::kExportBufferSize);
        char* address = buffer.Data();
        if (fn(AppHandle(), 0, &address)) {
            params = buffer.Text();
            return true;
        }
        message = portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr");
        if (message.empty()) message = "读取自动备份设置失败";
        return false;
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    }
}

bool TAppCompentMgr::SetAutoDbSaveRestore(const std::string& params, std::string& message) {
    message.clear();
    try {
        auto fn = reinterpret_cast<TSetAutoDbSaveRestoreProc>(ResolveSilent("SetAutoDbSaveRestore", "SetAutoDbSaveRestore"));
        if (!fn) {
            message = "模块库未提供自动备份设置";
            return false;
        }
        if (params.size() + 1 > portal::kExportBufferSize) {
            message = "自动备份设置参数过长";
            return false;
        }
        portal::TParamsBuffer buffer(params, portal::kExportBufferSize);
        char* address = buffer.Data();
        if (fn(AppHandle(), 0, &address)) return true;
        message = portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr");
        if (message.empty()) message = "保存自动备份设置失败";
        return false;
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    } catch (...) {
        message = "保存自动备份设置失败";
        return false;
    }
}

int TAppCompentMgr::DoSyncHZPersonAccount() {
    try {
        auto fn = reinterpret_cast<TSyncHZPersonAccountProc>(ResolveSilent("SyncHZPersonAccount", "DoSyncHZPersonAccount"));
        if (!fn) return -1;
        portal::TParamsBuffer buffer("", portal::kExportBufferSize);
        char* address = buffer.Data();
        int result = fn(&address);
        basalt::WriteDebugLog("call SyncHZPersonAccount iRet:" + std::to_string(result) +
                              ",aRetVO:" + portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr"));
        return result;
    } catch (...) {
        return -1;
    }
}

namespace {

// The module library loaded directly by path; null (logged) when it cannot be.
winsys::ModuleHandle CompentDirectLibrary(const char* exportName, void** fn) {
    std::string path = winsys::FindModuleFile(orvix::GetAppPath() + "Modules/Keelhub.dll");
    std::string shown = orvix::GetAppPath() + "Modules/Keelhub.dll";
    if (path.empty()) {
        basalt::WriteDebugLog("文件[" + shown + "]未找到，加载DLL 失败");
        return nullptr;
    }
    std::string why;
    winsys::ModuleHandle h = winsys::LoadModule(path, &why);
    if (!h) {
        basalt::WriteDebugLog("装载DLL[" + path + "] 出现异常，请检查，LastErr:" + why);
        return nullptr;
    }
    *fn = winsys::GetExport(h, exportName);
    if (!*fn) basalt::WriteDebugLog("DLL[" + path + "] 未找到相关的导出方法[" + exportName + "]");
    return h;
}

}  // namespace

void* TAppCompentMgr::GetCompanyMgrService() {
    if (companyService_) return companyService_;
    void* fn = nullptr;
    if (!CompentDirectLibrary("NewCompanyMgrService", &fn) || !fn) return nullptr;
    void* service = nullptr;
    try {
        service = reinterpret_cast<TNewCompanyMgrServiceProc>(fn)();
    } catch (...) {
        service = nullptr;
    }
    if (!service)
        basalt::WriteDebugLog("调用 DLL[" + orvix::GetAppPath() + "Modules/Keelhub.dll] 导出方法[NewCompanyMgrService]，返回值为 Nil,请检查。");
    companyService_ = service;
    return service;
}

bool TAppCompentMgr::GetAgencySummary(bool personal, TAgencySummary& summary) {
    auto* service = static_cast<portal::ICompanyInterface*>(GetCompanyMgrService());
    if (!service) return false;
    try {
        // The agency object belongs to the company bag; it is only read here.
        portal::TBaseAgencyMgr* agency = service->GetAgencyInfo(personal);
        if (!agency) return false;
        std::vector<std::string> lines;
        agency->GetCompanyList(lines);
        summary = {};
        for (const std::string& line : lines) summary.companyNumbers.push_back(portal::GetFuncParamsValue(line, "nsrsbh"));
        summary.mobile = agency->GetPhone();
        summary.companyCount = agency->GetCompanyCount();
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[GetAgencySummary]") + e.what());
        return false;
    }
}

bool TAppCompentMgr::GetHZOldNsrsbh(const std::string& nsrsbh, std::string& oldNsrsbh) {
    void* fn = nullptr;
    if (!CompentDirectLibrary("GetHZOldNsrsbh", &fn) || !fn) return false;
    portal::TParamsBuffer buffer("", portal::kExportBufferSize);
    try {
        bool ok = reinterpret_cast<TGetHZOldNsrsbhProc>(fn)(nsrsbh.c_str(), buffer.Data());
        if (ok) oldNsrsbh = buffer.Text();
        return ok;
    } catch (...) {
        return false;
    }
}

bool TAppCompentMgr::PopContactToRevenue(const std::string& nsrsbh) {
    void* fn = nullptr;
    if (!CompentDirectLibrary("PopContactToRevenue", &fn) || !fn) return false;
    portal::TParamsBuffer buffer(portal::SetFuncParamsValue("", "nsrsbh", nsrsbh), portal::kExportBufferSize);
    if (!buffer.Data()) return false;
    char* params = buffer.Data();
    try {
        reinterpret_cast<TPopContactToRevenueProc>(fn)(0, &params);
        return true;
    } catch (...) {
        basalt::WriteDebugLog("PopContactToRevenue 调用出现异常");
        return false;
    }
}

namespace {
std::mutex g_compentMutex;
std::unique_ptr<TAppCompentMgr> g_compentMgr;
}  // namespace

TAppCompentMgr* GetAppCompentMgr() {
    std::lock_guard<std::mutex> lock(g_compentMutex);
    if (!g_compentMgr) g_compentMgr = std::make_unique<TAppCompentMgr>();
    return g_compentMgr.get();
}

void FreeAppCompentMgr() {
    std::lock_guard<std::mutex> lock(g_compentMutex);
    g_compentMgr.reset();
}

int GetInnerVerType(const std::string& programFolder) { return GetPortalVerType(programFolder); }

}  // namespace harrowport
