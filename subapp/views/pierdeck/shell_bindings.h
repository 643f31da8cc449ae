// What the entry module and its views share of the shell: two exports of the
// running program found by name at every call, the command exchange with
// the shell's message centre, and the cached accessors of the operator and
// withholding-company and regional CA managers. The main view (its start work, its guide
// and its pages) is their caller.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/portal/function_nav.h"
#include "contracts/services/czy_manager.h"
#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/shca_manager.h"

namespace pierdeck {

// Opens a page in the shell's multi-process browser; false when the running
// program has no such export.
bool IncMultiProcWebBrowser(const std::string& url, const std::string& displayParams);

// A new function guide of the shell for a form, with the one reference the
// caller holds; empty when the program has no such export or offers none.
svc::Ref<portal::IFunctionNavInterface> GetFunNavigation(uintptr_t form);
// A seam for tests, which have no program exporting the guide: the source of
// the guide in place of the program's export; empty restores the export.
using FunNavigationSource = std::function<portal::IFunctionNavInterface*(uintptr_t form)>;
void SetFunNavigationSource(FunNavigationSource source);

// Sends a command to the shell's message centre: the parameter string with
// a fresh "innnerMsgParamUUID" goes as WM_COPYDATA (data number = code) to
// the main window; the answer the shell stored in the user data under that
// identifier replaces the parameters (the entry is removed). -1 when there
// is no main window.
intptr_t SendInnerMsg(uint32_t code, std::string& params);

// The accessors of the entry module; empty (after a log line) when the
// service cannot be had.
svc::Ref<svc::ICZYManager> GetCZYManager();
svc::Ref<svc::IDKDJCompanyManager> DKDJCompanyManager();
svc::Ref<svc::ISHCAManager> SHCAManager();

}  // namespace pierdeck
