// The plug-in's callable objects and the method invocation (see
// plugin_methods.h).
#include "portal/modules/browseplugin/plugin_methods.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "portal/modules/modlog/module_log.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {

constexpr size_t kMaxMethodParams = 32;  // "Self" included
constexpr char kShowMsgFuncCode[] = "01011-01-02";

const char* KindName(TParamKind k) {
    switch (k) {
        case TParamKind::Boolean: return "Boolean";
        case TParamKind::Int8: return "ShortInt";
        case TParamKind::Int16: return "SmallInt";
        case TParamKind::Int32: return "Integer";
        case TParamKind::UInt8: return "Byte";
        case TParamKind::UInt16: return "Word";
        case TParamKind::UInt32: return "Cardinal";
        case TParamKind::Int64: return "Int64";
        case TParamKind::Single: return "Single";
        case TParamKind::Double: return "Double";
        case TParamKind::DateTime: return "TDateTime";
        case TParamKind::Currency: return "Currency";
        case TParamKind::AnsiString: return "AnsiString";
        case TParamKind::WideString: return "WideString";
        case TParamKind::Variant: return "Variant";
        case TParamKind::Interface: return "IInterface";
        case TParamKind::Object: return "TObject";
        case TParamKind::Extended: return "Extended";
        case TParamKind::ShortString: return "ShortString";
        case TParamKind::None: return "";
    }
    return "";
}

const char* ValueKindName(const TPluginValue& v) {
    switch (v.index()) {
        case 0: return "Empty";
        case 1: return "Boolean";
        case 2: return "Int64";
        case 3: return "Double";
        default: return "String";
    }
}

bool IsIntegerKind(TParamKind k) {
    return k == TParamKind::Int8 || k == TParamKind::Int16 || k == TParamKind::Int32 || k == TParamKind::UInt8 ||
           k == TParamKind::UInt16 || k == TParamKind::UInt32 || k == TParamKind::Int64 || k == TParamKind::Object;
}
bool IsFloatKind(TParamKind k) {
    return k == TParamKind::Single || k == TParamKind::Double || k == TParamKind::DateTime ||
           k == TParamKind::Currency;
}
bool IsStringKind(TParamKind k) { return k == TParamKind::AnsiString || k == TParamKind::WideString; }

// The low part of an integer for a narrower parameter.
int64_t NarrowTo(TParamKind k, int64_t v) {
    switch (k) {
        case TParamKind::Int8: return static_cast<int8_t>(v);
        case TParamKind::Int16: return static_cast<int16_t>(v);
        case TParamKind::Int32:
        case TParamKind::Object: return static_cast<int32_t>(v);
        case TParamKind::UInt8: return static_cast<uint8_t>(v);
        case TParamKind::UInt16: return static_cast<uint16_t>(v);
        case TParamKind::UInt32: return static_cast<uint32_t>(v);
        default: return v;
    }
}

std::string FloatText(double d) {
    std::ostringstream out;
    out.precision(15);
    out << d;
    return out.str();
}

// The argument converted for its parameter; throws the mismatch error.
TPluginValue ConvertArgument(const TPluginValue& arg, const TPublishedParam& param, size_t index,
                             const std::string& method) {
    auto mismatch = [&]() -> TPluginValue {
        throw std::runtime_error("Type mismatch in parameter " + std::to_string(index) + " for method " + method +
                                 "; Incompatible types: '" + ValueKindName(arg) + "' and '" + KindName(param.kind) +
                                 "';");
    };
    const TParamKind k = param.kind;
    if (k == TParamKind::Variant) return arg;
    // Script values never come by reference, so a var or out parameter of
    // any other kind cannot take one.
    if (param.byRef || k == TParamKind::Extended || k == TParamKind::ShortString || k == TParamKind::Interface)
        return mismatch();
    if (std::holds_alternative<std::monostate>(arg)) return mismatch();
    if (const bool* b = std::get_if<bool>(&arg)) {
        if (k == TParamKind::Boolean) return *b;
        if (IsIntegerKind(k)) return int64_t(*b ? 1 : 0);
        if (IsStringKind(k)) return std::string(*b ? "True" : "False");
        return mismatch();  // never a float, currency or date
    }
    if (const int64_t* i = std::get_if<int64_t>(&arg)) {
        if (k == TParamKind::Boolean) return *i != 0;
        if (IsIntegerKind(k)) return NarrowTo(k, *i);
        if (IsFloatKind(k)) return static_cast<double>(*i);
        return std::to_string(*i);
    }
    if (const double* d = std::get_if<double>(&arg)) {
        if (k == TParamKind::Boolean) return *d != 0;
        if (IsIntegerKind(k)) {
            if (!std::isfinite(*d)) return mismatch();
            return NarrowTo(k, static_cast<int64_t>(std::nearbyint(*d)));
        }
        if (IsFloatKind(k)) return *d;
        return FloatText(*d);
    }
    const std::string& s = std::get<std::string>(arg);
    if (IsStringKind(k)) return s;
    if (k == TParamKind::Boolean) {
        if (winsys::SameText(s, "true")) return true;
        if (winsys::SameText(s, "false")) return false;
        int64_t n = 0;
        if (winsys::TryStrToInt64(winsys::Trim(s), n)) return n != 0;
        return mismatch();
    }
    if (IsIntegerKind(k)) {
        int64_t n = 0;
        if (!winsys::TryStrToInt64(winsys::Trim(s), n)) return mismatch();
        return NarrowTo(k, n);
    }
    double f = 0;
    if (!winsys::TryStrToFloat(winsys::Trim(s), f)) return mismatch();
    return f;
}

