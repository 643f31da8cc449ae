// Small helpers the network and database settings forms share: text
// between Qt and UTF-8, named controls and right-aligned captions.
#pragma once
#include <QLabel>
#include <QString>
#include <string>

namespace keelhub::netform {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline std::string Trimmed(const QString& s) { return s.trimmed().toStdString(); }

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

inline QLabel* Caption(const char* text, QWidget* parent, int x, int y, int w) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace keelhub::netform
