// Helpers of the income entry mode views.
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"

namespace sheafview::incomemodes {

std::string MonthText(const std::string& month) {
    if (month.size() != 6) return month;
    return month.substr(0, 4) + "年" + month.substr(4, 2) + "月";
}

std::string Amount2(winsys::Currency value) { return value.ToString(2); }

}  // namespace sheafview::incomemodes
