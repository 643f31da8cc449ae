// TDeclareInfo: one declaration record (its SBZB columns), with its detail
// rows per income item (TSBCBItem, SBCB) and its void records (TInvalidInfo,
// SBZFB), its state code and the texts shown for it.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "contracts/services/declare_info.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/items.h"

namespace globevault {

// Declares the records and their lists, with plain columns written through one macro. DECL_FIELD
// overrides the getter and setter of an interface for one field; strings are taken by const
// reference and other types by value, and an equal value is not assigned. It ends in "private:",
// so each class has to open "public:" again after its fields. A declaration owns its lists of
// detail rows and voids by Ref and fills them lazily, so several getters that look plain may read
// the database.
#define DECL_FIELD(Type, Name, field)                                                          \
public:                                                                                        \
    Type Get##Name() override { return field; }                                                \
    void Set##Name(std::conditional_t<std::is_same_v<Type, std::string>, const Type&, Type> v) override {  \
        if (!(field == v)) field = v;                                                          \
    }                                                                                          \
                                                                                               \
private:

// Name of a report category code; "未知报表类别" for any other code.
std::string BBLBToName(const std::string& bblb);
// Text of a state code of GetStateCode; empty for an unknown code.
std::string StateCodeToText(int code);

// One detail row of a declaration. It has no load or save of its own: TDeclareInfo::LoadSBCBItems
// fills it through the setters.
class TSBCBItem : public svcbase::TBusinessObject, public virtual svc::ISBCBItem {
    SVC_CLASS(TSBCBItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISBCBItem)
    DECL_FIELD(std::string, SDYF, sdyf_)
    DECL_FIELD(std::string, BBLB, bblb_)
    DECL_FIELD(std::string, SDXM, sdxm_)
    DECL_FIELD(int, GXBZ, gxbz_)
    DECL_FIELD(std::string, Tag, tag_)
    DECL_FIELD(int, RS, rs_)
    DECL_FIELD(winsys::Currency, SRE, sre_)

public:
    svcbase::TBusinessObject* GetObject() override { return this; }
    // The interface call forwards to the const method below, which the property list also uses, so
    // both give the same text.
    std::string GetUniqueID() override { return UniqueID(); }
    // Month, category and income item joined by "_", for example "202612_SB0603_" followed by
    // SDXM. It is built on each call, so changing one of the three changes the id and what
    // IndexOfUniqueID finds.
    std::string UniqueID() const { return sdyf_ + "_" + bblb_ + "_" + sdxm_; }

private:
    std::string sdyf_, bblb_, sdxm_, tag_;
    int gxbz_ = 0, rs_ = 0;
    winsys::Currency sre_;
};

// One void of a declaration, tied to it by KJYWRID and WYSBH; ZFPCH tells several voids of the
// same number apart. ZT holds its outcome as StateText reads it: 0 failed, 1 succeeded, 2 or -1
// still in progress.
class TInvalidInfo : public svcbase::TBusinessObject, public virtual svc::IInvalidInfo {
    SVC_CLASS(TInvalidInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IInvalidInfo)
    DECL_FIELD(int, KJYWRID, kjywrid_)
    DECL_FIELD(std::string, WYSBH, wysbh_)
    DECL_FIELD(std::string, ZFPCH, zfpch_)
    DECL_FIELD(std::string, SDYF, sdyf_)
    DECL_FIELD(std::string, KJYF, kjyf_)
    DECL_FIELD(std::string, BBLB, bblb_)
    DECL_FIELD(double, ZFSJ, zfsj_)
    DECL_FIELD(double, FKSJ, fksj_)
    DECL_FIELD(int, ZT, zt_)
    DECL_FIELD(std::string, ZFXX, zfxx_)

public:
    svcbase::TBusinessObject* GetObject() override { return this; }
    // Raises std::runtime_error on a database failure, so the return value alone does not tell of
    // one.
    int SaveObject() override;

private:
    int kjywrid_ = 0, zt_ = 0;
    std::string wysbh_, zfpch_, sdyf_, kjyf_, bblb_, zfxx_;
    // Held as day numbers with the time in the fraction; the text form exists only in the table.
    svcbase::TDateTime zfsj_ = 0, fksj_ = 0;
};

