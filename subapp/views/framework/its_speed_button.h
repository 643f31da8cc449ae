// The push button of the view modules' dialogs and tool areas: a filled blue
// button with white text (a white one with blue border and text for the
// cancel kind), a glyph strip of up to four states, an arrow picture when a
// pop-up menu is attached, tool-button groups, Enter or Space to press. The
// colour properties, colour styles and skins are kept for the forms that
// set them; the drawing depends only on the kind and the state, unless a
// form asks for its own colours (OwnColors: a tab strip whose chosen tab
// is filled in one colour and the others in another).
#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/vcl/graphics.h"

#include <QMenu>

namespace viewfw {

enum TModalColorStyle : uint8_t { lcsCustom, lcsGold, lcsChrome, lcsBlue, lcsRed, lcsUltraFlat1, lcsUltraFlat2, lcsAqua };
enum TModalButtonKind : uint8_t {
    mbkCustom, mbkNormal, mbkCancel, mbkOK, mbkYes, mbkNo, mbkIgnore, mbkSearch, mbkReset,
    mbkPrint, mbkPreview, mbkImport, mbkExport, mbkClose, mbkInsert, mbkDelete, mbkModify
};
enum TITSSpeedButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TITSSpeedButtonStyle : uint8_t { bsNormal, bsEncarta, bsModern };
enum class TTextAlignment : uint8_t { Left, Right, Center };

struct TButtonSkin {
    vcl::TColor Color, HotTrackColor, ColorWhenDown;
    bool HasBorder, BoldFocusBorder;
    vcl::TColor LightShadow, BorderFocusColor, FontColor;
};
// The 18 skin presets (SkinIndex 0..17).
const TButtonSkin& ButtonSkin(int index);

class TITSSpeedButton : public QWidget {
    Q_OBJECT
public:
    explicit TITSSpeedButton(QWidget* parent = nullptr);
    ~TITSSpeedButton() override;

    TTextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TTextAlignment a);
    bool AllowAllUp = false;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    vcl::TColor Color() const { return color_; }
    void SetColor(vcl::TColor c) { color_ = c; }
    vcl::TColor ColorWhenDown() const { return colorWhenDown_; }
    void SetColorWhenDown(vcl::TColor c);
    vcl::TColor DisableFontColor() const { return disableFontColor_; }
    void SetDisableFontColor(vcl::TColor c);
    TModalColorStyle ColorStyle() const { return colorStyle_; }
    void SetColorStyle(TModalColorStyle s);
    bool Down() const { return down_; }
    void SetDown(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& g);
    const QImage& GlyphNew() const { return glyphNew_; }
    void SetGlyphNew(const QImage& g);
    const QImage& GlyphArrow() const { return glyphArrow_; }
    void SetGlyphArrow(const QImage& g);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v);
    vcl::TColor BorderFocusColor() const { return borderFocusColor_; }
    void SetBorderFocusColor(vcl::TColor c);
    bool HasBorder() const { return hasBorder_; }
    void SetHasBorder(bool v);
    bool BoldFocusBorder() const { return boldFocusBorder_; }
    void SetBoldFocusBorder(bool v);
    vcl::TColor HotTrackColor() const { return hotTrackColor_; }
    void SetHotTrackColor(vcl::TColor c);
    TITSSpeedButtonLayout Layout() const { return layout_; }
    void SetLayout(TITSSpeedButtonLayout l);
    vcl::TColor LightColor() const { return lightColor_; }
    void SetLightColor(vcl::TColor c);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);
    vcl::TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(vcl::TColor c);
    TITSSpeedButtonStyle Style() const { return style_; }
    void SetStyle(TITSSpeedButtonStyle s);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    int SkinIndex() const { return skinIndex_; }
    void SetSkinIndex(int v);
    TModalButtonKind ButtonKind() const { return kind_; }
    void SetButtonKind(TModalButtonKind k);
    const std::string& ExtraTag() const { return extraTag_; }
    void SetExtraTag(const std::string& t) { extraTag_ = t; }
    vcl::TColor FontColor() const { return fontColor_; }
    void SetFontColor(vcl::TColor c);
    // Drawn in Color (HotTrackColor under the mouse or with the focus) with
    // the text in FontColor, whatever the kind; a disabled button keeps the
    // disabled look.
    void SetOwnColors(bool v);
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* m) { popupMenu_ = m; }

    bool Hot() const { return hot_; }
    // The glyph cell painting uses now.
    int GlyphCell() const;
    QImage Render() const;
    // Presses the button as a click does (focus, pop-up menu, OnClick).
    void Click();

    std::function<void(QObject*)> OnClick, OnDblClick, OnMouseEnter, OnMouseExit;

    // The display depth that decides whether the pressed looks are drawn
    // (more than 8 bits per pixel); a seam for tests of a paletted display.
    static std::function<int()> DisplayDepth;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Redraw();
    void MouseEnter();
    void MouseLeave();
    void ApplySkin();

    TTextAlignment alignment_ = TTextAlignment::Center;
    QString caption_;
    int shortcutId_ = 0;
    vcl::TColor color_ = 0xF48545, colorWhenDown_ = 0xDB7435, disableFontColor_ = 0x878787;
    TModalColorStyle colorStyle_ = lcsCustom;
    bool down_ = false, flat_ = false, hasBorder_ = true, boldFocusBorder_ = false, transparent_ = false;
    QImage glyph_, glyphNew_, glyphArrow_;
    int groupIndex_ = 0, numGlyphs_ = 0, skinIndex_ = -1, savedSkin_ = -1;
    vcl::TColor borderFocusColor_ = 0xEEC477, hotTrackColor_ = 0xF48545, lightColor_ = 0xFFFFFF, shadowColor_ = 0xBC8263;
    vcl::TColor fontColor_ = vcl::clWindowText;
    TITSSpeedButtonLayout layout_ = blGlyphLeft;
    TITSSpeedButtonStyle style_ = bsModern;
    TModalButtonKind kind_ = mbkNormal;
    std::string extraTag_;
    QPointer<QMenu> popupMenu_;
    bool hot_ = false, updateLock_ = false, ownColors_ = false;
};

}  // namespace viewfw
