// Stand-ins for the taxpayer manager's verification before saving and its
// saving until their own file (tax_nsr_manager_save.cpp) replaces this one:
// each refuses with a clear message and writes nothing.
#include "subapp/services/payerforge/tax_nsr_manager.h"

namespace payerforge {
namespace {
constexpr const char* kNsrSaveMissing = "人员信息的校验和保存功能未提供。";
}

int TTaxNsrManager::VerifyObject(svc::INsrItem*, std::string& caption, const std::string&) {
    caption.clear();
    errors_->SetError(svc::err::kUnexpected, kNsrSaveMissing);
    return -1;
}
int TTaxNsrManager::SaveObjects(svc::INsrItems*, const std::string&, svc::IProgressView*, bool) {
    errors_->SetError(svc::err::kUnexpected, kNsrSaveMissing);
    return -1;
}
int TTaxNsrManager::CheckGHUnique(svc::INsrItem*, const std::string&) {
    errors_->SetError(svc::err::kUnexpected, kNsrSaveMissing);
    return -1;
}
int TTaxNsrManager::getSaveType(const std::string&) { return 0; }
int TTaxNsrManager::DoSaveObject_insert(svc::INsrItems*, svc::IProgressView*, bool) {
    errors_->SetError(svc::err::kUnexpected, kNsrSaveMissing);
    return -1;
}
int TTaxNsrManager::DoSaveObject_update(svc::INsrItems*, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrSaveMissing);
    return -1;
}
int TTaxNsrManager::DoSaveObject_delete(svc::INsrItems*, svc::IProgressView*) {
    errors_->SetError(svc::err::kUnexpected, kNsrSaveMissing);
    return -1;
}
int TTaxNsrManager::AskUpdateExisting(svc::INsrItem*) { return -1; }
void TTaxNsrManager::CopySavedToWorkingList(svc::INsrItems*) {}
bool TTaxNsrManager::YCRtoZCR(svc::INsrItem*) { return false; }

}  // namespace payerforge
