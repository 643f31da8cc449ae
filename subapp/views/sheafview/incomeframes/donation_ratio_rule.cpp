// The donation-ratio rule shared by the non-wage income frames.
#include "subapp/views/sheafview/incomeframes/donation_ratio_rule.h"

#include <QSignalBlocker>
#include <stdexcept>

#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/incomeframes/field_sheet.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview::incomeframes {

void TDonationRatioRule::WriteRatioList(svc::ITaxItem* row, viewfw::TITSComboBox* list, viewfw::TITSEdit* zykcjze) {
    if (!row || !list) return;
    auto dict = svcbase::GetYXLZJZECodeDict();
    if (!dict) throw std::runtime_error("允许列支的捐赠比例字典不可用。");
    {
        // Clearing and refilling change the selection several times. Unheld, those signals could
        // have a handler store a passing position in the row before its code is looked up below.
        const QSignalBlocker hold(list);
        list->clear();
        list->addItems(nsredit::ListLines(dict->GetNameList()));
        const int at = dict->IndexOfCode(std::to_string(row->GetYXLZJZBL()));
        // A code not in the dictionary gives -1 and selects the first entry, which also leaves
        // ZYKCJZE locked.
        list->SetItemIndex(at < 0 ? 0 : at);
    }
    TFieldSheet::SetEditable(zykcjze, list->ItemIndex() == kMixedRatio);
}

void TDonationRatioRule::ReadRatioList(svc::ITaxItem* row, viewfw::TITSComboBox* list) {
    if (!row || !list) return;
    // The position is stored as the code, so the dictionary's codes must run 0, 1, 2 in list order
    // for WriteRatioList to select the same entry again.
    row->SetYXLZJZBL(list->ItemIndex());
}

bool TDonationRatioRule::BeforeRecompute(svc::ITaxItem* row, viewfw::TITSEdit* zykcjze) {
    if (!row) return false;
    TFieldSheet::SetEditable(zykcjze, row->GetYXLZJZBL() == kMixedRatio);
    return true;
}

}  // namespace sheafview::incomeframes
