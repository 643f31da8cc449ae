// Services that the view modules reach by GUID and that outside modules
// provided first (voucher records of foreign persons, data maintenance,
// statistics by item and rate); their accessors fail cleanly while nothing
// is registered under these GUIDs. Tallyforge registers the statistics.
#pragma once

#include <cstdint>
#include <string>

#include "contracts/services/interface.h"
#include "platform/winsys/money.h"

namespace svc {

class IErrorInfo;
class IProgressView;
class INsrItem;
class INsrItems;
class ITaxItem;

// One identity picture of a foreign person (passport, visa, contract, work
// permit) or one voucher of an income row: its file name, the full path of
// its file, its size as text (the length in bytes / 1000 with two decimals
// and "kb") and in bytes, when it was taken into the record, and its state.
class ICqwjrPzxxItem : public virtual IInterface {
public:
    static constexpr const char* kIID = "{3B0F2A6E-5C71-4E0B-9B1D-6C2F8E4A7D15}";
    virtual std::string GetFileName() = 0;
    virtual void SetFileName(const std::string& v) = 0;
    virtual std::string GetFilePath() = 0;
    virtual void SetFilePath(const std::string& v) = 0;
    virtual std::string GetFileSize() = 0;
    virtual void SetFileSize(const std::string& v) = 0;
    virtual int64_t GetByteCount() = 0;
    virtual void SetByteCount(int64_t v) = 0;
    virtual std::string GetUploadTime() = 0;
    virtual void SetUploadTime(const std::string& v) = 0;
    // 0: picked by the clerk and not uploaded yet; 1: uploaded and stored.
    virtual int GetState() = 0;
    virtual void SetState(int v) = 0;
};

class ICqwjrPzxxItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{9E4C61B2-0D3A-4F7E-8A25-B71C93D0E6F4}";
    virtual int GetCount() = 0;
    virtual Ref<ICqwjrPzxxItem> GetPzxx(int index) = 0;   // empty outside the list
    virtual void AddPzxx(ICqwjrPzxxItem* item) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // The index of the picture of that file name (letter case ignored), -1.
    virtual int IndexOfFileName(const std::string& name) = 0;
};

// The pictures recorded for one person.
class ICqwjrRyxxItem : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C7A2D5E1-64F8-4B93-A0E6-2D8B15F9C347}";
    virtual Ref<ICqwjrPzxxItems> GetPzxxItems() = 0;
};

// The vouchers of foreign persons: those of their income rows, and the
// identity pictures of the persons themselves, kept in the installation's
// private store.
class ICqwjrPzxxManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{83611DD0-DC6C-4766-9618-7C5AA392495D}";
    // Removes the vouchers of a deleted foreign employees' wage row: 0, or
    // -1 with the reason in GetLastError.
    virtual int DeleteTaxItemPzxx(ITaxItem* item) = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;

    virtual Ref<ICqwjrRyxxItem> NewRyxxItem() = 0;
    virtual Ref<ICqwjrPzxxItems> NewPzxxItems() = 0;
    virtual Ref<ICqwjrPzxxItem> NewPzxxItem() = 0;
    // Fills the record with the pictures recorded for the person (by its
    // identity type and number): 0, or -1 with the reason in GetLastError.
    virtual int LoadRyxx(INsrItem* person, ICqwjrRyxxItem* record) = 0;
    // Takes the picture's file into the store for the person: its path then
    // names the stored copy and its upload time is set. -1 with the reason.
    virtual int UploadPzxx(INsrItem* person, ICqwjrPzxxItem* picture) = 0;
    // Records the record's pictures as the person's, in one transaction
    // (the record names the person LoadRyxx filled it for). -1 with the reason.
    virtual int SaveRyxx(ICqwjrRyxxItem* record) = 0;
    // Checks the vouchers of the foreign persons of the list (every person
    // when nullptr): -1 with the problems in GetLastError, else 0.
    virtual int CheckPzxx(INsrItems* items) {
        (void)items;
        return 0;
    }

    // The vouchers of one income row. NewItems: an empty list; NewItem: a
    // voucher in state 0.
    virtual Ref<ICqwjrPzxxItems> NewItems() = 0;
    virtual Ref<ICqwjrPzxxItem> NewItem() = 0;
    // Fills the list with the vouchers stored for the row (state 1) and
    // ties it to that row: 0, or -1 with the reason in GetLastError.
    virtual int LoadObjects(ITaxItem* item, ICqwjrPzxxItems* vouchers) = 0;
    // Sends the voucher's file to the tax authority for the row and keeps a
    // private copy: the voucher then names the copy and is in state 1. -1
    // with the reason in GetLastError.
    virtual int UploadFile(ITaxItem* item, ICqwjrPzxxItem* voucher) = 0;
    // Stores the uploaded vouchers of a list LoadObjects filled as its row's,
    // in one transaction. -1 with the reason in GetLastError.
    virtual int SaveObjects(ICqwjrPzxxItems* vouchers) = 0;
};

class IDataMaintainManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{D48C9EC7-3E2F-4710-AC92-4D37788DC830}";
    // The taxpayer list hides (1) or shows again (0) its departed persons.
    virtual void SetHideAbnormal(int hide) { (void)hide; }
};

// One row of the statistics by income item and tax rate: the declared rows
// of one income item at one rate over the queried months.
class ITaxRateStatItem : public virtual IInterface {
public:
    static constexpr const char* kIID = "{4E2B7A10-93C5-4D8E-B6F1-2A9C0D7E5B31}";
    virtual std::string GetCode() = 0;   // income-item code and rate, "0101|3"
    virtual std::string GetName() = 0;   // "正常工资薪金所得（税率3%）"
    virtual int GetPersonTimes() = 0;
    virtual winsys::Currency GetIncome() = 0;
    // Income less taxable income: the deductions and reductions together.
    virtual winsys::Currency GetDeductions() = 0;
    virtual winsys::Currency GetTaxableIncome() = 0;
    virtual winsys::Currency GetTax() = 0;
};

class ITaxRateStatItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{A3D61C84-0F27-4B5A-9E12-6C8B4F0D2E97}";
    virtual int GetCount() = 0;
    virtual Ref<ITaxRateStatItem> GetItem(int index) = 0;   // empty outside the list
    virtual std::string GetFirstMonth() = 0;   // "yyyyMM" of the last query, empty for all
    virtual std::string GetLastMonth() = 0;
    // The row shown highlighted (kind 0: the totals row); -1 when none.
    virtual int GetMarkedIndex(int kind) = 0;
};

class ITaxRateStatManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{8F571D5F-C2EB-49C6-93B2-78FD96355178}";
    // Fills items (a new list) with the rows of the declared months between
    // first and last ("yyyyMM", both empty for every month): 0, or -1 with
    // the reason in GetLastError. flag is kept for the callers' sake.
    virtual int QueryObjects(Ref<ITaxRateStatItems>& items, const std::string& first, IProgressView* progress,
                             int flag, const std::string& last) = 0;
    virtual int PrintObjects(ITaxRateStatItems* items, IProgressView* progress) = 0;
    virtual int ExportObjects(ITaxRateStatItems* items, const std::string& fileName, IProgressView* progress) = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
};

}  // namespace svc
