// The declaration period service: the periods, the declaration record lists
// of the current company, and the saving and deleting of SBZB and SBCB rows
// in one transaction each. Every value goes to SQL as a bound parameter.
#include "subapp/services/globevault/sb_info.h"

#include <cstdlib>
#include <stdexcept>

#include "contracts/services/platform_manager.h"
#include "contracts/services/tax_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/declare_hold.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/declare_info.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/globevault/stored_stamp.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/owned_transaction.h"

namespace globevault {

namespace {

// Reads and writes SBZB rows, and the SBCB detail rows beneath them, through one shared
// connection. Reads go through LoadDeclareInfos into the cached list all_, from which the current
// record cur_ and the filtered lists are drawn. SaveDeclareInfo and DelDeclareInfo change the
// tables inside a transaction, bring the cache in line before the commit, and tell the platform
// only once Commit has returned true. Exceptions are caught at the service methods and turned into
// a log line and a failure result, in most of them with an entry in errorInfo_ as well.
constexpr const char* kLoadFailed = "加载申报反馈信息失败！";

// Not owned: the factory clears it when it frees the tax service.
svc::ITaxService* gSBInfoTaxService = nullptr;
// A value of SBBZ. Record lists leave these rows out unless a caller asks for state 3 by number,
// and the search for the latest declaration passes over them.
constexpr int kVoid = 3;
// A value of SBBZ. SBLock and ExistYSB test for exactly this state, while GetSBFKLogInfo compares
// with >=, so the numeric order of the states matters as well as their values.
constexpr int kDeclared = 2;

// Blank stored times read as the minimum date-time in the period records.
svcbase::TDateTime ReadStamp(const std::string& text) { return ReadStoredStamp(text, svcbase::kMinDateTime); }

// A missing column, a NULL and a blank text all read as 0, so the caller cannot tell them from a
// stored 0. The blank test comes first so that AsInteger is not asked to convert an empty text.
int ReadInt(dormath::IDBFields& f, const char* name) {
    auto v = f.FindField(name);
    return !v || v->IsNull() || winsys::Trim(v->AsString()).empty() ? 0 : static_cast<int>(v->AsInteger());
}

// A column the query did not return reads as empty text, so one reader can serve rows of differing
// shape.
std::string ReadText(dormath::IDBFields& f, const char* name) {
    auto v = f.FindField(name);
    return v ? v->AsString() : std::string();
}

// Follows the same rule as ReadInt: a missing, NULL or blank column gives a default Currency and
// no conversion is tried.
winsys::Currency ReadMoney(dormath::IDBFields& f, const char* name) {
    auto v = f.FindField(name);
    return !v || v->IsNull() || winsys::Trim(v->AsString()).empty() ? winsys::Currency() : v->AsCurrency();
}

// Accepts exactly six digits whose last two are 01 to 12: "202412" passes, "202413" and "2024-1"
// do not. The year is not checked. The month loops below use this test as their end condition.
bool ValidMonth(const std::string& m) {
    if (m.size() != 6 || m.find_first_not_of("0123456789") != std::string::npos) return false;
    int mon = std::atoi(m.substr(4).c_str());
    return mon >= 1 && mon <= 12;
}

// "YYYYMM" one month on or back; empty for a text that is no month.
std::string StepMonth(const std::string& month, int step) {
    if (!ValidMonth(month)) return {};
    int year = std::atoi(month.substr(0, 4).c_str());
    int mon = std::atoi(month.substr(4).c_str()) + step;
    // The carry covers a single step only, because the month is set to 1 or 12 and not reduced by
    // 12. 202412 plus 1 gives 202501, and 202501 minus 1 gives 202412.
    if (mon > 12) {
        mon = 1;
        ++year;
    } else if (mon < 1) {
        mon = 12;
        --year;
    }
    // Leaving the four-digit years gives a text that ValidMonth refuses, which ends a caller's
    // loop: 999912 plus 1 becomes the seven characters "1000001".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d", year, mon);
    return buf;
}

// Text that is no month comes back unchanged, so odd stored values still show in lists. A real
// month is formatted as its first day, so a day in the format would print as 1.
std::string FormatMonth(const std::string& month, const std::string& format) {
    if (!ValidMonth(month)) return month;
    auto day = svcbase::EncodeDate(std::atoi(month.substr(0, 4).c_str()), std::atoi(month.substr(4).c_str()), 1);
    return svcbase::FormatDateTime(format, day);
}

// Throws when there is no current agent, so no query runs with a made-up id. Callers must
// therefore be inside a try block; UpdateSBCB has none and leans on the one in SaveDeclareInfo.
int CurrentKJYWRID() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("当前扣缴义务人不存在！");
    return agent->GetKJYWRID();
}

dormath::Param Money(winsys::Currency c) { return StoredAmount(c); }

// The conditions both record lists share: report code, declaration type,
// state (void records left out unless asked for), and either the latest
// declaration of each month and report or one declaration count.
void AppendRecordFilter(std::string& where, dormath::Params& params, bool latestOnly, const std::string& bblb,
                        int sbbz, int sblx, int sbcs) {
    // Each condition and its parameter are added together, because the placeholders are bound by
    // position. Negative sblx and sbcs mean no condition, while a negative sbbz still adds one
    // that shuts out void rows. The text starts with AND, so the caller's SQL must already have a
    // WHERE condition.
    if (!bblb.empty()) {
        where += " AND BBLB=?";
        params.push_back(bblb);
    }
    if (sblx >= 0) {
        where += " AND SBLX=?";
        params.push_back(int64_t{sblx});
    }
    where += sbbz < 0 ? " AND SBBZ<>?" : " AND SBBZ=?";
    params.push_back(int64_t{sbbz < 0 ? kVoid : sbbz});
    // The subquery refers to the outer row as z1, so the calling SQL must give SBZB that alias.
    // Void rows do not count towards the maximum: with counts 1, 2 and 3 where 3 is void, the row
    // with count 2 is taken. In this mode sbcs is ignored.
    if (latestOnly) {
        where += " AND SBCS=(SELECT MAX(SBCS) FROM SBZB z2 WHERE z1.KJYWRID=z2.KJYWRID AND z1.SDYF=z2.SDYF"
                 " AND z1.BBLB=z2.BBLB AND z2.SBBZ<>? GROUP BY z2.KJYWRID,z2.SDYF,z2.BBLB)";
        params.push_back(int64_t{kVoid});
    } else if (sbcs >= 0) {
        where += " AND SBCS=?";
        params.push_back(int64_t{sbcs});
    }
}

}  // namespace

