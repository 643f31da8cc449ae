// TTaxRateStatManager: the statistics by income item and tax rate. The
// declared rows of the withholding report (only months and reports sent and
// not refused) grouped by income item and rate, with person-times, income,
// deductions and reductions, taxable income and tax, and a totals row; the
// list printed through the portal's report printer or written to a
// workbook.
#include <algorithm>
#include <exception>
#include <map>

#include "contracts/services/declare_info.h"
#include "contracts/services/mem_data_set.h"
#include "contracts/services/outside_managers.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/string_list.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

// One row of the statistics: either a group of one income item at one rate, or the totals row. The
// fields are public because QueryObjects adds to them directly; readers get them through the
// interface's getters.
class TTaxRateStatItem : public svcbase::TBusinessObject, public virtual svc::ITaxRateStatItem {
    SVC_CLASS(TTaxRateStatItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxRateStatItem)
public:
    // Code is the income-item code, "|" and the rate text for a group, so two rates of one item
    // stay distinct; on the totals row it is "HJ".
    std::string Code, Name;
    // Counts report rows, not distinct people: a person with three rows in a group adds 3.
    int PersonTimes = 0;
    winsys::Currency Income, TaxableIncome, Tax;
    std::string GetCode() override { return Code; }
    std::string GetName() override { return Name; }
    int GetPersonTimes() override { return PersonTimes; }
    winsys::Currency GetIncome() override { return Income; }
    // Derived, never stored: income 5000 with taxable income 4000 gives 1000. Both operands are
    // plain sums, so the totals row's figure also equals the sum of the groups' figures.
    winsys::Currency GetDeductions() override { return Income - TaxableIncome; }
    winsys::Currency GetTaxableIncome() override { return TaxableIncome; }
    winsys::Currency GetTax() override { return Tax; }
};

const svcbase::PropList& TTaxRateStatItem::StaticProps() { return Inherited::StaticProps(); }

// The result QueryObjects hands out and the print and export methods read: the groups in order,
// the totals row last, and the month range asked for.
class TTaxRateStatItems : public svcbase::TBusinessObject, public virtual svc::ITaxRateStatItems {
    SVC_CLASS(TTaxRateStatItems, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxRateStatItems)
public:
    std::vector<svc::Ref<TTaxRateStatItem>> Rows;
    std::string First, Last;
    int GetCount() override { return int(Rows.size()); }
    svc::Ref<svc::ITaxRateStatItem> GetItem(int index) override {
        // An index out of range gives an empty reference, not an exception, so a caller that
        // doesn't stay below GetCount must test the result.
        if (index < 0 || index >= int(Rows.size())) return {};
        return svc::Ref<svc::ITaxRateStatItem>(Rows[size_t(index)].get());
    }
    std::string GetFirstMonth() override { return First; }
    std::string GetLastMonth() override { return Last; }
    // Kind 0 asks for the totals row, found purely by being last: three groups plus totals give
    // index 3. Another kind, or an empty list, gives -1. Appending anything after the totals row
    // would break this.
    int GetMarkedIndex(int kind) override { return kind == 0 && !Rows.empty() ? int(Rows.size()) - 1 : -1; }
};

const svcbase::PropList& TTaxRateStatItems::StaticProps() { return Inherited::StaticProps(); }

// Decides whether a report row counts: some declaration record must match its month and report
// category and have SBBZ 2 with SBFKBZ 0, 3 or 5. Without records nothing counts as declared.
bool RateStatDeclared(svc::IDeclareInfos* records, const std::string& month, const std::string& bblb) {
    for (int i = 0; records && i < records->GetCount(); ++i) {
        svc::Ref<svc::IDeclareInfo> r = records->GetDeclareInfo(i);
        if (!r || r->GetSDYF() != month || r->GetBBLB() != bblb || r->GetSBBZ() != 2) continue;
        // A matching record with another SBFKBZ doesn't end the search; a later record for the
        // same month and category can still qualify.
        const int fk = r->GetSBFKBZ();
        if (fk == 0 || fk == 3 || fk == 5) return true;
    }
    return false;
}

