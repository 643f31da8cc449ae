// Script values, value lists and the default plug-in's dispatch.
#include "portal/shell/web/web_values.h"

#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <stdexcept>
#include <thread>

#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"

namespace harrowport::web {

namespace {

// Folds ASCII letters only and compares other bytes exactly, so the result doesn't depend on the
// locale and UTF-8 text isn't altered.
bool WebValSameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Uses the same folding as WebValSameName; registering, unregistering and calling all build their
// key with it, so "GetUser" and "GETUSER" both meet at "getuser".
std::string WebValLower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// Counting and lookup shared by the three classes below.
template <class Self, class... Intf>
class WebValCounted : public Intf... {
public:
    // On success the caller owns one more reference. For an unknown id the out pointer is null and
    // the count is unchanged. The casts go through Self so that each interface gets its own
    // correct address.
    int32_t QueryInterface(std::string_view iid, void** out) override {
        *out = nullptr;
        if (svc::SameGuid(iid, svc::IInterface::kIID)) {
            *out = static_cast<svc::IInterface*>(static_cast<Self*>(this));
        } else {
            ((svc::SameGuid(iid, Intf::kIID) ? (void)(*out = static_cast<Intf*>(static_cast<Self*>(this))) : (void)0),
             ...);
        }
        if (!*out) return svc::E_NOINTERFACE_;
        AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override { return ++refs_; }
    // The count starts at 0 and the first holder raises it to 1, so an object is deleted when its
    // last holder lets go. The new count is kept in a local because refs_ is gone after the
    // delete.
    int32_t Release() override {
        int32_t n = --refs_;
        if (n == 0) delete static_cast<Self*>(this);
        return n;
    }

protected:
    virtual ~WebValCounted() = default;
    std::atomic<int32_t> refs_{0};
};

// One script value: kind_ says which storage field is valid, and the getters convert from that
// field. An undefined value throws in every typed getter; null does too, except that it reads as
// an empty string. There is no lock here, so the list's lock doesn't protect a value's content.
class TWebValue final : public WebValCounted<TWebValue, portal::IWebValue> {
public:
    explicit TWebValue(std::string name) : name_(std::move(name)) {}
    int32_t GetKind() override { return kind_; }
    // Text is matched against true and false first, then read as a number: "0" gives false, "2.5"
    // gives true, and "yes" or an empty string throws.
    bool GetBoolValue() override {
        switch (kind_) {
            case portal::wvkBool: return b_;
            case portal::wvkInt:
            case portal::wvkUInt: return i_ != 0;
            case portal::wvkDouble: return d_ != 0;
            case portal::wvkString:
                if (WebValSameName(s_, "true")) return true;
                if (WebValSameName(s_, "false")) return false;
                return ParseDouble() != 0;
            default: Fail("Boolean");
        }
        return false;
    }
    // Keeps the low 32 bits: 4294967295 stored by SetUInt reads as -1 here, while GetUIntValue
    // returns it in full.
    int32_t GetIntValue() override { return static_cast<int32_t>(AsInt64("Integer")); }
    int64_t GetUIntValue() override { return AsInt64("Int64"); }
    double GetDoubleValue() override {
        switch (kind_) {
            // True converts to -1, not 1, here and in AsInt64; callers should test for nonzero.
            case portal::wvkBool: return b_ ? -1 : 0;
            case portal::wvkInt:
            case portal::wvkUInt: return static_cast<double>(i_);
            case portal::wvkDouble: return d_;
            case portal::wvkString: return ParseDouble();
            default: Fail("Double");
        }
        return 0;
    }
    std::string GetStringValue() override {
        switch (kind_) {
            case portal::wvkBool: return b_ ? "True" : "False";
            case portal::wvkInt:
            case portal::wvkUInt: return std::to_string(i_);
            case portal::wvkDouble: {
                char buf[64];
                // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 becomes "0.3",
                // and 2.0 becomes "2".
                std::snprintf(buf, sizeof buf, "%.15g", d_);
                return buf;
            }
            case portal::wvkString: return s_;
            case portal::wvkNull: return "";
            default: Fail("String");
        }
        return {};
    }
    // The setters leave the other storage fields as they were; a stale one does no harm because
    // kind_ decides which is read.
    void SetNull() override { kind_ = portal::wvkNull; }
    void SetBool(bool v) override { kind_ = portal::wvkBool; b_ = v; }
    void SetInt(int32_t v) override { kind_ = portal::wvkInt; i_ = v; }
    void SetUInt(uint32_t v) override { kind_ = portal::wvkUInt; i_ = v; }
    void SetDouble(double v) override { kind_ = portal::wvkDouble; d_ = v; }
    void SetString(const std::string& v) override { kind_ = portal::wvkString; s_ = v; }
    std::string GetName() override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }

private:
    // Being noreturn, it ends the default branches of the getters. The exception is a
    // std::exception, so one thrown inside a plug-in method is caught by InvokFunc.
    [[noreturn]] void Fail(const char* type) const {
        throw std::invalid_argument(std::string("Could not convert variant to type (") + type + ")");
    }
    double ParseDouble() const {
        size_t used = 0;
        double v = 0;
        try {
            v = std::stod(s_, &used);
        } catch (...) {
            Fail("Double");
        }
        // stod stops quietly at the first character it can't use, so the count has to cover the
        // whole text: "12abc" and "12 " are refused, though " 12" passes.
        if (used != s_.size()) Fail("Double");
        return v;
    }
    int64_t AsInt64(const char* type) {
        switch (kind_) {
            case portal::wvkBool: return b_ ? -1 : 0;
            case portal::wvkInt:
            case portal::wvkUInt: return i_;
            // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
            case portal::wvkDouble: return static_cast<int64_t>(std::llround(d_));
            case portal::wvkString: {
                size_t used = 0;
                int64_t v = 0;
                try {
                    v = std::stoll(s_, &used);
                } catch (...) {
                    Fail(type);
                }
                // Text must be a whole integer: "12" passes but "12.0" throws, although
                // GetDoubleValue accepts it.
                if (used != s_.size()) Fail(type);
                return v;
            }
            default: Fail(type);
        }
    }
    std::string name_;
    int32_t kind_ = portal::wvkUndefined;
    bool b_ = false;
    int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
};

// An ordered list that holds a reference to each value. Methods return plain pointers without
// adding a reference, so a caller that keeps one beyond a Delete or Clear must call AddRef itself.
// The mutex isn't recursive: no method may call another while holding it.
class TWebValues final : public WebValCounted<TWebValues, portal::IWebValues> {
public:
    ~TWebValues() override { Clear(); }
    int32_t GetCount() override {
        std::lock_guard lock(mu_);
        return static_cast<int32_t>(items_.size());
    }
    portal::IWebValue* GetItem(int32_t index) override {
        std::lock_guard lock(mu_);
        if (index < 0 || index >= static_cast<int32_t>(items_.size())) return nullptr;
        return items_[index].get();
    }
    // The first match wins. Names needn't be unique, since AddValue and InsertValue don't check
    // for duplicates.
    portal::IWebValue* GetItemByName(const std::string& name) override {
        std::lock_guard lock(mu_);
        for (auto& v : items_)
            if (WebValSameName(v->GetName(), name)) return v.get();
        return nullptr;
    }
    portal::IWebValue* AddValue(const std::string& name) override {
        std::lock_guard lock(mu_);
        items_.emplace_back(new TWebValue(name));
        return items_.back().get();
    }
    void Clear() override {
        std::lock_guard lock(mu_);
        items_.clear();
    }
    void Delete(int32_t index) override {
        std::lock_guard lock(mu_);
        // An index outside the list is ignored.
        if (index >= 0 && index < static_cast<int32_t>(items_.size())) items_.erase(items_.begin() + index);
    }
    portal::IWebValue* InsertValue(int32_t index, const std::string& name) override {
        std::lock_guard lock(mu_);
        // Clamps rather than fails: in a list of three, index -2 inserts at the front and 9
        // appends.
        if (index < 0) index = 0;
        if (index > static_cast<int32_t>(items_.size())) index = static_cast<int32_t>(items_.size());
        auto it = items_.insert(items_.begin() + index, svc::Ref<portal::IWebValue>(new TWebValue(name)));
        return it->get();
    }
    int32_t IndexOfName(const std::string& name) override {
        std::lock_guard lock(mu_);
        for (size_t i = 0; i < items_.size(); ++i)
            if (WebValSameName(items_[i]->GetName(), name)) return static_cast<int32_t>(i);
        return -1;
    }
    // Looks for the same object, not for an equal name or content.
    int32_t IndexOf(portal::IWebValue* value) override {
        std::lock_guard lock(mu_);
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == value) return static_cast<int32_t>(i);
        return -1;
    }

private:
    std::mutex mu_;
    std::vector<svc::Ref<portal::IWebValue>> items_;
};

// instance is filled only for a shared entry, on its first call; for the others it stays null and
// make runs at every call.
struct WebMethodEntry {
    std::function<std::unique_ptr<TBrowseMethodObject>()> make;
    bool shared = false;
    std::unique_ptr<TBrowseMethodObject> instance;
};

// One registry for all plug-in objects of the process; mu guards both the live list and the
// methods.
struct WebPluginState {
    std::mutex mu;
    std::vector<void*> live;  // plug-in objects alive now
    std::map<std::string, WebMethodEntry> methods;  // lower-case name
};
// Made on first use, so a registration during static initialisation in another source file already
// finds it.
WebPluginState& WebPlugins() {
    static auto* s = new WebPluginState();  // outlives every plug-in
    return *s;
}

void WebPluginLog(const std::string& tag, const std::string& text) {
    winsys::LogLineTo("BrowsePlugin", winsys::LogLevel::Error, tag + text);
}

class TDefaultBrowsePlugin final : public WebValCounted<TDefaultBrowsePlugin, portal::IBrowsePlugin> {
public:
    TDefaultBrowsePlugin() {
        // The address of a function in this code identifies the module that contains it, which
        // need not be the executable.
        moduleName_ = winsys::ExtractFileName(winsys::ModuleFileName(reinterpret_cast<const void*>(&NewWebValues)));
        std::lock_guard lock(WebPlugins().mu);
        WebPlugins().live.push_back(this);
    }
    ~TDefaultBrowsePlugin() override {
        std::lock_guard lock(WebPlugins().mu);
        auto& l = WebPlugins().live;
        for (auto it = l.begin(); it != l.end(); ++it)
            if (*it == this) {
                l.erase(it);
                break;
            }
    }
    int32_t GetRefCount() override { return refs_.load(); }
    bool GetInitialized() override { return initialized_; }
    // Ignores its arguments and answers 0.
    int32_t Initialize(intptr_t, std::string& text) override {
        try {
            int32_t r = 0;  // the default initialisation keeps the text
            if (r == 0) initialized_ = true;
            (void)text;
            return r;
        } catch (const std::exception& e) {
            WebPluginLog("[TDefaultBrowsePlugin.Initialize]", e.what());
            return -1;
        }
    }
    void Finalize() override {
        if (finalized_) return;
        finalized_ = true;
    }
    std::string GetModuleName() override { return moduleName_; }
    // Turns a std::exception from the method, such as a failed value conversion, into -1 and a log
    // line. The exception's text doesn't reach GetLastError.
    int32_t InvokFunc(const std::string& funcName, portal::IWebValues* args, portal::IWebValue* result,
                      const portal::TScriptExecuteProc& runScript) override {
        try {
            return DoInvokFunc(funcName, args, result, runScript);
        } catch (const std::exception& e) {
            WebPluginLog("[TDefaultBrowsePlugin.InvokFunc]", e.what());
            return -1;
        }
    }
    // Runs the call on a thread of its own but waits for it, which keeps the captured references
    // valid. The 0 says that the worker ran, not that the method succeeded, as InvokFunc's answer
    // is dropped. A method that waits for the calling thread would hang, because that thread is
    // blocked in join.
    int32_t InvokFuncEx(const std::string& funcName, portal::IWebValues* args, portal::IWebValue* result,
                        const portal::TScriptExecuteProc& runScript) override {
        try {
            std::thread worker([&] { InvokFunc(funcName, args, result, runScript); });
            worker.join();
            return 0;
        } catch (const std::exception& e) {
            WebPluginLog("[TDefaultBrowsePlugin.InvokFunc]", e.what());
            return -1;
        }
    }
    // Holds the text of the latest failed lookup; a later successful call doesn't clear it.
    std::string GetLastError() override {
        std::lock_guard lock(errMu_);
        return lastError_;
    }

private:
    void SetError(std::string text) {
        std::lock_guard lock(errMu_);
        lastError_ = std::move(text);
    }
    // Finds the object under the registry lock and calls it after releasing the lock, so a method
    // may itself register functions or invoke others without blocking on the mutex.
    int32_t DoInvokFunc(const std::string& funcName, portal::IWebValues* args, portal::IWebValue* result,
                        const portal::TScriptExecuteProc& runScript) {
        auto& st = WebPlugins();
        // Declared outside the locked block so that a per-call object lives until Invoke has
        // returned.
        std::unique_ptr<TBrowseMethodObject> temp;
        TBrowseMethodObject* obj = nullptr;
        {
            std::lock_guard lock(st.mu);
            bool live = false;
            // An object missing from the live list is refused before the registry is searched.
            for (void* p : st.live) live = live || p == this;
            if (!live) return -1;
            auto it = st.methods.find(WebValLower(funcName));
            if (it == st.methods.end()) {
                // Takes errMu_ while the registry lock is held; code that needs both must keep
                // this order.
                SetError("方法[" + funcName + "]未注册，请检查！");
                return -1;
            }
            WebMethodEntry& e = it->second;
            // Made under the lock, so two first calls at once can't create two shared objects. For
            // the same reason a make function must not call the registry, which would lock the
            // mutex twice.
            if (!e.instance && e.shared) e.instance = e.make();
            obj = e.instance.get();
            if (!obj) {
                temp = e.make();
                obj = temp.get();
            }
        }
        // A make function that returns null ends here with -1 and no new error text.
        if (!obj) return -1;
        obj->runScript = runScript;
        // The name is passed on as the caller wrote it, since the class does its own lookup. One
        // class can thus serve several registered names.
        if (!obj->Invoke(funcName, args, result)) {
            SetError("类[" + obj->ClassName() + "]中未找到方法[" + funcName + "]，请检查！");
            return -1;
        }
        return 0;
    }

