// Script values, the default plug-in's dispatch and the plug-in manager:
// entries by name, libraries only from inside the installation, calls from
// other threads carried to the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/shell/web/web_plugin_mgr.h"
#include "portal/shell/web/web_values.h"

using namespace harrowport::web;

namespace {

TEST(WebValuesTest, LookupsIgnoreCaseAndFindTheFirstOfDuplicateNames) {
    auto values = NewWebValues();
    values->AddValue("Name")->SetString("first");
    values->AddValue("name")->SetString("second");
    values->InsertValue(0, "x")->SetInt(1);
    EXPECT_EQ(values->GetCount(), 3);
    EXPECT_EQ(values->IndexOfName("NAME"), 1);
    EXPECT_EQ(values->GetItemByName("nAmE")->GetStringValue(), "first");
    EXPECT_EQ(values->IndexOf(values->GetItem(2)), 2);
    EXPECT_EQ(values->GetItemByName("missing"), nullptr);
    EXPECT_EQ(values->IndexOfName("missing"), -1);
    values->Delete(0);
    EXPECT_EQ(values->GetItem(0)->GetName(), "Name");
    values->Clear();
    EXPECT_EQ(values->GetCount(), 0);
}

TEST(WebValuesTest, KindsFollowTheSetterAndUnconvertibleValuesThrow) {
    auto v = NewWebValue();
    EXPECT_EQ(v->GetName(), "RETURNVALUE");
    EXPECT_TRUE(v->IsUndefined());
    v->SetUInt(7);
    EXPECT_TRUE(v->IsUInt());
    EXPECT_EQ(v->GetUIntValue(), 7);
    v->SetString("12");
    EXPECT_EQ(v->GetIntValue(), 12);
    v->SetString("abc");
    EXPECT_THROW(v->GetIntValue(), std::invalid_argument);
    EXPECT_THROW(v->GetDoubleValue(), std::invalid_argument);
    v->SetDouble(2.5);
    EXPECT_DOUBLE_EQ(v->GetDoubleValue(), 2.5);
    v->SetNull();
    EXPECT_TRUE(v->IsNull());
    EXPECT_THROW(v->GetIntValue(), std::invalid_argument);
}

// A class that publishes "GetName", "IsOk", "Count" and "Nothing".
class TestMethods : public TBrowseMethodObject {
public:
    std::string ClassName() const override { return "TTestMethods"; }
    bool Invoke(const std::string& m, portal::IWebValues* args, portal::IWebValue* result) override {
        QString name = QString::fromStdString(m);
        if (name.compare("GetName", Qt::CaseInsensitive) == 0) {
            if (result) result->SetString("name:" + args->GetItem(0)->GetStringValue());
        } else if (name.compare("IsOk", Qt::CaseInsensitive) == 0) {
            if (result) result->SetBool(false);
        } else if (name.compare("Count", Qt::CaseInsensitive) == 0) {
            if (result) result->SetUInt(3);
        } else if (name.compare("Nothing", Qt::CaseInsensitive) != 0) {
            return false;
        }
        return true;
    }
};

class DefaultPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"getname", "IsOk", "count", "nothing", "absent"})
            RegisterBrowseMethod(n, [] { return std::make_unique<TestMethods>(); }, true);
        UnregisterBrowseMethod("absent");
        RegisterBrowseMethod("lacking", [] { return std::make_unique<TestMethods>(); }, false);
    }
    void TearDown() override {
        for (const char* n : {"getname", "IsOk", "count", "nothing", "lacking"}) UnregisterBrowseMethod(n);
    }
    svc::Ref<portal::IBrowsePlugin> plugin = NewDefaultBrowsePlugin();
};

TEST_F(DefaultPluginTest, CallsReachTheRegisteredMethodAndStoreItsResultKind) {
    auto args = NewWebValues();
    args->AddValue("")->SetString("01");
    struct Case {
        const char* func;
        int32_t kind;
    } cases[] = {{"GETNAME", portal::wvkString}, {"isok", portal::wvkBool}, {"count", portal::wvkUInt},
                 {"nothing", portal::wvkUndefined}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.func);
        auto result = NewWebValue();
        EXPECT_EQ(plugin->InvokFunc(c.func, args.get(), result.get(), {}), 0);
        EXPECT_EQ(result->GetKind(), c.kind);
    }
    auto result = NewWebValue();
    plugin->InvokFunc("getname", args.get(), result.get(), {});
    EXPECT_EQ(result->GetStringValue(), "name:01");
}

