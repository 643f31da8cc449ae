// Basalt skin values and the registered GUI hooks.
#include "platform/basalt/skin.h"

#include <mutex>

namespace basalt {

namespace {
// Keeps one process-wide record of the skin scheme and the registered hooks, guarded by a mutex
// that each setter takes. The entry points copy their hook under the lock, release it and then
// call the copy, so a hook may itself register hooks or set the skin without deadlocking on the
// non-recursive mutex. Without a registered hook they do nothing.
struct SkinState {
    std::mutex lock;
    SkinScheme scheme;
    SkinCtrlsHook ctrls;
    BalloonShowHook show;
    BalloonCloseHook close;
};
// Built on the first call, and C++ runs that initialisation once even when threads race, so hooks
// can be registered during static start-up.
SkinState& SkinStore() {
    static SkinState s;
    return s;
}
}  // namespace

const SkinScheme& CurrentSkin() { return SkinStore().scheme; }

void SetCurrentSkin(const SkinScheme& scheme) {
    std::lock_guard<std::mutex> g(SkinStore().lock);
    SkinStore().scheme = scheme;
}

SkinColor gclTopBarColor() { return CurrentSkin().gclTopBarColor; }
std::string gsSysFont() { return CurrentSkin().gsSysFont; }
int giSysFontSize() { return CurrentSkin().giSysFontSize; }
int giSysFontCharSet() { return CurrentSkin().giSysFontCharSet; }

void SetSkinSchemeCtrlsHook(SkinCtrlsHook hook) {
    std::lock_guard<std::mutex> g(SkinStore().lock);
    SkinStore().ctrls = std::move(hook);
}

void SetSkinSchemeCtrls(void* form) {
    SkinCtrlsHook hook;
    {
        std::lock_guard<std::mutex> g(SkinStore().lock);
        hook = SkinStore().ctrls;
    }
    if (hook && form) hook(form);
}

// Both hooks change under one lock; nullptr for either leaves an empty std::function.
void SetBalloonHooks(BalloonShowHook show, BalloonCloseHook close) {
    std::lock_guard<std::mutex> g(SkinStore().lock);
    SkinStore().show = std::move(show);
    SkinStore().close = std::move(close);
}

void DoPopupBalloon(const std::string& heading, const std::string& text, int x, int y, const uint8_t* block,
                    void* pointer, int displayTimeMs, void** scratch, int iconKind, int optionFlag) {
    BalloonShowHook hook;
    {
        std::lock_guard<std::mutex> g(SkinStore().lock);
        hook = SkinStore().show;
    }
    if (!hook) return;
    // Filled by position, so the order must match BalloonRequest's fields; swapped integers would
    // still compile.
    BalloonRequest r{heading, text, x, y, block, pointer, displayTimeMs, scratch, iconKind, optionFlag};
    hook(r);
}

void DoCloseBalloon() {
    BalloonCloseHook hook;
    {
        std::lock_guard<std::mutex> g(SkinStore().lock);
        hook = SkinStore().close;
    }
    if (hook) hook();
}

}  // namespace basalt