// Amounts are stored as text with two decimals, halves rounded up: 12.345 becomes "12.35". SBZB
// and SBCB amounts both pass through here, so totals and details round alike.
std::string StoredAmount(winsys::Currency amount) { return amount.ToString(2, winsys::Rounding::HalfUp); }

// The list is built once, on first use, and adds these five to the base class's properties. The
// names must match the ones the setters hand to SetPropValue.
const svcbase::PropList& TSBInfo::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TSBInfo>(
        TBaseGlobalVar::StaticProps(), [](svcbase::PropBuilder<TSBInfo>& b) {
            using C = TSBInfo;
            b.Custom(svcbase::TextProp<C>("SDYF", &C::GetSDYF, &C::SetSDYF))
                .Custom(svcbase::TextProp<C>("KJYF", &C::GetKJYF, &C::SetKJYF))
                .Custom(svcbase::TextProp<C>("DQYF", &C::GetDQYF, &C::SetDQYF))
                .Custom(svcbase::TextProp<C>("SDNF", &C::GetSDNF, &C::SetSDNF))
                .Custom(svcbase::IntProp<C, int>("CBBZ", &C::GetCBBZ, &C::SetCBBZ));
        });
    return list;
}

TSBInfo::TSBInfo() = default;
TSBInfo::~TSBInfo() = default;

void TSBInfo::SetError(int code, const std::string& text) { errorInfo_->SetError(code, text); }

// Meant for catch blocks: it logs the text and records it as the last error, but returns nothing,
// so the caller still has to give its own failure result.
void TSBInfo::Failed(const char* method, const std::exception& e) {
    std::string text = std::string("[TSBInfo.") + method + "]" + e.what();
    svcbase::LogMessage(text);
    SetError(1000001, text);
}

int TSBInfo::Init() { return InitAt(svcbase::Now()); }

// Works out the periods from the given date alone. For 15 March 2024 DQYF is 202403, KJYF and SDYF
// are 202402, and SDNF is 2023; for a day in August 2024 SDNF would be 2024.
int TSBInfo::InitAt(double today) {
    svcbase::MethodTrace t("TSBInfo.Init");
    try {
        // The order matters: KJYF is worked out from dqyf_ and SDYF is copied from kjyf_, so each
        // field must be in place before the next line reads it.
        SetDQYF(svcbase::FormatDateTime("yyyymm", today));
        SetKJYF(StepMonth(dqyf_, -1));
        SetSDYF(kjyf_);
        int year = std::atoi(dqyf_.substr(0, 4).c_str());
        int month = std::atoi(dqyf_.substr(4).c_str());
        SetSDNF(std::to_string(month <= 6 ? year - 1 : year));
        SetCBBZ(0);
        return 0;
    } catch (const std::exception& e) {
        Failed("Init", e);
        return -1;
    }
}

// The field changes directly only while Applying() is true; otherwise the value goes to
// SetPropValue under the property's name. The four setters after this one follow the same pattern.
// InitAt reads the fields straight back, so it counts on them being written by the time a setter
// returns.
void TSBInfo::SetSDYF(const std::string& v) {
    if (Applying()) sdyf_ = v;
    else SetPropValue("SDYF", v);
}
void TSBInfo::SetKJYF(const std::string& v) {
    if (Applying()) kjyf_ = v;
    else SetPropValue("KJYF", v);
}
void TSBInfo::SetDQYF(const std::string& v) {
    if (Applying()) dqyf_ = v;
    else SetPropValue("DQYF", v);
}
void TSBInfo::SetSDNF(const std::string& v) {
    if (Applying()) sdnf_ = v;
    else SetPropValue("SDNF", v);
}
// SetPropValue takes text, so the number travels as a decimal string on that path.
void TSBInfo::SetCBBZ(int v) {
    if (Applying()) cbbz_ = v;
    else SetPropValue("CBBZ", std::to_string(v));
}

// While a current record is held its own month is the answer, and sdyf_ counts only when there is
// none. Methods that take an empty month as "the current one" get it from here.
std::string TSBInfo::GetSDYF() { return cur_ ? cur_->GetSDYF() : sdyf_; }

// The current record is the SB0603 one of month sdyf_, looked up on first use. A miss is not
// remembered, so the next call searches again, and callers must expect null. A failed list load
// comes out as an exception.
svc::Ref<svc::IDeclareInfo> TSBInfo::GetCurDeclareInfo() {
    if (!cur_) cur_ = GetDeclareInfos()->FindDeclareInfo(sdyf_, "SB0603");
    return cur_;
}

svc::Ref<svc::IDeclareInfos> TSBInfo::GetDeclareInfos() {
    if (all_) return all_;
    svc::Ref<svc::IDeclareInfos> list;
    // Asks for the latest non-void declaration of each month and report, with no other filter.
    // Loading into a local list keeps all_ empty on failure, so the next call tries again and does
    // not work on a half-filled cache.
    if (LoadDeclareInfos(list, true, "", "", -1, -1, -1, nullptr) != 0) throw std::runtime_error(kLoadFailed);
    all_ = list;
    return all_;
}

// Sorts out records from the cached list without a new query. The target list object is kept and
// refilled on each call, so a caller still holding the list from an earlier call sees its content
// change.
svc::Ref<svc::IDeclareInfos> TSBInfo::Filtered(svc::Ref<svc::IDeclareInfos>& target, int kind) {
    auto all = GetDeclareInfos();
    if (!target) target = NewDeclareInfos();
    target->Clear();
    for (int i = 0; i < all->GetCount(); ++i) {
        auto r = all->GetDeclareInfo(i);
        if (!r) continue;
        bool take = false;
        // Kinds 0 and 1 are still to be generated and ready to send, 2 is either of them, and any
        // other value means declared. The numbers are private to the four getters below.
        switch (kind) {
            case 0: take = r->NeedsGeneration(); break;
            case 1: take = r->CanSend(); break;
            case 2: take = r->NeedsGeneration() || r->CanSend(); break;
            default: take = r->IsDeclared(); break;
        }
        if (take) target->Add(r.get());
    }
    return target;
}

