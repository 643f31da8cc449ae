// The entry of the income edit dialog and the names of its kinds.
#include <array>
#include <utility>

#include "subapp/views/sheafview/incomeedit/income_edit_dialog.h"

namespace sheafview {

namespace {

// Both lookups below scan this one table, so a kind and its name are paired in a single place. The
// length is fixed at 15: an extra entry does not compile until the count is raised, while a
// missing one would be filled with a null name, which the comparison in IncomeEditKindByName must
// never meet.
constexpr std::array<std::pair<TIncomeEditKind, const char*>, 15> kIncomeEditKindNames = {{
    {TIncomeEditKind::Normal, "TfrmNormalIncomeEdit"},
    {TIncomeEditKind::ForigenNormal, "TfrmForigenNormalIncomeEdit"},
    {TIncomeEditKind::Prize, "TfrmPrizeIncomeEdit"},
    {TIncomeEditKind::ForigenPrize, "TfrmForigenPrizeIncomeEdit"},
    {TIncomeEditKind::Year, "TfrmYearIncomeEdit"},
    {TIncomeEditKind::Leave, "TfrmLeaveIncomeEdit"},
    {TIncomeEditKind::EarlyRetire, "TfrmEarlyRetireIncomeEdit"},
    {TIncomeEditKind::Fire, "TfrmFireIncomeEdit"},
    {TIncomeEditKind::Stock, "TfrmStockIncomeEdit"},
    {TIncomeEditKind::Annuity, "TfrmAnnuityIncomeEdit"},
    {TIncomeEditKind::UnNormal, "TfrmUnNormalIncomeEdit"},
    {TIncomeEditKind::LimitStock, "TfrmLimitStockIncomeEdit"},
    {TIncomeEditKind::Annuitant, "TfrmAnnuitantIncomeEdit"},
    {TIncomeEditKind::Chinese, "TfrmChineseIncomeEdit"},
    {TIncomeEditKind::Foreigner, "TfrmForeignerIncomeEdit"},
}};

}  // namespace

std::string IncomeEditKindName(TIncomeEditKind kind) {
    for (const auto& [k, name] : kIncomeEditKindNames)
        if (k == kind) return name;
    // Reached only for a value outside the table; the caller gets an empty string.
    return {};
}

// The comparison is exact, including case. The output is written only on a match, so an unknown
// name leaves the caller's kind as it was.
bool IncomeEditKindByName(const std::string& name, TIncomeEditKind& kind) {
    for (const auto& [k, n] : kIncomeEditKindNames)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace sheafview
