// A recording stand-in of the module library for tests of the program: each
// export the shell calls appends "<ExportName>\t<parameter text>\n" to the
// file named by CORVANE_KEELHUB_RECORD and answers success with plausible
// outputs. CORVANE_KEELHUB_FAIL names exports ("A,B") that answer false with
// "ResultMsgStr=录制模块拒绝" instead (CORVANE_KEELHUB_FAIL_TEXT, when set,
// replaces that text, even by nothing; CORVANE_KEELHUB_FAIL_ENDS=1 adds
// "LoginEndsProgram=1"); CORVANE_KEELHUB_RAISE names exports that raise an
// error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <utility>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/module.h"

namespace {

std::mutex g_recorderMutex;

// One line per call, appended with one write so concurrent callers do not
// interleave; the file is private to the user.
void RecordCall(const char* name, const std::string& params) {
    const char* file = std::getenv("CORVANE_KEELHUB_RECORD");
    if (!file || !*file) return;
    std::string line = std::string(name) + "\t" + params + "\n";
    std::lock_guard<std::mutex> lock(g_recorderMutex);
    int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
    ::close(fd);
}

bool RecorderFails(const char* name) {
    const char* list = std::getenv("CORVANE_KEELHUB_FAIL");
    if (!list) return false;
    std::string all = std::string(",") + list + ",";
    return all.find(std::string(",") + name + ",") != std::string::npos;
}

std::string RecorderFailText() {
    const char* text = std::getenv("CORVANE_KEELHUB_FAIL_TEXT");
    return text ? std::string(text) : std::string("录制模块拒绝");
}

void RecorderMaybeRaise(const char* name) {
    const char* list = std::getenv("CORVANE_KEELHUB_RAISE");
    if (list && (std::string(",") + list + ",").find(std::string(",") + name + ",") != std::string::npos)
        throw std::runtime_error(std::string("录制模块出错：") + name);
}

std::string RecorderBufferText(char** buffer) {
    if (!buffer || !*buffer) return {};
    return std::string(*buffer, ::strnlen(*buffer, portal::kExportBufferSize - 1));
}

void RecorderPut(char** buffer, const std::string& text) {
    if (buffer && *buffer) portal::WriteResultText(text, *buffer, portal::kExportBufferSize);
}

// Records the call; a failing export answers false with its message.
bool RecorderAnswer(const char* name, char** buffer, const std::string& answer) {
    RecordCall(name, RecorderBufferText(buffer));
    RecorderMaybeRaise(name);
    if (RecorderFails(name)) {
        std::string refusal = portal::SetFuncParamsValue("", "ResultMsgStr", RecorderFailText());
        // CORVANE_KEELHUB_FAIL_ENDS=1: the refusal asks to end the program.
        if (const char* ends = std::getenv("CORVANE_KEELHUB_FAIL_ENDS"); ends && std::string(ends) == "1")
            refusal = portal::SetFuncParamsValue(refusal, "LoginEndsProgram", "1");
        RecorderPut(buffer, refusal);
        return false;
    }
    RecorderPut(buffer, answer);
    return true;
}

std::string WithValue(std::string text, const char* key, const char* value) {
    if (portal::GetFuncParamsValue(text, key).empty()) text = portal::SetFuncParamsValue(text, key, value);
    return text;
}

}  // namespace

