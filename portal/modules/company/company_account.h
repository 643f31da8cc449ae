// Company routines over the account service and the portal rows: look-ups
// by tax number and id, the tax clerk, deleting companies and users, the
// tax-number change history, automatic registration parameters, checks of
// mobile, telephone and e-mail texts, and the logic behind the company
// exports (IC-card list, industry change, tax office, update servers).
#pragma once
#include <string>

#include "contracts/values/company_records.h"
#include "portal/modules/company/company_tax_records.h"

namespace keelhub {

// Look-ups (GetQyidByNsrsbh is in company_info.h).
std::string GetNsrsbhByQyid(const std::string& qyid);
std::string GetNsrsbhList();
bool GetFirstCompanyNsrsbh(std::string& nsrsbh, std::string& qyid);
std::string GetAgentNsrsbh();
// The first agency's qyid, nsrsbh, qymc and ssdxzqhdm; false when none.
bool LoadFirstAgencyInfo(TUnitInfo& agency);
std::string GetFirstUserMobile();
std::string GetCurMainID();
std::string GetOldNsrsbhOfCompany(const std::string& qyid);
std::string FindNsrsbhByOldNsrsbh(const std::string& oldNsrsbh);
inline std::string GetHZNewNsrsbh(const std::string& oldNsrsbh) { return FindNsrsbhByOldNsrsbh(oldNsrsbh); }
std::string DoGetCompSWJGDM(const std::string& qyid);
// The static area code as four characters: two get "00" appended, three give
// their second and third followed by "00", four stay; others give "".
std::string PresetAreaCode(const std::string& areaCode);
// "areaCode" of [StaticInfo] of AppComs/Main/OrvixStatic.cfg, as above.
std::string GetStaticAreaCode();
std::string GetMainFrameAppCode();
std::string GetMainFrameProductCode();

// Users and companies.
bool GetTaxPersonInfo(const std::string& qyid, const std::string& account, TTaxPersonInfo& person);
bool doAddTaxPerson(const std::string& mobile, const std::string& qyid, std::string& userID, bool reuse,
                    const std::string& name);
bool DeleteAccountUser(const std::string& userID, bool clear);
// Removes the company from the account service, then its portal rows; the
// rows are removed only when the account service agreed.
bool DeleteCompany(const std::string& qyid, bool clear, bool removeFromDevice, bool goOn);
bool SyncCompanyUsersFromServer(const std::string& nsrsbh, const std::string& account);

// Automatic registration (login parameters "DLCS_").
bool ReadAutoRegCompany(TAutoRegCompany& company);
bool IsDlcsRegMode2();
bool IsDlcsRegMode3();
std::string GetDlcsRegMobile();
std::string GetDlcsRegBsyMC();

// Checks and small utilities.
bool IsValidMobile(const std::string& mobile);
bool IsValidPhoneNumber(const std::string& phone);
bool IsValidEmail(const std::string& email);
bool IsSixCharsOrEmpty(const std::string& postcode);
bool IsQymcLengthValid(const std::string& name);
bool IsAgencyTypeOne();
bool IsSingleCompanyEdition();
bool IsLoadAllCompany();
std::string GetDelimitedField(const std::string& text, int index, char delimiter);
// Runs the function code with the parameter string in a 10,240-byte buffer.
bool DoExecuteFunc(void* parent, const std::string& funcCode, std::string& params);
void SetAppInitStatus(const std::string& text);
void CloseAppInitStatus();

// The names the company forms and guides know these routines by.
// One company entry (account service and base row); false when unknown.
bool LoadCompanyEntry(const std::string& qyid, portal::TCompanyMainInfo& entry);
bool QyidExists(const std::string& qyid);
inline std::string GetCompanyNsrsbhByQyid(const std::string& qyid) { return GetNsrsbhByQyid(qyid); }
inline bool GetFirstAgencyInfo(TUnitInfo& agency) { return LoadFirstAgencyInfo(agency); }
// The integer flag under the tax number followed by "zxts" in the main-frame
// bag; false for an empty tax number.
bool SetCompanyZxtsFlag(const std::string& nsrsbh, int flag);
bool GetCompanyZxtsFlag(const std::string& nsrsbh, int& flag);

// The logic of the company exports.
std::string AddICCardInfo(const std::string& list, const std::string& icbh, const std::string& iclx,
                          const std::string& kpjh, const std::string& icseriale);
// 0 when the company's row was updated; -1 otherwise (also without a row).
int ChangeHYxx(const std::string& qyid, const std::string& hydm, const std::string& hymc);
std::string GetHZOldNsrsbh(const std::string& nsrsbh);
bool IsIncludeCWGSCompany();
// 0 and negative codes; the outcome text goes to "ResultMsgStr" of params.
int SyncHZPersonAccount(std::string& params);
bool TestUpdateServer();

}  // namespace keelhub
