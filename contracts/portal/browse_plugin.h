// Browser plug-ins: the script values and the plug-in interface through which
// pages of the embedded browser call native functions of the shell and of
// module libraries (each module offers its plug-ins through one export).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace portal {

// Kinds of a script value.
enum TWebValueKind : int32_t {
    wvkUndefined = 0,
    wvkNull = 1,
    wvkBool = 2,
    wvkInt = 3,
    wvkUInt = 4,
    wvkDouble = 5,
    wvkDate = 6,
    wvkString = 7,
};

// One named script value. A getter of a value that does not convert throws
// std::invalid_argument.
class IWebValue : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{26310151-715B-4F99-8756-93A3D22262F5}";
    virtual int32_t GetKind() = 0;
    bool IsUndefined() { return GetKind() == wvkUndefined; }
    bool IsNull() { return GetKind() == wvkNull; }
    bool IsBool() { return GetKind() == wvkBool; }
    bool IsInt() { return GetKind() == wvkInt; }
    bool IsUInt() { return GetKind() == wvkUInt; }
    bool IsDouble() { return GetKind() == wvkDouble; }
    bool IsDate() { return GetKind() == wvkDate; }
    bool IsString() { return GetKind() == wvkString; }
    virtual bool GetBoolValue() = 0;
    virtual int32_t GetIntValue() = 0;
    virtual int64_t GetUIntValue() = 0;
    virtual double GetDoubleValue() = 0;
    virtual std::string GetStringValue() = 0;
    virtual void SetNull() = 0;
    virtual void SetBool(bool value) = 0;
    virtual void SetInt(int32_t value) = 0;
    virtual void SetUInt(uint32_t value) = 0;
    virtual void SetDouble(double value) = 0;
    virtual void SetString(const std::string& value) = 0;
    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& name) = 0;

protected:
    ~IWebValue() = default;
};

// An ordered list of script values; names compare ignoring ASCII case.
class IWebValues : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{52319B8D-75A8-422C-BD4B-16FA08CC7F42}";
    virtual int32_t GetCount() = 0;
    // Null for an index out of range.
    virtual IWebValue* GetItem(int32_t index) = 0;
    virtual IWebValue* GetItemByName(const std::string& name) = 0;
    virtual IWebValue* AddValue(const std::string& name) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int32_t index) = 0;
    virtual IWebValue* InsertValue(int32_t index, const std::string& name) = 0;
    virtual int32_t IndexOfName(const std::string& name) = 0;
    virtual int32_t IndexOf(IWebValue* value) = 0;

protected:
    ~IWebValues() = default;
};

// Lets a plug-in run script in the page that called it (script text, script
// address). Empty when the caller offers none.
using TScriptExecuteProc = std::function<void(const std::string& script, const std::string& scriptUrl)>;

// A plug-in: 0 on success, -1 on failure, for Initialize and the calls.
class IBrowsePlugin : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{257A06C0-CF86-481D-9D95-074F86848547}";
    virtual int32_t GetRefCount() = 0;
    virtual bool GetInitialized() = 0;
    // appHandle: the application window; text may be changed by the plug-in.
    virtual int32_t Initialize(intptr_t appHandle, std::string& text) = 0;
    virtual void Finalize() = 0;
    // File name (no folder) of the module that holds the plug-in.
    virtual std::string GetModuleName() = 0;
    // Runs the call on the calling thread.
    virtual int32_t InvokFunc(const std::string& funcName, IWebValues* args, IWebValue* result,
                              const TScriptExecuteProc& runScript) = 0;
    // Runs the call on another thread and waits for it: 0 when it ran, -1
    // when it could not be started.
    virtual int32_t InvokFuncEx(const std::string& funcName, IWebValues* args, IWebValue* result,
                                const TScriptExecuteProc& runScript) = 0;
    virtual std::string GetLastError() = 0;

protected:
    ~IBrowsePlugin() = default;
};

// The export every module that offers plug-ins has: a new plug-in with one
// reference in *plugin.
inline constexpr const char kNewBrowsePluginExport[] = "NewBrowsePlugin_94063DD1392A";
using NewBrowsePluginFn = void (*)(IBrowsePlugin** plugin);

}  // namespace portal
