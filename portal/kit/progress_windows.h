// Progress displays that the caller drives step by step on the GUI thread:
// the stay-on-top bar window (custompbar::TProcBar), the borderless
// download bar (progressbar::TProcBar) and the process-wide progress pie.
#pragma once
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "portal/kit/custom_dlg_new.h"

namespace kit {

class Tfrm_Pbar : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_Pbar(QWidget* owner = nullptr);
    QLabel* lbTitle;
    QLabel* lbpromt;
    QProgressBar* PBar;
    // The window manager's requests to close (its Alt+F4) are refused until
    // the driver ends (this call); the program's own closes are not.
    void LetDriverClose() { driverCloses_ = true; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool driverCloses_ = false;
};

class Tfrm_ProgressBar : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_ProgressBar(QWidget* owner = nullptr);
    QLabel* Label1;
    QProgressBar* PBar;
    // "取消": the clerk's way to stop what the bar shows.
    QPushButton* btnCancel;
    std::function<void(QObject*)> FOnCancel;
    // The published cancel handler: raises the event and closes.
    void CancelClick();
};

// Update throttling shared by both drivers: the first call always updates,
// then one call in Interval - 1.
struct TProcBarThrottle {
    int Counter = 0, Interval = 1;
    bool Tick() {
        ++Counter;
        if (Counter >= 2 && Counter < Interval) return false;
        Counter = 1;
        return true;
    }
};

namespace custompbar {
class TProcBar {
public:
    TProcBar(const std::string& caption, const std::string& title);
    ~TProcBar();
    void Start(int max, int min);
    void Step(const std::string& prompt, int position, const std::string& title);
    Tfrm_Pbar* Form() const { return form_; }
    int Interval() const { return throttle_.Interval; }
    int Updates() const { return updates_; }

private:
    TProcBarThrottle throttle_;
    Tfrm_Pbar* form_;
    int updates_ = 0;
};
}  // namespace custompbar

namespace progressbar {
class TProcBar {
public:
    // The bar stands above owner's window (the application window when
    // none) and is modal, so it shows over the window that started the
    // work and its cancel button is the one control that acts meanwhile.
    TProcBar(const std::string& caption, const std::string& extra, QWidget* owner = nullptr);
    ~TProcBar();
    void Start(int max, int min);
    void SetPrompt(const std::string& text);
    void SetOnCancel(std::function<void(QObject*)> ev);
    void Step(const std::string& prompt, int position, const std::string& title);
    Tfrm_ProgressBar* Form() const { return form_; }
    int Interval() const { return throttle_.Interval; }

private:
    TProcBarThrottle throttle_;
    Tfrm_ProgressBar* form_;
};
}  // namespace progressbar

// Borderless, per-pixel transparent progress pie.
class TfrmProgressCake : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProgressCake(QWidget* parent = nullptr);
    int Percent() const { return percent_; }
    void SetPercent(int p);
    QString Message() const { return message_; }
    void SetMessage(const QString& m);
    int Diameter = 200;
    QString ImageFile;
    int PercentFontSize = 60;
    QString Suffix = QStringLiteral("%");
    QString Prefix;
    QPointer<QWidget> OwnerControl;
    int MessageFontSize = 16;
    bool Draggable = false;
    // The filled arc's gradient (first to second), the start knob's inner
    // circle (second) and the end knob (third); drawn at the next layer.
    QColor FirstColour{100, 200, 50}, SecondColour{65, 186, 99}, ThirdColour{25, 212, 32};
    // The message on a dark rounded box in white (only when there is one).
    bool MessageBackdrop = false;
    // How many layers were drawn (a percent or message set again to the
    // same value draws none).
    int LayerPaints() const { return layerPaints_; }
    QRectF BackdropRect() const { return backdropRect_; }

    // Draws the layer (picture, ring, knobs, texts) at the window's size.
    void PaintLayered(const QString& imageFile, int alphaPercent);
    const QImage& Layer() const { return layer_; }
    // Where the last layer put the percentage and each line of the message.
    QRectF PercentTextRect() const { return percentRect_; }
    const std::vector<QRectF>& MessageLineRects() const { return messageLines_; }
    // Hit test: with Draggable the client area drags like a title bar.
    int HitTest(QPoint pos) const;
    // What the cake covers, as a display that cannot blend needs it drawn
    // under the pie: the covered part of the window below, on its colour.
    QImage CoveredPicture() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    int percent_ = 0;
    QString message_;
    QImage layer_;
    QImage covered_;   // drawn under the layer where the display cannot blend
    double constantAlpha_ = 1.0;
    QRectF percentRect_;
    std::vector<QRectF> messageLines_;
    QRectF backdropRect_;
    int layerPaints_ = 0;
};

TfrmProgressCake* GetProgressCake();
// The process-wide pie for a caller without a window of its own: the other
// tax software page shows a device run on it. The cloud runs show theirs
// through the cloud area's own cake (one per run).
void ShowProgressCake(QWidget* ownerControl);
void SetProgressCake(int percent, const std::string& message);
void HideProgressCake(bool enableOwner);

}  // namespace kit
