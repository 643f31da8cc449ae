// The annuity managers: registration of codes "0110", "0112" and "0113",
// the employee filter, early-year periods, one row per taxpayer and month,
// the wage figures of the month, the refusal of a receipt beside a deducted
// annuity, and the copy of receipts from an earlier month.
#include "subapp/services/tallyforge/annuity_manager.h"

#include <exception>

#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/tax_item_wage.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/annuity_item.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {
namespace {

using winsys::Currency;

TaxItemFamily<TTaxItemQYNJ, TTaxQYNJManager> gQYNJFamily("0110");
TaxItemFamily<TTaxItemQYNJLQ, TTaxNJLQManager> gQYNJLQFamily("0112");
// Codes "0112" and "0113" are paired with the same manager class and differ only in the row class,
// so a change in TTaxNJLQManager affects both kinds of receipt.
TaxItemFamily<TTaxItemZYNJLQ, TTaxNJLQManager> gZYNJLQFamily("0113");
svcbase::ServiceUnit<svc::ITaxQYNJManager, TTaxQYNJManager> gQYNJManagerUnit;
svcbase::ServiceUnit<svc::ITaxNJLQManager, TTaxNJLQManager> gNJLQManagerUnit;

// The year stays text and is compared as text below. That orders correctly because it has four
// digits, as in "2009" < "2010".
std::string AnmYear(double d) { return svcbase::FormatDateTime("yyyy", d); }
std::string AnmDate(double d) { return svcbase::FormatDateTime("yyyy-MM-dd", d); }

// The employee filter both stock options and the employer's annuity apply.
int AnmFilterEmployee(svc::IErrorInfo* error, svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    // SFGY is read from the change record of the given month, not from the taxpayer itself, so the
    // same person can pass for one month and be refused for another.
    auto bd = nsr->GetNsrBDItems();
    auto record = bd ? bd->ItemOfSDYF(month) : svc::Ref<svc::INsrBDItem>();
    // A month without a record is an error, not a pass. fieldName is left as it came, because
    // there is no field to point at.
    if (!record) {
        error->SetErrorFmt(2002050, "未找到纳税人[%s]的[%s]月份的变动信息。", {nsr->GetNSRID(), month});
        return -1;
    }
    if (record->GetSFGY()) return 0;
    // The field name is set only on this refusal, so the caller can tell it from a missing record,
    // which also returns -1.
    fieldName = "SFGY";
    error->SetError(2002027, "纳税人需为[雇员]。");
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- 0110

const svcbase::PropList& TTaxQYNJManager::StaticProps() { return Inherited::StaticProps(); }

TTaxQYNJManager::TTaxQYNJManager() {
    ItemClass = svc::ClassOf<TTaxItemQYNJ>();
    SetSDXMList("0110");
}

// The name comes from the code dictionary. An empty entry or an exception there falls back to the
// fixed caption, so callers get a usable name either way.
std::string TTaxQYNJManager::GetSDXMName() {
    try {
        std::string name = svcbase::GetSDXMCodeDict()->CodeToName("0110");
        return name.empty() ? GetCaption() : name;
    } catch (const std::exception&) {
        return GetCaption();
    }
}

int TTaxQYNJManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxQYNJManager.DoFilterNsr");
    try {
        // An empty month means the manager's current income month. It is resolved once so that the
        // base filter and the employee filter judge the same month.
        const std::string m = month.empty() ? CurSdyf() : month;
        if (TTaxItemManager::DoFilterNsr(nsr, fieldName, m) != 0) return -1;
        // The helper writes into this manager's LastError, so its refusal reaches the caller in
        // the same place as one from the base filter.
        return AnmFilterEmployee(LastError.get(), nsr, fieldName, m);
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

int TTaxQYNJManager::DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) {
    svcbase::MethodTrace trace("TTaxQYNJManager.DoNewTaxItem");
    try {
        if (TTaxItemManager::DoNewTaxItem(item, code) != 0) return -1;
        // A row of an income month up to 2011 declares the whole previous year.
        const std::string month = item->GetSDYF();
        // Income month "201103" gives "2010", and the period becomes 2010-01-01 to 2010-12-31.
        // Month "201201" gives "2011", and the period set by the base method stays.
        const std::string previous = GetPrevYear(month.substr(0, 4));
        if (previous <= "2010") {
            item->SetQSRQ(svcbase::StrToDateEx(previous + "-01-01"));
            item->SetZZRQ(svcbase::StrToDateEx(previous + "-12-31"));
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoNewTaxItem", e);
    }
}

int TTaxQYNJManager::DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) {
    svcbase::MethodTrace trace("TTaxQYNJManager.DoVerifyObject");
    try {
        // The base checks run first and their non-zero result is passed on unchanged, so the query
        // below runs only for a row that has passed them.
        if (int r = TTaxItemManager::DoVerifyObject(item, propName, params); r != 0) return r;
        // Only an insert is checked for duplicates. A row saved again is already in the table and
        // would be found as its own duplicate.
        if (item->GetTagParam(kTaxTagSaveType) != "INSERT") return 0;
        // One row of a period from 2010 on per taxpayer and income month;
        // early-year rows only differ by their period.
        std::string sql = "SELECT 1 FROM QYNJB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND ";
        // The parameters are bound by position: these three match the fixed part of the text, and
        // each branch below must append its values in the order of its own question marks.
        dormath::Params p{static_cast<int64_t>(CurKjywrid()), item->GetNSRID(), CurSdyf()};
        // The end of the period picks the rule. Rows for 2008 and for 2009 can stand side by side
        // in one income month, while a second row with the same start and end is refused.
        if (AnmYear(item->GetZZRQ()) < "2010") {
            sql += "QSRQ=? AND ZZRQ=?";
            p.emplace_back(AnmDate(item->GetQSRQ()));
            p.emplace_back(AnmDate(item->GetZZRQ()));
        } else {
            sql += "QSRQ>?";
            p.emplace_back(std::string("2009-12-31"));
        }
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, std::move(p))) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        // The query selects a constant, so the presence of one record is the whole answer and no
        // field is read.
        if (!q->Eof()) {
            LastError->SetErrorFmt(2002045, "该纳税人[%s]证照号码[%s]的本月企业年金收入明细已经录入，不能保存！",
                                   {item->GetXM(), item->GetZZHM()});
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoVerifyObject", e);
    }
}

int TTaxQYNJManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                      std::string& printerSettings, std::string& secondText, std::string& templateFile) {
    // The base method fills all the output arguments first. secondText is replaced afterwards and
    // carries the path of the report layout; set earlier, it could be overwritten by the base
    // call.
    int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
    if (r != 0) return r;
    secondText = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_qynj.xml";
    return 0;
}

