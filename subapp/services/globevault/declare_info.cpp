// The declaration record: its state code and texts, the lazy loading of its
// detail rows and void records, and the save of one void record. Every
// value goes to SQL as a bound parameter.
#include "subapp/services/globevault/declare_info.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "platform/dormath/dormath.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/stored_stamp.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

namespace {



// Loads, judges and saves declaration records over the shared database connection, and keeps the
// in-memory lists that hold them. A record's two raw flags and its payment flag feed GetStateCode
// and StateText, and the questions about generating, sending and fetching feedback are answered
// from that code. Detail rows and void records are read on first use, cached in the record and
// dropped by Reset. TDeclareInfos::MakeDeclareInfo builds a new record and must fill its months,
// type and count before MakeWYSBH composes the number from them.
int ReadInt(dormath::IDBFields& f, const char* name) {
    auto v = f.FieldByName(name);
    // The whole "or" is the condition of the ternary: a null or blank column gives 0, and
    // AsInteger is reached just for a column that holds text.
    return v->IsNull() || winsys::Trim(v->AsString()).empty() ? 0 : static_cast<int>(v->AsInteger());
}

// One SBZFB row as a void record, shared by the list load and by GetLastInvalidInfo so that both
// read the columns alike. The two moments are kept as text in the table and pass through
// ReadStoredStamp, the counterpart of StoredStamp in SaveObject.
svc::Ref<svc::IInvalidInfo> InvalidFromRow(dormath::IDBFields& f) {
    svc::Ref<TInvalidInfo> r(new TInvalidInfo());
    r->SetKJYWRID(ReadInt(f, "KJYWRID"));
    r->SetWYSBH(f.FieldByName("WYSBH")->AsString());
    r->SetZFPCH(f.FieldByName("ZFPCH")->AsString());
    r->SetSDYF(f.FieldByName("SDYF")->AsString());
    r->SetKJYF(f.FieldByName("KJYF")->AsString());
    r->SetBBLB(f.FieldByName("BBLB")->AsString());
    r->SetZFSJ(ReadStoredStamp(f.FieldByName("ZFSJ")->AsString()));
    r->SetFKSJ(ReadStoredStamp(f.FieldByName("FKSJ")->AsString()));
    r->SetZT(ReadInt(f, "ZT"));
    r->SetZFXX(f.FieldByName("ZFXX")->AsString());
    // The returned Ref takes its own hold on the object before the local one lets go; a bare
    // pointer would outlive its last holder.
    return svc::Ref<svc::IInvalidInfo>(r.get());
}

}  // namespace

std::string BBLBToName(const std::string& bblb) {
    if (bblb == "SB0603") return "扣缴所得税报告表";
    if (bblb == "SB0636") return "限售股转让所得报告表";
    if (bblb == "SB0611") return "特定行业工资薪金报告表";
    if (bblb == "SB0639") return "上市公司派发股息红利报告表";
    return "未知报表类别";
}

// The -1 that GetStateCode gives for flags it has no case for ends in the default, so the caller
// sees an empty name and no error.
std::string StateCodeToText(int code) {
    switch (code) {
        case 0: return "报表未生成";
        case 1: return "数据有更新";
        case 3: return "待申报";
        case 4: return "已申报未反馈";
        case 5: return "未扣款";
        case 6: return "部分扣款";
        case 7: return "已扣款";
        case 8: return "无需扣款";
        case 9: return "冻结扣款";
        case 99: return "已作废";
        default: return {};
    }
}

const svcbase::PropList& TSBCBItem::StaticProps() {
    // Built once, on the first call, and shared by all objects of the class. It extends the list
    // of the base class, so inherited properties stay in it.
    static const svcbase::PropList list = svcbase::DeriveProps<TSBCBItem>(
        Inherited::StaticProps(), [](svcbase::PropBuilder<TSBCBItem>& b) {
            using C = TSBCBItem;
            // UniqueID is computed from three of the other fields, so it is registered through its
            // method and not as a pointer to a member.
            b.String("SDYF", &C::sdyf_)
                .String("BBLB", &C::bblb_)
                .String("SDXM", &C::sdxm_)
                .Integer("GXBZ", &C::gxbz_)
                .Integer("RS", &C::rs_)
                .Money("SRE", &C::sre_)
                .StringAccessor("UniqueID", &C::UniqueID, nullptr)
                .String("Tag", &C::tag_);
        });
    return list;
}