TEST_F(DefaultPluginTest, UnregisteredNamesAndMissingMethodsFailWithTheirTexts) {
    auto args = NewWebValues();
    auto result = NewWebValue();
    EXPECT_EQ(plugin->InvokFunc("absent", args.get(), result.get(), {}), -1);
    EXPECT_EQ(plugin->GetLastError(), "方法[absent]未注册，请检查！");
    EXPECT_EQ(plugin->InvokFunc("lacking", args.get(), result.get(), {}), -1);
    EXPECT_EQ(plugin->GetLastError(), "类[TTestMethods]中未找到方法[lacking]，请检查！");
    EXPECT_TRUE(result->IsUndefined());
}

TEST_F(DefaultPluginTest, InitializeOnceAndAsynchronousCallsRunOnAnotherThread) {
    std::string text = "keep";
    EXPECT_FALSE(plugin->GetInitialized());
    EXPECT_EQ(plugin->Initialize(0, text), 0);
    EXPECT_TRUE(plugin->GetInitialized());
    EXPECT_EQ(text, "keep");
    plugin->Finalize();
    plugin->Finalize();
    auto args = NewWebValues();
    args->AddValue("")->SetString("x");
    auto result = NewWebValue();
    EXPECT_EQ(plugin->InvokFuncEx("getname", args.get(), result.get(), {}), 0);
    EXPECT_EQ(result->GetStringValue(), "name:x");
}

TEST(DefaultPluginClassesTest, ApplicationClassIsMadeByItsNameOnly) {
    auto obj = CreateAppCefInstance("CorvaneAppCefClass");
    ASSERT_NE(obj, nullptr);
    auto args = NewWebValues();
    auto result = NewWebValue();
    EXPECT_TRUE(obj->Invoke("AppGetInvoiceSum", args.get(), result.get()));
    EXPECT_EQ(result->GetStringValue(), "58");
    EXPECT_TRUE(obj->Invoke("AppShowForm", args.get(), nullptr));
    EXPECT_FALSE(obj->Invoke("Other", args.get(), nullptr));
    EXPECT_EQ(CreateAppCefInstance("TObject"), nullptr);
}

TEST(PluginManagerTest, ListModeMakesOneLowerCaseEntryPerNameAndKeepsTheFirst) {
    TAppCefLoadMgr mgr;
    int module = 0;
    mgr.SetSyncFuncList("B");
    ASSERT_EQ(mgr.Init(&module, "a,B, c", 1, nullptr), 0);
    ASSERT_EQ(mgr.Count(), 3);
    EXPECT_EQ(mgr.EntryAt(0)->funcName, "a");
    EXPECT_EQ(mgr.EntryAt(1)->funcName, "b");
    EXPECT_TRUE(mgr.EntryAt(1)->synchronous);
    EXPECT_EQ(mgr.EntryAt(2)->funcName, "c");
    EXPECT_TRUE(mgr.EntryAt(2)->libraryNotOwned);
    int other = 0;
    ASSERT_EQ(mgr.Init(&other, "a", 1, nullptr), 0);
    EXPECT_EQ(mgr.Count(), 3);
    EXPECT_EQ(mgr.FindEntry("A")->moduleHandle, &module);
    std::string error;
    EXPECT_EQ(mgr.Init(nullptr, "", 1, &error), -1);
    EXPECT_EQ(error, "解析CEF配置文件出错。");
}

