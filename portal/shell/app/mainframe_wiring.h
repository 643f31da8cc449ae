// The program's wiring of the real main window: its factory, the function
// runner that reaches the container's execution by function code, the
// company-context requests, the re-login host and the report printer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsys/module.h"

namespace harrowport {

void WireMainFrame();

// Hands the module library the routine that closes the main window (quietly,
// through its close sequence) after a tax-number change. False with the
// reason when the library or its export is missing. The second form finds
// the library through the module list and keeps it loaded.
bool InstallCloseHostFormHook(winsys::ModuleHandle keelhub, std::string& error);
bool InstallCloseHostFormHook(std::string& error);

// The company-context requests of copy-data 1319 and 2304-2312 (answer as
// the window replies them: 1319 1/0, the others 0 or -1).
intptr_t MainFrameCompanyContext(uintptr_t code, const std::string& text);

// ChangeCompanyByMessage: false, changing nothing, without a "QYID".
bool ChangeCompanyByMessage(const std::string& request);
bool SwitchCompanyContext(const std::string& request);
// Per sub-application marks of the companies it is initialised for.
bool IsSubAppCompanyInit(const std::string& subAppCode, const std::string& nsrsbh);
void SetSubAppCompanyInit(const std::string& subAppCode, const std::string& nsrsbh, bool init);
// Forgets every cached company context and mark (re-login, tests).
void ClearCompanyContextCache();

// What the re-login's common part after a new company does: frees the
// hosted views through the container's hook (skipped with a log line when
// absent), drops the business tabs and refreshes the status line.
void AfterMainFrameCompanyChange();

}  // namespace harrowport
