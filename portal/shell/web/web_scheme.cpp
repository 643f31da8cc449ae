// The corvane:// scheme: window commands, function calls, event navigations
// and the resource answers for local web content.
#include "portal/shell/web/web_scheme.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/common/html_text.h"
#include "portal/common/param_list.h"

namespace harrowport::web {

namespace {

// Handles addresses of the scheme along three paths. ExecuteSchemeCommand acts at once on window
// commands and portal calls, ParseSchemeNavigation runs nothing and only sorts a navigation into
// target, segments and flags, and ResolveSchemeRequest turns an address into a file answer.
// Functions that pages name run through ExecuteSchemeCommand or ExecuteSchemeFunction, and both
// ask IsWebFuncAllowed first. Its list of codes is the only changing state the functions share; it
// is read from the configuration on first use and guarded by a mutex.
constexpr std::string_view kSchemePrefix = "corvane://";
constexpr size_t kSchemeCutLength = 1000;

// Folds ASCII letters only, which is enough for the fixed prefixes compared here and does not
// depend on the locale.
bool SchemeStartsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        if (a != b) return false;
    }
    return true;
}

std::string SchemeTrim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

struct SchemeAllowList {
    std::mutex mu;
    // No value means the list has not been read yet; an empty vector means it was read and allows
    // nothing.
    std::optional<std::vector<std::string>> codes;
};
SchemeAllowList& SchemeAllowed() {
    static SchemeAllowList list;
    return list;
}

void SchemeLogRefusal(const std::string& what, const std::string& code) {
    // The parameter text may carry cookies: only the code is logged.
    winsys::LogLine(winsys::LogLevel::Warn, "网页请求" + what + "被拒绝 FuncCode:[" + code + "]");
}

int SchemeHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded repeatedly, so that "%252e" cannot hide a "." either.
std::string SchemeFullyDecoded(std::string s) {
    // Each round removes one layer of escapes: "%252e" becomes "%2e", then ".", and the third
    // round changes nothing and ends the loop. Four rounds are the limit. A "%" without two hex
    // digits after it is kept as it stands.
    for (int round = 0; round < 4; ++round) {
        std::string out;
        bool changed = false;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size() && SchemeHexValue(s[i + 1]) >= 0 &&
                SchemeHexValue(s[i + 2]) >= 0) {
                out += static_cast<char>(SchemeHexValue(s[i + 1]) * 16 + SchemeHexValue(s[i + 2]));
                i += 2;
                changed = true;
            } else {
                out += s[i];
            }
        }
        s = std::move(out);
        if (!changed) break;
    }
    return s;
}

