// Hints that show outside text as written (see plain_text.h).
#include "portal/kit/plain_text.h"

namespace kit {

QString PlainHint(const QString& text) {
    if (text.isEmpty()) return {};
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace kit
