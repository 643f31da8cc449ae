// The module library's browser plug-in: objects and their life, calls by
// name (only registered names, any letter case), the errors a page is told,
// results written back by their declared kind, argument checks, and the
// authorisation object that runs only the host functions pages may run,
// within its buffer, never logging a secret.
#include <gtest/gtest.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/modules/browseplugin/browse_plugin.h"
#include "portal/modules/modlog/module_log.h"

namespace {

using keelhub::TParamKind;
using keelhub::TPluginValue;
using keelhub::TPublishedMethod;

// A script value that records what was written into it.
class FakeValue : public portal::IWebValue {
public:
    explicit FakeValue(TPluginValue v = {}) : value(std::move(v)) {}
    TPluginValue value;
    std::string written;  // "bool:1", "int:-3", "uint:7", "double:1.5", "string:x"
    int32_t QueryInterface(std::string_view, void** out) override {
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return 1; }
    int32_t Release() override { return 1; }
    int32_t GetKind() override {
        switch (value.index()) {
            case 1: return portal::wvkBool;
            case 2: return portal::wvkInt;
            case 3: return portal::wvkDouble;
            case 4: return portal::wvkString;
            default: return portal::wvkUndefined;
        }
    }
    bool GetBoolValue() override { return std::get<bool>(value); }
    int32_t GetIntValue() override { return static_cast<int32_t>(std::get<int64_t>(value)); }
    int64_t GetUIntValue() override { return std::get<int64_t>(value); }
    double GetDoubleValue() override { return std::get<double>(value); }
    std::string GetStringValue() override { return std::get<std::string>(value); }
    void SetNull() override { written = "null"; }
    void SetBool(bool v) override { written = "bool:" + std::to_string(v); }
    void SetInt(int32_t v) override { written = "int:" + std::to_string(v); }
    void SetUInt(uint32_t v) override { written = "uint:" + std::to_string(v); }
    void SetDouble(double v) override { written = "double:" + std::to_string(v); }
    void SetString(const std::string& v) override { written = "string:" + v; }
    std::string GetName() override { return "RETURNVALUE"; }
    void SetName(const std::string&) override {}
};

class FakeValues : public portal::IWebValues {
public:
    std::vector<std::unique_ptr<FakeValue>> items;
    explicit FakeValues(std::vector<TPluginValue> values) {
        for (auto& v : values) items.push_back(std::make_unique<FakeValue>(std::move(v)));
    }
    int32_t QueryInterface(std::string_view, void** out) override {
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return 1; }
    int32_t Release() override { return 1; }
    int32_t GetCount() override { return static_cast<int32_t>(items.size()); }
    portal::IWebValue* GetItem(int32_t i) override {
        return i >= 0 && i < GetCount() ? items[static_cast<size_t>(i)].get() : nullptr;
    }
    portal::IWebValue* GetItemByName(const std::string&) override { return nullptr; }
    portal::IWebValue* AddValue(const std::string&) override { return nullptr; }
    void Clear() override {}
    void Delete(int32_t) override {}
    portal::IWebValue* InsertValue(int32_t, const std::string&) override { return nullptr; }
    int32_t IndexOfName(const std::string&) override { return -1; }
    int32_t IndexOf(portal::IWebValue*) override { return -1; }
};

// An object with results of several kinds and a method of 33 parameters.
class KindsObject : public keelhub::TBrowsePluginObject {
public:
    std::string ClassName() const override { return "KindsObject"; }
    std::vector<TPublishedMethod> PublishedMethods() const override {
        auto constant = [](TPluginValue v) {
            return [v](keelhub::TBrowsePluginObject&, std::vector<TPluginValue>&) { return v; };
        };
        std::vector<TPublishedMethod> m = {
            {"IsReady", {}, TParamKind::Boolean, "Boolean", constant(true)},
            {"Count", {}, TParamKind::UInt32, "Cardinal", constant(int64_t(4000000000LL))},
            {"Code", {}, TParamKind::ShortString, "ShortString", constant(std::string("x"))},
            {"Twice", {{"AValue", TParamKind::Int16, false}}, TParamKind::Int32, "Integer",
             [](keelhub::TBrowsePluginObject&, std::vector<TPluginValue>& a) {
                 return TPluginValue{std::get<int64_t>(a[0]) * 2};
             }},
        };
        TPublishedMethod wide{"Wide", {}, TParamKind::None, "", constant({})};
        for (int i = 0; i < 32; ++i) wide.params.push_back({"P" + std::to_string(i), TParamKind::Variant, false});
        m.push_back(wide);
        return m;
    }
};

class BrowsePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.str() + "/";
        winsys::SetInstallRoot(root_);
        winsys::SetLogFolder(dir_.str() + "/Log");
        dir_.write("AppComs/Main/SysConfig.ini", "[WebBrowser]\r\nAllowedFuncCodes=01004-02-02, 01017-01-02\r\n");
        basalt::FunctionRunner runner;
        runner.executeEx = [this](const std::string&, const std::string& code, char* buffer, size_t size) {
            ran_.push_back(code + "|" + buffer + "|" + std::to_string(size));
            if (throwing_) throw std::runtime_error("host down");
            std::snprintf(buffer, size, "%sReturnContent=ok;", std::string(buffer).c_str());
            return 0;
        };
        basalt::SetFunctionRunner(runner);
        plugin_ = svc::Ref<portal::IBrowsePlugin>::Attach(keelhub::NewModuleBrowsePlugin());
        keelhub::TMethodObject kinds;
        kinds.FromClass = true;
        kinds.ObjectClass = [] { return std::make_unique<KindsObject>(); };
        for (const char* name : {"IsReady", "Count", "Code", "Twice", "Wide", "Missing"})
            keelhub::RegisterMethodObject(name, kinds);
    }
    void TearDown() override {
        for (const char* name : {"IsReady", "Count", "Code", "Twice", "Wide", "Missing"})
            keelhub::UnregisterMethodObject(name);
        basalt::SetFunctionRunner({});
        winsys::SetLogFolder("");
    }
    std::string Call(const std::string& name, std::vector<TPluginValue> args, int32_t* code = nullptr) {
        FakeValues values(std::move(args));
        FakeValue result;
        const int32_t r = plugin_->InvokFunc(name, &values, &result, {});
        if (code) *code = r;
        return result.written;
    }

    testkit::ScratchDir dir_;
    std::string root_;
    svc::Ref<portal::IBrowsePlugin> plugin_;
    std::vector<std::string> ran_;
    bool throwing_ = false;
};