const svcbase::PropList& TInvalidInfo::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TInvalidInfo>(
        Inherited::StaticProps(), [](svcbase::PropBuilder<TInvalidInfo>& b) {
            using C = TInvalidInfo;
            // The pointers to members tie each name to its field, so a renamed or added column has
            // to be followed here as well as in InvalidFromRow and in the SQL of SaveObject.
            b.Integer("KJYWRID", &C::kjywrid_)
                .String("WYSBH", &C::wysbh_)
                .String("ZFPCH", &C::zfpch_)
                .String("SDYF", &C::sdyf_)
                .String("KJYF", &C::kjyf_)
                .String("BBLB", &C::bblb_)
                .DateTime("ZFSJ", &C::zfsj_)
                .DateTime("FKSJ", &C::fksj_)
                .Integer("ZT", &C::zt_)
                .String("ZFXX", &C::zfxx_);
        });
    return list;
}

// Inserts or updates the SBZFB row found by the three values KJYWRID, WYSBH and ZFPCH. Inside a
// caller's transaction it just writes; otherwise it begins, commits and then sends the notice. A
// database failure is logged with its own text and raised with a general one; 0 is the one value
// returned.
int TInvalidInfo::SaveObject() {
    svcbase::MethodTrace t("TInvalidInfo.SaveObject");
    auto con = globalvars::GetDKDJConnection();
    auto q = con->NewQuery();
    if (!q->OpenSQL("SELECT 1 FROM SBZFB WHERE KJYWRID = ? AND WYSBH = ? AND ZFPCH = ?",
                    {int64_t{kjywrid_}, wysbh_, zfpch_})) {
        svcbase::LogMessage("[TInvalidInfo.SaveObject]" + q->GetLastError());
        throw std::runtime_error("查询申报作废表失败!");
    }
    // Taken before Close, since the answer lies in whether the cursor stands on a row.
    bool exists = !q->Eof();
    q->Close();
    // Standing alone, the save is a transaction of its own, and the portal
    // is told of the change once it is committed.
    bool owned = !con->InTransaction();
    if (owned) con->BeginTrans();
    // The order is that of the column list in both statements below. A column added to one place
    // needs the same position in the other two, or values land in the wrong columns.
    dormath::Params values{int64_t{kjywrid_}, wysbh_, zfpch_, sdyf_,        kjyf_,
                           bblb_,             StoredStamp(zfsj_), StoredStamp(fksj_), int64_t{zt_}, zfxx_};
    std::string sql;
    if (!exists) {
        sql = "INSERT INTO SBZFB(KJYWRID,WYSBH,ZFPCH,SDYF,KJYF,BBLB,ZFSJ,FKSJ,ZT,ZFXX) VALUES(?,?,?,?,?,?,?,?,?,?)";
    } else {
        sql = "UPDATE SBZFB SET KJYWRID=?,WYSBH=?,ZFPCH=?,SDYF=?,KJYF=?,BBLB=?,ZFSJ=?,FKSJ=?,ZT=?,ZFXX=? "
              "WHERE KJYWRID=? AND WYSBH=? AND ZFPCH=?";
        // The UPDATE has three more placeholders in its WHERE: ten values for SET, then the keys
        // again as values eleven to thirteen.
        values.insert(values.end(), {int64_t{kjywrid_}, wysbh_, zfpch_});
    }
    auto cmd = con->NewCommand();
    if (!cmd->ExecSQL(sql, std::move(values))) {
        svcbase::LogMessage("[TInvalidInfo.SaveObject]" + cmd->GetLastError());
        // Just a transaction begun here is rolled back. In a caller's transaction the exception
        // leaves that decision to the caller.
        if (owned && con->InTransaction()) con->Rollback();
        throw std::runtime_error("更新申报作废表失败!");
    }
    // Within a caller's transaction nothing is committed yet, so no notice goes out from here.
    if (!owned) return 0;
    con->Commit();
    try {
        auto agent = globalvars::GetKjywrInfo();
        // Raised only to reach the catch below, where it becomes a log line; the save still
        // returns 0.
        if (!agent) throw std::runtime_error("当前扣缴义务人不存在，未通知表变更");
        globalvars::GetPlatformManager()->NotifyTableChange("SBZFB", agent->GetDJXH(), agent->GetKJYWRID(),
                                                            agent->GetSWDJZH(), "SDYF", sdyf_);
    } catch (const std::exception& e) {
        // The row is committed; a lost notice must not report the save failed.
        svcbase::LogMessage(std::string("[TInvalidInfo.SaveObject]") + e.what());
    }
    return 0;
}