svc::Ref<svc::IDeclareInfos> TSBInfo::GetToGenerateDeclareInfos() { return Filtered(toGenerate_, 0); }
svc::Ref<svc::IDeclareInfos> TSBInfo::GetToSendDeclareInfos() { return Filtered(toSend_, 1); }
svc::Ref<svc::IDeclareInfos> TSBInfo::GetNotSentDeclareInfos() { return Filtered(notSent_, 2); }
svc::Ref<svc::IDeclareInfos> TSBInfo::GetSentDeclareInfos() { return Filtered(sent_, 3); }

svc::Ref<svc::IDeclareInfos> TSBInfo::NewDeclareInfos() { return svc::Ref<svc::IDeclareInfos>(new TDeclareInfos()); }

void TSBInfo::RefreshDeclareInfos() {
    try {
        // Both go together because cur_ was picked out of all_; keeping one would leave a record
        // that the reloaded list no longer holds. The filtered lists need no reset, as they are
        // rebuilt whenever they are asked for.
        cur_ = nullptr;
        all_ = nullptr;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSBInfo.RefreshDeclareInfos]") + e.what());
    }
}

// Columns are found by name, so their order in SELECT * does not matter. The detail rows of SBCB
// are not read here, and YBTSE is not a column read from the row: ApplyDifference works it out.
void TSBInfo::ReadDeclareInfo(dormath::IDBFields& f, svc::IDeclareInfo* r) {
    r->SetKJYWRID(ReadInt(f, "KJYWRID"));
    r->SetSDYF(ReadText(f, "SDYF"));
    r->SetKJYF(ReadText(f, "KJYF"));
    r->SetWYSBH(ReadText(f, "WYSBH"));
    r->SetBBLB(ReadText(f, "BBLB"));
    r->SetFKSJ(ReadStamp(ReadText(f, "FKSJ")));
    r->SetSBSJ(ReadStamp(ReadText(f, "SBSJ")));
    r->SetSBLX(ReadInt(f, "SBLX"));
    r->SetSBCS(ReadInt(f, "SBCS"));
    r->SetXZCS(ReadInt(f, "XZCS"));
    r->SetSBBZ(ReadInt(f, "SBBZ"));
    r->SetSBFKBZ(ReadInt(f, "SBFKBZ"));
    r->SetKKFKBZ(ReadInt(f, "KKFKBZ"));
    r->SetSBFS(ReadInt(f, "SBFS"));
    r->SetKKFS(ReadInt(f, "KKFS"));
    r->SetSJYNSE(ReadMoney(f, "SJYNSE"));
    r->SetSJYJSE(ReadMoney(f, "SJYJSE"));
    r->SetWJSE(ReadMoney(f, "WJSE"));
    r->SetZFSRE(ReadMoney(f, "ZFSRE"));
    r->SetNSRS(ReadInt(f, "NSRS"));
    r->SetNSRC(ReadInt(f, "NSRC"));
    r->SetSBFKXX(ReadText(f, "SBFKXX"));
    r->SetKKFKXX(ReadText(f, "KKFKXX"));
    r->SetMD5BM(ReadText(f, "MD5BM"));
    r->SetBMBH(ReadText(f, "BMBH"));
    r->SetYHDZSPHM(ReadText(f, "YHDZSPHM"));
    r->SetYINGKJSE(ReadMoney(f, "YINGKJSE"));
}

// Only records of type 1 get a difference, taken against the record they correct. If XZCS 2 has
// SJYNSE 1200 and XZCS 1 has 1000, YBTSE becomes 200. When no such record is found YBTSE is left
// alone. This costs one more query for each record of that type.
void TSBInfo::ApplyDifference(svc::IDeclareInfo* r) {
    if (r->GetSBLX() != 1) return;
    svc::Ref<svc::IDeclareInfo> corrected;
    GetDeclareInfoByXZCS(r->GetSDYF(), r->GetBBLB(), std::abs(r->GetXZCS() - 1), corrected);
    if (corrected) r->SetYBTSE(r->GetSJYNSE() - corrected->GetSJYNSE());
}

// The shared reader behind the list loads. A caller's list is reused and a null one is created,
// and it is emptied before the query, so a failed load leaves an empty list and not the old rows.
// sqlInError adds the SQL text to the message the user gets; the bound values are not in it.
int TSBInfo::FillList(svc::Ref<svc::IDeclareInfos>& list, const std::string& sql, const dormath::Params& params,
                      bool withDifference, bool sqlInError, const char* method) {
    if (!list) list = NewDeclareInfos();
    list->Clear();
    svcbase::DebugLogSQL(sql);
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL(sql, params)) {
        svcbase::LogMessage(std::string("[TSBInfo.") + method + "]" + q->GetLastError());
        SetError(2000020, sqlInError ? kLoadFailed + sql : std::string(kLoadFailed));
        return -1;
    }
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        svc::Ref<TDeclareInfo> r(new TDeclareInfo());
        r->SetSBSJ(svcbase::kMinDateTime);
        r->SetFKSJ(svcbase::kMinDateTime);
        ReadDeclareInfo(*f, r.get());
        if (withDifference) ApplyDifference(r.get());
        list->Add(static_cast<svc::IDeclareInfo*>(r.get()));
    }
    return 0;
}

