// The kit's bridge to the skin and the shell: Qt fonts for the configured
// Windows face names, the skin applied to a form's controls, messages to the
// shell's main window, and the window that progress displays disable.
#pragma once
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace kit {

// The family we render a configured face name with: the Chinese system
// faces ("宋体", "微软雅黑", ...) become "Noto Sans CJK SC".
QString QtFontFamily(const std::string& configuredName);
QFont MakeFont(const std::string& configuredName, int pixelSizeOrPoints, bool pixels = false, bool bold = false);
// The skin's system font (gsSysFont / giSysFontSize).
QFont SkinFont();
// Registers the kit's SetSkinSchemeCtrls with Basalt and makes the skin font
// the application's default (idempotent).
void InstallSkinHooks();
// Applies the skin's font and colours to every control of a form.
void ApplySkinToControls(QWidget* form);

// Messages to the shell's main window (DLLSendMsg / DLLSendMsgStr).
using ShellMessageSink = std::function<void(int msg, int wparam, const std::string& text)>;
void SetShellMessageSink(ShellMessageSink sink);
void SendShellMessage(int msg, int wparam = 0);
void SendShellMessageStr(int msg, const std::string& text);

// The application window (the shell's main form), disabled while progress
// bar windows show; none by default.
void SetApplicationWindow(QWidget* w);
QWidget* ApplicationWindow();

// Writes a PNG of a widget under folder (and under CORVANE_SNAPSHOT_DIR
// when set); returns the path written. A tool for tests and for looking at
// forms; the program itself takes no pictures.
std::string SaveSnapshot(QWidget* w, const std::string& folder, const std::string& name);
std::string SaveImageSnapshot(const QImage& img, const std::string& folder, const std::string& name);

}  // namespace kit
