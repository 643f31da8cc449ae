// The health insurance records: the policy check (code rule counted in GBK
// bytes, reserved characters, effective date, amounts), copies and lookups.
#include "subapp/services/tallyforge/syjkbx_items.h"

#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/syylbx_items.h"

namespace tallyforge {

namespace {

using winsys::Currency;

// The entries are strings rather than chars because the full-width marks take more than one byte.
// Verify and SyjkbxReservedCharsText both walk this table, so a mark added here is refused and
// also shown in the message.
constexpr const char* kSyjkbxReserved[] = {"（", "’", "‘", "<", ">", "&", "\"", "）", "；", "'"};

// 18 GBK bytes, ending in "1", opening with a year of at least 2015.
bool SyjkbxCodeRuleHolds(const std::string& code) {
    // A Chinese character counts as two bytes in GBK, so 16 ASCII characters and one Chinese one
    // also make 18.
    if (winsys::GbkLength(code) != 18) return false;
    if (code.empty() || code.back() != '1') return false;
    int64_t year = 0;
    // The size test keeps a short string out of the number conversion. A code opening with "2015"
    // gives 2015 and passes, "2014" fails, and "20A5" is not a number and fails as well.
    if (code.size() < 4 || !winsys::TryStrToInt64(code.substr(0, 4), year)) return false;
    return year >= 2015;
}

}  // namespace

std::string SyjkbxReservedCharsText() {
    std::string out;
    for (const char* c : kSyjkbxReserved) {
        // The text is empty just before the first entry, so commas fall between the entries and
        // none leads.
        if (!out.empty()) out += ",";
        out += std::string("'") + c + "'";
    }
    return out + "等";
}

// --- TSYJKBXItem ---

const svcbase::PropList& TSYJKBXItem::StaticProps() {
    // The list is built on the first call and shared by all records afterwards, so it may hold
    // member pointers but no values of a single record.
    static const auto list = svcbase::DeriveProps<TSYJKBXItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TSYJKBXItem;
        // These four values live in the taxpayer record, not here. They are read through the
        // getters, and the null in the setter's place leaves them without a way to be written
        // through the property list.
        b.Custom(svcbase::TextProp<T>("GH", &T::GetGH, nullptr))
            .Custom(svcbase::TextProp<T>("XM", &T::GetXM, nullptr))
            .Custom(svcbase::TextProp<T>("ZZLX", &T::GetZZLX, nullptr))
            .Custom(svcbase::TextProp<T>("ZZHM", &T::GetZZHM, nullptr))
            .String("SYSBM", &T::SYSBM)
            .String("SDYF", &T::SDYF)
            .String("BBLB", &T::BBLB)
            .Date("QSRQ", &T::QSRQ)
            .Date("ZZRQ", &T::ZZRQ)
            .Money("NDBF", &T::NDBF)
            .Money("YDBF", &T::YDBF)
            .Money("BQKCJE", &T::BQKCJE)
            .String("BZ", &T::BZ)
            .DateTime("BDSXRQ", &T::BDSXRQ)
            .Integer("SJLY", &T::SJLY)
            .Integer("KJYWRID", &T::KJYWRID)
            .String("LSID", &T::LSID);
    });
    return list;
}

// The loaders in the manager overwrite this default with the row's own KJYWRID, which matters when
// rows of several companies are read.
TSYJKBXItem::TSYJKBXItem() { KJYWRID = SyylbxCurrentAgent(); }