int TSBInfo::LoadDeclareInfos(svc::Ref<svc::IDeclareInfos>& list, bool latestOnly, const std::string& sdyf,
                              const std::string& bblb, int sbbz, int sblx, int sbcs, svc::IInterface*) {
    svcbase::MethodTrace t("TSBInfo.LoadDeclareInfos");
    try {
        std::string where;
        // The agent id is the first parameter because its placeholder is the first in the SQL
        // below. Every condition added after it must keep text and parameters in step.
        dormath::Params params{int64_t{CurrentKJYWRID()}};
        if (!sdyf.empty()) {
            where += " AND SDYF=?";
            params.push_back(sdyf);
        }
        AppendRecordFilter(where, params, latestOnly, bblb, sbbz, sblx, sbcs);
        std::string sql = "SELECT * FROM SBZB z1 WHERE KJYWRID=?" + where + " ORDER BY SDYF DESC, BBLB";
        return FillList(list, sql, params, true, true, "LoadDeclareInfos");
    } catch (const std::exception& e) {
        Failed("LoadDeclareInfos", e);
        return -1;
    }
}

// Fills a single record by its WYSBH, with no condition on the agent. It needs an object from the
// caller and answers -1 without one.
int TSBInfo::LoadDeclareInfos(svc::IDeclareInfo* info) {
    svcbase::MethodTrace t("TSBInfo.LoadDeclareInfos");
    if (!info) return -1;
    try {
        info->Reset();
        const char* sql = "SELECT * FROM SBZB z1 WHERE WYSBH = ?";
        svcbase::DebugLogSQL(sql);
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {info->GetWYSBH()})) {
            svcbase::LogMessage("[TSBInfo.LoadDeclareInfos]" + q->GetLastError());
            SetError(2000020, kLoadFailed);
            return -1;
        }
        // No match is not an error, so a result of 0 does not prove that the record was filled.
        if (q->Eof()) return 0;
        auto f = q->GetFields();
        // Exactly one row: a number carried twice fills nothing.
        q->Next();
        if (!q->Eof()) return 0;
        ReadDeclareInfo(*f, info);
        return 0;
    } catch (const std::exception& e) {
        Failed("LoadDeclareInfos", e);
        return -1;
    }
}

// The result is reported through info alone: it is cleared first, so null means not found or
// failed. Exceptions stop here and are only logged, which lets a list load carry on without the
// difference.
void TSBInfo::GetDeclareInfoByXZCS(const std::string& sdyf, const std::string& bblb, int xzcs,
                                   svc::Ref<svc::IDeclareInfo>& info) {
    try {
        info = nullptr;
        // Several declaration counts can share one XZCS. The order puts the highest SBCS first,
        // and only that first row is read.
        const char* sql =
            "SELECT * FROM SBZB WHERE KJYWRID=? AND SDYF=? AND BBLB=? AND XZCS=? AND SBBZ<>? ORDER BY SBCS DESC";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {int64_t{CurrentKJYWRID()}, sdyf, bblb, int64_t{xzcs}, int64_t{kVoid}})) {
            svcbase::LogMessage("[TSBInfo.GetDeclareInfoByXZCS]" + q->GetLastError());
            SetError(2000020, kLoadFailed);
            return;
        }
        if (q->Eof()) return;
        svc::Ref<TDeclareInfo> r(new TDeclareInfo());
        ReadDeclareInfo(*q->GetFields(), r.get());
        info = svc::Ref<svc::IDeclareInfo>(r.get());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSBInfo.GetDeclareInfoByXZCS]") + e.what());
    }
}

// Replaces the details as a whole: the old rows of the month and report are deleted and the
// record's items inserted. It opens no transaction, so it must run inside the caller's, or a
// failed insert would leave the month with part of its details. The key has no SBLX or SBCS, so
// all declarations of a month and report share one set of details.
bool TSBInfo::UpdateSBCB(svc::IDeclareInfo* info) {
    svcbase::MethodTrace t("TSBInfo.UpdateSBCB");
    auto con = globalvars::GetDKDJConnection();
    auto cmd = con->NewCommand();
    int64_t id = CurrentKJYWRID();
    if (!cmd->ExecSQL("DELETE FROM SBCB WHERE KJYWRID=? AND BBLB=? AND SDYF=?",
                      {id, info->GetBBLB(), info->GetSDYF()})) {
        svcbase::LogMessage("[TSBInfo.UpdateSBCB]" + cmd->GetLastError());
        SetError(2000022, "保存申报反馈信息出错！");
        return false;
    }
    auto items = info->GetSBCBItems();
    // Taken once before the loop, so that the rows of one save carry the same GXSJ.
    std::string now = StoredStamp(svcbase::Now());
    for (int i = 0; i < items->GetCount(); ++i) {
        auto row = items->GetSBCBItem(i);
        if (!row) continue;
        if (!cmd->ExecSQL("INSERT INTO SBCB(KJYWRID,BBLB,SDYF,SDXM,GXBZ,GXSJ,RS,SRE) VALUES(?,?,?,?,?,?,?,?)",
                          {id, row->GetBBLB(), row->GetSDYF(), row->GetSDXM(), int64_t{row->GetGXBZ()}, now,
                           int64_t{row->GetRS()}, Money(row->GetSRE())})) {
            svcbase::LogMessage("[TSBInfo.UpdateSBCB]" + cmd->GetLastError());
            SetError(2000022, "保存申报反馈信息出错！");
            return false;
        }
    }
    return true;
}

// To be called after a successful commit, since listeners may read the tables at once. It sends
// one notice for each table, and of the record it uses only the month.
void TSBInfo::NotifySaved(svc::IDeclareInfo* info) {
    try {
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("当前扣缴义务人不存在，未通知表变更");
        auto pm = globalvars::GetPlatformManager();
        for (const char* table : {"SBZB", "SBCB"})
            pm->NotifyTableChange(table, agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "SDYF",
                                  info->GetSDYF());
    } catch (const std::exception& e) {
        // The rows are committed; a lost notice must not undo the save.
        svcbase::LogMessage(std::string("[TSBInfo.NotifyTableChange]") + e.what());
    }
}

