// The records of the commercial health insurance schedules: one policy of a
// taxpayer for an income month and report kind, their lists, one taxpayer's
// schedule (summary) with its detail rows, and the manager's query condition.
#pragma once
#include <string>

#include "contracts/services/items.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/query_condition.h"
#include "platform/winsys/money.h"

namespace svc {

class ISYJKBXItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{F6DB5940-93C5-4E8D-AA1E-D79696E0BF71}";
    virtual std::string GetBBLB() = 0;
    virtual winsys::Currency GetBQKCJE() = 0;
    virtual std::string GetBZ() = 0;
    virtual winsys::Currency GetNDBF() = 0;
    virtual Ref<INsrItem> GetNsrItem() = 0;
    virtual double GetQSRQ() = 0;
    virtual std::string GetSDYF() = 0;
    virtual std::string GetSYSBM() = 0;
    virtual winsys::Currency GetYDBF() = 0;
    virtual double GetZZRQ() = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetBQKCJE(winsys::Currency v) = 0;
    virtual void SetBZ(const std::string& v) = 0;
    virtual void SetNDBF(winsys::Currency v) = 0;
    virtual void SetNsrItem(INsrItem* v) = 0;
    virtual void SetQSRQ(double v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetSYSBM(const std::string& v) = 0;
    virtual void SetYDBF(winsys::Currency v) = 0;
    virtual void SetZZRQ(double v) = 0;
    // The taxpayer's staff number, name, document number and type code.
    virtual std::string GetGH() = 0;
    virtual std::string GetXM() = 0;
    virtual std::string GetZZHM() = 0;
    virtual std::string GetZZLX() = 0;
    // 0 when the record is valid; -1 with the failing property and message.
    virtual int Verify(std::string& fieldName, std::string& message) = 0;
    // Copies every value but SJLY and LSID.
    virtual void Assign(ISYJKBXItem* source) = 0;
    virtual double GetBDSXRQ() = 0;   // 0: not set
    virtual void SetBDSXRQ(double v) = 0;
    virtual int GetSJLY() = 0;
    virtual void SetSJLY(int v) = 0;
    virtual int GetKJYWRID() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual std::string GetLSID() = 0;
    virtual void SetLSID(const std::string& v) = 0;
};

// Sorted through ISortItems, which the list also answers.
class ISYJKBXItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{EDF3CA8D-788F-4B94-9600-B6CE3BEE9107}";
    virtual Ref<ISYJKBXItem> GetSYJKBXItem(int index) = 0;   // empty outside the list
    virtual void SetSYJKBXItem(int index, ISYJKBXItem* item) = 0;
    // Clears the list and appends a new copy of every source record.
    virtual void Assign(ISYJKBXItems* source) = 0;
};

// One taxpayer's schedule of a report kind: the income rows' total (BXHJ)
// that the detail rows' deductions (SYJKBXF) must add up to.
class ISYJKBXSummaryItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{B77BD862-9DBE-405B-A717-F3722F778EED}";
    virtual Ref<INsrItem> GetNsrItem() = 0;
    virtual winsys::Currency GetSYJKBXF() = 0;
    virtual Ref<ISYJKBXItems> GetItems() = 0;
    virtual std::string GetBBLB() = 0;
    virtual winsys::Currency GetBXHJ() = 0;
    // SYJKBXF := the sum of the detail rows' BQKCJE.
    virtual void CalcSYJKBXF() = 0;
    // Copies taxpayer, kind, totals and company (not FTYFS) and clones the
    // source's detail rows into its own list.
    virtual void Assign(ISYJKBXSummaryItem* source) = 0;
    virtual int GetFTYFS() = 0;
    virtual int GetKJYWRID() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetNsrItem(INsrItem* v) = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetBXHJ(winsys::Currency v) = 0;
    virtual void SetFTYFS(int v) = 0;
};

class ISYJKBXSummaryItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{D729A18D-33BB-438A-90BB-4506AB751770}";
    virtual Ref<ISYJKBXSummaryItem> GetSummaryItem(int index) = 0;   // empty outside the list
    virtual void SetSummaryItem(int index, ISYJKBXSummaryItem* item) = 0;
    // The first schedule of the taxpayer's document (ZZLX, ZZHM) and kind.
    virtual Ref<ISYJKBXSummaryItem> Find(INsrItem* nsr, const std::string& bblb) = 0;
    // The same among the schedules of one company.
    virtual Ref<ISYJKBXSummaryItem> FindByKJYWRID(int kjywrid, INsrItem* nsr, const std::string& bblb) = 0;
};

class ISYJKBXQueryCondition : public virtual IQueryCondition {
public:
    static constexpr const char* kIID = "{7221622C-9EB5-4448-AA8A-2ED7507E70BC}";
    virtual std::string GetSDYF() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual std::string GetBBLB() = 0;
    virtual void SetBBLB(const std::string& v) = 0;
};

}  // namespace svc
