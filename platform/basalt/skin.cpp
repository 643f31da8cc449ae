// Basalt skin values and the registered GUI hooks.
#include "platform/basalt/skin.h"

#include <mutex>

namespace basalt {

namespace {
struct SkinState {
    std::mutex lock;
    SkinScheme scheme;
    SkinCtrlsHook ctrls;
    BalloonShowHook show;
    BalloonCloseHook close;
};
SkinState& State() {
    static SkinState s;
    return s;
}
}  // namespace

const SkinScheme& CurrentSkin() { return State().scheme; }

void SetCurrentSkin(const SkinScheme& scheme) {
    std::lock_guard<std::mutex> g(State().lock);
    State().scheme = scheme;
}

SkinColor gclTopBarColor() { return CurrentSkin().gclTopBarColor; }
std::string gsSysFont() { return CurrentSkin().gsSysFont; }
int giSysFontSize() { return CurrentSkin().giSysFontSize; }
int giSysFontCharSet() { return CurrentSkin().giSysFontCharSet; }

void SetSkinSchemeCtrlsHook(SkinCtrlsHook hook) {
    std::lock_guard<std::mutex> g(State().lock);
    State().ctrls = std::move(hook);
}

void SetSkinSchemeCtrls(void* form) {
    SkinCtrlsHook hook;
    {
        std::lock_guard<std::mutex> g(State().lock);
        hook = State().ctrls;
    }
    if (hook && form) hook(form);
}

void SetBalloonHooks(BalloonShowHook show, BalloonCloseHook close) {
    std::lock_guard<std::mutex> g(State().lock);
    State().show = std::move(show);
    State().close = std::move(close);
}

void DoPopupBalloon(const std::string& heading, const std::string& text, int x, int y, const uint8_t* block,
                    void* pointer, int displayTimeMs, void** scratch, int iconKind, int optionFlag) {
    BalloonShowHook hook;
    {
        std::lock_guard<std::mutex> g(State().lock);
        hook = State().show;
    }
    if (!hook) return;
    BalloonRequest r{heading, text, x, y, block, pointer, displayTimeMs, scratch, iconKind, optionFlag};
    hook(r);
}

void DoCloseBalloon() {
    BalloonCloseHook hook;
    {
        std::lock_guard<std::mutex> g(State().lock);
        hook = State().close;
    }
    if (hook) hook();
}

}  // namespace basalt
