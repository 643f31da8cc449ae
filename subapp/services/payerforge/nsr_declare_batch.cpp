// The taxpayer manager's batch changes and the state kept in step with
// them: one property set for many taxpayers (job numbers numbered on), the
// custom column captions, request numbers and update flags, a few counts,
// and the taxpayers matched by pasted text.
#include <cctype>
#include <limits>
#include <stdexcept>

#include "contracts/services/base_funcs.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/declare_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {

// Tells the platform that whole taxpayer tables of the current agent changed.
void NsrBatchNotify(std::initializer_list<const char*> tables) {
    // Either service may be absent, and then no notice goes out and no error is raised. The
    // callers below notify only after their changes are stored, so a dropped notice never undoes a
    // save.
    svc::Ref<svc::IKjywrInfo> agent = globalvars::GetKjywrInfo();
    svc::Ref<svc::IPlatformManager> platform = globalvars::GetPlatformManager();
    if (!agent || !platform) return;
    for (const char* table : tables)
        platform->NotifyTableChange(table, agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "", "FULL");
}

// Splits "A007" into "A" and "007": the digits are the longest run of
// digits at the end.
void NsrBatchSplitTrailingDigits(const std::string& text, std::string& prefix, std::string& digits) {
    // The scan runs from the end and stops at the first character that is no digit. "A1B07" gives
    // "A1B" and "07", "123" gives an empty prefix, and "ABC" gives empty digits. The cast matters
    // because isdigit is undefined for negative char values, which bytes of Chinese text can be.
    size_t at = text.size();
    while (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]))) --at;
    prefix = text.substr(0, at);
    digits = text.substr(at);
}

// "007" + 1 gives "008", "999" + 1 gives "1000"; raises on a text that is no number.
std::string NsrBatchAddToNumberText(const std::string& digits, int n) {
    // A job number without digits at its end, such as "ABC", arrives here as empty text. The
    // exception ends the batch in PLXGSX before anything is saved.
    if (digits.empty()) throw std::invalid_argument("'" + digits + "' is not a valid integer value");
    unsigned long long v = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("'" + digits + "' is not a valid integer value");
        // The limit is tested before multiplying, because unsigned arithmetic would wrap silently.
        // Subtracting 9 first leaves room for the largest digit, so the next line cannot overflow.
        if (v > (std::numeric_limits<unsigned long long>::max() - 9) / 10)
            throw std::out_of_range("'" + digits + "' is not a valid integer value");
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    std::string sum = std::to_string(v + static_cast<unsigned long long>(n));
    // The width passed on is that of the text before the addition, so leading zeros survive
    // repeated calls: "098" becomes "099", then "100".
    return globalvars::GetBaseFuncs()->PadNumber(sum, static_cast<int>(digits.size()), 0);
}

}  // namespace

