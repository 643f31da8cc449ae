// Pierdeck's entry: the start of the service library and the
// sub-application's start-up sequence (InitSubApp), the main view's show,
// the tear-down, and the small exports the shell and the cloud backup call.
// Plain C++: messages go through Basalt's message box and the
// user-interface service; the main view comes from the factory its own
// unit installs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/services/dkdj_manager.h"

namespace pierdeck {

// The sub-application code of this module (its Basalt module record, else
// Basalt's current sub-application) and that sub-application's folder.
std::string SubAppCode();
std::string SubAppFolder();

// Loads the service library from the sub-application folder with the
// deciphered "ServiceConfig.app" (key: Crypt.ini [Keys] ConfigFileKey, the
// shipped default when unset) and starts its factory. True when the factory
// was already bound or now runs; otherwise the user was told why.
bool InitServiceLib(intptr_t appHandle);

// Loads Rosterdeck and runs its company login when the system works through
// Ledgerdock or as the tax-management software; true without loading
// otherwise. False with the message to show when the login did not succeed.
bool LoadLoginView(intptr_t appHandle, std::string& message);

// The start-up sequence; true only when every step succeeded and the system
// configuration's SelfInitFunc is on.
bool InitSubApp(intptr_t appHandle);

// The main view: made by the routine the main view's unit installs when the
// module loads (the seam between the entry and the main view), which answers
// the form's window handle (0 when it could not make it).
using MainViewMaker = std::function<uintptr_t(intptr_t appHandle)>;
void SetMainViewMaker(MainViewMaker maker);
// Shows the main view into the caller's parameter buffer (UI_HANDLE); 1 when
// shown, 0 (told to the user) otherwise. editWSBS: the routine the
// withholding-system manager calls when a company's online filing account
// must follow a new tax number (none: the manager keeps its own).
int32_t ShowFrmView(intptr_t appHandle, uintptr_t parent, char* params, int32_t size,
                    svc::EditWSBSHandler editWSBS = nullptr);

// The tear-down: hands the company on as "PreKjywrID", closes the
// withholding database and frees the manager; true when it ran to the end.
bool FreeDLLProc();

// Frees the modules the entry loaded for itself (the company login module
// and the IPC library), which keep the service library's factory they found
// when they loaded. The program keeps them and the library for its life; a
// test that unloads the library after a case frees them after it, so that
// the next case loads them afresh.
void ReleaseEntryModules();

// Refuses a custom short date format that holds "\" (outside the
// tax-management software): told, logged and the process ended (-1) through
// the one exit routine. The format is the locale's (LC_TIME d_fmt) unless
// given.
void CheckIsDefaultDateFormat(const std::string& shortDateFormat = {});

// ChannelCanVisible of ShowSCJY_CL for a registration type code.
bool ScjyChannelVisible(const std::string& djzclx);

}  // namespace pierdeck
