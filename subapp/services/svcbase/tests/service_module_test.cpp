// Tests of the service-module unit and the locator as a module sees them:
// start and stop procedures, registration by GUID text in the shared class
// list, the protocol routines, the accessors, and silence without the
// service library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/winsys/log.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/tests/spy_factory.h"

// A service of this test module (external linkage on purpose).
namespace svcprobe {
class IGreeter : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{6A1F0C2E-8B3D-4E57-9C10-2D4B6E8F0A13}";
    virtual std::string Greet() = 0;
};
class TGreeter : public svcbase::TBusinessObject, public virtual IGreeter {
    SVC_CLASS(TGreeter, svcbase::TBusinessObject)
    SVC_INTERFACES(IGreeter)
public:
    TGreeter() { ++created; }
    std::string Greet() override { return "你好"; }
    static inline int created = 0;
};
const svcbase::PropList& TGreeter::StaticProps() { return Inherited::StaticProps(); }
class TOtherGreeter : public TGreeter {
    SVC_CLASS(TOtherGreeter, TGreeter)
public:
    std::string Greet() override { return "hello"; }
};
const svcbase::PropList& TOtherGreeter::StaticProps() { return Inherited::StaticProps(); }
}  // namespace svcprobe

namespace {

using svcprobe::IGreeter;

std::string Dist() {
    const char* d = std::getenv("CORVANE_DIST");
    return d && *d ? d : SVCBASE_DIST_DIR;
}

std::vector<std::string> g_calls;
void InitA() { g_calls.push_back("initA"); }
void InitB() { g_calls.push_back("initB"); throw std::runtime_error("boom"); }
void InitC() { g_calls.push_back("initC"); }
void FinalA() { g_calls.push_back("finalA"); }
void FinalB() { g_calls.push_back("finalB"); throw std::runtime_error("boom"); }
void FinalC() { g_calls.push_back("finalC"); }

// What a test adds to the library's monthly log (earlier runs stay in it).
class LogTail {
public:
    LogTail() : start_(Read().size()) {}
    std::string Text() const {
        std::string all = Read();
        return all.size() > start_ ? all.substr(start_) : std::string();
    }

private:
    static std::string Read() {
        std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    size_t start_;
};

class ServiceModule : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        svcbase::FinalizeServiceModule();   // a fresh module state per test
        ASSERT_TRUE(svcbase::LoadTollbury(Dist() + "/DKDJ/Tollbury.dll"));
    }
    void TearDown() override {
        svcbase::FinalizeServiceModule();
        svcbase::UnloadTollbury();
    }
};

TEST_F(ServiceModule, StartRunsEveryProcedureOnceInOrderDespiteFailures) {
    svcbase::AddServiceInitProc(&InitA);
    svcbase::AddServiceInitProc(&InitB);
    svcbase::AddServiceInitProc(&InitA);   // already listed
    svcbase::AddServiceInitProc(nullptr);
    svcbase::AddServiceInitProc(&InitC);
    svcbase::AddServiceFinalProc(&FinalA);
    svcbase::AddServiceFinalProc(&FinalB);
    svcbase::ProtocolServicesInit("APPCODE=VADIZ;");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"initA", "initB", "initC"}));
    EXPECT_EQ(svcbase::ServiceLibraryPath(), "");
    EXPECT_EQ(svcbase::ServiceLibraryFolder(), "");
    g_calls.clear();
    svcbase::ProtocolServicesFinal();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"finalB", "finalA"}));
}

TEST_F(ServiceModule, StopProceduresRunOnceEachAlsoWhenThereAreMoreThanStartProcedures) {
    svcbase::AddServiceInitProc(&InitA);
    for (auto p : {&FinalA, &FinalB, &FinalC, &FinalA}) svcbase::AddServiceFinalProc(p);
    svcbase::ProtocolServicesInit("");
    g_calls.clear();
    svcbase::ProtocolServicesFinal();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"finalC", "finalB", "finalA"}));
}

TEST_F(ServiceModule, HostsApplicationHandleUntilTheModuleIsFinalised) {
    svcbase::ProtocolSetAppHandle(11);
    svcbase::ProtocolSetAppHandle(4242);
    EXPECT_EQ(svcbase::ModuleAppHandle(), 4242);
    svcbase::FinalizeServiceModule();
    EXPECT_EQ(svcbase::ModuleAppHandle(), 11);   // the handle saved by the last call
}

TEST_F(ServiceModule, FormattedLogLinesNeverFailTheCaller) {
    LogTail tail;
    auto debugger = svcbase::GetDebugger();
    debugger->SetDebugOn(true);
    EXPECT_NO_THROW(svcbase::DebugLogFmt("纳税人[%s]算税不正确:%s", "only one"));
    EXPECT_NO_THROW(svcbase::DebugLogFmt("NSRID[%d]", "not a number"));
    debugger->SetDebugOn(false);
    // A format its arguments do not fit is written as it stands.
    EXPECT_NO_THROW(svcbase::LogMessageFmt("[TProbe.FormatFault]%s %s 4711", "one"));
    EXPECT_NE(tail.Text().find("[TProbe.FormatFault]%s %s 4711"), std::string::npos);
}