TEST_F(BrowsePluginTest, EachObjectLivesOnItsOwnAndInitialisesAndFinalisesOnce) {
    auto other = svc::Ref<portal::IBrowsePlugin>::Attach(keelhub::NewModuleBrowsePlugin());
    EXPECT_NE(other.get(), plugin_.get());
    EXPECT_EQ(other->GetRefCount(), 1);
    EXPECT_FALSE(plugin_->GetInitialized());
    std::string text = "a=1;";
    EXPECT_EQ(plugin_->Initialize(0, text), 0);
    EXPECT_EQ(text, "a=1;");
    EXPECT_TRUE(plugin_->GetInitialized());
    EXPECT_EQ(plugin_->GetModuleName(), winsys::ExtractFileName(keelhub::GetCurModuleFile()));
    plugin_->Finalize();
    plugin_->Finalize();
}

TEST_F(BrowsePluginTest, OnlyRegisteredNamesRunAndTheFirstErrorStays) {
    int32_t code = 0;
    Call("nosuch", {}, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(plugin_->GetLastError(), "方法[nosuch]未注册，请检查！");
    EXPECT_EQ(Call("isready", {}, &code), "bool:1") << "names in any letter case";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(plugin_->GetLastError(), "方法[nosuch]未注册，请检查！") << "a success does not clear it";
    Call("Missing", {}, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(plugin_->GetLastError(), "类[KindsObject]中未找到方法[Missing]，请检查！");
    FakeValues none({});
    EXPECT_EQ(plugin_->InvokFuncEx("other", &none, nullptr, {}), 0) << "the call ran to its end";
    EXPECT_EQ(plugin_->GetLastError(), "方法[other]未注册，请检查！");
}

TEST_F(BrowsePluginTest, ResultsGoBackByTheirDeclaredKindAndArgumentsAreChecked) {
    const struct {
        const char* name;
        std::vector<TPluginValue> args;
        int32_t code;
        const char* written;
    } cases[] = {
        {"IsReady", {}, 0, "bool:1"},
        {"Count", {}, 0, "uint:4000000000"},
        {"Code", {}, 0, ""},
        {"Twice", {std::string("21")}, 0, "int:42"},
        {"Twice", {int64_t(70000)}, 0, "int:8928"},  // the low 16 bits of 70000, doubled
        {"Twice", {std::string("x")}, -1, ""},
        {"Twice", {true}, 0, "int:2"},
        {"Twice", {}, -1, ""},
        {"Twice", {int64_t(1), int64_t(2)}, -1, ""},
        {"Twice", {int64_t(1), int64_t(2), int64_t(3)}, -1, ""},
        {"Wide", {}, -1, ""},
    };
    for (const auto& c : cases) {
        int32_t code = 9;
        EXPECT_EQ(Call(c.name, c.args, &code), c.written) << c.name << " " << c.args.size();
        EXPECT_EQ(code, c.code) << c.name << " " << c.args.size();
    }
    const std::string log = testkit::ScratchDir::read(keelhub::ModuleLogFileAt([] {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return tm;
    }()));
    for (const char* line : {"Type mismatch in parameter 1 for method Twice", "Parameter 1 required for method Twice",
                             "Invalid DispID for parameter Result in method Twice", "Too many parameters for method Twice",
                             "Method definition for Wide has over 32 parameters"})
        EXPECT_NE(log.find(std::string("[TDefaultBrowsePlugin.DoInvokFunc]") + line), std::string::npos) << line;
}

TEST_F(BrowsePluginTest, ExecuteAuthFuncRunsOnlyWhatPagesMayRunWithinItsBuffer) {
    const std::string fits(keelhub::kAuthFuncBufferSize - 1, 'a'), tooLong(keelhub::kAuthFuncBufferSize, 'a');
    const struct {
        const char* code;
        std::string param;
        bool runs;
    } cases[] = {
        {"01004-02-02", "nsrsbh=1;", true},
        {" 01017-01-02 ", "", true},
        {"01010-01-09", "nsrsbh=1;", false},  // a host function pages may not run
        {"01004-02-02", fits, true},
        {"01004-02-02", tooLong, false},
    };
    for (const auto& c : cases) {
        ran_.clear();
        const std::string answer = Call("executeauthfunc", {std::string(c.code), c.param});
        ASSERT_EQ(ran_.size(), c.runs ? 1u : 0u) << c.code << " " << c.param.size();
        if (!c.runs) {
            EXPECT_EQ(answer, "string:") << c.code;
            continue;
        }
        EXPECT_EQ(ran_[0], std::string(c.code) + "|" + c.param + "|10240");
        if (c.param.size() < 100) {
            EXPECT_EQ(answer, "string:" + c.param + "ReturnContent=ok;");
        }
    }
}

TEST_F(BrowsePluginTest, AFailingHostFunctionAnswersNothingAndItsLogLineHidesTheSecrets) {
    throwing_ = true;
    EXPECT_EQ(Call("ExecuteAuthFunc", {std::string("01004-02-02"), std::string("CZY_DM=admin;PWD=Secret#77;")}),
              "string:");
    const std::string log = testkit::ScratchDir::read(winsys::LogFilePath("Debug"));
    EXPECT_NE(log.find("ExecuteFunc Err:host down,FuncCode:01004-02-02,ParamCZY_DM=admin;PWD=***;"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Secret#77"), std::string::npos);
}

TEST_F(BrowsePluginTest, ShowMsgAndExecuteJavaScriptReachTheHostAndThePage) {
    std::vector<std::string> scripts;
    FakeValues msg({std::string("请先登录")});
    keelhub::TMethodObject auth;
    keelhub::TOrvixAuthPlugin object;
    auth.Instance = &object;
    keelhub::RegisterMethodObject("ShowMsg", auth);
    keelhub::RegisterMethodObject("ExecuteJavaScript", auth);
    ran_.clear();
    EXPECT_EQ(plugin_->InvokFunc("ShowMsg", &msg, nullptr, {}), 0);
    EXPECT_EQ(ran_, (std::vector<std::string>{"01011-01-02|msginfo=请先登录|512"}));
    FakeValues js({std::string("alert(1)"), std::string("p")});
    EXPECT_EQ(plugin_->InvokFunc("ExecuteJavaScript", &js, nullptr,
                                 [&](const std::string& s, const std::string& p) { scripts.push_back(s + "|" + p); }),
              0);
    EXPECT_EQ(scripts, (std::vector<std::string>{"alert(1)|p"}));
    keelhub::UnregisterMethodObject("ShowMsg");
    keelhub::UnregisterMethodObject("ExecuteJavaScript");
}

}  // namespace
