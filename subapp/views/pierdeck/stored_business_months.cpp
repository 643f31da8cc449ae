// Declared months of a named company over the portal's registered connection.
#include "subapp/views/pierdeck/stored_business_months.h"

#include "platform/basalt/db.h"
#include "platform/winsys/text.h"

namespace pierdeck {
namespace {

// A company's records carry the identifiers of its main row and of its
// department rows; the company is known by its code (the portal's company
// code is its taxpayer number) or by the taxpayer number it keeps.
constexpr const char* kMonthsOfCompany =
    "SELECT DISTINCT SDYF FROM SBZB WHERE SBBZ<>? AND SDYF BETWEEN ? AND ? AND KJYWRID IN ("
    "SELECT KJYWRID FROM KJYWRXXB WHERE KJYWRBM=? OR NSRSBH=? "
    "UNION SELECT m.KJYWRID FROM KJYWRXXBMFB m JOIN KJYWRXXB c ON c.KJYWRBM=m.KJYWRBM "
    "WHERE c.KJYWRBM=? OR c.NSRSBH=?) ORDER BY SDYF";
constexpr int64_t kVoid = 3;

}  // namespace

bool StoredBusinessMonths(const std::string& connection, const std::string& nsrsbh, const MonthRange& range,
                          std::vector<std::string>& months, std::string& error) {
    months.clear();
    error.clear();
    const std::string company = winsys::Trim(nsrsbh);
    if (company.empty()) {
        error = "未指明纳税人识别号，无法读取申报月份";
        return false;
    }
    auto conn = basalt::GetDBConnection(connection, error);
    if (!conn) return false;
    auto q = conn->CreateQuery();
    if (!q->Open(kMonthsOfCompany, {kVoid, range.from, range.to, company, company, company, company})) {
        error = q->LastError();
        return false;
    }
    for (; !q->Eof(); q->Next()) {
        const std::string month = winsys::Trim(q->Field(0)->AsString());
        if (!month.empty()) months.push_back(month);
    }
    return true;
}

}  // namespace pierdeck