const svcbase::PropList& TDeclareInfo::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TDeclareInfo>(
        Inherited::StaticProps(), [](svcbase::PropBuilder<TDeclareInfo>& b) {
            using C = TDeclareInfo;
            // Note and AnsiNote have accessors in the class but are not in this list, so code that
            // walks the properties does not meet them.
            b.String("WYSBH", &C::wysbh_)
                .String("BBLB", &C::bblb_)
                .Integer("SBLX", &C::sblx_)
                .String("SDYF", &C::sdyf_)
                .String("KJYF", &C::kjyf_)
                .DateTime("FKSJ", &C::fksj_)
                .DateTime("SBSJ", &C::sbsj_)
                .Integer("SBCS", &C::sbcs_)
                .Integer("XZCS", &C::xzcs_)
                .Integer("SBBZ", &C::sbbz_)
                .Integer("SBFKBZ", &C::sbfkbz_)
                .Integer("KKFKBZ", &C::kkfkbz_)
                .Integer("SBFS", &C::sbfs_)
                .Integer("KKFS", &C::kkfs_)
                .Money("SJYNSE", &C::sjynse_)
                .Money("SJYJSE", &C::sjyjse_)
                .Money("WJSE", &C::wjse_)
                .Money("ZFSRE", &C::zfsre_)
                .Integer("NSRS", &C::nsrs_)
                .Integer("NSRC", &C::nsrc_)
                .String("SBFKXX", &C::sbfkxx_)
                .String("KKFKXX", &C::kkfkxx_)
                .String("MD5BM", &C::md5bm_)
                .Integer("KJYWRID", &C::kjywrid_)
                .String("BMBH", &C::bmbh_)
                .Money("YBTSE", &C::ybtse_)
                .String("YHDZSPHM", &C::yhdzsphm_)
                .Money("YINGKJSE", &C::yingkjse_);
        });
    return list;
}

// The error object exists from the start, which lets Reset write to it without a null check.
TDeclareInfo::TDeclareInfo() : lastError_(new TErrorInfo()) {}

std::string TDeclareInfo::GetSBFKName() {
    switch (sbfkbz_) {
        case 0: return "未申报";
        case 1: return "接收成功";
        case 2: return "接收失败";
        case 3: return "申报成功";
        case 4: return "申报失败";
        case 5: return "局端数据处理中";
        case 6: return "申报作废";
        case 7: return "申报成功未接受处罚";
        default: return {};
    }
}

// The payment answer counts only once the declaration itself has succeeded (sbfkbz_ 3). Before
// that the result is six blanks, not an empty string, so a caller testing for empty text will not
// catch it.
std::string TDeclareInfo::GetKKFKName() {
    if (sbfkbz_ != 3) return "      ";
    switch (kkfkbz_) {
        case 0: return "未扣款";
        case 1: return "扣款成功";
        case 2: return "扣款失败";
        case 3: return "无需扣款";
        case 4: return "扣款已冻结";
        default: return {};
    }
}

// Folds the flags into one code: sbbz_ decides first, then for a sent record sbfkbz_, then
// kkfkbz_. For example sbbz_ 2, sbfkbz_ 3 and kkfkbz_ 1 give 7, while the same record with sbfkbz_
// 1 gives 4 whatever kkfkbz_ holds. Unknown flags give -1.
int TDeclareInfo::GetStateCode() {
    switch (sbbz_) {
        case 0: return 0;
        case 1:
        {
            // The one branch that needs the detail rows. It may read the database on first use,
            // and GetSBCBItems raises when that fails, so callers of the state code can see an
            // exception here.
            auto items = GetSBCBItems();
            // A single row with GXBZ 1 is enough to turn the whole record from 3 (ready to
            // declare) to 1 (data changed).
            for (int i = 0; i < items->GetCount(); ++i)
                if (items->GetSBCBItem(i)->GetGXBZ() == 1) return 1;
            return 3;
        }
        case 2:
            if (sbfkbz_ != 3) return 4;
            switch (kkfkbz_) {
                // Not yet deducted and deduction failed share code 5: in both the payment is still
                // open.
                case 0:
                case 2: return 5;
                case 1: return 7;
                case 3: return 8;
                case 4: return 9;
                default: return -1;
            }
        case 3: return 99;
        default: return -1;
    }
}

