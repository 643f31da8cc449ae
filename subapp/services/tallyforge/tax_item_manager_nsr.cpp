// TTaxItemManager: which taxpayers may have an item in a month, the
// taxpayer query by filter text, the lists of taxpayers without records,
// income or tax, zero-income rows (every refused taxpayer reported) and the
// stored rows whose taxpayer no longer passes.
#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/wage_pass.h"

namespace tallyforge {

namespace {

svc::Ref<svc::ITaxNsrManager> NsrManagerOrRaise() {
    auto m = nsraccess::TaxNsrManager();
    if (!m) throw std::runtime_error("纳税人管理服务未提供。");
    return m;
}

int NsrWhole(const std::string& text) {
    try {
        return text.empty() ? 0 : std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The filter as the debug log may show it: the staff number, name and
// identity number are a person's data and appear masked.
std::string NsrFilterLogText(const std::string& filter) {
    std::string out;
    for (const std::string& pair : winsys::Split(filter, ';', false)) {
        const size_t eq = pair.find('=');
        const std::string key = winsys::Trim(pair.substr(0, eq));
        const bool personal =
            winsys::SameText(key, "GH") || winsys::SameText(key, "XM") || winsys::SameText(key, "ZZHM");
        if (eq == std::string::npos || !personal) out += pair + ";";
        else out += pair.substr(0, eq + 1) + winsys::MaskSecret(pair.substr(eq + 1)) + ";";
    }
    return out;
}

}  // namespace

int TTaxItemManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxItemManager.DoFilterNsr");
    try {
        std::string m = month.empty() ? CurSdyf() : month;
        auto bd = nsr->GetNsrBDItems();
        svc::Ref<svc::INsrBDItem> record = bd ? bd->ItemOfSDYF(m) : svc::Ref<svc::INsrBDItem>();
        if (!record) {
            LastError->SetErrorFmt(2002050, "未找到纳税人[%s]的[%s]月份的变动信息。", {nsr->GetNSRID(), m});
            return -1;
        }
        if (record->GetNSRZT() == 0) return 0;
        fieldName = "NSRZT";
        LastError->SetErrorFmt(2002023, "纳税人[%s]证照号码[%s]状态不能为[非正常]。", {nsr->GetXM(), nsr->GetZZHM()});
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

int TTaxItemManager::QueryNsrInfos(const std::string& filter, svc::INsrItems* list) {
    svcbase::MethodTrace trace("TTaxItemManager.QueryNsrInfos");
    try {
        svc::Ref<svc::INsrItems> l(list);
        int r = DoQueryNsrInfos(filter, l, false);
        return r;
    } catch (const std::exception& e) {
        return FailWith("QueryNsrInfos", e);
    }
}

int TTaxItemManager::DoQueryNsrInfos(const std::string& filter, svc::Ref<svc::INsrItems>& list, bool pump) {
    svcbase::MethodTrace trace("TTaxItemManager.DoQueryNsrInfos");
    (void)pump;
    try {
        LastError->Clear();
        auto mgr = NsrManagerOrRaise();
        if (!list) list = mgr->NewNsrItems();
        list->Clear();
        auto c = mgr->NewQueryCondition();
        c->SetPreciseQuery(tim::Param(filter, "QUERYMATCH") == "PRECISE");
        if (tim::HasParam(filter, "ADVANCE")) c->SetHasAdvOption(tim::Param(filter, "ADVANCE") == "TRUE");
        c->SetGH(tim::Param(filter, "GH"));
        c->SetXM(tim::Param(filter, "XM"));
        c->SetZZLX(tim::Param(filter, "ZZLX"));
        c->SetZZHM(tim::Param(filter, "ZZHM"));
        c->SetGJ(tim::Param(filter, "GJ"));
        c->SetNSRZT(NsrWhole(tim::Param(filter, "NSRZT")));
        if (tim::HasParam(filter, "SFGY")) c->SetSFGY(static_cast<uint8_t>(NsrWhole(tim::Param(filter, "SFGY"))));
        if (tim::HasParam(filter, "SFGDTZZ")) c->SetSFGD(static_cast<uint8_t>(NsrWhole(tim::Param(filter, "SFGDTZZ"))));
        if (tim::HasParam(filter, "SFCJLSGL"))
            c->SetSFCJLSGL(static_cast<uint8_t>(NsrWhole(tim::Param(filter, "SFCJLSGL"))));
        if (tim::HasParam(filter, "SFWJR")) c->SetSFJWRY(static_cast<uint8_t>(NsrWhole(tim::Param(filter, "SFWJR"))));
        svcbase::DebugLog("纳税人过滤条件:" + NsrFilterLogText(filter));
        if (mgr->LoadObjects(list.get(), true, c.get(), nullptr) != 0) {
            LastError->Assign(mgr->GetLastError().get());
            return -1;
        }
        std::string month = CurSdyf();
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            std::string field;
            if (DoFilterNsr(list->GetNsrItem(i).get(), field, month) != 0) list->Delete(i);
        }
        LastError->Clear();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoQueryNsrInfos", e);
    }
}

svc::Ref<svc::INsrItems> TTaxItemManager::GetNsrInfos() {
    svcbase::MethodTrace trace("TTaxItemManager.GetNsrInfos");
    try {
        if (!NsrInfos) NsrInfos = NsrManagerOrRaise()->NewNsrItems();
        if (NsrInfos->GetCount() == 0 && DoQueryNsrInfos("", NsrInfos, true) != 0) {
            // The caller sees the reason in LastError; the list stays empty.
            svcbase::LogMessage("[QueryNsrInfos]" + LastError->GetErrorMsg());
            NsrInfos->Clear();
        }
    } catch (const std::exception& e) {
        FailWith("GetNsrInfos", e);
    }
    return NsrInfos;
}

int TTaxItemManager::LoadNsrByOption(svc::INsrItems* list, int option, const std::string& params,
                                     svc::IProgressView* progress) {
    svc::Ref<svc::INsrItems> l(list);
    return LoadNsrByOption(l, true, nullptr, progress, option, tim::Param(params, "SDYF"));
}

int TTaxItemManager::LoadNsrByOption(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                     svc::IProgressView* progress, int option, const std::string& month) {
    svcbase::MethodTrace trace("TTaxItemManager.LoadNsrByOption");
    try {
        if (!Inited && Init(0) != 0) return -1;
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        switch (option) {
            case 0: return DoLoadNsrZeroData(list, clearFirst, items, pv, month);
            case 1: return DoLoadNsrZeroIncome(list, clearFirst, items, pv, month);
            case 2: return DoLoadNsrNonZeroIncome(list, clearFirst, items, pv, month);
            case 3: return DoLoadNsrZeroTax(list, clearFirst, items, pv, month);
            case 4: return DoLoadNsrNonZeroTax(list, clearFirst, items, pv, month);
            default: return -1;
        }
    } catch (const std::exception& e) {
        return FailWith("LoadNsrByOption", e);
    }
}

int TTaxItemManager::GetNsrListFromDB(std::vector<std::string>& ids, const std::string& month,
                                      svc::IProgressView* progress, const std::string& extraSQL) {
    svcbase::MethodTrace trace("TTaxItemManager.GetNsrListFromDB");
    try {
        std::string m = month;
        m.erase(0, m.find_first_not_of(' '));
        if (m.empty()) m = CurSdyf();
        auto q = tim::Connection()->NewQuery();
        // The extra text is one of our own GROUP BY clauses, never input.
        std::string sql = "SELECT NSRID FROM " + GetTableName() + " WHERE KJYWRID=? AND SDYF=? AND CBBZ=? " + extraSQL;
        if (!q->OpenSQL(sql, {static_cast<int64_t>(CurKjywrid()), m, static_cast<int64_t>(CurCbbz())})) {
            LastError->SetErrorFmt(2002025, "查询[%s]表[%s]所得月份的明细数据出错。", {GetTableName(), CurSdyf()});
            return -1;
        }
        int rows = q->RecordCount();
        if (progress) progress->SetMax(rows);
        int row = 0;
        for (; !q->Eof(); q->Next()) {
            ++row;
            if (progress) {
                progress->SetPosition(row);
                if (progress->WantsCaption())
                    progress->SetCaption(svcbase::Format("正在校验[%s]所得月份的明细数据[%d/%d]，请稍等", m, row, rows));
            }
            ids.push_back(q->GetFields()->GetField(0)->AsString());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("GetNsrListFromDB", e);
    }
}

void TTaxItemManager::LoadNsrZeroDataFromTaxItems(std::vector<std::string>& ids, svc::ITaxItems* items) {
    svcbase::MethodTrace trace("TTaxItemManager.LoadNsrZeroDataFromTaxItems");
    for (int i = 0; i < items->GetCount(); ++i) ids.push_back(items->GetTaxItem(i)->GetNSRID());
}

int TTaxItemManager::DoFilterNsrByNsrIdList(svc::INsrItems* target, const std::vector<std::string>& ids,
                                            svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxItemManager.DoFilterNsrByNsrIdList");
    try {
        auto all = NsrManagerOrRaise()->GetAllNsrItems();
        if (progress) progress->SetMax(all->GetCount());
        int k = 0;
        for (const auto& id : ids) {
            if (progress) progress->SetPosition(++k);
            int i = all->IndexOfNSRID(id);
            if (i >= 0) target->AddNsr(all->GetNsrItem(i).get());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsrByNsrIdList", e);
    }
}

int TTaxItemManager::DoFilterWJLNsrByNsrIdList(svc::INsrItems* target, const std::vector<std::string>& ids,
                                               svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxItemManager.DoFilterWJLNsrByNsrIdList");
    try {
        auto all = NsrManagerOrRaise()->GetAllNsrItems();
        std::unordered_set<std::string> have(ids.begin(), ids.end());
        std::string month = CurSdyf();
        if (progress) progress->SetMax(all->GetCount());
        for (int i = 0; i < all->GetCount(); ++i) {
            if (progress) progress->SetPosition(i + 1);
            auto nsr = all->GetNsrItem(i);
            std::string field;
            if (!have.count(nsr->GetNSRID()) && DoFilterNsr(nsr.get(), field, month) == 0) target->AddNsr(nsr.get());
        }
        LastError->Clear();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoFilterWJLNsrByNsrIdList", e);
    }
}

namespace {

// The scheme the five loaders share.
int NsrZeroLoad(TTaxItemManager& m, svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                svc::IProgressView* progress, const std::string& month, const std::string& title,
                const std::string& extraSQL, bool withoutRecords) {
    if (!list) list = NsrManagerOrRaise()->NewNsrItems();
    if (clearFirst) list->Clear();
    progress->Show(title, 100, "进度");
    std::vector<std::string> ids;
    progress->SetProgressRange(0, 50);
    if (items) m.LoadNsrZeroDataFromTaxItems(ids, items);
    else if (m.GetNsrListFromDB(ids, month, progress, extraSQL) != 0) return -1;
    progress->EndProgressStage();
    progress->SetProgressRange(50, 100);
    int r = withoutRecords ? m.DoFilterWJLNsrByNsrIdList(list.get(), ids, progress)
                           : m.DoFilterNsrByNsrIdList(list.get(), ids, progress);
    progress->EndProgressStage();
    progress->Close();
    return r;
}

}  // namespace

int TTaxItemManager::DoLoadNsrZeroData(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                       svc::IProgressView* progress, const std::string& month) {
    svcbase::MethodTrace trace("TTaxItemManager.DoLoadNsrZeroData");
    try {
        return NsrZeroLoad(*this, list, clearFirst, items, progress, month, "查询[" + GetSDXMName() + "]纳税人无记录数据",
                           "", true);
    } catch (const std::exception& e) {
        return FailWith("DoLoadNsrZeroData", e);
    }
}

int TTaxItemManager::DoLoadNsrZeroIncome(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                         svc::IProgressView* progress, const std::string& month) {
    svcbase::MethodTrace trace("TTaxItemManager.DoLoadNsrZeroIncome");
    try {
        return NsrZeroLoad(*this, list, clearFirst, items, progress, month, "查询[" + GetSDXMName() + "]纳税人无收入数据",
                           "GROUP BY NSRID HAVING SUM(SRE)=0", false);
    } catch (const std::exception& e) {
        return FailWith("DoLoadNsrZeroIncome", e);
    }
}

int TTaxItemManager::DoLoadNsrNonZeroIncome(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                            svc::IProgressView* progress, const std::string& month) {
    svcbase::MethodTrace trace("TTaxItemManager.DoLoadNsrNonZeroIncome");
    try {
        return NsrZeroLoad(*this, list, clearFirst, items, progress, month, "查询[" + GetSDXMName() + "]纳税人有收入数据",
                           "GROUP BY NSRID HAVING SUM(SRE)<>0", false);
    } catch (const std::exception& e) {
        return FailWith("DoLoadNsrNonZeroIncome", e);
    }
}

int TTaxItemManager::DoLoadNsrZeroTax(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                      svc::IProgressView* progress, const std::string& month) {
    svcbase::MethodTrace trace("TTaxItemManager.DoLoadNsrZeroTax");
    try {
        return NsrZeroLoad(*this, list, clearFirst, items, progress, month, "查询[" + GetSDXMName() + "]纳税人税款为零数据",
                           "GROUP BY NSRID HAVING SUM(SJYNSE)=0", false);
    } catch (const std::exception& e) {
        return FailWith("DoLoadNsrZeroTax", e);
    }
}

int TTaxItemManager::DoLoadNsrNonZeroTax(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                         svc::IProgressView* progress, const std::string& month) {
    svcbase::MethodTrace trace("TTaxItemManager.DoLoadNsrNonZeroTax");
    try {
        return NsrZeroLoad(*this, list, clearFirst, items, progress, month,
                           "查询[" + GetSDXMName() + "]纳税人税款不为零数据", "GROUP BY NSRID HAVING SUM(SJYNSE)<>0",
                           false);
    } catch (const std::exception& e) {
        return FailWith("DoLoadNsrNonZeroTax", e);
    }
}

// --- zero-income rows ---

int TTaxItemManager::GenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target, svc::IProgressView* progress,
                                           const std::string& params) {
    svcbase::LogMethodEnter("TTaxItemManager.GenerateZeroSRObjects");
    int result = -1;
    try {
        TWagePass pass;
        if (!Inited && Init(0) != 0) {
            svcbase::LogMethodLeave("TTaxItemManager.GenerateZeroSRObjects");
            return -1;
        }
        if (MonthDeclared()) {
            LastError->SetErrorFmt(2002004, "发放月份[%s]的数据已经正常申报，不能再重新生成数据！", {CurSdyf()});
            svcbase::LogMethodLeave("TTaxItemManager.GenerateZeroSRObjects");
            return -1;
        }
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        std::string message;
        result = DoBeforeGenerateZeroSR(message, pv);
        if (result == 0) result = DoGenerateZeroSRObjects(nsrs, target, pv, params);
        if (result == 0) result = DoAfterGenerateZeroSR(message, pv);
    } catch (const std::exception& e) {
        result = FailWith("GenerateZeroSRObjects", e);
    }
    svcbase::LogMethodLeave("TTaxItemManager.GenerateZeroSRObjects");
    return result;
}

int TTaxItemManager::DoGenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target,
                                             svc::IProgressView* progress, const std::string& params) {
    svcbase::MethodTrace trace("TTaxItemManager.DoGenerateZeroSRObjects");
    try {
        std::string code = IsMultiSDXM() ? tim::Param(params, "SDXM") : GetSDXMListText();
        std::string sjly = tim::Param(params, "SJLY");
        auto fresh = CreateTaxItems();
        int n = nsrs ? nsrs->GetCount() : 0;
        progress->Show(svcbase::Format("正在准备生成数据[%d/%d]，请稍等", 0, n), n, "进度");
        std::string errors;
        for (int i = 0; i < n; ++i) {
            progress->SetPosition(i + 1);
            progress->SetCaption(svcbase::Format("正在准备生成数据[%d/%d]，请稍等", i + 1, n));
            svc::Ref<svc::ITaxItem> item;
            if (NewTaxItem(item, code) != 0) return -1;
            auto nsr = nsrs->GetNsrItem(i);
            item->SetNsrItem(nsr.get());
            item->SetTagParam(kTaxTagSaveType, "INSERT");
            if (DoUpdateTaxItemBasicDataEx(item.get(), fresh.get(), 0) != 0) return -1;
            std::string prop;
            if (DoVerifyObject(item.get(), prop, "") != 0) {
                errors += "\r\n" + svcbase::Format("姓名[%s] 证照号码[%s]：", nsr->GetXM(), nsr->GetZZHM()) +
                          LastError->GetErrorMsg();
                LastError->Clear();
                continue;
            }
            if (!sjly.empty()) item->SetSJLY(NsrWhole(sjly));
            fresh->AddTaxItem(item.get());
        }
        progress->Close();
        if (fresh->GetCount() > 0 && SaveObjects(fresh.get(), "SAVETYPE=INSERT;", nullptr) != 0) return -1;
        svc::Ref<svc::ITaxItems> dest(target);
        if (!dest) dest = GetTaxItems();
        for (int i = 0; i < fresh->GetCount(); ++i) dest->AddTaxItem(fresh->GetTaxItem(i).get());
        std::string text = GetZeroSRResultText(errors, n, n - fresh->GetCount());
        if (!text.empty()) {
            WriteReportFile(text);
        } else {
            // The save's own report has nobody to show it either.
            svcbase::DropReportFile(LastError.get());
            LastError->Clear();
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoGenerateZeroSRObjects", e);
    }
}

std::string TTaxItemManager::GetZeroSRResultText(const std::string& errors, int nsrCount, int missing) {
    svcbase::MethodTrace trace("TTaxItemManager.GetZeroSRResultText");
    (void)errors;
    (void)nsrCount;
    (void)missing;
    // The wage views that generate through the generic manager show no report
    // after the generation: a report file here would only stay behind unseen,
    // names and ID numbers in it. The managers whose views show one build it.
    return {};
}

// --- rows whose taxpayer no longer passes ---

int TTaxItemManager::LoadErrorObjects(svc::ITaxItems* items, int flag, svc::IProgressView* progress) {
    (void)flag;
    return LoadErrorObjects(items, static_cast<svc::ITaxQueryCondition*>(nullptr), progress);
}

int TTaxItemManager::LoadErrorObjects(svc::ITaxItems* items, svc::ITaxQueryCondition* condition,
                                      svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxItemManager.LoadErrorObjects");
    try {
        TWagePass pass;
        LastError->Clear();
        if (!Inited && Init(0) != 0) return -1;
        svc::Ref<svc::ITaxItems> list(items);
        if (!list) list = CreateTaxItems();
        svc::Ref<svc::IProgressView> holder;
        return DoLoadErrorObjects(list.get(), condition, tim::ProgressOr(progress, holder));
    } catch (const std::exception& e) {
        return FailWith("LoadErrorObjects", e);
    }
}

int TTaxItemManager::DoLoadErrorObjects(svc::ITaxItems* items, svc::ITaxQueryCondition* condition,
                                        svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxItemManager.DoLoadErrorObjects");
    try {
        items->Clear();
        svc::Ref<svc::ITaxQueryCondition> cond(condition);
        if (!cond) cond = CreateQueryCondition();
        progress->Show("正在查询[" + GetSDXMName() + "]错误数据，请稍等", 100, "进度");
        // Every stored row, each attached by NSRID; the rows that fail the
        // attachment (missing or ineligible taxpayer) are the error rows.
        auto all = CreateTaxItems();
        auto bad = CreateTaxItems();
        if (DoLoadObjects(all.get(), true, bad.get(), progress, cond.get(), true) != 0) return -1;
        for (int i = 0; i < bad->GetCount(); ++i) items->AddTaxItem(bad->GetTaxItem(i).get());
        progress->Close();
        LastError->Clear();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoLoadErrorObjects", e);
    }
}

}  // namespace tallyforge
