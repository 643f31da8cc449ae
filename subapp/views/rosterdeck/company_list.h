// The company lists' logic (the list dialog of the company manager and the
// company selector view): the search, the department and declaration
// columns, the declared counts, the limit on adding, the CA check before
// entering, the remark save and the deletion. Plain C++.
#pragma once
#include <string>

#include "contracts/services/declare_info.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {

// The companies of a service list, in its order.
Companies ToCompanies(svc::IItems* list);

// The valid companies of the withholding-agent manager; false when they
// could not be loaded.
bool LoadManagerCompanies(Companies& out);
// The valid companies of the company service; false (with its text in
// message) when it gave none.
bool LoadServiceCompanies(Companies& out, std::string& message);

// The companies whose number holds numberFilter and whose name holds
// nameFilter (trimmed, letter case kept); an empty filter passes all.
Companies FilterCompanies(const Companies& all, const std::string& numberFilter, const std::string& nameFilter);
// The order of two numbers or names as the lists sort them: by their GBK
// bytes with Latin letters of either case alike, so Chinese names follow
// their pinyin; negative when a comes first.
int CompareAnsiText(const std::string& a, const std::string& b);
// Some company declares by departments (the department columns show).
bool AnyDepartmentEnabled(const Companies& all);

// "部门": name[number] of an enabled department declaration, else "".
std::string DepartmentText(svc::IKjywrInfo* company);
// "分部门申报": "未备案", "已启用" or "未启用".
std::string DepartmentStateText(svc::IKjywrInfo* company);
// "个税当月申报状态": the company's record's status text, "未申报" without one.
std::string DeclareStateText(svc::IKjywrInfo* company, svc::IDeclareInfos* records);

// The counters of the selector: companies, declared (state 4 to 8), not
// declared.
struct TDeclareCounts {
    int total = 0, declared = 0, undeclared = 0;
};
TDeclareCounts CountDeclared(const Companies& shown, svc::IDeclareInfos* records);

// The declaration records of the current income month for every company;
// nothing (logged) when they could not be loaded.
svc::Ref<svc::IDeclareInfos> LoadMonthDeclareInfos();

// True with the message to show when no company may be added beyond
// companyCount (the configured limit is on and reached).
bool AddLimitReached(size_t companyCount, std::string& message);

// The portal's CA check of a company before it is entered (Xinjiang, when
// entered through the tax front end); true when it passed or does not apply,
// else false with the check's message.
bool CheckCACompany(const std::string& number, std::string& message);

// The remark kept on the company; false (logged with the record's text)
// when it could not be saved.
bool SaveRemark(svc::IKjywrInfo* company, const std::string& remark);

// Entering from the selector: true when the company becomes the pick;
// false when it is the company already entered (unless that one was never
// entered locally, remark "UnLocalInit").
bool PickEntersCompany(svc::IKjywrInfo* company);

// Asks, then unregisters the ticked companies except the one entered now,
// then saves the operator's data as updated. False when nothing was ticked
// or the clerk said no.
bool DeleteCompanies(const Companies& ticked);

}  // namespace rosterdeck
