// The detail dialogs the income edit frames open from their "请录入明细"
// buttons. Each is modal, works on the frame's row, changes it only when
// the user confirms, and answers true then. A row whose taxpayer has no
// document type is refused by the frames before they open one.
#pragma once
#include <string>

#include "contracts/services/tax_item.h"

namespace sheafview {

// The other deductions (QT) split into annuity, health insurance,
// communication fee, pension insurance and other deductions; the title is
// titlePrefix + "其他收入明细表". Works on any row through its properties by
// name (a part the row lacks is skipped). editMode is not used.
bool ShowQTDetail(const std::string& titlePrefix, svc::ITaxItem* row, bool editable, int editMode);

// A foreigner's wages split by source and payer with the working days in
// and outside China (0102 rows); the row's SRE takes the total.
bool ShowForeignGZXJDetail(const std::string& title, svc::ITaxItem* row, bool editable, int editMode);

// A foreigner's ten tax-free allowances and their total MSSD (0102 rows),
// with the vouchers where the installation keeps them.
bool ShowForeignMSXMDetail(const std::string& title, svc::ITaxItem* row, bool editable);

}  // namespace sheafview
