// The taxpayer manager's queries, all in memory: the match of one taxpayer
// against a query condition, and the list operations the views call over the
// working list and the all-taxpayers list.
#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_bm_manager.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/nsr_row_set.h"
#include "subapp/services/payerforge/nsr_query.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace payerforge {
namespace {

constexpr const char* kNsrQueryCaption = "正在查询，请稍等";
constexpr const char* kNsrQueryPersonCaption = "正在查询人员信息，请稍等";
constexpr const char* kNsrQueryTitle = "进度";
// The "no filter" value of the three-state conditions. The whole-number conditions xb and nsrzt
// use -1 for the same purpose.
constexpr uint8_t kNsrQueryAny = 255;
// The resident identity card of the document-type dictionary.
constexpr const char* kNsrQuerySFZ = "10";

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which the bytes of Chinese text would give where char is signed.
std::string NsrQueryUpper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Condition 1 needs the flag set, 0 needs it clear, 255 does not filter.
bool NsrQueryThreeState(uint8_t condition, bool flag) {
    if (condition == kNsrQueryAny) return true;
    return condition == 1 ? flag : !flag;
}

svc::Ref<svc::IProgressView> NsrQueryView(svc::IProgressView* view) { return svcbase::ProgressOrDefault(view); }

svc::ITaxBMManager* g_nsrQueryBMManager = nullptr;

}  // namespace

// Returns the codes GetSubBMItems lists for a department and keeps them per department, so a pass
// over many persons asks the service once. The list queries clear this store when they start. The
// returned reference points into the store and must not be kept beyond such a clearing.
const std::vector<std::string>& TTaxNsrManager::DepartmentTree(const std::string& bmid) {
    auto found = departmentTrees_.find(bmid);
    if (found != departmentTrees_.end()) return found->second;
    // The entry is created before the service is asked, so a failed lookup is remembered as an
    // empty list and not retried for each person. MatchQueryFilter reads an empty list as "compare
    // with the department itself".
    std::vector<std::string>& codes = departmentTrees_[bmid];
    svc::Ref<svc::ITaxBMManager> departments = svcbase::GetService(
        g_nsrQueryBMManager, "创建部门管理接口失败！", svcbase::AccessorFailure::Log, "[TaxBMManager]");
    svc::Ref<svc::IBMItems> below;
    if (departments && departments->GetSubBMItems(bmid, below) == 0 && below)
        for (int i = 0; i < below->GetCount(); ++i)
            if (svc::Ref<svc::IBMItem> item = below->GetBMItem(i)) codes.push_back(item->GetCode());
    return codes;
}

