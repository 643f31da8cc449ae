// Stand-ins for the taxpayer manager's printing until its own file
// (tax_nsr_manager_print.cpp) replaces this one: each refuses with a clear
// message and prints nothing.
#include "subapp/services/payerforge/tax_nsr_manager.h"

namespace payerforge {
namespace {
constexpr const char* kNsrPrintMissing = "人员信息的打印功能未提供。";
}

int TTaxNsrManager::PrintObjects(svc::INsrItems*, std::string&, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrPrintMissing);
    return -1;
}
int TTaxNsrManager::DoPrintObjects(svc::INsrItems*, std::string&, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrPrintMissing);
    return -1;
}

}  // namespace payerforge
