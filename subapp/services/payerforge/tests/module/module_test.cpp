// Payerforge.so as the service library loads it, beside Globevault: the
// load line names the module, and the taxpayer accessors hand out one
// cached manager or, without one, log their failure and give nothing.
#include <gtest/gtest.h>

#include <atomic>

#include "contracts/services/service_factory.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/started_modules.h"

// A stand-in taxpayer manager that counts its instances (external linkage on purpose).
namespace payertest {
// Implements the whole interface so that it can be instantiated; a new pure virtual operation in
// the interface needs an override here too. The accessor test registers this class and then checks
// through the counter how often it was built.
class FakeNsrManager final : public svcbase::TBusinessObject, public virtual svc::ITaxNsrManager {
    SVC_CLASS(FakeNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    // Counts constructions, not living objects: nothing lowers the number when an instance goes
    // away.
    FakeNsrManager() { ++made; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return {}; }
    int Init(int, svc::IProgressView*) override { return 0; }
    void Clear() override {}
    int ChangeBLSDYF(const std::string&) override { return 0; }
    // The rest of the manager's operations answer nothing.
    std::string GetTextByCaption(svc::INsrItem* item, const std::string& caption) override { return {}; }
    std::string GetTextByColumn(svc::INsrItem* item, int column) override { return {}; }
    std::string GetTextByPropName(svc::INsrItem* item, const std::string& propName) override { return {}; }
    // For the int operations the empty braces mean 0, the value used for success. The item
    // argument is left as the caller passed it, so a result of 0 here does not mean that something
    // was found.
    int FindNsrItem(const std::string& zzlx, const std::string& zzhm, svc::Ref<svc::INsrItem>& item) override { return {}; }
    svc::Ref<svc::IColumnInfos> GetColumnInfos() override { return {}; }
    svc::Ref<svc::INsrItems> GetPageNsrItems() override { return {}; }
    svc::Ref<svc::INsrItems> GetAllNsrItems() override { return {}; }
    // The list getters return empty references, not empty lists, so a caller must test the result
    // before using it.
    svc::Ref<svc::INsrItems> GetNsrItems() override { return {}; }
    svc::Ref<svc::INsrPageInfo> GetPageInfo() override { return {}; }
    svc::Ref<svc::INsrQueryCondition> GetQueryCondition() override { return {}; }
    svc::Ref<svc::INsrItems> GetExtraNsrItems() override { return {}; }
    int GetCurSdyfDecNsrCount() override { return {}; }
    int GetCurSdyfNewIncNsrCount() override { return {}; }
    int GetCurSdyfNsrCount() override { return {}; }
    int GetCurSdyfWjrCount() override { return {}; }
    int GetCurSdyfFGYCount() override { return {}; }
    void SetValueByCaption(svc::INsrItem* item, const std::string& caption, const std::string& text) override {}
    void SetValueByColumn(svc::INsrItem* item, int column, const std::string& text) override {}
    void SetValueByPropName(svc::INsrItem* item, const std::string& propName, const std::string& text) override {}
    std::string GetName() override { return {}; }
    std::string GetTableName() override { return {}; }
    svc::Ref<svc::IColumnInfo> NewColumnInfo() override { return {}; }
    svc::Ref<svc::IColumnInfo> AddColumnInfo() override { return {}; }
    svc::Ref<svc::INsrItems> NewNsrItems() override { return {}; }
    svc::Ref<svc::IExportInfo> NewExportInfo() override { return {}; }
    svc::Ref<svc::IImportInfo> NewImportInfo() override { return {}; }
    svc::Ref<svc::INsrItem> NewNsrItem() override { return {}; }
    svc::Ref<svc::INsrQueryCondition> NewQueryCondition() override { return {}; }
    int ChangeSDYF(const std::string& month) override { return {}; }
    int UpdateNsrsbh(const std::string& zzlx, const std::string& zzhm, const std::string& nsrsbh) override { return {}; }
    int UpdateNsrGXBZ() override { return {}; }
    int CheckChangeZZLXZZHM(svc::INsrItem* item, const std::string& newZzlx, const std::string& newZzhm) override { return {}; }
    int ChangeZZLXZZHM(svc::INsrItem* item, const std::string& newZzlx, const std::string& newZzhm) override { return {}; }
    void Final() override {}
    // Both output arguments keep the values the caller gave them.
    void ReadImportRule(int fileKind, std::string& rule, bool& hasTitleRow) override {}
    int VerifyObject(svc::INsrItem* item, std::string& caption, const std::string& rowParams) override { return {}; }
    // Nothing is loaded, and clearFirst has no effect: entries already in the result list stay
    // there.
    int LoadObjects(svc::INsrItems* result, bool clearFirst, svc::INsrQueryCondition* condition, svc::IProgressView* progress) override { return {}; }
    int FilterObjects(svc::INsrItems* items, svc::INsrQueryCondition* condition, svc::IProgressView* progress) override { return {}; }
    int QueryOppositeObjects(svc::INsrItems* items, svc::INsrItems* result, svc::IProgressView* progress) override { return {}; }
    int QueryObjects(const std::vector<std::string>& keys, svc::INsrItems* result, svc::IProgressView* progress) override { return {}; }
    int QuerySFZ15Objects(svc::INsrItems* result, bool clearFirst, svc::IProgressView* progress) override { return {}; }
    int SaveObjects(svc::INsrItems* items, const std::string& params, svc::IProgressView* progress, bool askUpdate) override { return {}; }
    int ExprotObjects(svc::IExportInfo* info, svc::IProgressView* progress) override { return {}; }
    // Reports 0 without creating a list, so a reference that was empty before the call is still
    // empty after it.
    int ImportObjects(svc::Ref<svc::INsrItems>& items, svc::IImportInfo* info, bool clearFirst, svc::IProgressView* progress) override { return {}; }
    int PrintObjects(svc::INsrItems* items, std::string& params, svc::IProgressView* progress) override { return {}; }
    int GetNonNormalNsrCount(svc::INsrItems* items) override { return {}; }
    std::string NewUniqueID() override { return {}; }
    int GetNSRZDYItems(svc::Ref<svc::INSRDYSXBItems>& items) override { return {}; }
    int GetYCRYItems(svc::Ref<svc::INsrItems>& items) override { return {}; }
    std::string GetRYLBList() override { return {}; }
    int GetCounter1() override { return {}; }
    int GetCounter2() override { return {}; }
    int QueryAllNsr(svc::Ref<svc::INsrItems>& items, int kjywrid, bool onlyChanged) override { return {}; }
    void GetNsrItemByNsrid(const std::string& nsrid, svc::Ref<svc::INsrItem>& item) override {}
    int GetCurSdyfDBSCount() override { return {}; }
    int GetCurSdyfDFKCount() override { return {}; }
    int GetCurSdyfYBSCount() override { return {}; }
    int GetCurSdyfRZBTGCount() override { return {}; }
    // Defined inside the class, so no separate definition is needed, and atomic, so constructions
    // on several threads are all counted.
    static inline std::atomic<int> made{0};
};
// Adds no properties of its own and passes on the inherited list.
inline const svcbase::PropList& FakeNsrManager::StaticProps() { return Inherited::StaticProps(); }
}  // namespace payertest

namespace {

class PayerforgeModule : public svctest::StartedModules {
protected:
    // Names both modules in Windows style, with a backslash and a .dll ending, while the load line
    // checked below shows Payerforge.so. The configuration and the log therefore spell the same
    // module differently.
    std::string ServiceConfig() const override {
        return "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\n";
    }
    void SetUp() override {
        // Has to come before the base SetUp. The tail remembers the log's size when it is built,
        // and the modules are loaded during that SetUp; built afterwards, it would start behind
        // the load line and the test would not find it.
        tail_ = std::make_unique<payertest::LogTail>();
        StartedModules::SetUp();
    }
    // Held by pointer so that SetUp decides the moment at which the log's starting size is taken.
    std::unique_ptr<payertest::LogTail> tail_;
};

TEST_F(PayerforgeModule, LoadLineNamesTheModuleAndItsBase) {
    std::string log = tail_->Text();
    auto at = log.find("Payerforge.so 基址：");
    // Stops here if the text is missing, because the position is used to cut out the line below.
    ASSERT_NE(at, std::string::npos) << log;
    // Finds the start of the line holding the match. With a line break at 40 the line starts at
    // 41; with none before it, rfind gives npos, and adding 1 wraps round to 0, the start of the
    // text.
    auto start = log.rfind('\n', at) + 1;
    // Looks only at the part of that line before the module name. A search of the whole log could
    // be satisfied by the load line of another module.
    EXPECT_NE(log.substr(start, at - start).find("加载模块："), std::string::npos) << log.substr(start, at - start);
}

// Keeps the base's service configuration and adds nothing; a fixture name of its own groups the
// accessor tests.
class NsrAccessors : public svctest::StartedModules {};

TEST_F(NsrAccessors, WithoutTheManagersTheyLogAndGiveNothing) {
    // Built before the calls so that messages from earlier runs, which stay in the monthly log,
    // cannot satisfy the checks.
    payertest::LogTail tail;
    // With no manager available the accessor returns an empty reference, which tests as false.
    EXPECT_FALSE(nsraccess::TaxBMManager());
    EXPECT_FALSE(nsraccess::TaxNsrManager());
    std::string log = tail.Text();
    // The two messages differ only in the bracketed name, so both are checked in full to show that
    // each accessor logged its own failure.
    EXPECT_NE(log.find("[TaxBMManager]创建纳税人管理接口失败！"), std::string::npos) << log;
    EXPECT_NE(log.find("[TaxNsrManager]创建纳税人管理接口失败！"), std::string::npos) << log;
}

TEST_F(NsrAccessors, TaxNsrManagerIsCreatedOnceAndCached) {
    // Registers the class and not an instance, leaving the accessor to create the object; that is
    // what makes the construction count meaningful.
    svcbase::RegisterServiceClass(svc::ITaxNsrManager::kIID, svc::ClassOf<payertest::FakeNsrManager>());
    // The counter belongs to the whole process and is not reset, so only the difference counts:
    // starting from 2, it must read 3 at the end.
    const int before = payertest::FakeNsrManager::made;
    auto first = nsraccess::TaxNsrManager();
    auto second = nsraccess::TaxNsrManager();
    // Needed before the comparison, because two empty references would also be equal.
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    // Equal pointers show that the second call reused the object; this shows that no extra one was
    // built and thrown away on the way.
    EXPECT_EQ(payertest::FakeNsrManager::made - before, 1);
    // The test gives up its own references before it withdraws the class.
    first.reset();
    second.reset();
    // The registration outlives the test body unless removed, and the test above depends on
    // finding no manager.
    svcbase::UnregisterServiceClass(svc::ITaxNsrManager::kIID);
}

}  // namespace