// "201801" becomes "2018年01月". Length alone decides, so text of any other size, the empty string
// included, comes back unchanged.
std::string RateStatMonthText(const std::string& m) {
    return m.size() == 6 ? m.substr(0, 4) + "年" + m.substr(4, 2) + "月" : m;
}

// Queries, prints and exports the statistics. The three operations share only error_: each clears
// it first, returns 0 on success and -1 on failure, and turns standard exceptions into an error
// text there. The list travels through the caller, so printing and exporting work on what an
// earlier query returned.
class TTaxRateStatManager : public svcbase::TBusinessObject, public virtual svc::ITaxRateStatManager {
    SVC_CLASS(TTaxRateStatManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxRateStatManager)
public:
    TTaxRateStatManager() : error_(svcbase::CreateErrorInfo()) {}

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }

    // Loads the withholding report's rows for the months first to last and folds the declared ones
    // into groups. items is assigned only at the very end, so after a failure the caller's
    // reference is what it was before. The unnamed int is ignored.
    int QueryObjects(svc::Ref<svc::ITaxRateStatItems>& items, const std::string& first, svc::IProgressView* progress,
                     int, const std::string& last) override {
        svcbase::MethodTrace trace("TTaxRateStatManager.QueryObjects");
        error_->Clear();
        try {
            auto kjsb = svcbase::GetTaxService()->GetTaxKJSBManager();
            // This text and the next one are thrown to reach the handler below, which puts the
            // general failure text in front of them.
            if (!kjsb) throw std::runtime_error("扣缴所得税报告表管理器不可用。");
            svc::Ref<svc::ITaxQueryCondition> condition = kjsb->CreateQueryCondition();
            if (!condition) throw std::runtime_error("创建查询条件失败。");
            // Must come before the two month setters: DoClear sets the month range to the current
            // income month and would overwrite first and last. CBBZ keeps the value DoClear gives
            // it.
            condition->DoClear(true);
            condition->SetSDYF_Q(first);
            condition->SetSDYF_Z(last);
            svc::Ref<svc::ITaxItems> rows = kjsb->CreateTaxItems();
            if (kjsb->LoadObjects(rows.get(), true, condition.get(), progress) != 0) {
                // The load reports its failure in the report manager's own error object; it is
                // copied because callers of this class look only at error_.
                if (auto e = kjsb->GetLastError()) error_->Assign(e.get());
                return -1;
            }
            svc::Ref<svc::IDeclareInfos> records = globalvars::GetSBInfo()->GetDeclareInfos();
            auto dict = svcbase::GetSDXMCodeDict();
            // The ordered key also fixes the order of the list: by income-item code, then by rate
            // ascending. Code 0401 at 20 and at 30 makes two neighbouring groups.
            std::map<std::pair<std::string, winsys::Currency>, svc::Ref<TTaxRateStatItem>> groups;
            for (int i = 0; rows && i < rows->GetCount(); ++i) {
                svc::Ref<svc::ITaxItem> row = rows->GetTaxItem(i);
                // Tested before the map is touched, so an item with undeclared rows only doesn't
                // leave an empty group behind.
                if (!row || !RateStatDeclared(records.get(), row->GetSDYF(), row->GetBBLB())) continue;
                // Indexing inserts an empty reference for a new key; the first row of the group
                // then creates the item and names it.
                auto& g = groups[{row->GetSDXM(), row->GetSL()}];
                if (!g) {
                    g = svc::Ref<TTaxRateStatItem>(new TTaxRateStatItem());
                    g->Code = row->GetSDXM() + "|" + row->GetSL().ToPlainString();
                    // A code the dictionary doesn't know stands in for its own name, so the row
                    // still has a label.
                    g->Name = dict->GetNameByCode(row->GetSDXM()).value_or(row->GetSDXM()) + "（税率" +
                              row->GetSL().ToPlainString() + "%）";
                }
                g->PersonTimes += 1;
                g->Income += row->GetSRE();
                g->TaxableIncome += row->GetYNSSDE();
                // Tax is net of JMSE: YNSE 1600 with JMSE 100 adds 1500.
                g->Tax += row->GetYNSE() - row->GetJMSE();
            }
            svc::Ref<TTaxRateStatItems> list(new TTaxRateStatItems());
            list->First = first;
            list->Last = last;
            svc::Ref<TTaxRateStatItem> total(new TTaxRateStatItem());
            total->Code = "HJ";
            total->Name = "合计";
            for (auto& [key, g] : groups) {
                list->Rows.push_back(g);
                // The totals are summed from the groups, not from the report rows again, so they
                // match the listed rows by construction.
                total->PersonTimes += g->PersonTimes;
                total->Income += g->Income;
                total->TaxableIncome += g->TaxableIncome;
                total->Tax += g->Tax;
            }
            // Appended last, where GetMarkedIndex expects it, and also when no row was grouped: a
            // successful query returns at least this one row, with 0 person-times.
            list->Rows.push_back(total);
            items = svc::Ref<svc::ITaxRateStatItems>(list.get());
            return 0;
        } catch (const std::exception& e) {
            trace.Fail(e.what());
            error_->SetError(svc::err::kUnexpected, std::string("查询分项目分税率统计数据失败：") + e.what());
            return -1;
        }
    }

    // Copies the list into an in-memory data set, one record per row, and passes it with the
    // heading values to the portal's report printer. The progress view isn't used.
    int PrintObjects(svc::ITaxRateStatItems* items, svc::IProgressView*) override {
        svcbase::MethodTrace trace("TTaxRateStatManager.PrintObjects");
        error_->Clear();
        try {
            if (!items || items->GetCount() == 0) {
                error_->SetError(svc::err::kMessage, "没有可以打印的统计数据！");
                return -1;
            }
            svc::Ref<svc::IMemDataSet> data = tim::Funcs()->NewMemDataSet();
            // The fields have to be defined before CreateDataSet, and the names must equal those
            // used in the SetField calls below.
            data->AddFieldDef("SM", svc::kMemFieldString, 0, 100);
            data->AddFieldDef("RS", svc::kMemFieldInteger, 0, 0);
            for (const char* f : {"SRE", "KCHJ", "YNSSDE", "SK"}) data->AddFieldDef(f, svc::kMemFieldFloat, 0, 0);
            data->CreateDataSet();
            for (int i = 0; i < items->GetCount(); ++i) {
                svc::Ref<svc::ITaxRateStatItem> r = items->GetItem(i);
                // Append and Post enclose each record. The totals row goes through as an ordinary
                // record, so the report receives it like a group.
                data->Append();
                data->SetFieldAsString("SM", r->GetName());
                data->SetFieldAsInteger("RS", r->GetPersonTimes());
                data->SetFieldAsFloat("SRE", r->GetIncome().ToDouble());
                data->SetFieldAsFloat("KCHJ", r->GetDeductions().ToDouble());
                data->SetFieldAsFloat("YNSSDE", r->GetTaxableIncome().ToDouble());
                data->SetFieldAsFloat("SK", r->GetTax().ToDouble());
                data->Post();
            }
            auto list = svcbase::GetListService();
            auto vars = list->NewStringList();
            auto agent = globalvars::GetKjywrInfo();
            // Without agent information the two keys are still passed, with empty values.
            vars->Add("kjywrmc=" + (agent ? agent->GetKJYWRMC() : std::string()));
            vars->Add("kjywrbm=" + (agent ? agent->GetKJYWRBM() : std::string()));
            vars->Add("sdyfq=" + RateStatMonthText(items->GetFirstMonth()));
            vars->Add("sdyfz=" + RateStatMonthText(items->GetLastMonth()));
            const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
            std::string message;
            if (!globalvars::GetPlatformManager()->PrintReport(reports + "rpt_fxmfsltj.rav", reports + "rpt_fxmfsltj.xml",
                                                               nullptr, message, vars.get(), data.get(),
                                                               svcbase::ModuleAppHandle(), 1, 0,
                                                               reports + "PrinterSet.xml")) {
                // The printer's own message is preferred; the general text only fills in when it
                // gave none.
                error_->SetError(svc::err::kMessage, message.empty() ? "打印失败。" : message);
                return -1;
            }
            return 0;
        } catch (const std::exception& e) {
            trace.Fail(e.what());
            error_->SetError(svc::err::kUnexpected, std::string("打印失败：") + e.what());
            return -1;
        }
    }

    // Writes the list to a workbook. A null list isn't refused: the file then holds the title, a
    // month line without months, and the captions.
    int ExportObjects(svc::ITaxRateStatItems* items, const std::string& fileName, svc::IProgressView*) override {
        svcbase::MethodTrace trace("TTaxRateStatManager.ExportObjects");
        error_->Clear();
        try {
            auto excel = globalvars::GetExcelService();
            excel->Reset();
            auto cells = excel->GetSheet()->GetCells();
            // Cell coordinates are column first, then row. Row 0 holds the title, row 1 the months
            // and row 2 the captions.
            cells->SetCellText(0, 0, "分项目分税率统计");
            cells->SetCellText(0, 1, "所得月份：" + RateStatMonthText(items ? items->GetFirstMonth() : "") + "至" +
                                         RateStatMonthText(items ? items->GetLastMonth() : ""));
            // The order here must match the columns 0 to 5 written in the loop below, and the
            // caption loop's bound of 6 must follow the array's length.
            const char* captions[] = {"税目", "纳税人数(人次)", "收入额", "扣除及减除项目合计", "应纳税所得额", "税款"};
            for (int c = 0; c < 6; ++c) cells->SetCellText(c, 2, captions[c]);
            for (int i = 0; items && i < items->GetCount(); ++i) {
                svc::Ref<svc::ITaxRateStatItem> r = items->GetItem(i);
                // Data starts below the three heading rows: item 0 goes to row 3, so four items
                // fill rows 3 to 6.
                const int row = 3 + i;
                cells->SetCellText(0, row, r->GetName());
                cells->SetCellFloat(1, row, r->GetPersonTimes());
                cells->SetCellFloat(2, row, r->GetIncome().ToDouble());
                cells->SetCellFloat(3, row, r->GetDeductions().ToDouble());
                cells->SetCellFloat(4, row, r->GetTaxableIncome().ToDouble());
                cells->SetCellFloat(5, row, r->GetTax().ToDouble());
            }
            if (!excel->SaveToFile(fileName)) {
                error_->SetError(svc::err::kMessage, "写文件失败，失败原因：" + excel->GetErrorText());
                return -1;
            }
            return 0;
        } catch (const std::exception& e) {
            trace.Fail(e.what());
            error_->SetError(svc::err::kUnexpected, std::string("导出失败：") + e.what());
            return -1;
        }
    }

private:
    // Made once in the constructor and never replaced, so a reference from GetLastError shows the
    // outcome of whichever operation ran last.
    svc::Ref<svc::IErrorInfo> error_;
};

const svcbase::PropList& TTaxRateStatManager::StaticProps() { return Inherited::StaticProps(); }

// The class sits in an unnamed namespace and can't be named elsewhere; this unit is what pairs it
// with its public interface.
svcbase::ServiceUnit<svc::ITaxRateStatManager, TTaxRateStatManager> gTaxRateStatManagerUnit;

}  // namespace

}  // namespace tallyforge