// A query condition read once: a pass over a list asks the same condition
// of every person, and reading it (texts copied, dates parsed, today's date
// taken) cost more than matching.
struct NsrQueryFilter {
    // Members are initialised in the order of their declaration, and gh is declared first, so the
    // null check in Required runs before the other reads of the condition. Moving another field
    // ahead of gh would bypass that check. An update date that cannot be read becomes
    // kMinDateTime, which stands for no bound.
    explicit NsrQueryFilter(svc::INsrQueryCondition* c)
        : gh(Required(c)->GetGH()), xm(c->GetXM()), zzhm(c->GetZZHM()), ghFrom(c->GetGH_Q()), ghTo(c->GetGH_Z()),
          lbbh(c->GetLBBH()), gj(c->GetGJ()), zzlx(c->GetZZLX()), bmid(c->GetBMID()), precise(c->GetPreciseQuery()),
          sfjwry(c->GetSFJWRY()), sfcjlsgl(c->GetSFCJLSGL()), sfgd(c->GetSFGD()), sfgy(c->GetSFGY()),
          sftdhy(c->GetSFTDHY()), xb(c->GetXB()), nsrzt(c->GetNSRZT()), ageFrom(c->GetAGE_Q()), ageTo(c->GetAGE_Z()),
          updatedFrom(svcbase::StrToDateDefEx(c->GetGXSJ_Q(), svcbase::kMinDateTime)),
          updatedTo(svcbase::StrToDateDefEx(c->GetGXSJ_Z(), svcbase::kMinDateTime)) {
        // The texts compared without regard to case, upper-cased once.
        ghUpper = NsrQueryUpper(gh);
        xmUpper = NsrQueryUpper(xm);
        zzhmUpper = NsrQueryUpper(zzhm);
        gjUpper = NsrQueryUpper(gj);
        ghFromUpper = NsrQueryUpper(ghFrom);
        ghToUpper = NsrQueryUpper(ghTo);
        int h, n, sec;
        // Today is taken once, so a pass that runs over midnight judges all its persons by the
        // same day.
        svcbase::DecodeDateTime(svcbase::Now(), todayY, todayM, todayD, h, n, sec);
    }
    static svc::INsrQueryCondition* Required(svc::INsrQueryCondition* c) {
        if (!c) throw std::invalid_argument("查询条件为空。");
        return c;
    }
    // Whether nothing but the age bounds can turn a person away (a cleared
    // condition): then a person's birth date alone decides.
    bool AgeOnly() const {
        // Must mirror MatchQueryFilter: a criterion added there and forgotten here would be
        // skipped for the persons whom QueryNsrFromNsrItems judges by birth date alone. In precise
        // mode the ghFrom and ghTo range is not compared, so it does not count here either.
        const bool texts = precise ? (gh.empty() && xm.empty() && zzhm.empty())
                                   : (gh.empty() && ghFrom.empty() && ghTo.empty() && xm.empty() && zzhm.empty());
        return texts && lbbh.empty() && gj.empty() && zzlx.empty() && bmid.empty() && sfjwry == kNsrQueryAny &&
               sfcjlsgl == kNsrQueryAny && sfgd == kNsrQueryAny && sfgy == kNsrQueryAny &&
               sftdhy == kNsrQueryAny && xb == -1 && nsrzt == -1 && updatedFrom == svcbase::kMinDateTime &&
               updatedTo == svcbase::kMinDateTime;
    }
    // Whether a person of that birth date passes the age bounds, as
    // MatchQueryFilter judges it.
    bool AgeMatches(double birth) const {
        // A person without a birth date passes whatever the bounds are. Otherwise both bounds are
        // inclusive, and they have no "any" value, so they apply under a cleared condition too.
        if (birth == svcbase::kMinDateTime) return true;
        const int age = Age(birth);
        return age >= ageFrom && age <= ageTo;
    }
    // Whole years from the birth date to today; negative for a date to come.
    int Age(double birth) const {
        int by, bm, bd, h, n, s;
        svcbase::DecodeDateTime(birth, by, bm, bd, h, n, s);
        // The difference of the years is moved one towards zero when the last year is not
        // complete. Born 2000-08-15 and seen on 2024-03-10, 24 becomes 23. For a date to come,
        // 2026-03-10 seen on 2024-08-15, -2 becomes -1. A date less than a year ahead gives 0.
        int years = todayY - by;
        if (years > 0 && (todayM < bm || (todayM == bm && todayD < bd))) --years;
        if (years < 0 && (todayM > bm || (todayM == bm && todayD > bd))) ++years;
        return years;
    }

    std::string gh, xm, zzhm, ghFrom, ghTo, lbbh, gj, zzlx, bmid;
    std::string ghUpper, xmUpper, zzhmUpper, gjUpper, ghFromUpper, ghToUpper;
    bool precise;
    uint8_t sfjwry, sfcjlsgl, sfgd, sfgy, sftdhy;
    int xb, nsrzt, ageFrom, ageTo;
    double updatedFrom, updatedTo;
    int todayY = 0, todayM = 0, todayD = 0;
};

// Reads the condition afresh on each call, which suits a single person. A pass over a list should
// build one NsrQueryFilter and call MatchQueryFilter, as the queries below do. A null condition
// throws out of here.
bool TTaxNsrManager::MatchQueryCondition(svc::INsrItem* t, svc::INsrQueryCondition* c) {
    return MatchQueryFilter(t, NsrQueryFilter(c));
}

