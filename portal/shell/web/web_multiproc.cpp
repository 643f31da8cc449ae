// The helper browser's panel: creation request, the socket protocol with the
// helper program, browser events and the corvane:// event navigations.
#include "portal/shell/web/web_multiproc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <cstring>

#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/runtime_dir.h"
#include "portal/common/param_list.h"
#include "portal/shell/web/web_scheme.h"

namespace harrowport::web {

namespace {

// The fixed width puts the parameter text of an event at byte 4 + 201 = 205, whatever the length
// of the name.
constexpr size_t kHostEventNameSize = 201;
// The parameter part of the event record holds at most this many characters.
constexpr size_t kHostEventParamsMax = 5242880;
// Shared by the socket names and the option files. Together with the process id it keeps names
// apart both within one shell and between shells running side by side.
std::atomic<int> g_multiProcSerial{0};

// Shifting byte by byte makes the result independent of the machine's byte order: 300 becomes 2C
// 01 00 00.
void MultiProcPutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The caller must have checked that four bytes exist at this offset. The cast through uint8_t
// keeps a byte of 0x80 or more from being sign-extended over the higher ones.
uint32_t MultiProcGetLe32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}

}  // namespace

// The length counts the kind byte but not itself: the payload "abc" gets length 4 and makes a
// frame of 8 bytes.
std::string EncodeHostFrame(THostFrame kind, const std::string& payload) {
    std::string out;
    MultiProcPutLe32(out, static_cast<uint32_t>(payload.size() + 1));
    out += static_cast<char>(kind);
    out += payload;
    return out;
}

// False means that no whole frame is there yet; an incomplete one stays in the buffer until more
// bytes are appended. Callers loop until false, since one read may bring several frames.
bool DecodeHostFrame(std::string& buffer, THostFrame& kind, std::string& payload) {
    if (buffer.size() < 5) return false;
    uint32_t len = MultiProcGetLe32(buffer, 0);
    // A length of 0 would leave no room for the kind byte. The 1024 extra bytes cover the event
    // header: the largest event needs 1 + 205 + 5242880 bytes, which is within the limit.
    if (len == 0 || len > kHostEventParamsMax + 1024) {  // a broken peer: drop what it sent
        buffer.clear();
        return false;
    }
    if (buffer.size() < 4 + static_cast<size_t>(len)) return false;
    kind = static_cast<THostFrame>(buffer[4]);
    // For a length of 4 this takes 3 bytes from offset 5, behind the length field and the kind;
    // the erase then removes all 8.
    payload = buffer.substr(5, len - 1);
    buffer.erase(0, 4 + len);
    return true;
}

std::string EncodeHostEvent(int type, const std::string& name, const std::string& params) {
    std::string out;
    MultiProcPutLe32(out, static_cast<uint32_t>(type));
    // Cut to 200 bytes before the padding, so at least one zero always ends the name.
    std::string n = name.substr(0, kHostEventNameSize - 1);
    n.resize(kHostEventNameSize, '\0');
    out += n;
    out += params.substr(0, kHostEventParamsMax);
    return out;
}

// Needs at least the 205 header bytes; an event without parameter text is valid and gives an empty
// string. On false the outputs are untouched.
bool DecodeHostEvent(const std::string& payload, int& type, std::string& name, std::string& params) {
    if (payload.size() < 4 + kHostEventNameSize) return false;
    type = static_cast<int>(MultiProcGetLe32(payload, 0));
    // strnlen stops at the end of the field, so a name that fills all 201 bytes without a zero
    // does not run on into the parameters.
    name.assign(payload.c_str() + 4, strnlen(payload.c_str() + 4, kHostEventNameSize));
    params = payload.substr(4 + kHostEventNameSize, kHostEventParamsMax);
    return true;
}

// The 64-bit window handle follows the integers as two 32-bit halves, the low one first;
// DecodeHostInts joins them in the same order.
std::string EncodeHostInts(const std::vector<int32_t>& ints, uint64_t window, bool withWindow) {
    std::string out;
    for (int32_t v : ints) MultiProcPutLe32(out, static_cast<uint32_t>(v));
    if (withWindow) {
        MultiProcPutLe32(out, static_cast<uint32_t>(window & 0xFFFFFFFFu));
        MultiProcPutLe32(out, static_cast<uint32_t>(window >> 32));
    }
    return out;
}

