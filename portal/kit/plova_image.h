// Image control with an optional one-pixel border drawn into its picture
// and a height that can follow the picture while the width stays fixed.
#pragma once
#include <QImage>
#include <QWidget>

#include "platform/vcl/graphics.h"

namespace kit {

class TPlovaImage : public QWidget {
    Q_OBJECT
public:
    explicit TPlovaImage(QWidget* parent = nullptr);

    // The picture; only a bitmap picture can take the border.
    void SetPicture(const QImage& img, bool isBitmap = true);
    const QImage& Picture() const { return picture_; }
    bool HasBoder() const { return hasBoder_; }
    void SetHasBoder(bool v);
    bool AutoHighth() const { return autoHighth_; }
    void SetAutoHighth(bool v);
    int Highth() const { return highth_; }
    void SetHighth(int v);
    vcl::TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(vcl::TColor v) {
        borderColor_ = v;
        update();
    }
    bool Loading = false;
    // Draws the border into the picture (nothing for a hidden control or a
    // picture that is not a bitmap).
    void BorderStep();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    bool isBitmap_ = true, hasBoder_ = false, autoHighth_ = false, autoSize_ = false;
    int highth_ = 0;
    vcl::TColor borderColor_ = 0;
};

}  // namespace kit