TEST_F(ServiceModule, ReferenceTraceAndFailedDatesReachTheLog) {
    LogTail tail;
    auto debugger = svcbase::GetDebugger();
    debugger->SetDebugOn(true);
    auto* g = new svcprobe::TGreeter();
    g->SetName("traced");
    g->SetTrace(true);
    svc::Ref<IGreeter> held(g);
    held = nullptr;
    debugger->SetDebugOn(false);
    EXPECT_THROW(svcbase::StrToDateTimeEx("2019-13-45"), std::invalid_argument);
    std::string log = tail.Text();
    EXPECT_NE(log.find("对象[TGreeter]的引用计数[0]加1，现在为[1]"), std::string::npos);
    EXPECT_NE(log.find("对象[TGreeter]的引用计数[1]减1，现在为[0]"), std::string::npos);
    EXPECT_NE(log.find("2019-13-45转为日期失败，当前日期格式：" + svcbase::LocaleShortDateFormat()), std::string::npos);
}

TEST_F(ServiceModule, StartTextGivesTheLibraryPathAndFolder) {
    struct Case { const char* text; const char* path; const char* folder; };
    for (auto c : {Case{"SERVICEDLL=C:\\A\\B\\Tollbury.dll", "C:\\A\\B\\Tollbury.dll", "C:\\A\\B\\"},
                   Case{"X=1;SERVICEDLL=/opt/dkdj/Tollbury.so;Y=2", "/opt/dkdj/Tollbury.so", "/opt/dkdj/"},
                   Case{"servicedll=x;", "", ""}}) {
        svcbase::ProtocolServicesInit(c.text);
        EXPECT_EQ(svcbase::ServiceLibraryPath(), c.path) << c.text;
        EXPECT_EQ(svcbase::ServiceLibraryFolder(), c.folder) << c.text;
    }
    EXPECT_EQ(svcbase::GetServiceParam("A=1;B=2", ""), "");
    EXPECT_EQ(svcbase::GetServiceParam("AB=1;B=2", "B"), "1");   // first "B=" anywhere
}

TEST_F(ServiceModule, RegisteredClassIsFoundByNameUntilTheModuleStops) {
    using Unit = svcbase::ServiceUnit<IGreeter, svcprobe::TGreeter>;
    Unit unit;
    std::string name = svc::GuidKey(IGreeter::kIID);
    char err[256];
    EXPECT_EQ(svcbase::ProtocolGetServiceClass(name.c_str(), err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), name + "服务不存在或尚未注册！");

    svcbase::ProtocolServicesInit("SERVICEDLL=x");
    const svc::ClassRef* cls = svcbase::ProtocolGetServiceClass(name.c_str(), err, sizeof err);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassName(), "TGreeter");
    EXPECT_STREQ(err, "");

    // A second registration of the name replaces the class; the list does not grow.
    auto list = svcbase::GetServiceClassList();
    int count = list->Count();
    svcbase::RegisterServiceClass(IGreeter::kIID, svc::ClassOf<svcprobe::TOtherGreeter>());
    EXPECT_EQ(list->Count(), count);
    EXPECT_EQ(svcbase::ProtocolGetServiceClass(name.c_str(), err, sizeof err)->ClassName(), "TOtherGreeter");

    svcbase::ProtocolServicesFinal();
    EXPECT_EQ(svcbase::ProtocolGetServiceClass(name.c_str(), err, sizeof err), nullptr);
}

TEST_F(ServiceModule, ErrorTextIsCutAtACharacterBoundary) {
    std::string name = "{6A1F0C2E-8B3D-4E57-9C10-2D4B6E8F0A13}";
    char err[41];   // the name (38 bytes) and part of the first Chinese character
    EXPECT_EQ(svcbase::ProtocolGetServiceClass(name.c_str(), err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), name);
}

TEST_F(ServiceModule, AccessorCreatesOnceRegistersAndIsClearedWhenTheServiceGoes) {
    svcbase::ServiceUnit<IGreeter, svcprobe::TGreeter> unit;
    svcbase::ProtocolServicesInit("");
    static IGreeter* cache = nullptr;
    int before = svcprobe::TGreeter::created;
    auto g1 = svcbase::GetService(cache, "创建问候接口失败！");
    auto g2 = svcbase::GetService(cache, "创建问候接口失败！");
    ASSERT_TRUE(g1);
    EXPECT_EQ(g1.get(), g2.get());
    EXPECT_EQ(svcprobe::TGreeter::created, before + 1);
    EXPECT_EQ(g1->Greet(), "你好");
    auto f = svcbase::GetServiceFactory();
    EXPECT_TRUE(f->HasServiceRef(reinterpret_cast<void**>(&cache)));
    g1 = nullptr;
    g2 = nullptr;
    f->UnregisterService(IGreeter::kIID);
    EXPECT_EQ(cache, nullptr);
    EXPECT_TRUE(svcbase::GetService(cache, "创建问候接口失败！"));
    EXPECT_EQ(svcprobe::TGreeter::created, before + 2);
    f->UnregisterService(IGreeter::kIID);
}

