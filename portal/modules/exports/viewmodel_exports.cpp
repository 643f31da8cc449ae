// Keelhub's view-model exports: the start-up process, the navigator, the
// other-tax header, the menu bar, the menus of a channel and the channel
// views, each read from an enciphered file. A malformed file never lets an
// exception cross the boundary: the answer is then an empty reference.
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/view_model_exports.h"
#include "platform/winsys/log.h"
#include "portal/modules/viewmodel/polymer_impl.h"

namespace {


// Empties *out, then hands it a counted reference from load(); any failure
// inside leaves it empty and is logged.
template <class Intf, class Load>
void Answer(Intf** out, const char* method, Load load) {
    if (!out) return;
    *out = nullptr;
    try {
        svc::Ref<Intf> r = load();
        *out = r.Detach();
    } catch (const std::exception& e) {
        winsys::LogFailure("viewmodel_exports", method, e.what());
    } catch (...) {
        winsys::LogFailure("viewmodel_exports", method, "unknown error");
    }
}

}  // namespace

CORVANE_EXPORT int InitVelquartParams(char** params) {
    try {
        return keelhub::InitVelquartParams(params ? corvane::ArgString(*params) : std::string());
    } catch (...) {
        return 0;
    }
}

CORVANE_EXPORT void GetVelquartChildViews(portal::IChildViews** out, const char* fileName) {
    Answer(out, "GetVelquartChildViews", [&] { return keelhub::GetVelquartChildViews(corvane::ArgString(fileName)); });
}

CORVANE_EXPORT void GetVelquartNavbarView(portal::INavigatorViewModel** out, const char* fileName) {
    Answer(out, "GetVelquartNavbarView", [&] { return keelhub::GetVelquartNavbarView(corvane::ArgString(fileName)); });
}

CORVANE_EXPORT void GetOtherTaxView(portal::INavigatorViewModel** out, const char* fileName) {
    Answer(out, "GetOtherTaxView", [&] { return keelhub::GetOtherTaxView(corvane::ArgString(fileName)); });
}

CORVANE_EXPORT void GetVelquartMenuBarView(portal::IMenuBarViewModel** out, const char* fileName) {
    Answer(out, "GetVelquartMenuBarView", [&] { return keelhub::GetVelquartMenuBarView(corvane::ArgString(fileName)); });
}

CORVANE_EXPORT void GetVelquartMenusView(portal::IMenusViewModel** out, const char* folder, const char* channelId) {
    Answer(out, "GetVelquartMenusView", [&] { return keelhub::GetVelquartMenusView(corvane::ArgString(folder), corvane::ArgString(channelId)); });
}

CORVANE_EXPORT void GetSysProcess(portal::ISysProcess** out, const char* fileName) {
    Answer(out, "GetSysProcess", [&] { return keelhub::GetSysProcess(corvane::ArgString(fileName)); });
}

// The signatures above are the ones the shell binds.
static_assert(std::is_same_v<decltype(&GetSysProcess), portal::GetSysProcessFn>);
static_assert(std::is_same_v<decltype(&GetVelquartMenusView), portal::GetVelquartMenusViewFn>);
static_assert(std::is_same_v<decltype(&InitVelquartParams), portal::InitVelquartParamsFn>);