// All criteria must hold, and the first that fails ends the check. An empty text or an "any" value
// switches its criterion off. The person must not be null; the list queries test that before they
// call.
bool TTaxNsrManager::MatchQueryFilter(svc::INsrItem* t, const NsrQueryFilter& c) {
    // The text ci contains the upper-cased part.
    auto contains = [](const std::string& text, const std::string& upperPart) {
        return NsrQueryUpper(text).find(upperPart) != std::string::npos;
    };
    // Precise mode compares the three texts as a whole, still without regard to case. The text
    // NULL has no special meaning here and the range is ignored.
    if (c.precise) {
        if (!c.gh.empty() && NsrQueryUpper(t->GetGH()) != c.ghUpper) return false;
        if (!c.xm.empty() && NsrQueryUpper(t->GetXM()) != c.xmUpper) return false;
        if (!c.zzhm.empty() && NsrQueryUpper(t->GetZZHM()) != c.zzhmUpper) return false;
    } else {
        // The text NULL, in capitals, selects persons whose own value is empty. A filled gh takes
        // precedence over the range, which is looked at only when gh is empty.
        if (c.gh == "NULL") {
            if (!t->GetGH().empty()) return false;
        } else if (!c.gh.empty()) {
            if (!contains(t->GetGH(), c.ghUpper)) return false;
        } else if (!c.ghFrom.empty() || !c.ghTo.empty()) {
            // The range is compared as text and not as numbers, with both ends included and an
            // empty end left open. From "001" to "050" accepts "010", but from "5" to "20" rejects
            // "10", because "5" sorts after "10".
            const std::string own = NsrQueryUpper(t->GetGH());
            if (!c.ghFrom.empty() && c.ghFromUpper.compare(own) > 0) return false;
            if (!c.ghTo.empty() && c.ghToUpper.compare(own) < 0) return false;
        }
        if (!c.xm.empty() && !contains(t->GetXM(), c.xmUpper)) return false;
        if (!c.zzhm.empty() && !contains(t->GetZZHM(), c.zzhmUpper)) return false;
    }
    if (!c.lbbh.empty()) {
        // The whole text has to be a number: for "12a" stoi stops after 2 of 3 characters and the
        // check throws, while "abc" makes stoi itself throw. In a list query this ends the pass
        // through FailWith. The text is read per person, so a bad one shows up only once somebody
        // has passed the criteria above.
        size_t used = 0;
        int category = std::stoi(c.lbbh, &used);
        if (used != c.lbbh.size()) throw std::invalid_argument("'" + c.lbbh + "' is not a valid integer value");
        if (category != t->GetRYLB()) return false;
    }
    if (!c.gj.empty() && !contains(t->GetGJ(), c.gjUpper)) return false;
    if (!c.zzlx.empty() && c.zzlx != t->GetZZLX()) return false;
    if (!NsrQueryThreeState(c.sfjwry, t->GetSFJWRY())) return false;
    if (c.xb != -1 && c.xb != t->GetXB()) return false;
    if (!c.bmid.empty()) {
        const std::vector<std::string>& tree = DepartmentTree(c.bmid);
        // With a list of codes the person's department must be in it, and the chosen department
        // itself counts only if the service listed it. Without one, only an exact match of the
        // department passes.
        if (tree.empty() ? c.bmid != t->GetBMID()
                         : std::find(tree.begin(), tree.end(), t->GetBMID()) == tree.end())
            return false;
    }
    if (!c.AgeMatches(t->GetCSNY())) return false;
    if (c.nsrzt != -1 && c.nsrzt != t->GetNSRZT()) return false;
    if (c.sfcjlsgl != kNsrQueryAny) {
        // One condition covers three flags. 1 asks for at least one of them and 0 for none, so a
        // person with just SFGL set passes under 1 and is turned away under 0.
        const bool any = t->GetSFCJ() || t->GetSFGL() || t->GetSFLS();
        if (c.sfcjlsgl == 1 ? !any : any) return false;
    }
    if (!NsrQueryThreeState(c.sfgd, t->GetSFGD())) return false;
    if (!NsrQueryThreeState(c.sfgy, t->GetSFGY())) return false;
    if (!NsrQueryThreeState(c.sftdhy, t->GetSFTDHY())) return false;
    if (c.updatedFrom != svcbase::kMinDateTime || c.updatedTo != svcbase::kMinDateTime) {
        // The person's update time is parsed only when a bound is set. If it cannot be read it
        // becomes kMinDateTime, which falls below a later lower bound but passes when only an
        // upper bound is given.
        const double updated = svcbase::StrToDateTimeDefEx(t->GetGXSJ(), svcbase::kMinDateTime);
        if (c.updatedFrom != svcbase::kMinDateTime && updated < c.updatedFrom) return false;
        // The whole end day counts.
        if (c.updatedTo != svcbase::kMinDateTime && updated >= c.updatedTo + 1) return false;
    }
    return true;
}

