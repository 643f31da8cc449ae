// Basalt's process data about the shell: main window handle, sub-application
// records, micro portal, function execution by function code, numbered
// messages (the shell and the GUI layer plug in their own), registry reads.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/winsys/keystore.h"
#include "platform/winsys/window.h"
#include "contracts/values/data_vo.h"

namespace basalt {

// The shell's main window; 0 when none is set.
winsys::HWND GetMainFrameHandle();
void SetMainFrameHandle(winsys::HWND hwnd);
// The host application's window: the program's main window, which the
// container also hands to the modules' exports as their application window.
winsys::HWND GetAppHandle();
// The form under which modules open their own: the container's host form
// of module views, which the shell names when it makes it (the main window
// until then).
winsys::HWND GetCurParentForm();
void SetCurParentForm(winsys::HWND hwnd);
// The main window's parent form: the panel in which it shows its pages,
// named by the main window while it lives; 0 without one.
winsys::HWND GetgsMainFrameParentForm();
void SetgsMainFrameParentForm(winsys::HWND hwnd);

// One module of a sub-application.
struct SubAppModuleInfo {
    std::string moduleCode;
    std::string fileName;  // as configured: a file name or a (stored) path
    std::string appCode;   // the sub-application it belongs to
};

// The part of a sub-application record that the module library reads.
struct SubAppInfo {
    std::string appCode;
    std::string appName;
    std::string productCode;
    std::vector<SubAppModuleInfo> modules;
    // Per-application value bag, created with the record.
    std::unique_ptr<portal::TDataVO> dataVO = std::make_unique<portal::TDataVO>();
    // Communication file named by the application's configuration
    // (COMCONFIG, relative to the application's folder), and the bag of its
    // loaded communication entries (entry name -> object).
    std::string comConfigFile;
    std::unique_ptr<portal::TDataVO> communicationVO = std::make_unique<portal::TDataVO>();
    // Off for a sub-application that is installed but switched off.
    bool enabled = true;
    // Installed version text (VERSION, "3.1.0.5") and the application's folder
    // relative to the installation folder (ROOTPATH, a stored path).
    std::string version;
    std::string rootPath;
    // Files named relative to the application's folder: its configuration
    // file (CONFIGFILE, [About] texts and pictures), its help file
    // (HELPFILE) and its tutorial movie (MOVIEFILE); and whether it is the
    // leading sub-application (LEADAPP).
    std::string configFile;
    std::string helpFile;
    std::string movieFile;
    bool leading = false;
    // The application's functions: code, name and the role codes that may
    // use it (a list such as "SYSTEM,BUSINESS", looked up by substring).
    struct FuncInfo {
        std::string code;
        std::string name;
        std::string roles;
    };
    std::vector<FuncInfo> functions;
};

// Adds or replaces the record of its code (codes compare ignoring case);
// the module entries take the record's code.
void RegisterSubAppInfo(SubAppInfo info);
// Forgets every record. A seam for tests only: the program keeps its
// records until it ends.
void ClearSubAppInfos();
// The record of a code; null when none. Valid until the record is replaced
// or cleared.
SubAppInfo* GetpSubAppInfo(const std::string& appCode);
// The module entry whose file is this module file: the same path ignoring
// case, or the same file name when the entry holds only a file name. Null
// when no record lists it.
const SubAppModuleInfo* GetSubAppMoudleByPath(const std::string& moduleFile);

// Codes of every registered sub-application in registration order (a
// replaced record keeps its place), and of the enabled ones.
std::vector<std::string> GetALLSubAppCodeList();
std::vector<std::string> GetEnabledSubAppCodeList();

// The main frame's own record (its application code, communication file and
// bags); null until the shell sets it. Valid until it is set again.
void SetMainFrameInfo(std::optional<SubAppInfo> info);
SubAppInfo* GetMainFrameInfo();

// Edition type code of the installation ("10" single company, "50" multi
// company, "100" agency); empty until the shell sets it.
std::string GetAppVerTypeCode();
void SetAppVerTypeCode(const std::string& code);
// The main entity's published name (the agency in the agency edition, the
// accounting user in the multi-company edition) and whether one is present.
// Process globals, not main-frame values: a re-login keeps them until the
// new login's entity replaces them.
std::string GetgsAgencyInfo();
void SetgsAgencyInfo(const std::string& name);
bool GetgbAgencyVerExist();
void SetgbAgencyVerExist(bool present);
// Whether the portal runs from the maker's portable companion device, and
// the device's generation (0 off the device, else 4 or 5): set by the
// shell's start-up device check, together with OrvixLib's; false and 0 until
// then.
bool IsRunAtTavrin();
int GetTavrinGeneration();
void SetTavrinGeneration(int generation);
bool IsRunAtTavrin4();
bool IsRunAtTavrin5();

// The sub-application the user is in; false and empty when none.
bool GetCurSubAppCode(std::string& code);
void SetCurSubAppCode(const std::string& code);

struct MicroPortalInfo {
    std::string productCode;
    std::string productName;
    std::string appCode;
};
// The micro portal's record; null when none is set.
const MicroPortalInfo* GetMicroPortalInfo();
void SetMicroPortalInfo(std::optional<MicroPortalInfo> info);
// The default micro portal: the application [MircoPortal] DefaultApp of the
// system configuration names, else the micro portal the configuration loaded
// last; null when none. The portal lookups fall back on it when the current
// micro portal names nothing.
const MicroPortalInfo* GetDefaultMicroPortalInfo();
void SetDefaultMicroPortalInfo(std::optional<MicroPortalInfo> info);
// The portal record of a run-time posture (1: the first application the
// configuration declares a micro portal); null when none is set.
const MicroPortalInfo* GetPortalInfoByRTPosture(int posture);
void SetPortalInfoByRTPosture(int posture, std::optional<MicroPortalInfo> info);

// Function execution by function code. The shell installs the runner; the
// parameter string travels in the caller's buffer of bufferSize bytes, which
// may receive the answer. Without a runner nothing runs: ExecuteFunc answers
// false and ExecuteFuncEx / ExecuteFuncS -1. isConfigured tells whether the
// installation's function configuration declares a code.
struct FunctionRunner {
    std::function<bool(void* control, const std::string& funcCode, char* buffer, size_t bufferSize)> execute;
    std::function<int(const std::string& module, const std::string& funcCode, char* buffer, size_t bufferSize)>
        executeEx;
    // By application: the code runs as a function of the named application.
    std::function<int(const std::string& appCode, const std::string& funcCode, char* buffer, size_t bufferSize)>
        executeS;
    std::function<bool(const std::string& funcCode)> isConfigured;
    // The export name and the module file (as the installation stores it)
    // of a code's function; false when the configuration names either not.
    std::function<bool(const std::string& funcCode, std::string& exportName, std::string& moduleFile)> funcEntry;
};
void SetFunctionRunner(FunctionRunner runner);
bool ExecuteFunc(void* control, const std::string& funcCode, char* buffer, size_t bufferSize);
int ExecuteFuncEx(const std::string& module, const std::string& funcCode, char* buffer, size_t bufferSize);
// Runs the code as a function of appCode (0 done, -1 refused or no runner).
int ExecuteFuncS(const std::string& appCode, const std::string& funcCode, char* buffer, size_t bufferSize);
// False without a runner that can tell.
bool IsFuncCodeConfigured(const std::string& funcCode);
// The export name and module file of a code's function; false without a
// runner that can tell or when the configuration lacks either.
bool GetFuncExportEntry(const std::string& funcCode, std::string& exportName, std::string& moduleFile);

// The function code being opened: the container sets it before it calls a
// view's show or function export; empty when none.
std::string GetCurFuncCode();
void SetCurFuncCode(const std::string& code);

// Hands a module's form to the container that called its show export: the
// form's window handle goes under "UI_HANDLE" into the caller's parameter
// buffer of size bytes (the container then hosts the form in a tab and
// embeds it). False, with the buffer unchanged, when the form is 0 or the
// answer does not fit. The parent names the container's host form; the
// container decides where the form goes, so it is only logged.
bool ModuleFormShowProc(uintptr_t parent, uintptr_t form, char* params, size_t size);

// Closes the host's module forms other than the current one, through the
// routine the shell installs; false (logged) without one.
void SetCloseOtherFormsRoutine(std::function<void()> routine);
bool CloseALLOtherForm();

// Applies the installation's automatic database backup settings given as a
// parameter string (Enable, HintWhenBak, BackupPath, AutoDelete,
// SaveLastCnt, HintWhenBakEnd) through the routine the shell installs (the
// module library's); false (logged with the routine's reason) without one or
// when they were not saved.
void SetAutoDBSaveRestoreRoutine(std::function<bool(const std::string& params, std::string& message)> routine);
bool SetAutoDBSaveRestoreEx(const std::string& params);
// The installation's automatic backup settings as such a parameter string,
// through the routine the shell installs; false (logged) without one or
// when they could not be read.
void SetAutoDBSaveRestoreReader(std::function<bool(std::string& params, std::string& message)> reader);
bool GetAutoDBSaveRestoreEx(std::string& params);

// Numbered messages. Parameters are joined by the character with code 1;
// style is the message-box style (buttons in the low bits, default button in
// bits 8-9, icon in bits 4-7). Texts come from the installation's message
// table (message_table.h); a number the table lacks reads "[number]" and the
// parameters. The GUI layer registers a presenter that shows the boxes; it
// may leave getMsg empty to keep the table's texts. owner tells whose
// presenter it is, so that a module going away takes back only its own.
struct MessagePresenter {
    std::function<int(int msgNo, const std::string& appCode, const std::string& params, int style)> inforMsg;
    std::function<std::string(int msgNo, const std::string& appCode, const std::string& params, int style)> getMsg;
    const void* owner = nullptr;
};
void SetMessagePresenter(MessagePresenter presenter);
// Clears the presenter when owner registered it; true when it did.
bool TakeBackMessagePresenter(const void* owner);
// Whether a presenter is registered. A seam for tests only, which check
// that a module registers and takes back its own.
bool HasMessagePresenter();
// Shows a message through the presenter and answers the pressed button.
// Without a presenter nothing can be shown or asked: the message is logged
// and the answer is the style's safe choice (SafeButtonOfStyle).
int InforMsgA(int msgNo, const std::string& appCode, const std::string& params, int style);
std::string GetMsgA(int msgNo, const std::string& appCode, const std::string& params, int style);
// The button a message box of this style answers when the user just confirms
// (IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4, IDIGNORE 5, IDYES 6, IDNO 7).
int DefaultButtonOfStyle(int style);
// The answer that changes nothing when nobody could be asked: No for Yes/No,
// Cancel where the box has one, Abort for Abort/Retry/Ignore, OK for OK.
int SafeButtonOfStyle(int style);

// A registry value as text (an integer value as its decimal text); def when
// the key or value is missing. True when the value was found.
bool ReadRegValueStr(const std::string& keyPath, winsys::Hive root, const std::string& valueName,
                     std::string& value, const std::string& def);

}  // namespace basalt
