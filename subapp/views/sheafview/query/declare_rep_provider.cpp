// The declaration overview's rows from the declaration records and the
// income-item managers' month totals.
#include "subapp/views/sheafview/query/declare_rep_provider.h"

#include <algorithm>
#include <cmath>

#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace sheafview::query {

// Turns declaration records into the report rows of the overview, with the child rows that stand
// under a withholding report, and publishes a row's fields by name. Loading empties the rows,
// filters the records by kind and month, and builds one row per record left; the manager found for
// the report code is kept in the row. The sorted load does the same and then orders the report
// rows, whose children move with them. Children are complete before their report joins the list.
const svcbase::PropList& TDeclareRepShowData::StaticProps() {
    static const auto list = svcbase::DeriveProps<TDeclareRepShowData>(Inherited::StaticProps(), [](auto& b) {
        b.String("SBSJ", &TDeclareRepShowData::SBSJ)
            .String("BBMC", &TDeclareRepShowData::BBMC)
            .String("BBLB", &TDeclareRepShowData::BBLB)
            .String("SDYF", &TDeclareRepShowData::SDYF)
            .Money("SRE", &TDeclareRepShowData::SRE)
            .Money("SE", &TDeclareRepShowData::SE)
            .Integer("NSRS", &TDeclareRepShowData::NSRS)
            .String("BBZT", &TDeclareRepShowData::BBZT)
            .String("SBLX", &TDeclareRepShowData::SBLX);
    });
    return list;
}

std::string DeclareTypeText(int sblx) {
    switch (sblx) {
        case 0: return "正常";
        case 1: return "更正";
        case 3: return "补录";
        // A type without a text, such as 2, gives an empty string and not an error.
        default: return {};
    }
}

std::string SendTimeText(double sbsj) {
    // NaN passes both comparisons as false, so the finite check is what keeps it from the
    // formatter.
    if (sbsj == 0 || sbsj <= svcbase::kMinDateTime || !std::isfinite(sbsj)) return {};
    return svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", sbsj);
}

bool IsListedRecord(svc::IDeclareInfo* record) {
    // A null record counts as not listed, so the caller may pass what the service returned without
    // testing it.
    if (!record || record->GetNSRC() == 0 || record->GetSBBZ() != 2) return false;
    const int fk = record->GetSBFKBZ();
    return fk == 0 || fk == 3 || fk == 5;
}

int TDeclareRepProvider::GetRowCount() const {
    int n = 0;
    // A report with three children adds 4, one without children adds 1.
    for (const auto& r : rows_) n += 1 + int(r->Items.size());
    return n;
}

void TDeclareRepProvider::LoadReports(const std::string& start, const std::string& end) {
    rows_.clear();
    // Raises "加载申报反馈信息失败！" when the records cannot be read.
    svc::Ref<svc::IDeclareInfos> records = globalvars::GetSBInfo()->GetDeclareInfos();
    // One month alone does not filter: with a start but no end every listed record is kept.
    const bool range = !start.empty() && !end.empty();
    for (int i = 0; records && i < records->GetCount(); ++i) {
        svc::Ref<svc::IDeclareInfo> record = records->GetDeclareInfo(i);
        if (!IsListedRecord(record.get())) continue;
        const std::string month = record->GetSDYF();
        // Both ends are included. Comparing as text is right because "yyyyMM" has a fixed width:
        // "202312" sorts before "202401".
        if (range && (month < start || month > end)) continue;
        AddDeclareInfo(record.get());
    }
}

namespace {

// The value a header click orders the report rows by.
struct SortValue {
    // Tells which of the two values below is compared; the other stays empty.
    bool number = false;
    winsys::Currency amount;
    std::string text;
};

// Takes the grid's field names, which partly differ from the row's own, such as "SJYNSE" for SE.
// An unknown name gives equal empty values, so the rows keep their loaded order.
SortValue SortValueOf(const TDeclareRepShowData& row, const std::string& field) {
    if (field == "ZFSRE") return {true, row.SRE, {}};
    if (field == "SJYNSE") return {true, row.SE, {}};
    if (field == "NSRS") return {true, winsys::Currency::FromInt(row.NSRS), {}};
    if (field == "BBMC") return {false, {}, row.BBMC};
    if (field == "SDYF") return {false, {}, row.SDYF};
    if (field == "SBSJ") return {false, {}, row.SBSJ};
    if (field == "SBLX") return {false, {}, row.SBLX};
    if (field == "SBJG") return {false, {}, row.BBZT};
    return {false, {}, {}};
}

}  // namespace