// Works in three stages: change copies, save them all together, then carry the result over to the
// caller's taxpayers and refresh what depends on them. The return value is -1 until the save has
// succeeded and 0 from then on.
int TTaxNsrManager::PLXGSX(svc::INsrItems* items, const std::string& propName, const std::string& value, int,
                           svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.PLXGSX");
    int result = -1;
    try {
        if (!items) return -1;
        const int count = items->GetCount();
        if (progress) progress->SetMax(count);
        // Job numbers are checked against this full list and not just against the taxpayers passed
        // in, so a number held by somebody outside the batch is skipped too.
        auto all = GetAllNsrItems();
        // Only a non-empty job number is numbered on. An empty value is written unchanged to
        // everybody, which clears the field for the whole batch.
        const bool numbering = winsys::SameText(propName, "GH") && !value.empty();
        std::string prefix, number;
        // The changes are made on copies: a refused or failed batch leaves
        // the caller's taxpayers as they were.
        auto copies = NewNsrItems();
        for (int i = 0; i < count; ++i) {
            if (progress) progress->SetPosition(i);
            auto t = items->GetNsrItem(i);
            // The test runs before the save, so a property unknown to even the last taxpayer
            // refuses the whole batch and the copies made so far are dropped.
            if (!t->HasProp(propName)) {
                svcbase::LogMessage("[批量修改传入的属性错误，错误属性为：]" + propName);
                return -1;
            }
            std::string text = value;
            if (numbering) {
                if (copies->GetCount() == 0) {
                    std::string digits;
                    NsrBatchSplitTrailingDigits(value, prefix, digits);
                    // Adding 0 keeps the starting number but sends it through the same checks as
                    // the later ones, so bad input is refused at the first taxpayer.
                    number = NsrBatchAddToNumberText(digits, 0);
                } else {
                    number = NsrBatchAddToNumberText(number, 1);
                }
                // Numbers only rise, so no two copies get the same one. The list still shows the
                // old numbers, as changes go to copies. Starting at A007, with the first person
                // holding A008 and the second A007: the first finds A007 taken and keeps A008, the
                // second moves on to A009.
                for (;;) {
                    auto holder = all->FindByGH(prefix + number);
                    if (!holder || holder->GetNSRID() == t->GetNSRID()) break;
                    number = NsrBatchAddToNumberText(number, 1);
                }
                text = prefix + number;
            }
            auto copy = NewNsrItem();
            // The copy is filled before it is changed; the other way round, the old values would
            // overwrite the new ones.
            copy->AssignFrom(t.get());
            copy->SetSBZT(0);
            copy->SetPropTextByName(propName, text);
            copy->StoreCurrentPeriod();
            copies->AddNsr(copy.get());
        }
        // A failed save ends the batch: nothing was stored, nothing is announced.
        if (DoSaveObject_update(copies.get(), nullptr) != 0) return -1;
        // The data is stored from here on. If a later step raises, the catch block still records
        // the error, but the caller gets 0 and does not take the batch for unsaved.
        result = 0;
        for (int i = 0; i < count; ++i) {
            auto t = items->GetNsrItem(i);
            // Index i fits both lists because each pass of the loop above added exactly one copy
            // or left the method.
            auto c = copies->GetNsrItem(i);
            if (t.get() != c.get()) t->AssignFrom(c.get());
        }
        NsrBatchNotify({"NSRJCXXZB", "NSRJCXXBDB", "NSRJCXXFB"});
        // The month recount and the report states build on the reloaded change records. When the
        // reload fails, both are skipped and the save still counts as done.
        if (DoInitNsrBDInfo(all.get(), CurrentKjywrid(), nullptr) != 0) return result;
        RecountCurSdyf();
        auto hub = globalvars::GetGlobalVars();
        auto pm = globalvars::GetPlatformManager();
        if (hub->GetStartType() == "0" || (pm && pm->GetRunMode() == "Tavrin2")) {
            auto sb = globalvars::GetSBInfo();
            // The loop makes each report the current one before updating its status, so the report
            // that was current is remembered here and put back afterwards. A report with no entry
            // for the month is passed over.
            auto remembered = sb->GetCurDeclareInfo();
            auto infos = sb->GetDeclareInfos();
            for (const char* report : {"SB0603", "SB0636", "SB0611"}) {
                int at = infos ? infos->IndexOfSDYFBBLB(sb->GetSDYF(), report) : -1;
                if (at < 0) continue;
                sb->SetCurDeclareInfo(infos->GetDeclareInfo(at).get());
                sb->UpdateSBStatus("0101", report, "");
            }
            sb->SetCurDeclareInfo(remembered.get());
        }
        return result;
    } catch (const std::exception& e) {
        FailWith("PLXGSX", e);
        return result;
    }
}

int TTaxNsrManager::UpdateNSRZDYItems(svc::INSRDYSXBItems* items) {
    svcbase::MethodTrace trace("TTaxNsrManager.UpdateNSRZDYItems");
    try {
        if (!items) throw std::invalid_argument("Assertion failure: AItems = nil");
        auto conn = globalvars::GetDKDJConnection();
        if (!conn) throw std::runtime_error("连接代扣代缴数据库失败！");
        svcbase::TOwnedTransaction tx(conn.get(), "TTaxNsrManager.UpdateNSRZDYItems");
        auto cmd = conn->NewCommand();
        // The agent comes from the manager and not from the item, so only the current agent's
        // captions change. Being a plain update, it adds no row for a ZDM the agent does not have.
        const char* sql = "UPDATE NSGL_NSRDYSXB SET ZDYMC = ?, SFXS = ? WHERE KJYWRID = ? AND ZDM = ?";
        for (int i = 0; i < items->GetCount(); ++i) {
            auto r = items->GetDYSXBItem(i);
            if (!cmd->ExecSQL(sql, {r->GetZDYMC(), int64_t(r->GetSFXS()), int64_t(CurrentKjywrid()), r->GetZDM()})) {
                // The message names the ZDM that failed. Leaving here skips the commit, so the
                // captions updated earlier in the loop are not committed either.
                errors_->SetError(svc::err::kUnexpected, std::string(sql) + " [" + r->GetZDM() + "]执行失败");
                return -1;
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("UpdateNSRZDYItems", e);
    }
}

int TTaxNsrManager::GetNewNsrCount() {
    svcbase::MethodTrace trace("TTaxNsrManager.GetNewNsrCount");
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        // The grouping yields one row per taxpayer, kept only if the earliest change record falls
        // in the current month. Somebody with records for January and March is not new in March;
        // somebody with March alone is. A failed query gives 0, the same as no new taxpayers.
        if (!q->OpenSQL("SELECT 1 FROM NSRJCXXBDB WHERE KJYWRID = ? GROUP BY NSRID HAVING MIN(SDYF) = ?",
                        {int64_t(CurrentKjywrid()), CurrentSdyf()}))
            return 0;
        int n = 0;
        for (; !q->Eof(); q->Next()) ++n;
        return n;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.GetNewNsrCount]") + e.what());
        return 0;
    }
}