    std::string moduleName_;
    bool initialized_ = false;
    bool finalized_ = false;
    std::mutex errMu_;
    std::string lastError_;
};

}  // namespace

svc::Ref<portal::IWebValues> NewWebValues() { return svc::Ref<portal::IWebValues>(new TWebValues()); }
svc::Ref<portal::IWebValue> NewWebValue(const std::string& name) {
    return svc::Ref<portal::IWebValue>(new TWebValue(name));
}

// Registering a name again replaces the earlier entry. The kept instance is dropped with it, so
// the next call builds its object with the new make function.
void RegisterBrowseMethod(const std::string& funcName, std::function<std::unique_ptr<TBrowseMethodObject>()> make,
                          bool sharedInstance) {
    std::lock_guard lock(WebPlugins().mu);
    WebMethodEntry& e = WebPlugins().methods[WebValLower(funcName)];
    e.make = std::move(make);
    e.shared = sharedInstance;
    e.instance.reset();
}

// Also destroys the kept shared instance; an unknown name is ignored.
void UnregisterBrowseMethod(const std::string& funcName) {
    std::lock_guard lock(WebPlugins().mu);
    WebPlugins().methods.erase(WebValLower(funcName));
}

svc::Ref<portal::IBrowsePlugin> NewDefaultBrowsePlugin() {
    return svc::Ref<portal::IBrowsePlugin>(new TDefaultBrowsePlugin());
}

// The reference is held on the heap and not released, so the plug-in isn't destroyed during
// process exit. The pointer returned is borrowed: the caller mustn't release it without an AddRef
// of its own.
portal::IBrowsePlugin* GetDefaultBrowsePlugin() {
    static svc::Ref<portal::IBrowsePlugin>* plugin = new svc::Ref<portal::IBrowsePlugin>(NewDefaultBrowsePlugin());
    return plugin->get();
}

}  // namespace harrowport::web
