// Resampling with the classic filters (box to Mitchell), separable: rows
// first, then columns; a shrink widens each filter by the scale so every
// source pixel counts.
#include "subapp/views/framework/smooth_image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace viewfw {

namespace {

// Resamples pictures with a chosen filter and shows the result in a control. Contributions turns
// FilterSupport and FilterValue into a list of weighted source pixels for each target index, and
// ResampleImage applies such lists first along the rows and then along the columns. TSmoothImage
// keeps the last result: its setters only mark it stale, and painting calls Prepare, which
// resamples when the sizes differ.
double Sinc(double x) {
    if (x == 0) return 1;
    x *= M_PI;
    return std::sin(x) / x;
}

struct TContribution {
    int pixel;
    double weight;
};

// For each target index, the source indexes and weights.
std::vector<std::vector<TContribution>> Contributions(int srcSize, int dstSize, TDrawMethod m) {
    std::vector<std::vector<TContribution>> out(static_cast<size_t>(dstSize));
    const double scale = double(dstSize) / srcSize;
    const double support = FilterSupport(m);
    const double width = scale < 1 ? support / scale : support;
    const double fscale = scale < 1 ? scale : 1.0;
    for (int i = 0; i < dstSize; ++i) {
        // Pixel centers lie at half positions, so the target center is mapped rather than its left
        // edge; this keeps the result from shifting.
        const double center = (i + 0.5) / scale - 0.5;
        const int left = static_cast<int>(std::floor(center - width));
        const int right = static_cast<int>(std::ceil(center + width));
        double sum = 0;
        auto& list = out[size_t(i)];
        for (int j = left; j <= right; ++j) {
            const double w = FilterValue(m, (center - j) * fscale) * fscale;
            if (w == 0) continue;
            // Indexes past an edge fall on the edge pixel, which may therefore appear several
            // times in one list, and its weights add up.
            list.push_back({std::clamp(j, 0, srcSize - 1), w});
            sum += w;
        }
        // With no weight at all the nearest source pixel is taken, which also keeps the division
        // below from dividing by zero.
        if (list.empty()) {
            list.push_back({std::clamp(static_cast<int>(std::lround(center)), 0, srcSize - 1), 1.0});
            sum = 1;
        }
        // Weights are scaled to a sum of 1 so that an even area keeps its brightness.
        for (auto& c : list) c.weight /= sum;
    }
    return out;
}

// dmLanczos3 and dmMitchell have negative weights, so a sum can leave 0..255 near hard edges and
// would wrap in a byte.
uint8_t Clamp255(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// The distance from the center beyond which FilterValue is 0. The two must change together, as
// Contributions looks no further than this.
double FilterSupport(TDrawMethod m) {
    switch (m) {
    case dmBox: return 0.5;
    case dmTriangle: return 1;
    case dmHermite: return 1;
    case dmBell: return 1.5;
    case dmBSpline: return 2;
    case dmLanczos3: return 3;
    case dmMitchell: return 2;
    }
    return 1;
}

double FilterValue(TDrawMethod m, double x) {
    const double ax = std::abs(x);
    switch (m) {
    case dmBox:
        // Open on one side, so a source pixel exactly between two targets counts for one of them
        // and not for both.
        return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0;
    case dmTriangle:
        return ax < 1 ? 1 - ax : 0;
    case dmHermite:
        return ax < 1 ? (2 * ax - 3) * ax * ax + 1 : 0;
    case dmBell:
        // The pieces meet without a step: at 0.5 both give 0.5.
        if (ax < 0.5) return 0.75 - ax * ax;
        if (ax < 1.5) return 0.5 * (ax - 1.5) * (ax - 1.5);
        return 0;
    case dmBSpline:
        if (ax < 1) return 0.5 * ax * ax * ax - ax * ax + 2.0 / 3.0;
        if (ax < 2) return (2 - ax) * (2 - ax) * (2 - ax) / 6.0;
        return 0;
    case dmLanczos3:
        return ax < 3 ? Sinc(ax) * Sinc(ax / 3) : 0;
    case dmMitchell: {
        // With these constants both pieces give 1/18 at a distance of 1.
        constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
        const double x2 = ax * ax, x3 = x2 * ax;
        if (ax < 1) return ((12 - 9 * B - 6 * C) * x3 + (-18 + 12 * B + 6 * C) * x2 + (6 - 2 * B)) / 6;
        if (ax < 2) return ((-B - 6 * C) * x3 + (6 * B + 30 * C) * x2 + (-12 * B - 48 * C) * ax + (8 * B + 24 * C)) / 6;
        return 0;
    }
    }
    return 0;
}

QImage ResampleImage(const QImage& source, QSize size, TDrawMethod method) {
    if (source.isNull() || size.width() <= 0 || size.height() <= 0) return {};
    // A fixed 32-bit format is needed because the loops read and write scan lines as QRgb.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
    // Rows: sw x sh -> dw x sh, as doubles per channel.
    const auto cx = Contributions(sw, dw, method);
    // The middle result stays in unrounded doubles, so rounding and clamping happen once, at the
    // end.
    std::vector<double> mid(size_t(dw) * size_t(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < dw; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (const auto& c : cx[size_t(x)]) {
                const QRgb p = row[c.pixel];
                a += qAlpha(p) * c.weight;
                r += qRed(p) * c.weight;
                g += qGreen(p) * c.weight;
                b += qBlue(p) * c.weight;
            }
            double* o = &mid[(size_t(y) * dw + x) * 4];
            o[0] = a, o[1] = r, o[2] = g, o[3] = b;
        }
    }
    // Columns: dw x sh -> dw x dh.
    const auto cy = Contributions(sh, dh, method);
    QImage out(dw, dh, QImage::Format_ARGB32);
    for (int y = 0; y < dh; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (const auto& c : cy[size_t(y)]) {
                const double* i = &mid[(size_t(c.pixel) * dw + x) * 4];
                a += i[0] * c.weight;
                r += i[1] * c.weight;
                g += i[2] * c.weight;
                b += i[3] * c.weight;
            }
            row[x] = qRgba(Clamp255(r), Clamp255(g), Clamp255(b), Clamp255(a));
        }
    }
    return out;
}

TSmoothImage::TSmoothImage(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("SmoothImage")); }

void TSmoothImage::SetSrcImage(kit::TPlovaImage* image) {
    if (src_ == image) return;
    src_ = image;
    Refresh();
}

void TSmoothImage::SetDrawMethod(TDrawMethod m) {
    if (method_ == m) return;
    method_ = m;
    Refresh();
}

// Keeps the old picture but spoils its size, because Prepare compares sizes only. A null picture
// needs no such step.
void TSmoothImage::Refresh() {
    // A picture one pixel off the control's size is resampled at the next paint.
    if (!picture_.isNull()) picture_ = picture_.copy(0, 0, picture_.width() + 1, picture_.height());
    update();
}

void TSmoothImage::Prepare() {
    if (!src_ || src_->Picture().isNull() || src_->Picture().width() <= 0 || src_->Picture().height() <= 0) return;
    // At 4 pixels or less in either direction the last picture is kept.
    if (width() <= 4 || height() <= 4) return;
    if (picture_.size() == size()) return;
    picture_ = ResampleImage(src_->Picture(), size(), method_);
    ++resamplings_;
}

void TSmoothImage::paintEvent(QPaintEvent*) {
    Prepare();
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

}  // namespace viewfw
