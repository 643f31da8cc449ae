// Basalt's process data about the shell, kept in this library so that the
// module library and the shell see the same values.
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"

#include <atomic>
#include <map>
#include <mutex>

#include <cstring>

#include "contracts/values/func_params.h"
#include "platform/basalt/communi_files.h"
#include "platform/basalt/config.h"
#include "platform/basalt/message_table.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace basalt {

namespace {

// The state behind most functions below, guarded by one mutex that is not recursive. Setters
// replace a value under the lock; getters copy it out or hand back a pointer into this struct,
// which outlives the lock and is good only until the next replacement. The runner and the
// presenter are copied out and called after the lock is released, so they may call back into these
// functions. The maps and order must change together under the same lock.
struct FrameState {
    std::mutex m;
    std::map<std::string, std::unique_ptr<SubAppInfo>> apps;  // upper-case code -> record
    std::vector<std::string> order;                            // codes in registration order
    std::unique_ptr<SubAppInfo> mainFrame;
    std::string verTypeCode;
    std::string agencyInfo;
    bool agencyVerExist = false;
    int frameInnerVer = 0;
    int tavrinGeneration = 0;
    std::string currentApp;
    std::optional<MicroPortalInfo> microPortal;
    std::optional<MicroPortalInfo> defaultMicroPortal;
    // Posture number -> record; a posture without a record has no entry.
    std::map<int, MicroPortalInfo> postures;
    FunctionRunner runner;
    MessagePresenter presenter;
};

// The state is built at first use, which the language makes thread-safe. Callers take the mutex
// themselves.
FrameState& State() {
    static FrameState s;
    return s;
}

// The window handles are atomics outside FrameState, so reading one never waits for the state's
// lock. Nothing keeps the three in step with each other.
std::atomic<winsys::HWND> g_mainFrame{0};
std::atomic<winsys::HWND> g_curParentForm{0};
std::atomic<winsys::HWND> g_mainFrameParentForm{0};

// Letter case is ignored throughout. A configured "a.dll" matches a file of that name in any
// folder, while "x/a.dll" has to match the whole path.
bool SameModuleFile(const std::string& configured, const std::string& actual) {
    if (configured.empty()) return false;
    if (configured.find_first_of("/\\") == std::string::npos)
        return winsys::SameText(configured, winsys::ExtractFileName(actual));
    // The configured path is tried in its native form first and then as written, because actual is
    // not converted.
    return winsys::SameText(winsys::ToNativePath(configured), actual) || winsys::SameText(configured, actual);
}

}  // namespace

winsys::HWND GetMainFrameHandle() { return g_mainFrame.load(); }
void SetMainFrameHandle(winsys::HWND hwnd) { g_mainFrame = hwnd; }
winsys::HWND GetAppHandle() { return g_mainFrame.load(); }
winsys::HWND GetCurParentForm() {
    // Loaded once into a local, so the value tested is the value returned even if another thread
    // sets the handle in between.
    const winsys::HWND form = g_curParentForm.load();
    return form ? form : g_mainFrame.load();
}
void SetCurParentForm(winsys::HWND hwnd) { g_curParentForm = hwnd; }
winsys::HWND GetgsMainFrameParentForm() { return g_mainFrameParentForm.load(); }
void SetgsMainFrameParentForm(winsys::HWND hwnd) { g_mainFrameParentForm = hwnd; }

// Missing bags are filled in before the record is stored, so a record found later has both until
// someone takes them away. The key is computed before info is moved from.
void RegisterSubAppInfo(SubAppInfo info) {
    for (auto& m : info.modules) m.appCode = info.appCode;
    if (!info.dataVO) info.dataVO = std::make_unique<portal::TDataVO>();
    const std::string key = winsys::AsciiUpper(info.appCode);
    auto& s = State();
    if (!info.communicationVO) info.communicationVO = std::make_unique<portal::TDataVO>();
    std::lock_guard<std::mutex> lk(s.m);
    // This test must come before the assignment below, which creates the map entry. Registering
    // "ABC" after "abc" replaces the record but leaves "abc" in the order list.
    if (!s.apps.count(key)) s.order.push_back(info.appCode);
    // Assigning destroys an earlier record of this code, and with it what GetpSubAppInfo and
    // GetSubAppMoudleByPath pointed at.
    s.apps[key] = std::make_unique<SubAppInfo>(std::move(info));
}

void ClearSubAppInfos() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.apps.clear();
    s.order.clear();
}