// The detail rows of one declaration. The base list stores general items, and GetSBCBItem asks
// each for the row interface. Searches return -1 when nothing matches.
class TSBCBItems : public svcbase::TItems, public virtual svc::ISBCBItems {
public:
    static std::string_view StaticClassName() { return "TSBCBItems"; }
    using svcbase::TItems::Add;
    svc::Ref<svc::ISBCBItem> GetSBCBItem(int index) override;
    int IndexOf(svc::ISBCBItem* item) override;
    int IndexOfUniqueID(const std::string& id) override;
    int IndexOfSDXM(const std::string& sdxm) override;
    // The qualified name calls the base version. Declaring Add here hides the base overloads,
    // hence the using line above.
    int Add(svc::ISBCBItem* item) override { return svcbase::TItems::Add(item); }
    void Insert(int index, svc::ISBCBItem* item) override;
    int Remove(svc::ISBCBItem* item) override;
    svc::Ref<svc::ISBCBItem> NewItem() override;
    int GetTotalRS() override;
    winsys::Currency GetTotalSRE() override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// The voids of one declaration, in the order the query delivered them. That order is not sorted,
// so the latest void comes from TDeclareInfo::GetLastInvalidInfo and not from the end of this
// list.
class TInvalidInfos : public svcbase::TItems, public virtual svc::IInvalidInfos {
public:
    static std::string_view StaticClassName() { return "TInvalidInfos"; }
    using svcbase::TItems::Add;
    int Add(svc::IInvalidInfo* item) override { return svcbase::TItems::Add(item); }
    svc::Ref<svc::IInvalidInfo> NewItem() override;
    svc::Ref<svc::IInvalidInfo> GetInvalidInfo(int index) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// One declaration with its flags, amounts and feedback. SBBZ tells how far it has got (0 not
// generated, 1 generated, 2 sent, 3 void), SBFKBZ the answer to the declaration and KKFKBZ the
// answer to the payment. The setters only store: they neither recompute a state nor drop the
// cached rows.
class TDeclareInfo : public svcbase::TBusinessObject, public virtual svc::IDeclareInfo {
    SVC_CLASS(TDeclareInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDeclareInfo)
    DECL_FIELD(std::string, WYSBH, wysbh_)
    DECL_FIELD(std::string, BBLB, bblb_)
    DECL_FIELD(int, SBLX, sblx_)
    DECL_FIELD(std::string, SDYF, sdyf_)
    DECL_FIELD(std::string, KJYF, kjyf_)
    DECL_FIELD(double, FKSJ, fksj_)
    DECL_FIELD(double, SBSJ, sbsj_)
    DECL_FIELD(int, SBCS, sbcs_)
    DECL_FIELD(int, XZCS, xzcs_)
    DECL_FIELD(int, SBBZ, sbbz_)
    DECL_FIELD(int, SBFKBZ, sbfkbz_)
    DECL_FIELD(int, KKFKBZ, kkfkbz_)
    DECL_FIELD(int, SBFS, sbfs_)
    DECL_FIELD(int, KKFS, kkfs_)
    DECL_FIELD(winsys::Currency, SJYNSE, sjynse_)
    DECL_FIELD(winsys::Currency, SJYJSE, sjyjse_)
    DECL_FIELD(winsys::Currency, WJSE, wjse_)
    DECL_FIELD(winsys::Currency, ZFSRE, zfsre_)
    DECL_FIELD(int, NSRS, nsrs_)
    DECL_FIELD(int, NSRC, nsrc_)
    DECL_FIELD(std::string, SBFKXX, sbfkxx_)
    DECL_FIELD(std::string, KKFKXX, kkfkxx_)
    DECL_FIELD(std::string, MD5BM, md5bm_)
    DECL_FIELD(int, KJYWRID, kjywrid_)
    DECL_FIELD(std::string, BMBH, bmbh_)
    DECL_FIELD(winsys::Currency, YBTSE, ybtse_)
    DECL_FIELD(std::string, YHDZSPHM, yhdzsphm_)
    DECL_FIELD(winsys::Currency, YINGKJSE, yingkjse_)
    DECL_FIELD(std::string, Note, note_)
    DECL_FIELD(std::string, AnsiNote, ansiNote_)

public:
    TDeclareInfo();
    svcbase::TBusinessObject* GetObject() override { return this; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return lastError_; }
    // Through GetStateCode this may load the detail rows, and it raises when that load fails.
    std::string GetStateName() override { return StateCodeToText(GetStateCode()); }
    std::string GetBBLBName() override { return BBLBToName(bblb_); }
    // The count is not padded here: "202612_SB0603_1", whereas the number from MakeWYSBH ends in
    // "01".
    std::string GetRecordKey() override { return sdyf_ + "_" + bblb_ + "_" + std::to_string(sbcs_); }
    std::string GetSBFKName() override;
    std::string GetKKFKName() override;
    int GetStateCode() override;
    std::string GetStateText() override { return StateText(true); }
    std::string GetStateShortText() override { return StateText(false); }
    bool NeedsGeneration() override;
    bool CanSend() override;
    // True from the sending on, whatever the answer was; a declaration that failed at the office
    // still counts if sbbz_ is 2.
    bool IsDeclared() override { return sbbz_ == 2; }
    // Settled means deducted (1) or nothing to deduct (3). It looks at the payment flag alone and
    // not at whether the declaration succeeded.
    bool IsPaymentSettled() override { return kkfkbz_ == 1 || kkfkbz_ == 3; }
    bool CanAutoFeedback() override;
    void AssignData(svc::IDeclareInfo* source) override;
    void Reset() override;