// Fills the result with the working list less everybody who has income or tax under a chosen
// option. Being found under one of the chosen pairs of month and option is enough to be left out.
// With no option chosen the whole working list comes back. On failure the result is null and -1 is
// returned.
int TTaxNsrManager::GetSRSKMachNsrItems(svc::INsrQueryCondition* condition, svc::Ref<svc::INsrItems>& result) {
    svcbase::MethodTrace trace("TTaxNsrManager.GetSRSKMachNsrItems");
    try {
        result = NewNsrItems();
        // Option 2 lists the taxpayers with income in the month, 4 those with tax.
        const std::string thisMonth = CurrentSdyf();
        const std::string lastMonth = globalvars::GetBaseFuncs()->PrevMonth(thisMonth);
        std::vector<std::pair<std::string, int>> options;
        if (condition->GetBYWSR()) options.emplace_back(thisMonth, 2);
        if (condition->GetBYWSK()) options.emplace_back(thisMonth, 4);
        if (condition->GetSYWSR()) options.emplace_back(lastMonth, 2);
        if (condition->GetSYWSK()) options.emplace_back(lastMonth, 4);
        std::vector<svc::Ref<svc::ITaxItemManager>> managers;
        if (!options.empty()) {
            svc::Ref<svc::ITaxService> taxes;
            // A missing tax service is logged and not treated as a failure of the query. The
            // managers then stay empty, nobody is found to have income, and the whole working list
            // is returned along with the notice set below.
            try {
                taxes = svcbase::GetTaxService();
            } catch (const svcbase::ServiceError& e) {
                svcbase::LogMessage("[TTaxNsrManager.GetSRSKMachNsrItems]" + std::string(e.what()));
            }
            if (!taxes) {
                // Without the income items nobody is known to have income or
                // tax; the user is told.
                errors_->SetError(0, "收入项目管理未提供按所得月份查询人员的功能，"
                                     "无法识别本月或上月有收入、有税款的人员，已按均无收入处理。");
            } else {
                managers = taxes->GetTaxItemManagers();
                // The specific-industry and restricted-share managers keep
                // their own tables; a module that does not provide one has no
                // rows in it either.
                for (auto extra : {taxes->GetTaxTDHYManager(), taxes->GetTaxXSGManager()}) {
                    if (!extra) continue;
                    bool listed = false;
                    // One of these managers may already be in the general list. Comparing the
                    // pointers keeps it from being asked twice for the same month.
                    for (auto& m : managers) listed = listed || m.get() == extra.get();
                    if (!listed) managers.push_back(extra);
                }
            }
        }
        // Those with income or tax, as the working list's own records.
        std::unordered_set<std::string> found;
        // Each chosen pair is put to each manager, so two options and three managers make six
        // loads. The set merges them, and a person reported by several managers counts once.
        for (const auto& [month, option] : options) {
            for (auto& m : managers) {
                svc::Ref<svc::INsrItems> some = NewNsrItems();
                if (m->LoadNsrByOption(some.get(), option, "SDYF=" + month + ";", nullptr) != 0) {
                    // Listing such a taxpayer as one without income would be wrong.
                    auto err = m->GetLastError();
                    std::string why = err ? err->GetErrorMsg() : std::string();
                    errors_->SetErrorFmt(svc::err::kMessage, "查询[%s][%s]所得月份有收入或税款的人员失败：%s",
                                         {m->GetSDXMName(), month, why});
                    // Drops the list created at the start, so the caller cannot take an incomplete
                    // answer for a valid one.
                    result = nullptr;
                    return -1;
                }
                for (int i = 0; i < some->GetCount(); ++i) found.insert(some->GetNsrItem(i)->GetNSRID());
            }
        }
        svc::Ref<svc::INsrItems> withIncome = NewNsrItems();
        // NSRID links the managers' answers to the working list. An id that the working list does
        // not hold drops out here, and the records passed on are the ones QueryOppositeObjects
        // will look for.
        for (int i = 0, n = nsrItems_->GetCount(); i < n; ++i) {
            svc::Ref<svc::INsrItem> t = nsrItems_->GetNsrItem(i);
            if (t && found.count(t->GetNSRID())) withIncome->Add(t.get());
        }
        // Without a user interface service the view stays null, and QueryOppositeObjects replaces
        // it with the default one.
        svc::Ref<svc::IProgressView> view;
        if (auto ui = globalvars::GetUIService()) view = ui->NewProgressView();
        return QueryOppositeObjects(withIncome.get(), result.get(), view.get());
    } catch (const std::exception& e) {
        svcbase::LogMessage("[TTaxNsrManager.GetSRSKMachNsrItems]" + std::string(e.what()));
        errors_->SetError(svc::err::kUnexpected, "[TTaxNsrManager.GetSRSKMachNsrItems]" + std::string(e.what()));
        result = nullptr;
        return -1;
    }
}