bool TTaxNsrManager::CheckExistMxData(svc::INsrItem* item, const std::string& month) {
    // A null item counts as having no income details, whereas a failed probe counts as having
    // them.
    return item && GetNsrDAO().checkExistMxData(item, month);
}

bool TTaxNsrManager::CheckIsDeclared(svc::INsrItem* item) { return item && GetNsrDAO().CheckIsDeclared(item); }

int TTaxNsrManager::UpdateWYSBH(svc::INsrItems* items, const std::string& wysbh, svc::IInterface*) {
    svcbase::MethodTrace trace("TTaxNsrManager.UpdateWYSBH");
    try {
        if (!items) return -1;
        auto conn = globalvars::GetDKDJConnection();
        if (!conn) throw std::runtime_error("连接代扣代缴数据库失败！");
        const int kjywrid = CurrentKjywrid();
        {
            // All or nothing, and only this agent's rows: the same person of
            // another agent keeps its own request number.
            svcbase::TOwnedTransaction tx(conn.get(), "TTaxNsrManager.UpdateWYSBH");
            auto cmd = conn->NewCommand();
            for (int i = 0; i < items->GetCount(); ++i) {
                auto p = items->GetNsrItem(i);
                if (!cmd->ExecSQL("UPDATE NSRJCXXZB SET WYSBH = ? WHERE KJYWRID = ? AND NSRID = ?",
                                  {wysbh, int64_t(kjywrid), p->GetNSRID()})) {
                    // The database's own text goes to the log only; the user gets a general
                    // message.
                    svcbase::LogMessage("[TTaxNsrManager.UpdateWYSBH]" + cmd->GetLastError());
                    errors_->SetError(svc::err::kDatabase, "执行数据库操作失败，请联系服务商。");
                    return -1;
                }
            }
            tx.Commit();
        }
        // Sent once the transaction's block has closed, so whoever reloads the table on this
        // notice finds the committed numbers.
        NsrBatchNotify({"NSRJCXXZB"});
        return 0;
    } catch (const std::exception& e) {
        return FailWith("UpdateWYSBH", e);
    }
}

int TTaxNsrManager::UpdateGXBZByWYSBH(const std::string& wysbh, int gxbz, svc::IInterface*) {
    svcbase::MethodTrace trace("TTaxNsrManager.UpdateGXBZByWYSBH");
    try {
        auto cmd = globalvars::GetDKDJConnection()->NewCommand();
        // Picks its rows by the request number that UpdateWYSBH stored, so that call has to come
        // first. One statement covers all the rows, which is why no transaction is opened here.
        if (!cmd->ExecSQL("UPDATE NSRJCXXZB SET GXBZ = ? WHERE KJYWRID = ? AND WYSBH = ?",
                          {int64_t(gxbz), int64_t(CurrentKjywrid()), wysbh}))
            return -1;
        NsrBatchNotify({"NSRJCXXZB"});
        return 0;
    } catch (const std::exception& e) {
        return FailWith("UpdateGXBZByWYSBH", e);
    }
}

int TTaxNsrManager::LoadDataByClipboard(svc::INsrItems* dest, const std::string& params,
                                        svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.LoadDataByClipboard");
    try {
        if (!dest) return -1;
        auto view = svcbase::ProgressOrDefault(progress);
        // Matches are gathered in a list of their own, and dest is cleared only after the matching
        // succeeded. A failed match leaves the caller's list as it was.
        svc::Ref<svc::INsrItems> found = NewNsrItems();
        if (GetNsrItemsByClipboard(found, view.get()) == -1) return -1;
        const std::string f = NsrGetParam(params, "IsForeigner");
        dest->Clear();
        for (int i = 0; i < found->GetCount(); ++i) {
            auto p = found->GetNsrItem(i);
            // Without the parameter everybody is taken; "0" keeps those without SFJWRY and "1"
            // those with it. Any other value matches nobody and leaves dest empty.
            if (f.empty() || (f == "0" && !p->GetSFJWRY()) || (f == "1" && p->GetSFJWRY())) dest->AddNsr(p.get());
        }
        int pageSize = 1000;
        if (svc::Ref<svc::ISysConfig> config = globalvars::GetSysConfig()) pageSize = config->GetPageSize();
        // Paging is set up over the filtered list, so it has to follow the loop. The page size
        // stays at 1000 when there is no configuration service.
        return pageInfo_->Init(dest, pageItems_.get(), pageSize) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrMain.LoadDataByClipboard]") + e.what());
        return -1;
    }
}

}  // namespace payerforge
