// The outside-application users of the portal's operators (table
// Orvix_CZY3RD of the portal database): one row per operator, application,
// company and user. Passwords are stored enciphered under the
// installation's key and come back in the clear only in memory.
#pragma once
#include <string>
#include <vector>

#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

// The rows of an application in a company (all operators), `company` the
// company's QYSBH; false with the reason when the query fails.
bool LoadMappings(const std::string& appCode, const std::string& company, std::vector<TUserLoginparms>& rows,
                  std::string& error);
// The operator's user of an application: 0 none, 1 the default row, 2 rows
// without a default (the record then holds the last row read).
int LoadOutsideUser(const std::string& operatorCode, const std::string& appCode, const std::string& company,
                    TUserLoginparms& user);
// Whether the operator has a row for the application; a failing query
// answers true, so that adding is refused rather than doubled.
bool MappingExists(const std::string& operatorCode, const std::string& appCode, const std::string& company);
bool InsertMapping(const TUserLoginparms& user, const std::string& company, std::string& error);
bool UpdateMapping(const TUserLoginparms& user, const std::string& company, std::string& error);
bool DeleteMapping(const TUserLoginparms& user, const std::string& company, std::string& error);
// Replaces the operator's users of an application with `users` in one
// transaction: a failing statement keeps the rows as they were.
bool ReplaceOperatorUsers(const std::string& operatorCode, const std::string& appCode, const std::string& company,
                          const std::vector<TUserLoginparms>& users, std::string& error);
// Deletes every row of an application in the company (all operators).
bool DeleteApplicationUsers(const std::string& appCode, const std::string& company, std::string& error);

}  // namespace keelhub