// The size must match exactly, not just suffice: one integer with a window is 12 bytes, and the
// same payload read without a window pointer is refused. Both outputs keep their old values on
// false.
bool DecodeHostInts(const std::string& payload, size_t count, std::vector<int32_t>& ints, uint64_t* window) {
    const size_t need = 4 * count + (window ? 8 : 0);
    if (payload.size() != need) return false;
    ints.clear();
    for (size_t i = 0; i < count; ++i) ints.push_back(static_cast<int32_t>(MultiProcGetLe32(payload, 4 * i)));
    if (window)
        *window = MultiProcGetLe32(payload, 4 * count) |
                  (static_cast<uint64_t>(MultiProcGetLe32(payload, 4 * count + 4)) << 32);
    return true;
}

TCefWebBrowser::TCefWebBrowser(QWidget* parent)
    : QWidget(parent), lastActivation_(QDateTime::currentMSecsSinceEpoch()) {}

// Close must be sent and flushed before the wait, or a healthy helper would have no reason to end.
// The waits block the calling thread, for up to 2 seconds and, after a kill, 1 more. OnFreeEvent
// comes last, with the helper already dealt with.
TCefWebBrowser::~TCefWebBrowser() {
    if (socket_) {
        Send(THostFrame::Close, {});
        socket_->flush();
        socket_->disconnectFromServer();
    }
    if (helperPid_ > 0) {
        // The helper ends on Close; reap it, and end it only when it hangs.
        if (winsys::WaitProcess(helperPid_, 2000) == winsys::WaitStatus::Timeout) {
            winsys::KillProcess(helperPid_);
            winsys::WaitProcess(helperPid_, 1000);
        }
    }
    if (OnFreeEvent) OnFreeEvent(this);
}

TCreationRequest TCefWebBrowser::BuildCreationRequest() const {
    // Zero-filled first, so offsets not written below are sent as 0. The offsets are a fixed
    // binary layout shared with the helper and must not shift when a property is added.
    TCreationRequest r{};
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    };
    // The record has 32-bit fields for the handle, so only its low half is sent, at both offsets.
    uint32_t host = static_cast<uint32_t>(winId() & 0xFFFFFFFFu);
    put32(0, host);
    put32(12, host);
    r[16] = bUseIe;
    r[17] = 1;
    r[18] = OpenMode;
    r[19] = 1;
    r[20] = bHidePageControl;
    r[21] = bHideToolBar;
    r[5009] = bHideNativate;
    r[5010] = bHideHeadBar;
    r[5011] = bHideStatusBar;
    r[5012] = bHideWebBoarder;
    put32(5016, 1);
    // At most three characters are taken: "A01" fills 5020 to 5022, a shorter code leaves zeros
    // behind it, and the byte at 5023 ends the text.
    for (size_t i = 0; i < 3 && i < framecode.size(); ++i) r[5020 + i] = static_cast<uint8_t>(framecode[i]);
    r[5023] = 0;
    r[5024] = PopMax;
    r[5025] = SingProc;
    r[5026] = DisabledGpu;
    return r;
}

// Judges by the connection, not by the process id, so a helper whose socket has closed counts as
// not running even if its process still exists.
bool TCefWebBrowser::HelperRunning() const {
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

// Without a socket the frame is dropped silently, which is why methods that report success check
// HelperRunning() first. The flush starts the write at once instead of waiting for the event loop.
void TCefWebBrowser::Send(THostFrame kind, const std::string& payload) {
    if (!socket_) return;
    std::string frame = EncodeHostFrame(kind, payload);
    socket_->write(frame.data(), static_cast<qint64>(frame.size()));
    socket_->flush();
}

void TCefWebBrowser::AttachHelperSocket(QLocalSocket* socket) {
    if (!socket) return;
    // deleteLater instead of delete, because the old socket may still be in the middle of one of
    // its own signals.
    if (socket_ && socket_ != socket) socket_->deleteLater();
    socket_ = socket;
    // A socket from QLocalServer is a child of the server. Without the new parent it would be
    // deleted when EnsureHelper replaces server_.
    socket_->setParent(this);
    // Half a frame left from an earlier connection would otherwise be joined to the first bytes of
    // the new one and break the framing.
    inbox_.clear();
    connect(socket_, &QLocalSocket::readyRead, this, &TCefWebBrowser::OnHelperData);
    TCreationRequest req = BuildCreationRequest();
    // The first frame on a new connection; the panel's place follows, and SetUrl sends the address
    // only after this method has returned.
    Send(THostFrame::CreationRequest, std::string(reinterpret_cast<const char*>(req.data()), req.size()));
    detached_ = false;
    PlaceOverPanel(kHostPlaced);
}

void TCefWebBrowser::PlaceOverPanel(int code) {
    if (!HelperRunning()) return;
    // Screen coordinates, because the helper's window is a top-level window and knows nothing of
    // the panel's parent.
    const QPoint at = mapToGlobal(QPoint(0, 0));
    Send(THostFrame::Dock, EncodeHostInts({code, at.x(), at.y(), width(), height()}));
}

bool TCefWebBrowser::Undock(int left, int top, int width, int height) {
    if (!HelperRunning()) return false;
    // From now on resizeEvent and moveEvent send nothing, so changes to the panel's layout cannot
    // pull the window back over it.
    detached_ = true;
    Send(THostFrame::Dock, EncodeHostInts({kHostUndocked, left, top, width, height}));
    return true;
}

// The result tells whether the window had been undocked, not whether the helper got the frame:
// PlaceOverPanel sends nothing once the connection is gone.
bool TCefWebBrowser::Dock() {
    if (!detached_) return false;
    detached_ = false;
    PlaceOverPanel(kHostDocked);
    return true;
}

void TCefWebBrowser::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!detached_) PlaceOverPanel(kHostPlaced);
}

