// Script values and value lists of the browser plug-ins (TWebValue,
// TWebValues) and the shell's default plug-in, which serves a call by the
// method of a registered class.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "contracts/portal/browse_plugin.h"

namespace harrowport::web {

// A new empty value list, and a new value named "RETURNVALUE" (the result
// holder of a script call); each with one reference held by the caller.
svc::Ref<portal::IWebValues> NewWebValues();
svc::Ref<portal::IWebValue> NewWebValue(const std::string& name = "RETURNVALUE");

// An object that carries script functions as methods. Invoke answers false
// when the class has no method of that name (case ignored); a method fills
// result (when given) by its return type, or leaves it untouched.
class TBrowseMethodObject {
public:
    virtual ~TBrowseMethodObject() = default;
    virtual std::string ClassName() const = 0;
    virtual bool Invoke(const std::string& method, portal::IWebValues* args, portal::IWebValue* result) = 0;
    // Filled by the dispatcher before every call, so the method can run
    // script in the calling page.
    portal::TScriptExecuteProc runScript;
};

// Registers a function name (compared ignoring case) served by objects of a
// class. sharedInstance: one object made on first use and kept; otherwise a
// temporary object per call.
void RegisterBrowseMethod(const std::string& funcName, std::function<std::unique_ptr<TBrowseMethodObject>()> make,
                          bool sharedInstance);
void UnregisterBrowseMethod(const std::string& funcName);

// The shell's default plug-in class (TDefaultBrowsePlugin): dispatch through
// the method registry above. Errors: "方法[%s]未注册，请检查！" and
// "类[%s]中未找到方法[%s]，请检查！".
svc::Ref<portal::IBrowsePlugin> NewDefaultBrowsePlugin();
// The process's one default plug-in, made on first demand.
portal::IBrowsePlugin* GetDefaultBrowsePlugin();

}  // namespace harrowport::web
