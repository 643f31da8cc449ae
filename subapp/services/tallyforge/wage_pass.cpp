// The pass of a manager over many rows: one per thread, opened by the
// outermost manager operation and dropped when it ends, so a setting or a
// service that changes between two operations is seen by the next one.
#include "subapp/services/tallyforge/wage_pass.h"

#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/tallyforge/tallyforge_access.h"

namespace tallyforge {

namespace {
thread_local TWagePass* t_wagePass = nullptr;
}  // namespace

TWagePass::TWagePass() : owner_(t_wagePass == nullptr) {
    if (owner_) t_wagePass = this;
}

TWagePass::~TWagePass() {
    if (owner_) t_wagePass = nullptr;
}

TWagePass* TWagePass::Current() { return t_wagePass; }

svc::Ref<svc::ISYYLBXManager> WagePassSYYLBXManager() {
    TWagePass* pass = TWagePass::Current();
    if (!pass) return GetSYYLBXManager();
    if (!pass->syylbxAsked_) {
        try {
            pass->syylbx_ = GetSYYLBXManager();
        } catch (const svcbase::ServiceError& e) {
            pass->syylbxFailure_ = e.what();
            pass->syylbxAsked_ = true;
            throw;
        }
        pass->syylbxAsked_ = true;
    }
    if (!pass->syylbxFailure_.empty()) throw svcbase::ServiceError(pass->syylbxFailure_);
    return pass->syylbx_;
}

}  // namespace tallyforge
