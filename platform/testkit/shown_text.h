// What a clerk reads in a label or in the hint over a widget: text that Qt
// takes as rich text is read as its plain text, markup gone. Header-only.
#pragma once
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

namespace testkit {

inline QString ShownText(const QString& text, Qt::TextFormat format) {
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

inline QString ShownText(const QLabel* label) { return ShownText(label->text(), label->textFormat()); }

// The hint that comes up when the pointer rests at `at` of the widget (for
// an item view: at a point of its viewport); empty when none comes up.
inline QString HintShown(QWidget* widget, QPoint at) {
    auto tip = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* label = qobject_cast<QLabel*>(w);
            if (label && label->objectName() == QLatin1String("qtooltip_label") && label->isVisible()) return label;
        }
        return static_cast<QLabel*>(nullptr);
    };
    // An earlier hint fades out slowly; it goes at once so it is not read.
    if (QLabel* earlier = tip()) earlier->hide();
    QHelpEvent rest(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &rest);
    QLabel* shown = tip();
    const QString text = shown ? ShownText(shown) : QString();
    if (shown) shown->hide();
    return text;
}

}  // namespace testkit
