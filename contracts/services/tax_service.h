// ITaxService and ITaxItemManager: the tax service facade and its
// income-item managers, as far as the manager services call them (lookup
// of a manager by interface, display name, income-item codes, reset).
// Implemented by the tax item framework's module.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/interface.h"

namespace svc {

class ITaxItemManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{BEEC1683-28BB-4ACC-8875-AE32E60641EC}";
    // The display name ("年金领取", "扣缴所得税报告表" …).
    virtual std::string GetItemCaption() = 0;
    // The income-item codes: one code, or several as comma text.
    virtual std::string GetSDXMList() = 0;
    // Drops loaded items, cached texts, paging and query condition.
    virtual void ResetManager() = 0;
};

class ITaxService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C1810D96-E286-489C-8E01-EF12C6D8859E}";
    // The enabled income-item managers, in order.
    virtual std::vector<Ref<ITaxItemManager>> GetTaxItemManagers() = 0;
    // The manager that supports the interface of that GUID text; empty when none.
    virtual Ref<ITaxItemManager> GetManagerByIID(const std::string& iid) = 0;
    virtual Ref<ITaxItemManager> GetTaxNJLQManager() = 0;
    virtual Ref<ITaxItemManager> GetTaxWJRYSYJJManager() = 0;
    virtual Ref<ITaxItemManager> GetTaxGRFWCZSDManager() = 0;
    virtual Ref<ITaxItemManager> GetTaxSYYLJManager() = 0;
};

}  // namespace svc
