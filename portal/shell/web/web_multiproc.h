// The browser panel of the helper browser program (TCefWebBrowser): the
// helper (Glimmerby, in the program folder) runs Qt WebEngine in a process
// and a window of its own; the panel passes it the creation request, the
// addresses, scripts and data texts over a private local socket, and receives
// its browser events, turning corvane:// event navigations into shell events.
// Without a host the helper is started on its own (an argument vector; the
// option text goes in a private file, never on the command line).
#pragma once
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "portal/shell/web/web_show.h"

class QLocalServer;
class QLocalSocket;

namespace harrowport::web {

enum TOpenState : uint8_t { OSInSelf = 0, OSNewWindow = 1, OSInTAB = 2, OSAuto = 3 };

inline constexpr size_t kCreationRequestSize = 5028;
using TCreationRequest = std::array<uint8_t, kCreationRequestSize>;

// Frame kinds on the socket between the panel and the helper.
enum class THostFrame : uint8_t {
    CreationRequest = 1,  // panel -> helper: the 5,028-byte request
    OpenUrl = 2,          // panel -> helper: use-IE byte + address
    ExecuteScript = 3,    // panel -> helper: page id (int32) + script
    BrowserData = 4,      // panel -> helper: a data text (cookies)
    Close = 5,            // panel -> helper
    Dock = 6,             // panel -> helper: 2037 code (1 undock, 2 dock), left, top, width, height (int32)
    Notify = 7,           // panel -> helper: message (int32), first parameter (int32), window (uint64)
    Event = 10,           // helper -> panel: type (int32), name (201 bytes), parameter text
    EventReply = 11,      // panel -> helper: the parameter text after the handler
    Activate = 12,        // helper -> panel: 2033 code (int32), window (uint64)
};

// Message 2033's codes from the helper and message 2358 to it.
inline constexpr int kHostMinWindow = 1;
inline constexpr int kHostMaxWindow = 2;
inline constexpr int kHostCloseWindow = 3;
inline constexpr int kHostActivate = 4;
inline constexpr int kHostActivateNotify = 1090;
inline constexpr int kHostActivatedMessage = 2358;
inline constexpr int kHostActivatedCode = 101;
// The codes of the Dock frame: 0 follows the panel's place (no 2037), 1 and 2
// are 2037's undock and dock.
inline constexpr int kHostPlaced = 0;
inline constexpr int kHostUndocked = 1;
inline constexpr int kHostDocked = 2;

// Payloads of the Dock, Notify and Activate frames.
std::string EncodeHostInts(const std::vector<int32_t>& ints, uint64_t window = 0, bool withWindow = false);
bool DecodeHostInts(const std::string& payload, size_t count, std::vector<int32_t>& ints, uint64_t* window = nullptr);
// One frame: 4-byte little-endian length of kind + payload, the kind byte,
// the payload.
std::string EncodeHostFrame(THostFrame kind, const std::string& payload);
// Takes complete frames off the front of buffer.
bool DecodeHostFrame(std::string& buffer, THostFrame& kind, std::string& payload);
// The event payload: type, name (cut to 200 bytes, zero-filled to 201), text.
std::string EncodeHostEvent(int type, const std::string& name, const std::string& params);
bool DecodeHostEvent(const std::string& payload, int& type, std::string& name, std::string& params);

class TCefWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TCefWebBrowser(QWidget* parent);
    ~TCefWebBrowser() override;

    bool bHideToolBar = false;
    uint8_t OpenMode = OSNewWindow;
    uint8_t preOpenMode = OSInSelf;
    bool bHidePageControl = false;
    bool bHideStatusBar = true;
    bool bHideHeadBar = true;
    bool bHideNativate = false;
    uint8_t bHideWebBoarder = 0;
    bool bUseIe = false;
    TProcWebBrowserEvent WebBrowserEvent;
    std::function<void(TCefWebBrowser*)> OnFreeEvent;
    std::string framecode = "A01";
    bool PopMax = false;
    bool SingProc = false;
    bool DisabledGpu = false;

