// Small routines the query and statistics views share: the record of a
// function's use, the month lists of the condition boxes, texts of months
// and amounts, and the host's services.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "contracts/services/base_funcs.h"
#include "contracts/services/column_set_manager.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

class QComboBox;

namespace viewfw {
class TVSTColumn;
class TVSTGridViewer;
}  // namespace viewfw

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
// The month checks of the declaration queries' boxes (newest month first,
// the prompt at 0): both on the prompt or both on a month, the end not
// before the start; false after the message.
bool CheckMonthRange(const QComboBox* from, const QComboBox* to);
// The box's month as "yyyyMM"; empty on the prompt or without a choice.
std::string ChosenMonth(const QComboBox* box);
// An amount with two decimals, and in yuan as a number for a workbook.
std::string AmountText(winsys::Currency value);
inline double Yuan(winsys::Currency value) { return value.ToDouble(); }
// The same text made safe as a file name: path separators, characters
// that file systems refuse, control characters and leading dots become "_".
std::string SafeFileName(const std::string& name);

// The user's column set of the key over the grid's columns that have a
// property (each its own field): loaded, made the manager's current one and
// linked to the grid's columns (TVSTColumn::Data).
svc::Ref<svc::IColumnSetItems> BindColumnSet(viewfw::TVSTGridViewer* grid, const char* key);
// A header click: the column's set item takes the direction, every other
// none, and the set is saved under the key. False (logged) when the column
// has no set item.
bool SaveHeaderSort(svc::IColumnSetItems* set, viewfw::TVSTColumn* column, bool ascending, const char* key);
// The sort saved in the manager's current column set; false when none.
bool SavedSort(svc::IColumnSetItems* set, bool& ascending, std::string& field);

}  // namespace sheafview::query
