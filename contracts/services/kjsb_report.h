// IKJSBReportData: the withholding income tax report (SB0603) of one income
// month as the declaration side uses it: check the month's income rows,
// build the report rows (KJSDSBGB) from them, read them and their totals.
// Tallyforge registers it with the service factory under kIID.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

namespace svc {

// The sums of the report rows of one month (current withholding agent).
struct TKJSBReportTotals {
    int RS = 0;          // distinct taxpayers
    int RowCount = 0;    // report rows
    winsys::Currency SRE;      // income
    winsys::Currency YNSSDE;   // taxable income
    winsys::Currency YNSE;     // tax payable
    winsys::Currency JMSE;     // tax reduction
    winsys::Currency YSBSE;    // tax already withheld
    winsys::Currency SJYNSE;   // tax to pay or refund
};

// Every operation works on the current withholding agent and the rows of
// the normal declaration (CBBZ of the month's declaration state). Only the
// report category "SB0603" is handled; any other answers -1 with
// "不支持的报表类别[%s]！". Results: 0 success, -1 failure with the reason in
// GetLastError (number 2: the message is the path of a report file).
class IKJSBReportData : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0041BFC2-FF3C-4FB5-A9C9-194EC4EFB860}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // Checks the month's income rows of every SB0603 item manager.
    // withoutIncome: taxpayers of the month with no income row, as
    // "姓名(证照号码)" lines; errorRows: rows that fail their manager's
    // verification, as "[所得项目]姓名(证照号码)：原因" lines. -1 when the
    // check cannot run or a row is wrong; taxpayers without income alone
    // do not fail it.
    virtual int CheckReportData(const std::string& bblb, const std::string& sdyf,
                                std::vector<std::string>& withoutIncome, std::vector<std::string>& errorRows,
                                IProgressView* progress) = 0;
    // Replaces the month's report rows by one row per income row of every
    // SB0603 item manager, all in one transaction (joins an open one).
    // rowCount: the rows written.
    virtual int GenerateReportData(const std::string& bblb, const std::string& sdyf, int& rowCount,
                                   IProgressView* progress) = 0;
    // The month's report rows (ITaxItemKJSB), ordered by taxpayer and code.
    virtual int LoadReportRows(const std::string& bblb, const std::string& sdyf, Ref<ITaxItems>& rows,
                               IProgressView* progress) = 0;
    // The sums of the month's report rows as stored.
    virtual int GetReportTotals(const std::string& bblb, const std::string& sdyf, TKJSBReportTotals& totals) = 0;
};

}  // namespace svc