void TDeclareRepProvider::LoadReportsSorted(const std::string& start, const std::string& end, bool ascending,
                                            const std::string& field) {
    LoadReports(start, end);
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
        const SortValue x = SortValueOf(*a, field), y = SortValueOf(*b, field);
        // Amounts are compared as numbers; as text, 1000 would come before 200.
        const int c = x.number ? (x.amount < y.amount ? -1 : x.amount > y.amount ? 1 : 0)
                               : x.text.compare(y.text);
        // Descending order tests for greater instead of negating less. Equal rows must give false
        // in both directions, or the sort's ordering rule is broken.
        return ascending ? c < 0 : c > 0;
    });
}

void TDeclareRepProvider::AddDeclareInfo(svc::IDeclareInfo* record) {
    svc::Ref<TDeclareRepShowData> row(new TDeclareRepShowData());
    row->SBLX = DeclareTypeText(record->GetSBLX());
    row->SDYF = record->GetSDYF();
    row->BBMC = record->GetBBLBName();
    row->BBLB = record->GetBBLB();
    row->BBZT = record->GetStateText();
    row->SRE = record->GetZFSRE();
    row->NSRS = record->GetNSRS();
    row->SE = record->GetSJYNSE();
    row->SBSJ = SendTimeText(record->GetSBSJ());
    // Without the tax service the row is still listed, with no manager and no children.
    if (auto tax = svcbase::GetTaxService()) {
        if (row->BBLB == "SB0636") {
            row->Manager = tax->GetTaxXSGManager();
        } else if (row->BBLB == "SB0611") {
            row->Manager = tax->GetTaxTDHYManager();
        } else if (row->BBLB == "SB0603") {
            row->Manager = tax->GetTaxKJSBManager();
            // Called after the send time is set, because the children copy it from this row.
            AddIncomeItemRows(record, row.get());
        }
    }
    rows_.push_back(row);
}

void TDeclareRepProvider::AddIncomeItemRows(svc::IDeclareInfo* record, TDeclareRepShowData* row) {
    auto tax = svcbase::GetTaxService();
    svc::Ref<svc::ITaxItemManagers> managers = tax ? tax->GetTaxItemManagerList() : svc::Ref<svc::ITaxItemManagers>();
    svc::Ref<svc::ISBCBItems> subs = record->GetSBCBItems();
    if (!managers || !subs) return;
    // Several income items can belong to one manager, while its totals cover the whole month. A
    // manager is therefore taken once; a second child would count the same sums again.
    std::vector<svc::ITaxItemManager*> used;
    const std::string month = record->GetSDYF();
    for (int i = 0; i < subs->GetCount(); ++i) {
        svc::Ref<svc::ISBCBItem> sub = subs->GetSBCBItem(i);
        // An item without persons in the generated report was not declared
        // with it, whatever its income list holds.
        if (!sub || sub->GetRS() <= 0) continue;
        const int at = managers->IndexOfSDXM(sub->GetSDXM());
        // An item that no manager in the list handles gets no row.
        if (at < 0) continue;
        svc::Ref<svc::ITaxItemManager> m = managers->GetItem(at);
        if (!m || std::find(used.begin(), used.end(), m.get()) != used.end()) continue;
        used.push_back(m.get());
        // The report code is left empty here, and that is what marks the row as a child.
        svc::Ref<TDeclareRepShowData> child(new TDeclareRepShowData());
        child->BBMC = m->GetManagerName();
        child->SDYF = month;
        child->SBSJ = row->SBSJ;
        child->Manager = m;
        winsys::Currency sre, se;
        int rs = 0;
        // The totals come from the manager for the record's month, not from the record, so they
        // can differ from the report row's sums.
        m->GetTotalSRE(month, sre, "SBQry=1;");
        m->GetTotalSJYNSE(month, se, "");
        m->GetTotalRS(month, rs, "");
        child->SRE = sre;
        child->SE = se;
        child->NSRS = rs;
        row->Items.push_back(child);
    }
}

}  // namespace sheafview::query
