// The taxpayer manager's start and loading: Init, the loaders that turn rows
// of the taxpayer tables into records, the change records, the working list
// of an income month with its counters, the custom-field table and the reads
// that go past the in-memory lists. Everything is scoped to the current
// withholding agent (KJYWRID).
#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/nsr_row.h"
#include "subapp/services/payerforge/nsr_row_set.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {

constexpr const char* kNsrInitCaption = "正在初始化人员信息，请稍等";
constexpr const char* kNsrInitTitle = "进度";
// Below this many identity-card holders no progress is shown.
constexpr int kNsrInitProgressFloor = 1000;

// The default captions of the ten custom fields, ZDY1 to ZDY10.
constexpr const char* kNsrInitZdyNames[10] = {"考勤卡号", "岗位", "婚姻情况", "QQ", "籍贯",
                                               "政治面貌", "合同号", "户名",    "民族", "学历"};

dormath::Param NsrInitInt(int v) { return dormath::Param(static_cast<int64_t>(v)); }

}  // namespace

int TTaxNsrManager::Init(int, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.Init");
    try {
        if (inited_) return 0;
        GetNsrDAO().ResetConnection();
        GetNsrDAO().SetUniqueIDSource([this] { return NewUniqueID(); });
        svc::Ref<svc::IDBMechanism> db = globalvars::GetDKDJConnection();
        query_ = db->NewQuery();
        command_ = db->NewCommand();
        // The clock runs ahead of the time by one millisecond per id given
        // out; set back to the time it would hand out those ids again.
        idClockMs_ = std::max(idClockMs_, static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                   std::chrono::system_clock::now().time_since_epoch())
                                                                   .count()));
        errors_->Clear();
        if (DoInitColumnInfos() != 0) {
            if (errors_->GetErrorMsg().empty()) errors_->SetError(svc::err::kMessage, "加载人员信息列定义失败。");
            return -1;
        }
        DealWithErrorData();
        int loaded = DoInitNsrItems(progress);
        if (loaded != 0) {
            // Nothing of a broken or interrupted load stays behind: the
            // manager is as before Init and the caller sees why.
            for (auto* list : {&allNsrItems_, &nsrItems_, &pageItems_})
                if (*list) (*list)->Clear();
            if (loaded == 3) errors_->SetError(svc::err::kMessage, "人员信息加载被中断，请重新加载。");
            return loaded == 3 ? 3 : -1;
        }
        if (DoInitNsrZSRDYSXB() != 0) svcbase::LogMessage("纳税管理的NSGL_NSRDYSXB表有异常");
        inited_ = true;
        importCounter1_ = 0;
        importCounter2_ = 0;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("Init", e);
    }
}

int TTaxNsrManager::DoInitNsrItems(svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoInitNsrItems");
    try {
        errors_->Clear();
        allNsrItems_->Clear();
        const int kjywrid = CurrentKjywrid();
        TNsrDAO& dao = GetNsrDAO();
        dormath::Ref<dormath::IDBQuery> query;
        if (dao.QueryNsrFromDB(query, kjywrid, nlmSFZ, false) != 0) {
            errors_->Assign(dao.GetLastError().get());
            return -1;
        }
        svc::Ref<svc::IProgressView> view = (progress == nullptr || query->RecordCount() < kNsrInitProgressFloor)
                                                ? svcbase::ProgressOrDefault(nullptr)
                                                : svc::Ref<svc::IProgressView>(progress);
        view->Show(kNsrInitCaption, 100, kNsrInitTitle);
        view->SetProgressRange(0, 60);
        int r = LoadNsrFromQuery_YH(allNsrItems_.get(), false, query.get(), view.get(), false);
        view->EndProgressStage();
        if (r != 0) {
            view->Close();
            return r;
        }
        query->Close();
        query = nullptr;
        if (dao.QueryNsrFromDB(query, kjywrid, nlmOthers, false) != 0) {
            errors_->Assign(dao.GetLastError().get());
            view->Close();
            return -1;
        }
        view->SetProgressRange(60, 80);
        r = LoadNsrFromQuery_YH(allNsrItems_.get(), false, query.get(), view.get(), true);
        view->EndProgressStage();
        if (r != 0) {
            view->Close();
            return r;
        }
        query->Close();
        view->SetProgressRange(80, 95);
        view->SetPosition(80);
        r = DoInitNsrBDInfo(allNsrItems_.get(), kjywrid, view.get());
        view->EndProgressStage();
        if (r != 0 || ChangeSDYF(CurrentSdyf()) != 0) {
            view->Close();
            return -1;
        }
        view->SetPosition(100);
        SaveMonthCounters();
        view->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoInitNsrItems", e);
    }
}

