// TCqwjrPzxxManager: the vouchers (receipts, contracts) of foreign persons'
// income rows, one record per file in CQWJRPZXXB; the foreign wage manager
// removes a deleted row's vouchers in the same transaction as the row.
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/outside_managers.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

class TCqwjrPzxxManager : public svcbase::TBusinessObject, public virtual svc::ICqwjrPzxxManager {
    SVC_CLASS(TCqwjrPzxxManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICqwjrPzxxManager)

public:
    TCqwjrPzxxManager();
    int DeleteTaxItemPzxx(svc::ITaxItem* item) override;
    svc::Ref<svc::IErrorInfo> GetLastError() override { return LastError; }

private:
    svc::Ref<svc::IErrorInfo> LastError;
};

}  // namespace tallyforge
