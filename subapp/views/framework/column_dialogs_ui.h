// Messages and questions of the grid's column dialogs, through the
// sub-application's user-interface service (logged when it is not there),
// and the buttons of their bottom bars.
#pragma once
#include <QString>
#include <string>

class QWidget;

namespace viewfw {

class TITSSpeedButton;

// A button of the dialogs' bottom bar, 30 high at x.
TITSSpeedButton* DialogButton(QWidget* parent, const QString& text, const char* name, int x, int width = 80);

void ColumnDialogMessage(const std::string& text);
// True when the user answers yes.
bool ColumnDialogAsk(const std::string& text);

}  // namespace viewfw