int TTaxNsrManager::LoadNsrFromQuery_YH(svc::INsrItems* items, bool unused, dormath::IDBQuery* query,
                                        svc::IProgressView* progress, bool) {
    svcbase::MethodTrace trace("TTaxNsrManager.LoadNsrFromQuery_YH");
    try {
        return LoadNsrRows(items, unused, query, progress);
    } catch (const std::exception& e) {
        return FailWith("LoadNsrFromQuery_YH", e);
    }
}

int TTaxNsrManager::LoadNsrFromQuery(svc::INsrItems* items, bool unused, dormath::IDBQuery* query,
                                     svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.LoadNsrFromQuery");
    try {
        return LoadNsrRows(items, unused, query, progress);
    } catch (const std::exception& e) {
        return FailWith("LoadNsrFromQuery", e);
    }
}

// Both load statements name their columns after the record's properties,
// so one reader serves the reduced and the full column set; the columns a
// statement leaves out (the foreign or extended groups) keep the defaults
// of a new record. Into this module's list the persons go as their rows,
// each made into its record when first asked for (TNsrRowSet): a large
// agent's load and first page make the page's records only.
int TTaxNsrManager::LoadNsrRows(svc::INsrItems* items, bool, dormath::IDBQuery* query,
                                svc::IProgressView* progress) {
    svc::Ref<svc::IProgressView> view = svcbase::ProgressOrDefault(progress);
    const int count = query->RecordCount();
    const int generation = loadGeneration_;
    view->Show(kNsrInitCaption, count, kNsrInitTitle);
    auto* list = dynamic_cast<TNsrItems*>(items);
    if (list) list->Reserve(count);
    dormath::HeldRows held = list ? dormath::HeldRows::Of(query) : dormath::HeldRows();
    std::shared_ptr<TNsrRowSet> rows = held ? std::make_shared<TNsrRowSet>(std::move(held)) : nullptr;
    std::unique_ptr<TNsrRowReader> reader = rows ? nullptr : std::make_unique<TNsrRowReader>(query);
    query->First();
    for (int i = 0; i < count; ++i) {
        view->SetPosition(i);
        // A user action during the progress display (the host's message
        // processing) may have closed the query or cleared the manager.
        if (query->RecordCount() == 0 || generation != loadGeneration_) {
            view->Close();
            return 3;
        }
        if (rows) {
            list->AddRow(rows, i);
        } else {
            svc::Ref<svc::INsrItem> t = NewNsrItem();
            reader->Read(t.get());
            items->AddNsr(t.get());
        }
        query->Next();
    }
    view->Close();
    return 0;
}

namespace {

// One change-record row appended to the taxpayer's ranges.
void NsrInitAppendBD(svc::INsrItem* t, dormath::IDBQuery* query) {
    svc::Ref<svc::INsrBDItems> ranges = t->GetNsrBDItems();
    if (!ranges) return;
    svc::Ref<svc::INsrBDItem> bd = ranges->NewBDItem();
    NsrReadBDRow(query, bd.get());
    ranges->AddBDItem(bd.get());
}

}  // namespace

