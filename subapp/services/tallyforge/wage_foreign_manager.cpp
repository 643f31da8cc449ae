// TTaxWJRYGZXJManager: the foreign employees' wage manager's hooks. Every
// write it adds (related rows, voucher removal) runs inside the wage save's
// transaction, so a failure leaves the month as it was.
#include "subapp/services/tallyforge/wage_foreign_manager.h"

#include <algorithm>
#include <stdexcept>

#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/outside_managers.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_item_wage.h"
#include "contracts/services/tax_items.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/wage_calc.h"

namespace tallyforge {

namespace {

// One descriptor serves loading, recomputing and saving a related table. Its last string is the
// same key that DoAfterSaveObjects gives to NewTaxItems for that table.
const TWageRelated kWjryBonus{kQNYCXJJManagerIID, "全年一次性奖金收入", "QNYCXSR"};
const TWageRelated kWjryRetire{kNTYCXBCManagerIID, "内退一次性补偿金", "NTBCB"};
const TWageRelated kWjryAnnuity{kQYNJManagerIID, "企业年金", "QYNJB"};

// The caller stops at the first related list that holds the person, so the text names one kind of
// data and warns that there may be more.
std::string WjryDeleteRefusal(const std::string& month, const std::string& name) {
    return svcbase::Format("系统存在与[%s]工资薪金相关的[%s]明细数据，不能删除。", month, name) +
           "\r\n可能还存在其它相关数据，请检查！";
}

}  // namespace

// Adds no properties of its own to the inherited ones.
const svcbase::PropList& TTaxWJRYGZXJManager::StaticProps() { return Inherited::StaticProps(); }

TTaxWJRYGZXJManager::TTaxWJRYGZXJManager() { SetSDXMList("0102"); }

std::vector<TWageRelated> TTaxWJRYGZXJManager::RelatedForCheck() { return {kWjryBonus, kWjryRetire, kWjryAnnuity}; }

std::string TTaxWJRYGZXJManager::GetSDXMName() {
    // A missing dictionary, a missing entry and an exception all lead to the same fixed name, so
    // callers such as the progress caption always get a text.
    try {
        if (auto d = svcbase::GetSDXMCodeDict()) return d->GetNameByCode("0102").value_or("外籍人员正常工资薪金");
    } catch (const std::exception&) {
    }
    return "外籍人员正常工资薪金";
}

bool TTaxWJRYGZXJManager::CheckNeedUpdateBasicData(svc::ITaxItem* item, bool report) {
    // A failed check also gives a nonzero result and so counts as true: in doubt the save hooks
    // load the related rows instead of passing over them.
    return CheckRelated(item, report, "TTaxWJRYGZXJManager.CheckNeedUpdateBasicData") != 0;
}

int TTaxWJRYGZXJManager::Init(int flag) {
    svcbase::LogMethodEnter("TTaxWJRYGZXJManager.Init");
    int result = -1;
    try {
        if (TTaxItemManager::Init(flag) == 0) {
            // Set only once the base has initialized. The save hooks rely on this flag; with
            // report false, finding related rows here is not an error.
            NeedUpdateBasicData = CheckNeedUpdateBasicData(nullptr, false);
            result = 0;
        }
    } catch (const std::exception& e) {
        result = FailWith("Init", e);
    }
    svcbase::LogMethodLeave("TTaxWJRYGZXJManager.Init");
    return result;
}

// Home-leave expenses are exempt in at most two months of a calendar year:
// this month and one other.
int TTaxWJRYGZXJManager::DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) {
    svcbase::MethodTrace trace("TTaxWJRYGZXJManager.DoVerifyObject");
    int base = TTaxItemManager::DoVerifyObject(item, propName, params);
    // A nonzero base result is returned unchanged, so the home-leave query runs only for a row
    // that has passed the common checks.
    if (base != 0) return base;
    try {
        auto w = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(item);
        // Rows without the foreign interface or without a positive home-leave amount use up no
        // month and need no query.
        if (!w || w->GetTQF().raw() <= 0) return 0;
        const std::string type = item->GetTagParam(kTaxTagSaveType);
        // The limit matters only for rows about to be written; a row marked DELETE, for instance,
        // passes.
        if (type != "INSERT" && type != "UPDATE") return 0;
        const std::string month = CurSdyf();
        // The month is text of the form YYYYMM. For 202405 the year is 2024 and the query covers
        // 202401 to 202412; with equal lengths, comparing as text gives calendar order.
        const std::string year = month.substr(0, 4);
        auto q = tim::Connection()->NewQuery();
        // The current month is excluded, so saving the same row again does not count against
        // itself. The parameters are bound in the order of the question marks: agent, person,
        // current month, first month, last month.
        if (!q->OpenSQL("SELECT SDYF FROM WJRYXJMXB WHERE KJYWRID=? AND NSRID=? AND SDYF<>? AND SDYF>=? AND SDYF<=? "
                        "AND TQF>0 ORDER BY SDYF",
                        {static_cast<int64_t>(CurKjywrid()), item->GetNSRID(), month, year + "01", year + "12"})) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        // One other month plus this one makes the permitted two. With 202401 and 202403 already
        // used, the count is 2, so saving 202405 is refused and the message lists both months.
        if (q->RecordCount() > 1) {
            std::string months;
            for (q->First(); !q->Eof(); q->Next())
                months += (months.empty() ? "" : "、") + q->GetFields()->GetField(0)->AsString();
            LastError->SetError(2002047, svcbase::Format("项目[探亲费]按规定本年度不能减免超过两次，\r\n您已经在[%s]月份使用过，请检查！ ",
                                                         months));
            // Tells the caller which property the refusal concerns.
            propName = "TQF";
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoVerifyObject", e);
    }
}

int TTaxWJRYGZXJManager::DoBeforeSaveObjects(TSaveCommand*& current, TSaveCommand& insert,
                                             svc::IProgressView* progress, const std::string& params,
                                             svc::ITaxItems* items, TSaveCommand& del, TSaveCommand& update) {
    svcbase::LogMethodEnter("TTaxWJRYGZXJManager.DoBeforeSaveObjects");
    int result = -1;
    try {
        // The branches run in order and the first match decides: base failure, a refused DELFFYF
        // save, nothing related, then loading the related rows.
        if (TTaxItemManager::DoBeforeSaveObjects(current, insert, progress, params, items, del, update) != 0) {
            // The assignment inside the condition is intended. For DELFFYF the flag is refreshed,
            // and if related rows exist the save is refused with the reason in LastError. If none
            // exist, the flag is now false and the next branch lets the save go on. Other save
            // types keep the flag from earlier.
            result = -1;
        } else if (tim::Param(params, "SAVETYPE") == "DELFFYF" &&
                   (NeedUpdateBasicData = CheckNeedUpdateBasicData(nullptr, true))) {
            result = -1;
        } else if (!NeedUpdateBasicData) {
            // No related list is loaded in this case, so the later hooks must test
            // NeedUpdateBasicData before they use one.
            result = 0;
        } else if (LoadRelated(kWjryBonus, BonusItems) != 0 || LoadRelated(kWjryAnnuity, AnnuityItems) != 0 ||
                   LoadRelated(kWjryRetire, RetireItems) != 0) {
            // The loads are joined with ||, so the first failure skips the remaining ones and ends
            // the save.
            result = -1;
        } else {
            result = 0;
        }
    } catch (const std::exception& e) {
        result = FailWith("DoBeforeSaveObjects", e);
    }
    svcbase::LogMethodLeave("TTaxWJRYGZXJManager.DoBeforeSaveObjects");
    return result;
}

int TTaxWJRYGZXJManager::DoBeforeSaveObject(TSaveCommand*& current, TSaveCommand& insert,
                                            svc::IProgressView* progress, const std::string& params,
                                            svc::ITaxItem* item, TSaveCommand& del, TSaveCommand& update) {
    svcbase::MethodTrace trace("TTaxWJRYGZXJManager.DoBeforeSaveObject");
    if (TTaxItemManager::DoBeforeSaveObject(current, insert, progress, params, item, del, update) != 0) return -1;
    try {
        // The lists are searched only when the flag is set, because DoBeforeSaveObjects loads them
        // only then. Rows that are not deleted pass; their related rows are recomputed after the
        // save.
        if (!NeedUpdateBasicData || item->GetTagParam(kTaxTagSaveType) != "DELETE") return 0;
        // The pointers are borrowed; the manager's members keep the lists alive.
        const std::pair<svc::ITaxItems*, const char*> lists[] = {
            {BonusItems.get(), "全年一次性奖金收入"}, {RetireItems.get(), "内退一次性补偿"}, {AnnuityItems.get(), "企业年金"}};
        // Bonus, retirement and annuity are searched in this order. One row of the same person in
        // any of them is enough to refuse the deletion.
        for (const auto& [list, name] : lists) {
            if (IndexOfNsrid(list, item->GetNSRID()) >= 0) {
                LastError->SetError(2002030, WjryDeleteRefusal(CurSdyf(), name));
                return -1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoBeforeSaveObject", e);
    }
}

int TTaxWJRYGZXJManager::DoAfterSaveObject(int result, TSaveCommand* current, svc::IProgressView* progress,
                                           const std::string& params, svc::ITaxItem* item) {
    svcbase::MethodTrace trace("TTaxWJRYGZXJManager.DoAfterSaveObject");
    if (TTaxItemManager::DoAfterSaveObject(result, current, progress, params, item) != 0) return -1;
    // Checks only that the saved row is a foreign wage row. Related rows wait for
    // DoAfterSaveObjects, when all wage rows have been written.
    auto w = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(item);
    if (!w) {
        LastError->SetError(1000001, "[TTaxWJRYGZXJManager.DoAfterSaveObject]所得明细不是外籍人员正常工资薪金。");
        return -1;
    }
    return 0;
}

int TTaxWJRYGZXJManager::DoAfterSaveObjects(int result, TSaveCommand* current, svc::IProgressView* progress,
                                            const std::string& params, svc::ITaxItems* items) {
    // If the base reports failure, no related row is recomputed and no voucher removed.
    if (TTaxItemManager::DoAfterSaveObjects(result, current, progress, params, items) != 0) return -1;
    svcbase::LogMethodEnter("TTaxWJRYGZXJManager.DoAfterSaveObjects");
    int out = -1;
    try {
        // A null list counts as empty: the loop is skipped and the three collecting lists stay
        // empty.
        const int n = items ? items->GetCount() : 0;
        const bool vouchers = globalvars::GetSysConfig()->GetIsCqwjr();
        // These lists collect just the recomputed rows. They are saved after the loop, so a
        // failure on any wage row means that none of them is written.
        auto bonus = tim::NewTaxItems("QNYCXSR");
        auto annuity = tim::NewTaxItems("QYNJB");
        auto retire = tim::NewTaxItems("NTBCB");
        bool stopped = false;
        if (progress && n > 0) progress->Show("", n, "进度");
        // The stopped flag ends the loop after the first failure, and the reason set at that point
        // stays in LastError.
        for (int i = 0; i < n && !stopped; ++i) {
            if (progress) {
                progress->SetPosition(i);
                progress->SetCaption(
                    svcbase::Format("正在更新%s的相关明细表数据[%d/%d]，请稍等", GetSDXMName(), i + 1, n));
            }
            auto wage = items->GetTaxItem(i);
            const std::string type = wage->GetTagParam(kTaxTagSaveType);
            // Only changed wages alter rows that already depend on them. Deleting a wage row with
            // related data was refused before the save.
            if (NeedUpdateBasicData && type == "UPDATE") {
                // Pairs each loaded list with the one that collects its recomputed rows. The
                // pointers and the reference are borrowed from objects that outlive the loop.
                struct Step {
                    svc::ITaxItems* kept;
                    svc::ITaxItems* collect;
                    const TWageRelated& related;
                    bool setYjse;
                };
                // setYjse is true for the retirement compensation alone; RecomputeRelated receives
                // it as its last argument.
                const Step steps[] = {{BonusItems.get(), bonus.get(), kWjryBonus, false},
                                      {RetireItems.get(), retire.get(), kWjryRetire, true},
                                      {AnnuityItems.get(), annuity.get(), kWjryAnnuity, false}};
                for (const Step& s : steps) {
                    // A negative index means the person has no row of this kind, which is normal
                    // and not an error.
                    int k = IndexOfNsrid(s.kept, wage->GetNSRID());
                    if (k < 0) continue;
                    auto row = s.kept->GetTaxItem(k);
                    // The related row is recomputed in place from the new wage row. The break
                    // leaves the steps, and stopped then also keeps the handlers and the voucher
                    // removal from running.
                    if (RecomputeRelated(row.get(), wage.get(), s.related, params, s.setYjse) != 0) {
                        stopped = true;
                        break;
                    }
                    s.collect->AddTaxItem(row.get());
                }
                // Handlers are called for each updated wage row, even if the person had no related
                // row. An unset handler is skipped, and a nonzero result stops the save. They
                // receive LastError so that they can give the reason.
                for (auto* handler : {&OnQNYCXJJ, &OnNTBC, &OnQYNJ}) {
                    if (stopped || !*handler) continue;
                    if ((*handler)(wage.get(), this, LastError, params) != 0) stopped = true;
                }
            }
            // The vouchers of a deleted row go with it, whether or not
            // related rows exist.
            if (!stopped && vouchers && type == "DELETE") {
                auto pz = tallyforge::GetCqwjrPzxxManager();
                // The voucher manager keeps its own error, so it is copied into this manager's
                // LastError, where callers of this hook look.
                if (pz->DeleteTaxItemPzxx(wage.get()) != 0) {
                    LastError->Assign(pz->GetLastError().get());
                    stopped = true;
                }
            }
        }
        // Same condition as for Show, so the window is closed only if it was opened, and before
        // SaveRelated gets the progress view.
        if (progress && n > 0) progress->Close();
        // The tables are saved one after another, and the first failure prevents the later saves.
        // The -1 tells the caller that the save has failed, including the tables already written.
        if (stopped) out = -1;
        else if (SaveRelated(kWjryBonus, bonus.get(), progress) != 0) out = -1;
        else if (SaveRelated(kWjryRetire, retire.get(), progress) != 0) out = -1;
        else if (SaveRelated(kWjryAnnuity, annuity.get(), progress) != 0) out = -1;
        else out = 0;
    } catch (const std::exception& e) {
        out = FailWith("DoAfterSaveObjects", e);
    }
    svcbase::LogMethodLeave("TTaxWJRYGZXJManager.DoAfterSaveObjects");
    return out;
}

int TTaxWJRYGZXJManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                          std::string& printerSettings, std::string& secondText,
                                          std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxWJRYGZXJManager.DoSetPrintParams");
    return WagePrintParams(items, params, option, printerSettings, secondText, templateFile, "rpt_wjrygzxj.xml");
}

int TTaxWJRYGZXJManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems*, int) {
    svcbase::MethodTrace trace("TTaxWJRYGZXJManager.DoUpdateTaxItemBasicData");
    return WageCalcBasicData(item, "TTaxWJRYGZXJManager");
}

int TTaxWJRYGZXJManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxWJRYGZXJManager.DoFilterNsr");
    return WageFilterNsr(nsr, fieldName, month, true);
}

