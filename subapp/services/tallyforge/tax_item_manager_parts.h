// Routines the files of TTaxItemManager share: the services they reach, the
// report lines, parameter texts, and the income-item framework's factories
// (item lists, query conditions, the income-item registry).
#pragma once
#include <string>
#include <vector>

#include "contracts/services/base_funcs.h"
#include "contracts/services/db_mechanism.h"
#include "contracts/services/error_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

namespace tallyforge {
using svc::kTaxTagEditState;
using svc::kTaxTagIsError;
using svc::kTaxTagReadOnly;
using svc::kTaxTagSaveResult;
using svc::kTaxTagSaveType;
using svc::kTaxTagUserChange;
}  // namespace tallyforge

namespace tallyforge::tim {

// The line of 51 "=" that frames every report.
inline const std::string kReportRule(51, '=');
// Writes a report's text in GBK to a new ".~tmp" file and answers its path;
// throws when the file cannot be written.
std::string WriteReportText(const std::string& text);

// The line of a save's refused row, "纳税人[name]：reason。" with CR LF.
std::string RefusedRowLine(svc::ITaxItem* item, const std::string& reason);
// Refuses a whole batch: the refused rows' lines and the note that nothing
// of it was saved, as error 2002059 in error.
void RefuseBatch(svc::IErrorInfo* error, const std::string& lines);

svc::Ref<svc::IBaseFuncs> Funcs();        // raises when the base functions cannot be had
svc::Ref<svc::IDBMechanism> Connection(); // raises when the withholding connection is missing
// Whether the month's declaration is kept here: the sub-application was
// started by the portal, or runs on its own in the platform mode that
// declares through it ("Tavrin2").
bool DeclaresHere();
// A parameter text's value of key; empty when absent.
std::string Param(const std::string& params, const std::string& key);
bool HasParam(const std::string& params, const std::string& key);

// The progress view to use: the given one, else a silent one kept in holder.
svc::IProgressView* ProgressOr(svc::IProgressView* given, svc::Ref<svc::IProgressView>& holder);

// Text of a stored amount ("10000.5" -> Currency); 0 when it is no number.
winsys::Currency MoneyOf(const std::string& text);
// The text an amount is bound with, four decimals (Currency::ToString(4),
// what dormath::MoneyParam binds), written without printf: a save formats
// one for every amount column of every row.
std::string MoneyBindText(winsys::Currency c);
// A date text ("yyyy-MM-dd[ ...]" or "yyyyMMdd") as "YYYYMMDD"; other texts unchanged.
std::string KeyDate(const std::string& text);
// First and last day of a month "YYYYMM" as day numbers.
double MonthStart(const std::string& month);
double MonthEnd(const std::string& month);

// The framework's factories (item lists, query conditions and the registry).
svc::Ref<svc::ITaxItems> NewTaxItems(const std::string& table);
svc::Ref<svc::ITaxQueryCondition> NewTaxQueryCondition();
// The item class and manager class registered for a code; false when the
// code is not registered.
bool FindRegistered(const std::string& code, const svc::ClassRef*& itemClass, const svc::ClassRef*& managerClass);

}  // namespace tallyforge::tim
