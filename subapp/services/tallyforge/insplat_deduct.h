// The automatic deduction of downloaded health insurance policies ("自动扣除"):
// each chosen policy that passes its checks raises QTSYJKBX of its payee's
// income rows of one income item, the rows' tax is computed again, and a
// schedule record SYJKBXMXB (SJLY 0) is written, all in one transaction.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_items.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/tallyforge/insplat_exchange.h"

namespace tallyforge::insplat {

struct DeductResult {
    int passed = 0;
    int failed = 0;
    // "自动扣除结果信息" with one block per failed policy and the summary.
    std::string report;
};

// chosen: policies of the current company's download of the month (matched
// to the stored rows by LSID and SYSBM, so that the taxpayer ids filled
// just before are used). 0 when the deduction was written (also when no
// policy passed), -1 with message otherwise (its error number in code).
int ImportToDKDJ(const std::vector<ZbxPolicy>& chosen, const std::string& sdxm, DeductResult& result,
                 std::string& message, int* code = nullptr);

// The manager that serves the income item and its rows of the month; both
// stay null when none serves it. 0, or -1 with the manager's message (and
// its error number in code).
int LoadMonthIncomeRows(const std::string& sdxm, const std::string& month, svc::Ref<svc::ITaxItemManager>& manager,
                        svc::Ref<svc::ITaxItems>& rows, std::string& message, int* code = nullptr);

// Saves the deduction's changed income rows of one income item (its name
// sdxmName for the message). The save reports a row it could not write
// instead of failing; such a row fails the deduction too, or its record
// would stand for an amount the income row does not carry. 0, or -1 with
// the message (its error number in code).
int SaveDeductedIncomeRows(svc::ITaxItemManager* manager, svc::ITaxItems* save, const std::string& sdxmName,
                           std::string& message, int* code);

}  // namespace tallyforge::insplat
