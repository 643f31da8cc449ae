// The entry through which the income lists open the income edit dialog:
// one of the fifteen dialog kinds (which income items the dialog offers and
// the kind's own rules), the list's manager, the list's row for editing or
// browsing, and the edit mode. The dialog works on its own row that takes
// over the list row's values, saves through the manager, tells the list
// after each save (OnSaved) and asks it for the previous or next row
// (OnNavigate).
#pragma once
#include <QWidget>
#include <functional>
#include <string>

#include "contracts/services/tax_item.h"
#include "contracts/services/tax_service.h"

namespace sheafview {

// Edit modes of the dialog and its frames.
inline constexpr int kIncomeEditAdd = 0;
inline constexpr int kIncomeEditModify = 1;
inline constexpr int kIncomeEditBrowse = -1;        // previous / next, read-only
inline constexpr int kIncomeEditBrowseNoSave = 2;   // no save button

// The dialog kinds, one per income list.
enum class TIncomeEditKind {
    Normal,           // TfrmNormalIncomeEdit, 0101
    ForigenNormal,    // TfrmForigenNormalIncomeEdit, 0102
    Prize,            // TfrmPrizeIncomeEdit, 0103
    ForigenPrize,     // TfrmForigenPrizeIncomeEdit, 0104
    Year,             // TfrmYearIncomeEdit, 0106
    Leave,            // TfrmLeaveIncomeEdit, 0107
    EarlyRetire,      // TfrmEarlyRetireIncomeEdit, 0111
    Fire,             // TfrmFireIncomeEdit, 0108
    Stock,            // TfrmStockIncomeEdit, 0109
    Annuity,          // TfrmAnnuityIncomeEdit, 0110
    UnNormal,         // TfrmUnNormalIncomeEdit, the non-wage incomes
    LimitStock,       // TfrmLimitStockIncomeEdit, 0904
    Annuitant,        // TfrmAnnuitantIncomeEdit, 0112 and 0113
    Chinese,          // TfrmChineseIncomeEdit, withholding report, residents
    Foreigner,        // TfrmForeignerIncomeEdit, withholding report, foreigners
};

// The class name of a kind ("TfrmNormalIncomeEdit" ...), and back (false for
// an unknown name).
std::string IncomeEditKindName(TIncomeEditKind kind);
bool IncomeEditKindByName(const std::string& name, TIncomeEditKind& kind);

// Moves the list to the next (true) or previous row and answers it, and
// whether it is now at the last or the first row.
using TIncomeNavigateEvent =
    std::function<void(bool next, svc::Ref<svc::ITaxItem>& row, bool& atLast, bool& atFirst)>;
// After a successful save: 0 after an insert, 1 after an update.
using TIncomeSavedEvent = std::function<void(int kind)>;

struct TIncomeEditRequest {
    TIncomeEditKind kind = TIncomeEditKind::Normal;
    svc::Ref<svc::ITaxItemManager> manager;
    svc::Ref<svc::ITaxItem> listRow;   // empty for adding
    int mode = kIncomeEditAdd;
    TIncomeNavigateEvent onNavigate;   // editing and browsing only
    TIncomeSavedEvent onSaved;
    QWidget* owner = nullptr;
};

// Runs the dialog modally; true when at least one save succeeded.
bool ExecuteIncomeEdit(const TIncomeEditRequest& request);

}  // namespace sheafview