int TTaxNsrManager::DoInitNsrBDInfo(svc::INsrItems* items, int kjywrid, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoInitNsrBDInfo");
    try {
        svc::Ref<svc::IProgressView> view = svcbase::ProgressOrDefault(progress);
        TNsrDAO& dao = GetNsrDAO();
        dormath::Ref<dormath::IDBQuery> query;
        if (dao.QueryNsrBDInfo(query, kjywrid) != 0) {
            errors_->Assign(dao.GetLastError().get());
            return -1;
        }
        // A reload replaces the ranges a taxpayer holds; it never adds a
        // second copy of them. Unmade persons of this module's list get
        // theirs as rows, made into change records with the person.
        auto* list = dynamic_cast<TNsrItems*>(items);
        if (list)
            for (const auto& set : list->RowSets()) set->DropChanges();
        for (int i = 0, n = items->GetCount(); i < n; ++i) {
            int row = -1;
            if (list && list->Unmade(i, row)) continue;
            if (svc::Ref<svc::INsrItem> t = items->GetNsrItem(i))
                if (svc::Ref<svc::INsrBDItems> ranges = t->GetNsrBDItems()) ranges->Clear();
        }
        const int count = query->RecordCount();
        view->Show("正在初始化纳税人信息，请稍等", count, kNsrInitTitle);
        query->First();
        TNsrBDRowReader rows(query.get());
        dormath::HeldRows held = list ? dormath::HeldRows::Of(query.get()) : dormath::HeldRows();
        auto changes = held ? std::make_shared<const NsrChangeRows>(std::move(held)) : nullptr;
        std::string lastId;
        svc::Ref<svc::INsrBDItems> ranges;
        TNsrRowSet* unmade = nullptr;   // the owner's rows while it is unmade
        int ownerRow = -1, first = 0;
        // The rows come ordered by NSRID: one look-up per taxpayer.
        for (int i = 0; i < count && !query->Eof(); ++i) {
            view->SetPosition(i);
            std::string_view nsrid = rows.NSRIDText();
            if (i == 0 || nsrid != lastId) {
                if (unmade) unmade->SetChanges(ownerRow, changes, first, i);
                lastId.assign(nsrid);
                int at = items->IndexOfNSRID(lastId);
                unmade = changes && at >= 0 ? list->Unmade(at, ownerRow) : nullptr;
                first = i;
                svc::Ref<svc::INsrItem> owner = at >= 0 && !unmade ? items->GetNsrItem(at) : nullptr;
                ranges = owner ? owner->GetNsrBDItems() : nullptr;
            }
            if (ranges) ranges->AddBDItem(rows.Read().get());
            query->Next();
        }
        if (unmade) unmade->SetChanges(ownerRow, changes, first, count);
        query->Close();
        view->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoInitNsrBDInfo", e);
    }
}

int TTaxNsrManager::DoInitNsrBDInfo(svc::INsrItem* item) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoInitNsrBDInfo");
    try {
        if (item == nullptr) {
            svcbase::LogMessage("TTaxNsrManager.DoInitNsrBDInfo 参数错误");
            return -1;
        }
        TNsrDAO& dao = GetNsrDAO();
        dormath::Ref<dormath::IDBQuery> query;
        if (dao.QueryNsrBDInfo(query, item->GetNSRID()) != 0) {
            errors_->Assign(dao.GetLastError().get());
            return -1;
        }
        if (svc::Ref<svc::INsrBDItems> ranges = item->GetNsrBDItems()) ranges->Clear();
        for (query->First(); !query->Eof(); query->Next()) NsrInitAppendBD(item, query.get());
        query->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoInitNsrBDInfo", e);
    }
}