// Code 0 is a report not generated yet, code 1 one whose detail rows changed since.
bool TDeclareInfo::NeedsGeneration() {
    int code = GetStateCode();
    return code == 0 || code == 1;
}

// A record in code 4 may be sent again if sbfs_ is 1, the value for which StateText shows "已导出"
// instead of "已申报未反馈".
bool TDeclareInfo::CanSend() {
    int code = GetStateCode();
    return code == 3 || (code == 4 && sbfs_ == 1);
}

// Works on the raw flags and not on GetStateCode, so its texts differ from those of
// StateCodeToText. The order of the tests matters: a failed declaration is reported first, even if
// sbbz_ has gone back to 0 or 1, and a void outranks the payment result.
std::string TDeclareInfo::StateText(bool longText) {
    auto pick = [&](const char* l, const char* s) { return std::string(longText ? l : s); };
    if (sbfkbz_ == 4) return "申报失败";
    if (sbbz_ == 0 || sbbz_ == 1) return "未申报";
    if (sbfkbz_ == 5) return "申报处理中";
    if (sbfkbz_ == 3) {
        // May query the database. GetLastInvalidInfo logs its failures and returns an empty Ref,
        // in which case the text falls through to the payment result.
        if (auto last = GetLastInvalidInfo()) {
            switch (last->GetZT()) {
                case 0: return pick("申报成功,作废失败", "作废失败");
                case 1: return pick("申报成功,作废成功", "作废成功");
                case 2:
                case -1: return "作废处理中";
                default: return {};
            }
        }
        switch (kkfkbz_) {
            case 0: return pick("申报成功,未扣款", "未扣款");
            case 1: return pick("申报成功,扣款成功", "扣款成功");
            case 2: return pick("申报成功,扣款失败", "扣款失败");
            case 3: return pick("申报成功,无需扣款", "无需扣款");
            case 4: return pick("申报成功,扣款已冻结", "扣款已冻结");
            case 5: return pick("申报成功,扣款处理中", "扣款处理中");
            default: return {};
        }
    }
    // Sent and not yet answered with a result: also after the office
    // confirmed receipt (1) or answered the receipt with a fault (2).
    if (sbbz_ == 2 && (sbfkbz_ == 0 || sbfkbz_ == 1 || sbfkbz_ == 2))
        return longText ? (sbfs_ == 1 ? "已导出" : "已申报未反馈") : "未反馈";
    return {};
}

// Decides by state code whether feedback may be fetched without the user asking. Codes 4, 5 and 9
// qualify for any record. Codes 7 and 8 are added only if the record belongs to the current period
// and sjynse_ is at most 1: a record in code 7 with 0.50 qualifies in its own month and not in the
// next.
bool TDeclareInfo::CanAutoFeedback() {
    int code = GetStateCode();
    auto period = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSBInfo());
    // Without the period the answer would be a guess, so the call raises instead of returning
    // false.
    if (!period) throw std::runtime_error("申报期服务不可用，无法判断是否自动获取反馈！");
    if (sdyf_ == period->GetPropTextByName("SDYF") && sjynse_ <= winsys::Currency::FromInt(1))
        return code == 4 || code == 5 || code == 7 || code == 8 || code == 9;
    return code == 4 || code == 5 || code == 9;
}

