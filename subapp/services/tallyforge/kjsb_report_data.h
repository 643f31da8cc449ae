// TKJSBReportData: the withholding income tax report (SB0603) of one month
// for the declaration side: checks the month's income rows, builds the
// report rows (KJSDSBGB) from the income tables in one transaction, and
// reads the rows and their sums back.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/kjsb_report.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

// The income-item codes of the report, residents' and foreigners' items together.
const std::vector<std::string>& KjsbReportCodes();

class TKJSBReportData : public svcbase::TBusinessObject, public virtual svc::IKJSBReportData {
    SVC_CLASS(TKJSBReportData, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IKJSBReportData)
public:
    TKJSBReportData();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int CheckReportData(const std::string& bblb, const std::string& sdyf, std::vector<std::string>& withoutIncome,
                        std::vector<std::string>& errorRows, svc::IProgressView* progress) override;
    int GenerateReportData(const std::string& bblb, const std::string& sdyf, int& rowCount,
                           svc::IProgressView* progress) override;
    int LoadReportRows(const std::string& bblb, const std::string& sdyf, svc::Ref<svc::ITaxItems>& rows,
                       svc::IProgressView* progress) override;
    int GetReportTotals(const std::string& bblb, const std::string& sdyf, svc::TKJSBReportTotals& totals) override;

private:
    // The report category check; false with the message set.
    bool KnownReport(const std::string& bblb);
    int Fail(const std::string& method, const std::exception& e);

    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace tallyforge
