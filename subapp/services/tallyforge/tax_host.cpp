// The shared host routines of the income items: rounding, amount and month
// texts, month boundaries and the platform's region and run mode.
#include "subapp/services/tallyforge/tax_host.h"

#include <exception>
#include <stdexcept>

#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace tallyforge {

namespace {

bool TaxParseMonth(const std::string& month, int& year, int& mon) {
    if (month.size() != 6) return false;
    for (char c : month)
        if (c < '0' || c > '9') return false;
    year = std::stoi(month.substr(0, 4));
    mon = std::stoi(month.substr(4, 2));
    return year >= 1 && mon >= 1 && mon <= 12;
}

}  // namespace

winsys::Currency TaxRoundTo(int digits, winsys::Currency value) { return value.RoundTo(digits, kTaxRounding); }

std::string TaxFormatAmount(int digits, winsys::Currency value) { return value.ToString(digits, kTaxRounding); }

svcbase::TDateTime TaxFirstDayOfMonth(const std::string& month) {
    int y = 0, m = 0;
    if (!TaxParseMonth(month, y, m)) throw std::invalid_argument("[" + month + "]不是正确的所得月份。");
    return svcbase::EncodeDate(y, m, 1);
}

svcbase::TDateTime TaxLastDayOfMonth(const std::string& month) {
    int y = 0, m = 0;
    if (!TaxParseMonth(month, y, m)) throw std::invalid_argument("[" + month + "]不是正确的所得月份。");
    return m == 12 ? svcbase::EncodeDate(y + 1, 1, 1) - 1 : svcbase::EncodeDate(y, m + 1, 1) - 1;
}

std::string TaxFormatMonth(const std::string& month, const std::string& pattern) {
    int y = 0, m = 0;
    if (!TaxParseMonth(month, y, m)) return {};
    return svcbase::FormatDateTime(pattern, svcbase::EncodeDate(y, m, 1));
}

std::string TaxDelimitedField(const std::string& text, int index, char delimiter) {
    auto fields = winsys::Split(text, delimiter, true);
    return index >= 0 && index < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(index)] : std::string();
}

std::string GetPrevYear(const std::string& year) {
    if (year.size() != 4) return {};
    for (char c : year)
        if (c < '0' || c > '9') return {};
    int y = std::stoi(year) - 1;
    if (y < 1) return {};
    std::string out = std::to_string(y);
    return std::string(4 - out.size(), '0') + out;
}

std::string TaxProvinceCode() {
    try {
        if (auto pm = globalvars::GetPlatformManager()) return pm->GetRegionCode().substr(0, 2);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TaxProvinceCode]") + e.what());
    }
    return {};
}

bool TaxIsNsglMode() {
    try {
        if (auto app = globalvars::GetSubAppInfo()) return app->GetSFNSGLRJ();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TaxIsNsglMode]") + e.what());
    }
    return false;
}

}  // namespace tallyforge
