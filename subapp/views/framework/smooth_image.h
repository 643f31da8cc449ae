// TSmoothImage: an image control that shows another image's picture
// resampled to its own size with one of the classic filters.
#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "portal/kit/plova_image.h"

namespace viewfw {

enum TDrawMethod : uint8_t { dmBox, dmTriangle, dmHermite, dmBell, dmBSpline, dmLanczos3, dmMitchell };

// The filter's support width and value.
double FilterSupport(TDrawMethod m);
double FilterValue(TDrawMethod m, double x);
// The source resampled to the size with the filter.
QImage ResampleImage(const QImage& source, QSize size, TDrawMethod method);

class TSmoothImage : public QWidget {
    Q_OBJECT
public:
    explicit TSmoothImage(QWidget* parent = nullptr);

    // The source picture and the filter. No view shows a smoothed picture
    // today; the control is kept with the framework, and these are a seam
    // for tests.
    kit::TPlovaImage* SrcImage() const { return src_; }
    void SetSrcImage(kit::TPlovaImage* image);
    TDrawMethod DrawMethod() const { return method_; }
    void SetDrawMethod(TDrawMethod m);
    // The picture painting shows (resampled when the control's size or the
    // source changed).
    const QImage& Picture() const { return picture_; }
    // How many times the picture was resampled (test seam).
    int Resamplings() const { return resamplings_; }
    // Resamples the source when the picture does not have the control's
    // size (painting runs it first).
    void Prepare();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Refresh();

    QPointer<kit::TPlovaImage> src_;
    TDrawMethod method_ = dmTriangle;
    QImage picture_;
    int resamplings_ = 0;
};

}  // namespace viewfw
