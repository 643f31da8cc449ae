// The program's GUI side.
#include "portal/shell/app/shell_gui.h"
#include "portal/shell/app/cloud_wiring.h"
#include "portal/shell/app/mainframe_wiring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "contracts/portal/tavrin_device.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/hostui/file_dialog_texts.h"
#include "platform/hostui/window_position_sync.h"
#include "platform/hostui/qt_ui_service.h"
#include "platform/hostui/wait_dialog.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/reportkit/pdf_printer.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "platform/vcl/controls.h"
#include "portal/kit/kit_message_presenter.h"
#include "portal/kit/msg_dlg.h"
#include "portal/shell/app/program_entry.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/app/widget_probe.h"
#include "portal/shell/bridge/app_compent_mgr.h"
#include "portal/shell/cloud/cloud_runs.h"
#include "portal/shell/cloud/forms/cloud_conflict_dlg.h"
#include "portal/shell/cloud/forms/cloud_progress_cake.h"
#include "portal/shell/cloud/progress_view.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/deploy/deploy_tavrin_store.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/main_frame.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/splash/qt_form_probe.h"
#include "portal/shell/splash/splash_form.h"
#include "portal/shell/webgate/web_gate.h"
#include "portal/shell/upkeep/close_jobs.h"
#include "portal/shell/upkeep/orvix_io_dll.h"

namespace harrowport {
namespace {

std::mutex g_guiMutex;
std::function<void()> g_guiCloser;
std::atomic<bool> g_guiLoopRunning{false};

constexpr int kGuiMbIconInformation = 0x40;
constexpr int kGuiMbYesNoQuestion = 0x24;
constexpr int kGuiIdYes = 6;

void GuiDefaultClose() {
    RunMainFormCloseJobs();
    QCoreApplication::quit();
}

// Closes the modal box in front, as an unattended test run needs.
void GuiDismissModal() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        LogDebugText(std::string("Harrowport.TestDismiss:") + modal->metaObject()->className());
        modal->close();
    }
}

}  // namespace

int TestCloseDelayMs() {
    const char* v = std::getenv("CORVANE_TEST_CLOSE_MS");
    if (!v || !*v) return 0;
    return std::max(0, std::atoi(v));
}

bool InstallQtChineseTexts() {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

bool DeliverLoggingExceptions(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const std::exception& e) {
        LogDebugText(std::string("系统异常:") + e.what());
    } catch (...) {
        LogDebugText("系统异常:");
    }
    return false;
}

bool TShellApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverLoggingExceptions([&] { return QApplication::notify(receiver, event); });
}

void InstallShellGui() {
    // The clerk's dialogs of Qt itself (choosing a file) speak Chinese, their
    // file list's types and dates too.
    InstallQtChineseTexts();
    hostui::InstallChineseFileDialogs();
    // Pop-ups and drop-downs open where their window really shows, also
    // under a window manager that reparents it.
    hostui::InstallWindowPositionSync();
    // The loop ends through the main window's close sequence only, not when a
    // splash or message box happens to be the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    // Window messages of this process run on the Qt loop's thread.
    InstallQtMessagePump();
    // Exchanges with servers wait off the window's thread, with a cancel.
    hostui::InstallWaitRunner();
    InstallSplashForm();
    // The cloud runs show their progress on the progress cake.
    cloud::InstallCloudForms();
    // A store request any window starts waits off the window thread, the
    // windows drawing meanwhile and their input held.
    cloud::SetQuietStoreWait(true);
    // The cloud checks ask through the cloud windows.
    WireCloudDialogs();
    // The runs' conflict questions and the exit backup's retry.
    ::cloud::SetRunConflictDialog(&cloud::ShowConflictDialog);
    InstallQtFormListProbe();
    kit::RegisterMessagePresenter();
    // Texts that modules and the container hand to the runtime's information
    // box reach the user as a message box too.
    basalt::SetTextMessagePresenter([](const std::string& text, int style) { return kit::ShowMessageBox(text, style); });
    basalt::SetCaptionMessagePresenter([](const std::string& text, const std::string& caption, int style) {
        return kit::ShowMessageBox(text, style, caption);
    });
    // Messages with a detail pane: the shell's rich-text and HTML forms.
    webgate::RegisterMessageDialogClasses();
    basalt::SetDetailMessagePresenter([](const std::string& text, const std::string& detail, int kind, int style) {
        int answer = 0;
        vcl::RunOnMainThread([&] { answer = kit::ShowDetailMessage(text, detail, kind, style); }, true);
        return answer;
    });
    SetInfoMsgBoxPresenter([](const std::string& text) { kit::ShowMessageBox(text, kGuiMbIconInformation); });
    // The clerk is told before a sub-application's database is repaired.
    SetRepairNotice([](const std::string& text) { kit::ShowMessageBox(text, kGuiMbIconInformation); });
    SetConfirmMsgBoxPresenter(
        [](const std::string& text) { return kit::ShowMessageBox(text, kGuiMbYesNoQuestion) == kGuiIdYes ? 1 : 0; });
    SetAppIconSink([](const std::string& file) {
        QIcon icon(QString::fromStdString(file));
        if (icon.isNull()) return;
        QApplication::setWindowIcon(icon);
    });
    TCloseJobsEnv env;
    env.isSilenceMode = [] { return basalt::GetMainFrameDataVO()->getStringParameter("DLCS_silence", "") == "1"; };
    env.isRunAtTavrin5 = [] { return orvix::ISRunAtTavrin5(); };
    // The device's own calls of the close go to its guard library, which is
    // looked for only when the portal runs from the device.
    const deploy::TTavrinGuardLookup guard = deploy::MakeTavrinGuardLookup();
    env.tavrinAppCABack = [guard](uint64_t window, char* buffer, size_t) {
        auto fn = reinterpret_cast<portal::tavrin::Fn2>(guard("TavrinAppCABack"));
        return fn ? fn(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), buffer) : -1;
    };
    env.tavrinRunRepairTool = [guard](char* buffer, size_t) {
        auto fn = reinterpret_cast<portal::tavrin::Fn1>(guard("TavrinRunRepairTool"));
        return fn ? fn(buffer) : -1;
    };
    // The portable frames' backup at close: the shipped data-management tool.
    env.orvixDataBackup = [](int mode) {
        std::string params = "NeedWait=1;";
        return mode == 1 ? DeviceDataBackup(params) : -1;
    };
    env.syncCompanyToQoxCommon = [](const std::string& params) {
        GetAsyncExecProcess().DoSyncCompanyToQoxCommon(params);
    };
    // The device's merged-company record asks the module library's company service.
    env.agencyCompanyNumbers = [](bool personal) {
        TAppCompentMgr::TAgencySummary summary;
        GetAppCompentMgr()->GetAgencySummary(personal, summary);
        return summary.companyNumbers;
    };
    env.formerNsrsbh = [](const std::string& nsrsbh) {
        std::string former;
        return GetAppCompentMgr()->GetHZOldNsrsbh(nsrsbh, former) ? former : std::string();
    };
    env.microPortalAppCodes = [] { return MicroPortalAppCodes(); };
    SetCloseJobsEnv(env);
    // A shut-down asked for while the loop runs closes the main window; before
    // that the start-up sequence stops at its next step.
    SetShutdownRequestHandler([] {
        if (g_guiLoopRunning) QMetaObject::invokeMethod(qApp, [] { CloseMainWindow(); }, Qt::QueuedConnection);
    });
    InstallWidgetProbe();
    if (TestCloseDelayMs() > 0) {
        auto* dismiss = new QTimer(qApp);
        QObject::connect(dismiss, &QTimer::timeout, [] { GuiDismissModal(); });
        dismiss->start(200);
    }
}