TEST(PluginManagerTest, JsonModeReadsTheWebFolderAndTheEntries) {
    TAppCefLoadMgr mgr;
    ASSERT_EQ(mgr.Init(nullptr,
                       R"({"domain":"d","webpath":"/w","apps":[{"funcname":"Own","dllname":"x.so"},)"
                       R"({"funcname":"shell"}, "{\"funcname\":\"astext\"}"]})",
                       0, nullptr),
              0);
    EXPECT_EQ(mgr.Domain(), "d");
    EXPECT_EQ(mgr.WebPath(), "/w");
    EXPECT_EQ(mgr.WebFile(), "index.html");
    ASSERT_EQ(mgr.Count(), 3);
    EXPECT_TRUE(mgr.FindEntry("own")->hasOwnLibrary);
    // Without "modulepath" the library is looked for beside the running module.
    EXPECT_EQ(mgr.FindEntry("own")->modulePath,
              winsys::ModuleDir(reinterpret_cast<const void*>(&GetAppCefLoadMgr)));
    EXPECT_FALSE(mgr.FindEntry("shell")->hasOwnLibrary);
    EXPECT_EQ(mgr.GetPlugin("shell"), GetDefaultBrowsePlugin());
    EXPECT_EQ(mgr.GetPlugin("none"), nullptr);
    EXPECT_EQ(TAppCefLoadMgr().Init(nullptr, R"({"apps":[1]})", 0, nullptr), -1);
    EXPECT_EQ(TAppCefLoadMgr().Init(nullptr, "not json", 0, nullptr), 0);
}

TEST(PluginManagerTest, LibrariesOutsideTheInstallationAreNeverLoaded) {
    testkit::ScratchDir outside, install;
    std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(install.str() + "/");
    std::string lib = winsys::ModuleFileName(reinterpret_cast<const void*>(&::testing::UnitTest::GetInstance));
    TAppCefLoadMgr mgr;
    std::string folder = winsys::ExtractFileDir(lib);
    std::string cfg = R"({"apps":[{"funcname":"evil","dllname":")" + winsys::ExtractFileName(lib) +
                      R"(","modulepath":")" + folder + R"("},{"funcname":"up","dllname":"x.so","modulepath":")" +
                      winsys::InstallRoot() + R"(../"}]})";
    ASSERT_EQ(mgr.Init(nullptr, cfg, 0, nullptr), 0);
    ASSERT_FALSE(TAppCefLoadMgr::IsPluginPathAllowed(lib));
    EXPECT_EQ(mgr.GetPlugin("evil"), nullptr);
    EXPECT_EQ(mgr.FindEntry("evil")->moduleHandle, nullptr);
    EXPECT_NE(mgr.FindEntry("evil")->lastError.find("安装目录"), std::string::npos);
    EXPECT_EQ(mgr.GetPlugin("up"), nullptr);
    EXPECT_EQ(mgr.FindEntry("up")->moduleHandle, nullptr);
    EXPECT_FALSE(TAppCefLoadMgr::IsPluginPathAllowed(outside.str() + "/p.so"));
    EXPECT_FALSE(TAppCefLoadMgr::IsPluginPathAllowed(winsys::InstallRoot() + "Modules/../../p.so"));
    struct Case {
        const char* file;
        bool allowed;
    } cases[] = {{"Plugin.so", true},           {"Modules/Plugin.so", true},   {"Modules/Sub/Plugin.so", true},
                 {"AppModules/X/Plugin.so", true}, {"Temp/Plugin.so", false},   {"TempDeploy/a/Plugin.so", false},
                 {"Data/Plugin.so", false},      {"Modules/../Temp/Plugin.so", false}};
    for (const auto& c : cases) {
        std::string path = install.write(c.file, "x");
        EXPECT_EQ(TAppCefLoadMgr::IsPluginPathAllowed(path), c.allowed) << c.file;
    }
    winsys::SetInstallRoot(oldRoot);
}

TEST(PluginManagerTest, CallsFromAnotherThreadRunOnTheMainThread) {
    RegisterBrowseMethod("where", [] {
        struct Where : TBrowseMethodObject {
            std::string ClassName() const override { return "TWhere"; }
            bool Invoke(const std::string&, portal::IWebValues*, portal::IWebValue* r) override {
                r->SetBool(QThread::currentThread() == QCoreApplication::instance()->thread());
                return true;
            }
        };
        return std::make_unique<Where>();
    }, false);
    TAppCefLoadMgr mgr;
    ASSERT_EQ(mgr.Init(nullptr, R"({"apps":[{"funcname":"where"}]})", 0, nullptr), 0);
    auto args = NewWebValues();
    auto result = NewWebValue();
    std::atomic<bool> done{false};
    bool ok = false;
    std::thread worker([&] {
        ok = mgr.Invoke("where", args.get(), result.get(), {});
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(result->GetBoolValue());
    // A name without entry counts as success for the manager.
    EXPECT_TRUE(mgr.Invoke("unknown", args.get(), result.get(), {}));
    UnregisterBrowseMethod("where");
}

}  // namespace
