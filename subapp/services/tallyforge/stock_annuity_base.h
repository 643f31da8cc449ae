// The base of the stock-option and annuity rows: the income item with the
// wage family's group of other deductions (health insurance, communication
// fees, other expenses, tax-deferred pension insurance, the exempt part of
// science rewards) and the rate list written with two decimals.
#pragma once
#include <string>

#include "subapp/services/tallyforge/tax_item.h"

namespace tallyforge {

class TStockAnnuityItemBase : public TTaxItem {
    SVC_CLASS(TStockAnnuityItemBase, TTaxItem)
public:
    TStockAnnuityItemBase();

    // The rates of the row's code in its income month, two decimals each.
    int GetSLList(std::string& list, int& selected) override;
    // Each line read as a number and written with two decimals.
    static std::string FormatRateList(const std::string& lines);

    winsys::Currency QTSYJKBX, QTTXF, QTQTFY, QTSYYLBX, KJRYXJJLMSBF;
};

}  // namespace tallyforge