void TCefWebBrowser::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (!detached_) PlaceOverPanel(kHostPlaced);
}

void TCefWebBrowser::WMActivate(int code, uint64_t window) {
    static const char* const kWindowEvents[] = {"MinWindow", "MaxWindow", "CloseWindow"};
    if (code >= kHostMinWindow && code <= kHostCloseWindow) {
        if (WebBrowserEvent.proc) {
            // The handler takes its parameters by reference, so it needs a real string; what it
            // writes there is dropped. Code 2, for example, arrives as event 1002, "MaxWindow".
            std::string params;
            WebBrowserEvent.proc(this, 1000 + code, kWindowEvents[code - 1], params);
        }
        return;
    }
    if (code != kHostActivate && code != kHostActivateNotify) return;
    lastActivation_ = QDateTime::currentMSecsSinceEpoch();
    // The helper's window is a window of its own here, not a child of the
    // panel: bringing the shell's window forward would cover the window the
    // user just activated, so only the panel comes to the front.
    raise();
    // Only code 4 goes on to queue a 1090, and a 1090 ends here, so the two cannot chase each
    // other endlessly.
    if (code == kHostActivateNotify) {
        // The given window is the helper's own: the notice goes over its socket.
        Send(THostFrame::Notify,
             EncodeHostInts({kHostActivatedMessage, kHostActivatedCode}, static_cast<uint64_t>(winId()), true));
        return;
    }
    // Queued, so the second step runs after the present frame has been handled. The guarded
    // pointer turns it into a no-op if the panel is deleted in between.
    QPointer<TCefWebBrowser> self(this);
    QTimer::singleShot(0, this, [self, window] {
        if (self) self->WMActivate(kHostActivateNotify, window);
    });
}

