// INsrItems: an ordered list of taxpayers that can refuse a second person of
// the same unique key and answers lookups by key; and the side records of
// the taxpayer tables: custom-column captions (NSGL_NSRDYSXB) and
// submissions of taxpayer information (NSRJCXXSBB), with their lists.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/items.h"
#include "contracts/services/nsr_item.h"

namespace svc {

// Shares IItems' GUID family with IBMItems: query it by its own GUID.
class INsrItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{6098BC96-829C-43A9-8BEA-EE8616A5F162}";
    virtual bool GetIsUnique() = 0;
    virtual bool GetChanged() = 0;
    // Empty for -1; std::out_of_range outside the list otherwise.
    virtual Ref<INsrItem> GetNsrItem(int index) = 0;
    // Replaces the reference; the lookup indexes are not touched.
    virtual void SetNsrItem(int index, INsrItem* item) = 0;
    virtual void SetIsUnique(bool v) = 0;
    virtual void SetChanged(bool v) = 0;
    virtual int IndexOf(INsrItem* item) = 0;   // by identity; -1
    // Lookups answer -1 or empty when nothing matches or IsUnique is off.
    virtual int IndexOfNSRID(const std::string& nsrid) = 0;
    virtual int IndexOfZZLXZZHM(const std::string& zzlx, const std::string& zzhm) = 0;
    virtual Ref<INsrItem> FindByGH(const std::string& gh) = 0;
    virtual Ref<INsrItem> FindByXMGJXBCSNY(const std::string& xm, const std::string& gj, int xb, double csny) = 0;
    // Appends unless a person of the same UniqueID is present (then that
    // one's index); -1 after an error.
    virtual int AddNsr(INsrItem* item) = 0;
    // AddNsr of every entry whose SFYC is off; 0.
    virtual int AddItems(INsrItems* items) = 0;
    // Keeps, in the order of `items`, the entries present in both; 0 or -1.
    virtual int GetIntersection(INsrItems* items) = 0;
    virtual void Insert(int index, INsrItem* item) = 0;
    virtual int Remove(INsrItem* item) = 0;   // former index, -1
    // Drops the entries whose Tag STATE is "1".
    virtual void RemoveStateDeleted() = 0;
    // Takes over the entries of `items` whose Tag STATE is "2", by NSRID.
    virtual void MergeUpdated(INsrItems* items) = 0;
    // STATE "1" becomes "0".
    virtual void ResetStateDeleted() = 0;
    virtual Ref<INsrItem> GetNsrItemByGH(const std::string& gh) = 0;
    // Case-insensitive scans: the index of the one match, -1 none, -2 several.
    virtual int IndexOfXM(const std::string& xm) = 0;
    virtual int IndexOfZZHM(const std::string& zzhm) = 0;
    // Sorts by one property (the second name is only checked); 0 or -1.
    virtual int SortBy(const std::string& name, const std::string& second, bool ascending, bool unused) = 0;
    virtual Ref<INsrItem> GetNsrItemByDJXH(const std::string& zzrdjxh) = 0;
    virtual Ref<INsrItem> GetNsrItemByDZDAH(const std::string& zzrdzdah) = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
};

// One row of NSGL_NSRDYSXB: the caption of one custom column.
class INSRDYSXBItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{0DCF6871-4052-46A5-9CD6-0BDBABAD763E}";
    virtual int GetKJYWRID() = 0;
    virtual std::string GetZDM() = 0;
    virtual int GetZDYCD() = 0;
    virtual int GetZDYLX() = 0;
    virtual std::string GetZDYMC() = 0;
    virtual int GetSFXS() = 0;
    virtual void SetSFXS(int v) = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetZDM(const std::string& v) = 0;
    virtual void SetZDYCD(int v) = 0;
    virtual void SetZDYLX(int v) = 0;
    virtual void SetZDYMC(const std::string& v) = 0;
};

class INSRDYSXBItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{8A703768-C419-4F45-A409-45C06F1996BF}";
    virtual Ref<INSRDYSXBItem> GetDYSXBItem(int index) = 0;   // empty outside the list
    virtual void SetDYSXBItem(int index, INSRDYSXBItem* item) = 0;
    virtual Ref<INSRDYSXBItem> NewItem() = 0;                  // appended already
};

// One row of NSRJCXXSBB: one submission of taxpayer information.
class INSRSBItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{704093AB-B8F1-4FCD-8EFD-07581B675458}";
    virtual double GetFKSJ() = 0;
    virtual std::string GetFKXX() = 0;
    virtual double GetSBSJ() = 0;
    virtual int GetSBZT() = 0;
    virtual std::string GetWYSBH() = 0;
    virtual std::string GetYBLSH() = 0;
    virtual void SetFKSJ(double v) = 0;
    virtual void SetFKXX(const std::string& v) = 0;
    virtual void SetSBSJ(double v) = 0;
    virtual void SetSBZT(int v) = 0;
    virtual void SetWYSBH(const std::string& v) = 0;
    virtual void SetYBLSH(const std::string& v) = 0;
};

class INSRSBItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{D95D0212-623E-4C66-BD10-1AF4B791DAAF}";
    virtual Ref<INSRSBItem> GetSBItem(int index) = 0;   // empty outside the list
    virtual void SetSBItem(int index, INSRSBItem* item) = 0;
    virtual Ref<INSRSBItem> NewItem() = 0;               // appended already
};

}  // namespace svc