namespace {

// One person's part in the month's counts (see the counters' getters).
void NsrCountFacts(int (&counters)[9], const NsrMonthFacts& f) {
    if (f.decreased) ++counters[0];
    if (f.increased) ++counters[1];
    const bool normal = f.nsrzt == 0;
    if (normal && f.sfgy) ++counters[2];
    if (normal && f.sfgy && f.sfjwry) ++counters[3];
    if (normal && !f.sfgy) ++counters[4];
    if (f.sbzt == 0) ++counters[5];
    if (f.sbzt == 1) ++counters[6];
    if (f.sbzt == 2 || f.sbzt == 3) ++counters[7];
    if (f.rzzt == 3) ++counters[8];
}

// The facts of the person at that position of the list for the month's
// list and counts: read from its row while it is unmade and the row tells
// them, else from its record. False for an empty place.
bool NsrMonthFactsAt(svc::INsrItems* items, TNsrItems* list, int index, const std::string& current,
                     NsrMonthFacts& f) {
    int row = -1;
    if (list)
        if (TNsrRowSet* rows = list->Unmade(index, row); rows && rows->MonthFacts(row, current, f)) return true;
    svc::Ref<svc::INsrItem> t = items->GetNsrItem(index);
    if (!t) return false;
    f.increased = f.decreased = false;
    if (TNsrItem* record = NsrRecordOf(t.get())) {
        record->ChangesIn(current, f.increased, f.decreased);
    } else {
        f.decreased = t->IsDecreasedInSDYF();
        f.increased = t->IsIncreasedInSDYF();
    }
    f.nsrzt = t->GetNSRZT();
    f.sfgy = t->GetSFGY();
    f.sfjwry = t->GetSFJWRY();
    f.sbzt = t->GetSBZT();
    f.rzzt = t->GetRZZT();
    f.sdyf = t->GetSDYF();
    f.bdyf = t->GetBDYF();
    return true;
}

// Who is at that place of the list, to tell a later count whether the list
// changed (see TNsrItems::Identity).
const void* NsrIdentityAt(svc::INsrItems* items, int index) {
    if (index < 0 || index >= items->GetCount()) return nullptr;
    if (auto* list = dynamic_cast<TNsrItems*>(items)) return list->Identity(index);
    return items->GetNsrItem(index).get();
}

}  // namespace

void TTaxNsrManager::RecountCurSdyf() {
    for (int& c : counters_) c = 0;
    countedItems_ = -1;
    CountInCurSdyf(0);
}

void TTaxNsrManager::CountInCurSdyf(int from) {
    const std::string current = NsrCurrentSDYF();
    const int n = nsrItems_->GetCount();
    auto* list = dynamic_cast<TNsrItems*>(nsrItems_.get());
    NsrMonthFacts facts;
    for (int i = from; i < n; ++i) {
        // Inside a declaration's work the window is given its chance every
        // thousand persons (a hundred thousand take a few hundredths of a
        // second).
        if (busyView_ && i > from && (i - from) % 1024 == 0) busyView_->SetPosition(busyView_->GetPosition());
        if (NsrMonthFactsAt(nsrItems_.get(), list, i, current, facts)) NsrCountFacts(counters_, facts);
    }
    countedItems_ = n;
    countedLast_ = NsrIdentityAt(nsrItems_.get(), n - 1);
}

void TTaxNsrManager::CountAddedInCurSdyf(int from) {
    const int n = nsrItems_->GetCount();
    // The person before the new ones must be the one counted last.
    const void* lastBefore = from > 0 && from <= n ? NsrIdentityAt(nsrItems_.get(), from - 1) : nullptr;
    if (from != countedItems_ || from > n || lastBefore != countedLast_) {
        RecountCurSdyf();
        return;
    }
    CountInCurSdyf(from);
}