// The wage rows are sought first in the caller's list and then in the database. The item takes its
// figures from them, and a period that begins before 2010 also gets the year's average from QYNJB.
int TTaxQYNJManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) {
    svcbase::MethodTrace trace("TTaxQYNJManager.DoUpdateTaxItemBasicData");
    try {
        auto nsr = item->GetNsrItem();
        if (!nsr) throw std::runtime_error("纳税人信息不存在。");
        // Foreign and regular employees have separate wage managers. The chosen manager also
        // supplies wageName, which is used in the messages and tells UpdateBasicData which kind of
        // rows it receives.
        auto wageManager = nsr->GetSFJWRY() ? GetTaxWJRYGZXJManager() : GetTaxZCGZXJManager();
        if (!wageManager) throw std::runtime_error("工资薪金管理服务未提供。");
        const std::string wageName = wageManager->GetSDXMName();
        auto wages = wageManager->CreateTaxItems();
        // The two ways the wage query can fail share this message; the lambda returns -1 so that a
        // caller can return its result directly.
        auto failQuery = [&] {
            LastError->SetErrorFmt(2002035, "查询纳税人[%s]证照号码[%s]的[%s]相关信息出错。",
                                   {item->GetXM(), item->GetZZHM(), wageName});
            return -1;
        };
        // Rows are matched by taxpayer only. The month is not compared here, so the caller must
        // pass rows of the month it wants used.
        if (flag != 0 && data) {
            for (int i = 0; i < data->GetCount(); ++i) {
                auto w = data->GetTaxItem(i);
                if (w && w->GetNSRID() == item->GetNSRID()) wages->AddTaxItem(w.get());
            }
        }
        // The database is asked only when the list gave nothing for this taxpayer, so rows held by
        // the caller take precedence over stored ones.
        if (wages->GetCount() == 0) {
            auto cond = wageManager->CreateQueryCondition();
            if (!cond) return failQuery();
            cond->SetNSRID(item->GetNSRID());
            cond->SetPreciseQuery(true);
            cond->SetCBBZ(-1);
            if (wageManager->LoadObjects(wages.get(), true, cond.get(), nullptr) != 0) return failQuery();
        }
        if (wages->GetCount() == 0) {
            LastError->SetErrorFmt(2002036, "纳税人[%s]证照号码[%s]的[%s]相关信息不存在。",
                                   {item->GetXM(), item->GetZZHM(), wageName});
            return -1;
        }
        if (item->UpdateBasicData(wages.get(), wageName) != 0) {
            // The item reports its failure in its own error object. It is copied because callers
            // of the manager read the manager's LastError.
            LastError->Assign(item->GetLastError().get());
            return -1;
        }
        // The year is that of the period's start, not of the income month. From 2010 on the
        // average is not needed and DNPJYNSSDE keeps its value.
        const std::string year = AnmYear(item->GetQSRQ());
        if (year >= "2010") return 0;
        auto qynj = svc::QueryIntf<svc::ITaxItemQYNJ>(item);
        auto q = tim::Connection()->NewQuery();
        // The average covers the taxpayer's rows whose income month lies in the year the period
        // begins. For a period starting in 2009 the bounds are "200901" and "200912", both
        // included.
        const std::string sql =
            "SELECT AVG(YNSSDE) FROM QYNJB WHERE KJYWRID=? AND NSRID=? AND SDYF>=? AND SDYF<=? AND CBBZ=?";
        if (!q->OpenSQL(sql, {static_cast<int64_t>(item->GetKJYWRID()), item->GetNSRID(), year + "01", year + "12",
                              static_cast<int64_t>(item->GetCBBZ())})) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        Currency average;
        if (!q->Eof()) {
            auto v = q->GetFields()->GetField(0);
            // AVG over no rows yields one record holding NULL, so Eof alone does not show that
            // nothing was found. The average then stays zero.
            if (!v->IsNull()) average = Currency::FromDouble(v->AsFloat());
        }
        if (qynj) qynj->SetDNPJYNSSDE(average);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoUpdateTaxItemBasicData", e);
    }
}

