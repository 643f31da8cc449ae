// TTaxZCGZXJManager and the shared part of the wage managers: the check of
// the related bonus, compensation and annuity tables (bound to the current
// agent), the kept related rows and their update after a wage save.
#include "subapp/services/tallyforge/wage_regular_manager.h"

#include <stdexcept>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

// Keeps the bonus and annuity rows of a month in step with the wage rows they depend on, and holds
// the helpers shared by the wage managers. A save runs in order: DoBeforeSaveObjects finds out
// whether related rows matter and loads them, DoBeforeSaveObject refuses to delete a wage row that
// has one, and DoAfterSaveObjects recomputes and saves those of the updated wages.
// NeedUpdateBasicData and the two kept lists carry the state between these steps. The remaining
// methods filter taxpayers, adjust imported rows, choose the report and count people.
const TWageRelated kZcgzxjBonus{kQNYCXJJManagerIID, "全年一次性奖金收入", "QNYCXSR"};
const TWageRelated kZcgzxjAnnuity{kQYNJManagerIID, "企业年金", "QYNJB"};

// Used by both the whole-month check and the single-row check, so the user reads the same refusal
// either way.
std::string ZcgzxjDeleteRefusal(const std::string& month, const std::string& name) {
    return svcbase::Format("系统存在与[%s]工资薪金相关的[%s]明细数据，不能删除。", month, name) +
           "\r\n可能还存在其它相关数据，请检查！";
}

}  // namespace

// ---- shared part ----

const svcbase::PropList& TTaxWageManagerBase::StaticProps() { return Inherited::StaticProps(); }

// Gives nullptr when the service is absent, when it has no such manager and when the manager is
// not a TTaxItemManager, so callers need one test only. The raw pointer carries no ownership.
TTaxItemManager* TTaxWageManagerBase::RelatedManager(const char* iid) {
    auto service = tallyforge::GetTaxService();
    if (!service) return nullptr;
    auto m = service->GetManagerByIID(iid);
    return m ? dynamic_cast<TTaxItemManager*>(m.get()) : nullptr;
}

// Answers 1 when a related row exists and also when the query fails or throws. An unreadable table
// therefore counts as "related rows exist", which blocks a delete or keeps the update step on.
// With record false the method leaves LastError alone, for silent probes such as the one in Init.
int TTaxWageManagerBase::CheckRelated(svc::ITaxItem* item, bool record, const std::string& method) {
    try {
        const std::string month = CurSdyf();
        for (const TWageRelated& r : RelatedForCheck()) {
            TTaxItemManager* m = RelatedManager(r.iid);
            // The table name is the only part joined into the text as is; it comes from the
            // manager or from the fixed entry, not from input.
            const std::string table = m ? m->GetTableName() : std::string(r.table);
            // Scoped to the current agent, month and declaration; values bound.
            std::string sql = "SELECT 1 FROM " + table + " a WHERE a.KJYWRID=? AND a.SDYF=? ";
            // Values must be added in the order of the question marks: agent and month first, then
            // the declaration, and last the taxpayer when one row is checked.
            dormath::Params p{static_cast<int64_t>(CurKjywrid()), month};
            if (item) {
                sql += "AND a.CBBZ=? AND a.NSRID=? ";
                p.emplace_back(static_cast<int64_t>(CurCbbz()));
                p.emplace_back(item->GetNSRID());
            } else {
                // Without an item, a related row counts only if the same person has a wage row in
                // this manager's table for that month and the current declaration. A bonus row of
                // someone without a wage row does not block anything.
                sql += "AND EXISTS (SELECT 1 FROM " + GetTableName() +
                       " z WHERE a.KJYWRID=z.KJYWRID AND a.NSRID=z.NSRID AND a.SDYF=z.SDYF AND z.CBBZ=?) ";
                p.emplace_back(static_cast<int64_t>(CurCbbz()));
            }
            auto q = tim::Connection()->NewQuery();
            if (!q->OpenSQL(sql + "LIMIT 1", p)) {
                if (record)
                    LastError->SetError(2002029, svcbase::Format("系统在检查[%s]相关的[%s]明细数据时出错！", month,
                                                                 std::string(r.name)));
                return 1;
            }
            if (q->RecordCount() > 0) {
                if (record) LastError->SetError(2002030, ZcgzxjDeleteRefusal(month, r.name));
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + method + "]" + e.what());
        return 1;
    }
}

// Returns 0 with a null list when there is nothing to keep in step, so users of the list must
// accept null; IndexOfNsrid does.
int TTaxWageManagerBase::LoadRelated(const TWageRelated& r, svc::Ref<svc::ITaxItems>& list) {
    TTaxItemManager* m = RelatedManager(r.iid);
    if (!m) {
        // Without its manager the related rows cannot be kept in step: that
        // is only acceptable while the month has none of them.
        auto q = tim::Connection()->NewQuery();
        // Both conditions are needed: a failed query proves nothing about the month, so it falls
        // through to the error below just as found rows do.
        if (q->OpenSQL(std::string("SELECT 1 FROM ") + r.table + " WHERE KJYWRID=? AND SDYF=? LIMIT 1",
                       {static_cast<int64_t>(CurKjywrid()), CurSdyf()}) &&
            q->RecordCount() == 0) {
            list = nullptr;
            return 0;
        }
        LastError->SetError(2002032, svcbase::Format("获取正常薪金相关的[%s]明细数据时出错！", GetSDXMName()) +
                                         "[" + r.name + "]管理服务未提供。");
        return -1;
    }
    // An existing list object is reused; DoClearData drops it when a fresh one is wanted.
    if (!list) list = m->CreateTaxItems();
    if (m->LoadObjects(list.get(), true, nullptr, nullptr, nullptr, false) != 0) {
        LastError->SetError(2002032, svcbase::Format("获取正常薪金相关的[%s]明细数据时出错！", GetSDXMName()));
        return -1;
    }
    return 0;
}

// Linear search by taxpayer id that gives the first match, or -1 for a null list or no match.
// Callers test for >= 0, so a list that was not loaded reads as "no related row".
int TTaxWageManagerBase::IndexOfNsrid(svc::ITaxItems* list, const std::string& nsrid) {
    if (!list) return -1;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetTaxItem(i)->GetNSRID() == nsrid) return i;
    return -1;
}

