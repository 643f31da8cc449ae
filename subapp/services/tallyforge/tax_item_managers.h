// TTaxItemManagers: the ordered list of income-item managers (duplicates
// allowed) with lookups by code, name, report category and table, and the
// re-initialisation of every member.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

class TTaxItemManagers : public svcbase::TBusinessObject, public virtual svc::ITaxItemManagers {
    SVC_CLASS(TTaxItemManagers, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItemManagers)
public:
    TTaxItemManagers();

    svc::Ref<svc::IErrorInfo> GetLastError() override;
    int GetCount() override;
    svc::Ref<svc::ITaxItemManager> GetItem(int index) override;
    svc::Ref<svc::ITaxItemManager> GetItemBySDXM(const std::string& code) override;
    void SetItem(int index, svc::ITaxItemManager* manager) override;
    void SetItemBySDXM(const std::string& code, svc::ITaxItemManager* manager) override;
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int a, int b) override;
    svc::Ref<svc::ITaxItemManager> First() override;
    int IndexOf(svc::ITaxItemManager* manager) override;
    int IndexOfSDXMName(const std::string& name) override;
    int IndexOfBBLB(const std::string& bblb) override;
    int IndexOfTableName(const std::string& table) override;
    int IndexOfSDXM(const std::string& code) override;
    svc::Ref<svc::ITaxItems> NewTaxItems() override;
    int ReInitAll(int flag) override;
    int Add(svc::ITaxItemManager* manager) override;
    void Insert(int index, svc::ITaxItemManager* manager) override;
    svc::Ref<svc::ITaxItemManager> Last() override;
    int Remove(svc::ITaxItemManager* manager) override;

    // The entries as a vector (the facade's older GetTaxItemManagers).
    std::vector<svc::Ref<svc::ITaxItemManager>> Snapshot();

private:
    svc::Ref<svc::ITaxItemManager> At(int index);
    int FindText(const std::function<std::string(svc::ITaxItemManager*)>& get, const std::string& text);
    std::recursive_mutex mutex_;   // each single operation is serialised
    std::vector<svc::Ref<svc::ITaxItemManager>> managers_;
    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace tallyforge
