// Single-column readers and the base-record writer over the portal's company
// tables, and the account main id. Column names are taken only from the
// fixed column lists of the tables; every value is bound.
#pragma once
#include <string>

#include "contracts/values/company_records.h"

namespace keelhub {

class TCompanyMgr;

// The named column of the company's Orvix_QYKZXX row; empty when the
// company, the row or the column is unknown (a name outside the table's
// columns is refused without a query).
std::string GetCompanyKzColumn(TCompanyMgr* mgr, const std::string& qyid, const std::string& column);
std::string GetCompanyZSID(TCompanyMgr* mgr, const std::string& qyid);
std::string GetCompanyBZ(TCompanyMgr* mgr, const std::string& qyid);
std::string GetCompanySHXYDM(TCompanyMgr* mgr, const std::string& qyid);
std::string GetCompanyBsyOfficePhone(TCompanyMgr* mgr, const std::string& qyid);
// The named column of the Orvix_QYGSXX row with that tax number (refused as
// above for a name outside the table's columns).
std::string GetCompanyGsColumnByNsrsbh(TCompanyMgr* mgr, const std::string& nsrsbh, const std::string& column);
std::string GetCompanySWDJRQ(TCompanyMgr* mgr, const std::string& nsrsbh);
// Industry from the national-tax row, else the local-tax row, else the base row.
void GetCompanyIndustry(TCompanyMgr* mgr, const std::string& qyid, std::string& code, std::string& name);
std::string GetCompanySSSWJG(TCompanyMgr* mgr, const std::string& qyid);

// Updates the company's base row from the record in one transaction.
bool SaveCompanyBaseRecord(TCompanyMgr* mgr, const std::string& qyid, const portal::TCompanyBaseInfo& rec,
                           std::string& error);

// Makes the id the operator's account main id (the single-company edition
// keeps an account's existing one); stores MainID in the user bag.
bool SetAccountMainID(const std::string& mainID);

}  // namespace keelhub
