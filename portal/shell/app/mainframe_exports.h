// The routines the shell program exports for the modules loaded into it
// (found by name in the running program): banner buttons, guide overlay,
// floating help, the company-switch event of the main window, the
// navigation dispatch for the entries of a module page and the cloud.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" {
struct TMainFrameExportRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
int SwitchCompayEvent(bool beforeSwitch, void* ignored);
bool SetCustomNavMenuStyle(const char* id, const char* styleParams);
int SetChannelMenuMsgNum(const char* id, int count);
bool CloseOnlineHelps(void* ignored);
int ShowOnlineHelps(const char* appCode, const char* params, void* ignored);
void GetFunNavigation(void** guide, void* ignored1, void* ignored2, bool newInstance);
int GetMenuItemBoundsRectFunc(const char* id, TMainFrameExportRect* rect);
// The sub-application's entry hands the service library's factory
// (svc::IServiceFactory*) over once it loaded the library: the program puts
// its host services with a display (Qt dialogs, the report printer) in place
// of the library's widget-less stand-ins, and hands it the connections the
// container opened for the sub-application being entered (Basalt's current
// one). True when all were registered.
bool RegisterHostServices(void* factory);
// The navigation dispatch for the entries a module page draws itself
// (contracts/portal/nav_actions.h); the entry is a portal::IAction*.
bool NavActionShown(void* action);
bool NavRunAction(void* action, const char* params);
// The cloud interfaces and the backup for other modules
// (contracts/portal/cloud_interfaces.h).
void GetCloudInf(void** face, const char* subAppCode, const char* params, char* message, size_t messageSize);
void GetCloudMgntInf(void** face, intptr_t ignored1, intptr_t ignored2);
bool UploadDataToCloud(char* answer, size_t answerSize);
}

namespace harrowport {
// Keeps the exports in the program although nothing inside calls them;
// answers how many there are.
int MainFrameExportCount();
}  // namespace harrowport
