// Which company the session works on after the login (LoadSelectCompanyForm)
// and making it the current company (InitGlobalCompanyInfo), with the
// reload and write-back routines of the current company and the shell's
// company-switch event.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/portal/sys_process_intf.h"
#include "contracts/values/company_records.h"

namespace portal {
class TDataVO;
}

namespace keelhub {

class TCompanyListMgr;

// The selection: params is the shell's parameter string, changed in place
// (QYID, QYSBH, ResultMsgStr, LoadSelectCompanyTime, ...). True when a
// company was chosen, or when there is none to choose.
bool LoadSelectCompanyFormRun(std::string& params);
// The decision itself (after the company source was settled); formMs is the
// time the selection form was open, checkMs the check time it measured.
bool SelectLoginCompany(std::string& params, int64_t& formMs, int64_t& checkMs);

// Makes params' QYID the current company. True without QYID (params then
// untouched). writeBack tells whether the caller copies params back.
bool InitGlobalCompanyInfoRun(std::string& params, bool& writeBack);
bool RefreshCurrentCompanyInfoRun();

// Write-backs of the current company's bags: kind 'D' local tax, 'G'
// national tax, 'J' base fields. False for an empty QYID.
bool CallBackToWriteRun(char kind, const std::string& qyid, portal::TDataVO* vo);

// The certificate login's company in the portal database: tax number and
// name of the first local row (by tax number or registration number) that
// the account service knows.
bool CheckCANsrInLocalList(std::string& nsrsbh, std::string& qymc);

// Tells the shell about a company switch through its export
// SwitchCompayEvent; without that export the event is logged and skipped.
void CallSwitchCompayEvent(bool beforeSwitch);

// The start-up process step of that name from the micro portal's
// "SysInitPrcoess.app"; empty when the definition or the step is missing.
svc::Ref<portal::ISysProcNode> FindCompanyProcNode(const std::string& name);

// The company source: 0 local, 1 the server's list, 2 another source
// ([SysCofig] NsrRegMode of the portal's system configuration).
int GetNsrRegMode();

// Opens the selection form "单位选择" modally (implemented with the form).
// rec: in the preselected company, out the chosen one. True when confirmed.
bool OpenCompanySelectform(TCompanyListMgr* list, portal::TCompanyAllInfo& rec, int64_t& checkMs,
                           const std::string& closeConfirm, bool switchMode, bool showAddButton,
                           const std::string& ignoreQyid, bool large);

}  // namespace keelhub
