// The views' one look: the fixed scheme the base forms and frames apply
// (SetSkinSchemeCtrls and the fixed skin values) and the skin managers whose
// palette follows how the sub-application runs (ordinary withholding,
// tax-management "97", the portable companion "Tavrin2"). Every view, dialog
// and frame hands itself to the current manager when it is shown.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/graphics.h"

class QObject;
class QWidget;

namespace viewfw {

// The fixed skin values of the view modules.
int giSysFontCharSet();                  // 134 (GB2312)
int giSysFontSize();                     // 9
vcl::TColor gclSysFontColor();           // black
vcl::TColor gclModuleBackColor();        // white
vcl::TColor gclModuleToolBarColor();     // 15850698
bool gclFormTitleBarBackImgStretch();    // true
// Relative to the program folder.
std::string gclFormTitleBarBackImg();    // "AppModules\Velquart\Images\Tradition\TitleBar.png"
std::string gclFormTitleBarLogImg();     // empty: no title logo
vcl::TColor gclFormTitleFontColor();     // white
vcl::TColor gclFormBottomBarColor();     // 16249840

// The face every view control uses.
inline constexpr const char* kViewFontName = "微软雅黑";

// The fixed scheme's font (face, size, colour) and background of a form.
void SetSchemeFontAndColour(QWidget* form);
// Applies the fixed scheme to every component the container owns (see
// OwnedComponents). Failures are written to the debug output and end the pass.
void SetSkinSchemeCtrls(QWidget* container);

// Style bits of SetSkinTheme: bit 0 set, labels get only the font name;
// bit 5 set, modal speed buttons keep their colours.
inline constexpr uint16_t kSkinStyleLabelFontOnly = 1;
inline constexpr uint16_t kSkinStyleKeepButtons = 32;

// Skin types: 0 ordinary withholding, 1 tax-management, 2 "Tavrin2".
enum TSkinType : uint8_t { stDKDJ = 0, stNSGL = 1, stTavrin2 = 2 };

class ISkinManage {
public:
    static constexpr const char* kIID = "{93A8736C-EFAB-4C85-9636-56C6786EE15F}";
    virtual ~ISkinManage() = default;
    virtual uint8_t GetSkinType() = 0;
    // The component, and with allOwned every component it owns.
    virtual void SetSkinTheme(QObject* component, bool allOwned, uint16_t style) = 0;
    // One component; nothing for null.
    virtual void SetComponentSkin(QObject* component, uint16_t style) = 0;
};

// The palette of one skin type and the rules that apply it, by control kind.
class TBaseSkinManager : public ISkinManage {
public:
    explicit TBaseSkinManager(TSkinType type) : type_(type) {}
    uint8_t GetSkinType() override { return type_; }
    void SetSkinTheme(QObject* component, bool allOwned, uint16_t style) override;
    void SetComponentSkin(QObject* component, uint16_t style) override;

    // Palette.
    virtual int FontSize() const { return 10; }
    virtual QString FontName() const { return QString::fromUtf8(kViewFontName); }
    virtual vcl::TColor FontColor() const { return 0; }
    virtual vcl::TColor Color4() const { return 6348795; }
    virtual vcl::TColor Color5() const { return 11842740; }
    virtual vcl::TColor Color6() const { return 12164479; }
    virtual vcl::TColor BottomBarColor() const { return 16249840; }
    // The title-bar picture (images folder + a name of the type).
    virtual std::string TitleBarPicture() const = 0;
    // Modal speed button colours 1..7 for the button kind (1 normal, 2 cancel).
    virtual vcl::TColor ButtonColor(int index, int kind) const = 0;

    // A form or frame: the palette font; anything else nothing.
    virtual void SkinComponent(QObject* component, uint16_t style);
    // One owned component, by its kind (the first match applies).
    virtual void SkinChildControl(QObject* component, uint16_t style);

protected:
    TSkinType type_;
};

class TSkinManager_DKDJ : public TBaseSkinManager {
public:
    TSkinManager_DKDJ() : TBaseSkinManager(stDKDJ) {}
    std::string TitleBarPicture() const override;
    vcl::TColor ButtonColor(int index, int kind) const override;
};

class TSkinManager_NSGL : public TBaseSkinManager {
public:
    TSkinManager_NSGL() : TBaseSkinManager(stNSGL) {}
    std::string TitleBarPicture() const override;
    vcl::TColor ButtonColor(int index, int kind) const override;
};

class TSkinManager_Tavrin2 : public TBaseSkinManager {
public:
    TSkinManager_Tavrin2() : TBaseSkinManager(stTavrin2) {}
    std::string TitleBarPicture() const override;
    vcl::TColor ButtonColor(int index, int kind) const override;
};

// The skin type of now: 2 in the "Tavrin2" run mode, else 1 in the
// tax-management mode, else 0 (also when the platform cannot be asked).
TSkinType CurrentSkinType();
// The manager of the current skin type, made on first use and kept until
// the module goes; the type is evaluated at every call.
ISkinManage& GetSkinManage();

// The components an owner owns, as a designed form or frame owns its
// controls: every descendant, but not the inside of a nested frame or form,
// which owns its own.
void ForEachOwnedComponent(QObject* owner, const std::function<void(QObject*)>& fn);
// Marks a widget as an owner of its own components (frames).
void MarkComponentOwner(QWidget* w);

}  // namespace viewfw
