// The helper browser program: shows addresses in a window of its own on Qt
// WebEngine. "Glimmerby --host <socket>" serves a browser panel of the shell
// over that private socket; "Glimmerby CEF|IE <address> [--params-file <f>]"
// runs on its own (the option file is private and deleted once read).
#include <QApplication>
#include <QDateTime>
#include <QLocalSocket>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QTimer>
#include <functional>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "contracts/values/func_params.h"
#include "portal/common/param_list.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_multiproc.h"

namespace {

using harrowport::web::THostFrame;

// The socket to the shell's panel, with the bytes read but not yet handled.
struct GlimmerbyLink {
    QLocalSocket* socket = nullptr;
    // A frame may arrive in pieces; an incomplete tail stays here until a later read completes it.
    std::string inbox;
    // Set by RunHosted. While it is empty, Pump drops every frame that is not an event reply.
    std::function<void(THostFrame, const std::string&)> dispatch;
    void Send(THostFrame kind, const std::string& payload) {
        std::string frame = harrowport::web::EncodeHostFrame(kind, payload);
        socket->write(frame.data(), static_cast<qint64>(frame.size()));
        // Pushes the bytes out now instead of at the next turn of the event loop, since Ask blocks
        // right after sending.
        socket->flush();
    }
    void SendEvent(int type, const std::string& name, const std::string& params) {
        Send(THostFrame::Event, harrowport::web::EncodeHostEvent(type, name, params));
    }
    // Handles every complete frame; the reply to an event is kept for Ask
    // (waiting for it may emit readyRead, whose handler comes here too).
    void Pump() {
        QByteArray b = socket->readAll();
        inbox.append(b.constData(), static_cast<size_t>(b.size()));
        THostFrame kind;
        std::string payload;
        while (harrowport::web::DecodeHostFrame(inbox, kind, payload)) {
            if (kind == THostFrame::EventReply) {
                reply = payload;
                haveReply = true;
            } else if (dispatch) {
                // Frames that arrive while a reply is awaited run afterwards.
                auto d = dispatch;
                // Everything is captured by value, because the loop overwrites kind and payload
                // with the next frame before the timer fires. Running from the event loop keeps a
                // frame such as OpenUrl or Close from acting in the middle of a navigation that
                // still waits in Ask.
                QTimer::singleShot(0, [d, kind, payload] { d(kind, payload); });
            }
        }
    }
    // Sends an event and waits (at most 3 s of silence) for its reply.
    bool Ask(const std::string& name, const std::string& params, std::string& out) {
        // Cleared before sending, so a late reply to an earlier event that was already read cannot
        // pass as this answer.
        haveReply = false;
        SendEvent(0, name, params);
        // Takes what is already buffered; waitForReadyRead reports only new data and would wait
        // past it.
        Pump();
        while (!haveReply && socket->waitForReadyRead(3000)) Pump();
        // Silence or a lost connection leaves out untouched; the caller chooses what that means.
        if (!haveReply) return false;
        out = reply;
        return true;
    }
    // Meaningful only while haveReply is true. There is one slot, so a newer reply replaces an
    // older one.
    std::string reply;
    bool haveReply = false;
};

// The page of the helper: every navigation is reported to the panel first,
// which may cancel it; without a panel corvane:// addresses are refused.
class GlimmerbyPage : public QWebEnginePage {
public:
    // The panel link is borrowed and may be null, which is how RunAlone uses the page.
    GlimmerbyPage(GlimmerbyLink* panel, QObject* parent) : QWebEnginePage(parent), panel_(panel) {}
    int pageId = 1;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        std::string address = url.toString(QUrl::FullyEncoded).toStdString();
        bool corvane = url.scheme().compare("corvane", Qt::CaseInsensitive) == 0;
        if (!panel_) return !corvane && QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        std::string params = portal::SetParamListValue("", "URL", address);
        params = portal::SetParamListValue(params, "Cancel", "0");
        params = portal::SetParamListValue(params, "WebID", std::to_string(pageId));
        std::string reply;
        if (!Ask("OnBeforeNavigate2", params, reply)) return !corvane;
        std::string cancel = portal::GetParamListValue(reply, "Cancel");
        if (cancel == "1" || cancel == "True" || corvane) return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    bool Ask(const std::string& name, const std::string& params, std::string& reply) {
        return panel_->Ask(name, params, reply);
    }
    GlimmerbyLink* panel_;
};

// Splits text such as "a=1; b=x=y" at the semicolons and each piece at its first "=", giving a
// with "1" and b with "x=y". Trimming removes the blank after a semicolon, and a piece without "="
// is skipped. The url supplies the host for these cookies, which name no domain themselves.
void GlimmerbySetCookies(QWebEngineProfile* profile, const std::string& cookies, const QUrl& url) {
    std::stringstream in(cookies);
    std::string item;
    while (std::getline(in, item, ';')) {
        size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        QNetworkCookie c(QByteArray::fromStdString(item.substr(0, eq)).trimmed(),
                         QByteArray::fromStdString(item.substr(eq + 1)).trimmed());
        profile->cookieStore()->setCookie(c, url);
    }
}

// Tells the panel of its window's minimise, maximise, close and activation
// (the panel's message 2033).
class GlimmerbyWindowWatch : public QObject {
public:
    // Both pointers are borrowed; RunHosted declares the link and the view before the watch, so
    // they outlive it.
    GlimmerbyWindowWatch(GlimmerbyLink* link, QWidget* window) : link_(link), window_(window) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Close: Tell(harrowport::web::kHostCloseWindow); break;
            case QEvent::WindowActivate: Tell(harrowport::web::kHostActivate); break;
            // The event carries only the old state, so the new one is read from the window. A
            // return to normal size sends nothing.
            case QEvent::WindowStateChange:
                if (window_->isMinimized()) Tell(harrowport::web::kHostMinWindow);
                else if (window_->isMaximized()) Tell(harrowport::web::kHostMaxWindow);
                break;
            default: break;
        }
        // The filter only observes; the window still handles each event itself.
        return QObject::eventFilter(o, e);
    }

