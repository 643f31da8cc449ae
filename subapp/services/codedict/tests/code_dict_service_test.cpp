// The dictionary service: one object per getter, the choice between the
// database and the XML classes, and what UpdateAllDict drops and reloads.
#include <gtest/gtest.h>

#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

namespace codedict {
namespace {

int gLoads = 0;

// A stand-in dictionary of interface I; Xml tells which class was made.
template <class I, bool Xml>
class TStubDict : public TBaseCodeDict, public virtual I {
public:
    static std::string_view StaticClassName() { return Xml ? "TStubDict_XML" : "TStubDict"; }
    static constexpr bool kXml = Xml;
    int loads = 0;

protected:
    void* FindInterface(std::string_view iid) override {
        if (svc::SameGuid(iid, I::kIID)) return static_cast<I*>(this);
        return TBaseCodeDict::FindInterface(iid);
    }
    int DoUpdateDict(int32_t) override {
        ++loads;
        ++gLoads;
        return 0;
    }
};

template <class I, bool Xml>
bool IsXml(const svc::Ref<I>& d) {
    return dynamic_cast<TStubDict<I, true>*>(d.get()) != nullptr;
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
        RegisterDictClass(DictSlot::ZIWU, &MakeDict<TStubDict<svc::IZIWUCodeDict, false>>);
        RegisterDictClass(DictSlot::NSRXB, &MakeDict<TStubDict<svc::INSRXBCodeDict, false>>);
        RegisterDictClass(DictSlot::GPLX, &MakeDict<TStubDict<svc::IGPLXCodeDict, false>>);
        gLoads = 0;
        service = svc::Ref<TCodeDictService>(new TCodeDictService());
    }
    void TearDown() override {
        service.reset();
        for (auto s : kSlots) {
            const DictClasses& c = saved_[static_cast<int>(s)];
            RegisterDictClass(s, c.dbClass, c.xmlClass, c.reload);
        }
        test::DictTest::TearDown();
    }
    static constexpr DictSlot kSlots[] = {DictSlot::GJDQ, DictSlot::XELI, DictSlot::ZIWU, DictSlot::NSRXB, DictSlot::GPLX};
    DictClasses saved_[static_cast<int>(DictSlot::Count)];
    svc::Ref<TCodeDictService> service;
};

TEST_F(CodeDictServiceTest, AGetterAnswersTheSameLoadedObject) {
    auto a = service->GetZIWUCodeDict();
    auto b = service->GetZIWUCodeDict();
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(gLoads, 1);
}

TEST_F(CodeDictServiceTest, EmptyNewTableChoosesTheXmlClassUntilRowsArrive) {
    auto a = service->GetGJDQCodeDict();
    EXPECT_TRUE((IsXml<svc::IGJDQCodeDict, true>(a)));
    AddJson("gjdqGz", 1, "{}");
    EXPECT_EQ(service->GetGJDQCodeDict().get(), a.get());  // the choice is kept
    EXPECT_EQ(service->UpdateAllDict(0), 0);
    auto b = service->GetGJDQCodeDict();
    EXPECT_NE(b.get(), a.get());
    EXPECT_FALSE((IsXml<svc::IGJDQCodeDict, true>(b)));
}

TEST_F(CodeDictServiceTest, UpdateAllDictReloadsSomeInPlaceAndKeepsOthers) {
    auto xeli = service->GetXELICodeDict();
    auto nsrxb = service->GetNSRXBCodeDict();
    auto gplx = service->GetGPLXCodeDict();
    auto* x = dynamic_cast<TBaseCodeDict*>(xeli.get());
    ASSERT_EQ(gLoads, 3);
    EXPECT_EQ(service->UpdateAllDict(5), 0);
    EXPECT_EQ(service->GetXELICodeDict().get(), xeli.get());
    EXPECT_EQ(service->GetNSRXBCodeDict().get(), nsrxb.get());
    EXPECT_EQ(service->GetGPLXCodeDict().get(), gplx.get());
    EXPECT_EQ(gLoads, 4);  // only XELI was loaded again
    (void)x;
}

TEST_F(CodeDictServiceTest, UpdateAllDictBeforeAnyGetterCreatesNothing) {
    EXPECT_EQ(service->UpdateAllDict(0), 0);
    EXPECT_EQ(gLoads, 0);
    EXPECT_FALSE(service->Cached(DictSlot::XELI));
}

TEST_F(CodeDictServiceTest, FailingHasNewConfigLeavesTheErrorAndChoosesXml) {
    env->con->ExecScript("DROP TABLE PZB_NEW;");
    EXPECT_FALSE(service->HasNewConfig());
    EXPECT_EQ(service->GetLastError()->GetErrorCode(), 1000002);
    EXPECT_EQ(service->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
    EXPECT_TRUE((IsXml<svc::IGJDQCodeDict, true>(service->GetGJDQCodeDict())));
}

TEST_F(CodeDictServiceTest, SlotWithoutAClassAnswersNothing) {
    auto saved = GetDictClasses(DictSlot::BIZH);
    RegisterDictClass(DictSlot::BIZH, nullptr);
    EXPECT_FALSE(service->GetBIZHCodeDict());
    RegisterDictClass(DictSlot::BIZH, saved.dbClass, saved.xmlClass, saved.reload);
}

}  // namespace
}  // namespace codedict
