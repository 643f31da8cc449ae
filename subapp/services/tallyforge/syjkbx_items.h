// The records of the commercial health insurance schedules: a policy
// (TSYJKBXItem) with its record check, the lists, one taxpayer's schedule
// and the query condition of the health insurance manager.
#pragma once
#include <string>

#include "contracts/services/syjkbx_items.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace tallyforge {

// The list text of the ten characters a policy code may not hold
// ("'（','’',…,'''等").
std::string SyjkbxReservedCharsText();

// One policy of one taxpayer for one month and form. The values are public fields, which the
// loaders fill directly, while other code goes through the interface's getters and setters. The
// taxpayer is held by reference and supplies the personal values.
class TSYJKBXItem : public svcbase::TBusinessObject, public virtual svc::ISYJKBXItem {
    SVC_CLASS(TSYJKBXItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISYJKBXItem)
public:
    // The current withholding agent; dates and amounts 0.
    TSYJKBXItem();

    std::string GetBBLB() override { return BBLB; }
    winsys::Currency GetBQKCJE() override { return BQKCJE; }
    std::string GetBZ() override { return BZ; }
    winsys::Currency GetNDBF() override { return NDBF; }
    // Can be empty until SetNsrItem or one of the copies has set a taxpayer, so callers test it
    // before use.
    svc::Ref<svc::INsrItem> GetNsrItem() override { return nsr_; }
    double GetQSRQ() override { return QSRQ; }
    std::string GetSDYF() override { return SDYF; }
    std::string GetSYSBM() override { return SYSBM; }
    winsys::Currency GetYDBF() override { return YDBF; }
    double GetZZRQ() override { return ZZRQ; }
    void SetBBLB(const std::string& v) override { BBLB = v; }
    void SetBQKCJE(winsys::Currency v) override { BQKCJE = v; }
    void SetBZ(const std::string& v) override { BZ = v; }
    void SetNDBF(winsys::Currency v) override { NDBF = v; }
    void SetNsrItem(svc::INsrItem* v) override { nsr_ = v; }
    void SetQSRQ(double v) override { QSRQ = v; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetSYSBM(const std::string& v) override { SYSBM = v; }
    void SetYDBF(winsys::Currency v) override { YDBF = v; }
    void SetZZRQ(double v) override { ZZRQ = v; }
    // The four personal values are read from the taxpayer at each call, so they follow changes
    // made there. Without a taxpayer they are empty strings.
    std::string GetGH() override { return nsr_ ? nsr_->GetGH() : std::string(); }
    std::string GetXM() override { return nsr_ ? nsr_->GetXM() : std::string(); }
    std::string GetZZHM() override { return nsr_ ? nsr_->GetZZHM() : std::string(); }
    std::string GetZZLX() override { return nsr_ ? nsr_->GetZZLX() : std::string(); }
    // Returns 0 when the record holds and -1 with the field and the message otherwise.
    int Verify(std::string& fieldName, std::string& message) override;
    void Assign(svc::ISYJKBXItem* source) override;
    double GetBDSXRQ() override { return BDSXRQ; }
    void SetBDSXRQ(double v) override { BDSXRQ = v; }
    int GetSJLY() override { return SJLY; }
    void SetSJLY(int v) override { SJLY = v; }
    int GetKJYWRID() override { return KJYWRID; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    std::string GetLSID() override { return LSID; }
    void SetLSID(const std::string& v) override { LSID = v; }
    // The published values, then the source's taxpayer and company.
    void AssignFrom(svc::IBusinessObject* source) override;

    // LSID is filled by WriteRecords at insertion from the platform's policy listing and stays
    // empty when no downloaded policy has the code.
    std::string SYSBM, SDYF, BBLB, BZ, LSID;
    // 0 stands for no date; it is stored as empty text and read back as 0.
    svcbase::TDateTime QSRQ = 0, ZZRQ = 0, BDSXRQ = 0;
    winsys::Currency NDBF, YDBF, BQKCJE;
    // SJLY is the number by which the range deletions of the manager (DELSJLY) choose their rows.
    // KJYWRID is the company the row belongs to; the writing code replaces a value of 0 or less by
    // the current company.
    int SJLY = 0, KJYWRID = 0;

private:
    // Shared with other records of the same taxpayer, so a change to it shows in all of them.
    svc::Ref<svc::INsrItem> nsr_;
};

// A list of policies that can be copied record by record through Assign. It names its class and
// answers for its interface by hand.
class TSYJKBXItems : public svcbase::TSortItems, public virtual svc::ISYJKBXItems {
public:
    static std::string_view StaticClassName() { return "TSYJKBXItems"; }
    svc::Ref<svc::ISYJKBXItem> GetSYJKBXItem(int index) override;
    void SetSYJKBXItem(int index, svc::ISYJKBXItem* item) override { SetItem(index, item); }
    void Assign(svc::ISYJKBXItems* source) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// One taxpayer's schedule for a form: the policies, their sum and the total of the income rows
// they must match. The sum is not kept up to date by itself; CalcSYJKBXF has to be called after
// the policies change.
class TSYJKBXSummaryItem : public svcbase::TBusinessObject, public virtual svc::ISYJKBXSummaryItem {
    SVC_CLASS(TSYJKBXSummaryItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISYJKBXSummaryItem)
public:
    TSYJKBXSummaryItem();
    ~TSYJKBXSummaryItem() override;

    svc::Ref<svc::INsrItem> GetNsrItem() override { return nsr_; }
    // The sum as of the last CalcSYJKBXF or Assign, not a live total.
    winsys::Currency GetSYJKBXF() override { return SYJKBXF; }
    svc::Ref<svc::ISYJKBXItems> GetItems() override { return items_; }
    std::string GetBBLB() override { return BBLB; }
    winsys::Currency GetBXHJ() override { return BXHJ; }
    void CalcSYJKBXF() override;
    void Assign(svc::ISYJKBXSummaryItem* source) override;
    int GetFTYFS() override { return FTYFS; }
    int GetKJYWRID() override { return KJYWRID; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetNsrItem(svc::INsrItem* v) override { nsr_ = v; }
    void SetBBLB(const std::string& v) override { BBLB = v; }
    void SetBXHJ(winsys::Currency v) override { BXHJ = v; }
    void SetFTYFS(int v) override { FTYFS = v; }

    // SYJKBXF is the sum of the policies' BQKCJE, BXHJ the total from the income rows.
    // VerifyObject compares BXHJ with a sum of its own, not with SYJKBXF.
    winsys::Currency SYJKBXF, BXHJ;
    std::string BBLB;
    // FTYFS multiplies the monthly limit in VerifyObject, so it starts at 1 and not at 0.
    int FTYFS = 1, KJYWRID = 0;

private:
    svc::Ref<svc::INsrItem> nsr_;
    // Created by the constructor and handed out by reference, so callers add policies directly to
    // it.
    svc::Ref<svc::ISYJKBXItems> items_;
};

// The schedules that one load returns, searched from front to back by person and form.
class TSYJKBXSummaryItems : public svcbase::TItems, public virtual svc::ISYJKBXSummaryItems {
public:
    static std::string_view StaticClassName() { return "TSYJKBXSummaryItems"; }
    svc::Ref<svc::ISYJKBXSummaryItem> GetSummaryItem(int index) override;
    void SetSummaryItem(int index, svc::ISYJKBXSummaryItem* item) override { SetItem(index, item); }
    // Ignores the company; use FindByKJYWRID when the list covers several.
    svc::Ref<svc::ISYJKBXSummaryItem> Find(svc::INsrItem* nsr, const std::string& bblb) override;
    svc::Ref<svc::ISYJKBXSummaryItem> FindByKJYWRID(int kjywrid, svc::INsrItem* nsr, const std::string& bblb) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// The month and form that select policies. QueryObjects refuses a condition with either one empty,
// while DoLoadObjects puts in the current month and "SB0603".
class TSYJKBXQueryCondition : public svcbase::TQueryCondition, public virtual svc::ISYJKBXQueryCondition {
    SVC_CLASS(TSYJKBXQueryCondition, svcbase::TQueryCondition)
    SVC_INTERFACES(svc::ISYJKBXQueryCondition)
public:
    std::string GetSDYF() override { return SDYF; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    std::string GetBBLB() override { return BBLB; }
    void SetBBLB(const std::string& v) override { BBLB = v; }
    void Clear() override {
        // The base condition has its own state to reset, so it is cleared before the two fields
        // added here.
        svcbase::TQueryCondition::Clear();
        SDYF.clear();
        BBLB.clear();
    }

    std::string SDYF, BBLB;
};

}  // namespace tallyforge
