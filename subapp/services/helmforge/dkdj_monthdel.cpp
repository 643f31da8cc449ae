// The withholding-system manager's deletion of a month's declaration data:
// every income-item manager drops the month's rows, then the declaration
// record goes, all in one transaction, with the sub-application moved to the
// record's month while it runs. A month the tax office may hold is refused
// before anything of it is touched.
#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/declare_hold.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/owned_transaction.h"

namespace helmforge {
namespace {

// The deletion parameters the income-item managers take.
std::string MonthDelParams(const std::string& month) {
    return globalvars::GetBaseFuncs()->SetParamValue("SAVETYPE=CANCELFFYF;", "DELSDYF", month);
}

// Asks one manager to drop the month's rows; false with its errors copied.
bool MonthDelRows(svc::ITaxItemManager* m, const std::string& params, svc::IProgressView* view,
                  svc::IErrorInfo& error, std::set<svc::ITaxItemManager*>& done) {
    if (!m || !done.insert(m).second) return true;
    int r = m->SaveObjects(nullptr, params, view);
    if (r == 0 || r == 6) return true;
    if (auto e = m->GetLastError()) error.Assign(e.get());
    return false;
}

// A manager the report needs; its absence is the facade's error.
svc::ITaxItemManager* MonthDelNeed(const svc::Ref<svc::ITaxItemManager>& m, svc::ITaxService* tax,
                                   svc::IErrorInfo& error) {
    if (!m) {
        auto e = tax->GetLastError();
        if (e && e->GetErrorCode() != 0) error.Assign(e.get());
        else error.SetError(svc::err::kPrecondition, "税项管理服务未提供。");
    }
    return m.get();
}

// Every income-item manager of the withholding report, then the report's own.
bool MonthDelReportRows(svc::ITaxService* tax, const std::string& params, svc::IProgressView* view,
                        svc::IErrorInfo& error, std::set<svc::ITaxItemManager*>& done) {
    for (auto& m : tax->GetTaxItemManagers())
        if (!MonthDelRows(m.get(), params, view, error, done)) return false;
    if (auto fgzxj = tax->GetFGZXJManagers())
        for (int i = 0; i < fgzxj->GetCount(); ++i)
            if (!MonthDelRows(fgzxj->GetItem(i).get(), params, view, error, done)) return false;
    auto* report = MonthDelNeed(tax->GetTaxKJSBManager(), tax, error);
    return report && MonthDelRows(report, params, view, error, done);
}

// True, with the reason in error, while the tax office may hold a
// declaration of a report the deletion takes: deleted, the month could be
// declared again and the first declaration's feedback never asked.
bool MonthDelHeld(svc::IDeclareInfo* declare, bool bims, svc::IErrorInfo& error) {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("当前扣缴义务人不存在！");
    auto con = globalvars::GetDKDJConnection();
    std::vector<std::string> reports{declare->GetBBLB()};
    if (bims) reports = {"SB0603", "SB0636", "SB0611"};
    auto hold = globalvars::DeclareHold::None;
    for (const auto& report : reports)
        hold = std::max(hold, globalvars::MonthDeclareHold(con.get(), agent->GetKJYWRID(), declare->GetSDYF(), report));
    if (hold == globalvars::DeclareHold::None) return false;
    error.SetError(svc::err::kMessage, globalvars::DeclareHoldDeletionText(hold));
    return true;
}

}  // namespace

int TDKDJManager::DelDeclareDatas(svc::IDeclareInfo* declare, int, svc::IProgressView* progress) {
    return Frame("DelDeclareDatas", -1, [&] {
        Err().Clear();
        if (!declare) {
            Err().SetError(svc::err::kMessage, "申报信息不能为空！");
            return -1;
        }
        const bool bims = globalvars::GetSysConfig()->GetConnectedBIMS();
        if (MonthDelHeld(declare, bims, Err())) return -1;
        svc::Ref<svc::IProgressView> view = svcbase::ProgressOrDefault(progress);
        auto con = globalvars::GetDKDJConnection();
        svcbase::TOwnedTransaction tx(con.get(), "TDKDJManager.DelDeclareDatas");
        view->Show("正在删除申报数据，请稍候...", 100, "进度");
        int r = -1;
        try {
            r = bims ? DoDelBIMSDeclareDatas(declare, view.get()) : DoDelDeclareDatas(declare, view.get());
        } catch (...) {
            view->Close();
            throw;
        }
        view->Close();
        if (r != 0) return -1;   // the transaction rolls back when it leaves
        tx.Commit();
        return 0;
    });
}

int TDKDJManager::DoDelDeclareDatas(svc::IDeclareInfo* declare, svc::IProgressView* view) {
    auto sb = globalvars::GetSBInfo();
    const std::string curMonth = sb->GetSDYF();
    auto cur = sb->GetCurDeclareInfo();
    const std::string curReport = cur ? cur->GetBBLB() : "SB0603";
    const std::string month = declare->GetSDYF(), report = declare->GetBBLB();
    // Moved to the record's month whenever that month is another one, so the
    // month's own declaration state rules the deletion.
    const bool switched = month != curMonth;
    if (switched && SetSDYF(month, report, view, "") != 0) return -1;
    int result = -1;
    try {
        const std::string params = MonthDelParams(month);
        auto tax = GetTaxService();
        std::set<svc::ITaxItemManager*> done;
        bool ok = false;
        if (report == "SB0603") {
            ok = MonthDelReportRows(tax.get(), params, view, Err(), done);
        } else if (report == "SB0636") {
            auto* m = MonthDelNeed(tax->GetTaxXSGManager(), tax.get(), Err());
            ok = m && MonthDelRows(m, params, view, Err(), done);
        } else if (report == "SB0611") {
            auto* m = MonthDelNeed(tax->GetTaxTDHYManager(), tax.get(), Err());
            ok = m && MonthDelRows(m, params, view, Err(), done);
        } else {
            Err().SetError(2001017, "不支持的报表类别[" + report + "]！");
        }
        if (ok) {
            if (sb->DelDeclareInfo(declare, true, nullptr) == 0) result = 0;
            else Err().Assign(sb->GetErrorInfo().get());
        }
    } catch (...) {
        if (switched) SetSDYF(curMonth, curReport, view, "");
        throw;
    }
    if (switched) {
        // The failure's own text stays when going back fails too.
        const int back = SetSDYF(curMonth, curReport, view, "");
        if (result == 0) return back;
    }
    return result;
}

int TDKDJManager::DoDelBIMSDeclareDatas(svc::IDeclareInfo* declare, svc::IProgressView* view) {
    auto sb = globalvars::GetSBInfo();
    const std::string curMonth = sb->GetSDYF();
    auto cur = sb->GetCurDeclareInfo();
    // Back to the current month's own record: the record's report kind may
    // have none in that month.
    const std::string curReport = cur ? cur->GetBBLB() : "SB0603";
    const std::string month = declare->GetSDYF(), report = declare->GetBBLB();
    const bool switched = month != curMonth;
    if (switched && SetSDYF(month, report, view, "") != 0) return -1;
    int result = -1;
    try {
        const std::string params = MonthDelParams(month);
        auto tax = GetTaxService();
        std::set<svc::ITaxItemManager*> done;
        bool ok = MonthDelReportRows(tax.get(), params, view, Err(), done);
        for (auto get : {&svc::ITaxService::GetTaxXSGManager, &svc::ITaxService::GetTaxTDHYManager}) {
            if (!ok) break;
            auto* m = MonthDelNeed((tax.get()->*get)(), tax.get(), Err());
            ok = m && MonthDelRows(m, params, view, Err(), done);
        }
        auto records = sb->GetDeclareInfos();
        if (ok) {
            if (auto r = records->FindDeclareInfo(month, "SB0603")) {
                r->Reset();
                if (sb->SaveDeclareInfo(r.get(), true, nullptr) != 0) {
                    Err().Assign(sb->GetErrorInfo().get());
                    ok = false;
                } else if (sb->DelDeclareInfo(r.get(), true, nullptr) != 0) {
                    Err().Assign(sb->GetErrorInfo().get());
                    ok = false;
                }
            }
        }
        for (const char* other : {"SB0636", "SB0611"}) {
            if (!ok) break;
            if (auto r = records->FindDeclareInfo(month, other); r && sb->DelDeclareInfo(r.get(), true, nullptr) != 0) {
                Err().Assign(sb->GetErrorInfo().get());
                ok = false;
            }
        }
        if (ok) result = 0;
    } catch (...) {
        if (switched) SetSDYF(curMonth, curReport, view, "");
        throw;
    }
    if (switched) {
        const int back = SetSDYF(curMonth, curReport, view, "");
        if (result == 0) return back;
    }
    return result;
}

}  // namespace helmforge
