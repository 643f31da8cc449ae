// The input method shared between the fields of the views: entering an ITS
// edit or combo box gives it the mode and name the user had in the last
// field (kept by the global services), leaving stores its own back, so the
// choice follows the user from field to field and window to window. Qt picks
// the system's input method per window, so the mode and name travel as the
// control's properties "ImeMode" and "ImeName" for whoever honours them.
#pragma once
#include <QString>
#include <cstdint>

class QWidget;

namespace viewfw {

// Input-method modes as stored (the original's TImeMode order).
enum TImeMode : uint8_t { imDisable = 0, imClose = 1, imOpen = 2, imDontCare = 3, imChinese = 9 };

uint8_t ControlImeMode(const QWidget* control);
QString ControlImeName(const QWidget* control);
void SetControlIme(QWidget* control, uint8_t mode, const QString& name);

// The two shared handlers (also callable by a form that replaced them).
void SharedImeEnter(QWidget* control);
void SharedImeExit(QWidget* control);

// Gives every TITSEdit and TITSComboBox the owner owns whose OnEnter is
// empty the shared handlers; a control with an OnEnter of its own keeps its
// handlers and stays out of the sharing. Once per control.
void InstallSharedIme(QWidget* owner);

}  // namespace viewfw
