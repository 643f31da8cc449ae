// The base of the stock-option and annuity rows: the other deductions and
// the rate list.
#include "subapp/services/tallyforge/stock_annuity_base.h"

#include <exception>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

// Adds five money fields to the income row and supplies its rate list as text. GetSLList takes the
// dictionary's lines for SDXM and SDYF, has FormatRateList rewrite them, and turns an exception
// into a recorded error and -1.
const svcbase::PropList& TStockAnnuityItemBase::StaticProps() {
    static const auto list = svcbase::DeriveProps<TStockAnnuityItemBase>(Inherited::StaticProps(), [](auto& b) {
        using T = TStockAnnuityItemBase;
        b.Money("QTSYJKBX", &T::QTSYJKBX)
            .Money("QTTXF", &T::QTTXF)
            .Money("QTQTFY", &T::QTQTFY)
            .Money("QTSYYLBX", &T::QTSYYLBX)
            .Money("KJRYXJJLMSBF", &T::KJRYXJJLMSBF);
    });
    return list;
}

TStockAnnuityItemBase::TStockAnnuityItemBase() = default;

std::string TStockAnnuityItemBase::FormatRateList(const std::string& lines) {
    std::string out;
    size_t start = 0;
    // The <= lets the piece after the last line break be read too, and an empty text passes once
    // without output. Blank lines drop out: 3, an empty line and 10 give 3.00 and 10.00, with a
    // line break between them and none at the end.
    while (start <= lines.size()) {
        size_t end = lines.find('\n', start);
        std::string line = lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        if (!line.empty()) {
            if (!out.empty()) out += "\r\n";
            out += winsys::Currency::ParseOr(line).ToString(2, winsys::Rounding::HalfUp);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

int TStockAnnuityItemBase::GetSLList(std::string& list, int& selected) {
    try {
        list = FormatRateList(svcbase::GetJSGSCodeDict()->GetSLListText(SDXM, SDYF));
        // Reached only when the list was built; on an exception selected keeps the caller's value.
        selected = 0;
        return 0;
    } catch (const std::exception& e) {
        RecordException(std::string(ClassName()) + ".GetSLList", e.what());
        return -1;
    }
}

}  // namespace tallyforge
