// The program's GUI side: what the start-up areas need from a program with
// a display (window messages pumped by the Qt loop, splash, message boxes,
// the form probe, the icon) and the message loop itself, with a close
// timer for tests that run the whole program as a child process.
#pragma once
#include <QApplication>
#include <functional>

namespace svc {
class IServiceFactory;
}

namespace harrowport {

// The program's application object: an exception that escapes an event's
// handler is logged "系统异常:" with its message, and the program goes on.
class TShellApplication : public QApplication {
public:
    TShellApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
// Runs the delivery, logging what it throws as above (false then).
bool DeliverLoggingExceptions(const std::function<bool()>& deliver);

// Installs the presenters and hooks on the running QApplication.
void InstallShellGui();

// Qt's own texts in Chinese (the file dialogs' labels and buttons, the
// standard buttons), from the system's Qt translations; false when they
// are not installed (the texts stay English). Once per process.
bool InstallQtChineseTexts();

// Who closes the main window for good (its close runs the close jobs and
// ends the loop); until the main frame installs one, the loop is quit
// after the close jobs.
void SetMainWindowCloser(std::function<void()> closer);
// Closes the main window through the installed closer.
void CloseMainWindow();

// Runs the message loop until the main window closes. With the variable
// CORVANE_TEST_CLOSE_MS set (tests only), the main window is closed that
// many milliseconds after the loop started, and message boxes are
// dismissed as they appear, so an unattended run ends by itself; with
// CORVANE_TEST_CLOSE_FILE also set, it closes as soon as that file exists.
void RunShellLoop();
// Milliseconds of CORVANE_TEST_CLOSE_MS; 0 when unset.
int TestCloseDelayMs();

// Puts the Qt user-interface service and the PDF report printer over the
// service library's stand-in; the container calls it once it has loaded the
// service library.
bool RegisterShellUIService(svc::IServiceFactory* factory);

}  // namespace harrowport