std::string AsText(const TPluginValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return FloatText(*d);
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    return {};
}

TPublishedParam Text(const char* name) { return {name, TParamKind::AnsiString, false}; }

// Whether the installation lets pages run the code: the comma list
// [WebBrowser] AllowedFuncCodes of the system configuration, codes compared
// trimmed and ignoring case.
bool AuthFuncAllowed(const std::string& funcCode) {
    const std::string code = winsys::AsciiUpper(winsys::Trim(funcCode));
    if (code.empty()) return false;
    for (const std::string& item :
         winsys::Split(basalt::GetSysConfigParam("WebBrowser", "AllowedFuncCodes", ""), ',', false))
        if (winsys::AsciiUpper(winsys::Trim(item)) == code) return true;
    return false;
}

void AuthFuncLog(const std::string& error, const std::string& funcCode, const std::string& param) {
    basalt::WriteDebugLog("ExecuteFunc Err:" + error + ",FuncCode:" + funcCode + ",Param" + MaskParamSecrets(param));
}

}  // namespace

std::vector<TPublishedMethod> TBrowsePluginObject::PublishedMethods() const {
    return {
        {"ShowMsg", {Text("AMsg")}, TParamKind::None, "",
         [](TBrowsePluginObject& self, std::vector<TPluginValue>& a) {
             self.ShowMsg(AsText(a[0]));
             return TPluginValue{};
         }},
        {"ExecuteJavaScript", {Text("AJavaScript"), Text("AParam")}, TParamKind::None, "",
         [](TBrowsePluginObject& self, std::vector<TPluginValue>& a) {
             self.ExecuteJavaScript(AsText(a[0]), AsText(a[1]));
             return TPluginValue{};
         }},
    };
}

void TBrowsePluginObject::ShowMsg(const std::string& message) {
    portal::TParamsBuffer buffer(portal::SetFuncParamsValue({}, "msginfo", message), kShowMsgBufferSize);
    if (!buffer.Data()) {
        basalt::WriteDebugLog("[TBrowsePluginObject.ShowMsg] 消息超过" + std::to_string(kShowMsgBufferSize) + "字节，未显示");
        return;
    }
    basalt::ExecuteFuncEx("", kShowMsgFuncCode, buffer.Data(), buffer.Size());
}

void TBrowsePluginObject::ExecuteJavaScript(const std::string& script, const std::string& param) {
    if (JSCallback) JSCallback(script, param);
}

TPluginValue InvokePublishedMethod(TBrowsePluginObject& object, const TPublishedMethod& method,
                                   std::vector<TPluginValue> args) {
    const size_t declared = method.params.size() + 1;  // "Self" first
    if (declared > kMaxMethodParams)
        throw std::runtime_error("Method definition for " + method.name + " has over " +
                                 std::to_string(kMaxMethodParams) + " parameters");
    if (args.size() + 1 > declared) {
        if (args.size() == declared)
            throw std::runtime_error("Invalid DispID for parameter Result in method " + method.name);
        throw std::runtime_error("Too many parameters for method " + method.name);
    }
    if (args.size() < method.params.size())
        throw std::runtime_error("Parameter " + std::to_string(args.size() + 1) + " required for method " + method.name);
    for (size_t i = 0; i < args.size(); ++i) args[i] = ConvertArgument(args[i], method.params[i], i + 1, method.name);
    return method.call(object, args);
}

