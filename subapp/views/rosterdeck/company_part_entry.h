// The company part's entries (the logic behind the exports): the start of
// the sub-application's company login (ShowInitSubApp_CM), the company
// channel's visibility (ShowCompMgr_TL), the company list started from a
// menu (ShowCompMgr_CM), and the routine the company service calls after a
// login. Plain C++; the exports read and answer the caller's buffer.
#pragma once
#include <string>

#include "contracts/services/dkdj_company_manager.h"

namespace rosterdeck {

// ShowInitSubApp_CM: runs the company login when the caller asks for it
// (or nothing asks) and answers the caller's string with ExecuteRet
// ("True"/"False") and, on failure, returncode "1"; every other key stays.
std::string RunInitSubAppCM(const std::string& params);

// Starts the edition switch tool when its configuration says the switch of
// the withholding part is not finished; true when it was started.
bool StartEditionSwitchTool();

// Called by the company service after each successful company login: tells
// the sub-application's main view what to do next (code 2, or 4 to run its
// show handling again).
void CompanyLoginCallback();

// ShowCompMgr_TL: the string with ChannelCanVisible "1" or "0"; false (the
// string unchanged) when the answer could not be had.
bool RunShowCompMgrTL(std::string& params);

// Takes back what the module handed to the services (the views, the login
// routine, the CA password viewer) and frees its company manager and
// Keelhub binding, so nothing of an unloaded module is called; only while
// the service library runs.
void ReleaseCompanyPart();

// Gives the company service a login view when it holds none: the login
// dialog takes itself off the service as it closes, and a company entered
// later from the company list asks for the login password again.
void HandOverLoginView(svc::IDKDJCompanyManager* service);

// ShowCompMgr_CM: lets the clerk pick one of the valid companies in the
// registered company list view and logs into it.
void RunShowCompMgrCM();

}  // namespace rosterdeck
