// The pension insurance records: defaults from the current agent and month,
// the record check, copies and the lookup of a taxpayer's summary.
#include "subapp/services/tallyforge/syylbx_items.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"

namespace tallyforge {

namespace {

using winsys::Currency;

// Characters, not bytes, of UTF-8 text.
size_t SyylbxCharCount(const std::string& s) {
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are left out, so each character
    // counts once. "税延1" has seven bytes but gives 3, which keeps the length limits in Verify fair
    // to Chinese text.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Accepts six digits whose last two are 01 to 12: "201812" passes, "201813" and "2018-1" do not.
// The digits are checked before stoi, which therefore cannot throw here.
bool SyylbxIsMonth(const std::string& m) {
    if (m.size() != 6) return false;
    for (char c : m)
        if (c < '0' || c > '9') return false;
    int month = std::stoi(m.substr(4, 2));
    return month >= 1 && month <= 12;
}

}  // namespace

// Returns 0 both when there is no agent and when asking for it throws, so constructors can use it
// before the agent information is available.
int SyylbxCurrentAgent() {
    try {
        auto agent = globalvars::GetKjywrInfo();
        return agent ? agent->GetKJYWRID() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Empty text stands for "no month known", whether the information is absent or the lookup throws.
std::string SyylbxCurrentMonth() {
    try {
        auto sb = globalvars::GetSBInfo();
        return sb ? sb->GetSDYF() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

// An unknown report kind gives empty text, not an error.
std::string SyylbxReportName(const std::string& bblb) {
    if (bblb == "SB0603") return "扣缴所得税报告表";
    if (bblb == "SB0611") return "特定行业工资薪金报告表";
    return {};
}

// --- TSYYLBXItem ---

const svcbase::PropList& TSYYLBXItem::StaticProps() {
    // Built once and shared by all records. The first four properties have no setter because their
    // getters read the taxpayer object; they change only when that object does.
    static const auto list = svcbase::DeriveProps<TSYYLBXItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TSYYLBXItem;
        b.Custom(svcbase::TextProp<T>("GH", &T::GetGH, nullptr))
            .Custom(svcbase::TextProp<T>("XM", &T::GetXM, nullptr))
            .Custom(svcbase::TextProp<T>("ZZLX", &T::GetZZLX, nullptr))
            .Custom(svcbase::TextProp<T>("ZZHM", &T::GetZZHM, nullptr))
            .Integer("KJYWRID", &T::KJYWRID)
            .String("SDYF", &T::SDYF)
            .String("SYYLZHBH", &T::SYYLZHBH)
            .String("SBKCYF_Q", &T::SBKCYF_Q)
            .String("SBKCYF_Z", &T::SBKCYF_Z)
            .String("BSJYM", &T::BSJYM)
            .Money("NDBF", &T::NDBF)
            .Money("YDBF", &T::YDBF)
            .Money("BQKCJE", &T::BQKCJE)
            .Integer("SJLY", &T::SJLY)
            .String("BBLB", &T::BBLB);
    });
    return list;
}

// A new record covers just the current month, with start and end equal. If no month is known, all
// three stay empty and Verify refuses the record until they are set.
TSYYLBXItem::TSYYLBXItem() {
    KJYWRID = SyylbxCurrentAgent();
    SDYF = SyylbxCurrentMonth();
    SBKCYF_Q = SDYF;
    SBKCYF_Z = SDYF;
}

// These four read through to the taxpayer and return empty text while none is attached.
std::string TSYYLBXItem::GetGH() { return nsr_ ? nsr_->GetGH() : std::string(); }
std::string TSYYLBXItem::GetXM() { return nsr_ ? nsr_->GetXM() : std::string(); }
std::string TSYYLBXItem::GetZZHM() { return nsr_ ? nsr_->GetZZHM() : std::string(); }
std::string TSYYLBXItem::GetZZLX() { return nsr_ ? nsr_->GetZZLX() : std::string(); }

// Stops at the first failed rule, filling fieldName and message for it and returning -1; 0 means
// passed. After an exception the result is also -1, but the two texts may be unset, since the
// reason goes only to the log.
int TSYYLBXItem::Verify(std::string& fieldName, std::string& message, const std::string& mode) {
    (void)mode;
    svcbase::MethodTrace trace("TSYYLBXItem.Verify");
    try {
        auto fail = [&](const char* field, const char* text) {
            fieldName = field;
            message = text;
            return -1;
        };
        const Currency zero;
        if (SYYLZHBH.empty()) return fail("SYYLZHBH", "【税延养老账户编码】不能为空。");
        if (SyylbxCharCount(SYYLZHBH) > 50) return fail("SYYLZHBH", "【税延养老账户编码】长度不能超过50。");
        if (SBKCYF_Q.empty() || SBKCYF_Z.empty()) return fail("SBKCYF_Q", "【申报扣除月份】不能为空。");
        if (BSJYM.empty()) return fail("BSJYM", "【报税校验码】不能为空。");
        if (SyylbxCharCount(BSJYM) != 4) return fail("BSJYM", "【报税校验码】必须为四位数字。");
        // The report kind decides which premium is required: the annual one for SB0611, the
        // monthly one for SB0603. The other may stay zero, though the checks further down still
        // refuse a negative value.
        if (BBLB == "SB0611" && NDBF.IsZero()) return fail("NDBF", "【年度保费】不能为空。");
        if (BBLB == "SB0603" && YDBF.IsZero()) return fail("YDBF", "【月度保费】不能为空。");
        if (BQKCJE.IsZero()) return fail("BQKCJE", "【本期扣除金额】不能为空。");
        // A premium or deduction below zero is no policy figure.
        if (NDBF < zero) return fail("NDBF", "【年度保费】不能小于零。");
        if (YDBF < zero) return fail("YDBF", "【月度保费】不能小于零。");
        if (BQKCJE < zero) return fail("BQKCJE", "【本期扣除金额】不能小于零。");
        // Plain text comparison follows the calendar because year and month have fixed widths:
        // "201712" sorts before "201801". Values of another shape may get past this line, but the
        // month check after it stops them.
        if (SBKCYF_Q > SBKCYF_Z) return fail("SBKCYF_Q", "申报扣除月份起不能大于申报扣除月份止。");
        // Both months must be real months, not only six characters long.
        if (!SyylbxIsMonth(SBKCYF_Q) || !SyylbxIsMonth(SBKCYF_Z))
            return fail("SBKCYF_Q", "申报扣除月份格式不正确，请填写格式如：201801");
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSYYLBXItem.Verify]") + e.what());
        return -1;
    }
}

void TSYYLBXItem::AssignFrom(svc::IBusinessObject* source) {
    svcbase::TBusinessObject::AssignFrom(source);
    // The taxpayer is not among the properties with a setter, so it has to be handed over here;
    // otherwise name and document number would be missing from the copy. A source of another type
    // gets only the base class's treatment.
    if (auto other = svc::QueryIntf<svc::ISYYLBXItem>(source)) {
        nsr_ = other->GetNsrItem();
        KJYWRID = other->GetKJYWRID();
    }
}

// --- TSYYLBXItems ---

void* TSYYLBXItems::FindInterface(std::string_view iid) {
    // Answers for its own interface first and leaves all others to the base class.
    if (void* p = svcbase::FindIntf<svc::ISYYLBXItems>(this, iid)) return p;
    return TSortItems::FindInterface(iid);
}

svc::Ref<svc::ISYYLBXItem> TSYYLBXItems::GetSYYLBXItem(int index) {
    return svc::QueryIntf<svc::ISYYLBXItem>(GetItem(index));
}

// Replaces the content with new records, so later edits in one list do not reach the other. The
// source must be a different list, as this one is emptied before reading; a null source just
// leaves it empty.
void TSYYLBXItems::Assign(svc::ISYYLBXItems* source) {
    Clear();
    if (!source) return;
    for (int i = 0; i < source->GetCount(); ++i) {
        svc::Ref<TSYYLBXItem> copy(new TSYYLBXItem());
        copy->AssignFrom(source->GetSYYLBXItem(i).get());
        Add(static_cast<svc::ISYYLBXItem*>(copy.get()));
    }
}

// --- TSYYLBXSummaryItem ---

const svcbase::PropList& TSYYLBXSummaryItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TSYYLBXSummaryItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TSYYLBXSummaryItem;
        // SYYLBXF has no setter because it is added up from the policies on each read, while BXHJ
        // and SRE are stored values.
        b.Integer("KJYWRID", &T::KJYWRID)
            .String("SDYF", &T::SDYF)
            .Custom(svcbase::MoneyProp<T>("SYYLBXF", &T::GetSYYLBXF, nullptr))
            .Money("BXHJ", &T::BXHJ)
            .Money("SRE", &T::SRE)
            .String("BBLB", &T::BBLB);
    });
    return list;
}

