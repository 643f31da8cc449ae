// Basalt skin values (colours as 0x00BBGGRR, the system font) and the two
// user-interface entry points that a GUI layer registers: applying the skin
// to a form's controls and showing balloon hints. Basalt itself draws
// nothing, so it stays free of any GUI toolkit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace basalt {

using SkinColor = uint32_t;

// The current skin scheme. Fields keep the names the forms read them by.
struct SkinScheme {
    std::string SchemeName = "Default";
    SkinColor gclTopBarColor = 0x00D08A1E;       // title bars and gauges
    std::string gsSysFont = "微软雅黑";          // configured face name
    int giSysFontSize = 9;
    int giSysFontCharSet = 134;                  // GB2312_CHARSET
    SkinColor gclSysFontColor = 0x00333333;
    SkinColor gclModuleBackColor = 0x00FFFFFF;   // form background of modules
    bool gclFormTitleBarBackImgStretch = true;
    std::string gsFormTitleBarImage;             // picture of the title bar; empty = none
    std::string gsFormTitleLogo;                 // PNG of the title icon; empty = none
    SkinColor gclFormTitleFontColor = 0x00FFFFFF;
    SkinColor gclFormBottomBarColor = 0x00F7F3F0;  // 16249840
};

// The process-wide scheme (created on first use). Setters replace it whole.
const SkinScheme& CurrentSkin();
void SetCurrentSkin(const SkinScheme& scheme);

// Shortcuts with the names the forms use.
SkinColor gclTopBarColor();
std::string gsSysFont();
int giSysFontSize();
int giSysFontCharSet();

// Applies the skin's fonts and colours to every control of a form. The form
// is passed as an opaque pointer; the GUI layer registers the routine.
using SkinCtrlsHook = std::function<void(void* form)>;
void SetSkinSchemeCtrlsHook(SkinCtrlsHook hook);
void SetSkinSchemeCtrls(void* form);

// Balloon hints. The arguments keep the order of the original entry point;
// block, pointer and scratch are handed through to the drawing routine.
struct BalloonRequest {
    std::string heading, text;
    int x = 0, y = 0;
    const uint8_t* block = nullptr;   // 16 bytes
    void* pointer = nullptr;
    int displayTimeMs = 5000;
    void** scratch = nullptr;
    int iconKind = 0;
    int optionFlag = 1;
};
using BalloonShowHook = std::function<void(const BalloonRequest&)>;
using BalloonCloseHook = std::function<void()>;
void SetBalloonHooks(BalloonShowHook show, BalloonCloseHook close);
void DoPopupBalloon(const std::string& heading, const std::string& text, int x, int y, const uint8_t* block,
                    void* pointer, int displayTimeMs, void** scratch, int iconKind, int optionFlag);
void DoCloseBalloon();

}  // namespace basalt
