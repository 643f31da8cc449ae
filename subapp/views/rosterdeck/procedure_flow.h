// The step band of the registration wizard: one numbered ring per step,
// joined by bars, the current step in orange with its caption under it and
// the two bars beside it in a light orange. TProcedureFlow computes the band
// (FlowShapes, plain geometry) and paints it into a picture.
#pragma once
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace rosterdeck {

struct TFlowColor {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TFlowColor& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The shapes of one drawing, in the order they are painted.
struct TFlowShapes {
    struct Bar {
        QRectF rect;
        TFlowColor color;
    };
    struct Ring {
        QRectF outer, inner;   // the ring lies between the two circles
        TFlowColor color;
        QString number;
        QString caption;       // "" when the step has no caption
        QRectF captionRect;    // where the caption is centred
    };
    double originX = 0;
    std::vector<Bar> bars;     // leading bar, links, trailing bar
    std::vector<Ring> rings;
    int current = 1;           // the step drawn as current (1-based)
};

class IProcedureFlow {
public:
    virtual ~IProcedureFlow() = default;
    virtual void Init() = 0;
    virtual int GetEndBarLength() const = 0;
    virtual int GetLinkLength() const = 0;
    virtual int GetRingRadius() const = 0;
    virtual int GetInnerRadius() const = 0;
    virtual TFlowColor GetNearBarColor() const = 0;
    virtual TFlowColor GetFarBarColor() const = 0;
    virtual TFlowColor GetActiveColor() const = 0;
    virtual TFlowColor GetIdleColor() const = 0;
    // Draws the whole band from scratch on a white surface of that size;
    // current counts from 1 (0 is step 1, beyond the count is the last).
    virtual void LocateFlow(QPaintDevice* device, unsigned current, int width, int height) = 0;
};

class TProcedureFlow final : public IProcedureFlow {
public:
    TProcedureFlow(uint8_t stepCount, QStringList captions);

    void Init() override {}
    int GetEndBarLength() const override { return 50; }
    int GetLinkLength() const override { return 100; }
    int GetRingRadius() const override { return 30; }
    int GetInnerRadius() const override { return 25; }
    TFlowColor GetNearBarColor() const override { return {255, 232, 207}; }
    TFlowColor GetFarBarColor() const override { return {207, 207, 207}; }
    TFlowColor GetActiveColor() const override { return {255, 132, 0}; }
    TFlowColor GetIdleColor() const override { return {225, 225, 225}; }
    void LocateFlow(QPaintDevice* device, unsigned current, int width, int height) override;

    // The band for a drawing area of that width (captions measured in the
    // caption font). Keeps nothing.
    TFlowShapes Shapes(unsigned current, int width) const;

    int StepCount() const { return steps_; }
    double OriginX() const { return originX_; }
    static constexpr double kOriginY = 20.0;
    // The rings reach 7 pixels above the bars' top, more than the origin
    // leaves above the picture; the band is drawn that much lower.
    static constexpr double kTopMargin = 10.0;
    static constexpr int kBarThickness = 6;

private:
    uint8_t steps_;
    QStringList captions_;
    double originX_ = 40.0;
};

}  // namespace rosterdeck