// Adds the matching persons of the working list to the result and does not empty it first;
// LoadObjects does that when asked to.
int TTaxNsrManager::QueryNsrFromNsrItems(svc::INsrItems* result, svc::INsrQueryCondition* condition,
                                         svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.QueryNsrFromNsrItems");
    try {
        // Makes this pass read the departments anew, so changes since the last query are seen.
        departmentTrees_.clear();
        svc::Ref<svc::IProgressView> view = NsrQueryView(progress);
        const int count = nsrItems_->GetCount();
        view->Show(kNsrQueryCaption, count, kNsrQueryTitle);
        svc::Ref<svc::INsrItems> matching;
        // If one of the four month options is set, a person must be in this list as well as match
        // the filter. A null list means there is no such restriction.
        if (condition->GetBYWSR() || condition->GetBYWSK() || condition->GetSYWSR() || condition->GetSYWSK()) {
            if (GetSRSKMachNsrItems(condition, matching) != 0) {
                view->Close();
                return -1;
            }
        }
        // Room for every person of the working list at once: a list that
        // grows one at a time refiles its keys at each doubling. Into an
        // empty list the persons of the unique working list go without
        // their keys being made and looked up.
        auto* distinct = dynamic_cast<TNsrItems*>(result);
        // The quick way skips the check for duplicates, so it is allowed only where none can
        // arise: an empty result, and both lists unique. In the other cases AddNsr takes each
        // person.
        if (distinct && !(distinct->GetCount() == 0 && result->GetIsUnique() && nsrItems_->GetIsUnique()))
            distinct = nullptr;
        if (distinct) distinct->ReserveDistinct(count);
        else if (auto* list = dynamic_cast<TNsrItems*>(result)) list->Reserve(count);
        const NsrQueryFilter filter(condition);
        // Under a cleared condition the unmade persons of the working list
        // are judged by their rows' birth dates and go in unmade.
        auto* source = !matching && filter.AgeOnly() ? dynamic_cast<TNsrItems*>(nsrItems_.get()) : nullptr;
        for (int i = 0; i < count; ++i) {
            view->SetPosition(i);
            int row = -1;
            double birth = 0;
            bool unset = false;
            // If there is no unmade row for this position, or its birth date cannot be had,
            // control falls through to the ordinary match below. An unset birth date passes, just
            // as AgeMatches lets it pass on the other path.
            if (TNsrRowSet* rows = source ? source->Unmade(i, row) : nullptr;
                rows && rows->BirthDate(row, birth, unset)) {
                if (!unset && !filter.AgeMatches(birth)) continue;
                if (distinct) distinct->AddDistinctFrom(*source, i);
                else result->AddNsr(nsrItems_->GetNsrItem(i).get());
                continue;
            }
            svc::Ref<svc::INsrItem> t = nsrItems_->GetNsrItem(i);
            if (!t || !MatchQueryFilter(t.get(), filter)) continue;
            if (matching && matching->IndexOfNSRID(t->GetNSRID()) < 0) continue;
            if (distinct) distinct->AddDistinct(t.get());
            else result->AddNsr(t.get());
        }
        view->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("QueryNsrFromNsrItems", e);
    }
}

int TTaxNsrManager::LoadObjects(svc::INsrItems* result, bool clearFirst, svc::INsrQueryCondition* condition,
                                svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.LoadObjects");
    try {
        if (result == nullptr) {
            svcbase::DebugLog("[TTaxNsrManager.LoadObjects]参数不正确，AItems = nil");
            return -1;
        }
        // Cleared before the query and not after it, so that a notice set along the way, such as
        // the one about missing income data, is still there for the user.
        errors_->Clear();
        if (clearFirst) result->Clear();
        // Without a condition the manager's own stored one is used.
        svc::Ref<svc::INsrQueryCondition> c(condition ? condition : condition_.get());
        if (QueryNsrFromNsrItems(result, c.get(), progress) != 0) return -1;
        // 1000 persons a page is the fallback when there is no system configuration. The paging is
        // set up again after each load, because it has to fit the new content of the result.
        int pageSize = 1000;
        if (svc::Ref<svc::ISysConfig> config = globalvars::GetSysConfig()) pageSize = config->GetPageSize();
        return pageInfo_->Init(result, pageItems_.get(), pageSize) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        return FailWith("LoadObjects", e);
    }
}

