// The dictionary service: one object per getter, the choice between the
// database and the XML classes, and what UpdateAllDict drops and reloads.
#include <gtest/gtest.h>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

namespace codedict {
namespace {

// Tests the dictionary service with stub classes registered for five slots, comparing object
// pointers and this shared count of loads before and after UpdateAllDict. A getter that answers a
// kept object leaves the count alone, while a creation or a reload in place raises it by one. The
// class registry outlives a test, so SetUp saves the registered classes before it puts the stubs
// in, and TearDown puts them back. The last test works on the classes registered outside this
// fixture, with real JSON rows.
int gLoads = 0;

// A stand-in dictionary (the slot's own interface is not needed to test
// the service); Xml tells which class was made.
template <class I, bool Xml>
class TStubDict : public TBaseCodeDict {
public:
    int loads = 0;

protected:
    // Reads no database and answers 0, so a load succeeds whatever the tables hold and only the
    // choice of class is under test.
    int DoUpdateDict(int32_t) override {
        ++loads;
        ++gLoads;
        return 0;
    }
};

// The bool parameter makes the two stubs unrelated types, so the cast gives null for the database
// one. The service hands out interfaces, hence the way through IBusinessObject to the object
// itself.
template <class I>
bool IsXml(const svc::Ref<svc::IInterface>& d) {
    return dynamic_cast<TStubDict<I, true>*>(svc::QueryIntf<svc::IBusinessObject>(d)->GetObject()) != nullptr;
}

class CodeDictServiceTest : public test::DictTest {
protected:
    void SetUp() override {
        test::DictTest::SetUp();
        for (auto s : kSlots) saved_[static_cast<int>(s)] = GetDictClasses(s);
        RegisterDictClass(DictSlot::GJDQ, &MakeDict<TStubDict<svc::IGJDQCodeDict, false>>,
                          &MakeDict<TStubDict<svc::IGJDQCodeDict, true>>);
        RegisterDictClass(DictSlot::XELI, &MakeDict<TStubDict<svc::IXELICodeDict, false>>,
                          &MakeDict<TStubDict<svc::IXELICodeDict, true>>);
        // These three slots get no XML class. With PZB_NEW empty the getter still makes the
        // database class, as the load counts in the tests show.
        RegisterDictClass(DictSlot::ZIWU, &MakeDict<TStubDict<svc::IZIWUCodeDict, false>>);
        RegisterDictClass(DictSlot::NSRXB, &MakeDict<TStubDict<svc::INSRXBCodeDict, false>>);
        RegisterDictClass(DictSlot::GPLX, &MakeDict<TStubDict<svc::IGPLXCodeDict, false>>);
        gLoads = 0;
        service = svc::Ref<TCodeDictService>(new TCodeDictService());
    }
    // The service is released first, while the environment is still installed; the base TearDown,
    // which removes the environment, comes last.
    void TearDown() override {
        service.reset();
        for (auto s : kSlots) {
            const DictClasses& c = saved_[static_cast<int>(s)];
            RegisterDictClass(s, c.dbClass, c.xmlClass, c.reload);
        }
        test::DictTest::TearDown();
    }
    // A slot that SetUp replaces must be listed here, or its stub stays registered for later
    // tests.
    static constexpr DictSlot kSlots[] = {DictSlot::GJDQ, DictSlot::XELI, DictSlot::ZIWU, DictSlot::NSRXB, DictSlot::GPLX};
    // Indexed by the slot's own value, so it has room for Count entries although only those in
    // kSlots are filled.
    DictClasses saved_[static_cast<int>(DictSlot::Count)];
    svc::Ref<TCodeDictService> service;
};

TEST_F(CodeDictServiceTest, AGetterAnswersTheSameLoadedObject) {
    auto a = service->GetDict(DictSlot::ZIWU);
    auto b = service->GetDict(DictSlot::ZIWU);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(gLoads, 1);
}

TEST_F(CodeDictServiceTest, EmptyNewTableChoosesTheXmlClassUntilRowsArrive) {
    auto a = service->GetDict(DictSlot::GJDQ);
    EXPECT_TRUE((IsXml<svc::IGJDQCodeDict>(a)));
    // An empty object is enough: the stub parses nothing, and it is the presence of a row that
    // turns the choice.
    AddJson("gjdqGz", 1, "{}");
    EXPECT_EQ(service->GetDict(DictSlot::GJDQ).get(), a.get());  // the choice is kept
    EXPECT_EQ(service->UpdateAllDict(0), 0);
    auto b = service->GetDict(DictSlot::GJDQ);
    // The old object is still held by a, so its address cannot be reused and different pointers do
    // mean a new object.
    EXPECT_NE(b.get(), a.get());
    EXPECT_FALSE((IsXml<svc::IGJDQCodeDict>(b)));
}

// Three getters give three loads. The update adds one for XELI, and the getters after it add none,
// which makes four.
TEST_F(CodeDictServiceTest, UpdateAllDictReloadsSomeInPlaceAndKeepsOthers) {
    auto xeli = service->GetDict(DictSlot::XELI);
    auto nsrxb = service->GetDict(DictSlot::NSRXB);
    auto gplx = service->GetDict(DictSlot::GPLX);
    ASSERT_EQ(gLoads, 3);
    EXPECT_EQ(service->UpdateAllDict(5), 0);
    EXPECT_EQ(service->GetDict(DictSlot::XELI).get(), xeli.get());
    EXPECT_EQ(service->GetDict(DictSlot::NSRXB).get(), nsrxb.get());
    EXPECT_EQ(service->GetDict(DictSlot::GPLX).get(), gplx.get());
    EXPECT_EQ(gLoads, 4);  // only XELI was loaded again
}

TEST_F(CodeDictServiceTest, UpdateAllDictBeforeAnyGetterCreatesNothing) {
    EXPECT_EQ(service->UpdateAllDict(0), 0);
    EXPECT_EQ(gLoads, 0);
    // Cached only looks; unlike GetDict it does not create the dictionary.
    EXPECT_FALSE(service->Cached(DictSlot::XELI));
}

TEST_F(CodeDictServiceTest, FailingHasNewConfigLeavesTheErrorAndChoosesXml) {
    // Without the table the query itself fails, which HasNewConfig answers with false, just as for
    // an empty table, but with an error set.
    env->con->ExecScript("DROP TABLE PZB_NEW;");
    EXPECT_FALSE(service->HasNewConfig());
    EXPECT_EQ(service->GetLastError()->GetErrorCode(), 1000002);
    EXPECT_EQ(service->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
    EXPECT_TRUE((IsXml<svc::IGJDQCodeDict>(service->GetDict(DictSlot::GJDQ))));
}

TEST_F(CodeDictServiceTest, SlotWithoutAClassAnswersNothing) {
    // BIZH is not in kSlots, so this test saves and restores its classes itself.
    auto saved = GetDictClasses(DictSlot::BIZH);
    RegisterDictClass(DictSlot::BIZH, nullptr);
    EXPECT_FALSE(service->GetDict(DictSlot::BIZH));
    RegisterDictClass(DictSlot::BIZH, saved.dbClass, saved.xmlClass, saved.reload);
}

}  // namespace
}  // namespace codedict

namespace codedict {
namespace {

using CodeDictServiceRealTest = test::DictTest;

TEST_F(CodeDictServiceRealTest, DatabaseClassesWithNewRowsAndDroppedIncomeItems) {
    AddJson("zzlxGz", 1, R"({"zzlxdzLb":[{"zzlxdm_old":"10","zzlxdm":"201","zzlxmc":"居民身份证"}]})");
    AddJson("sdxxGz", 1, R"({"sdxxLb":[{"sdxmbm":"0101","sdxmmc":"正常工资薪金"}]})");
    svc::Ref<TCodeDictService> service(new TCodeDictService());
    auto zzlx = service->GetZZLXCodeDict();
    ASSERT_TRUE(zzlx);
    // The row has the old code 10 and the new code 201; the name is found by the old one.
    EXPECT_EQ(zzlx->GetName10(), "居民身份证");  // loaded by the getter
    auto sdxm = service->GetSDXMCodeDict();
    auto jsgs = service->GetJSGSCodeDict();
    ASSERT_TRUE(sdxm && jsgs);
    EXPECT_EQ(service->GetJMXXCodeDict().get(), service->GetJMXXCodeDict().get());
    ASSERT_EQ(service->UpdateAllDict(0), 0);
    // Held by sdxm, the earlier object is still alive, so this shows that UpdateAllDict dropped it
    // and the getter made another.
    EXPECT_NE(service->GetSDXMCodeDict().get(), sdxm.get());
    EXPECT_EQ(service->GetJSGSCodeDict().get(), jsgs.get());  // reloaded in place
    EXPECT_EQ(service->GetSDXMCodeDict()->GetName0101(), "正常工资薪金");
}

}  // namespace
}  // namespace codedict