int TSBInfo::SaveDeclareInfo(svc::IDeclareInfo* info, bool saveDetails, svc::IInterface*) {
    svcbase::MethodTrace t("TSBInfo.SaveDeclareInfo");
    if (!info) {
        SetError(2000022, "保存申报反馈信息出错！");
        return -1;
    }
    try {
        auto con = globalvars::GetDKDJConnection();
        int64_t id = CurrentKJYWRID();
        // These five columns identify one declaration. The order is fixed: the lookup, the WYSBH
        // check and the write below all bind them by position.
        dormath::Params key{id, info->GetSDYF(), info->GetBBLB(), int64_t{info->GetSBLX()}, int64_t{info->GetSBCS()}};
        auto q = con->NewQuery();
        if (!q->OpenSQL("SELECT 1 FROM SBZB WHERE KJYWRID=? AND SDYF=? AND BBLB=? AND SBLX=? AND SBCS=?", key)) {
            svcbase::LogMessage("[TSBInfo.SaveDeclareInfo]" + q->GetLastError());
            SetError(2000021, "查询申报反馈信息出错！");
            return -1;
        }
        // Decides between UPDATE and INSERT, and also which form the WYSBH check takes: an
        // existing row may keep its own number, a new one must find it unused.
        bool exists = !q->Eof();
        q->Close();

        // Every return or exception from here to the commit relies on this object to roll the
        // changes back when it goes out of scope.
        svcbase::TOwnedTransaction tx(con.get(), "TSBInfo");
        std::string wysbh = info->GetWYSBH();
        if (globalvars::GetPlatformManager()->GetRunMode() != "C4") {
            // A number carried by another declaration must never be stored
            // twice: the save stops and leaves the tables as they were.
            bool ran = exists ? q->OpenSQL("SELECT 1 FROM SBZB WHERE WYSBH=? AND (KJYWRID<>? OR SDYF<>? OR "
                                           "BBLB<>? OR SBLX<>? OR SBCS<>?)",
                                           {wysbh, key[0], key[1], key[2], key[3], key[4]})
                              : q->OpenSQL("SELECT 1 FROM SBZB WHERE WYSBH=?", {wysbh});
            // A check that could not run stops the save just like a number already in use, since
            // uniqueness is then unknown. Only the message to the user differs.
            if (!ran || !q->Eof()) {
                svcbase::DebugLog(exists ? "更新SBZB数据唯一识别号" + wysbh + "在当前记录以外存在。"
                                         : "插入SBZB数据唯一识别号" + wysbh + "已存在。");
                if (auto rdcj = svcbase::GetRDCJManager()) rdcj->Record("0201020003", "更新申报信息WYSBH异常", 0);
                SetError(2000022, ran ? "更新申报信息异常,请联系服务商。申报唯一识别号[" + wysbh +
                                            "]已被其他申报记录使用，申报信息未保存。"
                                      : std::string("查询申报反馈信息出错！"));
                return -1;
            }
            q->Close();
        }

        // One list serves both statements, so its order must match the SET list of the UPDATE and
        // the column list of the INSERT. A new column has to go into all three at the same place.
        dormath::Params values{kjyf_,
                               wysbh,
                               StoredStamp(info->GetFKSJ()),
                               StoredStamp(info->GetSBSJ()),
                               int64_t{info->GetSBBZ()},
                               int64_t{info->GetSBFKBZ()},
                               int64_t{info->GetKKFKBZ()},
                               int64_t{info->GetSBFS()},
                               int64_t{info->GetKKFS()},
                               Money(info->GetSJYNSE()),
                               Money(info->GetSJYJSE()),
                               Money(info->GetWJSE()),
                               Money(info->GetZFSRE()),
                               int64_t{info->GetNSRS()},
                               int64_t{info->GetNSRC()},
                               info->GetSBFKXX(),
                               info->GetKKFKXX(),
                               info->GetMD5BM(),
                               int64_t{info->GetXZCS()},
                               info->GetBMBH(),
                               info->GetYHDZSPHM(),
                               Money(info->GetYINGKJSE())};
        // The key goes last because it fills the WHERE of the UPDATE and the last five columns of
        // the INSERT. With the 22 values before it, 27 parameters are bound either way.
        values.insert(values.end(), key.begin(), key.end());
        const char* sql =
            exists ? "UPDATE SBZB SET KJYF=?,WYSBH=?,FKSJ=?,SBSJ=?,SBBZ=?,SBFKBZ=?,KKFKBZ=?,SBFS=?,KKFS=?,SJYNSE=?,"
                     "SJYJSE=?,WJSE=?,ZFSRE=?,NSRS=?,NSRC=?,SBFKXX=?,KKFKXX=?,MD5BM=?,XZCS=?,BMBH=?,YHDZSPHM=?,"
                     "YINGKJSE=? WHERE KJYWRID=? AND SDYF=? AND BBLB=? AND SBLX=? AND SBCS=?"
                   : "INSERT INTO SBZB(KJYF,WYSBH,FKSJ,SBSJ,SBBZ,SBFKBZ,KKFKBZ,SBFS,KKFS,SJYNSE,SJYJSE,WJSE,ZFSRE,"
                     "NSRS,NSRC,SBFKXX,KKFKXX,MD5BM,XZCS,BMBH,YHDZSPHM,YINGKJSE,KJYWRID,SDYF,BBLB,SBLX,SBCS) "
                     "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        auto cmd = con->NewCommand();
        if (!cmd->ExecSQL(sql, values)) {
            svcbase::LogMessage("[TSBInfo.SaveDeclareInfo]" + cmd->GetLastError());
            SetError(2000022, "保存申报反馈信息出错！");
            return -1;
        }
        // Runs in the same transaction as the SBZB row, so a failure here takes that row back too.
        if (saveDetails && !UpdateSBCB(info)) return -1;

        // The cache is looked up by month and report, so the saved record replaces the entry for
        // that pair or is added when there is none. Loading it before the commit means a load
        // failure still cancels the save.
        auto all = GetDeclareInfos();
        int at = all->IndexOfSDYFBBLB(info->GetSDYF(), info->GetBBLB());
        if (at >= 0) all->SetDeclareInfo(at, info);
        else all->Add(info);
        try {
            if (tx.Commit()) NotifySaved(info);
        } catch (...) {
            // The cache already shows the record: drop it with the rows.
            RefreshDeclareInfos();
            throw;
        }
        return 0;
    } catch (const std::exception& e) {
        Failed("SaveDeclareInfo", e);
        return -1;
    }
}

