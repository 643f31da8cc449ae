// Small pieces the outside-application windows share: the yes/no question,
// a value of the operator's or company's bag and the skinned tool button.
#pragma once
#include <QPushButton>
#include <QWidget>
#include <string>

namespace portal {
class TDataVO;
}

namespace keelhub {

// Yes/no question in the portal's message box; true on yes.
bool AskYesNo(const std::string& text);
std::string BagValue(portal::TDataVO* vo, const char* key);
QPushButton* ToolButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w);

}  // namespace keelhub
