// The month records of tax planning and their lists (months, strategies).
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "contracts/services/tax_plan.h"

namespace globevault {

class TTaxPlanItem final : public svc::ITaxPlanItem {
public:
    explicit TTaxPlanItem(const std::string& sdyf = {}) { Init(sdyf); }
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    std::string GetSDYF() override { return SDYF; }
    winsys::Currency GetSRE() override { return SRE; }
    winsys::Currency GetNZJ() override { return NZJ; }
    winsys::Currency GetQTSR() override { return QTSR; }
    winsys::Currency GetZFGJJ() override { return ZFGJJ; }
    winsys::Currency GetYNSSDE() override { return YNSSDE; }
    winsys::Currency GetSL() override { return SL; }
    winsys::Currency GetSSKCS() override { return SSKCS; }
    winsys::Currency GetYNSE() override { return YNSE; }
    std::string GetBZ() override { return BZ; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetSRE(winsys::Currency v) override { SRE = v; }
    void SetNZJ(winsys::Currency v) override { NZJ = v; }
    void SetQTSR(winsys::Currency v) override { QTSR = v; }
    void SetZFGJJ(winsys::Currency v) override { ZFGJJ = v; }
    void SetYNSSDE(winsys::Currency v) override { YNSSDE = v; }
    void SetSL(winsys::Currency v) override { SL = v; }
    void SetSSKCS(winsys::Currency v) override { SSKCS = v; }
    void SetYNSE(winsys::Currency v) override { YNSE = v; }
    void SetBZ(const std::string& v) override { BZ = v; }
    void Assign(svc::ITaxPlanItem* source) override;
    void Init(const std::string& sdyf) override;

    std::string SDYF, BZ;
    winsys::Currency SRE, NZJ, QTSR, ZFGJJ, YNSSDE, SL, SSKCS, YNSE;

private:
    std::atomic<int32_t> refs_{0};
};

class TTaxPlanItems final : public svc::ITaxPlanItems {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    int GetCount() override { return static_cast<int>(items_.size()); }
    svc::Ref<svc::ITaxPlanItem> GetItem(int index) override;
    void SetItem(int index, svc::ITaxPlanItem* item) override;
    void Assign(svc::ITaxPlanItems* source) override;
    void Clear() override { items_.clear(); }
    void Delete(int index) override;
    void Exchange(int a, int b) override;
    svc::Ref<svc::ITaxPlanItem> First() override { return GetItem(0); }
    int IndexOf(svc::ITaxPlanItem* item) override;
    int IndexOfSDYF(const std::string& sdyf) override;
    int Add(svc::ITaxPlanItem* item) override;
    void Insert(int index, svc::ITaxPlanItem* item) override;
    svc::Ref<svc::ITaxPlanItem> Last() override { return GetItem(GetCount() - 1); }
    int Remove(svc::ITaxPlanItem* item) override;

private:
    std::atomic<int32_t> refs_{0};
    std::vector<svc::Ref<svc::ITaxPlanItem>> items_;
};

class TTaxPlans final : public svc::ITaxPlans {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    int GetCount() override { return static_cast<int>(plans_.size()); }
    svc::Ref<svc::ITaxPlan> GetItem(int index) override;
    svc::Ref<svc::ITaxPlan> GetPlan(int id) override { return GetItem(IndexOfID(id)); }
    void SetItem(int index, svc::ITaxPlan* plan) override;
    void SetPlan(int id, svc::ITaxPlan* plan) override { SetItem(IndexOfID(id), plan); }
    void Clear() override { plans_.clear(); }
    void Delete(int index) override;
    void Exchange(int a, int b) override;
    svc::Ref<svc::ITaxPlan> First() override { return GetItem(0); }
    int IndexOf(svc::ITaxPlan* plan) override;
    int IndexOfID(int id) override;
    int Add(svc::ITaxPlan* plan) override;
    void Insert(int index, svc::ITaxPlan* plan) override;
    svc::Ref<svc::ITaxPlan> Last() override { return GetItem(GetCount() - 1); }

private:
    std::atomic<int32_t> refs_{0};
    std::vector<svc::Ref<svc::ITaxPlan>> plans_;
};

}  // namespace globevault
