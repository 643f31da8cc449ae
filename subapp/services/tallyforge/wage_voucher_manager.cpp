// TCqwjrPzxxManager: removes the voucher records of a deleted income row
// with a bound statement on the caller's connection, so the removal joins
// the caller's transaction.
#include "subapp/services/tallyforge/wage_voucher_manager.h"

#include <stdexcept>

#include "contracts/services/tax_item.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace tallyforge {

namespace {
// Registered here: no other module implements the voucher records.
svcbase::ServiceUnit<svc::ICqwjrPzxxManager, TCqwjrPzxxManager> gWageVoucherUnit;
}  // namespace

const svcbase::PropList& TCqwjrPzxxManager::StaticProps() { return Inherited::StaticProps(); }

TCqwjrPzxxManager::TCqwjrPzxxManager() : LastError(svcbase::CreateErrorInfo()) {}

int TCqwjrPzxxManager::DeleteTaxItemPzxx(svc::ITaxItem* item) {
    try {
        LastError->Clear();
        if (!item) {
            LastError->SetError(1, "删除凭证信息出错：没有所得明细。");
            return -1;
        }
        auto con = globalvars::GetDKDJConnection();
        if (!con) throw std::runtime_error(svc::err::kDKDJConnectText);
        auto cmd = con->NewCommand();
        if (!cmd->ExecSQL("DELETE FROM CQWJRPZXXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=?",
                          {static_cast<int64_t>(item->GetKJYWRID()), item->GetNSRID(), item->GetSDYF(),
                           item->GetSDXM()})) {
            LastError->SetError(svc::err::kDatabase, "删除纳税人[" + item->GetXM() + "]的凭证信息出错：" +
                                                          cmd->GetLastError());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TCqwjrPzxxManager.DeleteTaxItemPzxx]") + e.what());
        LastError->SetError(svc::err::kUnexpected, std::string("[TCqwjrPzxxManager.DeleteTaxItemPzxx]") + e.what());
        return -1;
    }
}

}  // namespace tallyforge
