// Layout checks of form tests: the widgets a clerk cannot see whole because
// they stick out of the visible part of their parents at the form's size.
// Header-only.
#pragma once
#include <QAbstractScrollArea>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace testkit {

// The part of w that its ancestors up to root leave visible, in root's
// coordinates (empty when nothing of it is).
inline QRect VisibleRectIn(const QWidget* w, const QWidget* root) {
    if (w == root) return QRect(QPoint(0, 0), root->size());
    QRect visible(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        visible &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        if (p == root) break;
    }
    return visible;
}

// A line "name [x,y w×h] in parent [x,y w×h]" for each visible widget under
// root whose rectangle is not whole inside its parent's visible part. The
// contents of a scroll area scroll and are not checked; nor are widgets
// skip answers true for (with their children).
inline QStringList WidgetsCutOff(const QWidget* root, const std::function<bool(const QWidget*)>& skip = {}) {
    QStringList out;
    std::function<void(const QWidget*)> walk = [&](const QWidget* parent) {
        if (qobject_cast<const QAbstractScrollArea*>(parent)) return;
        const QRect room = VisibleRectIn(parent, root);
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<const QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(root) || (skip && skip(w))) continue;
            const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
            if (!room.contains(r)) {
                auto text = [](const QRect& q) {
                    return QStringLiteral("[%1,%2 %3x%4]").arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height());
                };
                QString name = w->objectName();
                if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
                if (const QString shown = w->property("text").toString(); !shown.isEmpty())
                    name += " \"" + shown + "\"";
                out << name + " " + text(r) + " in " + text(room);
            }
            walk(w);
        }
    };
    walk(root);
    return out;
}

// The visible siblings whose rectangles cross w's ("name [x,y w×h]"): a
// button over a caption, a link over its line.
inline QStringList OverlappedSiblings(const QWidget* w) {
    QStringList out;
    if (!w->parentWidget()) return out;
    for (QObject* o : w->parentWidget()->children()) {
        auto* other = qobject_cast<const QWidget*>(o);
        if (!other || other == w || other->isWindow() || !other->isVisibleTo(w->parentWidget())) continue;
        if (!other->geometry().intersects(w->geometry())) continue;
        const QRect q = other->geometry();
        QString name = other->objectName();
        if (name.isEmpty()) name = QString::fromLatin1(other->metaObject()->className());
        if (const QString shown = other->property("text").toString(); !shown.isEmpty()) name += " \"" + shown + "\"";
        out << name + QStringLiteral(" [%1,%2 %3x%4]").arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height());
    }
    return out;
}

}  // namespace testkit
