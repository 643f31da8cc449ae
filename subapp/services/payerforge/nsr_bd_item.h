// TNsrBDItem and TNsrBDItems: one month range of a taxpayer's status
// attributes and the taxpayer's ordered, gapless list of them, kept minimal
// by RefreshNsrBDItems (split, shorten, merge).
#pragma once
#include <string>

#include "contracts/services/nsr_bd_item.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace payerforge {

// The end month of an open range.
inline constexpr const char* kOpenMonth = "999999";

class TNsrBDItem : public svcbase::TBusinessObject, public virtual svc::INsrBDItem {
    SVC_CLASS(TNsrBDItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INsrBDItem)
public:
    // A range of the current income month, open, employee, normal status.
    TNsrBDItem();
    // A range starting in that month (no look-up of the current month).
    explicit TNsrBDItem(std::string firstMonth) : SDYF(std::move(firstMonth)) {}
    // From a slab pool (nsr_slab_pool.h): a load makes two for each person.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    std::string GetBDYF() override { return BDYF; }
    std::string GetSDYF() override { return SDYF; }
    bool GetSFGY() override { return SFGY; }
    int GetNSRZT() override { return NSRZT; }
    bool GetSFGD() override { return SFGD; }
    bool GetSFCJLSGL() override { return SFCJLSGL; }
    void SetNSRZT(int v) override { NSRZT = v; }
    void SetSFCJLSGL(bool v) override { SFCJLSGL = v; }
    void SetSFGD(bool v) override { SFGD = v; }
    void SetSFGY(bool v) override { SFGY = v; }
    void SetBDYF(const std::string& v) override { BDYF = v; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    int GetMonthAmount() override;
    int GetSFWZS() override { return SFWZS; }
    void SetSFWZS(int v) override { SFWZS = v; }

    int NSRZT = 0;
    bool SFGY = true;
    bool SFGD = false;
    bool SFCJLSGL = false;
    std::string SDYF;
    std::string BDYF = kOpenMonth;
    int SFWZS = 0;
};

// The five attributes compared and copied between ranges (months excluded).
bool SameNsrBDAttributes(svc::INsrBDItem* a, svc::INsrBDItem* b);
void CopyNsrBDAttributes(svc::INsrBDItem* from, svc::INsrBDItem* to);

class TNsrBDItems : public svcbase::TItems, public virtual svc::INsrBDItems {
public:
    static std::string_view StaticClassName() { return "TNsrBDItems"; }
    // From a slab pool, as the records that own them.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    svc::Ref<svc::INsrBDItem> GetBDItem(int index) override;
    svc::Ref<svc::INsrBDItem> ItemOfSDYF(const std::string& month) override;
    int IndexOf(svc::INsrBDItem* item) override;
    int IndexOfSDYF(const std::string& month) override;
    // The range at that position when it is this module's own; nullptr
    // for another implementation's or outside the list.
    TNsrBDItem* OwnRangeAt(int index);
    int AddBDItem(svc::INsrBDItem* item) override;
    void InsertBDItem(int index, svc::INsrBDItem* item) override;
    int RemoveBDItem(svc::INsrBDItem* item) override;
    int RefreshNsrBDItems(svc::INsrBDItem* item) override;
    svc::Ref<svc::INsrBDItem> NewBDItem() override;
    void AssignItems(svc::INsrBDItems* other) override;

    // The same as RefreshNsrBDItems for an explicit month (the current income
    // month is the global services' one); 0 or -1.
    int RefreshForMonth(svc::INsrBDItem* item, const std::string& month);
    // Sort, merge equal starts, chain the ends, merge equal neighbours.
    void Normalize();

protected:
    void* FindInterface(std::string_view iid) override;
};

}  // namespace payerforge