int TTaxNsrManager::ChangeSDYF(const std::string& month) {
    svcbase::MethodTrace trace("TTaxNsrManager.ChangeSDYF");
    try {
        nsrItems_->Clear();
        for (int& c : counters_) c = 0;
        // The persons of the month are distinct persons of the unique list of
        // all: they go in without their keys being made and looked up.
        auto* distinct = dynamic_cast<TNsrItems*>(nsrItems_.get());
        if (distinct && !(allNsrItems_->GetIsUnique() && nsrItems_->GetIsUnique())) distinct = nullptr;
        if (distinct) distinct->ReserveDistinct(allNsrItems_->GetCount());
        else if (auto* list = dynamic_cast<TNsrItems*>(nsrItems_.get())) list->Reserve(allNsrItems_->GetCount());
        const std::string current = NsrCurrentSDYF();
        // Unmade persons take the month's period when they are made; their
        // rows tell whether they belong to the month.
        auto* all = dynamic_cast<TNsrItems*>(allNsrItems_.get());
        if (all)
            for (const auto& set : all->RowSets()) set->SetPeriod(current);
        NsrMonthFacts facts;
        for (int i = 0, n = allNsrItems_->GetCount(); i < n; ++i) {
            int row = -1;
            TNsrRowSet* rows = all ? all->Unmade(i, row) : nullptr;
            if (rows && rows->MonthFacts(row, current, facts, false)) {
                if (facts.sdyf.empty() && facts.bdyf.empty()) continue;
                if (facts.sdyf > month || facts.bdyf < month) continue;
                if (distinct) distinct->AddDistinctFrom(*all, i);
                else nsrItems_->AddNsr(allNsrItems_->GetNsrItem(i).get());
                continue;
            }
            svc::Ref<svc::INsrItem> t = allNsrItems_->GetNsrItem(i);
            if (!t) continue;
            if (TNsrItem* record = NsrRecordOf(t.get())) record->ApplyPeriodOf(current);
            else t->ApplyCurrentPeriod();
            const std::string sdyf = t->GetSDYF();
            const std::string bdyf = t->GetBDYF();
            if (sdyf.empty() && bdyf.empty()) continue;
            if (sdyf > month || bdyf < month) continue;
            if (distinct) distinct->AddDistinct(t.get());
            else nsrItems_->AddNsr(t.get());
        }
        RecountCurSdyf();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("ChangeSDYF", e);
    }
}

void TTaxNsrManager::DealWithErrorData() {
    // Persons of Hong Kong, Macao and Taiwan stored with the foreigner's
    // permit type get the mainland travel permit type; only this agent's.
    static const char* kSql =
        "UPDATE NSRJCXXZB SET ZZLX = ? WHERE KJYWRID = ? AND ZZLX = ? AND (GJ = ? OR GJ = ? OR GJ = ?)";
    try {
        if (!command_->ExecSQL(kSql, {dormath::Param(std::string("227")), NsrInitInt(CurrentKjywrid()),
                                      dormath::Param(std::string("208")), dormath::Param(std::string("344")),
                                      dormath::Param(std::string("446")), dormath::Param(std::string("158"))}))
            errors_->SetError(svc::err::kUnexpected, std::string(kSql) + "执行失败");
    } catch (const std::exception&) {
        errors_->SetError(svc::err::kUnexpected, std::string(kSql) + "执行失败");
    }
}

