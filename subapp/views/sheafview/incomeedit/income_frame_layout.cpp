// The grid of the income edit frames' controls.
#include "subapp/views/sheafview/incomeedit/income_frame_layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QObject>

namespace sheafview {

namespace {
// Builds captioned controls at fixed pixel positions on the owner widget, one row at a time.
// Section moves the running y position down itself, while the methods that fill a cell leave it
// alone, so several cells share a row until the caller calls NextRow. A method that makes a value
// control places its caption first and keeps a pointer to it in a dynamic property of the control,
// where CaptionOf finds it again. Captions also get a filter object that reduces their font, or
// wraps them, until the text fits.
constexpr char kCaptionProperty[] = "incomeCaptionLabel";

// A caption longer than its place (right-aligned, it would lose its first
// characters) takes a font just small enough to show whole, whenever its
// font or text is set (the skin sets the frames' fonts after they are laid
// out).
class TCaptionFit : public QObject {
public:
    // The label is the parent, so the filter is deleted with it and label_ stays valid for the
    // filter's whole life.
    explicit TCaptionFit(QLabel* label) : QObject(label), label_(label) {
        label->installEventFilter(this);
        Fit();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == label_ && (e->type() == QEvent::FontChange || e->type() == QEvent::Show ||
                            e->type() == QEvent::Resize))
            Fit();
        // False lets the label go on to handle the event itself; the filter just reacts to it.
        return false;
    }

private:
    void Fit() {
        // The setGeometry, setWordWrap and setFont calls below can send the label new Resize and
        // FontChange events, which come back here through eventFilter; without the flag Fit would
        // call itself.
        if (fitting_) return;
        fitting_ = true;
        QRect room = label_->contentsRect();
        const QFont start = label_->font();
        QFont font = start;
        // Captures font and room by reference, so each call measures the size Shrink has reached
        // by then.
        auto wide = [&] { return QFontMetrics(font).horizontalAdvance(label_->text()) > room.width(); };
        Shrink(font, wide, 7, 9);
        // Too long for one line even in the smallest font: two lines, in the
        // largest font whose lines fit the caption's place.
        const bool wrap = wide();
        if (wrap) {
            // The two lines take the row's whole height.
            if (!grown_) {
                // Done once per label: the 24 pixel caption at y_ + 3 becomes 30 pixels at y_, a
                // full row. Without the flag each later fit would add another 6 pixels.
                grown_ = true;
                label_->setGeometry(label_->geometry().adjusted(0, -3, 0, 3));
            }
            room = label_->contentsRect();
            // Back to the size before the one-line attempt, since two lines may fit in a larger
            // font than one line did.
            font = start;
            Shrink(font, [&] {
                // The 1000 pixel height leaves the wrapped text room to show its real height. The
                // width test catches a single word too long to be broken.
                const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap,
                                                                      label_->text());
                return needed.height() > room.height() || needed.width() > room.width();
            }, 6, 8);
        }
        if (label_->wordWrap() != wrap) label_->setWordWrap(wrap);
        if (font != label_->font()) label_->setFont(font);
        fitting_ = false;
    }
    template <class TooBig>
    static void Shrink(QFont& font, TooBig tooBig, double leastPoints, int leastPixels) {
        // pointSizeF() is -1 for a font set in pixels, so such a font is reduced by whole pixels
        // instead of half points. A 9 point font with a limit of 7 goes through 8.5, 8 and 7.5 and
        // stops at 7 even if the text is still too big.
        if (font.pointSizeF() > 0)
            while (tooBig() && font.pointSizeF() > leastPoints) font.setPointSizeF(font.pointSizeF() - 0.5);
        else
            while (tooBig() && font.pixelSize() > leastPixels) font.setPixelSize(font.pixelSize() - 1);
    }
    bool fitting_ = false;
    bool grown_ = false;  // the caption took the row's height for two lines
    QLabel* label_;
};
}  // namespace

