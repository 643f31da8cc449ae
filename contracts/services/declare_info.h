// IDeclareInfo: one declaration of one withholding agent for one income
// month (its SBZB row), with its detail rows per income item (ISBCBItem,
// SBCB) and its void records (IInvalidInfo, SBZFB).
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"
#include "platform/winsys/money.h"

namespace svc {

// Date-times are days since 1899-12-30.
class ISBCBItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{A05D07F6-A307-4F41-8E41-D531ABCD5567}";
    virtual std::string GetSDYF() = 0;
    virtual std::string GetBBLB() = 0;
    virtual std::string GetSDXM() = 0;
    virtual int GetGXBZ() = 0;
    virtual std::string GetUniqueID() = 0;   // SDYF_BBLB_SDXM
    virtual std::string GetTag() = 0;
    virtual int GetRS() = 0;
    virtual winsys::Currency GetSRE() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetSDXM(const std::string& v) = 0;
    virtual void SetGXBZ(int v) = 0;
    virtual void SetTag(const std::string& v) = 0;
    virtual void SetRS(int v) = 0;
    virtual void SetSRE(winsys::Currency v) = 0;
};

// The detail rows of one declaration.
class ISBCBItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{62C11777-2E60-4151-B32F-220B49661D27}";
    virtual Ref<ISBCBItem> GetSBCBItem(int index) = 0;   // empty outside the list
    virtual int IndexOf(ISBCBItem* item) = 0;             // by identity; -1
    // First case-insensitive match; -1.
    virtual int IndexOfUniqueID(const std::string& id) = 0;
    virtual int IndexOfSDXM(const std::string& sdxm) = 0;
    virtual int Add(ISBCBItem* item) = 0;
    virtual void Insert(int index, ISBCBItem* item) = 0;
    virtual int Remove(ISBCBItem* item) = 0;   // the index it had, or -1
    virtual Ref<ISBCBItem> NewItem() = 0;      // GXBZ 1, not added
    virtual int GetTotalRS() = 0;
    virtual winsys::Currency GetTotalSRE() = 0;
};

class IInvalidInfo : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{C528D634-681E-4165-9C9D-09EB6E497726}";
    virtual int GetKJYWRID() = 0;
    virtual std::string GetWYSBH() = 0;
    virtual std::string GetZFPCH() = 0;
    virtual std::string GetSDYF() = 0;
    virtual std::string GetKJYF() = 0;
    virtual std::string GetBBLB() = 0;
    virtual double GetZFSJ() = 0;
    virtual double GetFKSJ() = 0;
    virtual int GetZT() = 0;   // 0 failed, 1 voided, 2 or -1 in process
    virtual std::string GetZFXX() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetWYSBH(const std::string& v) = 0;
    virtual void SetZFPCH(const std::string& v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetKJYF(const std::string& v) = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetZFSJ(double v) = 0;
    virtual void SetFKSJ(double v) = 0;
    virtual void SetZT(int v) = 0;
    virtual void SetZFXX(const std::string& v) = 0;
    // Inserts or updates the SBZFB row; 0, or raises with the user text.
    virtual int SaveObject() = 0;
};

class IInvalidInfos : public virtual IItems {
public:
    static constexpr const char* kIID = "{F221AD3E-0F6F-4C4A-BA1C-8E017338C2E9}";
    virtual int Add(IInvalidInfo* item) = 0;
    virtual Ref<IInvalidInfo> NewItem() = 0;   // not added
    virtual Ref<IInvalidInfo> GetInvalidInfo(int index) = 0;   // empty outside the list
};