// Copies months, amounts, counts and the sending and payment methods. What identifies the record
// (WYSBH, BBLB, SBLX, SBCS, KJYWRID) stays, as do its flags and feedback texts, so the target does
// not take on the state of the source. A null source changes nothing.
void TDeclareInfo::AssignData(svc::IDeclareInfo* source) {
    if (!source) return;
    SetSDYF(source->GetSDYF());
    SetKJYF(source->GetKJYF());
    SetSBFS(source->GetSBFS());
    SetKKFS(source->GetKKFS());
    SetSJYNSE(source->GetSJYNSE());
    SetSJYJSE(source->GetSJYJSE());
    SetWJSE(source->GetWJSE());
    SetZFSRE(source->GetZFSRE());
    SetNSRS(source->GetNSRS());
    SetNSRC(source->GetNSRC());
    SetXZCS(source->GetXZCS());
    SetBMBH(source->GetBMBH());
    SetYHDZSPHM(source->GetYHDZSPHM());
    SetYINGKJSE(source->GetYINGKJSE());
}

// Clears amounts, counts, moments and feedback texts for a fresh start while WYSBH, BBLB, KJYWRID
// and the months stay.
void TDeclareInfo::Reset() {
    lastError_->SetErrorCode(0);
    lastError_->SetErrorMsg("");
    // With the three caches dropped, the next getter reads the tables again; kept rows would go on
    // deciding the state code and the void text.
    sbcbItems_ = nullptr;
    invalidInfos_ = nullptr;
    lastInvalid_ = nullptr;
    fksj_ = sbsj_ = svcbase::kMinDateTime;
    sbbz_ = 0;
    // The declaration count starts from 1, not 0, and it ends up as the last part of the number
    // that MakeWYSBH composes.
    sbcs_ = 1;
    xzcs_ = 0;
    sjynse_ = sjyjse_ = wjse_ = zfsre_ = winsys::Currency();
    nsrs_ = nsrc_ = 0;
    sbfkxx_.clear();
    kkfkxx_.clear();
}

// Fills a new list with the SBCB rows of this agent, category and month. A false result may leave
// a half-filled list behind, which GetSBCBItems throws away.
bool TDeclareInfo::LoadSBCBItems() {
    sbcbItems_ = NewSBCBItems();
    try {
        const char* sql = "SELECT * FROM SBCB WHERE KJYWRID = ? AND BBLB = ? AND SDYF = ?";
        svcbase::DebugLogSQL(sql);
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {int64_t{kjywrid_}, bblb_, sdyf_})) {
            svcbase::LogMessage("[TDeclareInfo.LoadSBCBItems]" + q->GetLastError());
            return false;
        }
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            auto item = sbcbItems_->NewItem();
            item->SetSDYF(f->FieldByName("SDYF")->AsString());
            item->SetBBLB(f->FieldByName("BBLB")->AsString());
            item->SetSDXM(f->FieldByName("SDXM")->AsString());
            // NewItem presets GXBZ to 1, so the stored value has to replace it; otherwise each
            // loaded row would count as changed.
            item->SetGXBZ(ReadInt(*f, "GXBZ"));
            item->SetRS(ReadInt(*f, "RS"));
            item->SetSRE(f->FieldByName("SRE")->AsCurrency());
            sbcbItems_->Add(item.get());
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDeclareInfo.LoadSBCBItems]") + e.what());
        return false;
    }
}

// Loads on the first call and hands out the same list afterwards. No rows is a valid result and is
// cached as an empty list. Changing the key fields later does not reload it; Reset does.
svc::Ref<svc::ISBCBItems> TDeclareInfo::GetSBCBItems() {
    if (!sbcbItems_ && !LoadSBCBItems()) {
        // Dropping the partial list makes the next call try the load again instead of returning
        // incomplete rows.
        sbcbItems_ = nullptr;
        throw std::runtime_error("加载申报从表信息失败！");
    }
    return sbcbItems_;
}

// Finds the row of an income item or adds one, so asking for a missing item alters the list. The
// new row exists in memory only and carries GXBZ 1 from NewItem, which moves a record with sbbz_ 1
// from state 3 to state 1.
svc::Ref<svc::ISBCBItem> TDeclareInfo::GetSBCBItem(const std::string& sdxm) {
    auto items = GetSBCBItems();
    // A missing item gives index -1, for which the list is expected to return an empty Ref.
    if (auto found = items->GetSBCBItem(items->IndexOfSDXM(sdxm))) return found;
    auto item = items->NewItem();
    item->SetSDYF(sdyf_);
    item->SetBBLB(bblb_);
    item->SetSDXM(sdxm);
    items->Add(item.get());
    return item;
}