// Deletes one declaration and, with delDetails, the SBCB rows of its month and report, which other
// declaration counts share. A declaration on hold is refused with a message before anything is
// deleted.
int TSBInfo::DelDeclareInfo(svc::IDeclareInfo* info, bool delDetails, svc::IInterface*) {
    svcbase::MethodTrace t("TSBInfo.DelDeclareInfo");
    if (!info) return -1;
    try {
        auto con = globalvars::GetDKDJConnection();
        int64_t id = CurrentKJYWRID();
        svcbase::TOwnedTransaction tx(con.get(), "TSBInfo");
        // Deleted, a declaration the office holds could be sent again under
        // a new number. With its details the month goes; without them only
        // this declaration count.
        auto hold = delDetails ? globalvars::MonthDeclareHold(con.get(), id, info->GetSDYF(), info->GetBBLB())
                               : globalvars::DeclarationHold(con.get(), id, info->GetSDYF(), info->GetBBLB(),
                                                             info->GetSBLX(), info->GetSBCS());
        if (hold != globalvars::DeclareHold::None) {
            SetError(svc::err::kMessage, globalvars::DeclareHoldDeletionText(hold));
            return -1;
        }
        auto cmd = con->NewCommand();
        // Without delDetails the first statement is skipped and counts as done. The SBZB row is
        // deleted only if ok still holds, so the error read below belongs to the statement that
        // failed.
        bool ok = !delDetails || cmd->ExecSQL("DELETE FROM SBCB WHERE KJYWRID=? AND BBLB=? AND SDYF=?",
                                              {id, info->GetBBLB(), info->GetSDYF()});
        ok = ok && cmd->ExecSQL("DELETE FROM SBZB WHERE KJYWRID=? AND SDYF=? AND BBLB=? AND SBLX=? AND SBCS=?",
                                {id, info->GetSDYF(), info->GetBBLB(), int64_t{info->GetSBLX()},
                                 int64_t{info->GetSBCS()}});
        if (!ok) {
            svcbase::LogMessage("[TSBInfo.DelDeclareInfo]" + cmd->GetLastError());
            SetError(2000023, "删除申报反馈信息出错！");
            return -1;
        }
        // The cache is dropped before the commit, so whether the commit succeeds or throws, the
        // next read takes what the tables then hold.
        RefreshDeclareInfos();
        if (tx.Commit()) NotifySaved(info);
        return 0;
    } catch (const std::exception& e) {
        Failed("DelDeclareInfo", e);
        return -1;
    }
}

// Returns 0 when the record was created, 2 when the month already has one for this report, and -1
// on failure. Void records are not in the list, so a month that has only those counts as free.
int TSBInfo::NewDeclareInfo(const std::string& sdyf, const std::string& kjyf, const std::string& bblb) {
    svcbase::MethodTrace t("TSBInfo.NewDeclareInfo");
    try {
        // The list is loaded first when no caller has: an unloaded cache
        // would let a second record of the month in.
        auto all = GetDeclareInfos();
        if (all->IndexOfSDYFBBLB(sdyf, bblb) >= 0) return 2;
        auto r = all->MakeDeclareInfo(bblb, 0, 1, sdyf, kjyf, "");
        if (SaveDeclareInfo(r.get(), true, nullptr) != 0) return -1;
        RefreshDeclareInfos();
        return 0;
    } catch (const std::exception& e) {
        Failed("NewDeclareInfo", e);
        return -1;
    }
}

// Creates the records of three reports for one month, all or none.
int TSBInfo::CreateBIMSDeclareInfo(const std::string& sdyf, int sblx, svc::IInterface* reserved) {
    svcbase::MethodTrace t("TSBInfo.CreateBIMSDeclareInfo");
    int result = -1;
    try {
        auto con = globalvars::GetDKDJConnection();
        auto list = NewDeclareInfos();
        // Opened before the saves so that they form one unit: if the third fails, the first two
        // are taken back as well.
        svcbase::TOwnedTransaction tx(con.get(), "TSBInfo");
        bool all = true;
        for (const char* bblb : {"SB0603", "SB0636", "SB0611"}) {
            auto r = list->MakeDeclareInfo(bblb, sblx, 1, sdyf, "", "");
            if (SaveDeclareInfo(r.get(), false, reserved) != 0) {
                all = false;
                break;
            }
        }
        // Any failure (or an exception) leaves the transaction to roll back.
        if (all) {
            result = 0;
            RefreshDeclareInfos();
            if (tx.Commit()) {
                auto r = list->MakeDeclareInfo("SB0603", sblx, 1, sdyf, "", "");
                NotifySaved(r.get());
            }
            return result;
        }
    } catch (const std::exception& e) {
        Failed("CreateBIMSDeclareInfo", e);
    }
    // Reached on failure. Saves that went through have already put their records in the cache, and
    // the transaction ended with the try block, so the next read loads the tables as they are
    // after the roll-back.
    RefreshDeclareInfos();
    return result;
}

// Tells whether the latest non-void record of the month and report is in the declared state; an
// empty month means the current one. False also comes back on failure, and the error is cleared at
// the start so that the caller can tell the two apart.
bool TSBInfo::SBLock(const std::string& bblb, const std::string& sdyf) {
    svcbase::MethodTrace t("TSBInfo.SBLock");
    errorInfo_->Clear();
    try {
        std::string month = sdyf.empty() ? GetSDYF() : sdyf;
        auto r = GetDeclareInfos()->FindDeclareInfo(month, bblb);
        return r && r->GetSBBZ() == kDeclared;
    } catch (const std::exception& e) {
        Failed("SBLock", e);
        return false;
    }
}

// Asks the table and not the cache, so that a declared row counts even when a later declaration of
// the same month has replaced it in the list. One row is enough for the answer.
bool TSBInfo::ExistYSB() {
    svcbase::MethodTrace t("TSBInfo.ExistYSB");
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL("SELECT 1 FROM SBZB WHERE KJYWRID=? AND SBBZ=? LIMIT 1",
                        {int64_t{CurrentKJYWRID()}, int64_t{kDeclared}})) {
            svcbase::LogMessage("[TSBInfo.ExistYSB]" + q->GetLastError());
            SetError(2000020, kLoadFailed);
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Failed("ExistYSB", e);
        return false;
    }
}