class IDeclareInfo : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{FC769854-76BD-4AFD-B9B9-02DD6DE4E9D3}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual std::string GetStateName() = 0;
    virtual std::string GetBBLB() = 0;
    virtual std::string GetBBLBName() = 0;
    virtual double GetFKSJ() = 0;
    virtual std::string GetKJYF() = 0;
    virtual int GetKKFKBZ() = 0;
    virtual std::string GetKKFKXX() = 0;
    virtual int GetKKFS() = 0;
    virtual int GetSBBZ() = 0;   // 0 not generated, 1 generated, 2 declared, 3 voided
    virtual int GetSBCS() = 0;
    virtual int GetSBFKBZ() = 0;
    virtual std::string GetSBFKXX() = 0;
    virtual int GetSBFS() = 0;   // 1: exported as a file
    virtual int GetSBLX() = 0;
    virtual double GetSBSJ() = 0;
    virtual std::string GetSDYF() = 0;
    virtual winsys::Currency GetSJYJSE() = 0;
    virtual winsys::Currency GetSJYNSE() = 0;
    virtual winsys::Currency GetWJSE() = 0;
    virtual winsys::Currency GetZFSRE() = 0;
    virtual int GetNSRS() = 0;
    virtual int GetNSRC() = 0;
    virtual std::string GetWYSBH() = 0;
    // The detail rows, loaded on first use; raises when they cannot be.
    virtual Ref<ISBCBItems> GetSBCBItems() = 0;
    virtual std::string GetNote() = 0;
    virtual std::string GetRecordKey() = 0;   // SDYF_BBLB_SBCS
    virtual std::string GetMD5BM() = 0;
    virtual std::string GetAnsiNote() = 0;
    virtual int GetXZCS() = 0;
    virtual std::string GetSBFKName() = 0;
    virtual std::string GetKKFKName() = 0;
    virtual int GetKJYWRID() = 0;
    virtual void SetBBLB(const std::string& v) = 0;
    virtual void SetFKSJ(double v) = 0;
    virtual void SetKJYF(const std::string& v) = 0;
    virtual void SetKKFKBZ(int v) = 0;
    virtual void SetKKFKXX(const std::string& v) = 0;
    virtual void SetKKFS(int v) = 0;
    virtual void SetSBBZ(int v) = 0;
    virtual void SetSBCS(int v) = 0;
    virtual void SetSBFKBZ(int v) = 0;
    virtual void SetSBFKXX(const std::string& v) = 0;
    virtual void SetSBFS(int v) = 0;
    virtual void SetSBLX(int v) = 0;
    virtual void SetSBSJ(double v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetSJYJSE(winsys::Currency v) = 0;
    virtual void SetSJYNSE(winsys::Currency v) = 0;
    virtual void SetWJSE(winsys::Currency v) = 0;
    virtual void SetZFSRE(winsys::Currency v) = 0;
    virtual void SetNSRS(int v) = 0;
    virtual void SetNSRC(int v) = 0;
    virtual void SetWYSBH(const std::string& v) = 0;
    virtual void SetNote(const std::string& v) = 0;
    virtual void SetMD5BM(const std::string& v) = 0;
    virtual void SetAnsiNote(const std::string& v) = 0;
    virtual void SetXZCS(int v) = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual int GetStateCode() = 0;
    virtual void AssignData(IDeclareInfo* source) = 0;
    virtual void Reset() = 0;
    virtual bool NeedsGeneration() = 0;
    virtual bool CanSend() = 0;
    virtual bool IsDeclared() = 0;
    virtual bool IsPaymentSettled() = 0;
    // The row of the income item; a new one (GXBZ 1) is added when absent.
    virtual Ref<ISBCBItem> GetSBCBItem(const std::string& sdxm) = 0;
    virtual void SetLastInvalidInfo(IInvalidInfo* v) = 0;
    virtual Ref<IInvalidInfo> GetLastInvalidInfo() = 0;   // empty when none
    // The void records, loaded on first use; raises when they cannot be.
    virtual Ref<IInvalidInfos> GetInvalidInfos() = 0;
    virtual Ref<ISBCBItems> NewSBCBItems() = 0;
    virtual Ref<IInvalidInfos> NewInvalidInfos() = 0;
    virtual std::string GetStateText() = 0;
    virtual std::string GetStateShortText() = 0;
    virtual bool CanAutoFeedback() = 0;
    virtual std::string GetBMBH() = 0;
    virtual void SetBMBH(const std::string& v) = 0;
    virtual winsys::Currency GetYBTSE() = 0;
    virtual void SetYBTSE(winsys::Currency v) = 0;
    virtual std::string GetYHDZSPHM() = 0;
    virtual void SetYHDZSPHM(const std::string& v) = 0;
    virtual winsys::Currency GetYINGKJSE() = 0;
    virtual void SetYINGKJSE(winsys::Currency v) = 0;
};

// The declaration records of a period. The object also answers ISortItems.
class IDeclareInfos : public virtual IItems {
public:
    static constexpr const char* kIID = "{30ADC36B-B6BC-434E-AE9E-FAE9E602C732}";
    virtual Ref<IDeclareInfo> GetDeclareInfo(int index) = 0;   // empty outside the list
    virtual void SetDeclareInfo(int index, IDeclareInfo* item) = 0;
    virtual Ref<IDeclareInfo> First() = 0;
    virtual Ref<IDeclareInfo> Last() = 0;
    virtual int IndexOf(IDeclareInfo* item) = 0;   // by identity; -1 when absent
    // The last record of the month and category (case-insensitive); -1.
    virtual int IndexOfSDYFBBLB(const std::string& sdyf, const std::string& bblb) = 0;
    virtual int IndexOfWYSBH(const std::string& wysbh) = 0;   // first match; -1
    virtual int IndexOfKJYWRID(int id) = 0;                    // first match; -1
    virtual Ref<IDeclareInfo> FindDeclareInfo(const std::string& sdyf, const std::string& bblb) = 0;
    // A new record with its number, not added. Empty months take those of
    // the declaration period service.
    virtual Ref<IDeclareInfo> MakeDeclareInfo(const std::string& bblb, int sblx, int sbcs, const std::string& sdyf,
                                              const std::string& kjyf, const std::string& previousWYSBH) = 0;
    virtual int Remove(IDeclareInfo* item) = 0;   // the index it had, or -1
    virtual int Add(IDeclareInfo* item) = 0;
    virtual void Insert(int index, IDeclareInfo* item) = 0;
};

}  // namespace svc