// Takes all voids of the number whatever their month, while GetLastInvalidInfo also filters by
// SDYF. As with the detail rows, false may leave a partial list for the caller to drop.
bool TDeclareInfo::LoadInvalidInfos() {
    invalidInfos_ = NewInvalidInfos();
    try {
        const char* sql = "SELECT * FROM SBZFB WHERE KJYWRID = ? AND WYSBH = ?";
        svcbase::DebugLogSQL(sql);
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {int64_t{kjywrid_}, wysbh_})) {
            svcbase::LogMessage("[TDeclareInfo.LoadInvalidInfos]" + q->GetLastError());
            return false;
        }
        for (; !q->Eof(); q->Next()) invalidInfos_->Add(InvalidFromRow(*q->GetFields()).get());
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDeclareInfo.LoadInvalidInfos]") + e.what());
        return false;
    }
}

// Same pattern as GetSBCBItems: one load, then the cached list, and after a failure an exception
// with nothing cached.
svc::Ref<svc::IInvalidInfos> TDeclareInfo::GetInvalidInfos() {
    if (!invalidInfos_ && !LoadInvalidInfos()) {
        invalidInfos_ = nullptr;
        throw std::runtime_error("加载作废信息列表失败！");
    }
    return invalidInfos_;
}

// The latest void of this number and month, or an empty Ref if there is none or the query fails.
// Only a found void is cached; for a record without one, each call asks the database again.
// Failures are logged, not raised, which lets StateText use it freely.
svc::Ref<svc::IInvalidInfo> TDeclareInfo::GetLastInvalidInfo() {
    if (lastInvalid_) return lastInvalid_;
    try {
        GetInvalidInfos();
        // Two voids of the same second: the later written is the last.
        const char* sql =
            "SELECT * FROM SBZFB WHERE KJYWRID = ? AND WYSBH = ? AND SDYF = ? ORDER BY ZFSJ DESC, rowid DESC";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {int64_t{kjywrid_}, wysbh_, sdyf_})) throw std::runtime_error(q->GetLastError());
        // A separate object from the one in invalidInfos_ for the same row, so a change made to
        // one does not show in the other.
        if (!q->Eof()) lastInvalid_ = InvalidFromRow(*q->GetFields());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDeclareInfo.GetLastInvalidInfo]") + e.what());
        return nullptr;
    }
    return lastInvalid_;
}

}  // namespace globevault

namespace globevault {

namespace {

// "202612" gives "202701"; empty for a text that is no month.
std::string NextMonth(const std::string& month) {
    // Six digits are checked first, so that the std::stoi calls below cannot raise.
    if (month.size() != 6 || month.find_first_not_of("0123456789") != std::string::npos) return {};
    int year = std::stoi(month.substr(0, 4)), mon = std::stoi(month.substr(4, 2));
    if (mon < 1 || mon > 12) return {};
    if (++mon > 12) {
        mon = 1;
        ++year;
    }
    std::string m = std::to_string(mon);
    return std::to_string(year) + (m.size() < 2 ? "0" + m : m);
}

// The moment as "YYYYMMDDHHNNSSZZZ" (17 digits).
std::string MillisecondStamp(svcbase::TDateTime dt) {
    // The whole part of the value is the day and the fraction the time of day. Rounding to whole
    // milliseconds absorbs the error of the double: 12:34:56.789 becomes 45296789, with 789 split
    // off as the last three digits.
    double day = std::floor(dt);
    int64_t ms = std::llround((dt - day) * 86400000.0);
    int64_t part = ms % 1000;
    // Half a millisecond in: the seconds never round up past the millisecond part.
    std::string s = svcbase::FormatDateTime("yyyymmddhhnnss", day + (static_cast<double>(ms - part) + 0.5) / 86400000.0);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(part));
    return s + buf;
}

// One value of the current declaration period. It raises when the period service is absent, since
// a blank month would end up in a new record.
std::string PeriodValue(const char* name) {
    auto period = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSBInfo());
    if (!period) throw std::runtime_error("申报期服务不可用，无法确定申报月份！");
    return period->GetPropTextByName(name);
}

}  // namespace

