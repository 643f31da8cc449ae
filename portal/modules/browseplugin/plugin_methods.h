// The callable objects of the module library's browser plug-in: a page's
// script calls a published method by name with a list of script values; the
// method's declared parameters (name, kind, passing mode) and result kind
// decide how each value is taken and how the result goes back. Plain C++.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "contracts/portal/browse_plugin.h"

namespace keelhub {

// A script value as a method sees it.
using TPluginValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

// The kinds a published parameter or result may have. Extended-precision
// floats cannot be passed (their kind is an error kind); a short string
// result is written back as nothing.
enum class TParamKind {
    Boolean,
    Int8, Int16, Int32, UInt8, UInt16, UInt32, Int64,
    Single, Double, DateTime, Currency,
    AnsiString, WideString, Variant, Interface, Object,
    Extended, ShortString,
    None,  // a procedure's result
};

struct TPublishedParam {
    std::string name;
    TParamKind kind = TParamKind::Variant;
    bool byRef = false;  // var or out
};

class TBrowsePluginObject;

// One published method: its parameters (without "Self"), its result kind and
// type name ("Boolean", "Cardinal", ... decide how an integer goes back), and
// the code that runs it on its object with the converted arguments.
struct TPublishedMethod {
    std::string name;
    std::vector<TPublishedParam> params;
    TParamKind resultKind = TParamKind::None;
    std::string resultTypeName;
    std::function<TPluginValue(TBrowsePluginObject& self, std::vector<TPluginValue>& args)> call;
};

// An object whose published methods pages may call. A class lists its
// methods (its own first, then its ancestors').
class TBrowsePluginObject {
public:
    virtual ~TBrowsePluginObject() = default;
    virtual std::string ClassName() const { return "TBrowsePluginObject"; }
    // The methods of the class and its ancestors, the class's own first.
    virtual std::vector<TPublishedMethod> PublishedMethods() const;
    // Set by the plug-in before every call: runs script in the calling page.
    portal::TScriptExecuteProc JSCallback;

    // Published: shows a message through the host's function "01011-01-02".
    void ShowMsg(const std::string& message);
    // Published: runs script in the calling page (nothing without a page).
    void ExecuteJavaScript(const std::string& script, const std::string& param);
};

// The method invocation: finds nothing but checks and converts the script
// values for the method's parameters, calls it and answers its result.
// Throws std::runtime_error with the invocation's error texts ("Too many
// parameters for method %s", "Type mismatch in parameter %d for method %s;
// ...", "Parameter %d required for method %s", "Method definition for %s
// has over 32 parameters", ...).
TPluginValue InvokePublishedMethod(TBrowsePluginObject& object, const TPublishedMethod& method,
                                   std::vector<TPluginValue> args);

// A script value as the plug-in reads it (GetValue).
TPluginValue PluginValueOf(portal::IWebValue* value);
// Writes a method's result by its declared kind; false when nothing was
// written (no result, or a kind that is not written back).
bool WritePluginResult(const TPublishedMethod& method, const TPluginValue& result, portal::IWebValue* out);

// The authorisation object the module registers: ExecuteAuthFunc and
// OpenURLByOrvixBrowser.
class TOrvixAuthPlugin : public TBrowsePluginObject {
public:
    std::string ClassName() const override { return "TOrvixAuthPlugin"; }
    std::vector<TPublishedMethod> PublishedMethods() const override;

    // Runs a host function a page may run ([WebBrowser] AllowedFuncCodes of
    // the system configuration) with the parameter text in a 10,240-byte
    // buffer and answers the text the function left there. A code the
    // installation does not allow, or a text that does not fit, is refused
    // with '' and a debug line (secrets masked).
    std::string ExecuteAuthFunc(const std::string& funcCode, const std::string& param);
    // Opens the address in the shell's multi-process browser and closes the
    // calling page.
    void OpenURLByOrvixBrowser(const std::string& url, const std::string& mode);
};
inline constexpr size_t kAuthFuncBufferSize = 10240;
inline constexpr size_t kShowMsgBufferSize = 512;

}  // namespace keelhub