// Login group: the parameter text comes back with the operator and company
// the forms would have chosen, and the process-wide user and company bags
// hold them as the real forms leave them.
CORVANE_EXPORT bool LoadLoginForm(uint32_t, char** buffer) {
    std::string text = RecorderBufferText(buffer);
    std::string user = portal::GetFuncParamsValue(text, "pamCZY_DM");
    if (user.empty()) user = "00001";
    bool ok = RecorderAnswer("LoadLoginForm", buffer, WithValue(text, "CZY_DM", user.c_str()));
    if (ok) {
        basalt::GetUserInfoVO()->setStringParameter("CZY_DM", user);
        basalt::GetUserInfoVO()->setStringParameter("CZY_MC", "录制操作员");
    }
    return ok;
}
CORVANE_EXPORT bool LoadInitProc(uint32_t, char** buffer) { return RecorderAnswer("LoadInitProc", buffer, ""); }
CORVANE_EXPORT bool InitGlobalUserInfo(uint32_t, char** buffer) {
    return RecorderAnswer("InitGlobalUserInfo", buffer, RecorderBufferText(buffer));
}
CORVANE_EXPORT bool LoadSelectCompanyForm(uint32_t, char** buffer) {
    std::string text = WithValue(RecorderBufferText(buffer), "QYSBH", "91440300MA5TEST001");
    return RecorderAnswer("LoadSelectCompanyForm", buffer, WithValue(text, "QYID", "1"));
}
CORVANE_EXPORT bool LoadAdvSwitchCompanyForm(uint32_t, char** buffer) {
    std::string text = WithValue(RecorderBufferText(buffer), "QYSBH", "91440300MA5TEST001");
    return RecorderAnswer("LoadAdvSwitchCompanyForm", buffer, WithValue(text, "QYID", "1"));
}
CORVANE_EXPORT bool InitGlobalCompanyInfo(uint32_t, char** buffer) {
    std::string text = RecorderBufferText(buffer);
    bool ok = RecorderAnswer("InitGlobalCompanyInfo", buffer, text);
    if (ok) {
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        company->setStringParameter("QYSBH", portal::GetFuncParamsValue(text, "QYSBH"));
        company->setStringParameter("QYID", portal::GetFuncParamsValue(text, "QYID"));
        company->setStringParameter("QYMC", "录制企业");
    }
    return ok;
}
CORVANE_EXPORT bool GatherCustomJSNoUsedFuncodes(uint32_t, char** buffer) {
    return RecorderAnswer("GatherCustomJSNoUsedFuncodes", buffer, "");
}
CORVANE_EXPORT int SyncHZPersonAccount(char** buffer) {
    return RecorderAnswer("SyncHZPersonAccount", buffer, "") ? 0 : -1;
}
// Recorded with the company that is current when the crypt types are set up.
CORVANE_EXPORT void InitCurCompanyCryptType() {
    RecordCall("InitCurCompanyCryptType", "QYSBH=" + basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""));
}
CORVANE_EXPORT bool CheckUpgradeOnLogin(char*) {
    RecordCall("CheckUpgradeOnLogin", "");
    return true;
}
// A company's former number as the module library answers it: written into
// the caller's buffer of the exported-call size.
CORVANE_EXPORT bool GetHZOldNsrsbh(const char* nsrsbh, char* oldNsrsbh) {
    RecordCall("GetHZOldNsrsbh", corvane::ArgString(nsrsbh));
    if (!oldNsrsbh) return false;
    const std::string text = "OLD-" + corvane::ArgString(nsrsbh);
    std::memcpy(oldNsrsbh, text.c_str(), text.size() + 1);
    return true;
}
// The contact confirmation: returns at once, nothing answered.
CORVANE_EXPORT void PopContactToRevenue(uintptr_t, char** params) {
    RecordCall("PopContactToRevenue", params && *params ? std::string(*params) : std::string());
}
CORVANE_EXPORT bool DisplayAdvtPage(const char* funcCode, const char* params) {
    RecordCall("DisplayAdvtPage", corvane::ArgString(funcCode) + "|" + corvane::ArgString(params));
    return true;
}

// Start-up, settings and view-model exports of the module library: recorded,
// then handed to the real module library when CORVANE_KEELHUB_FORWARD names
// its file (the program then keeps its database upgrade, backups and view
// models); without it they only record and answer success.
namespace {

void* RecorderForward(const char* name) {
    static winsys::ModuleHandle real = [] {
        const char* file = std::getenv("CORVANE_KEELHUB_FORWARD");
        return file && *file ? winsys::LoadModule(file) : nullptr;
    }();
    return real ? winsys::GetExport(real, name) : nullptr;
}

template <class Fn, class... Args>
auto RecorderForwardCall(const char* name, char** buffer, Args... args) {
    RecordCall(name, RecorderBufferText(buffer));
    using Result = decltype(std::declval<Fn>()(args...));
    if (RecorderFails(name)) {
        RecorderPut(buffer, portal::SetFuncParamsValue("", "ResultMsgStr", RecorderFailText()));
        if constexpr (std::is_same_v<Result, bool>) return false;
        else return Result(-1);
    }
    if (auto fn = reinterpret_cast<Fn>(RecorderForward(name))) return fn(args...);
    if constexpr (std::is_same_v<Result, bool>) return true;
    else return Result(0);
}

template <class Fn, class... Args>
void RecorderForwardView(const char* name, const std::string& params, Args... args) {
    RecordCall(name, params);
    if (auto fn = reinterpret_cast<Fn>(RecorderForward(name))) fn(args...);
}

}  // namespace