std::vector<std::string> GetALLSubAppCodeList() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.order;
}

std::vector<std::string> GetEnabledSubAppCodeList() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    std::vector<std::string> codes;
    for (const auto& code : s.order) {
        // The order list keeps each code as it was first registered, while the map is keyed in
        // upper case, so the code is converted for the lookup.
        auto it = s.apps.find(winsys::AsciiUpper(code));
        if (it != s.apps.end() && it->second->enabled) codes.push_back(code);
    }
    return codes;
}

// An empty optional removes the record. Either way the previous record is destroyed, and pointers
// from GetMainFrameInfo end with it.
void SetMainFrameInfo(std::optional<SubAppInfo> info) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    if (!info) {
        s.mainFrame.reset();
        return;
    }
    if (!info->dataVO) info->dataVO = std::make_unique<portal::TDataVO>();
    if (!info->communicationVO) info->communicationVO = std::make_unique<portal::TDataVO>();
    s.mainFrame = std::make_unique<SubAppInfo>(std::move(*info));
}

SubAppInfo* GetMainFrameInfo() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.mainFrame.get();
}

// Empty when the record names no communication file. The folder and file name are joined as they
// stand, so the folder text has to bring its own separator.
std::string InstalledCommuniConfigFile(const SubAppInfo& record) {
    if (winsys::Trim(record.comConfigFile).empty()) return {};
    return winsys::ToNativePath(GetSubAppPath(record.appCode) + record.comConfigFile);
}

// The user's copy lies under the main frame's user folder, then the record's own rootPath, then
// the file name. Without a main frame record the folder is asked for with an empty code.
std::string UserCommuniConfigFile(const SubAppInfo& record) {
    if (winsys::Trim(record.comConfigFile).empty()) return {};
    const SubAppInfo* main = GetMainFrameInfo();
    return winsys::ToNativePath(GetSubAppUserPath(main ? main->appCode : std::string()) + record.rootPath +
                                record.comConfigFile);
}

// The user's copy wins only when it exists on disk; otherwise the installed path is returned
// without checking that file. The result is empty when the record names no file.
std::string CommuniConfigFileInForce(const SubAppInfo& record) {
    const std::string copy = UserCommuniConfigFile(record);
    return !copy.empty() && winsys::FileExists(copy) ? copy : InstalledCommuniConfigFile(record);
}

// The text is copied under the lock, so a later SetAppVerTypeCode cannot change what the caller
// holds.
std::string GetAppVerTypeCode() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.verTypeCode;
}

void SetAppVerTypeCode(const std::string& code) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.verTypeCode = code;
}

std::string GetgsAgencyInfo() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.agencyInfo;
}

void SetgsAgencyInfo(const std::string& name) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.agencyInfo = name;
}

bool GetgbAgencyVerExist() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.agencyVerExist;
}

void SetgbAgencyVerExist(bool present) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.agencyVerExist = present;
}

int GetFrameInnerVer() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.frameInnerVer;
}

void SetFrameInnerVer(int version) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.frameInnerVer = version;
}

// Any generation other than 0 counts as running from the device; the two tests for 4 and 5 below
// are exact.
bool IsRunAtTavrin() { return GetTavrinGeneration() != 0; }

int GetTavrinGeneration() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.tavrinGeneration;
}

void SetTavrinGeneration(int generation) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.tavrinGeneration = generation;
}

bool IsRunAtTavrin4() { return GetTavrinGeneration() == 4; }
bool IsRunAtTavrin5() { return GetTavrinGeneration() == 5; }

// Records live behind unique_ptr, so registering other codes does not move this one and its
// pointer stays good.
SubAppInfo* GetpSubAppInfo(const std::string& appCode) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    auto it = s.apps.find(winsys::AsciiUpper(appCode));
    return it == s.apps.end() ? nullptr : it->second.get();
}

// The map is walked in order of the upper-case codes, not of registration. When two applications
// list the same file name, the one whose code sorts first answers.
const SubAppModuleInfo* GetSubAppMoudleByPath(const std::string& moduleFile) {
    if (moduleFile.empty()) return nullptr;
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    for (const auto& [_, app] : s.apps) {
        for (const auto& m : app->modules) {
            if (SameModuleFile(m.fileName, moduleFile)) return &m;
        }
    }
    return nullptr;
}

// An empty stored code means no current application, so setting an empty code is how it is
// cleared.
bool GetCurSubAppCode(std::string& code) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    code = s.currentApp;
    return !code.empty();
}

