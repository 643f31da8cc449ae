// Base collections shared by every service and view module: TItems (a list
// of counted interfaces), TSortItems (sorts business objects by one or two
// property names) and TQueryCondition (criteria of a person query).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/items.h"
#include "contracts/services/query_condition.h"
#include "subapp/services/svcbase/business_object.h"

namespace svcbase {

class TItems : public virtual svc::IItems {
public:
    TItems() = default;
    virtual ~TItems() { DoClearAll(); }
    static std::string_view StaticClassName() { return "TItems"; }

    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return count_.fetch_add(1) + 1; }
    int32_t Release() override {
        int32_t n = count_.fetch_sub(1) - 1;
        if (n == 0) delete this;
        return n;
    }

    svc::Ref<svc::IInterface> GetItem(int index) override;
    int GetCount() override { return static_cast<int>(items_.size()); }
    svc::ItemsNotifyEvent GetOnNotify() override { return notify_; }
    void SetOnNotify(svc::ItemsNotifyEvent e) override { notify_ = std::move(e); }
    void SetItem(int index, svc::IInterface* item) override;
    void* GetObject() override { return this; }
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int a, int b) override;
    int Add(svc::IInterface* item) override;

    bool Changed() const { return changed_; }

protected:
    virtual void* FindInterface(std::string_view iid);
    void DoClearAll();
    // The item at a valid position, without taking a reference.
    svc::IInterface* ItemAt(int index) const { return items_[static_cast<size_t>(index)].get(); }

private:
    std::atomic<int32_t> count_{0};
    std::vector<svc::Ref<svc::IInterface>> items_;
    svc::ItemsNotifyEvent notify_;
    bool changed_ = false;
};

class TSortItems : public TItems, public svc::ISortItems {
public:
    static std::string_view StaticClassName() { return "TSortItems"; }
    svc::Ref<svc::IBusinessObject> GetSortItem(int index) override;
    int SortBy(const std::string& first, const std::string& second, bool firstAsc, bool secondAsc) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// 1 first greater, -1 smaller, 0 equal, -2 not comparable.
int CompareItem(svc::IBusinessObject* a, svc::IBusinessObject* b, const std::string& prop);

// The staff-number comparison used for "GH" (negative, zero, positive):
// one installed here, else CompareGH of the global-variables hub's base
// functions once the hub is registered, else a built-in order (digit runs
// by value, the rest by text).
using StaffNumberCompare = std::function<int(const std::string&, const std::string&)>;
void SetStaffNumberCompare(StaffNumberCompare cmp);
int CompareStaffNumbers(const std::string& a, const std::string& b);

class TQueryCondition : public TBusinessObject, public virtual svc::IQueryCondition {
    SVC_CLASS(TQueryCondition, TBusinessObject)
    SVC_INTERFACES(svc::IQueryCondition)
public:
    TQueryCondition() { Clear(); }

    std::string GetGH() override { return GH; }
    std::string GetXM() override { return XM; }
    std::string GetZZLX() override { return ZZLX; }
    std::string GetZZHM() override { return ZZHM; }
    std::string GetGJ() override { return GJ; }
    std::string GetTag() override { return Tag; }
    bool GetPreciseQuery() override { return PreciseQuery; }
    int GetNSRZT() override { return NSRZT; }
    uint8_t GetSFCJLSGL() override { return SFCJLSGL; }
    uint8_t GetSFGD() override { return SFGD; }
    uint8_t GetSFGY() override { return SFGY; }
    uint8_t GetSFTDHY() override { return SFTDHY; }
    uint8_t GetSFJWRY() override { return SFJWRY; }
    std::string GetBMID() override { return BMID; }
    int GetXB() override { return XB; }
    int GetAGE_Q() override { return AGE_Q; }
    int GetAGE_Z() override { return AGE_Z; }
    std::string GetGH_Q() override { return GH_Q; }
    std::string GetGH_Z() override { return GH_Z; }
    void SetGH(const std::string& v) override { GH = v; }
    void SetXM(const std::string& v) override { XM = v; }
    void SetZZLX(const std::string& v) override { ZZLX = v; }
    void SetZZHM(const std::string& v) override { ZZHM = v; }
    void SetGJ(const std::string& v) override { GJ = v; }
    void SetTag(const std::string& v) override { Tag = v; }
    void SetPreciseQuery(bool v) override { PreciseQuery = v; }
    void SetNSRZT(int v) override { NSRZT = v; }
    void SetSFCJLSGL(uint8_t v) override { SFCJLSGL = v; }
    void SetSFGD(uint8_t v) override { SFGD = v; }
    void SetSFGY(uint8_t v) override { SFGY = v; }
    void SetSFTDHY(uint8_t v) override { SFTDHY = v; }
    void SetSFJWRY(uint8_t v) override { SFJWRY = v; }
    void SetBMID(const std::string& v) override { BMID = v; }
    void SetXB(int v) override { XB = v; }
    void SetAGE_Q(int v) override { AGE_Q = v; }
    void SetAGE_Z(int v) override { AGE_Z = v; }
    void SetGH_Q(const std::string& v) override { GH_Q = v; }
    void SetGH_Z(const std::string& v) override { GH_Z = v; }
    // Every criterion back to "not applied"; LBBH stays as it is.
    void Clear() override;
    std::string GetLBBH() override { return LBBH; }
    void SetLBBH(const std::string& v) override { LBBH = v; }
    std::string GetGXSJ_Q() override { return GXSJ_Q; }
    void SetGXSJ_Q(const std::string& v) override { GXSJ_Q = v; }
    std::string GetGXSJ_Z() override { return GXSJ_Z; }
    void SetGXSJ_Z(const std::string& v) override { GXSJ_Z = v; }

    std::string GH, GH_Q, GH_Z, XM, ZZLX, ZZHM, GJ, Tag, LBBH, BMID, GXSJ_Q, GXSJ_Z;
    bool PreciseQuery = false;
    int NSRZT = -1, XB = -1, AGE_Q = 0, AGE_Z = 300;
    uint8_t SFCJLSGL = 255, SFGD = 255, SFGY = 255, SFTDHY = 255, SFJWRY = 255;
};

}  // namespace svcbase
