// Small pieces the company information forms share: widget texts, a row of
// label and edit, the account service's "gateway cannot send" answer and
// the individuation values the forms read.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"

namespace keelhub {

// The account service's answer when no verification code can be sent.
inline constexpr int kSmsGatewayDown = 80412123;
// Told to the shell after the main entity's name changed: it refreshes its
// status line.
inline constexpr uint32_t kRefreshStatusBarMsg = 1344;

inline QString InfoQ(const std::string& s) { return QString::fromStdString(s); }

// A row of the tool pages: a right-aligned caption of labelWidth, the edit
// of editWidth after it, and a red "*" behind a required one.
inline QLineEdit* PageField(QWidget* page, int row, const char* caption, const char* name, bool required,
                            int labelWidth, int editWidth) {
    const int y = 56 + row * 34;
    auto* l = new QLabel(QString::fromUtf8(caption), page);
    l->setGeometry(20, y, labelWidth, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    e->setGeometry(24 + labelWidth, y, editWidth, 24);
    if (required) {
        auto* mark = new QLabel("*", page);
        mark->setStyleSheet("color: red;");
        mark->setGeometry(30 + labelWidth + editWidth, y, 10, 24);
    }
    return e;
}

// A value of the micro portal's individuation (the company view's switches).
inline std::string MicroIndividuation(const std::string& key, const std::string& def) {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    return basalt::GetSubAppIndividuationParam(mp ? mp->appCode : std::string(), key, def);
}

// The micro portal's individuation value; the portal's own without one.
inline std::string PortalIndividuation(const std::string& key, const std::string& def) {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    if (mp && !mp->appCode.empty()) return basalt::GetSubAppIndividuationParam(mp->appCode, key, def);
    return basalt::GetSysConfigParam("individuation", key, def);
}

}  // namespace keelhub
