// ITaxCZTFManager: the month's tax already declared under fiscal unified
// payroll (its stored or detail-summed figure per agent, month and flag, its
// corrections) and the download of the finance bureau's per-person detail
// as new regular-wage items. Reached through ITaxService::GetTaxCZTFManager.
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

namespace svc {

class ITaxCZTFManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{7D1F76E5-5FC1-4512-9B8C-06AE499ECAB9}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // The cached figure of the current month; runs Init first when needed
    // and raises with the error text when that fails.
    virtual winsys::Currency GetDYYSBSE() = 0;
    virtual bool GetRefreshSBStatus() = 0;
    virtual void SetDYYSBSE(winsys::Currency value) = 0;
    virtual void SetRefreshSBStatus(bool value) = 0;
    virtual winsys::Currency GetHistoryDYYSBSE(const std::string& sdyf, int cbbz) = 0;
    virtual int Init() = 0;
    // Empty sdyf/kjyf: the current months; negative kjywrid: the current agent.
    virtual int SaveDYYSBSE(const std::string& sdyf, int cbbz, winsys::Currency dyysbse, int kjywrid,
                            const std::string& kjyf) = 0;
    virtual int SaveDYYSBSE_BG(int xzcs, const std::string& sdyf, winsys::Currency dyysbse, int cbbz, int kjywrid,
                               const std::string& kjyf) = 0;
    virtual winsys::Currency GetDYYSBSEFromCZTFB(const std::string& sdyf, int cbbz) = 0;
    // Downloads the month's detail (action 6064) into new, unsaved items;
    // items is created when empty. 0 / -1; rows not taken are listed in
    // GetLastError with code 1 while the result stays 0.
    virtual int GetCZTFSBData(Ref<ITaxItems>& items, IProgressView* progress) = 0;
};

}  // namespace svc