TSYYLBXSummaryItem::TSYYLBXSummaryItem() : items_(new TSYYLBXItems()) { SDYF = SyylbxCurrentMonth(); }

// Sums the current deductions of the policies: 500.00 and 300.00 give 800.00. Nothing is cached,
// so the total follows every change to the list; with no policies it is zero.
winsys::Currency TSYYLBXSummaryItem::GetSYYLBXF() {
    Currency sum;
    for (int i = 0; items_ && i < items_->GetCount(); ++i)
        if (auto r = items_->GetSYYLBXItem(i)) sum += r->GetBQKCJE();
    return sum;
}

// A null source leaves the summary untouched, unlike the list's Assign, which empties itself. The
// policies are copied as new records, and the total needs no copying since it follows from them.
// Source and target must not be the same summary.
void TSYYLBXSummaryItem::Assign(svc::ISYYLBXSummaryItem* source) {
    if (!source) return;
    nsr_ = source->GetNSRInfo();
    BBLB = source->GetBBLB();
    KJYWRID = source->GetKJYWRID();
    SDYF = source->GetSDYF();
    BXHJ = source->GetBXHJ();
    SRE = source->GetSRE();
    if (!items_) items_ = svc::Ref<svc::ISYYLBXItems>(new TSYYLBXItems());
    items_->Assign(source->GetSYYLBXItems().get());
}