// Marks the given comma-separated item codes as updated on the current record and refreshes their
// figures. Each code is saved on its own, so when the third fails the first two stay saved
// although the result is -1.
int TSBInfo::UpdateSBStatus(const std::string& codes, const std::string& bblb, const std::string& sdyf) {
    svcbase::MethodTrace t("TSBInfo.UpdateSBStatus");
    try {
        auto cur = GetCurDeclareInfo();
        if (!cur || winsys::Trim(codes).empty() || bblb.empty()) return -1;
        std::string month = sdyf.empty() ? GetSDYF() : sdyf;
        auto tax = svcbase::GetService(gSBInfoTaxService, "创建报表管理服务接口失败！");
        for (auto& raw : winsys::Split(codes, ',')) {
            std::string code = winsys::Trim(raw);
            if (code.empty()) continue;
            auto items = cur->GetSBCBItems();
            // The id is made of month, report and code joined by underscores, so month 202403 and
            // report SB0603 give an id starting "202403_SB0603_".
            auto row = items->GetSBCBItem(items->IndexOfUniqueID(month + "_" + bblb + "_" + code));
            bool found = static_cast<bool>(row);
            if (!row) row = cur->GetSBCBItem(code);
            int oldGXBZ = row->GetGXBZ();
            row->SetGXBZ(1);
            // Takes back the mark on the shared record in memory, which no transaction covers: an
            // item not found by its id is removed again, a known one gets its old GXBZ.
            auto undo = [&] {
                if (!found) items->Remove(row.get());
                else row->SetGXBZ(oldGXBZ);
            };
            // The item's person count and income as its manager has them now;
            // a code no manager takes keeps its figures.
            if (auto m = tax->GetManagerBySDXM(row->GetSDXM())) {
                // Both totals are read into locals first, so that a failure of the second does not
                // leave the item with a new count and an old income.
                int rs = 0;
                winsys::Currency sre;
                if (m->GetTotalRS(row->GetSDYF(), rs, "") != 0 || m->GetTotalSRE(row->GetSDYF(), sre, "") != 0) {
                    // The manager's own error says more, so it is passed on when it carries a
                    // code; otherwise a general database error is set.
                    auto e = m->GetLastError();
                    if (e && e->GetErrorCode() != 0) errorInfo_->Assign(e.get());
                    else SetError(svc::err::kDatabase, "查询人数信息出错！");
                    undo();
                    return -1;
                }
                row->SetRS(rs);
                row->SetSRE(sre);
            }
            if (SaveDeclareInfo(cur.get(), true, nullptr) != 0) {
                if (row->GetRS() != 0) undo();
                return -1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        Failed("UpdateSBStatus", e);
        return -1;
    }
}

bool TSBInfo::CheckHasSBData(const std::string& firstMonth, const std::string& lastMonth, const std::string& bblb,
                             const std::string& codes) {
    svcbase::MethodTrace t("TSBInfo.CheckHasSBData");
    try {
        auto all = GetDeclareInfos();
        auto list = winsys::Split(codes, ',');
        // Every month of the range is looked at: a month without a record
        // says nothing about the months after it.
        for (std::string m = firstMonth; ValidMonth(m) && m <= lastMonth; m = StepMonth(m, 1)) {
            auto r = all->FindDeclareInfo(m, bblb);
            if (!r) continue;
            auto items = r->GetSBCBItems();
            for (auto& code : list)
                if (!winsys::Trim(code).empty() && items->IndexOfSDXM(winsys::Trim(code)) >= 0) return true;
        }
        return false;
    } catch (const std::exception& e) {
        Failed("CheckHasSBData", e);
        return false;
    }
}

// Gives months newest first, separated by line breaks. With distinctOnly only months that have
// rows are listed; otherwise the whole run between newest and oldest, gaps included: rows for
// 202403 and 202401 also list 202402. The text is cleared first, so it is empty after a failed
// query.
void TSBInfo::GetSdyfList(const std::string& format, bool distinctOnly, std::string& list) {
    svcbase::MethodTrace t("TSBInfo.GetSdyfList");
    list.clear();
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        int64_t id = CurrentKJYWRID();
        auto add = [&](const std::string& m) { list += (list.empty() ? "" : "\r\n") + FormatMonth(m, format); };
        if (distinctOnly) {
            if (!q->OpenSQL("SELECT DISTINCT SDYF FROM SBZB WHERE KJYWRID=? ORDER BY SDYF DESC", {id})) {
                SetError(2000020, kLoadFailed);
                return;
            }
            for (; !q->Eof(); q->Next()) add(q->GetFields()->GetField(0)->AsString());
            return;
        }
        // An aggregate query without GROUP BY returns one row even when nothing matches, with NULL
        // in both fields. The end-of-data test therefore does not catch an agent without records;
        // the month checks in the loop do.
        if (!q->OpenSQL("SELECT MAX(SDYF), MIN(SDYF) FROM SBZB WHERE KJYWRID=?", {id})) {
            SetError(2000020, kLoadFailed);
            return;
        }
        if (q->Eof()) return;
        std::string newest = q->GetFields()->GetField(0)->AsString();
        std::string oldest = q->GetFields()->GetField(1)->AsString();
        // No record at all (or a month that is no month): nothing to list.
        for (std::string m = newest; ValidMonth(m) && ValidMonth(oldest) && m >= oldest; m = StepMonth(m, -1)) add(m);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSBInfo.GetSdyfList]") + e.what());
    }
}