void SetCurSubAppCode(const std::string& code) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.currentApp = code;
}

// The pointer leads into the stored optional itself, not to a copy, so a later SetMicroPortalInfo
// changes or ends what it shows.
const MicroPortalInfo* GetMicroPortalInfo() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.microPortal ? &*s.microPortal : nullptr;
}

void SetMicroPortalInfo(std::optional<MicroPortalInfo> info) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.microPortal = std::move(info);
}

const MicroPortalInfo* GetDefaultMicroPortalInfo() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.defaultMicroPortal ? &*s.defaultMicroPortal : nullptr;
}

void SetDefaultMicroPortalInfo(std::optional<MicroPortalInfo> info) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.defaultMicroPortal = std::move(info);
}

const MicroPortalInfo* GetPortalInfoByRTPosture(int posture) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    // Looked up with find, because indexing the map would create an empty record for an unknown
    // posture.
    auto it = s.postures.find(posture);
    return it == s.postures.end() ? nullptr : &it->second;
}

// An empty optional removes the posture's record, after which the lookup answers null again.
void SetPortalInfoByRTPosture(int posture, std::optional<MicroPortalInfo> info) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    if (info)
        s.postures[posture] = std::move(*info);
    else
        s.postures.erase(posture);
}

void SetFunctionRunner(FunctionRunner runner) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.runner = std::move(runner);
}

namespace {
// A copy, so that a runner replaced meanwhile does not go while it runs.
FunctionRunner CurrentFunctionRunner() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.runner;
}
}  // namespace

// The runner is called on the local copy with no lock held, so it may install another runner or
// read this state without deadlock.
bool ExecuteFunc(void* control, const std::string& funcCode, char* buffer, size_t bufferSize) {
    const FunctionRunner r = CurrentFunctionRunner();
    if (!r.execute) {
        winsys::LogFailure("Basalt", "ExecuteFunc", "no function runner for " + funcCode);
        return false;
    }
    return r.execute(control, funcCode, buffer, bufferSize);
}

int ExecuteFuncEx(const std::string& module, const std::string& funcCode, char* buffer, size_t bufferSize) {
    const FunctionRunner r = CurrentFunctionRunner();
    if (!r.executeEx) {
        winsys::LogFailure("Basalt", "ExecuteFuncEx", "no function runner for " + funcCode);
        return -1;
    }
    return r.executeEx(module, funcCode, buffer, bufferSize);
}

// The -1 for a missing routine cannot be told from a -1 that the routine itself returns; only the
// log line shows the difference.
int ExecuteFuncS(const std::string& appCode, const std::string& funcCode, char* buffer, size_t bufferSize) {
    const FunctionRunner r = CurrentFunctionRunner();
    if (!r.executeS) {
        winsys::LogFailure("Basalt", "ExecuteFuncS", "no function runner for " + funcCode);
        return -1;
    }
    return r.executeS(appCode, funcCode, buffer, bufferSize);
}

bool IsFuncCodeConfigured(const std::string& funcCode) {
    const FunctionRunner r = CurrentFunctionRunner();
    return r.isConfigured && r.isConfigured(funcCode);
}

// Both outputs are cleared first, so no old text survives when there is no runner. A runner's yes
// counts only when it filled both texts.
bool GetFuncExportEntry(const std::string& funcCode, std::string& exportName, std::string& moduleFile) {
    const FunctionRunner r = CurrentFunctionRunner();
    exportName.clear();
    moduleFile.clear();
    return r.funcEntry && r.funcEntry(funcCode, exportName, moduleFile) && !exportName.empty() && !moduleFile.empty();
}

void SetMessagePresenter(MessagePresenter presenter) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.presenter = std::move(presenter);
}

bool TakeBackMessagePresenter(const void* owner) {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    // A null owner never matches, so a presenter registered without an owner cannot be taken back
    // here. Comparing and clearing under one lock keeps a presenter that another module registers
    // meanwhile from being wiped.
    if (!owner || s.presenter.owner != owner) return false;
    s.presenter = {};
    return true;
}

bool HasMessagePresenter() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    // Only the box routine counts; a presenter with getMsg alone reads as none.
    return bool(s.presenter.inforMsg);
}