// ---------------------------------------------------------------- 0112, 0113

const svcbase::PropList& TTaxNJLQManager::StaticProps() { return Inherited::StaticProps(); }

TTaxNJLQManager::TTaxNJLQManager() {
    ItemClass = svc::ClassOf<TTaxItemQYNJLQ>();
    SetSDXMList("0112,0113");
}

int TTaxNJLQManager::DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) {
    svcbase::MethodTrace trace("TTaxNJLQManager.DoNewTaxItem");
    try {
        if (TTaxItemManager::DoNewTaxItem(item, code) != 0) return -1;
        // New receipts start at the regular-wage table's default rate of the month.
        DefaultSL = svcbase::GetJSGSCodeDict()->GetDefaultSL("0101", item->GetSDYF()).Mul(Currency::FromInt(100));
        // SL is held in percent while the dictionary gives a fraction, hence the factor of 100
        // above: a rate of 0.2 becomes 20.
        item->SetSL(DefaultSL);
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoNewTaxItem", e);
    }
}

int TTaxNJLQManager::DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) {
    svcbase::MethodTrace trace("TTaxNJLQManager.DoVerifyObject");
    try {
        auto nsr = item->GetNsrItem();
        if (!nsr) throw std::runtime_error("纳税人信息不存在。");
        const bool foreign = nsr->GetSFJWRY();
        // A table name cannot be a bound parameter, so it is picked from two literals. It must
        // follow the same flag as wageName, or the refusal would name the wrong wage item.
        const std::string table = foreign ? "WJRYXJMXB" : "ZCGZXJMXB";
        std::string wageName = svcbase::GetSDXMCodeDict()->CodeToName(foreign ? "0102" : "0101");
        auto q = tim::Connection()->NewQuery();
        // This runs for every kind of save, not only for an insert. The month and the KJYWRID come
        // from the manager's current values, not from the item.
        if (!q->OpenSQL("SELECT QTNJ FROM " + table + " WHERE NSRID=? AND SDYF=? AND KJYWRID=?",
                        {nsr->GetNSRID(), CurSdyf(), static_cast<int64_t>(CurKjywrid())})) {
            // Without the wage rows the receipt cannot be told apart from a deducted annuity.
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        // A person may have several wage rows in the month. NULL, zero and negative amounts are
        // passed over, and the first positive one refuses the receipt.
        for (; !q->Eof(); q->Next()) {
            auto v = q->GetFields()->GetField(0);
            if (!v->IsNull() && v->AsCurrency() > Currency()) {
                LastError->SetError(svc::err::kMessage, "当前纳税人已在" + wageName +
                                                            "项目中税前扣除【其他-年金】项，不允许填写年金领取所得");
                return -1;
            }
        }
        // The base checks come last here, so the annuity refusal is reported before any field
        // error and leaves propName untouched.
        return TTaxItemManager::DoVerifyObject(item, propName, params);
    } catch (const std::exception& e) {
        return FailWith("DoVerifyObject", e);
    }
}

int TTaxNJLQManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                      std::string& printerSettings, std::string& secondText, std::string& templateFile) {
    int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
    if (r != 0) return r;
    secondText = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_njlq.xml";
    return 0;
}

