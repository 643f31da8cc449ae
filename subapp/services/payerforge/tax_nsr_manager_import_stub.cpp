// Stand-ins for the taxpayer manager's import and look-up from pasted text
// until their own file (tax_nsr_manager_import.cpp) replaces this one: each
// refuses with a clear message and reads nothing.
#include "subapp/services/payerforge/tax_nsr_manager.h"

namespace payerforge {
namespace {
constexpr const char* kNsrImportMissing = "人员信息的导入功能未提供。";
}

int TTaxNsrManager::ImportObjects(svc::Ref<svc::INsrItems>&, svc::IImportInfo*, bool, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrImportMissing);
    return -1;
}
void TTaxNsrManager::ReadImportRule(int, std::string& rule, bool& hasTitleRow) {
    rule.clear();
    hasTitleRow = false;
    errors_->SetError(svc::err::kUnexpected, kNsrImportMissing);
}
int TTaxNsrManager::DoImportObjects(svc::Ref<svc::INsrItems>&, svc::IImportInfo*, bool, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrImportMissing);
    return -1;
}
int TTaxNsrManager::GetNsrItemsByClipboard(svc::Ref<svc::INsrItems>&, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrImportMissing);
    return -1;
}

}  // namespace payerforge
