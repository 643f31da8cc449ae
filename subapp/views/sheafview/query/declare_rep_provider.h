// The rows of the declaration overview query ("申报情况查询"): one row per
// declared report of the company, and under a withholding report one child
// row per income-item manager that took part in it, with that manager's own
// totals of the month. Only records that were sent and not refused count.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/declare_info.h"
#include "contracts/services/tax_service.h"
#include "platform/winsys/money.h"
#include "subapp/services/svcbase/business_object.h"

namespace sheafview::query {

class TDeclareRepShowData : public svcbase::TBusinessObject {
    SVC_CLASS(TDeclareRepShowData, svcbase::TBusinessObject)
public:
    // The manager whose data the row stands for; empty for report kinds
    // without one (the dividend report).
    svc::Ref<svc::ITaxItemManager> Manager;
    std::string SBSJ;   // "yyyy-mm-dd hh:mm:ss", empty when never sent
    std::string BBMC;
    std::string BBLB;   // empty on child rows
    std::string SDYF;   // "yyyyMM"
    std::vector<svc::Ref<TDeclareRepShowData>> Items;
    winsys::Currency SRE;
    winsys::Currency SE;
    int NSRS = 0;
    std::string BBZT;   // report rows only
    std::string SBLX;   // report rows only
    bool IsChild() const { return BBLB.empty(); }
};

// The declaration type text of a record's type: 0 "正常", 1 "更正", 3 "补录".
std::string DeclareTypeText(int sblx);
// A record's send time as "yyyy-mm-dd hh:mm:ss"; empty for 0 or the minimum.
std::string SendTimeText(double sbsj);
// True when the record is listed: person-times, declared, and its feedback
// is none yet (0), accepted (3) or being processed (5).
bool IsListedRecord(svc::IDeclareInfo* record);

class TDeclareRepProvider {
public:
    int GetCount() const { return int(rows_.size()); }
    TDeclareRepShowData* GetItem(int index) const { return rows_.at(size_t(index)).get(); }
    // Report rows plus their child rows.
    int GetRowCount() const;
    // Reads the declaration service's records; both months "yyyyMM" or
    // either empty for no month filter. The rows are emptied first, so a
    // load that throws leaves none.
    void LoadReports(const std::string& start, const std::string& end);
    // The same, ordered by the grid's field (ascending or not); records of
    // equal value keep the service's order. The service's own list is left
    // in its order for its other users.
    void LoadReportsSorted(const std::string& start, const std::string& end, bool ascending,
                           const std::string& field);
    void Clear() { rows_.clear(); }

private:
    void AddDeclareInfo(svc::IDeclareInfo* record);
    void AddIncomeItemRows(svc::IDeclareInfo* record, TDeclareRepShowData* row);

    std::vector<svc::Ref<TDeclareRepShowData>> rows_;
};

}  // namespace sheafview::query
