// The program's wiring of the real main window: its factory, the function
// runner that reaches the container's execution by function code, the
// company-context requests, the re-login host and the report printer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/winsys/module.h"

namespace harrowport {

void WireMainFrame();

// The device data backup of the installation (OrvixDataBackup, mode 1) by
// the shipped data-management tool; with "ShowBackUpProgress" "True" a busy
// window says so while the tool runs. The answer and params as
// OrvixDataBackup gives them.
int DeviceDataBackup(std::string& params);

// Hands the module library the routine that closes the main window (quietly,
// through its close sequence) after a tax-number change. False with the
// reason when the library or its export is missing. The second form finds
// the library through the module list and keeps it loaded.
bool InstallCloseHostFormHook(winsys::ModuleHandle keelhub, std::string& error);
bool InstallCloseHostFormHook(std::string& error);

// The company-context requests of copy-data 1319 and 2304-2312 (answer as
// the window replies them: 1319 1/0, the others 0 or -1).
intptr_t MainFrameCompanyContext(uintptr_t code, const std::string& text);

// ChangeCompanyByMessage: false, changing nothing, without a "QYID"; else
// the company becomes current, the current view that showed a form is freed,
// initialised and shown again for it (unless "NeedReload" is "1": then the
// main frame is set up anew), and the shared record is rewritten.
bool ChangeCompanyByMessage(const std::string& request);
// Switches to the company of "Nsrsbh": from its kept context when "UseCache"
// is not "0" and one is kept (the module library is not asked), else
// through the module library; the context left behind is kept.
bool SwitchCompanyContext(const std::string& request);
// Puts the kept context of the current company (or of the request's
// "Nsrsbh") back into the company values; false when none is kept.
bool ResumeCompanyContext(const std::string& request);
// Makes a company current by its QYID in place of the module library's
// InitGlobalCompanyInfo: a seam only tests need (empty: the module library).
void SetCompanyInitRoutine(std::function<bool(const std::string& qyid, std::string& error)> init);
// Per sub-application marks of the companies it is initialised for.
bool IsSubAppCompanyInit(const std::string& subAppCode, const std::string& nsrsbh);
void SetSubAppCompanyInit(const std::string& subAppCode, const std::string& nsrsbh, bool init);
// Forgets every cached company context and mark (re-login, tests).
void ClearCompanyContextCache();

// What the re-login's common part after a new company does: frees the
// hosted views through the container's hook (skipped with a log line when
// absent), drops the business tabs, refreshes the status line and keeps the
// new company's context as the current one.
void AfterMainFrameCompanyChange();

}  // namespace harrowport
