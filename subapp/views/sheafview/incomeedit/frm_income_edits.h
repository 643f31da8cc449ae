// The fifteen dialog kinds of the income lists: each decides which income
// items its dialog offers and adds a few rules of its own.
#pragma once
#include <memory>

#include "subapp/views/sheafview/incomeedit/frm_income_edit_base.h"

namespace sheafview {

// A new dialog of the kind, its creation step run.
std::unique_ptr<TFrmIncomeEditBase> CreateIncomeEditDialog(TIncomeEditKind kind, QWidget* owner = nullptr);

}  // namespace sheafview