// Composes category, agent code, a 17-digit moment, type and count, joined by "_". Without the
// BIMS connection the moment is always the current time. With it, type 3 uses a fixed moment in
// the month after SDYF, and other types carry on the number of the previous record where there is
// one. A "fresh" number is empty when no agent is set.
std::string TDeclareInfo::MakeWYSBH(const std::string& previous) {
    // The count has at least two digits: 7 gives "07", 12 stays "12".
    std::string nn = std::to_string(sbcs_);
    if (nn.size() < 2) nn = "0" + nn;
    auto agent = globalvars::GetKjywrInfo();
    std::string code = agent ? agent->GetKJYWRBM() : std::string();
    auto fresh = [&]() -> std::string {
        if (!agent) return {};
        return bblb_ + "_" + code + "_" + MillisecondStamp(svcbase::Now()) + "_" +
               std::to_string(sblx_) + "_" + nn;
    };
    if (!globalvars::GetSysConfig()->GetConnectedBIMS()) return fresh();
    if (sblx_ == 3) {
        std::string next = NextMonth(sdyf_);
        if (next.empty()) throw std::runtime_error("所得月份[" + sdyf_ + "]无效，无法生成申报唯一编号！");
        // The eleven digits are day 01 and nine zeros for the time, which brings the month up to
        // the same 17 digits as MillisecondStamp. With SDYF "202612" the part reads
        // "20270101000000000", so the same month and count give the same number again.
        return bblb_ + "_" + code + "_" + next + "01000000000_" + std::to_string(sblx_) + "_" + nn;
    }
    // Type 1 with differing months never continues an earlier number, even if previous is given.
    if (sblx_ == 1 && kjyf_ != sdyf_) return fresh();
    std::string prev = winsys::Trim(previous);
    // Only the two count digits at the end are replaced: a previous number ending in "_1_01" ends
    // in "_1_02" for sbcs_ 2. Shorter texts than two characters are dropped entirely, which keeps
    // the length passed to substr from wrapping below zero.
    if (!prev.empty()) return prev.substr(0, prev.size() < 2 ? 0 : prev.size() - 2) + nn;
    return fresh();
}

// The cast comes before the conversion to void*: with several bases the interface part has its own
// address, and a plain "this" would point to the wrong one.
void* TSBCBItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::ISBCBItems::kIID)) return static_cast<svc::ISBCBItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::ISBCBItem> TSBCBItems::GetSBCBItem(int index) { return svc::QueryIntf<svc::ISBCBItem>(GetItem(index)); }

// Compares object identity, not content: an equal row in another object is not found.
int TSBCBItems::IndexOf(svc::ISBCBItem* item) {
    for (int i = 0; i < GetCount(); ++i)
        if (GetSBCBItem(i).get() == item) return i;
    return -1;
}

int TSBCBItems::IndexOfUniqueID(const std::string& id) {
    for (int i = 0; i < GetCount(); ++i)
        if (auto r = GetSBCBItem(i); r && winsys::SameText(r->GetUniqueID(), id)) return i;
    return -1;
}

int TSBCBItems::IndexOfSDXM(const std::string& sdxm) {
    for (int i = 0; i < GetCount(); ++i)
        if (auto r = GetSBCBItem(i); r && winsys::SameText(r->GetSDXM(), sdxm)) return i;
    return -1;
}

void TSBCBItems::Insert(int index, svc::ISBCBItem* item) {
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    // Appended, then moved down to its place; the last swap (with itself
    // when already in place) marks the list changed.
    for (int i = svcbase::TItems::Add(item); i > index; --i) Exchange(i, i - 1);
    Exchange(index, index);
}

// Returns the place the item had, or -1 when it was not in the list and nothing was deleted.
int TSBCBItems::Remove(svc::ISBCBItem* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

// A new row starts with GXBZ 1, the mark GetStateCode looks for. The row is not in the list until
// the caller adds it.
svc::Ref<svc::ISBCBItem> TSBCBItems::NewItem() {
    svc::Ref<TSBCBItem> item(new TSBCBItem());
    item->SetGXBZ(1);
    return svc::Ref<svc::ISBCBItem>(item.get());
}

// Summed anew on each call, so it follows changes made directly on the rows.
int TSBCBItems::GetTotalRS() {
    int total = 0;
    for (int i = 0; i < GetCount(); ++i) total += GetSBCBItem(i)->GetRS();
    return total;
}

winsys::Currency TSBCBItems::GetTotalSRE() {
    winsys::Currency total;
    for (int i = 0; i < GetCount(); ++i) total = total + GetSBCBItem(i)->GetSRE();
    return total;
}

void* TInvalidInfos::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IInvalidInfos::kIID)) return static_cast<svc::IInvalidInfos*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IInvalidInfo> TInvalidInfos::NewItem() { return svc::Ref<svc::IInvalidInfo>(new TInvalidInfo()); }

