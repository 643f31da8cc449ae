// The splash window of the start-up: a borderless box with the product name,
// the current status text and a moving progress band, shown by SplashStatus
// and closed by CloseSplash once InstallSplashForm has made it the presenter.
#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace harrowport {

class Tfrm_PngSplashStatus : public QWidget {
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 160;
    static constexpr int kBarHeight = 6;
    static constexpr int kBandWidth = 120;
    static constexpr QRgb kBorderColor = 0xFF2D7FD2;
    static constexpr QRgb kBackColor = 0xFFFFFFFF;
    static constexpr QRgb kTrackColor = 0xFFE3E8EE;
    static constexpr QRgb kBandColor = 0xFF2D7FD2;

    explicit Tfrm_PngSplashStatus(QWidget* parent = nullptr);

    void SetStatusText(const QString& text);
    QString StatusText() const { return text_; }
    // Band offset within the bar; the timer moves it.
    void SetBandPosition(int x);
    int BandPosition() const { return band_; }

    // Where the parts are drawn, in widget pixels.
    static QRect TextRect();
    static QRect BarRect();
    // The text as laid out: elided to the text area's width.
    QString LaidOutText() const;
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    int band_ = 0;
    QTimer timer_;
};

// Makes the splash form the presenter of SplashStatus and CloseSplash (on
// the GUI thread), also of the runtime library's SplashStatus and
// CloseSplash that the modules call; the form is created on the first
// status and deleted on close.
void InstallSplashForm();
// Where the splash stands centred: the main window while it shows, else the
// primary screen's work area.
QRect SplashAnchor();
// The form shown now; null when closed. A seam only tests need: the modules
// reach the form through the runtime's splash calls.
Tfrm_PngSplashStatus* CurrentSplashForm();

}  // namespace harrowport