// Control goes from listening through starting the process and waiting for its connection to
// AttachHelperSocket. The server must listen before the process starts, as the helper gets the
// socket name as an argument and connects to it.
bool TCefWebBrowser::EnsureHelper() {
    if (HelperRunning()) return true;
    std::string folder = winsys::RuntimeFolder();
    if (folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    std::string name = folder + "browser-" + std::to_string(winsys::CurrentProcessId()) + "-" +
                       std::to_string(++g_multiProcSerial);
    server_ = std::make_unique<QLocalServer>();
    // Takes effect only when set before listen(); it limits the socket to the user's own account.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a process that crashed with the same id and serial would make listen()
    // fail.
    QLocalServer::removeServer(QString::fromStdString(name));
    if (!server_->listen(QString::fromStdString(name))) return false;
    std::string err;
    helperPid_ = winsys::StartProcess(HelperProgramPath(), {"--host", name}, winsys::InstallRoot(), &err);
    if (helperPid_ < 0) {
        winsys::LogLine(winsys::LogLevel::Error, "TCefWebBrowser: 浏览器程序启动失败 " + err);
        return false;
    }
    // Blocks the calling thread for up to 15 seconds, so the first SetUrl can take that long.
    if (!server_->waitForNewConnection(15000)) {
        winsys::LogLine(winsys::LogLevel::Error, "TCefWebBrowser: 浏览器程序未连接");
        return false;
    }
    AttachHelperSocket(server_->nextPendingConnection());
    return true;
}

void TCefWebBrowser::SetUrl(const std::string& url) {
    // Stored even when the helper cannot be started, so Url() gives the address asked for, not one
    // known to be loaded.
    url_ = url;
    if (!EnsureHelper()) return;
    Send(THostFrame::OpenUrl, std::string(1, bUseIe ? '\1' : '\0') + url);
}

// The 1 says that the script was handed to the socket, not that it ran; no result comes back
// through this call.
int TCefWebBrowser::ExecuteJavaScript(int pageId, const std::string& script) {
    if (!HelperRunning()) return 0;
    if (pageId <= 0) pageId = pageId_;
    std::string payload;
    MultiProcPutLe32(payload, static_cast<uint32_t>(pageId));
    Send(THostFrame::ExecuteScript, payload + script);
    return 1;
}

bool TCefWebBrowser::SendBrowserData(const std::string& text) {
    if (!HelperRunning()) return false;
    Send(THostFrame::BrowserData, text);
    return true;
}

void TCefWebBrowser::OnHelperData() {
    QByteArray bytes = socket_->readAll();
    // The socket delivers a byte stream, so a read may end inside a frame; the rest waits in
    // inbox_ for the next readyRead.
    inbox_.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    THostFrame kind;
    std::string payload;
    while (DecodeHostFrame(inbox_, kind, payload)) {
        if (kind == THostFrame::Activate) {
            std::vector<int32_t> ints;
            uint64_t window = 0;
            if (DecodeHostInts(payload, 1, ints, &window)) WMActivate(ints[0], window);
            continue;
        }
        // Kinds the panel does not expect are skipped, and the loop goes on with the next frame.
        if (kind != THostFrame::Event) continue;
        int type = 0;
        std::string name, params;
        if (!DecodeHostEvent(payload, type, name, params)) continue;
        std::string answer = HandleBrowserEvent(type, name, params);
        // Each event that decodes gets one reply, even without a handler. The cut keeps the reply
        // within the length DecodeHostFrame accepts.
        Send(THostFrame::EventReply, answer.substr(0, kHostEventParamsMax));
    }
}

// params is a copy that the handler may change through its reference; the changed text is the
// answer for the helper. Queued events cannot alter the answer, since they run after it was
// returned.
std::string TCefWebBrowser::HandleBrowserEvent(int eventType, const std::string& eventName, std::string params) {
    if (!WebBrowserEvent.proc) {
        // No handler: the page side learns nobody listens.
        return "NONEWebBrowserEvent";
    }
    std::string webId = portal::GetParamListValue(params, "WebID");
    // A missing, zero or non-numeric WebID leaves the current page id as it was.
    if (int id = std::atoi(webId.c_str()); id > 0) pageId_ = id;
    TSchemeNavigation nav = ParseSchemeNavigation(eventName, params);
    segments_ = nav.segments;
    // Posted before funParams is added, so the queued event carries the original text and its own
    // copy of the segments.
    if (nav.queued) PostSchemeEvent(nav.target, params, nav.segments);
    if (nav.recognised) {
        // Handlers in this process read the segments through Segments().
        params = portal::SetParamListValue(params, "funParams", std::to_string(reinterpret_cast<uintptr_t>(&segments_)));
        if (nav.synchronous)
            WebBrowserEvent.proc(this, kSchemeEventType, nav.target, params);
        else if (!nav.queued)
            PostSchemeEvent(nav.target, params, nav.segments);
        return params;
    }
    WebBrowserEvent.proc(this, eventType, eventName, params);
    return params;
}

void TCefWebBrowser::PostSchemeEvent(const std::string& name, const std::string& params,
                                     const std::vector<std::string>& segs) {
    QPointer<TCefWebBrowser> self(this);
    // The lambda holds copies of everything, because the caller's strings are gone and segments_
    // may have changed by the time it runs.
    QTimer::singleShot(0, this, [self, name, params, segs] {
        if (self) self->WMSchemeEvent(name, params, segs);
    });
}

void TCefWebBrowser::WMSchemeEvent(const std::string& name, const std::string& params,
                                   const std::vector<std::string>& segs) {
    if (int id = std::atoi(portal::GetParamListValue(params, "WebID").c_str()); id > 0) pageId_ = id;
    QString n = QString::fromStdString(name);
    // These two names, in any letter case, run as functions and bypass the handler. Without
    // segments there is nothing to run, so they go to the handler like other names.
    if ((n.compare("OnlineService", Qt::CaseInsensitive) == 0 || n.compare("CallFun", Qt::CaseInsensitive) == 0) &&
        !segs.empty()) {
        RunSchemeFuncEvent(segs);
        return;
    }
    if (WebBrowserEvent.proc) {
        // The handler wants a string it can change, but the reply to the helper no longer depends
        // on it.
        std::string p = params;
        WebBrowserEvent.proc(this, kSchemeEventType, name, p);
    }
}

// Without a parent the panel options have no effect and only useIE, url and params are used. With
// one, no helper is started here: that happens at the first SetUrl, and AttachHelperSocket then
// sends the properties as they stand, so changes must be made before it.
TCefWebBrowser* CreateMultiProcBrowser(QWidget* parent, bool useIE, const std::string& url,
                                       const TProcWebBrowserEvent* handler, bool hidePageControl, bool hideHeadBar,
                                       bool hideNativate, bool hideStatusBar, bool hideToolBar, uint8_t openMode,
                                       const std::string& params) {
    if (!parent) {
        StartStandaloneHelper(useIE, url, params);
        return nullptr;
    }
    auto* panel = new TCefWebBrowser(parent);
    panel->setGeometry(parent->rect());
    panel->bHidePageControl = hidePageControl;
    panel->bHideHeadBar = hideHeadBar;
    panel->bHideNativate = hideNativate;
    panel->bHideStatusBar = hideStatusBar;
    panel->bHideToolBar = hideToolBar;
    panel->bUseIe = useIE;
    panel->OpenMode = openMode;
    panel->bHideWebBoarder =
        static_cast<uint8_t>(std::atoi(portal::GetParamListValue(params, "HideWebBoarder").c_str()));
    // Copied into the panel, so the caller's handler record need not outlive this call.
    if (handler) panel->WebBrowserEvent = *handler;
    panel->framecode = portal::GetParamListValue(params, "framecode");
    panel->PopMax = portal::GetParamListValue(params, "popURLMax") == "1";
    panel->SingProc = portal::GetParamListValue(params, "SingProc") == "1";
    panel->DisabledGpu = portal::GetParamListValue(params, "DisabledGpu") == "1";
    panel->show();
    return panel;
}

TCefWebBrowser* CreateSimpleMultiProcBrowser(QWidget* parent, bool useIE, const std::string& url,
                                             const TProcWebBrowserEvent* handler, bool hidePageControl,
                                             bool hideToolBar, uint8_t openMode, const std::string& params) {
    // The fixed values hide the head bar and the status bar and leave bHideNativate off.
    return CreateMultiProcBrowser(parent, useIE, url, handler, hidePageControl, true, false, true, hideToolBar,
                                  openMode, params);
}

// Joined without a separator, so the path relies on InstallRoot() ending in one.
std::string HelperProgramPath() { return winsys::InstallRoot() + "Glimmerby"; }

std::vector<std::string> StandaloneHelperArguments(bool useIE, const std::string& url,
                                                   const std::string& paramsFile) {
    std::string address;
    // Only blanks are replaced: "a b" becomes "a%20b", and a "%20" already present stays as it is.
    for (char c : url) address += c == ' ' ? std::string("%20") : std::string(1, c);
    std::vector<std::string> args = {useIE ? "IE" : "CEF", address};
    if (!paramsFile.empty()) {
        args.push_back("--params-file");
        args.push_back(paramsFile);
    }
    return args;
}

bool StartStandaloneHelper(bool useIE, const std::string& url, const std::string& params) {
    // The option text may carry cookies: it reaches the helper in a private
    // file that the helper deletes after reading, never on its command line.
    std::string paramsFile;
    // Without option text no file is made, and the empty path keeps "--params-file" out of the
    // arguments.
    if (!params.empty()) {
        std::string folder = winsys::RuntimeFolder();
        if (folder.empty()) return false;
        if (folder.back() != '/') folder += '/';
        paramsFile = folder + "browser-params-" + std::to_string(winsys::CurrentProcessId()) + "-" +
                     std::to_string(++g_multiProcSerial);
        // Mode 0600 keeps other users out, O_NOFOLLOW refuses a symbolic link planted under this
        // name, and O_CLOEXEC keeps the descriptor from being inherited by a started program.
        int fd = ::open(paramsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool ok = ::write(fd, params.data(), params.size()) == static_cast<ssize_t>(params.size());
        ::close(fd);
        if (!ok) {
            ::unlink(paramsFile.c_str());
            return false;
        }
    }
    std::string err;
    int pid = winsys::StartProcess(HelperProgramPath(), StandaloneHelperArguments(useIE, url, paramsFile),
                                   winsys::InstallRoot(), &err);
    if (pid < 0) {
        winsys::DebugOutput("StartStandaloneHelper: " + err);
        // No helper will read and delete the file now, so it has to be removed here.
        if (!paramsFile.empty()) ::unlink(paramsFile.c_str());
        return false;
    }
    if (portal::GetFuncParamsValue(params, "WaitProcess") == "1") {
        // Waits in slices of 100 ms and handles pending events in between, so the shell keeps
        // responding. Other code can therefore run before this function returns.
        while (winsys::WaitProcess(pid, 100) == winsys::WaitStatus::Timeout)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace harrowport::web