svc::Ref<svc::IInvalidInfo> TInvalidInfos::GetInvalidInfo(int index) {
    return svc::QueryIntf<svc::IInvalidInfo>(GetItem(index));
}

void* TDeclareInfos::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IDeclareInfos::kIID)) return static_cast<svc::IDeclareInfos*>(this);
    return TSortItems::FindInterface(iid);
}

svc::Ref<svc::IDeclareInfo> TDeclareInfos::GetDeclareInfo(int index) {
    return svc::QueryIntf<svc::IDeclareInfo>(GetItem(index));
}

int TDeclareInfos::IndexOf(svc::IDeclareInfo* item) {
    for (int i = 0; i < GetCount(); ++i)
        if (GetDeclareInfo(i).get() == item) return i;
    return -1;
}

int TDeclareInfos::IndexOfSDYFBBLB(const std::string& sdyf, const std::string& bblb) {
    // From the end: the latest record of the month and category wins.
    for (int i = GetCount() - 1; i >= 0; --i) {
        auto r = GetDeclareInfo(i);
        if (r && winsys::SameText(r->GetSDYF(), sdyf) && winsys::SameText(r->GetBBLB(), bblb)) return i;
    }
    return -1;
}

// An exact comparison, unlike the month and category search, which goes through SameText.
int TDeclareInfos::IndexOfWYSBH(const std::string& wysbh) {
    for (int i = 0; i < GetCount(); ++i)
        if (auto r = GetDeclareInfo(i); r && r->GetWYSBH() == wysbh) return i;
    return -1;
}

int TDeclareInfos::IndexOfKJYWRID(int id) {
    for (int i = 0; i < GetCount(); ++i)
        if (auto r = GetDeclareInfo(i); r && r->GetKJYWRID() == id) return i;
    return -1;
}

// No match passes -1 on to GetDeclareInfo, so the caller has to check the returned Ref.
svc::Ref<svc::IDeclareInfo> TDeclareInfos::FindDeclareInfo(const std::string& sdyf, const std::string& bblb) {
    return GetDeclareInfo(IndexOfSDYFBBLB(sdyf, bblb));
}

void TDeclareInfos::Insert(int index, svc::IDeclareInfo* item) {
    if (index < 0 || index > GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    // Each swap moves the new record down one place and the others up: at index 1 of a list of
    // three it is appended at 3, then goes to 2 and to 1, and the order of the rest is kept.
    for (int i = svcbase::TSortItems::Add(item); i > index; --i) Exchange(i, i - 1);
}

int TDeclareInfos::Remove(svc::IDeclareInfo* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

// Builds a record but does not put it in the list; that is left to the caller. An empty month is
// taken from the current period, which raises if the period service is absent.
svc::Ref<svc::IDeclareInfo> TDeclareInfos::MakeDeclareInfo(const std::string& bblb, int sblx, int sbcs,
                                                           const std::string& sdyf, const std::string& kjyf,
                                                           const std::string& previousWYSBH) {
    svc::Ref<TDeclareInfo> r(new TDeclareInfo());
    r->SetKJYF(kjyf.empty() ? PeriodValue("KJYF") : kjyf);
    r->SetSDYF(sdyf.empty() ? PeriodValue("SDYF") : sdyf);
    // The record starts with no agent id of its own; -1 stands until a caller sets one.
    r->SetKJYWRID(-1);
    r->SetBBLB(bblb);
    r->SetSBLX(sblx);
    r->SetSBCS(sbcs);
    r->SetSBSJ(svcbase::kMinDateTime);
    r->SetFKSJ(svcbase::kMinDateTime);
    // Has to stay last: MakeWYSBH reads category, type, count and both months from the record
    // itself.
    r->SetWYSBH(r->MakeWYSBH(previousWYSBH));
    return svc::Ref<svc::IDeclareInfo>(r.get());
}

}  // namespace globevault