// Brings one related row up to date from its wage row, in memory only; SaveRelated writes it
// later. On failure the related row's error is copied to this manager, since callers look at
// LastError here and not at the row.
int TTaxWageManagerBase::RecomputeRelated(svc::ITaxItem* related, svc::ITaxItem* wage, const TWageRelated& r,
                                          const std::string& params, bool setYjse) {
    TTaxItemManager* m = RelatedManager(r.iid);
    // UpdateBasicData takes a list as its source, so the wage row is wrapped in a list of one.
    auto one = tim::NewTaxItems(GetTableName());
    one->AddTaxItem(wage);
    if (related->UpdateBasicData(one.get(), m ? m->GetSDXMName() : std::string(r.name)) != 0) {
        LastError->Assign(related->GetLastError().get());
        return -1;
    }
    // Has to come before CalcTax, so that the computation sees the tax amount taken over from the
    // wage row.
    if (setYjse) related->SetYJSE(wage->GetSJYNSE());
    if (related->CalcTax(params) != 0) {
        LastError->Assign(related->GetLastError().get());
        // The taxpayer by id only: names stay out of the log.
        svcbase::DebugLogFmt("纳税人[%s]算税不正确:%s", wage->GetNSRID(), related->GetLastError()->GetErrorMsg());
        return -1;
    }
    return 0;
}

// An empty list is a success even without a manager, so months with no related rows can still be
// saved.
int TTaxWageManagerBase::SaveRelated(const TWageRelated& r, svc::ITaxItems* list, svc::IProgressView* progress) {
    if (!list || list->GetCount() == 0) return 0;
    TTaxItemManager* m = RelatedManager(r.iid);
    if (!m) {
        LastError->SetError(1, std::string("[") + r.name + "]管理服务未提供，不能更新相关明细数据。");
        return -1;
    }
    // UPDATE because the rows were loaded from the table earlier and only their figures changed.
    if (m->SaveObjects(list, "SAVETYPE=UPDATE;", progress) != 0) {
        LastError->Assign(m->GetLastError().get());
        return -1;
    }
    // The save reports rows it could not write instead of failing; any such
    // row fails the wage save, so wage and related rows stay in step.
    for (int i = 0; i < list->GetCount(); ++i) {
        auto row = list->GetTaxItem(i);
        // A tag that is missing counts as a failure too, since only the value "1" is accepted.
        if (row->GetTagParam(kTaxTagSaveResult) != "1") {
            LastError->SetError(1, "更新纳税人[" + row->GetXM() + "]的[" + r.name + "]明细数据出错，请检查！");
            return -1;
        }
    }
    return 0;
}