    svc::Ref<svc::ISBCBItems> GetSBCBItems() override;
    // Returns a new, empty list that is not attached to the record; the loader stores it itself.
    svc::Ref<svc::ISBCBItems> NewSBCBItems() override { return svc::Ref<svc::ISBCBItems>(new TSBCBItems()); }
    svc::Ref<svc::IInvalidInfos> NewInvalidInfos() override { return svc::Ref<svc::IInvalidInfos>(new TInvalidInfos()); }
    svc::Ref<svc::ISBCBItem> GetSBCBItem(const std::string& sdxm) override;
    svc::Ref<svc::IInvalidInfos> GetInvalidInfos() override;
    svc::Ref<svc::IInvalidInfo> GetLastInvalidInfo() override;
    // Replaces only the cached last void, not the list of voids. Setting null makes the next
    // GetLastInvalidInfo query the table again.
    void SetLastInvalidInfo(svc::IInvalidInfo* v) override { lastInvalid_ = svc::Ref<svc::IInvalidInfo>(v); }

    // The unique identification number of the record from its category,
    // type, count and months; previous is the number of the record it
    // follows, if any.
    std::string MakeWYSBH(const std::string& previous);

private:
    // Serves both public state texts; longText selects the wording with the leading "申报成功," or,
    // for a sent record, the fuller phrase.
    std::string StateText(bool longText);
    // Both loaders report failure by false after logging it; the getters turn that into an
    // exception.
    bool LoadSBCBItems();
    bool LoadInvalidInfos();

    // Never null after construction; Reset clears its content and keeps the object, so a Ref
    // handed out earlier sees the cleared values.
    svc::Ref<svc::IErrorInfo> lastError_;
    std::string wysbh_, bblb_, sdyf_, kjyf_, sbfkxx_, kkfkxx_, md5bm_, bmbh_, yhdzsphm_, note_, ansiNote_;
    // With all flags 0 a new record is in state 0, report not generated.
    int sblx_ = 0, sbcs_ = 0, xzcs_ = 0, sbbz_ = 0, sbfkbz_ = 0, kkfkbz_ = 0, sbfs_ = 0, kkfs_ = 0, nsrs_ = 0,
        nsrc_ = 0, kjywrid_ = 0;
    svcbase::TDateTime fksj_ = 0, sbsj_ = 0;
    winsys::Currency sjynse_, sjyjse_, wjse_, zfsre_, ybtse_, yingkjse_;
    // Filled on first use, dropped by Reset.
    svc::Ref<svc::ISBCBItems> sbcbItems_;
    // Cached apart from lastInvalid_: the list holds the voids of the number, the single one is
    // the latest for the record's month as well.
    svc::Ref<svc::IInvalidInfos> invalidInfos_;
    svc::Ref<svc::IInvalidInfo> lastInvalid_;
};

// The list of declarations. Lookups by month and category run from the end, so the position of
// records matters: with two records of the same month and category, the one further back is found.
class TDeclareInfos : public svcbase::TSortItems, public virtual svc::IDeclareInfos {
public:
    static std::string_view StaticClassName() { return "TDeclareInfos"; }
    svc::Ref<svc::IDeclareInfo> GetDeclareInfo(int index) override;
    void SetDeclareInfo(int index, svc::IDeclareInfo* item) override { SetItem(index, item); }
    // First and Last do not test for an empty list; Last then asks for index -1, as a failed
    // search in FindDeclareInfo does, so check the returned Ref.
    svc::Ref<svc::IDeclareInfo> First() override { return GetDeclareInfo(0); }
    svc::Ref<svc::IDeclareInfo> Last() override { return GetDeclareInfo(GetCount() - 1); }
    int IndexOf(svc::IDeclareInfo* item) override;
    int IndexOfSDYFBBLB(const std::string& sdyf, const std::string& bblb) override;
    int IndexOfWYSBH(const std::string& wysbh) override;
    int IndexOfKJYWRID(int id) override;
    svc::Ref<svc::IDeclareInfo> FindDeclareInfo(const std::string& sdyf, const std::string& bblb) override;
    // The caller passes the number of the record being followed, or an empty text for none, and
    // adds the result to the list itself.
    svc::Ref<svc::IDeclareInfo> MakeDeclareInfo(const std::string& bblb, int sblx, int sbcs, const std::string& sdyf,
                                                const std::string& kjyf, const std::string& previousWYSBH) override;
    int Remove(svc::IDeclareInfo* item) override;
    using svcbase::TSortItems::Add;
    int Add(svc::IDeclareInfo* item) override { return svcbase::TSortItems::Add(item); }
    void Insert(int index, svc::IDeclareInfo* item) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

}  // namespace globevault
