// The shell's own URL scheme "corvane://": window commands and function calls
// that pages raise by navigating, the event navigations of the helper
// browser program, and local web content served from the web folder.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace harrowport::web {

inline constexpr const char kCorvaneScheme[] = "corvane";
// Longest parameter text a queued function call carries (its buffer is
// 5,000 bytes with the terminating zero); longer texts are refused.
inline constexpr size_t kSchemeFuncParamsMax = 4999;
// Function code an "OnlineService/" navigation runs.
inline constexpr const char kOnlineServiceFuncCode[] = "01004-02-02";

// ---- Function codes pages may run ----
// Pages may run only the function codes the installation allows: the comma
// list "AllowedFuncCodes" of section "WebBrowser" in AppComs/Main/SysConfig.ini
// (codes compared in their normalised form). Read on first use.
bool IsWebFuncAllowed(const std::string& funcCode);
// Replaces the list (tests, and a reload after the configuration changed);
// an empty optional reads the configuration again on next use.
void SetWebAllowedFuncCodes(const std::vector<std::string>& codes);
void ReloadWebAllowedFuncCodes();

// ---- Window commands and orvixportal calls (all three browser kinds) ----
enum class TSchemeWindowCmd { None, Close, Maximize, Restore, Minimize };
// Acts on the window that holds the browser.
using TSchemeWindowAction = std::function<void(TSchemeWindowCmd)>;
// ExecuteSchemeCommand: "corvane://windowcmd.closewindow/" (and maxwindow,
// restorewindow, minwindow; compared exactly) or
// "corvane://orvixportal/executefuncode.func?appcode=..&funccode=..&winclose=1".
// A function code runs through Basalt's runner by application (ExecuteFuncS,
// with "appcode") only when the installation allows it. Handled is set when an action was taken;
// the browser then cancels the navigation.
void ExecuteSchemeCommand(void* control, const std::string& address, const TSchemeWindowAction& window,
                          bool& handled);

// ---- Event navigations of the helper browser ----
struct TSchemeNavigation {
    bool recognised = false;   // an event navigation
    bool queued = false;       // queued during the parse (OnlineService/CallFun)
    bool synchronous = false;  // "syncFun/": delivered at once
    std::string target;        // event name to deliver
    std::vector<std::string> segments;
};
// ParseSchemeNavigation: only "OnBeforeNavigate2" is parsed; a corvane://
// address sets "Cancel" to "1" in params.
TSchemeNavigation ParseSchemeNavigation(const std::string& eventName, std::string& params);
// Splits at "/" and blanks; a segment in double quotes keeps them (doubled
// quotes stand for one); segments empty after trimming are dropped.
std::vector<std::string> SplitSchemeSegments(const std::string& text);
// Runs a queued "OnlineService"/"CallFun" event: the first segment is the
// function code, the others, each followed by ";", its parameter text. False
// when the code is not allowed, the text is over kSchemeFuncParamsMax
// characters, or nothing ran.
bool RunSchemeFuncEvent(const std::vector<std::string>& segments);
// ExecuteSchemeFunction: the function by code through Basalt's function
// runner (empty module) with the text in a 5,000-byte buffer. Same refusals.
bool ExecuteSchemeFunction(const std::string& funcCode, const std::string& params);

// ---- Local web content ----
struct TSchemeResponse {
    int status = 200;
    std::string statusText = "OK";
    std::string mimeType;
    std::string body;
    std::string fileName;  // the file looked for
};
// TCorvaneScheme's answer for an address below the web folder. A missing
// file, or one with a hidden file or folder (a name starting with ".")
// anywhere on its path, answers 404 "Not found" with the fixed not-found
// page (the file name in it HTML-escaped); a path that steps out of the web
// folder ("..", also percent-encoded, or a link leading out) answers 403
// "Forbidden" without reading anything. The browser hands the engine a
// failure for either status, never the page as content.
TSchemeResponse ResolveSchemeRequest(const std::string& webRoot, const std::string& defaultFile,
                                     const std::string& address);
// The MIME type of a file extension (lower case, no dot); empty when unknown.
std::string SchemeMimeType(const std::string& ext);

}  // namespace harrowport::web