    // Setting the address makes sure the helper runs, then navigates it.
    void SetUrl(const std::string& url);
    const std::string& Url() const { return url_; }
    // 0 without helper; a page id of 0 or less means the current page.
    int ExecuteJavaScript(int pageId, const std::string& script);
    bool SendBrowserData(const std::string& text);
    int CurrentPageId() const { return pageId_; }
    bool HelperRunning() const;
    // Takes the connected socket of a helper (the panel owns it from now on)
    // and sends it the creation request.
    void AttachHelperSocket(QLocalSocket* socket);

    // ICefWebBrowser: the helper's window leaves the panel and stands at the
    // given place (2037 with 1); false without a helper window.
    bool Undock(int left, int top, int width, int height);
    // Back over the panel (2037 with 2); false when it was not undocked.
    bool Dock();
    bool Detached() const { return detached_; }
    // Message 2033: 1, 2 and 3 are the helper window's minimise, maximise
    // and close (events 1001 "MinWindow", 1002 "MaxWindow", 1003
    // "CloseWindow" to the handler); 4 and 1090 raise the panel and note the
    // time, and 1090 tells the given window so with 2358 (101, the panel's
    // handle); 4 leads to a 1090 for the same window.
    void WMActivate(int code, uint64_t window);
    // Milliseconds since the epoch of the last activation (creation at first).
    int64_t LastActivation() const { return lastActivation_; }

    // The creation request filled from the properties.
    TCreationRequest BuildCreationRequest() const;
    // One browser event from the helper (message 2034): scheme navigations
    // are parsed and delivered or queued; others go to the handler. Answers
    // the parameter text to hand back.
    std::string HandleBrowserEvent(int eventType, const std::string& eventName, std::string params);
    // The segment list of the last parsed scheme navigation.
    const std::vector<std::string>& Segments() const { return segments_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void PlaceOverPanel(int code);
    bool EnsureHelper();
    void OnHelperData();
    void PostSchemeEvent(const std::string& name, const std::string& params, const std::vector<std::string>& segs);
    void WMSchemeEvent(const std::string& name, const std::string& params, const std::vector<std::string>& segs);
    void Send(THostFrame kind, const std::string& payload);

    std::string url_;
    int pageId_ = 0;
    std::vector<std::string> segments_;
    std::unique_ptr<QLocalServer> server_;
    QLocalSocket* socket_ = nullptr;
    std::string inbox_;
    int helperPid_ = -1;
    bool detached_ = false;
    int64_t lastActivation_ = 0;
};

// CreateMultiProcBrowser: a panel on the parent (nullptr when it started the
// helper on its own instead).
TCefWebBrowser* CreateMultiProcBrowser(QWidget* parent, bool useIE, const std::string& url,
                                       const TProcWebBrowserEvent* handler, bool hidePageControl, bool hideHeadBar,
                                       bool hideNativate, bool hideStatusBar, bool hideToolBar, uint8_t openMode,
                                       const std::string& params);
TCefWebBrowser* CreateSimpleMultiProcBrowser(QWidget* parent, bool useIE, const std::string& url,
                                             const TProcWebBrowserEvent* handler, bool hidePageControl,
                                             bool hideToolBar, uint8_t openMode, const std::string& params);

// The helper program's file: Glimmerby in the installation (program) folder.
std::string HelperProgramPath();
// The argument vector of a stand-alone start (program not included): the
// engine ("IE" or "CEF"), the address with blanks as "%20", and
// "--params-file" with a private file holding the option text.
std::vector<std::string> StandaloneHelperArguments(bool useIE, const std::string& url,
                                                   const std::string& paramsFile);
// Starts the helper on its own; with "WaitProcess"="1" waits for it to end.
// False when it cannot be started.
bool StartStandaloneHelper(bool useIE, const std::string& url, const std::string& params);

}  // namespace harrowport::web
