// The donation-ratio rule of the non-wage income frames: the ratio list
// (YXLZJZBL) shows the donation-ratio dictionary's captions and stores the
// chosen position; the deductible donation (ZYKCJZE) is typed only under
// "混合" and is the row's own figure under any other ratio.
#pragma once
#include "contracts/services/tax_item.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"

namespace sheafview::incomeframes {

// The position of "混合" in the ratio list, which is also its code.
inline constexpr int kMixedRatio = 2;

class TDonationRatioRule {
public:
    // Writing the list (its change signal held meanwhile): the captions in
    // dictionary order, the row's code selected (the first when unknown),
    // then ZYKCJZE set by the selection. Nothing without a row.
    static void WriteRatioList(svc::ITaxItem* row, viewfw::TITSComboBox* list, viewfw::TITSEdit* zykcjze);
    // Reading the list: the row's YXLZJZBL becomes the selected position.
    static void ReadRatioList(svc::ITaxItem* row, viewfw::TITSComboBox* list);
    // Before a change is recomputed: ZYKCJZE editable exactly under the
    // mixed ratio the row holds; false without a row (nothing to show).
    static bool BeforeRecompute(svc::ITaxItem* row, viewfw::TITSEdit* zykcjze);
};

}  // namespace sheafview::incomeframes
