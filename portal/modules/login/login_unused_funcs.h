// The function codes the operator's custom roles leave unused in the
// current company, gathered with a few facts about the installation and
// handed to the environment-update component as one data-collection record.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace keelhub {

// The function codes of one sub-application, in its function list's order.
// The container installs the lister; without one no sub-application has
// functions.
using TSubAppFuncLister = std::function<std::vector<std::string>(const std::string& appCode)>;
void SetSubAppFuncLister(TSubAppFuncLister lister);

// The function codes under the company's node of the permission map when
// the node is granted to one of the operator's roles other than the
// built-in ones. False when the query fails.
bool GetCurJSInnerFuncodes(const std::string& operatorCode, const std::string& companyID, std::set<std::string>& scope);
// The base application first, then every sub-application of the container.
std::vector<std::string> GatherSubAppCodes();
// Codes of every enabled sub-application's functions not in scope, in
// gathering order, duplicates kept.
std::vector<std::string> GetUnAuthFuncodesInJS(const std::set<std::string>& scope);
// The role name of a role code; empty when the code has no row.
std::string GetJSName(const std::string& roleCode);
// [StaticInfo] areaCode of "AppComs/Main/OrvixStatic.cfg", filled with "0"
// to 16 characters.
std::string GetPaddedStaticAreaCode();
// Items joined with "|"; an item holding a blank, a control character, a
// double quote or "|" is quoted with inner quotes doubled.
std::string JoinDelimited(const std::vector<std::string>& items);
// The record handed over ("AppVer", "content", "gatherData").
std::string BuildUnusedFuncodesRecord(const std::string& unusedText, const std::string& subAppText);
// Hands the record to the environment-update component: 0, or -1 after a
// logged failure (no component, or it refused the record).
int PostUnusedFuncodes(const std::string& unusedText, const std::string& subAppText);
// The export's logic: true only when a record was handed over.
bool GatherCustomJSNoUsedFuncodesRun();

}  // namespace keelhub
