// The wizard's step band.
#include "subapp/views/rosterdeck/procedure_flow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <exception>

#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"

namespace rosterdeck {
namespace {

QFont NumberFont() { return kit::MakeFont("微软雅黑", 36); }
QFont CaptionFont() { return kit::MakeFont("微软雅黑", 16); }
QColor ToQ(TFlowColor c) { return QColor(c.r, c.g, c.b); }

}  // namespace

TProcedureFlow::TProcedureFlow(uint8_t stepCount, QStringList captions)
    : steps_(stepCount), captions_(std::move(captions)) {}

TFlowShapes TProcedureFlow::Shapes(unsigned current, int width) const {
    TFlowShapes s;
    const int n = steps_;
    const int R = GetRingRadius(), r = GetInnerRadius(), end = GetEndBarLength(), link = GetLinkLength();
    const int t = kBarThickness;
    int c = current == 0 ? 1 : (static_cast<int>(current) > n ? n : static_cast<int>(current));
    s.current = c;
    // Centred in the area; a narrower area cuts the band on both sides.
    int64_t band = 2LL * end + 2LL * R * n + static_cast<int64_t>(link) * (n - 1);
    s.originX = static_cast<double>(static_cast<int64_t>(width) - band) / 2.0;
    const double oy = kOriginY + kTopMargin;
    s.bars.push_back({QRectF(s.originX, oy, end, t), c == 1 ? GetNearBarColor() : GetFarBarColor()});
    double x = s.originX + end;
    const double y = oy + t / 2.0;
    QFontMetricsF metrics(CaptionFont());
    for (int i = 0; i < n; ++i) {
        const bool active = i == c - 1;
        TFlowShapes::Ring ring;
        ring.outer = QRectF(x, y - R, 2.0 * R, 2.0 * R);
        ring.inner = QRectF(x + R - r, y - r, 2.0 * r, 2.0 * r);
        ring.color = active ? GetActiveColor() : GetIdleColor();
        ring.number = QString::number(i + 1);
        x += 2.0 * R;
        if (i < captions_.size()) {
            ring.caption = captions_[i];
            QSizeF size = metrics.size(0, ring.caption);
            ring.captionRect = QRectF(x + R - size.width() / 2.0 - 60, y + R - size.height() / 2.0 + 20,
                                      size.width() + 5, size.height() + 5);
        }
        s.rings.push_back(ring);
        if (i < n - 1) {
            bool near = i == c - 1 || i == c - 2;
            s.bars.push_back({QRectF(x, y - t / 2.0, link, t), near ? GetNearBarColor() : GetFarBarColor()});
            x += link;
        }
    }
    s.bars.push_back({QRectF(x, y - t / 2.0, end, t), c == n ? GetNearBarColor() : GetFarBarColor()});
    return s;
}

void TProcedureFlow::LocateFlow(QPaintDevice* device, unsigned current, int width, int height) {
    svcbase::MethodTrace trace("TProcedureFlow.LocateFlow");
    try {
        if (!device || steps_ == 0) return;
        TFlowShapes s = Shapes(current, width);
        originX_ = s.originX;
        QPainter p(device);
        p.fillRect(QRect(0, 0, width, height), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::NoPen);
        for (auto& bar : s.bars) p.fillRect(bar.rect, ToQ(bar.color));
        QFont number = NumberFont(), caption = CaptionFont();
        for (auto& ring : s.rings) {
            // Two circles in the alternate fill mode make the ring.
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.addEllipse(ring.outer);
            path.addEllipse(ring.inner);
            p.fillPath(path, ToQ(ring.color));
            p.setPen(ToQ(ring.color));
            p.setFont(number);
            p.drawText(ring.inner, Qt::AlignCenter, ring.number);
            if (!ring.caption.isEmpty()) {
                p.setFont(caption);
                p.drawText(ring.captionRect, Qt::AlignCenter, ring.caption);
            }
            p.setPen(Qt::NoPen);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TProcedureFlow.LocateFlow]") + e.what());
    }
}

}  // namespace rosterdeck
