// TTaxService: the facade through which views and other modules reach every
// income-item manager. Each manager is made once from the class the
// income-item registry holds for its code and then handed out again; a code
// no module registered answers empty with "…未提供…" in GetLastError.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

// The text of the failure of a manager no module registered.
std::string TaxManagerNotProvidedText(const std::string& what);

class TTaxService : public svcbase::TBusinessObject, public virtual svc::ITaxService {
    SVC_CLASS(TTaxService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxService)
public:
    TTaxService();
    ~TTaxService() override;

    std::vector<svc::Ref<svc::ITaxItemManager>> GetTaxItemManagers() override;
    svc::Ref<svc::ITaxItemManager> GetManagerByIID(const std::string& iid) override;
    svc::Ref<svc::ITaxItemManager> GetTaxNJLQManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxWJRYSYJJManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxGRFWCZSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxSYYLJManager() override;

    svc::Ref<svc::IErrorInfo> GetLastError() override;
    svc::Ref<svc::ITaxItemManager> GetManagerBySDXM(const std::string& code) override;
    svc::Ref<svc::ITaxItemManagers> GetTaxItemManagerList() override;
    svc::Ref<svc::ITaxItemManagers> GetFGZXJManagers() override;
    svc::Ref<svc::ITaxItemManager> GetTaxKJSBManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxKJSBManager_China() override;
    svc::Ref<svc::ITaxItemManager> GetTaxKJSBManager_Foreign() override;
    svc::Ref<svc::ITaxItemManager> GetTaxZCGZXJManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxWJRYGZXJManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxQNYCXJJManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxNTYCXBCManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxJCLDHTYCXBCManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxGPQQXQSRManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxQYNJManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxTQTXYCXBTManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxFGZXJManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxTDHYManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxXSGManager() override;
    svc::Ref<svc::IInterface> GetTaxCZTFManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxCCZRSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxGCSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxLWBCSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxLXGXHLSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxORSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxQTCCZLSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxQTCCZRSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxTXQSYFSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxCCPMSDHLWWPMSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxCCZLSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxQTSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxGRFWZRSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxGQZRSDManager() override;
    svc::Ref<svc::ITaxItemManager> GetTaxGPZRSDManager() override;
    int Init() override;
    std::string GetSDXMTextByBBLB(const std::string& bblb, const std::string& separator, const std::string& prefix,
                                  const std::string& suffix) override;

    bool GetInited() const { return inited_; }

private:
    // The cached manager of the code's registered class, made on first use.
    // A code without a class: empty, "…未提供…" in the error, nothing cached.
    // A constructor that throws: nothing cached, the exception passes on.
    svc::Ref<svc::ITaxItemManager> ManagerOfCode(const std::string& code, const std::string& what);
    // Managers of later work (no code of this module): the failure above.
    svc::Ref<svc::ITaxItemManager> NotProvided(const std::string& what);
    // The wage-family and non-wage managers of the enabled codes, in the
    // list's order.
    void FillTaxItemManagers();

    std::recursive_mutex mutex_;
    bool inited_ = false;
    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::ITaxItemManagers> managers_;
    svc::Ref<svc::ITaxItemManagers> fgzxjManagers_;
    // Made managers by class name (codes sharing a class share the manager).
    std::map<std::string, svc::Ref<svc::ITaxItemManager>, std::less<>> cache_;
    svc::Ref<svc::IInterface> cztf_;  // the fiscal payroll manager, made on first use
};

}  // namespace tallyforge