int TTaxWJRYGZXJManager::DoCalcPreMonthItem(svc::ITaxItem* item) {
    auto w = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(item);
    // Lowers the days but does not raise them: with 30 days in the month, 31 becomes 30 and 20
    // stays 20. This must come before CalcTax, since JNTS is one of its inputs. The template
    // argument is needed because the two values differ in type.
    if (w) w->SetJNTS(std::min<double>(w->GetJNTS(), WageDaysOfMonth(item->GetSDYF())));
    return item->CalcTax("");
}

void TTaxWJRYGZXJManager::DoAfterImportNsrInfo(svc::ITaxItem* item) {
    TTaxItemManager::DoAfterImportNsrInfo(item);
    auto cfg = globalvars::GetSysConfig();
    auto nsr = item->GetNsrItem();
    // The configured relief is filled in only if the setting is on and the person's record has the
    // SFCJLSGL mark. No tax is computed here.
    if (cfg->GetNeedSetJMSE() && nsr && nsr->GetSFCJLSGL()) item->SetJMSE(cfg->GetCJLSGLJMSE());
}

void TTaxWJRYGZXJManager::DoBeforeImportVerify(svc::ITaxItem* item) {
    TTaxItemManager::DoBeforeImportVerify(item);
    if (!globalvars::GetSysConfig()->GetNeedSetJMSE()) return;
    auto nsr = item->GetNsrItem();
    // Caps the relief at the tax payable: relief of 500 against tax of 320 becomes 320. The
    // comparison uses the tax as it stands before the recalculation that follows.
    if (item->GetJMSE() > item->GetYNSE() && nsr && nsr->GetSFCJLSGL()) item->SetJMSE(item->GetYNSE());
    // Runs for every row once the setting is on, whether or not the relief was capped.
    item->CalcTax("");
}

void TTaxWJRYGZXJManager::InitColumnDiff() {
    svcbase::MethodTrace trace("TTaxWJRYGZXJManager.InitColumnDiff");
    TTaxItemManager::InitColumnDiff();
    try {
        if (!ColumnInfos) return;
        // The setting decides whether the three columns take part in import and export. They are
        // hidden on screen either way.
        const bool show = globalvars::GetSysConfig()->GetShowWJRSKFDFS();
        for (int i = 0; i < ColumnInfos->GetCount(); ++i) {
            auto c = ColumnInfos->GetItem(i);
            const std::string p = c->GetPropName();
            if (p != "SKFDFS" && p != "GZFDSE" && p != "GZFDBL") continue;
            c->SetIsImport(show);
            c->SetIsExport(show);
            c->SetVisible(false);
        }
    } catch (const std::exception& e) {
        // A failure here is only logged; columns not yet reached keep what the base gave them.
        svcbase::LogMessage(std::string("[TTaxWJRYGZXJManager.InitColumnDiff]") + e.what());
    }
}

}  // namespace tallyforge