int TTaxNsrManager::DoInitNsrZSRDYSXB() {
    svcbase::MethodTrace trace("TTaxNsrManager.DoInitNsrZSRDYSXB");
    svc::Ref<svc::IDBMechanism> db = globalvars::GetDKDJConnection();
    db->BeginTrans();
    try {
        const dormath::Param agent = NsrInitInt(CurrentKjywrid());
        auto exists = [&](const char* zdm, const char* name) {
            if (!query_->OpenSQL("SELECT 1 FROM NSGL_NSRDYSXB WHERE KJYWRID = ? AND ZDM = ? AND ZDYMC = ?",
                                 {agent, dormath::Param(std::string(zdm)), dormath::Param(std::string(name))}))
                throw std::runtime_error(query_->GetLastError());
            bool found = query_->RecordCount() > 0;
            query_->Close();
            return found;
        };
        auto exec = [&](const char* sql, dormath::Params params) {
            if (!command_->ExecSQL(sql, std::move(params))) throw std::runtime_error(command_->GetLastError());
        };
        if (!exists("ZDY1", kNsrInitZdyNames[0])) {
            // Only this agent's captions are rebuilt; other agents keep theirs.
            exec("DELETE FROM NSGL_NSRDYSXB WHERE KJYWRID = ?", {agent});
            for (int i = 0; i < 10; ++i)
                exec("INSERT INTO NSGL_NSRDYSXB(KJYWRID, ZDM, ZDYMC, ZDYLX, ZDYCD, SFXS) VALUES (?, ?, ?, 1, 100, 1)",
                     {agent, dormath::Param("ZDY" + std::to_string(i + 1)),
                      dormath::Param(std::string(kNsrInitZdyNames[i]))});
        } else if (!exists("ZDY3", "籍贯")) {
            for (int i = 4; i < 9; ++i)
                exec("UPDATE NSGL_NSRDYSXB SET ZDYMC = ? WHERE KJYWRID = ? AND ZDM = ?",
                     {dormath::Param(std::string(kNsrInitZdyNames[i])), agent,
                      dormath::Param("ZDY" + std::to_string(i + 1))});
        }
        db->Commit();
        return 0;
    } catch (const std::exception& e) {
        db->Rollback();
        return FailWith("DoInitNsrZSRDYSXB", e);
    }
}

int TTaxNsrManager::GetNSRZDYItems(svc::Ref<svc::INSRDYSXBItems>& items) {
    svcbase::MethodTrace trace("TTaxNsrManager.GetNSRZDYItems");
    try {
        if (!items) items = svc::Ref<svc::INSRDYSXBItems>(new TNSRDYSXBItems());
        int limit = 10;
        if (svc::Ref<svc::ISysConfig> config = globalvars::GetSysConfig()) limit = config->GetNSGLZDYSXSL();
        if (!query_->OpenSQL("SELECT * FROM NSGL_NSRDYSXB WHERE KJYWRID = ? ORDER BY ZDM ASC LIMIT ?",
                             {NsrInitInt(CurrentKjywrid()), NsrInitInt(limit)}))
            throw std::runtime_error(query_->GetLastError());
        dormath::Ref<dormath::IDBFieldDefs> defs = query_->GetFieldDefs();
        for (query_->First(); !query_->Eof(); query_->Next()) {
            svc::Ref<svc::INSRDYSXBItem> item = items->NewItem();
            dormath::Ref<dormath::IDBFields> fields = query_->GetFields();
            for (int c = 0; c < defs->Count(); ++c) {
                std::string name = defs->Name(c);
                if (item->HasProp(name)) item->SetPropTextByName(name, fields->GetField(c)->AsString());
            }
        }
        query_->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("GetNSRZDYItems", e);
    }
}

int TTaxNsrManager::GetYCRYItems(svc::Ref<svc::INsrItems>& items) {
    svcbase::MethodTrace trace("TTaxNsrManager.GetYCRYItems");
    try {
        items = ycryItems_;
        ycryItems_->Clear();
        ycryItems_->SetIsUnique(false);
        if (!query_->OpenSQL("SELECT * FROM NSGL_NSRJCXXZB_YC WHERE KJYWRID = ?", {NsrInitInt(CurrentKjywrid())}))
            throw std::runtime_error(query_->GetLastError());
        dormath::Ref<dormath::IDBFieldDefs> defs = query_->GetFieldDefs();
        for (query_->First(); !query_->Eof(); query_->Next()) {
            svc::Ref<svc::INsrItem> t = NewNsrItem();
            t->SetSFYC(true);
            t->SetSFGY(true);
            t->SetNSRZT(0);
            ycryItems_->AddNsr(t.get());
            dormath::Ref<dormath::IDBFields> fields = query_->GetFields();
            for (int c = 0; c < defs->Count(); ++c) {
                std::string name = defs->Name(c);
                dormath::Ref<dormath::IDBValue> v = fields->GetField(c);
                if (t->HasProp(name) && !v->IsNull()) t->SetPropTextByName(name, v->AsString());
            }
            GetNsrDAO().GetYCNsrJCXXFB(t.get());
        }
        query_->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("GetYCRYItems", e);
    }
}

