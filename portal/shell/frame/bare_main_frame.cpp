// The bare main window and the main-window factory. The window's message
// handle is published so that a second start can reach it; its close hands
// over to the program's close sequence exactly once.
#include "portal/shell/frame/bare_main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStatusBar>
#include <atomic>
#include <mutex>

#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/log.h"
#include "portal/shell/pubroutines/shell_config.h"

namespace harrowport {

namespace {

std::mutex g_factoryMutex;
TMainFrameFactory& FactorySlot() {
    static TMainFrameFactory factory;
    return factory;
}
std::atomic<IMainFrameWindow*> g_currentMainFrame{nullptr};

void FrameWindowLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Info, text); }

}  // namespace

Tfrm_BareMainFrame::Tfrm_BareMainFrame(TMainFrameHooks hooks) : hooks_(std::move(hooks)) {
    setObjectName("frm_MainFrame");
    std::string title;
    GetAppTitle(title);
    setWindowTitle(QString::fromStdString(title));
    resize(kBareWidth, kBareHeight);
    lbl_qymc_bottom = new QLabel(this);
    lbl_qymc_bottom->setObjectName("lbl_qymc_bottom");
    lblAppStatusBar = new QLabel(this);
    lblAppStatusBar->setObjectName("lblAppStatusBar");
    statusBar()->addWidget(lbl_qymc_bottom, 1);
    statusBar()->addPermanentWidget(lblAppStatusBar);

    InstallQtMessagePump();
    handle_ = winsys::CreateWindowHandle(kMainFrameClassName, title,
                                         [this](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) {
                                             return WndProc(msg, w, l);
                                         });
    std::string error;
    if (!winsys::PublishWindow(handle_, &error)) FrameWindowLog("main frame not published: " + error);
    g_currentMainFrame = this;
}

Tfrm_BareMainFrame::~Tfrm_BareMainFrame() {
    IMainFrameWindow* self = this;
    g_currentMainFrame.compare_exchange_strong(self, nullptr);
    if (handle_) winsys::DestroyWindowHandle(handle_);
}

std::string Tfrm_BareMainFrame::Caption() const { return windowTitle().toStdString(); }

void Tfrm_BareMainFrame::ShowMainFrame() {
    show();
    raise();
}

void Tfrm_BareMainFrame::BringToFront() {
    if (closed_) return;
    if (isMinimized() || !isVisible()) showNormal();
    raise();
    activateWindow();
    if (!bringing_) {
        // The window manager stand-in tracks the foreground window too; its
        // activation message comes back here, hence the guard.
        bringing_ = true;
        winsys::SetIconic(handle_, false);
        winsys::SetForegroundWindow(handle_);
        bringing_ = false;
    }
}

winsys::LRESULT Tfrm_BareMainFrame::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    switch (msg) {
        case winsys::WM_COPYDATA: {
            const auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(lParam);
            if (cds && cds->dwData == kCopyDataBringToFront) {
                BringToFront();
                return 0;
            }
            return -1;
        }
        case winsys::WM_SYSCOMMAND:
            if (wParam == winsys::SC_RESTORE && !closed_) showNormal();
            return 0;
        case winsys::WM_ACTIVATE:
            if (!bringing_) BringToFront();
            return 0;
        case winsys::WM_CLOSE:
            CloseMainFrame(false);
            return 0;
        default: return 0;
    }
}

bool Tfrm_BareMainFrame::CloseMainFrame(bool quiet) {
    if (closed_) return true;
    quietClose_ = quiet;
    const bool result = close();
    quietClose_ = false;
    return result;
}

void Tfrm_BareMainFrame::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!quietClose_ && hooks_.closeQuery && !hooks_.closeQuery()) {
        event->ignore();
        return;
    }
    closed_ = true;
    event->accept();
    if (hooks_.onClose) {
        try {
            hooks_.onClose();
        } catch (const std::exception& e) {
            FrameWindowLog(std::string("main frame close err :") + e.what());
        }
    }
}

void Tfrm_BareMainFrame::SetAppStatusBarText(const std::string& text) {
    lblAppStatusBar->setText(QString::fromStdString(text));
}
std::string Tfrm_BareMainFrame::AppStatusBarText() const { return lblAppStatusBar->text().toStdString(); }
void Tfrm_BareMainFrame::SetBottomCompanyText(const std::string& text) {
    lbl_qymc_bottom->setText(QString::fromStdString(text));
}
std::string Tfrm_BareMainFrame::BottomCompanyText() const { return lbl_qymc_bottom->text().toStdString(); }

void SetMainFrameFactory(TMainFrameFactory factory) {
    std::lock_guard<std::mutex> lk(g_factoryMutex);
    FactorySlot() = std::move(factory);
}

std::unique_ptr<IMainFrameWindow> CreateBareMainFrame(const TMainFrameHooks& hooks) {
    return std::make_unique<Tfrm_BareMainFrame>(hooks);
}

std::unique_ptr<IMainFrameWindow> CreateMainFrame(const TMainFrameHooks& hooks) {
    TMainFrameFactory factory;
    {
        std::lock_guard<std::mutex> lk(g_factoryMutex);
        factory = FactorySlot();
    }
    std::unique_ptr<IMainFrameWindow> window = factory ? factory(hooks) : CreateBareMainFrame(hooks);
    g_currentMainFrame = window.get();
    return window;
}

IMainFrameWindow* GetMainFrame() { return g_currentMainFrame.load(); }

void RegisterMainFrame(IMainFrameWindow* window) { g_currentMainFrame = window; }

void ForgetMainFrame(IMainFrameWindow* window) { g_currentMainFrame.compare_exchange_strong(window, nullptr); }

void InstallQtMessagePump() {
    static thread_local bool installed = false;
    if (installed) return;
    installed = true;
    winsys::SetMessageWakeHook([] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { winsys::PumpMessages(); }, Qt::QueuedConnection);
    });
    // Services that wait on this thread let the windows repaint through it.
    winsys::SetPendingEventsHook([] {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    });
    winsys::PumpMessages();
}

}  // namespace harrowport