// Stops at the first broken rule, names the field, fills the message and returns -1. On success it
// returns 0 and leaves both output strings as they were. It looks at this record alone; whether
// another person holds the code is for TSYJKBXManager::CheckSYSBHUsed.
int TSYJKBXItem::Verify(std::string& fieldName, std::string& message) {
    svcbase::MethodTrace trace("TSYJKBXItem.Verify");
    auto fail = [&](const char* field, const std::string& text) {
        fieldName = field;
        message = text;
        return -1;
    };
    if (SYSBM.empty()) return fail("SYSBM", "税优识别码不能为空。");
    if (!SyjkbxCodeRuleHolds(SYSBM)) return fail("SYSBM", "税优识别码不符合规则，请修改。");
    // The code rule looks at the length, the last character and the first four, so a mark in the
    // middle such as "<" would pass it. This byte search catches it.
    for (const char* c : kSyjkbxReserved)
        if (SYSBM.find(c) != std::string::npos)
            return fail("SYSBM", "税优识别码不能包含特殊字符" + SyjkbxReservedCharsText() + "。");
    // 0 is the value of a date that was not filled in, as SyjkbxDate also returns it for empty
    // text.
    if (BDSXRQ == 0) return fail("BDSXRQ", "保单生效日期不能为空，请补充。");
    const Currency zero, top = Currency::FromInt(9999999999900);
    struct Amount {
        const char* field;
        const char* caption;
        Currency value;
    };
    // The order of this list decides which amount is reported first when several are wrong. Zero
    // is refused and the upper bound itself is still accepted.
    for (const Amount& a : {Amount{"NDBF", "年度保费", NDBF}, Amount{"YDBF", "月度保费", YDBF},
                            Amount{"BQKCJE", "本期扣除金额", BQKCJE}}) {
        if (a.value <= zero) return fail(a.field, std::string("项目[") + a.caption + "]不能小于等于零！");
        if (a.value > top) return fail(a.field, std::string("项目[") + a.caption + "]数据超过了最大范围，请检查！");
    }
    // Equal premiums pass: 1200 a year with 1200 a month is accepted, 1200 with 1300 is refused
    // and blamed on YDBF.
    if (NDBF < YDBF) return fail("YDBF", "月度保费不能大于年度保费，请修改。");
    return 0;
}

// Copies the values one by one and shares the source's taxpayer object instead of cloning it. SJLY
// and LSID are not taken over and keep what this record has. A null source changes nothing.
void TSYJKBXItem::Assign(svc::ISYJKBXItem* s) {
    if (!s) return;
    BBLB = s->GetBBLB();
    BQKCJE = s->GetBQKCJE();
    BZ = s->GetBZ();
    NDBF = s->GetNDBF();
    nsr_ = s->GetNsrItem();
    QSRQ = s->GetQSRQ();
    SDYF = s->GetSDYF();
    SYSBM = s->GetSYSBM();
    YDBF = s->GetYDBF();
    ZZRQ = s->GetZZRQ();
    BDSXRQ = s->GetBDSXRQ();
    KJYWRID = s->GetKJYWRID();
}

void TSYJKBXItem::AssignFrom(svc::IBusinessObject* source) {
    svcbase::TBusinessObject::AssignFrom(source);
    // The taxpayer is no published property, so the base copy cannot bring it over. A source that
    // is not a policy record gets the base copy alone.
    if (auto other = svc::QueryIntf<svc::ISYJKBXItem>(source)) {
        nsr_ = other->GetNsrItem();
        KJYWRID = other->GetKJYWRID();
    }
}

// --- TSYJKBXItems ---

void* TSYJKBXItems::FindInterface(std::string_view iid) {
    // The list answers for its own interface first and leaves the other ids to the base list.
    if (void* p = svcbase::FindIntf<svc::ISYJKBXItems>(this, iid)) return p;
    return TSortItems::FindInterface(iid);
}

svc::Ref<svc::ISYJKBXItem> TSYJKBXItems::GetSYJKBXItem(int index) {
    return svc::QueryIntf<svc::ISYJKBXItem>(GetItem(index));
}

// Makes a new record for each one in the source, so later edits of the copies do not reach the
// source records. The list is cleared before the source is read, so the source must be a different
// list.
void TSYJKBXItems::Assign(svc::ISYJKBXItems* source) {
    Clear();
    if (!source) return;
    for (int i = 0; i < source->GetCount(); ++i) {
        svc::Ref<TSYJKBXItem> copy(new TSYJKBXItem());
        copy->Assign(source->GetSYJKBXItem(i).get());
        Add(static_cast<svc::ISYJKBXItem*>(copy.get()));
    }
}

// --- TSYJKBXSummaryItem ---

const svcbase::PropList& TSYJKBXSummaryItem::StaticProps() {
    // The taxpayer and the policy list are not among these properties; they are reached through
    // GetNsrItem and GetItems.
    static const auto list = svcbase::DeriveProps<TSYJKBXSummaryItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TSYJKBXSummaryItem;
        b.Money("SYJKBXF", &T::SYJKBXF)
            .Money("BXHJ", &T::BXHJ)
            .String("BBLB", &T::BBLB)
            .Integer("FTYFS", &T::FTYFS)
            .Integer("KJYWRID", &T::KJYWRID);
    });
    return list;
}