// ---- regular wages ----

const svcbase::PropList& TTaxZCGZXJManager::StaticProps() { return Inherited::StaticProps(); }

// Exactly one code is set; GetTotalRS refuses to run with any other number, because its query
// binds a single code.
TTaxZCGZXJManager::TTaxZCGZXJManager() { SetSDXMList("0101"); }

// Decides which tables CheckRelated looks at, and in which order: the first one with rows names
// itself in the refusal.
std::vector<TWageRelated> TTaxZCGZXJManager::RelatedForCheck() { return {kZcgzxjBonus, kZcgzxjAnnuity}; }

// Falls back to the fixed name when the dictionary is absent, does not know the code or throws, so
// captions and messages always have a name.
std::string TTaxZCGZXJManager::GetSDXMName() {
    try {
        if (auto d = svcbase::GetSDXMCodeDict()) return d->GetNameByCode("0101").value_or("正常工资薪金");
    } catch (const std::exception&) {
    }
    return "正常工资薪金";
}

int TTaxZCGZXJManager::Init(int flag) {
    try {
        if (TTaxItemManager::Init(flag) != 0) return -1;
        // Asked for the whole month and without recording, because finding related rows while
        // opening is no error. A check that fails also gives true, so a later save tries to load
        // them.
        NeedUpdateBasicData = CheckNeedUpdateBasicData(nullptr, false) != 0;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("Init", e);
    }
}

void TTaxZCGZXJManager::DoClearData() {
    TTaxItemManager::DoClearData();
    // True is the cautious start: until the next check, a save loads the related rows instead of
    // assuming there are none. The lists go as well, so rows of the old state are not used again.
    NeedUpdateBasicData = true;
    BonusItems = nullptr;
    AnnuityItems = nullptr;
}

int TTaxZCGZXJManager::CheckNeedUpdateBasicData(svc::ITaxItem* item, bool record) {
    return CheckRelated(item, record, "TTaxZCGZXJManager.CheckNeedUpdateBasicData");
}

int TTaxZCGZXJManager::DoBeforeSaveObjects(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                           const std::string& params, svc::ITaxItems* items, TSaveCommand& del,
                                           TSaveCommand& update) {
    svcbase::LogMethodEnter("TTaxZCGZXJManager.DoBeforeSaveObjects");
    int result = -1;
    try {
        // The base step runs first and can end the save before any related rows are read.
        if (TTaxItemManager::DoBeforeSaveObjects(current, insert, progress, params, items, del, update) != 0) {
            // The assignment inside the condition runs only for DELFFYF. If it finds related rows
            // the whole delete is refused with the reason recorded; if not, the flag becomes false
            // and the next branch skips the loading. Other save types use the flag as it already
            // stands.
            result = -1;
        } else if (tim::Param(params, "SAVETYPE") == "DELFFYF" &&
                   (NeedUpdateBasicData = CheckNeedUpdateBasicData(nullptr, true) != 0)) {
            result = -1;
        } else if (!NeedUpdateBasicData) {
            result = 0;
        } else if (LoadRelated(kZcgzxjBonus, BonusItems) != 0 || LoadRelated(kZcgzxjAnnuity, AnnuityItems) != 0) {
            result = -1;
        } else {
            result = 0;
        }
    } catch (const std::exception& e) {
        result = FailWith("DoBeforeSaveObjects", e);
    }
    svcbase::LogMethodLeave("TTaxZCGZXJManager.DoBeforeSaveObjects");
    return result;
}

