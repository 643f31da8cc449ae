// The company management actions that the management page and the company
// selection share: the guided add of one more company and the deletion of a
// company, with the operator's permissions, the main entity's company list
// and the certificate files kept in step.
#pragma once
#include <string>

namespace keelhub {

class TCompanyListMgr;

// The add-company guide for one more company ("guideType" = "1"). On its
// OK: the operator's role is granted the new company, the agency's (else
// the personal login's) company list, the list manager and the operator's
// permissions are reloaded and message 106017 is shown. False when the
// guide was cancelled or failed (a failure's text is shown).
bool AddCompanyByGuide(TCompanyListMgr* list);

// Whether companies are added through the multi-company edition's own add
// function (the edition "50" with "MulGuidAddCompanyFunccode" set).
bool MulGuideAddsCompanies();

// The multi-company edition's own add function (its "isGuide" = "0"): the
// list manager, the operator's permissions and the personal login's company
// list are reloaded after it.
void AddCompanyByMulGuide(TCompanyListMgr* list);

// Deletes a company after asking (message 106008 with its tax number);
// refuses the current company (106007). On success: the company leaves the
// operator's permissions, message 106009, its certificate files are deleted,
// it leaves the list manager and the main entity's company list is
// reloaded. A failed deletion shows 106010 ("70019505"). True only when
// the company was deleted.
bool DeleteCompanyOf(TCompanyListMgr* list, const std::string& qyid, const std::string& nsrsbh);

// The agency's company list when an agency exists, else the personal
// login's (the current company data's "DLJGXX" / "GRDLXX").
void ReloadMainEntityCompanies();

}  // namespace keelhub