// Whether any name on the path, percent escapes decoded, passes the test.
bool SchemeAnyName(const std::string& path, bool (*test)(std::string_view name)) {
    std::string decoded = SchemeFullyDecoded(path);
    size_t start = 0;
    // The bound includes the size itself, so an empty path or a trailing slash also gives one
    // empty name to the test. Backslashes separate names as well as slashes, and a slash that was
    // escaped in the address counts too.
    while (start <= decoded.size()) {
        size_t end = decoded.find_first_of("/\\", start);
        if (end == std::string::npos) end = decoded.size();
        if (test(std::string_view(decoded).substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// Blanks around the dots are ignored, so " .. " counts as a step out, while a name such as "..a"
// does not.
bool SchemeStepsOut(const std::string& path) {
    return SchemeAnyName(path, [](std::string_view name) { return SchemeTrim(name) == ".."; });
}

// A hidden file or folder anywhere on the path (a name starting with ".")
// counts as missing.
bool SchemeNamesHidden(const std::string& path) {
    return SchemeAnyName(path, [](std::string_view name) { return !name.empty() && name.front() == '.'; });
}

std::string SchemeNotFoundPage(const std::string& fileName) {
    // The name comes from the requested address, so it is escaped before it goes into the markup.
    return "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"/></head><body><h1>" +
           portal::HtmlEscaped(fileName) + "</h1><h2>not found</h2></body></html>";
}

}  // namespace

// ---- Function codes pages may run ----

bool IsWebFuncAllowed(const std::string& funcCode) {
    // Both the asked code and the listed ones go through the same conversion, so they are compared
    // in one form. A code that converts to nothing is refused.
    std::string code = orvix::ConvertToFuncCode(funcCode);
    if (code.empty()) return false;
    auto& list = SchemeAllowed();
    std::lock_guard lock(list.mu);
    // The configuration is read while the mutex is held, so two threads cannot both fill the list.
    // The mutex is not recursive: code reached from that read must not call the allow list
    // functions.
    if (!list.codes) {
        std::vector<std::string> codes;
        std::vector<std::string> raw;
        portal::SplitStrToList(orvix::GetSysConfigParam("WebBrowser", "AllowedFuncCodes", ""), raw, ',');
        for (auto& c : raw)
            if (auto n = orvix::ConvertToFuncCode(c); !n.empty()) codes.push_back(n);
        list.codes = std::move(codes);
    }
    return std::find(list.codes->begin(), list.codes->end(), code) != list.codes->end();
}

void SetWebAllowedFuncCodes(const std::vector<std::string>& codes) {
    std::vector<std::string> n;
    for (auto& c : codes)
        if (auto x = orvix::ConvertToFuncCode(c); !x.empty()) n.push_back(x);
    auto& list = SchemeAllowed();
    std::lock_guard lock(list.mu);
    // Replaces the whole list. Since it now has a value, the configuration is not consulted again
    // until ReloadWebAllowedFuncCodes clears it.
    list.codes = std::move(n);
}

void ReloadWebAllowedFuncCodes() {
    auto& list = SchemeAllowed();
    std::lock_guard lock(list.mu);
    // Nothing is read here; the next IsWebFuncAllowed call fetches the setting again.
    list.codes.reset();
}

// ---- Window commands and orvixportal calls ----

void ExecuteSchemeCommand(void* /*control*/, const std::string& address, const TSchemeWindowAction& window,
                          bool& handled) {
    if (!SchemeStartsNoCase(address, kSchemePrefix)) return;
    static const struct {
        const char* address;
        TSchemeWindowCmd cmd;
    } kCommands[] = {
        {"corvane://windowcmd.closewindow/", TSchemeWindowCmd::Close},
        {"corvane://windowcmd.maxwindow/", TSchemeWindowCmd::Maximize},
        {"corvane://windowcmd.restorewindow/", TSchemeWindowCmd::Restore},
        {"corvane://windowcmd.minwindow/", TSchemeWindowCmd::Minimize},
    };
    for (const auto& c : kCommands) {
        // The match is exact, including case and the closing slash. The command counts as handled
        // even when no window action was given.
        if (address == c.address) {
            if (window) window(c.cmd);
            handled = true;
            return;
        }
    }
    if (!SchemeStartsNoCase(address, "corvane://orvixportal/")) return;
    std::string rest = address.substr(kSchemePrefix.size());
    std::string query;
    if (size_t q = rest.find('?'); q != std::string::npos) {
        query = rest.substr(q + 1);
        rest.resize(q);
    }
    // The prefix test ignores case but the host comparison below does not, so "OrvixPortal" gets
    // this far and is then left unhandled. The document is whatever follows the last slash before
    // the query.
    std::string host = rest.substr(0, rest.find('/'));
    std::string document = rest.substr(rest.rfind('/') + 1);
    std::string list = query;
    // GetFuncParamsValue is given a list parted by semicolons, so "appcode=A&funccode=B" becomes
    // "appcode=A;funccode=B".
    std::replace(list.begin(), list.end(), '&', ';');
    if (host != "orvixportal") return;
    if (document == "executefuncode.func") {
        const std::string appCode = portal::GetFuncParamsValue(list, "appcode");
        std::string funcCode = portal::GetFuncParamsValue(list, "funccode");
        if (!funcCode.empty()) {
            if (!IsWebFuncAllowed(funcCode)) {
                SchemeLogRefusal("executefuncode.func", funcCode);
                return;  // not handled: the page learns nothing ran
            }
            std::string buffer = list;
            // The function writes its answer over its input, so the buffer has to be larger than
            // the text: twice its length plus one, or the export size if that is more. The rest is
            // filled with zeros.
            buffer.resize(std::max(2 * list.size() + 1, portal::kExportBufferSize), '\0');
            // The page names the application whose function it calls.
            basalt::ExecuteFuncS(appCode, funcCode, buffer.data(), buffer.size());
            // The answer replaces the query, cut at the first zero. The winclose test below
            // therefore reads what the function returned, and a function can ask for the window to
            // be closed. Without a function code it reads the page's own query.
            list.assign(buffer.c_str());
            handled = true;
        }
    }
    if (portal::GetFuncParamsValue(list, "winclose") == "1") {
        if (window) window(TSchemeWindowCmd::Close);
        handled = true;
    }
}

// ---- Event navigations ----

std::vector<std::string> SplitSchemeSegments(const std::string& text) {
    // Slashes and blanks separate segments. Quotes at the start of a segment protect both, and a
    // doubled quote inside them stands for one: a/"b/c ""d"""/e gives a, then b/c "d", then e.
    // Text between a closing quote and the next separator is joined to the segment.
    std::vector<std::string> out;
    size_t i = 0, n = text.size();
    while (i < n) {
        std::string seg;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        seg += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                seg += text[i++];
            }
            while (i < n && text[i] != '/' && static_cast<unsigned char>(text[i]) > ' ') seg += text[i++];
        } else {
            while (i < n && text[i] != '/' && static_cast<unsigned char>(text[i]) > ' ') seg += text[i++];
        }
        // Empty and blank segments vanish, so "a//b" gives two segments. A caller cannot rely on
        // position to mark a parameter left out.
        if (!SchemeTrim(seg).empty()) out.push_back(seg);
        if (i < n) ++i;  // the separator
    }
    return out;
}

TSchemeNavigation ParseSchemeNavigation(const std::string& eventName, std::string& params) {
    TSchemeNavigation nav;
    nav.target = eventName;
    if (eventName != "OnBeforeNavigate2") return nav;
    std::string url = portal::GetParamListValue(params, "URL") + "/";
    if (!SchemeStartsNoCase(url, kSchemePrefix)) return nav;
    std::string rest = url.substr(kSchemePrefix.size()).substr(0, kSchemeCutLength);
    // Cancel is written into the caller's parameters for every address with this prefix, also when
    // no form below recognises it.
    params = portal::SetParamListValue(params, "Cancel", "1");
    auto cut = [&](size_t len) { rest = rest.substr(len).substr(0, kSchemeCutLength); };
    if (SchemeStartsNoCase(rest, "OnlineService/")) {
        // The count is the length of the keyword with its slash, 14 here and 8 for the two others,
        // and has to change with it.
        cut(14);
        nav.target = "OnlineService";
        nav.segments = SplitSchemeSegments(rest);
        // Putting the fixed code first gives the segments the shape RunSchemeFuncEvent expects, a
        // function code followed by parameters. That is also why this form is recognised with no
        // further segments.
        nav.segments.insert(nav.segments.begin(), kOnlineServiceFuncCode);
        nav.recognised = nav.queued = true;
    } else if (SchemeStartsNoCase(rest, "CallFun/")) {
        cut(8);
        nav.target = "CallFun";
        nav.segments = SplitSchemeSegments(rest);
        if (!nav.segments.empty()) nav.recognised = nav.queued = true;
    } else if (SchemeStartsNoCase(rest, "windowcmd.") || SchemeStartsNoCase(rest, "orvixportal/")) {
        // window commands and portal calls go through ExecuteSchemeCommand
    } else if (SchemeStartsNoCase(rest, "syncFun/")) {
        cut(8);
        nav.segments = SplitSchemeSegments(rest);
        // The first segment becomes the target and the rest are its arguments: "syncFun/Foo/1/2"
        // gives the target Foo with 1 and 2. Without any segment the navigation stays
        // unrecognised.
        if (!nav.segments.empty()) {
            nav.target = nav.segments.front();
            nav.segments.erase(nav.segments.begin());
            nav.recognised = nav.synchronous = true;
        }
    } else {
        nav.segments = SplitSchemeSegments(rest);
        if (!nav.segments.empty()) {
            nav.target = nav.segments.front();
            nav.segments.erase(nav.segments.begin());
            nav.recognised = true;
        }
    }
    return nav;
}

bool ExecuteSchemeFunction(const std::string& funcCode, const std::string& params) {
    if (!IsWebFuncAllowed(funcCode)) {
        SchemeLogRefusal("功能调用", funcCode);
        return false;
    }
    // Too long a text is refused whole and not cut, since a cut could drop or change a parameter.
    if (params.size() > kSchemeFuncParamsMax) {
        SchemeLogRefusal("功能调用(参数超过4999字符)", funcCode);
        return false;
    }
    std::string buffer = params;
    // The padding gives the called function a buffer of fixed size to write in, with room for the
    // terminating zero even at the longest text.
    buffer.resize(kSchemeFuncParamsMax + 1, '\0');
    return basalt::ExecuteFuncEx("", funcCode, buffer.data(), buffer.size()) >= 0;
}

bool RunSchemeFuncEvent(const std::vector<std::string>& segments) {
    if (segments.empty()) return false;
    std::string params;
    // The first segment is the code, each further one becomes a parameter: F, a=1, b=2 runs F with
    // "a=1;b=2;".
    for (size_t i = 1; i < segments.size(); ++i) params += segments[i] + ";";
    return ExecuteSchemeFunction(segments.front(), params);
}

// ---- Local web content ----

std::string SchemeMimeType(const std::string& ext) {
    // Expects the extension in lower case without its dot, as ResolveSchemeRequest prepares it.
    // Others give an empty type.
    if (ext == "html" || ext == "htm") return "text/html";
    if (ext == "js") return "text/javascript";
    if (ext == "css") return "text/css";
    if (ext == "text") return "text/plain";
    return "";
}

TSchemeResponse ResolveSchemeRequest(const std::string& webRoot, const std::string& defaultFile,
                                     const std::string& address) {
    TSchemeResponse r;
    std::string path;
    if (size_t p = address.find("://"); p != std::string::npos) path = address.substr(p + 3);
    path = path.substr(0, path.find('?'));
    path = path.substr(0, path.find('#'));
    std::string root = webRoot;
    // An empty root gets no slash, which would make the path start at the root of the file system.
    if (!root.empty() && root.back() != '/') root += '/';
    r.fileName = root + path;
    // This test works on the text alone and comes before the disk is touched, so a path with ".."
    // gets the same answer whether or not its target exists.
    if (SchemeStepsOut(path)) {
        r.status = 403;
        r.statusText = "Forbidden";
        r.mimeType = "text/html";
        r.body = "<html><body><h2>forbidden</h2></body></html>";
        return r;
    }
    struct stat st {};
    // A folder is answered with its default file. The name, the file test and the containment test
    // below then work on that completed path.
    if (::stat(r.fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (r.fileName.back() != '/') r.fileName += '/';
        r.fileName += defaultFile;
    }
    std::string name = winsys::ExtractFileName(r.fileName);
    // The name is tested apart from the path because the default file may have been added after
    // it. Hidden names count as not existing, so the page gets the same 404 as for a file that is
    // not there.
    bool exists = ::stat(r.fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !name.empty() && name[0] != '.' &&
                  !SchemeNamesHidden(path);
    if (exists && !winsys::IsPathInside(root, r.fileName)) {
        r.status = 403;
        r.statusText = "Forbidden";
        r.mimeType = "text/html";
        r.body = "<html><body><h2>forbidden</h2></body></html>";
        return r;
    }
    // A file that exists but cannot be read also ends as 404, and the page below replaces whatever
    // the read left in the body.
    if (!exists || !winsys::ReadFileBytes(r.fileName, r.body)) {
        r.status = 404;
        r.statusText = "Not found";
        r.mimeType = "text/html";
        r.body = SchemeNotFoundPage(r.fileName);
        return r;
    }
    // A name without a dot keeps an empty extension and so gets an empty type.
    std::string ext;
    if (size_t dot = name.rfind('.'); dot != std::string::npos) ext = name.substr(dot + 1);
    for (auto& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    r.mimeType = SchemeMimeType(ext);
    return r;
}

}  // namespace harrowport::web