int TTaxZCGZXJManager::DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert, svc::IProgressView* progress,
                                          const std::string& params, svc::ITaxItem* item, TSaveCommand& del,
                                          TSaveCommand& update) {
    if (TTaxItemManager::DoBeforeSaveObject(current, insert, progress, params, item, del, update) != 0) return -1;
    try {
        // Only deletes need the check, and only while the flag is set; otherwise the lists may not
        // have been loaded for this save.
        if (!NeedUpdateBasicData || item->GetTagParam(kTaxTagSaveType) != "DELETE") return 0;
        // The list filled by DoBeforeSaveObjects answers this, so no query is run per deleted row.
        if (IndexOfNsrid(BonusItems.get(), item->GetNSRID()) >= 0) {
            LastError->SetError(2002030, ZcgzxjDeleteRefusal(CurSdyf(), kZcgzxjBonus.name));
            return -1;
        }
        if (IndexOfNsrid(AnnuityItems.get(), item->GetNSRID()) >= 0) {
            LastError->SetError(2002030, ZcgzxjDeleteRefusal(CurSdyf(), kZcgzxjAnnuity.name));
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoBeforeSaveObject", e);
    }
}

// Recomputes in a first pass and saves in a second. If any row fails to recompute, neither the
// bonus nor the annuity list is saved, and the wage save reports -1.
int TTaxZCGZXJManager::DoAfterSaveObjects(int result, TSaveCommand* current, svc::IProgressView* progress,
                                          const std::string& params, svc::ITaxItems* items) {
    if (TTaxItemManager::DoAfterSaveObjects(result, current, progress, params, items) != 0) return -1;
    svcbase::LogMethodEnter("TTaxZCGZXJManager.DoAfterSaveObjects");
    int out = -1;
    try {
        if (!NeedUpdateBasicData || !items) {
            out = 0;
        } else {
            // These collect just the rows that were recomputed, so the save leaves the month's
            // other related rows alone.
            auto bonus = tim::NewTaxItems("QNYCXSR");
            auto annuity = tim::NewTaxItems("QYNJB");
            const int n = items->GetCount();
            if (progress) progress->Show("", n, "进度");
            bool stopped = false;
            for (int i = 0; i < n && !stopped; ++i) {
                if (progress) {
                    progress->SetPosition(i);
                    progress->SetCaption(
                        svcbase::Format("正在更新%s的相关明细表数据[%d/%d]，请稍等", GetSDXMName(), i + 1, n));
                }
                auto wage = items->GetTaxItem(i);
                // Inserted and deleted wages are passed over here; a delete with a related row was
                // already refused before the save.
                if (wage->GetTagParam(kTaxTagSaveType) != "UPDATE") continue;
                // The kept list holds the month's bonus rows: one per person.
                int b = IndexOfNsrid(BonusItems.get(), wage->GetNSRID());
                if (b >= 0) {
                    auto row = BonusItems->GetTaxItem(b);
                    if (RecomputeRelated(row.get(), wage.get(), kZcgzxjBonus, params) != 0) {
                        stopped = true;
                        break;
                    }
                    bonus->AddTaxItem(row.get());
                }
                int a = IndexOfNsrid(AnnuityItems.get(), wage->GetNSRID());
                if (a >= 0) {
                    auto row = AnnuityItems->GetTaxItem(a);
                    if (RecomputeRelated(row.get(), wage.get(), kZcgzxjAnnuity, params) != 0) {
                        stopped = true;
                        break;
                    }
                    annuity->AddTaxItem(row.get());
                }
                // The handlers are optional and run for each updated wage, even one without a
                // bonus or annuity row. A non-zero result stops the outer loop through the flag,
                // as the break leaves only this inner one.
                for (auto* handler : {&OnQNYCXJJ, &OnQYNJ}) {
                    if (!*handler) continue;
                    if ((*handler)(wage.get(), this, LastError, params) != 0) {
                        stopped = true;
                        break;
                    }
                }
            }
            // Closed after a stop as well, and before SaveRelated passes the same view on to the
            // related manager's save.
            if (progress) progress->Close();
            if (stopped) out = -1;
            else if (SaveRelated(kZcgzxjBonus, bonus.get(), progress) != 0) out = -1;
            else if (SaveRelated(kZcgzxjAnnuity, annuity.get(), progress) != 0) out = -1;
            else out = 0;
        }
    } catch (const std::exception& e) {
        out = FailWith("DoAfterSaveObjects", e);
    }
    svcbase::LogMethodLeave("TTaxZCGZXJManager.DoAfterSaveObjects");
    return out;
}

int TTaxZCGZXJManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                        std::string& printerSettings, std::string& secondText,
                                        std::string& templateFile) {
    return WagePrintParams(items, params, option, printerSettings, secondText, templateFile, "rpt_zcgzxj.xml");
}

int TTaxZCGZXJManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems*, int) {
    return WageCalcBasicData(item, "TTaxZCGZXJManager");
}

int TTaxZCGZXJManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    return WageFilterNsr(nsr, fieldName, month, false);
}

// The base fills the outputs first; afterwards secondText is replaced by the path of this
// manager's report. Path and file name are joined with no separator added.
int TTaxWageManagerBase::WagePrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                         std::string& printerSettings, std::string& secondText,
                                         std::string& templateFile, const char* reportFile) {
    if (TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile) != 0)
        return -1;
    try {
        secondText = globalvars::GetSubAppInfo()->GetReportsPath() + reportFile;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSetPrintParams", e);
    }
}

// Refreshing the basic data of a wage row means computing its tax again. The row's own error text
// is wrapped with the manager's name so the message shows where it arose.
int TTaxWageManagerBase::WageCalcBasicData(svc::ITaxItem* item, const char* managerName) {
    if (item->CalcTax("") != 0) {
        LastError->SetError(1, std::string("[") + managerName + ".DoUpdateTaxItemBasicData]计税错误。" +
                                   item->GetLastError()->GetErrorMsg());
        return -1;
    }
    return 0;
}

// Checks from general to specific and stops at the first refusal: the base filter, a change record
// for the month, employee status, then residence. The last check works both ways: with foreign
// true a person must have GetSFJWRY set, with false must not.
int TTaxWageManagerBase::WageFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month,
                                       bool foreign) {
    try {
        // An empty month means the current one. The resolved value is used for the base filter as
        // well as the record lookup, so both judge the same month.
        const std::string m = month.empty() ? CurSdyf() : month;
        if (TTaxItemManager::DoFilterNsr(nsr, fieldName, m) != 0) return -1;
        auto bd = nsr->GetNsrBDItems();
        // A taxpayer without a change list and one without a record for this month end in the same
        // error.
        auto record = bd ? bd->ItemOfSDYF(m) : nullptr;
        if (!record) {
            LastError->SetError(2002050, svcbase::Format("未找到纳税人[%s]的[%s]月份的变动信息。", nsr->GetNSRID(), m));
            return -1;
        }
        if (!record->GetSFGY()) {
            // Names the column at fault for the caller; the two residence refusals below leave
            // fieldName as it was.
            fieldName = "SFGY";
            LastError->SetError(2002027, "纳税人需为[雇员]。");
            return -1;
        }
        if (foreign && !nsr->GetSFJWRY()) {
            LastError->SetError(2002033, "纳税人需为[境外人员]。");
            return -1;
        }
        if (!foreign && nsr->GetSFJWRY()) {
            LastError->SetError(2002034, "纳税人需为[境内人员]。");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

void TTaxZCGZXJManager::DoAfterImportNsrInfo(svc::ITaxItem* item) {
    TTaxItemManager::DoAfterImportNsrInfo(item);
    auto cfg = globalvars::GetSysConfig();
    auto nsr = item->GetNsrItem();
    // Preset only when both the taxpayer's flag and the setting ask for it; otherwise the imported
    // JMSE stays.
    if (nsr && nsr->GetSFCJLSGL() && cfg->GetNeedSetJMSE()) item->SetJMSE(cfg->GetCJLSGLJMSE());
}

// One test behind two effects: whether an import keeps YSBSE and whether that column can be
// edited. Using it in both places keeps a user from typing a value that the next import would
// clear.
bool TTaxZCGZXJManager::FiscalPayrollOn() {
    auto kjywr = globalvars::GetKjywrInfo();
    auto cfg = globalvars::GetSysConfig();
    if (!kjywr || !kjywr->GetIsAdminInstitute() || !cfg->GetIsCZTFMXMS()) return false;
    std::string region = globalvars::GetPlatformManager()->GetRegionCode();
    // Regions starting with "45" have an end month, and the comparison is strict: with a setting
    // of 201901, month 201812 gives true and 201901 gives false. A region code shorter than two
    // characters simply does not match.
    if (region.substr(0, 2) == "45") return std::atoi(CurSdyf().c_str()) < cfg->GetCZTFMXTXJZYF();
    return true;
}

void TTaxZCGZXJManager::DoBeforeImportVerify(svc::ITaxItem* item) {
    TTaxItemManager::DoBeforeImportVerify(item);
    bool recompute = false;
    auto cfg = globalvars::GetSysConfig();
    if (cfg->GetNeedSetJMSE()) {
        auto nsr = item->GetNsrItem();
        // Caps the reduction at the tax due: JMSE 500 with YNSE 320 becomes 320. YNSE is the value
        // the row holds before the recomputation below.
        if (item->GetJMSE() > item->GetYNSE() && nsr && nsr->GetSFCJLSGL()) item->SetJMSE(item->GetYNSE());
        recompute = true;
    }
    if (!FiscalPayrollOn()) {
        item->SetYSBSE(winsys::Currency());
        recompute = true;
    }
    // One computation at the end covers both adjustments, so the row is verified with tax that
    // matches its final inputs.
    if (recompute) item->CalcTax("");
}

void TTaxZCGZXJManager::InitColumnDiff() {
    TTaxItemManager::InitColumnDiff();
    try {
        if (!ColumnInfos) return;
        for (int i = 0; i < ColumnInfos->GetCount(); ++i) {
            auto c = ColumnInfos->GetItem(i);
            if (c->GetPropName() == "YSBSE") c->SetEditable(FiscalPayrollOn());
        }
    } catch (const std::exception& e) {
        // Logged only, so a failure here does not keep the column list from being used.
        svcbase::LogMessage(std::string("[TTaxZCGZXJManager.InitColumnDiff]") + e.what());
    }
}

// Counts people, not rows: DISTINCT lets someone with several matching rows count once. The count
// is written only on success.
int TTaxZCGZXJManager::GetTotalRS(const std::string& month, int& count, const std::string&) {
    try {
        if (SDXMList.size() != 1) {
            svcbase::LogMessage("[TTaxZCGZXJManager.GetTotalRS] FSDXMList Count 为 0");
            LastError->SetError(1000002, "FSDXMList Count 为 0");
            return -1;
        }
        // For a locked month everyone with a wage row counts. Otherwise the join also requires
        // SFGY=1 and NSRZT=0, so people who no longer meet these drop out. Both texts take agent,
        // month and code in the same order and can share one parameter list.
        bool locked = globalvars::GetSBInfo()->SBLock(GetBBLB(), month);
        std::string sql =
            locked ? "SELECT COUNT(NSRID) AS CountRS FROM (SELECT DISTINCT NSRID FROM ZCGZXJMXB WHERE KJYWRID=? AND "
                     "SDYF=? AND CBBZ=0 AND SDXM=?) t"
                   : "SELECT COUNT(NSRID) AS CountRS FROM (SELECT DISTINCT aa.NSRID FROM ZCGZXJMXB AS aa INNER JOIN "
                     "NSRJCXXBDB AS bb ON aa.KJYWRID=? AND aa.SDYF=? AND aa.CBBZ=0 AND aa.SDXM=? AND bb.SFGY=1 AND "
                     "bb.NSRZT=0 AND aa.NSRID=bb.NSRID) t";
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, {static_cast<int64_t>(CurKjywrid()), month, SDXMList.front()}) || q->Eof()) {
            LastError->SetError(1000002, "查询人数信息出错！");
            return -1;
        }
        count = static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
        return 0;
    } catch (const std::exception& e) {
        return FailWith("GetTotalRS", e);
    }
}

// The tax-management payroll of the month, of the current agent only.
int TTaxZCGZXJManager::NSGL_GXHSSalaryIsEmpty(const std::string& month) {
    // Here -1 is an answer and not a failure: it says that the month has at least one payroll row.
    // One row settles it, hence the LIMIT 1.
    try {
        auto q = tim::Connection()->NewQuery();
        if (q->OpenSQL("SELECT 1 FROM NSGL_GZXJB WHERE KJYWRID=? AND SDYF=? LIMIT 1",
                       {static_cast<int64_t>(CurKjywrid()), month}) &&
            q->RecordCount() > 0)
            return -1;
        return 0;
    } catch (const std::exception& e) {
        LastError->SetError(1000001, std::string("[TTaxZCGZXJManager.NSGL_GXHSSalaryIsEmpty]") + e.what());
        return 0;
    }
}

}  // namespace tallyforge
