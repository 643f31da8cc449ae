// Extended panel: the panel family's look on the base control, composed
// off screen on top of a captured image of what lies behind it, so that
// its face can be translucent (TransparentValue), and scrolling its
// children with two external scroll bar views.
#pragma once
#include <QPointer>

#include "portal/kit/plova_panel.h"
#include "portal/kit/plova_scl_bar.h"

namespace kit {

enum TPlovaPictureOption : unsigned {
    poxProportional = 1, poxTile = 2, poxStretch = 4, poxCenter = 8, poxTransparent = 16, poxAutoSize = 32
};

class TPlovaCustomPanelEx : public TPlovaCustomPanel {
    Q_OBJECT
public:
    explicit TPlovaCustomPanelEx(QWidget* parent = nullptr);

    uint8_t TransparentValue() const { return transparentValue_; }
    void SetTransparentValue(uint8_t v);
    void SetTransparentEx(bool v);
    unsigned PictureOptions() const { return pictureOptions_; }
    void SetPictureOptions(unsigned v);
    void SetPicture(const QImage& img);
    TPlovaScrollBarView* HScrollBar() const { return hbar_; }
    TPlovaScrollBarView* VScrollBar() const { return vbar_; }
    // Another bar in place of the panel's own; no form of the program
    // changes it, so only tests call it.
    void SetHScrollBar(TPlovaScrollBarView* bar);
    void SetVScrollBar(TPlovaScrollBarView* bar);

    virtual void BeginUpdate() { ++updateCount_; }
    virtual void EndUpdate(bool invalidateBackground);
    virtual void InvalidateBackground(bool keepSelf);
    virtual void CaptureBackground(QImage& bitmap);
    virtual void ComposeImage(QImage& result, QImage& background);
    static QRect CalcPictureRect(QSize picture, unsigned options, QSize area);
    // Every channel of face := round((v * face + (255 - v) * background) / 255).
    static void BlendBitmaps(QImage& face, const QImage& background, uint8_t value);
    virtual void UpdateHorzBar();
    virtual void UpdateVertBar();
    void UpdateScrollBars() {
        UpdateHorzBar();
        UpdateVertBar();
    }
    const QImage& Face() { return face_; }
    // Composes the face now (what painting shows).
    const QImage& ComposeFace();
    bool BackgroundDirty() const { return dirty_; }

    void SetBounds(int left, int top, int width, int height) override;
    // With a visible bar the alignment area is the scrolled content: it
    // starts at minus the bar's position and is as long as the bar's range.
    void AdjustClientRect(QRect& r) const override;

protected:
    void CreateDockManager() override;
    // The captured background is stale: capture it again at the next paint.
    void BackgroundChanged() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    bool event(QEvent* e) override;

private:
    void UpdateBar(bool horizontal);
    void MoveKids(int dx, int dy);

    uint8_t transparentValue_ = 255;
    unsigned pictureOptions_ = 0;
    QImage background_, face_;
    QRect lastCapture_;
    bool dirty_ = true, painting_ = false, scrollGuard_ = false;
    int updateCount_ = 0;
    QPointer<TPlovaScrollBarView> hbar_, vbar_;
    int lastH_ = 0, lastV_ = 0, growW_ = 0, growH_ = 0;
};

class TPlovaPanelEx : public TPlovaCustomPanelEx {
    Q_OBJECT
public:
    using TPlovaCustomPanelEx::TPlovaCustomPanelEx;
};

}  // namespace kit
