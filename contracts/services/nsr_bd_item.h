// INsrBDItem and INsrBDItems: a taxpayer's monthly change records, month
// ranges (yyyymm to yyyymm, "999999" open) each carrying the status
// attributes valid in those months (rows of NSRJCXXBDB).
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/items.h"

namespace svc {

class INsrBDItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{92F96521-47B3-4577-9ABC-6112728396DC}";
    virtual std::string GetBDYF() = 0;
    virtual std::string GetSDYF() = 0;
    virtual bool GetSFGY() = 0;
    virtual int GetNSRZT() = 0;
    virtual bool GetSFGD() = 0;
    virtual bool GetSFCJLSGL() = 0;
    virtual void SetNSRZT(int v) = 0;
    virtual void SetSFCJLSGL(bool v) = 0;
    virtual void SetSFGD(bool v) = 0;
    virtual void SetSFGY(bool v) = 0;
    virtual void SetBDYF(const std::string& v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    // Months the range covers; 1 when BDYF is before SDYF or a month is unreadable.
    virtual int GetMonthAmount() = 0;
    virtual int GetSFWZS() = 0;
    virtual void SetSFWZS(int v) = 0;
};

class INsrBDItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{08F0EBFD-E3E7-4711-9746-9A695DEFD121}";
    virtual Ref<INsrBDItem> GetBDItem(int index) = 0;                 // empty outside the list
    virtual Ref<INsrBDItem> ItemOfSDYF(const std::string& month) = 0;  // the range holding the month
    virtual int IndexOf(INsrBDItem* item) = 0;                         // by identity; -1
    virtual int IndexOfSDYF(const std::string& month) = 0;             // -1 when no range holds it
    virtual int AddBDItem(INsrBDItem* item) = 0;
    virtual void InsertBDItem(int index, INsrBDItem* item) = 0;
    virtual int RemoveBDItem(INsrBDItem* item) = 0;                    // former index, -1
    // Puts the attributes of `item` into the ranges for the current income
    // month, splitting and merging ranges; 0, or -1 after an error.
    virtual int RefreshNsrBDItems(INsrBDItem* item) = 0;
    // A new range of the current income month, open, not added.
    virtual Ref<INsrBDItem> NewBDItem() = 0;
    // This list becomes a copy (new items) of the other's.
    virtual void AssignItems(INsrBDItems* other) = 0;
};

}  // namespace svc
