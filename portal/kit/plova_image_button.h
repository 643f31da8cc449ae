// Picture buttons drawn from PNG pictures with alpha: the button with
// normal, hover, pressed, released and disabled looks (plus icon and popup
// arrow), the captioned radio-group button, and the three-state picture.
// They paint over their parent's background and never take the focus.
#pragma once
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/lumaskin/png_object.h"
#include "portal/kit/plova_panel.h"


namespace kit {

using lumaskin::TPNGObject;
using TMouseEvent = std::function<void(QObject* sender, Qt::MouseButton button, int x, int y)>;

// Shared painting of a picture control (steps 4 to 11 of the drawing).
class TPNGPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit TPNGPictureControl(QWidget* parent = nullptr);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { SetProp(stretch_, v); }
    bool Tile() const { return tile_; }
    void SetTile(bool v) { SetProp(tile_, v); }
    int IconOffsetX() const { return iconX_; }
    void SetIconOffsetX(int v) { SetProp(iconX_, v); }
    int IconOffsetY() const { return iconY_; }
    void SetIconOffsetY(int v) { SetProp(iconY_, v); }
    int FixedHeight() const { return fixedH_; }
    void SetFixedHeight(int v) { SetProp(fixedH_, std::max(v, 0)); }
    int FixedWidth() const { return fixedW_; }
    void SetFixedWidth(int v) { SetProp(fixedW_, std::max(v, 0)); }
    const QImage& Icon() const { return icon_; }
    void SetIcon(const QImage& i) { icon_ = i; update(); }
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* w) { focusControl_ = w; }
    bool DesignMode = false;

    // The picture that painting shows now (after the enabled rule).
    virtual const TPNGObject* PictureToDraw() const = 0;
    // Renders the control as it paints, over a transparent background.
    QImage Render();

    std::function<void(QObject*)> OnClick, OnDblClick, OnMouseEnter, OnMouseLeave, OnPictureChange;

protected:
    template <class T>
    void SetProp(T& f, T v) {
        if (f == v) return;
        f = v;
        update();
    }
    virtual void PaintExtras(QPainter&, QImage&) {}
    virtual bool StretchOntoClient() const { return true; }
    void paintEvent(QPaintEvent*) override;
    static bool Usable(const TPNGObject* p) { return p && !p->Empty() && p->Width() > 0; }

    bool autoSize_ = true, stretch_ = false, tile_ = false, painting_ = false;
    int iconX_ = 0, iconY_ = 0, fixedH_ = 0, fixedW_ = 0;
    QImage icon_;
    QPointer<QWidget> focusControl_;
    const TPNGObject* current_ = nullptr;
};

class TPNGImageButton : public TPNGPictureControl {
    Q_OBJECT
public:
    explicit TPNGImageButton(QWidget* parent = nullptr);
    ~TPNGImageButton() override;

    TPNGObject& PngImg() { return *img_; }
    TPNGObject& PngOver() { return *over_; }
    TPNGObject& PngDown() { return *down_; }
    TPNGObject& PngUp() { return *up_; }
    TPNGObject& PngDisabled() { return *disabled_; }
    void SetPngImg(const TPNGObject* p);
    void SetPngOver(const TPNGObject* p) { over_->Assign(p); update(); }
    void SetPngDown(const TPNGObject* p) { down_->Assign(p); update(); }
    void SetPngUp(const TPNGObject* p) { up_->Assign(p); update(); }
    void SetPngDisabled(const TPNGObject* p) { disabled_->Assign(p); update(); }
    const QImage& PopupArrow() const { return arrow_; }
    void SetPopupArrow(const QImage& i) { arrow_ = i; update(); }
    int PopupArrowOffsetX() const { return arrowX_; }
    void SetPopupArrowOffsetX(int v) { SetProp(arrowX_, v); }
    int PopupArrowOffsetY() const { return arrowY_; }
    void SetPopupArrowOffsetY(int v) { SetProp(arrowY_, v); }
    QMenu* PopupMenu() const { return popup_; }
    void SetPopupMenu(QMenu* m);

    const TPNGObject* Current() const { return current_; }
    const TPNGObject* PictureToDraw() const override;

    TMouseEvent OnMouseDown, OnMouseUp;

protected:
    void PictureChanged(TPNGObject* p);
    void SetCurrent(const TPNGObject* p);
    void PaintExtras(QPainter& p, QImage& b) override;
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DoLeftDown(QMouseEvent* e);
    virtual void DoLeftUp(QMouseEvent* e);
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

    std::unique_ptr<TPNGObject> img_, over_, down_, up_, disabled_;
    QImage arrow_;
    int arrowX_ = 0, arrowY_ = 0;
    QPointer<QMenu> popup_;
};

class TPNGImageButtonEx : public TPNGImageButton {
    Q_OBJECT
public:
    explicit TPNGImageButtonEx(QWidget* parent = nullptr) : TPNGImageButton(parent) {}

    bool Down() const { return down_state_; }
    void SetDown(bool v);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { SetProp(alignment_, a); }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { SetProp(caption_, c); }
    int CaptionOffsetX() const { return capX_; }
    void SetCaptionOffsetX(int v) { SetProp(capX_, v); }
    int CaptionOffsetY() const { return capY_; }
    void SetCaptionOffsetY(int v) { SetProp(capY_, v); }
    int FontSpace() const { return fontSpace_; }
    void SetFontSpace(int v) { SetProp(fontSpace_, v); }
    void ReleaseGroup();

protected:
    void PaintExtras(QPainter& p, QImage& b) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoLeftDown(QMouseEvent* e) override;
    void DoLeftUp(QMouseEvent* e) override;

private:
    bool down_state_ = false;
    int groupIndex_ = 0, capX_ = 0, capY_ = 0, fontSpace_ = 0;
    TAlignment alignment_ = taCenter;
    QString caption_;
};

class TPNGImageState : public TPNGPictureControl {
    Q_OBJECT
public:
    explicit TPNGImageState(QWidget* parent = nullptr);
    TPNGObject& PngState1() { return *s1_; }
    TPNGObject& PngState2() { return *s2_; }
    TPNGObject& PngState3() { return *s3_; }
    TPNGObject& StateDisabled() { return *dis_; }
    void SetPngState(int which, const TPNGObject* p);
    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int v);
    const TPNGObject* Current() const { return current_; }
    const TPNGObject* PictureToDraw() const override;

protected:
    bool StretchOntoClient() const override { return false; }
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void PictureChanged(TPNGObject* p);
    std::unique_ptr<TPNGObject> s1_, s2_, s3_, dis_;
    int stateIndex_ = 1;
};

}  // namespace kit
