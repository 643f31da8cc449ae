// The tax-handling information page's work: the file a medium import reads,
// the update of the withholding agent's tax-handling information (network
// download or medium import through the company manager, the agent restored
// when it fails), the nine rows of update times it shows, and the menus an
// update refreshes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "subapp/views/framework/prop_value.h"

namespace pierdeck::settings {

// The rows the page shows after an update, always these nine in this order.
inline const std::vector<std::string>& RevenueRowNames() {
    static const std::vector<std::string> names = {"所得信息", "税收协定", "国籍地区",
                                                   "平均工资", "减除费用", "商业健康保险",
                                                   "公积金上限", "证照类型", "减免事项"};
    return names;
}

struct RevenueRow {
    std::string name, previous, latest;
};

// "yyyy-MM-dd hh:nn:ss"; empty for 0 and for the smallest date.
std::string UpdateTimeText(double when);

// Fills the rows: the nine made when there are none, else both times of
// every row replaced.
void FillRevenueRows(std::vector<RevenueRow>& rows, const std::string& previous, const std::string& latest);

// The file a medium import reads: the kept path (trimmed), with ".zip"
// appended unless it ends in ".zip" in any case. Empty with the message when
// none was chosen, or when the chosen or the appended name is no file.
struct ImportFile {
    std::string file;
    std::string message;
};
ImportFile CheckImportFile(const std::string& kept);

// What the update reaches outside the agent; the page uses
// DefaultTaxInfoHost, tests give their own.
struct TaxInfoHost {
    // The company manager's update (agent, parameter text): 0, or the
    // failure with its last error in error.
    std::function<int(svc::IKjywrInfo*, const std::string& params, std::string& error)> updateCompany;
    // After a successful update: fill modes reloaded and menus refreshed.
    std::function<void(svc::IKjywrInfo*)> refreshAfterUpdate;
    std::function<void(const std::string&)> log;   // the withholding log
};
TaxInfoHost DefaultTaxInfoHost();

struct TaxInfoUpdate {
    bool ok = false;
    std::string message;                  // for the user; may be empty after an import
    std::string previous, latest;         // the update times, as shown
    bool departmentFilingChanged = false; // FBMSBBABZ differs from before
};
// download: network download, else the medium import of file.
TaxInfoUpdate UpdateTaxInfo(svc::IKjywrInfo* agent, bool download, const std::string& file, const TaxInfoHost& host);

// The menus an update refreshes: the reduction entry (dictionary in use and
// the month not corrected beyond 1) and the automatic-reporting entry.
void RefreshTaxInfoMenus(svc::IKjywrInfo* agent);

// The grid's values over business objects: a property's text, the update
// times "GXSJ" and "NEWGXSJ" empty for 0 and for the smallest date. The page
// keeps one for grids over revenue records; its own grid shows plain rows,
// so only the tests read values through it for now.
class TRevenueValueObject : public viewfw::TPropValueBase {
public:
    viewfw::TPropVariant GetPropValue(svc::IBusinessObject* row, const std::string& propName) override;
    void SetPropValue(svc::IBusinessObject*, const std::string&, const viewfw::TPropVariant&) override {}
};

}  // namespace pierdeck::settings