TEST_F(ServiceModule, CreatedObjectsComeFromTheRegisteredClass) {
    svcbase::ServiceUnit<IGreeter, svcprobe::TGreeter> unit;
    svcbase::ProtocolServicesInit("");
    auto g = svcbase::CreateServiceObject<IGreeter>();
    ASSERT_TRUE(g);
    EXPECT_FALSE(svcbase::GetServiceFactory()->FindService(IGreeter::kIID));   // not registered as the instance
    svcbase::ProtocolServicesFinal();
    EXPECT_FALSE(svcbase::CreateServiceObject<IGreeter>());
}

TEST_F(ServiceModule, HostCollectorIsReachedAndFailsCleanlyWhenTakenAway) {
    auto rdcj = svcbase::GetRDCJManager();
    ASSERT_TRUE(rdcj);
    rdcj->Record("isFirstLogin", "True", 0);
    EXPECT_EQ(svcbase::GetRDCJManager().get(), rdcj.get());
    rdcj = nullptr;
    auto f = svcbase::GetServiceFactory();
    f->UnregisterService(svc::IRDCJManager::kIID);
    svcbase::UnregisterServiceClass(svc::IRDCJManager::kIID);   // nothing registered any more
    EXPECT_FALSE(svcbase::GetRDCJManager());
}

// The module's locator reaches the library through a factory that counts
// what it is asked.
class AccessorSpy : public ::testing::Test {
protected:
    void SetUp() override {
        svcbase::UnloadTollbury();
        svcbase::FinalizeServiceModule();
        svcbase::ForgetServiceProcs();
        lib_ = std::make_unique<svctest::SpiedLibrary>(Dist() + "/DKDJ/Tollbury.so");
        ASSERT_TRUE(svcbase::TollburyLoaded());
    }
    void TearDown() override {
        svcbase::FinalizeServiceModule();
        svcbase::ForgetServiceProcs();
        lib_.reset();
    }
    std::unique_ptr<svctest::SpiedLibrary> lib_;
};

TEST_F(AccessorSpy, SecondCallOfAnAccessorAsksTheFactoryNothing) {
    svcbase::ServiceUnit<IGreeter, svcprobe::TGreeter> unit;
    svcbase::ProtocolServicesInit("");
    auto& spy = lib_->Spy();
    static IGreeter* cache = nullptr;
    auto first = svcbase::GetService(cache, "创建问候接口失败！");
    ASSERT_TRUE(first);
    EXPECT_GT(spy.calls, 0);
    const int calls = spy.calls, obtained = spy.obtained;
    auto second = svcbase::GetService(cache, "创建问候接口失败！");
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(spy.calls, calls);
    EXPECT_EQ(spy.obtained, obtained);
    first = nullptr;
    second = nullptr;
    lib_->Real()->UnregisterService(IGreeter::kIID);
    EXPECT_EQ(cache, nullptr);
}

int g_newErrorInfoCalls = 0;
svc::IErrorInfo* CountingNewErrorInfo() {
    ++g_newErrorInfoCalls;
    return nullptr;
}

TEST_F(AccessorSpy, ErrorListExportIsLookedUpOnlyOnTheFirstCall) {
    auto& spy = lib_->Spy();
    spy.procs = [](const std::string& name) {
        return name == "NewErrorInfo" ? reinterpret_cast<void*>(&CountingNewErrorInfo) : nullptr;
    };
    g_newErrorInfoCalls = 0;
    for (int i = 0; i < 3; ++i) svcbase::CreateErrorInfo();
    EXPECT_EQ(spy.procLookups, 1);
    EXPECT_EQ(g_newErrorInfoCalls, 3);
}

TEST(ServiceLocatorWithoutLibrary, ReportsAbsenceAndStaysSilent) {
    svcbase::UnloadTollbury();
    EXPECT_FALSE(svcbase::TollburyLoaded());
    EXPECT_FALSE(svcbase::GetServiceFactory());
    EXPECT_FALSE(svcbase::GetServiceClassList());
    LogTail tail;
    svcbase::LogMessage("[Test.Method]nothing happens 5309");
    svcbase::LogMessageFmt("plain line %d", 5310);
    svcbase::DebugLogFmt("%s", "nothing");
    std::string log = tail.Text();
    EXPECT_EQ(log.find("nothing happens 5309"), std::string::npos);
    EXPECT_EQ(log.find("plain line 5310"), std::string::npos);
    svcbase::RegisterServiceClass(IGreeter::kIID, svc::ClassOf<svcprobe::TGreeter>());   // ignored
    static IGreeter* cache = nullptr;
    EXPECT_FALSE(svcbase::GetService(cache, "创建问候接口失败！", svcbase::AccessorFailure::Log, "[Greeter]"));
    EXPECT_THROW(svcbase::GetService(cache, "创建问候接口失败！"), svcbase::ServiceError);
    EXPECT_FALSE(svcbase::LoadTollbury(Dist() + "/DKDJ/NoSuchLibrary.dll"));
    EXPECT_FALSE(svcbase::TollburyLoaded());
}

}  // namespace
