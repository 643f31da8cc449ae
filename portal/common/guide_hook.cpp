// The add-company guide's entry point, installed by the guide and read by the
// company selection; one process-wide slot in the shared portal library.
#include "portal/common/guide_hook.h"

#include <atomic>

namespace portal {
namespace {
std::atomic<ShowGuideHook> g_showGuideHook{nullptr};
}  // namespace

void SetShowGuideHook(ShowGuideHook hook) { g_showGuideHook.store(hook); }

ShowGuideHook GetShowGuideHook() { return g_showGuideHook.load(); }

GuideAnswer RunShowGuideHook(intptr_t appHandle, std::string& params, std::string& message) {
    ShowGuideHook hook = g_showGuideHook.load();
    if (!hook) {
        message = "添加企业向导未提供，无法新增企业。";
        return GuideAnswer::Error;
    }
    return hook(appHandle, params, message);
}

}  // namespace portal