namespace {

// Box kinds in the low bits of a style.
constexpr int kMbOk = 0, kMbOkCancel = 1, kMbAbortRetryIgnore = 2, kMbYesNoCancel = 3, kMbYesNo = 4,
              kMbRetryCancel = 5;

// Only the low four bits name the kind, so 0x124 gives 4 (Yes/No) whatever its icon and default
// bits. Kinds 6 to 15 are treated as a plain OK box.
int BoxKind(int style) {
    int kind = style & 0x0F;
    return kind > kMbRetryCancel ? kMbOk : kind;
}

// Returns a copy, so the caller can run its routines after the lock is gone and a module taking
// its presenter back does not destroy them mid-call.
MessagePresenter CurrentPresenter() {
    auto& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    return s.presenter;
}

std::string DefaultText(int msgNo, const std::string& params) {
    // Number 0 carries a text of its own: a "[0]" before it says nothing.
    std::string text = msgNo == 0 ? std::string() : "[" + std::to_string(msgNo) + "]";
    // The parameters follow the number directly: message 12 with "a" and "b" reads "[12]a, b".
    if (!params.empty()) text += winsys::ReplaceAll(params, std::string(1, kMessageParamSeparator), ", ");
    return text;
}

}  // namespace

// The result is a button's answer code, not its position. Rows with fewer than three buttons
// repeat their last one, so an index of 2 stays valid. Style 0x104 is Yes/No with default index 1
// and answers 7.
int DefaultButtonOfStyle(int style) {
    // Buttons of each box kind, in the order the default-button bits count them.
    static const int kButtons[][3] = {
        {1, 1, 1},  // MB_OK
        {1, 2, 2},  // MB_OKCANCEL
        {3, 4, 5},  // MB_ABORTRETRYIGNORE
        {6, 7, 2},  // MB_YESNOCANCEL
        {6, 7, 7},  // MB_YESNO
        {4, 2, 2},  // MB_RETRYCANCEL
    };
    int def = (style >> 8) & 0x03;
    // Two bits can hold 3, which would run past the row, so it falls back to the first button.
    if (def > 2) def = 0;
    return kButtons[BoxKind(style)][def];
}

// The default-button bits are ignored here: a plain Yes/No box (style 4) answers 7, where
// DefaultButtonOfStyle answers 6.
int SafeButtonOfStyle(int style) {
    switch (BoxKind(style)) {
        case kMbOkCancel:
        case kMbYesNoCancel:
        case kMbRetryCancel: return 2;  // IDCANCEL
        case kMbAbortRetryIgnore: return 3;  // IDABORT
        case kMbYesNo: return 7;  // IDNO
        default: return 1;  // IDOK: nothing to choose
    }
}

int InforMsgA(int msgNo, const std::string& appCode, const std::string& params, int style) {
    MessagePresenter p = CurrentPresenter();
    if (p.inforMsg) return p.inforMsg(msgNo, appCode, params, style);
    const int answer = SafeButtonOfStyle(style);
    // Decides the wording of the log line: a box with a choice also logs the answer given in the
    // user's place, a plain OK box does not.
    const bool question = BoxKind(style) != kMbOk;
    winsys::LogLine(winsys::LogLevel::Warn,
                    std::string("[Basalt.InforMsgA]") + (question ? "无法询问用户" : "无法显示提示") +
                        "（没有注册提示框）：[" + appCode + "][" + std::to_string(msgNo) + "]" +
                        GetMsgA(msgNo, appCode, params, style) + (question ? "，按" + std::to_string(answer) + "回答" : ""));
    return answer;
}

// The text comes from the presenter if it has getMsg, then from the installed table, then from the
// number and parameters. InforMsgA also calls this for its log line, so a presenter without a box
// routine can still supply the text there.
std::string GetMsgA(int msgNo, const std::string& appCode, const std::string& params, int style) {
    MessagePresenter p = CurrentPresenter();
    if (p.getMsg) return p.getMsg(msgNo, appCode, params, style);
    if (auto text = InstalledMessageText(msgNo, params)) return *text;
    return DefaultText(msgNo, params);
}

bool ReadRegValueStr(const std::string& keyPath, winsys::Hive root, const std::string& valueName,
                     std::string& value, const std::string& def) {
    // The default is set first, so each false return below leaves it in value.
    value = def;
    auto v = winsys::keystore::ReadValue(root, keyPath, valueName);
    if (!v) return false;
    switch (v->type) {
        case winsys::RegValueType::String: value = v->text; return true;
        case winsys::RegValueType::Integer: value = std::to_string(v->number); return true;
        // The bytes are handed over unconverted, so the text may hold zero characters.
        case winsys::RegValueType::Binary: value = v->bytes; return true;
        // A value without a usable type is treated like a missing one.
        case winsys::RegValueType::None: break;
    }
    return false;
}

