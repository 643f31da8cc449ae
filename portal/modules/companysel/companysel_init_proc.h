// The login-time initial procedure (LoadInitProc): before the company
// selection it makes sure a company and a tax clerk exist, by a merged tax
// number, the server's company list, a company made from preset
// registration data, or the add-company guide.
#pragma once
#include <cstdint>
#include <string>

namespace keelhub {

// params: the shell's parameter string, changed in place (RealNsrsbh,
// GuideType, ID, MainCode, UserChange); writeBack tells whether the caller
// copies it back. True to go on with the start-up.
bool LoadInitProcRun(intptr_t appHandle, std::string& params, bool& writeBack);

// Mode 1 takes the server list's company (choosing in the form when there
// are several); modes 0 and 2 have nothing to do. True with the tax number.
bool DoDealWithSvrCompany(std::string& nsrsbh, bool askBeforeCancel);

// Whether a company exists for the edition's main entity; id and mainCode
// name that entity (user ID and mobile, agency QYID and tax number, or the
// single company's QYID and tax number).
bool HasMainEntity(std::string& id, std::string& mainCode);
bool NeedCompanyGuide();
// guideType "0" no company yet, "2" the tax clerk's personal data missing.
bool NeedGuide(std::string& guideType, std::string& id, std::string& mainCode);
bool NeedMulGuideAddCompany();
void CallMulGuideAddCompany(bool guide);

// Single-company edition: registers the company of the preset registration
// data (device, static configuration or automatic registration) with its
// tax clerk; a failed step deletes the company again.
bool InsertLocalCompanyOnInit(std::string& qyid);

}  // namespace keelhub