QLabel* TIncomeFrameGrid::Section(const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), owner_);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setGeometry(8, y_ + 4, 300, 22);
    y_ += 26;
    return l;
}

QLabel* TIncomeFrameGrid::Caption(int column, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), owner_);
    l->setGeometry(X(column), y_ + 3, kCaptionWidth, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    new TCaptionFit(l);
    return l;
}

viewfw::TITSEdit* TIncomeFrameGrid::Money(int column, const char* name, const char* caption, bool readOnly) {
    QLabel* l = Caption(column, caption);
    auto* e = new viewfw::TITSEdit(owner_);
    e->setObjectName(QString::fromLatin1(name));
    e->SetInputStyle(viewfw::ISNumber);
    e->SetDecimalLength(2);
    e->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setGeometry(X(column) + kCaptionWidth + 2, y_ + 3, kControlWidth, 24);
    e->setReadOnly(readOnly);
    if (readOnly) e->SetSideLines(0);
    e->setProperty(kCaptionProperty, QVariant::fromValue(static_cast<QObject*>(l)));
    return e;
}

viewfw::TITSEdit* TIncomeFrameGrid::Text(int column, const char* name, const char* caption, int maxLength) {
    QLabel* l = Caption(column, caption);
    auto* e = new viewfw::TITSEdit(owner_);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    // From column 0 the edit runs from x 138 to 746, which is where the control of column 2 ends.
    e->setGeometry(X(column) + kCaptionWidth + 2, y_ + 3, kColumnWidth * 2 + kControlWidth, 24);
    e->setProperty(kCaptionProperty, QVariant::fromValue(static_cast<QObject*>(l)));
    return e;
}

viewfw::TITSComboBox* TIncomeFrameGrid::Combo(int column, const char* name, const char* caption) {
    QLabel* l = Caption(column, caption);
    auto* c = new viewfw::TITSComboBox(owner_);
    c->setObjectName(QString::fromLatin1(name));
    c->SetStyle(viewfw::csDropDownList);
    c->setGeometry(X(column) + kCaptionWidth + 2, y_ + 3, kControlWidth, 24);
    c->setProperty(kCaptionProperty, QVariant::fromValue(static_cast<QObject*>(l)));
    return c;
}

QLabel* TIncomeFrameGrid::ValueLabel(int column, const char* name, const char* caption, const char* suffix) {
    QLabel* l = Caption(column, caption);
    auto* v = new QLabel(owner_);
    v->setObjectName(QString::fromLatin1(name));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Value and suffix share the control's width: 92 pixels, a gap of 2, then 14 for the suffix,
    // 108 in all.
    v->setGeometry(X(column) + kCaptionWidth + 2, y_ + 3, kControlWidth - 16, 24);
    auto* s = new QLabel(QString::fromUtf8(suffix), owner_);
    s->setGeometry(X(column) + kCaptionWidth + kControlWidth - 12, y_ + 3, 14, 24);
    v->setProperty(kCaptionProperty, QVariant::fromValue(static_cast<QObject*>(l)));
    return v;
}

viewfw::TITSSpeedButton* TIncomeFrameGrid::DetailButton(int column, const char* name, const char* hint) {
    auto* b = new viewfw::TITSSpeedButton(owner_);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(QStringLiteral("请录入明细"));
    b->setToolTip(QString::fromUtf8(hint));
    // It takes the start of the next cell, which the frames leave empty.
    b->setGeometry(X(column) + kCaptionWidth + kControlWidth + 6, y_ + 3, 84, 24);
    return b;
}

QLabel* TIncomeFrameGrid::CaptionOf(QWidget* control) {
    // Null for a null control, and for one without the property, such as a DetailButton.
    return control ? qobject_cast<QLabel*>(control->property(kCaptionProperty).value<QObject*>()) : nullptr;
}

}  // namespace sheafview