// --- TSYYLBXSummaryItems ---

void* TSYYLBXSummaryItems::FindInterface(std::string_view iid) {
    if (void* p = svcbase::FindIntf<svc::ISYYLBXSummaryItems>(this, iid)) return p;
    return TItems::FindInterface(iid);
}

svc::Ref<svc::ISYYLBXSummaryItem> TSYYLBXSummaryItems::GetSummaryItem(int index) {
    return svc::QueryIntf<svc::ISYYLBXSummaryItem>(GetItem(index));
}

// Matches by document type, document number and report kind, not by object, so a taxpayer object
// from another load still finds its summary. The import relies on this. The first match wins; no
// match or a null taxpayer gives an empty reference.
svc::Ref<svc::ISYYLBXSummaryItem> TSYYLBXSummaryItems::Find(svc::INsrItem* nsr, const std::string& bblb) {
    if (!nsr) return {};
    for (int i = 0; i < GetCount(); ++i) {
        auto s = GetSummaryItem(i);
        auto other = s ? s->GetNSRInfo() : svc::Ref<svc::INsrItem>();
        if (other && other->GetZZLX() == nsr->GetZZLX() && other->GetZZHM() == nsr->GetZZHM() &&
            s->GetBBLB() == bblb)
            return s;
    }
    return {};
}

// --- TSYYLBXQueryCondition ---

const svcbase::PropList& TSYYLBXQueryCondition::StaticProps() {
    static const auto list = svcbase::DeriveProps<TSYYLBXQueryCondition>(Inherited::StaticProps(), [](auto& b) {
        using T = TSYYLBXQueryCondition;
        b.Integer("KJYWRID", &T::KJYWRID).String("SDYF", &T::SDYF).String("BBLB", &T::BBLB);
    });
    return list;
}

// Starts from the current agent and month but leaves the report kind to the caller; the import
// sets it for each of its two loads.
TSYYLBXQueryCondition::TSYYLBXQueryCondition() {
    KJYWRID = SyylbxCurrentAgent();
    SDYF = SyylbxCurrentMonth();
}

}  // namespace tallyforge
