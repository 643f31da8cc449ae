// Drop shadow of a top-level form: a window of its own, 16 pixels larger
// than the form on every side, lying just below it, with a per-pixel alpha
// picture composed from a blurred 135 x 135 corner template (rectangular
// forms) or from the form's mask (shaped forms). It follows the form
// through an event filter that the form gets back when detached.
#pragma once
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "platform/vcl/graphics.h"

namespace kit {

// (a * b) div 255 for a, b in 0..255.
extern const uint8_t* ProductTable;

// A form's transparent colour: pixels of that colour in the form's picture
// are see-through, so they cast no shadow either. Kept on the form (its
// AlphaBlendValue is the form's window opacity). No form of the program
// keys a colour out yet: a seam for tests until one does.
void SetFormTransparentColor(QWidget* form, bool on, vcl::TColor value);
bool FormTransparentColor(const QWidget* form);
vcl::TColor FormTransparentColorValue(const QWidget* form);

class TFormShadow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpread = 16;

    explicit TFormShadow(QObject* owner = nullptr);
    ~TFormShadow() override;

    virtual void SetShadowActive(bool value);
    virtual void SetTargetForm(QWidget* form);
    virtual void SetShadowOffset(int value);
    virtual void SetShadowColor(vcl::TColor value);
    virtual void SetBlurPasses(int value) { blurPasses_ = value; }

    bool ShadowActive() const { return shadowActive_; }
    bool ActiveRequested() const { return activeRequested_; }
    QWidget* TargetForm() const { return target_; }
    int ShadowOffset() const { return offset_; }
    vcl::TColor ShadowColor() const { return color_; }
    int BlurPasses() const { return blurPasses_; }
    bool TimerRunning() const { return timer_.isActive(); }
    int TimerInterval() const { return timer_.interval(); }
    bool RegionShaped() const { return regionShaped_; }
    QSize BuiltSize() const { return QSize(builtW_, builtH_); }

    // The picture handed to the window system (raw, premultiplied colours).
    const QImage& ShadowBitmap() const { return shadowBitmap_; }
    const QImage& CornerTemplate() const { return cornerTemplate_; }

    // Picture builders (public for the tests' pixel checks).
    static void BlurBitmap(QImage& bitmap, int passes);
    void BuildRectShadow(int width, int height);
    void BuildRegionShadow();
    // The form's picture into bitmap at (16, 16) inside the form's shape;
    // with a transparent colour, a mask: that colour black, the rest white.
    void PaintFormSilhouette(QImage& bitmap);
    void CopyFormPicture();
    // Constant alpha of the last presentation, 0..255.
    int SourceConstantAlpha() const { return int(constantAlpha_ * 255 + 0.5); }
    void ShowShadow(bool visible);
    // Where the shadow window goes for a form at (x, y).
    QPoint ShadowOrigin(int formX, int formY) const;
    // The form's window procedure while attached (events of the form).
    bool eventFilter(QObject* watched, QEvent* e) override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void ColourBand(QImage& img, bool templateBand);
    bool TransparentColorChanged() const;
    QRegion FormShape() const;
    void PresentShadow();
    // The form moved, was resized or shown: build when its size changed,
    // place, show. (Qt reports changes after they happen, so a shrinking
    // form is handled here too rather than before the change.)
    void FormPosChanged();
    void FormSized();
    void FormWndProc(QEvent* e);
    void StartCopyTimer();
    void ActivateTimerTick();
    void CopyTimerTick();
    void WatchdogTick();

    QPointer<QWidget> target_;
    bool shadowActive_ = false, activeRequested_ = false, needsRebuild_ = true, watching_ = false;
    bool regionShaped_ = false;
    QTimer timer_;
    enum class Stage { Activate, Copy, Watchdog } stage_ = Stage::Activate;
    int offset_ = 0, blurPasses_ = 2, builtW_ = 0, builtH_ = 0;
    vcl::TColor color_ = 0;
    vcl::TColor savedTransparentColorValue_ = 0;
    QImage shadowBitmap_, cornerTemplate_, formSnapshot_;
    QRegion formRegion_;
    double constantAlpha_ = 1.0;
};

}  // namespace kit
