// The script bridge of the embedded browser: the page object "external"
// (one function per allowed name, each answering a Promise), carried over a
// QWebChannel to TCorvaneAppExternal, which runs the call through the
// browser's own plug-in or the plug-in manager; and the six window functions.
#pragma once
#include <QObject>
#include <QVariant>
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/portal/browse_plugin.h"

class QUrl;
class QWidget;
class QWebEnginePage;

namespace harrowport::web {

// Pages the script bridge is offered to: those of the installation's own
// scheme "corvane://", and those of an origin (scheme, host, port) listed in
// "BridgeOrigins" of section "WebBrowser" in AppComs/Main/SysConfig.ini
// (comma-separated, for example "https://portal.example.com"). The list is
// read on first use; ReloadBridgeOrigins (a seam for tests, which change the
// configuration) reads it again on the next one.
bool IsBridgeOrigin(const QUrl& url);
void ReloadBridgeOrigins();

// The six window names every page gets.
const std::vector<std::string>& WindowFunctionNames();

// InitAppExternal: adds the initial names and then, when the plug-in manager
// takes the configuration, the name of every entry it holds. Names are added
// once and never removed.
void InitAppExternal(void* moduleHandle, const std::string& config, int mode,
                     const std::vector<std::string>& initialNames);
// The process-wide function-name list joined with ",".
std::string GetAppExternalFunctionList();
std::vector<std::string> AppExternalFunctionNames();

// "#1E90FF" -> 0x00FF901E (red + green*256 + blue*65536); "abc" is read as
// "abcabc"; shorter/longer texts up to six characters are padded with "0";
// a text that does not convert gives 0.
uint32_t ParseWebColorText(const std::string& text);

// One bridge per page (TCorvaneAppExternal).
class TCorvaneAppExternal : public QObject {
    Q_OBJECT
public:
    explicit TCorvaneAppExternal(QWebEnginePage* page, QObject* parent = nullptr);
    // The browser's own plug-in and its own names: calls of those names go to
    // it directly; every other name goes to the plug-in manager.
    void SetOwnPlugin(portal::IBrowsePlugin* plugin, const std::vector<std::string>& names);
    // The window the six window functions act on.
    void SetHostWidget(QWidget* host) { host_ = host; }
    // The names the page object offers.
    std::vector<std::string> PageNames() const;

    // Called by the page: {"ok": bool, "value": result (absent: undefined),
    // "error": text}. A name no plug-in serves answers ok=false, and so does
    // every call while the page shows an address the bridge is not offered
    // to (IsBridgeOrigin).
    Q_INVOKABLE QVariantMap Execute(const QString& funcName, const QVariantList& args);

    // For tests: the time source of the "windowMax" toggle guard (ms).
    static void SetTickSourceForTest(uint64_t (*ticks)());

private:
    bool RunWindowFunction(const std::string& name, const QVariantList& args);
    QPointer<QWebEnginePage> page_;
    bool forPage_ = false;
    QPointer<QWidget> host_;
    svc::Ref<portal::IBrowsePlugin> ownPlugin_;
    std::vector<std::string> ownNames_;
};

// The script that installs "external" with the names (run at document
// creation in the page's main world); it installs nothing on a page the
// bridge is not offered to.
QString ExternalInstallScript(const std::vector<std::string>& names);

}  // namespace harrowport::web
