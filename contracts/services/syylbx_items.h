// The records of the tax-deferred pension insurance appendix: one policy of
// a taxpayer for an income month and report kind, their lists, one
// taxpayer's summary with its detail records, and the query condition.
#pragma once
#include <string>

#include "contracts/services/items.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/query_condition.h"
#include "platform/winsys/money.h"

namespace svc {

class ISYYLBXItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{3E58431E-4A47-431D-A2B8-31F70C1809D0}";
    virtual winsys::Currency GetBQKCJE() = 0;
    virtual std::string GetBSJYM() = 0;
    virtual std::string GetGH() = 0;
    virtual int GetKJYWRID() = 0;
    virtual winsys::Currency GetNDBF() = 0;
    virtual Ref<INsrItem> GetNsrItem() = 0;
    virtual std::string GetSBKCYF_Q() = 0;
    virtual std::string GetSBKCYF_Z() = 0;
    virtual int GetSJLY() = 0;
    virtual std::string GetSYYLZHBH() = 0;
    virtual std::string GetXM() = 0;
    virtual winsys::Currency GetYDBF() = 0;
    virtual std::string GetZZHM() = 0;
    virtual std::string GetZZLX() = 0;
    virtual std::string GetBBLB() = 0;
    virtual std::string GetSDYF() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetBQKCJE(winsys::Currency v) = 0;
    virtual void SetBSJYM(const std::string& v) = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetNDBF(winsys::Currency v) = 0;
    virtual void SetNsrItem(INsrItem* v) = 0;
    virtual void SetSBKCYF_Q(const std::string& v) = 0;
    virtual void SetSBKCYF_Z(const std::string& v) = 0;
    virtual void SetSJLY(int v) = 0;
    virtual void SetSYYLZHBH(const std::string& v) = 0;
    virtual void SetYDBF(winsys::Currency v) = 0;
    // 0 when the record is valid; -1 with the failing property and message.
    // The mode text is accepted and not used.
    virtual int Verify(std::string& fieldName, std::string& message, const std::string& mode) = 0;
};

// Sorted through ISortItems, which the list also answers.
class ISYYLBXItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{473690D1-5F68-46FA-827A-2A27108642A2}";
    virtual Ref<ISYYLBXItem> GetSYYLBXItem(int index) = 0;   // empty outside the list
    virtual void SetSYYLBXItem(int index, ISYYLBXItem* item) = 0;
    // Clears the list and appends a deep copy of every source record.
    virtual void Assign(ISYYLBXItems* source) = 0;
};

// One taxpayer's appendix of a month and report kind: the income (SRE) the
// limit is computed on, the income rows' pension insurance (BXHJ) and the
// policies whose deductions (SYYLBXF) must add up to it.
class ISYYLBXSummaryItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{539B0CDE-C66E-4F05-8EFF-C06A80547CDC}";
    virtual std::string GetBBLB() = 0;
    virtual winsys::Currency GetBXHJ() = 0;
    virtual int GetKJYWRID() = 0;
    virtual Ref<INsrItem> GetNSRInfo() = 0;
    virtual winsys::Currency GetSYYLBXF() = 0;   // sum of the records' BQKCJE
    virtual winsys::Currency GetSRE() = 0;
    virtual Ref<ISYYLBXItems> GetSYYLBXItems() = 0;
    virtual std::string GetSDYF() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetBXHJ(winsys::Currency v) = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetNSRInfo(INsrItem* v) = 0;
    virtual void SetSRE(winsys::Currency v) = 0;
    virtual void SetSYYLBXItems(ISYYLBXItems* v) = 0;   // shares the list
    // Copies the values and deep-copies the records; a null source changes nothing.
    virtual void Assign(ISYYLBXSummaryItem* source) = 0;
};

// Its own GUID: a query by GUID must not hand a health insurance summary
// list out as this one.
class ISYYLBXSummaryItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{5F3C1E0A-2B7D-4C59-9A61-3D8E7B24C6F1}";
    virtual Ref<ISYYLBXSummaryItem> GetSummaryItem(int index) = 0;   // empty outside the list
    // The first summary of the taxpayer's document (ZZLX, ZZHM) and kind.
    virtual Ref<ISYYLBXSummaryItem> Find(INsrItem* nsr, const std::string& bblb) = 0;
};

class ISYYLBXQueryCondition : public virtual IQueryCondition {
public:
    static constexpr const char* kIID = "{CCA161CF-BB33-4FB2-8FC5-4ACAF65D8AB9}";
    virtual std::string GetSDYF() = 0;
    virtual std::string GetBBLB() = 0;
    // The withholding agent; -1 asks for every agent, for this condition only.
    virtual int GetKJYWRID() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetKJYWRID(int v) = 0;
};

}  // namespace svc