// Removes the persons that do not match from the given list itself. The filter carries none of the
// four month options, so they have no effect here; QueryNsrFromNsrItems is what applies them.
int TTaxNsrManager::FilterObjects(svc::INsrItems* items, svc::INsrQueryCondition* condition,
                                  svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.FilterObjects");
    try {
        departmentTrees_.clear();
        svc::Ref<svc::IProgressView> view = NsrQueryView(progress);
        view->Show(kNsrQueryCaption, nsrItems_->GetCount(), kNsrQueryTitle);
        const NsrQueryFilter filter(condition);
        // Runs from the end because Delete moves the later persons up; going forward, the one
        // after a deleted person would be skipped.
        for (int n = items->GetCount() - 1; n >= 0; --n) {
            view->SetPosition(n);
            svc::Ref<svc::INsrItem> t = items->GetNsrItem(n);
            if (!t || !MatchQueryFilter(t.get(), filter)) items->Delete(n);
        }
        view->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("FilterObjects", e);
    }
}

// Looks up each key in the working list by document type and number, in the order of the keys. A
// key that is not found is passed over and the call still returns 0, so the result may be shorter
// than the keys.
int TTaxNsrManager::QueryObjects(const std::vector<std::string>& keys, svc::INsrItems* result,
                                 svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.QueryObjects");
    try {
        result->Clear();
        svc::Ref<svc::IProgressView> view = NsrQueryView(progress);
        view->Show(kNsrQueryPersonCaption, static_cast<int>(keys.size()), kNsrQueryTitle);
        for (size_t i = 0; i < keys.size(); ++i) {
            view->SetPosition(static_cast<int>(i));
            int at = nsrItems_->IndexOfZZLXZZHM(NsrGetParam(keys[i], "ZZLX"), NsrGetParam(keys[i], "ZZHM"));
            if (at >= 0) result->AddNsr(nsrItems_->GetNsrItem(at).get());
        }
        view->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("QueryObjects", e);
    }
}

// Gives the working list less the given persons: from A, B and C with B given, A and C remain. A
// null list removes nobody. The result is emptied first, so it must not be the same list as the
// one passed in as items.
int TTaxNsrManager::QueryOppositeObjects(svc::INsrItems* items, svc::INsrItems* result,
                                         svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.QueryOppositeObjects");
    try {
        result->Clear();
        result->AddItems(nsrItems_.get());
        svc::Ref<svc::IProgressView> view = NsrQueryView(progress);
        view->Show(kNsrQueryPersonCaption, result->GetCount(), kNsrQueryTitle);
        for (int n = result->GetCount() - 1; n >= 0; --n) {
            view->SetPosition(n);
            if (items && items->IndexOf(result->GetNsrItem(n).get()) >= 0) result->Delete(n);
        }
        view->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("QueryOppositeObjects", e);
    }
}

// Searches the all-taxpayers list and not the working list, for identity cards whose number has
// the 15-character form. Without clearFirst the finds are added to what the result already holds.
int TTaxNsrManager::QuerySFZ15Objects(svc::INsrItems* result, bool clearFirst, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.QuerySFZ15Objects");
    try {
        if (clearFirst) result->Clear();
        svc::Ref<svc::IProgressView> view = NsrQueryView(progress);
        view->Show(kNsrQueryPersonCaption, allNsrItems_->GetCount(), kNsrQueryTitle);
        for (int i = 0, n = allNsrItems_->GetCount(); i < n; ++i) {
            view->SetPosition(i);
            svc::Ref<svc::INsrItem> t = allNsrItems_->GetNsrItem(i);
            if (t && t->GetZZLX() == kNsrQuerySFZ && t->GetZZHM().size() == 15) result->AddNsr(t.get());
        }
        view->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("QuerySFZ15Objects", e);
    }
}

// Returns the position in the working list, or a negative value with a null item when there is no
// such person. The position holds only until the list changes, whereas the item can be used
// without it.
int TTaxNsrManager::FindNsrItem(const std::string& zzlx, const std::string& zzhm, svc::Ref<svc::INsrItem>& item) {
    item = nullptr;
    int at = nsrItems_->IndexOfZZLXZZHM(zzlx, zzhm);
    if (at >= 0) item = nsrItems_->GetNsrItem(at);
    return at;
}

}  // namespace payerforge
