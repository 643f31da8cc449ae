// The custom hint window of the views: a rounded box with a pointer to the
// control, drawn anti-aliased, its text broken into lines of at most 54 GBK
// bytes, in the colours and fonts a hidden settings form keeps. While custom
// hints are on, the application's tool tips show in it.
#pragma once
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

namespace viewfw {

// The hidden form whose labels carry the hint's fonts and colours and whose
// edits carry its times (milliseconds).
class Tfrm_GSDKDJHint : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_GSDKDJHint(QWidget* owner = nullptr);
    QLabel* lbl_Font;
    QLabel* lbl_BorderColor;
    QLabel* lbl_BgkColor;
    QLabel* lbl_ng_Font;
    QLabel* lbl_ng_BorderColor;
    QLabel* lbl_ng_BgkColor;
    QLineEdit* edt_HintPause;
    QLineEdit* edt_HHPause;
    // A label's font colour (how the form keeps its colours).
    static vcl::TColor FontColorOf(const QLabel* l);
};

// The layout of one hint text: its lines, width and height, measured with
// the unit "中" (w by h) and a text-width function.
struct THintLayout {
    std::vector<std::string> lines;   // UTF-8
    int width = 0, height = 0;
};
// A line feed ends a line and is not drawn; a line longer than 54 GBK bytes
// is broken after 54 bytes (53 when the 54th starts a double-byte
// character).
THintLayout LayoutHintText(const std::string& utf8, int unitWidth, int unitHeight,
                           const std::function<int(const std::string&)>& textWidth);

// Where a hint box goes for a proposed point: centred on x, below with the
// pointer on top, or above the point with the pointer at the bottom when it
// would end below the desktop.
struct THintPlacement {
    QRect box;
    bool pointerOnTop = true;
    int textTop = 24;
};
THintPlacement PlaceHint(QPoint proposed, QSize box, const QRect& desktop);

// The outline of the box (pointer style 0 on top, 3 at the bottom).
QImage DrawHintBubble(const THintLayout& layout, bool pointerOnTop, bool taxManagement, const QFont& font,
                      vcl::TColor borderColor, vcl::TColor fillColor);

class TCustomHint : public QWidget {
    Q_OBJECT
public:
    explicit TCustomHint(QWidget* parent = nullptr);
    ~TCustomHint() override;

    // On: hints off, the custom hint becomes the application's tool tip
    // window, hints on again. Off: hints off and the custom class cleared.
    static void SetAppHintClass(bool on);
    // Whether the custom hint is the tool tip window now; a seam for tests,
    // the program only switches it.
    static bool CustomHintsOn();
    // The application's hint times the settings gave (milliseconds).
    static int HintPause();
    static int HintHidePause();

    // Shows the text for a control at the proposed point (screen); the box
    // carries what lies behind it, from the window under (the control's).
    void ActivateHint(QPoint proposed, const QString& text, QWidget* under = nullptr);
    void HideHint();
    bool PointerOnTop() const { return pointerOnTop_; }
    const QImage& Bitmap() const { return bitmap_; }
    // What the window shows: the bitmap over what lies behind it.
    const QImage& Shown() const { return shown_; }
    Tfrm_GSDKDJHint* Settings() const { return settings_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tfrm_GSDKDJHint* settings_;
    class QTimer* hideTimer_;
    QImage bitmap_, shown_;
    bool pointerOnTop_ = true;
};

}  // namespace viewfw