// Returns 0 after a save, -1 on an error and 6 when no row is left to save. Rows are loaded from
// the source month, moved to the current month, taxed again and inserted as new ones.
int TTaxNJLQManager::DoImportFromPreMonth(const std::string& sourceMonth, int option, svc::ITaxItems* target,
                                          svc::IProgressView* progress) {
    (void)option;
    svcbase::MethodTrace trace("TTaxNJLQManager.DoImportFromPreMonth");
    // True only between Show and Close, so that the exception handler does not close a window that
    // was never opened or is already closed.
    bool shown = false;
    try {
        const std::string month = CurSdyf();
        // Months are compared as text, year first: "201212" < "201301". The current month itself
        // is refused as a source too.
        if (!(sourceMonth < month)) {
            LastError->SetErrorFmt(2002026, "不支持从[%s]所得月份数据生成[%s]所得月份明细数据。", {sourceMonth, month});
            return -1;
        }
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        auto items = CreateTaxItems();
        auto cond = CreateQueryCondition();
        // The same month at both ends narrows the range to the source month alone.
        cond->SetSDYF_Q(sourceMonth);
        cond->SetSDYF_Z(sourceMonth);
        if (LoadObjects(items.get(), true, nullptr, pv, cond.get(), false) != 0) return -1;
        const int n = items->GetCount();
        if (n == 0) {
            LastError->SetError(2002011, "没有可处理的数据！");
            return 6;
        }
        pv->Show("", n, "进度");
        shown = true;
        const double start = tim::MonthStart(month), end = tim::MonthEnd(month);
        auto nsrMgr = nsraccess::TaxNsrManager();
        if (!nsrMgr) throw std::runtime_error("纳税人管理服务未提供。");
        auto all = nsrMgr->GetAllNsrItems();
        auto zzlx = svcbase::GetZZLXCodeDict();
        std::string refusals;
        int failed = 0;
        // The loop runs backwards because rows are deleted on the way: a deletion shifts only rows
        // already handled. With n = 3 the first pass has i = 2 and shows position 0 and "1/3".
        for (int i = n - 1; i >= 0; --i) {
            pv->SetPosition(n - 1 - i);
            pv->SetCaption(svcbase::Format("正在重新算税[%d/%d]", n - i, n));
            auto item = items->GetTaxItem(i);
            // A missing taxpayer list counts like an unknown taxpayer: the index is -1 and the row
            // is dropped without being counted as failed.
            int at = all ? all->IndexOfNSRID(item->GetNSRID()) : -1;
            if (at < 0) {
                items->Delete(i);   // the taxpayer left the loaded taxpayers
                continue;
            }
            // The taxpayer, month and period must be replaced before CalcTax, or the tax would be
            // worked out from the source month's data.
            item->SetNsrItem(all->GetNsrItem(at).get());
            item->SetSDYF(month);
            item->SetQSRQ(start);
            item->SetZZRQ(end);
            item->SetKJYF(CurKjyf());
            if (item->CalcTax("") != 0) {
                // The reason is copied out before the row is deleted below, as the log and the
                // report both need it.
                std::string why = item->GetLastError()->GetErrorMsg();
                svcbase::DebugLogFmt("NSRID[%s]:%s", item->GetNSRID(), why);
                // A row computed only part way is not copied; the report names it.
                refusals += svcbase::Format("姓名[%s] 证照类型[%s] 证照号码[%s]，", item->GetXM(),
                                            zzlx->CodeToName(item->GetZZLX()), item->GetZZHM()) +
                            "重新算税失败：" + why + "\r\n";
                ++failed;
                items->Delete(i);
            }
        }
        pv->Close();
        shown = false;
        // Of 10 loaded rows, 1 without a taxpayer and 2 that fail the calculation give 7 and 2
        // here; the dropped one appears in neither count.
        std::string report = tim::kReportRule + "\r\n" + GetSDXMName() + " 复制往月信息\r\n" + tim::kReportRule + "\r\n" +
                             svcbase::Format("成功复制【%d】条，失败【%d】条", items->GetCount(), failed);
        if (failed > 0)
            report += "\r\n" + tim::kReportRule + "\r\n失败明细信息如下：\r\n" + tim::kReportRule + "\r\n" + refusals;
        // With nothing left to save, the reasons go to the report file if any row failed;
        // otherwise LastError says there was no data. Both cases return 6.
        if (items->GetCount() == 0) {
            if (failed > 0) WriteReportFile(report);
            else LastError->SetError(2002011, "没有可处理的数据！");
            return 6;
        }
        // A failed save returns at once, before the report is written or the target list is
        // touched.
        if (SaveObjects(items.get(), "SAVETYPE=INSERT;", pv) != 0) return -1;
        if (failed > 0) WriteReportFile(report);
        if (target)
            for (int i = 0; i < items->GetCount(); ++i) {
                auto item = items->GetTaxItem(i);
                // The save result is read per row from its tag, so the caller's list receives only
                // rows marked as saved, even when the call as a whole returned 0.
                if (item->GetTagParam(kTaxTagSaveResult) == "1") target->AddTaxItem(item.get());
            }
        return 0;
    } catch (const std::exception& e) {
        // pv and holder belong to the try block and are out of scope here, so only the caller's
        // own progress window can be closed.
        if (shown && progress) progress->Close();
        return FailWith("DoImportFromPreMonth", e);
    }
}

}  // namespace tallyforge