// Builds a readable text of the feedback for a month and report, one block for each declaration,
// highest count first. Empty text means no matching row or a failure.
std::string TSBInfo::GetSBFKLogInfo(const std::string& sdyf, const std::string& bblb) {
    svcbase::MethodTrace t("TSBInfo.GetSBFKLogInfo");
    try {
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL("SELECT * FROM SBZB WHERE KJYWRID=? AND SDYF=? AND BBLB=? AND SBBZ>=? ORDER BY SBCS DESC",
                        {int64_t{CurrentKJYWRID()}, sdyf, bblb, int64_t{kDeclared}})) {
            SetError(2000020, kLoadFailed);
            return {};
        }
        if (q->Eof()) return {};
        std::vector<std::string> lines{"【" + BBLBToName(bblb) + "】", "申报反馈信息如下：",
                                       "所得月份：" + FormatMonth(sdyf, "yyyy年MM月") + "\r\n"};
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            int sblx = ReadInt(*f, "SBLX");
            // Types 0 and 3 have their own label, and every other value is shown as a correction.
            const char* kind = sblx == 0 ? "正常" : sblx == 3 ? "补录" : "更正";
            lines.push_back(std::string("申报类型：") + kind + " 申报次数：" + std::to_string(ReadInt(*f, "SBCS")));
            auto sbsj = ReadStamp(ReadText(*f, "SBSJ"));
            // A blank stored time reads as the minimum date-time, so the line with time and mode
            // is left out when there was no feedback yet. The deduction time below follows the
            // same rule.
            if (sbsj > svcbase::kMinDateTime)
                lines.push_back("申报反馈时间：" + StoredStamp(sbsj) + " 申报方式：" +
                                (ReadInt(*f, "SBFS") == 0 ? "网络申报" : "介质申报"));
            lines.push_back("申报反馈信息：" + ReadText(*f, "SBFKXX"));
            // The deduction feedback has its own time and mode.
            auto fksj = ReadStamp(ReadText(*f, "FKSJ"));
            if (fksj > svcbase::kMinDateTime)
                lines.push_back("扣款反馈时间：" + StoredStamp(fksj) + " 反馈方式：" +
                                (ReadInt(*f, "KKFS") == 0 ? "网络反馈" : "介质反馈"));
            lines.push_back("扣款反馈信息：" + ReadText(*f, "KKFKXX"));
            lines.push_back("");
        }
        std::string text;
        // The break goes between lines and not after the last one. The empty line pushed at the
        // end of each block keeps the declarations apart.
        for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
        return text;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSBInfo.GetSBFKLogInfo]") + e.what());
        return {};
    }
}

// Lists the SB0603 record with the highest count for the month, one agent when kjywrid is given
// and all agents when it is -1. Unlike the other list loads it does not shut out void rows, and no
// difference is worked out.
int TSBInfo::LoadAllDeclareInfosBySDYF(svc::Ref<svc::IDeclareInfos>& list, const std::string& sdyf, int kjywrid) {
    svcbase::MethodTrace t("TSBInfo.LoadAllDeclareInfosBySDYF");
    try {
        std::string sql =
            "SELECT * FROM SBZB zb WHERE SDYF=? AND SBCS=(SELECT MAX(SBCS) FROM SBZB WHERE SDYF=zb.SDYF "
            "AND zb.KJYWRID=KJYWRID AND BBLB=?) AND BBLB=?";
        // The report code is bound twice, once for the maximum in the subquery and once for the
        // outer rows, in the order of the placeholders.
        dormath::Params params{sdyf, std::string("SB0603"), std::string("SB0603")};
        if (kjywrid != -1) {
            sql += " AND KJYWRID=?";
            params.push_back(int64_t{kjywrid});
        }
        return FillList(list, sql, params, false, false, "LoadAllDeclareInfosBySDYF");
    } catch (const std::exception& e) {
        Failed("LoadAllDeclareInfosBySDYF", e);
        return -1;
    }
}

bool TSBInfo::ExistFBMSBDeclareInfos() {
    svcbase::MethodTrace t("TSBInfo.ExistFBMSBDeclareInfos");
    try {
        // The test on t2.YXBZ in the WHERE drops rows without a partner, so the LEFT JOIN works
        // like an inner join here. A NULL BMBH fails the <> test and is left out too. There is no
        // condition on the agent.
        const char* sql =
            "SELECT 1 FROM SBZB t1 LEFT JOIN KJYWRXXBMFB t2 ON t1.KJYWRID = t2.KJYWRID WHERE t1.BMBH <> '' "
            "AND t1.SBBZ = ? AND t2.YXBZ = 1";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {int64_t{kDeclared}})) {
            svcbase::LogMessage(std::string("[TSBInfo.ExistFBMSBDeclareInfos]") + sql);
            SetError(1, "查询申报信息失败。");
            return false;
        }
        return !q->Eof();
    } catch (const std::exception& e) {
        Failed("ExistFBMSBDeclareInfos", e);
        return false;
    }
}

int TSBInfo::LoadAllDeclareInfos(svc::Ref<svc::IDeclareInfos>& list, bool latestOnly, bool paidOnly,
                                 const std::string& firstMonth, const std::string& lastMonth,
                                 const std::string& bblb, int sbbz, int sblx, int sbcs, svc::IInterface*) {
    svcbase::MethodTrace t("TSBInfo.LoadAllDeclareInfos");
    try {
        std::string where;
        dormath::Params params;
        // The months change meaning with paidOnly: with it they are the two ends of a range,
        // either of which may be empty; without it firstMonth is the one month wanted and
        // lastMonth is ignored.
        if (paidOnly) {
            where += " AND SBFKBZ=3 AND (KKFKBZ=0 OR KKFKBZ=2)";
            if (!firstMonth.empty()) {
                where += " AND SDYF>=?";
                params.push_back(firstMonth);
            }
            if (!lastMonth.empty()) {
                where += " AND SDYF<=?";
                params.push_back(lastMonth);
            }
        } else if (!firstMonth.empty()) {
            where += " AND SDYF=?";
            params.push_back(firstMonth);
        }
        AppendRecordFilter(where, params, latestOnly, bblb, sbbz, sblx, sbcs);
        // The conditions all begin with AND, so 1=1 gives them something to follow even when no
        // month is set.
        return FillList(list, "SELECT * FROM SBZB z1 WHERE 1=1" + where + " ORDER BY SDYF DESC, BBLB", params,
                        true, true, "LoadAllDeclareInfos");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSBInfo.LoadAllDeclareInfos]") + e.what());
        return -1;
    }
}

}  // namespace globevault
