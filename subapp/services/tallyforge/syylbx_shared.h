// Routines the health and pension insurance managers share: taxpayers of
// one company found by identifier or document, the income tables they read,
// number cells of the import templates, month steps and the GBK report file.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/column_infos.h"
#include "contracts/services/error_info.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

namespace tallyforge {

// Taxpayers of a company as records (identifier, document, name, staff
// number), cached for the life of one operation.
class InsureNsrFinder {
public:
    // Empty when the company has no taxpayer of that identifier.
    svc::Ref<svc::INsrItem> ById(int kjywrid, const std::string& nsrid);
    svc::Ref<svc::INsrItem> ByDocument(int kjywrid, const std::string& zzlx, const std::string& zzhm);
    // NSRZT of the taxpayer's record valid in the month; -1 when there is none.
    int StatusIn(int kjywrid, const std::string& nsrid, const std::string& month);

private:
    svc::Ref<svc::INsrItem> Load(const std::string& where, const std::vector<std::string>& keys, int kjywrid);
    std::map<std::pair<int, std::string>, svc::Ref<svc::INsrItem>> byId_;
};

// The income tables whose rows carry the insurance columns; a table name
// from outside is accepted only when it is one of them.
const std::vector<std::string>& InsureIncomeTables();
bool InsureIsIncomeTable(const std::string& table);

// The month "YYYYMM" moved by delta months; "" when the text is no month.
std::string InsureMonthShift(const std::string& month, int delta);
// The annual period year of an income month: its own year in December, else the year before.
std::string InsureAnnualYear(const std::string& month);

// A cell of an amount column: true when, without line feeds and trimmed, it
// holds only digits and points (an empty cell counts).
bool InsureIsPlainNumber(const std::string& text);
// The cell as money with two decimals (half up); 0 when empty.
winsys::Currency InsureCellMoney(const std::string& text);


// Saves the filled export workbook and closes the progress view: 0 with
// "导出成功！", or -1 with why the file could not be written (the clerk must
// not be told the file is there when it is not).
int InsureSaveExport(svc::IExcelService* excel, const std::string& fileName, svc::IProgressView* pv,
                     svc::IErrorInfo* error);

// The data set of a printed list: the row number "XH", then one field per
// named column of the list (money columns as numbers). text(row, prop)
// answers a field's printed text; null when the set cannot be made.
svc::Ref<svc::IMemDataSet> InsurePrintDataSet(svc::IColumnInfos* columns, int rowCount,
                                              const std::function<std::string(int row, const std::string& prop)>& text);

// Hands a printed list to the report printer with its period (day texts)
// and the withholding agent; false with the printer's message.
bool InsurePrintReport(svc::IMemDataSet* data, const std::string& periodFrom, const std::string& periodTo,
                       const std::string& layoutName, const std::string& printerSet, std::string& message);

}  // namespace tallyforge
