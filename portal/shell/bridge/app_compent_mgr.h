// TAppCompentMgr, the shell's caller of the module library Keelhub: finds the
// library in the main frame's module list, loads it once, calls one export
// per operation with a 5,120-byte parameter buffer and turns every failure
// (missing module, file or export, a false answer, a raised error) into a
// coded text.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/winsys/module.h"

namespace harrowport {

// Module codes of the main frame's module list.
inline constexpr char kKeelhubModuleCode[] = "01099";
inline constexpr char kBulletinModuleCode[] = "01001";

// Signatures of the exports called here (the buffer argument is the address
// of the pointer to the caller's zero-filled buffer).
using TCompentBoolProc = bool (*)(uint32_t appHandle, char** buffer);
using TBulletinProc = bool (*)(uint32_t appHandle, void* bulletinForm, char** buffer);
using TDisplayAdvtPageProc = bool (*)(const char* funcCode, const char* params);
using TCheckUpgradeOnLoginProc = bool (*)(char* buffer);  // 255-byte buffer
using TDBSavRestoreDefaultSettingProc = bool (*)(char** buffer);
using TSetAutoDbSaveRestoreProc = bool (*)(uint32_t appHandle, uint32_t unused, char** buffer);
using TSyncHZPersonAccountProc = int (*)(char** buffer);
// The company service export answers a new counted interface pointer; the
// former-number export writes into the caller's buffer of the exported-call
// size (not through the address of a pointer, as the calls above).
using TNewCompanyMgrServiceProc = void* (*)();
using TGetHZOldNsrsbhProc = bool (*)(const char* nsrsbh, char* buffer);
using TPopContactToRevenueProc = void (*)(uintptr_t appHandle, char** params);

// The key of a refused login's answer that asks the caller to end the
// program ("1"): the module library's login names it.
inline constexpr char kLoginEndsProgramKey[] = "LoginEndsProgram";

class TAppCompentMgr {
public:
    TAppCompentMgr();
    // Unloads the bulletin module, then the module library (the library stays
    // loaded when unloading the bulletin module raises an error).
    ~TAppCompentMgr();
    TAppCompentMgr(const TAppCompentMgr&) = delete;
    TAppCompentMgr& operator=(const TAppCompentMgr&) = delete;

    // The window handle handed to every export; the main frame's handle
    // unless set.
    void SetAppHandle(uint32_t handle) { appHandle_ = handle; appHandleSet_ = true; }
    // Lets the program's pending window messages run (the GUI installs it);
    // CheckUpgradeOnLogin runs it 800 times, 1 ms apart, before its call.
    void SetProcessMessages(std::function<void()> pump) { processMessages_ = std::move(pump); }

    // Start-up group: empty buffer in, nothing out. False with the coded text
    // in error; a module that is not in the module list, or that lacks the
    // export, is a failure too.
    bool InitSubModelParameter(std::string& error);
    bool ReInitAppNetConfig(std::string& error);
    bool UpdateOrvixData(std::string& error);

    // Login group: the parameter text goes in, and on success the export's
    // answer replaces it. An input that does not fit the buffer with its
    // terminating zero is refused. A refused login whose answer holds
    // kLoginEndsProgramKey "1" (the clerk was told the program ends) adds it
    // to params.
    bool LoadLoginForm(std::string& params, std::string& error);
    bool InitGlobalUserInfo(std::string& params, std::string& error);
    bool LoadSelectCompanyForm(std::string& params, std::string& error, bool advanced);
    bool InitGlobalCompanyInfo(std::string& params, std::string& error);
    // A one-time grant of the module library for the automatic login of an
    // operator the shell has checked itself (the other frame code's portal
    // handed it over); false with the coded text when none was given.
    bool IssueAutoLoginGrant(const std::string& operatorCode, std::string& grant, std::string& error);
    // The whole answer of the export comes back in result; error holds the
    // coded text of a failure.
    bool LoadInitProc(std::string& result, const std::string& params, std::string& error);
    // The coded error text is only logged.
    bool GatherCustomJSNoUsedFuncodes();

    // Bulletin module (code "01001"); raised errors are swallowed (false).
    // The framework's notice calls reach these with the shell's notice form.
    bool ImportBulletin(void* bulletinForm, std::string& error);
    bool PopupBulletin(void* bulletinForm, std::string& error, bool onlyNew);

    // Silent calls: nothing is shown; false (logged) when they could not run.
    bool DisplayAdvtPage(const std::string& funcCode, const std::string& params);
    bool CheckUpgradeOnLogin();
    bool LoadDefaultAutoBakSetting();
    // Saves the automatic backup settings of the parameter text (the six
    // keys of the module library's SetAutoDbSaveRestore); false with the
    // library's reason, or why it could not be called, in message.
    bool SetAutoDbSaveRestore(const std::string& params, std::string& message);
    // The settings as the library's GetAutoDbSaveRestore answers them (the
    // same keys); false with the reason in message.
    bool GetAutoDbSaveRestore(std::string& params, std::string& message);
    // The export's integer answer; -1 when it could not be called.
    int DoSyncHZPersonAccount();

    // Direct calls of "Modules/Keelhub" of the program folder. The company
    // service is the export's interface pointer, kept after the first
    // success; null (logged) on any failure.
    void* GetCompanyMgrService();
    bool GetHZOldNsrsbh(const std::string& nsrsbh, std::string& oldNsrsbh);
    // Starts the module library's contact confirmation for the tax number
    // (PopContactToRevenue, which returns at once); false (logged) when the
    // export cannot be called.
    bool PopContactToRevenue(const std::string& nsrsbh);
    // The current company's agency (personal: its individual agent) as the
    // company service holds it: the tax numbers of its companies, its mobile
    // number and company count. False (nothing filled) when there is no
    // service or no such agency.
    struct TAgencySummary {
        std::vector<std::string> companyNumbers;
        std::string mobile;
        int companyCount = 0;
    };
    bool GetAgencySummary(bool personal, TAgencySummary& summary);

    // The module library's path as the module list gives it; empty with the
    // reason when it is not registered.
    std::string KeelhubModulePath(std::string* why = nullptr) const;
    bool KeelhubLoaded() const { return keelhub_ != nullptr; }

private:
    enum class CallGroup { Startup, Login };
    struct CallSpec;
    bool CallThroughList(const CallSpec& spec, std::string* params, std::string& error);
    bool EnsureKeelhub(const char* action, std::string& error, CallGroup group);
    bool CallBulletin(const char* exportName, void* bulletinForm, const std::string& input, std::string& error);
    void* ResolveSilent(const char* exportName, const char* routine);
    uint32_t AppHandle() const;

    winsys::ModuleHandle bulletin_ = nullptr;
    winsys::ModuleHandle keelhub_ = nullptr;
    std::string keelhubPath_;
    void* companyService_ = nullptr;
    std::function<void()> processMessages_;
    uint32_t appHandle_ = 0;
    bool appHandleSet_ = false;
};

// The process-wide bridge, created on first use. The program ends through
// its exit routine with the bridge in place; FreeAppCompentMgr is a seam only
// tests need, to start each case afresh.
TAppCompentMgr* GetAppCompentMgr();
void FreeAppCompentMgr();

// The installation's inner version for a program folder (see
// upkeep/install_checks.h).
int GetInnerVerType(const std::string& programFolder);

}  // namespace harrowport