TPluginValue PluginValueOf(portal::IWebValue* value) {
    if (!value) return {};
    switch (value->GetKind()) {
        case portal::wvkBool: return value->GetBoolValue();
        case portal::wvkInt: return int64_t(value->GetIntValue());
        case portal::wvkUInt: return int64_t(value->GetUIntValue());
        case portal::wvkDouble:
        case portal::wvkDate: return value->GetDoubleValue();
        case portal::wvkString: return value->GetStringValue();
        default: return {};
    }
}

bool WritePluginResult(const TPublishedMethod& method, const TPluginValue& result, portal::IWebValue* out) {
    if (!out || method.resultKind == TParamKind::None) return false;
    const TParamKind k = method.resultKind;
    if (k == TParamKind::Boolean || IsIntegerKind(k)) {
        int64_t n = 0;
        if (const bool* b = std::get_if<bool>(&result)) n = *b ? 1 : 0;
        else if (const int64_t* i = std::get_if<int64_t>(&result)) n = *i;
        else if (const double* d = std::get_if<double>(&result)) n = static_cast<int64_t>(*d);
        if (method.resultTypeName == "Boolean") out->SetBool(n != 0);
        else if (method.resultTypeName == "Cardinal") out->SetUInt(static_cast<uint32_t>(n));
        else out->SetInt(static_cast<int32_t>(n));
        return true;
    }
    if (IsStringKind(k)) {
        out->SetString(AsText(result));
        return true;
    }
    if (IsFloatKind(k)) {
        double d = 0;
        if (const double* p = std::get_if<double>(&result)) d = *p;
        else if (const int64_t* i = std::get_if<int64_t>(&result)) d = static_cast<double>(*i);
        out->SetDouble(d);
        return true;
    }
    return false;
}

std::vector<TPublishedMethod> TOrvixAuthPlugin::PublishedMethods() const {
    std::vector<TPublishedMethod> methods = {
        {"ExecuteAuthFunc", {Text("AFuncCode"), Text("AParam")}, TParamKind::AnsiString, "AnsiString",
         [](TBrowsePluginObject& self, std::vector<TPluginValue>& a) {
             return TPluginValue{static_cast<TOrvixAuthPlugin&>(self).ExecuteAuthFunc(AsText(a[0]), AsText(a[1]))};
         }},
        {"OpenURLByOrvixBrowser", {Text("AUrl"), Text("AMode")}, TParamKind::None, "",
         [](TBrowsePluginObject& self, std::vector<TPluginValue>& a) {
             static_cast<TOrvixAuthPlugin&>(self).OpenURLByOrvixBrowser(AsText(a[0]), AsText(a[1]));
             return TPluginValue{};
         }},
    };
    for (auto& m : TBrowsePluginObject::PublishedMethods()) methods.push_back(std::move(m));
    return methods;
}

std::string TOrvixAuthPlugin::ExecuteAuthFunc(const std::string& funcCode, const std::string& param) {
    try {
        if (!AuthFuncAllowed(funcCode)) {
            AuthFuncLog("功能点未允许网页调用", funcCode, param);
            return {};
        }
        portal::TParamsBuffer buffer(param, kAuthFuncBufferSize);
        if (!buffer.Data()) {
            AuthFuncLog("参数长度" + std::to_string(param.size()) + "字节，超过" + std::to_string(kAuthFuncBufferSize) +
                            "字节的缓冲区",
                        funcCode, std::string());
            return {};
        }
        basalt::ExecuteFuncEx("", funcCode, buffer.Data(), buffer.Size());
        return buffer.Text();
    } catch (const std::exception& e) {
        AuthFuncLog(e.what(), funcCode, param);
        return {};
    }
}

void TOrvixAuthPlugin::OpenURLByOrvixBrowser(const std::string& url, const std::string& mode) {
    portal::CallIncMultiProcWebBrowser(
        nullptr, url, mode != "0", nullptr,
        "HideNativate=1;OpenMode=2;HideHeadBar=0;HideWebBoarder=1;HidePageControl=1;HideToolBar=1");
    ExecuteJavaScript("window.close()", "");
}

}  // namespace keelhub