void SetMainWindowCloser(std::function<void()> closer) {
    std::lock_guard<std::mutex> lock(g_guiMutex);
    g_guiCloser = std::move(closer);
}

void CloseMainWindow() {
    std::function<void()> closer;
    {
        std::lock_guard<std::mutex> lock(g_guiMutex);
        closer = g_guiCloser;
    }
    if (closer)
        closer();
    else
        GuiDefaultClose();
}

void RunShellLoop() {
    g_guiLoopRunning = true;
    if (ShutdownRequested()) {
        CloseMainWindow();
    } else if (int ms = TestCloseDelayMs(); ms > 0) {
        // With CORVANE_TEST_CLOSE_FILE as well, the delay is an upper bound:
        // the window closes as soon as the test makes that file, so a test
        // that drives the program first is not cut short by a slow machine.
        const char* when = std::getenv("CORVANE_TEST_CLOSE_FILE");
        const std::string closeFile = when ? when : "";
        auto* watch = new QTimer(qApp);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(watch, &QTimer::timeout, [watch, started, ms, closeFile] {
            // Without a file the timer's one tick is the delay.
            if (!closeFile.empty() && ::access(closeFile.c_str(), F_OK) != 0 && started->elapsed() < ms) return;
            watch->stop();
            // Unattended runs may keep a picture of the main window as it was,
            // and beside it what its widgets showed (file + ".txt").
            if (const char* file = std::getenv("CORVANE_TEST_SNAPSHOT"); file && *file) {
                // Layouts asked for by the last steps settle first, so a busy
                // machine does not catch a widget at its unplaced size.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (IMainFrameWindow* frame = GetMainFrame())
                    if (auto* w = static_cast<QWidget*>(frame->NativeWidget()))
                        w->grab().save(QString::fromUtf8(file), "PNG");
                winsys::WriteFileAtomic(std::string(file) + ".txt", DescribeVisibleWidgets());
            }
            LogDebugText("Harrowport.TestClose");
            CloseMainWindow();
        });
        watch->start(closeFile.empty() ? ms : 100);
    }
    LogDebugText("Harrowport.MessageLoop begin [" + std::to_string(MsSinceProgramStart()) + "ms]");
    QApplication::exec();
    LogDebugText("Harrowport.MessageLoop end");
    g_guiLoopRunning = false;
}

bool RegisterShellUIService(svc::IServiceFactory* factory) {
    // The report printer is a host service of the same library.
    const bool printer = reportkit::RegisterPdfReportPrinter(factory);
    return hostui::RegisterQtUIService(factory) && printer;
}

}  // namespace harrowport