private:
    void Tell(int code) {
        link_->Send(THostFrame::Activate,
                    harrowport::web::EncodeHostInts({code}, static_cast<uint64_t>(window_->winId()), true));
    }
    GlimmerbyLink* link_;
    QWidget* window_;
};

// Connects, wires the parts together and enters the event loop. From then on readyRead leads to
// Pump, which queues each frame for link.dispatch. The window stays hidden until a CreationRequest
// or Dock frame shows it. The run ends with a Close frame or a lost connection; 2 means that no
// connection came up within 10 seconds.
int RunHosted(QApplication& app, const QString& socketPath) {
    QLocalSocket panel;
    panel.connectToServer(socketPath);
    if (!panel.waitForConnected(10000)) return 2;
    GlimmerbyLink link;
    link.socket = &panel;
    QWebEngineView view;
    // The view is the page's parent and deletes it.
    auto* page = new GlimmerbyPage(&link, &view);
    view.setPage(page);
    view.resize(1024, 700);
    GlimmerbyWindowWatch watch(&link, &view);
    view.installEventFilter(&watch);
    link.dispatch = [&](THostFrame kind, const std::string& payload) {
        switch (kind) {
            case THostFrame::CreationRequest:
                if (payload.size() == harrowport::web::kCreationRequestSize) view.show();
                break;
            case THostFrame::OpenUrl:
                // One byte precedes the address. The check for empty matters because substr(1)
                // throws on an empty string.
                if (!payload.empty()) view.load(QUrl(QString::fromStdString(payload.substr(1))));
                break;
            case THostFrame::ExecuteScript:
                // Four bytes precede the script; a shorter payload is ignored, as substr(4) would
                // throw.
                if (payload.size() >= 4) page->runJavaScript(QString::fromStdString(payload.substr(4)));
                break;
            // The cookies go to the address the view has at this moment, so the order of this
            // frame and OpenUrl matters.
            case THostFrame::BrowserData: GlimmerbySetCookies(page->profile(), payload, view.url()); break;
            case THostFrame::Dock: {
                std::vector<int32_t> v;
                // Five numbers: dock state, left, top, width, height. A width or height of zero or
                // less drops the whole frame, the dock state included.
                if (!harrowport::web::DecodeHostInts(payload, 5, v) || v[3] <= 0 || v[4] <= 0) break;
                // Undocked it stands on its own without taking the focus.
                view.setAttribute(Qt::WA_ShowWithoutActivating, v[0] == harrowport::web::kHostUndocked);
                view.setGeometry(v[1], v[2], v[3], v[4]);
                // Comes after setAttribute, because Qt looks at WA_ShowWithoutActivating when the
                // window is shown.
                view.show();
                break;
            }
            case THostFrame::Notify: {
                std::vector<int32_t> v;
                uint64_t window = 0;
                if (harrowport::web::DecodeHostInts(payload, 2, v, &window) &&
                    v[0] == harrowport::web::kHostActivatedMessage)
                    view.raise();
                break;
            }
            case THostFrame::Close: app.quit(); break;
            default: break;
        }
    };
    QObject::connect(&panel, &QLocalSocket::readyRead, &view, [&] { link.Pump(); });
    // Ties the helper's life to the panel: when the panel's end of the socket goes, the program
    // quits.
    QObject::connect(&panel, &QLocalSocket::disconnected, &app, &QApplication::quit);
    return app.exec();
}

int RunAlone(QApplication& app, const std::string& address, const std::string& paramsFile) {
    std::string params;
    if (!paramsFile.empty()) {
        std::ifstream f(paramsFile, std::ios::binary);
        params.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        std::remove(paramsFile.c_str());
    }
    QWebEngineView view;
    view.setPage(new GlimmerbyPage(nullptr, &view));
    QUrl url(QString::fromStdString(address));
    // Cookies are handed to the store before load() so that the first request can carry them. A
    // params file that cannot be read leaves params empty, and then no cookie is set.
    if (std::string cookies = portal::GetFuncParamsValue(params, "cookies"); !cookies.empty())
        GlimmerbySetCookies(view.page()->profile(), cookies, url);
    view.resize(1024, 700);
    view.show();
    view.load(url);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt WebEngine has set-up that must precede the application object, such as registering custom
    // schemes, and set-up that needs one; the call stands on both sides of the constructor.
    harrowport::web::EnsureWebEngineReady();
    QApplication app(argc, argv);
    harrowport::web::EnsureWebEngineReady();
    QStringList args = app.arguments();
    // Tested first, since the form below accepts any first word and would take "--host" for a
    // browser kind.
    if (args.size() >= 3 && args[1] == "--host") return RunHosted(app, args[2]);
    if (args.size() >= 3) {
        std::string paramsFile;
        // The option counts only directly after the address. The kind word in args[1] is not
        // looked at, so CEF and IE run the same way.
        if (args.size() >= 5 && args[3] == "--params-file") paramsFile = args[4].toStdString();
        return RunAlone(app, args[2].toStdString(), paramsFile);
    }
    std::fprintf(stderr, "usage: Glimmerby CEF|IE <address> [--params-file <file>] | Glimmerby --host <socket>\n");
    return 1;
}
