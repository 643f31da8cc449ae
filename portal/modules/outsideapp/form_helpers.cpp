// Shared pieces of the outside-application windows.
#include "portal/modules/outsideapp/form_helpers.h"

#include "contracts/values/data_vo.h"
#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"

namespace keelhub {

bool AskYesNo(const std::string& text) {
    constexpr int kYes = 6;
    return basalt::InfoMsgBox(text, 4 | 0x20) == kYes;
}

std::string BagValue(portal::TDataVO* vo, const char* key) { return vo ? vo->getStringParameter(key, "") : ""; }

QPushButton* ToolButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
    auto* b = new lumaskin::TModalSpeedButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setText(QString::fromUtf8(caption));
    b->setGeometry(x, y, w, 28);
    return b;
}

}  // namespace keelhub
