// Small routines the query and statistics views share: the record of a
// function's use, the month lists of the condition boxes, texts of months
// and amounts, and the host's services.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "contracts/services/base_funcs.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

class QComboBox;

namespace sheafview::query {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

inline constexpr char kSelectPrompt[] = "－请选择－";

svc::Ref<svc::IUIService> QueryUI();
svc::Ref<svc::IBaseFuncs> QueryFuncs();
// A fresh workbook of the host's Excel service; raises when none can be made.
svc::Ref<svc::IExcelService> NewQueryExcel();

// Records the use of a query function under its ten-digit code; the text
// gets "Brisavel-个税纳管-" in front in the tax-management mode. A missing
// recorder is logged and the view goes on.
void RecordQueryUse(const char* code, const std::string& text);

// The months with declaration records, newest first, as "yyyyMM".
std::vector<std::string> DeclaredMonths();
// "yyyyMM" in the mask ("yyyy年MM月", "yyyy-mm"); the text as it is when it
// is no month.
std::string MonthIn(const std::string& month, const char* mask);
// Fills a month box with the prompt and the months in the mask and selects
// the declaration service's current month (no entry when it is not listed,
// the prompt when there is no month).
void FillMonthBox(QComboBox* box, const std::vector<std::string>& months, const char* mask);
// An amount with two decimals, and in yuan as a number for a workbook.
std::string AmountText(winsys::Currency value);
inline double Yuan(winsys::Currency value) { return value.ToDouble(); }
// The same text made safe as a file name: path separators, characters
// that file systems refuse, control characters and leading dots become "_".
std::string SafeFileName(const std::string& name);

}  // namespace sheafview::query
