// The reduction manager's shared routines.
#include "subapp/services/tallyforge/jmxx_sql.h"

#include <exception>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

std::string JmxxCode(const std::string& fixed) {
    std::string code;
    try {
        if (auto d = svcbase::GetSDXMCodeDict()) {
// Expands to one comparison for each code in the dictionary's list: for 0106 it tests fixed ==
// "0106" and calls GetCode0106().
#define JMXX_FIXED_CODE(c) \
    if (fixed == #c) code = d->GetCode##c();
            CODEDICT_SDXM_FIXED_CODES(JMXX_FIXED_CODE)
#undef JMXX_FIXED_CODE
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TJMXXManager]") + e.what());
    }
    // Covers a missing dictionary, an exception, a code outside the list and an empty entry, so
    // callers always get something to compare with.
    return code.empty() ? fixed : code;
}

std::string JmxxSdxmName(const std::string& code) {
    try {
        if (auto d = svcbase::GetSDXMCodeDict()) return d->CodeToName(code);
    } catch (const std::exception& e) {
        // A failing dictionary costs only the name: the error is logged and the caller gets empty
        // text.
        svcbase::LogMessage(std::string("[TJMXXManager]") + e.what());
    }
    return {};
}

std::string JmxxText(dormath::IDBFields* fields, const char* name) {
    auto v = fields->FindField(name);
    return v && !v->IsNull() ? v->AsString() : std::string();
}

winsys::Currency JmxxMoney(dormath::IDBFields* fields, const char* name) {
    auto v = fields->FindField(name);
    return v && !v->IsNull() ? v->AsCurrency() : winsys::Currency();
}

std::string JmxxUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

svc::IProgressView* JmxxProgress(svc::IProgressView* given, svc::Ref<svc::IProgressView>& holder) {
    if (given) return given;
    // A view already in holder is reused. The returned pointer is borrowed, so holder must live as
    // long as it is used.
    if (!holder) holder = svc::Ref<svc::IProgressView>(new svcbase::TDefaultProgressView());
    return holder.get();
}

svc::IProgressView* JmxxHostProgress(svc::IProgressView* given, svc::Ref<svc::IProgressView>& holder) {
    if (given) return given;
    try {
        if (auto ui = globalvars::GetUIService()) holder = ui->GetProgressView();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TJMXXManager]") + e.what());
    }
    // Passing holder twice covers both cases: a host view is returned as it is, and an empty
    // holder receives the silent view.
    return JmxxProgress(holder.get(), holder);
}

}  // namespace tallyforge
