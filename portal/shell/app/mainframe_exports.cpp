// The main window's exports. Texts are UTF-8; a call before the main window
// exists answers as each routine says.
#include "portal/shell/app/mainframe_exports.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "contracts/services/service_factory.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/message_table.h"
#include "platform/winsys/paths.h"
#include "portal/shell/agent/agent_helper.h"
#include "portal/shell/app/mainframe_navbar.h"
#include "portal/shell/app/shell_gui.h"
#include "portal/shell/app/sub_app_connections.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/guide/main_guides.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace {


// Exposes the shell's main window to separately loaded modules as C-linkage entry points covering
// company switching, cloud interfaces, channel menu items, online help, the function guide,
// service registration and navigation entries. Each call converts its C strings to std::string and
// hands the work to a cloud, agent, navigation or main-window routine. The banner calls fetch the
// current main window and the part makers afresh, and a missing window or maker becomes a plain
// failure value. Text answers return through a buffer the caller owns, and objects return through
// a void** that must be read back as the interface type it was stored as.
std::string ExportsText(const char* text) { return text ? std::string(text) : std::string(); }

// Copies an answer into the caller's buffer, cut at a whole UTF-8 character
// when it does not fit, always zero-terminated.
void CopyAnswer(const std::string& text, char* buffer, size_t size) {
    // This check has to come before the subtraction below: with a size of 0, size - 1 would wrap
    // to a huge value.
    if (!buffer || size == 0) return;
    // One byte is reserved for the terminator. Example: a single three-byte character with size 3
    // gives n = 2; text[2] and text[1] are both continuation bytes, so n falls to 0 and the answer
    // is empty. With size 4, n equals text.size(), the loop does not run and the character is
    // copied whole.
    size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

extern "C" {

// Called once on each side of a company switch, with the flag telling which side. The result means
// different things: before the switch it is whatever RunExitCloudBackup returns, after it 1 or 0
// for the registration check, and 0 also when no cloud store is configured.
__attribute__((visibility("default"))) int SwitchCompayEvent(bool beforeSwitch, void*) {
    harrowport::LogDebugText(beforeSwitch ? "切换企业前" : "切换企业后");
    // Without a cloud store there is nothing to back up or restore around
    // the switch.
    if (!::cloud::CloudBackupConfigured()) return 0;
    if (beforeSwitch) {
        ::cloud::CheckAndAutoEnableCloud();
        return ::cloud::RunExitCloudBackup();
    }
    return ::cloud::CheckCloudRegister(false, false) ? 1 : 0;
}

// The cloud interfaces other modules bind (contracts/portal/cloud_interfaces.h).
__attribute__((visibility("default"))) void GetCloudInf(void** face, const char* subAppCode, const char* params,
                                                        char* message, size_t messageSize) {
    // With no place for the interface, nothing is looked up and the message buffer is left
    // unwritten.
    if (!face) return;
    std::string text;
    portal::ICorvaneCloudInf* found = nullptr;
    try {
        found = ::cloud::GetCloudInfEx(ExportsText(subAppCode), ExportsText(params), text, false);
    } catch (const std::exception& e) {
        // The exception's text becomes the caller's message, and found is still null because the
        // assignment never completed. Catching here keeps a std::exception from crossing the C
        // boundary into the calling module.
        text = e.what();
    }
    *face = found;
    CopyAnswer(text, message, messageSize);
}

// The two integer arguments are ignored; they are there because the signature must equal
// portal::TGetCloudMgntInfProc, which is checked at compile time below.
__attribute__((visibility("default"))) void GetCloudMgntInf(void** face, intptr_t, intptr_t) {
    if (face) *face = ::cloud::GetCloudMgntObject();
}

__attribute__((visibility("default"))) bool UploadDataToCloud(char* answer, size_t answerSize) {
    std::string text;
    const bool done = ::cloud::UploadDataToCloud(text);
    // The text is copied on success and on failure alike, and cutting it to fit does not affect
    // the returned flag.
    CopyAnswer(text, answer, answerSize);
    return done;
}

// Returns false in three cases that log the same "not found" line: no main window, no maker
// installed, or a maker that reports no item with this id.
__attribute__((visibility("default"))) bool SetCustomNavMenuStyle(const char* id, const char* styleParams) {
    harrowport::LogDebugText("begin SetCustomNavMenuStyle ");
    bool found = false;
    harrowport::Tfrm_MainFrame* frame = harrowport::CurrentMainFrameForm();
    const harrowport::TMainFramePartMakers& makers = harrowport::GetMainFramePartMakers();
    if (frame && makers.setCustomNavMenuStyle)
        found = makers.setCustomNavMenuStyle(frame->Banner, ExportsText(id), ExportsText(styleParams));
    if (!found)
        harrowport::LogDebugText("未找到Id:[" + ExportsText(id) + "] 对应的频道菜单按钮! 样式设置将取消.");
    harrowport::LogDebugText("end SetCustomNavMenuStyle");
    return found;
}

// Returns 0 without a main window or maker; otherwise the maker's own result is passed through
// unchanged.
__attribute__((visibility("default"))) int SetChannelMenuMsgNum(const char* id, int count) {
    harrowport::Tfrm_MainFrame* frame = harrowport::CurrentMainFrameForm();
    const harrowport::TMainFramePartMakers& makers = harrowport::GetMainFramePartMakers();
    if (!frame || !makers.setChannelMsgNum) return 0;
    return makers.setChannelMsgNum(frame->Banner, ExportsText(id), count);
}

// True means the help float was showing and its helps were cleared; false means there was nothing
// to do.
__attribute__((visibility("default"))) bool CloseOnlineHelps(void*) {
    harrowport::agent::TCorvaneAgentHelper& helper = harrowport::agent::GetAgentHelper();
    if (!helper.IsShowHelpFloat()) return false;
    helper.ClearOnlineHelps();
    return true;
}

// Returns 1 once the list has been handed to the agent helper, and 0 when the float is not
// showing, the file does not exist or it cannot be decoded. Only the last case is logged.
__attribute__((visibility("default"))) int ShowOnlineHelps(const char* appCode, const char* params, void*) {
    harrowport::agent::TCorvaneAgentHelper& helper = harrowport::agent::GetAgentHelper();
    if (!helper.IsShowHelpFloat()) return 0;
    // The application's help list, enciphered like its other configuration.
    const std::string code = ExportsText(appCode);
    // The folder name is appended directly, so GetSubAppPath has to return a path ending in a
    // separator.
    const std::string file = winsys::ToNativePath(basalt::GetSubAppPath(code) + "Help\\VelquartOLHelps.app");
    if (!winsys::FileExists(file)) return 0;
    std::string xml, error;
    if (!harrowport::LoadEncryptConfig(file, xml, error)) {
        // The arguments travel as one string of three fields, in the order the message expects:
        // the inner code, the application code, then the load error.
        const std::string args = std::string("70017021") + basalt::kMessageParamSeparator + code +
                                 basalt::kMessageParamSeparator + error;
        const auto text = basalt::InstalledMessageText(101040, args);
        // If the message table has no text for 101040, the raw numbers, application code and error
        // are logged instead, so the failure still leaves a trace.
        harrowport::LogDebugText(text ? *text : "[101040]70017021 " + code + " " + error);
        return 0;
    }
    helper.AgentShowOnlineHelps(xml, ExportsText(params), 1);
    return 1;
}

__attribute__((visibility("default"))) void GetFunNavigation(void** guide, void*, void*, bool newInstance) {
    if (!guide) return;
    *guide = nullptr;
    // A new guide belongs to the caller, who holds its one reference; the
    // main window's own guide stays the window's.
    harrowport::guide::TFunNavigation* nav = nullptr;
    if (newInstance) {
        nav = new harrowport::guide::TFunNavigation();
        nav->AddRef();
    } else {
        harrowport::Tfrm_MainFrame* frame = harrowport::CurrentMainFrameForm();
        nav = harrowport::guide::GetFunctionGuide(frame);
    }
    *guide = static_cast<portal::IFunctionNavInterface*>(nav);
}

// Returns 0 when the item was found, 1 without a main window, and 2 when the maker is missing or
// does not know the id. The rectangle is written only for 0.
__attribute__((visibility("default"))) int GetMenuItemBoundsRectFunc(const char* id, TMainFrameExportRect* rect) {
    harrowport::Tfrm_MainFrame* frame = harrowport::CurrentMainFrameForm();
    if (!frame) return 1;
    const harrowport::TMainFramePartMakers& makers = harrowport::GetMainFramePartMakers();
    int l = 0, t = 0, r = 0, b = 0;
    if (!makers.itemBounds || !makers.itemBounds(frame->Banner, ExportsText(id), l, t, r, b)) return 2;
    // A null rect is allowed, which lets a caller merely ask whether the item exists.
    if (rect) *rect = {l, t, r, b};
    return 0;
}

__attribute__((visibility("default"))) bool RegisterHostServices(void* factory) {
    if (!factory) return false;
    auto* f = static_cast<svc::IServiceFactory*>(factory);
    bool ok = harrowport::RegisterShellUIService(f);
    // The sub-application being entered works on the connections the
    // container opened for it.
    std::string appCode;
    basalt::GetCurSubAppCode(appCode);
    // The call stands to the left of && ok so that it runs even after an earlier step failed.
    // Written as ok && ..., a failed UI registration would skip handing over the connections and
    // the table change sink. The final result is true only if all three steps succeeded.
    ok = harrowport::HandSubAppConnections(f, appCode) && ok;
    ok = harrowport::HandTableChangeSink(f, appCode) && ok;
    harrowport::LogDebugText(ok ? "RegisterHostServices ok" : "RegisterHostServices: 宿主服务注册失败");
    return ok;
}

// The entry travels as the portal::IAction* the module holds.
__attribute__((visibility("default"))) bool NavActionShown(void* action) {
    return harrowport::NavEntryShown(static_cast<portal::IAction*>(action));
}

// The pointer must have been a portal::IAction* when it became void*, since the cast back does no
// checking or adjustment. Null params reach NavRunEntry as an empty string.
__attribute__((visibility("default"))) bool NavRunAction(void* action, const char* params) {
    return harrowport::NavRunEntry(static_cast<portal::IAction*>(action), ExportsText(params));
}

}  // extern "C"

// These three asserts compare whole function pointer types, so changing a parameter or return type
// here or in the contract stops the build instead of breaking modules that call through the
// pointer.
static_assert(std::is_same_v<decltype(&GetCloudInf), portal::TGetCloudInfProc>);
static_assert(std::is_same_v<decltype(&GetCloudMgntInf), portal::TGetCloudMgntInfProc>);
static_assert(std::is_same_v<decltype(&UploadDataToCloud), portal::TUploadDataToCloudProc>);

namespace harrowport {

// Returns 13, the number of table entries. Calling it from elsewhere also makes the linker pull in
// this object file, exports included, when it sits in a static library.
int MainFrameExportCount() {
    // The table is kept by hand, so a new export has to be added here to be referenced and
    // counted.
    static void* const kept[] = {
        reinterpret_cast<void*>(&SwitchCompayEvent),     reinterpret_cast<void*>(&SetCustomNavMenuStyle),
        reinterpret_cast<void*>(&SetChannelMenuMsgNum),  reinterpret_cast<void*>(&CloseOnlineHelps),
        reinterpret_cast<void*>(&ShowOnlineHelps),       reinterpret_cast<void*>(&GetFunNavigation),
        reinterpret_cast<void*>(&GetMenuItemBoundsRectFunc), reinterpret_cast<void*>(&RegisterHostServices),
        reinterpret_cast<void*>(&NavActionShown),        reinterpret_cast<void*>(&NavRunAction),
        reinterpret_cast<void*>(&GetCloudInf),           reinterpret_cast<void*>(&GetCloudMgntInf),
        reinterpret_cast<void*>(&UploadDataToCloud)};
    int n = 0;
    // The comparison binds tighter than +=, so each non-null address adds 1.
    for (void* p : kept) n += p != nullptr;
    return n;
}

}  // namespace harrowport