namespace {
// These routines have their own mutex, apart from FrameState's, so code holding one lock does not
// block users of the other.
struct FormRoutines {
    std::mutex m;
    std::string curFuncCode;
    std::function<void()> closeOthers;
    std::function<bool(const std::string&, std::string&)> autoBackup;
    std::function<bool(std::string&, std::string&)> autoBackupReader;
};
FormRoutines& Forms() {
    static FormRoutines f;
    return f;
}
}  // namespace

std::string GetCurFuncCode() {
    std::lock_guard l(Forms().m);
    return Forms().curFuncCode;
}

void SetCurFuncCode(const std::string& code) {
    std::lock_guard l(Forms().m);
    Forms().curFuncCode = code;
}

// The parent goes only into the log. The new text is built apart from the buffer, so every refusal
// leaves the buffer as it was.
bool ModuleFormShowProc(uintptr_t parent, uintptr_t form, char* params, size_t size) {
    if (!form || !params || size == 0) return false;
    // strnlen stops at size, so a buffer without a terminating zero is not read past its end.
    const std::string text = portal::SetFuncParamsValue(std::string(params, strnlen(params, size)), "UI_HANDLE",
                                                        std::to_string(form));
    // One byte is kept for the terminating zero: a buffer of 64 bytes takes at most 63 characters.
    if (text.size() + 1 > size) {
        winsys::LogLine(winsys::LogLevel::Warn, "ModuleFormShowProc: 参数缓冲区不足，窗体未交给容器");
        return false;
    }
    std::memcpy(params, text.c_str(), text.size() + 1);
    winsys::LogLine(winsys::LogLevel::Debug,
                    "ModuleFormShowProc: 窗体" + std::to_string(form) + " 交给容器" + std::to_string(parent));
    return true;
}

void SetCloseOtherFormsRoutine(std::function<void()> routine) {
    std::lock_guard l(Forms().m);
    Forms().closeOthers = std::move(routine);
}

bool CloseALLOtherForm() {
    // The routine is copied in the inner block and run after the lock is released, so it can call
    // SetCurFuncCode or replace itself without deadlock.
    std::function<void()> routine;
    {
        std::lock_guard l(Forms().m);
        routine = Forms().closeOthers;
    }
    if (!routine) {
        winsys::LogLine(winsys::LogLevel::Warn, "CloseALLOtherForm: 主窗体未提供关闭业务窗体的例程");
        return false;
    }
    routine();
    return true;
}

// Installing an empty function takes the routine away, and SetAutoDBSaveRestoreEx then answers
// false.
void SetAutoDBSaveRestoreRoutine(std::function<bool(const std::string& params, std::string& message)> routine) {
    std::lock_guard l(Forms().m);
    Forms().autoBackup = std::move(routine);
}

bool SetAutoDBSaveRestoreEx(const std::string& params) {
    std::function<bool(const std::string&, std::string&)> routine;
    {
        std::lock_guard l(Forms().m);
        routine = Forms().autoBackup;
    }
    if (!routine) {
        winsys::LogLine(winsys::LogLevel::Warn, "SetAutoDBSaveRestoreEx: 门户未提供自动备份设置");
        return false;
    }
    // The routine's message is used only when it refuses; on success it is dropped.
    std::string message;
    if (routine(params, message)) return true;
    winsys::LogLine(winsys::LogLevel::Warn, "SetAutoDBSaveRestoreEx: " + message);
    return false;
}

void SetAutoDBSaveRestoreReader(std::function<bool(std::string& params, std::string& message)> reader) {
    std::lock_guard l(Forms().m);
    Forms().autoBackupReader = std::move(reader);
}

bool GetAutoDBSaveRestoreEx(std::string& params) {
    params.clear();
    std::function<bool(std::string&, std::string&)> reader;
    {
        std::lock_guard l(Forms().m);
        reader = Forms().autoBackupReader;
    }
    if (!reader) {
        winsys::LogLine(winsys::LogLevel::Warn, "GetAutoDBSaveRestoreEx: 门户未提供自动备份设置");
        return false;
    }
    std::string message;
    if (reader(params, message)) return true;
    // Cleared again because a failing reader may have written part of the settings, and the caller
    // must not take those for an answer.
    params.clear();
    winsys::LogLine(winsys::LogLevel::Warn, "GetAutoDBSaveRestoreEx: " + message);
    return false;
}

}  // namespace basalt