int TTaxNsrManager::QueryAllNsr(svc::Ref<svc::INsrItems>& items, int kjywrid, bool onlyChanged) {
    svcbase::MethodTrace trace("TTaxNsrManager.QueryAllNsr");
    try {
        errors_->Clear();
        if (!items) items = NewNsrItems();
        items->Clear();
        items->SetIsUnique(false);
        TNsrDAO& dao = GetNsrDAO();
        dormath::Ref<dormath::IDBQuery> query;
        if (dao.QueryNsrFromDB(query, kjywrid, nlmAll, onlyChanged) != 0) {
            errors_->Assign(dao.GetLastError().get());
            return -1;
        }
        int r = LoadNsrFromQuery(items.get(), false, query.get(), nullptr);
        query->Close();
        if (r != 0) return r;
        // The list holds every row, so change records are found by NSRID
        // through a look-up of their own rather than the list's index.
        dormath::Ref<dormath::IDBQuery> bd;
        if (dao.QueryNsrBDInfo(bd, kjywrid) != 0) {
            errors_->Assign(dao.GetLastError().get());
            return -1;
        }
        std::multimap<std::string, svc::INsrItem*> byId;
        for (int i = 0, n = items->GetCount(); i < n; ++i) {
            svc::INsrItem* t = items->GetNsrItem(i).get();
            byId.emplace(t->GetNSRID(), t);
        }
        for (bd->First(); !bd->Eof(); bd->Next()) {
            auto [from, to] = byId.equal_range(bd->GetFields()->GetField(0)->AsString());
            for (auto it = from; it != to; ++it) NsrInitAppendBD(it->second, bd.get());
        }
        bd->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("QueryAllNsr", e);
    }
}

void TTaxNsrManager::GetNsrItemByNsrid(const std::string& nsrid, svc::Ref<svc::INsrItem>& item) {
    svcbase::MethodTrace trace("TTaxNsrManager.GetNsrItemByNsrid");
    item = nullptr;
    // No person has an empty identifier; asked for one, the statement below
    // would read the whole table to find nobody.
    if (nsrid.empty()) return;
    try {
        int at = allNsrItems_->IndexOfNSRID(nsrid);
        if (at >= 0) {
            item = allNsrItems_->GetNsrItem(at);
            return;
        }
        TNsrDAO& dao = GetNsrDAO();
        std::string sql;
        dormath::Params params;
        if (dao.GetLoadNsrSQL(sql, params, nsrid) != 0) return;
        dormath::Ref<dormath::IDBQuery> query = globalvars::GetDKDJConnection()->NewQuery();
        if (!query->OpenSQL(sql, params)) {
            svcbase::LogMessage(sql);
            return;
        }
        svc::Ref<svc::INsrItems> found = NewNsrItems();
        if (LoadNsrFromQuery(found.get(), false, query.get(), nullptr) != 0)
            svcbase::LogMessage("TTaxNsrManager.GetNsrItemByNsrid失败。");
        query->Close();
        if (found->GetCount() == 1) {
            svc::Ref<svc::INsrItem> t = found->GetNsrItem(0);
            if (DoInitNsrBDInfo(t.get()) == 0) item = t;
        } else {
            svcbase::LogMessage("TTaxNsrManager.GetNsrItemByNsrid异常，一个ID查询到了0个或多个人员。");
        }
    } catch (const std::exception& e) {
        FailWith("GetNsrItemByNsrid", e);
        item = nullptr;
    }
}

}  // namespace payerforge
