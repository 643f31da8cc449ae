// Gradient fills, block copies and background imaging of the in-house
// controls. Fills work in 16.16 fixed point on an off-screen image and paint
// one solid band per colour step, replicating a seed strip or quadrant.
#pragma once
#include <cstdint>

#include "portal/kit/plova_common.h"

class QImage;
class QWidget;

namespace kit {

enum TGradientDirection : uint8_t {
    gdDiagonalUp, gdDiagonalDown, gdHorizontalEnd, gdHorizontalCenter, gdHorizontalBox, gdVerticalEnd,
    gdVerticalCenter, gdVerticalBox, gdSquareBox, gdBigSquareBox
};

void DrawGradientFill(QPainter& canvas, TRect rect, TGradientDirection direction, TColor startColor,
                      TColor stopColor, uint8_t colorSteps);

// Kernels on the off-screen image (the "device context").
void FillLinearGradient(QImage& dc, int x, int y, int size, TColor startColor, TColor stopColor,
                        uint8_t colorSteps);
void FillBoxGradient(QImage& dc, int width, int height, int flatX, int flatY, TColor startColor,
                     TColor stopColor, uint8_t colorSteps);
void FillDiagonalGradient(QImage& dc, int width, int height, TColor startColor, TColor stopColor,
                          uint8_t colorSteps);
void DoublingFillBlit(QImage& dc, int x, int y, int width, int height, int filledWidth, int filledHeight);
void QuadrantMirrorBlit(QImage& dc, int x, int y, int width, int height);

// Picture behind a control: stretched over its client area or drawn at the
// origin (white underneath unless keepBackground).
void DrawBackgroundPicture(QWidget* control, const QImage& graphic, QPainter& dc, bool stretch,
                           bool keepBackground);
// Paints what the parent shows under the control into dc (transparency).
void CopyParentBackground(QWidget* control, QPainter& dc, bool invalidateParent);

}  // namespace kit
