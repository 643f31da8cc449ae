// The single-line edit of the view modules' forms: plain text or one of
// three numeric styles (percent, number, currency) that filter keys, keep a
// numeric Value in step with the text and show it with a fixed number of
// decimals; a soft two-tone frame with an error look and bubble, and Enter
// moving on like Tab.
#pragma once
#include <optional>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/vcl/graphics.h"
#include "subapp/views/framework/control_palette.h"

namespace viewfw {

enum TInputStyle : uint8_t { ISText, ISPercent, ISNumber, IsCurrency };

enum TSideLine : uint8_t { SL_LEFT = 1, SL_RIGHT = 2, SL_TOP = 4, SL_BUTTOM = 8 };
using TSideLines = uint8_t;
constexpr TSideLines kAllSideLines = SL_LEFT | SL_RIGHT | SL_TOP | SL_BUTTOM;

using TNotifyEvent = std::function<void(QObject* sender)>;

// The text a numeric style shows for a value: decimals fixed, no thousands
// separators; decorated adds "%" (percent) or a leading "￥" (currency).
QString FormatInputValue(double value, int decimals, TInputStyle style, bool decorated);
// The number a numeric style's text holds: empty is 0, a trailing "%" or a
// leading "￥" is dropped; false when the rest is no number.
bool ParseInputValue(const QString& text, TInputStyle style, double& value);

class TITSEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TITSEdit(QWidget* parent = nullptr);
    ~TITSEdit() override;

    vcl::TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(vcl::TColor c);
    vcl::TColor DisableColor() const { return disableColor_; }
    void SetDisableColor(vcl::TColor c);
    vcl::TColor UnfocusedColor() const { return unfocusedColor_; }
    void SetUnfocusedColor(vcl::TColor c);
    // The colour of the text while the edit is enabled.
    vcl::TColor FontColor() const { return fontColor_; }
    void SetFontColor(vcl::TColor c);

    TInputStyle InputStyle() const { return inputStyle_; }
    void SetInputStyle(TInputStyle s);
    int DecimalLength() const { return decimalLength_; }
    void SetDecimalLength(int n);
    double Value() const { return value_; }
    void SetValue(double v);
    Qt::Alignment TextAlignment() const { return alignment(); }
    void SetTextAlignment(Qt::Alignment a) { setAlignment(a); }
    TSideLines SideLines() const { return sideLines_; }
    void SetSideLines(TSideLines s);
    bool TabOnEnter() const { return tabOnEnter_; }
    void SetTabOnEnter(bool v) { tabOnEnter_ = v; }
    THintType CustomedHintType() const { return hint_.Type(); }
    void SetCustomedHintType(THintType t);
    QString CustomedHintText() const { return hint_.Text(); }
    void SetCustomedHintText(const QString& t);
    const std::string& ExtraTag() const { return extraTag_; }
    void SetExtraTag(const std::string& t) { extraTag_ = t; }

    // The background colour the edit asks for (window colour, or the
    // disabled and read-only grey).
    vcl::TColor Color() const { return color_; }
    // A fill of the edit's own (a field no one types into in its form's
    // colour), kept whether the edit is enabled, disabled or read-only.
    void SetColor(vcl::TColor c);
    bool Hot() const { return hot_; }
    bool ErrorLook() const { return hint_.IsError(); }
    TControlMsgHint* MsgHint() const { return hint_.Bubble(); }
    // The edit as it paints, frame included.
    QImage Render();
    // How many times the edit asked to be repainted (test seam).
    int RepaintRequests() const { return repaints_; }

    TNotifyEvent OnMouseMoveIn, OnMouseMoveOut;
    // The focus came from, or went to, another control (not a window switch).
    TNotifyEvent OnEnter, OnExit;
    // Sees every typed character first; clearing it swallows the key.
    std::function<void(QObject* sender, QChar& key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

    void Repaint();
    void ApplyColors();
    // Shows the error bubble when a message is attached (focus gained).
    virtual void ShowErrorBubble();
    bool IsNumeric() const { return inputStyle_ != ISText; }

private:
    void TextEdited();   // every change of the text
    // The text once piece replaced the selection or went in at the caret.
    QString TextAfterTyping(const QString& piece) const;
    // Whether a numeric text holds digits and one point with no more
    // decimals than the field shows.
    bool AdmitsNumber(const QString& candidate) const;
    void PasteNumber(QClipboard::Mode mode = QClipboard::Clipboard);
    void PaintFrame(QPainter& p);

    vcl::TColor borderColor_ = 0xD8D3D1, disableColor_ = 0xE8E4E3, unfocusedColor_ = 0xD8D3D1;
    vcl::TColor color_ = vcl::clWindow;
    std::optional<vcl::TColor> ownColor_;
    vcl::TColor fontColor_ = kFilledText;
    TInputStyle inputStyle_ = ISText;
    int decimalLength_ = 0;
    double value_ = 0;
    TSideLines sideLines_ = kAllSideLines;
    bool tabOnEnter_ = true;
    TCustomedHint hint_;
    std::string extraTag_;
    bool hot_ = false, selectAllDone_ = false;
    bool away_ = false;   // the focus went to another window or a pop-up
    int repaints_ = 0;
};

}  // namespace viewfw