CORVANE_EXPORT bool InitSubModelParameter(uint32_t h, char** buffer) {
    return RecorderForwardCall<bool (*)(uint32_t, char**)>("InitSubModelParameter", buffer, h, buffer);
}
CORVANE_EXPORT bool ReInitAppNetConfig(uint32_t h, char** buffer) {
    return RecorderForwardCall<bool (*)(uint32_t, char**)>("ReInitAppNetConfig", buffer, h, buffer);
}
CORVANE_EXPORT bool UpdateOrvixData(uint32_t h, char** buffer) {
    return RecorderForwardCall<bool (*)(uint32_t, char**)>("UpdateOrvixData", buffer, h, buffer);
}
CORVANE_EXPORT bool DBSavRestoreDefaultSetting(char** buffer) {
    return RecorderForwardCall<bool (*)(char**)>("DBSavRestoreDefaultSetting", buffer, buffer);
}
CORVANE_EXPORT int BackupAppDBOnAuto(char** buffer) {
    return RecorderForwardCall<int (*)(char**)>("BackupAppDBOnAuto", buffer, buffer);
}
CORVANE_EXPORT bool GetAutoDbSaveRestore(uint32_t h, uint32_t v, char** buffer) {
    return RecorderForwardCall<bool (*)(uint32_t, uint32_t, char**)>("GetAutoDbSaveRestore", buffer, h, v, buffer);
}
CORVANE_EXPORT bool SetAutoDbSaveRestore(uint32_t h, uint32_t v, char** buffer) {
    return RecorderForwardCall<bool (*)(uint32_t, uint32_t, char**)>("SetAutoDbSaveRestore", buffer, h, v, buffer);
}
CORVANE_EXPORT int InitVelquartParams(char** params) {
    return RecorderForwardCall<int (*)(char**)>("InitVelquartParams", params, params);
}
CORVANE_EXPORT void GetVelquartChildViews(void** out, const char* fileName) {
    RecorderForwardView<void (*)(void**, const char*)>("GetVelquartChildViews", corvane::ArgString(fileName), out,
                                                       fileName);
}
CORVANE_EXPORT void GetVelquartNavbarView(void** out, const char* fileName) {
    RecorderForwardView<void (*)(void**, const char*)>("GetVelquartNavbarView", corvane::ArgString(fileName), out,
                                                       fileName);
}
CORVANE_EXPORT void GetOtherTaxView(void** out, const char* fileName) {
    RecorderForwardView<void (*)(void**, const char*)>("GetOtherTaxView", corvane::ArgString(fileName), out,
                                                       fileName);
}
CORVANE_EXPORT void GetVelquartMenuBarView(void** out, const char* fileName) {
    RecorderForwardView<void (*)(void**, const char*)>("GetVelquartMenuBarView", corvane::ArgString(fileName), out,
                                                       fileName);
}
CORVANE_EXPORT void GetVelquartMenusView(void** out, const char* folder, const char* channelId) {
    RecorderForwardView<void (*)(void**, const char*, const char*)>(
        "GetVelquartMenusView", corvane::ArgString(folder) + "|" + corvane::ArgString(channelId), out, folder,
        channelId);
}
CORVANE_EXPORT void GetSysProcess(void** out, const char* fileName) {
    RecorderForwardView<void (*)(void**, const char*)>("GetSysProcess", corvane::ArgString(fileName), out,
                                                       fileName);
}