// The list exists from the start, so GetItems can be filled right after construction.
TSYJKBXSummaryItem::TSYJKBXSummaryItem() : items_(new TSYJKBXItems()) { KJYWRID = SyylbxCurrentAgent(); }

TSYJKBXSummaryItem::~TSYJKBXSummaryItem() {
    // The list is shared by reference. Whoever still holds it from GetItems finds it empty once
    // the schedule is gone.
    if (items_) items_->Clear();
}

// Adds up BQKCJE from zero on each call, so 200 and 150.50 give 350.50 and an empty list gives 0.
// BXHJ, the amount it is compared with, is not touched.
void TSYJKBXSummaryItem::CalcSYJKBXF() {
    Currency sum;
    for (int i = 0; items_ && i < items_->GetCount(); ++i) sum += items_->GetSYJKBXItem(i)->GetBQKCJE();
    SYJKBXF = sum;
}

// FTYFS is not taken over, so a caller that needs it sets it afterwards, as CarryOverItems does.
// The source must be another schedule, because the own list is cleared before the source's list is
// read.
void TSYJKBXSummaryItem::Assign(svc::ISYJKBXSummaryItem* s) {
    if (!s) return;
    nsr_ = s->GetNsrItem();
    BBLB = s->GetBBLB();
    SYJKBXF = s->GetSYJKBXF();
    BXHJ = s->GetBXHJ();
    KJYWRID = s->GetKJYWRID();
    if (!items_) items_ = svc::Ref<svc::ISYJKBXItems>(new TSYJKBXItems());
    items_->Clear();
    auto src = s->GetItems();
    for (int i = 0; src && i < src->GetCount(); ++i) {
        svc::Ref<TSYJKBXItem> copy(new TSYJKBXItem());
        // AssignFrom goes through the published values, which include SJLY and LSID, unlike the
        // record's Assign.
        copy->AssignFrom(src->GetSYJKBXItem(i).get());
        items_->Add(static_cast<svc::ISYJKBXItem*>(copy.get()));
    }
}

// --- TSYJKBXSummaryItems ---

void* TSYJKBXSummaryItems::FindInterface(std::string_view iid) {
    if (void* p = svcbase::FindIntf<svc::ISYJKBXSummaryItems>(this, iid)) return p;
    return TItems::FindInterface(iid);
}

svc::Ref<svc::ISYJKBXSummaryItem> TSYJKBXSummaryItems::GetSummaryItem(int index) {
    return svc::QueryIntf<svc::ISYJKBXSummaryItem>(GetItem(index));
}

// Returns the first schedule in list order whose taxpayer has the same document type and number
// and whose form code is equal. NSRID is not compared. Without a taxpayer, or without a match, the
// result is empty.
svc::Ref<svc::ISYJKBXSummaryItem> TSYJKBXSummaryItems::FindByKJYWRID(int kjywrid, svc::INsrItem* nsr,
                                                                     const std::string& bblb) {
    if (!nsr) return {};
    for (int i = 0; i < GetCount(); ++i) {
        auto s = GetSummaryItem(i);
        auto other = s ? s->GetNsrItem() : svc::Ref<svc::INsrItem>();
        // A negative kjywrid switches the company test off; 0 is compared like any other number.
        if (!other || (kjywrid >= 0 && s->GetKJYWRID() != kjywrid)) continue;
        if (other->GetZZLX() == nsr->GetZZLX() && other->GetZZHM() == nsr->GetZZHM() && s->GetBBLB() == bblb)
            return s;
    }
    return {};
}

svc::Ref<svc::ISYJKBXSummaryItem> TSYJKBXSummaryItems::Find(svc::INsrItem* nsr, const std::string& bblb) {
    // With -1 the company does not count, so a person listed under two companies gives the
    // schedule that comes first.
    return FindByKJYWRID(-1, nsr, bblb);
}

// --- TSYJKBXQueryCondition ---

const svcbase::PropList& TSYJKBXQueryCondition::StaticProps() {
    static const auto list = svcbase::DeriveProps<TSYJKBXQueryCondition>(Inherited::StaticProps(), [](auto& b) {
        using T = TSYJKBXQueryCondition;
        b.String("SDYF", &T::SDYF).String("BBLB", &T::BBLB);
    });
    return list;
}

}  // namespace tallyforge
