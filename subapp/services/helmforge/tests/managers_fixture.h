// Test fixture of the manager services: a copy of the laid-out installation
// started through its service library with Globevault and Helmforge, a new
// keyed database handed over as the portal's connection, a current
// withholding agent, and scriptable stand-ins of the portal's menu and help
// functions and of the tax service. Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/portal_ui_funcs.h"
#include "contracts/services/tax_service.h"
#include "platform/basalt/config.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace mgrtest {

// The portal's window state, as the test sets it.
class FakePortal final : public svcbase::TBusinessObject, public virtual svc::IPortalUIFuncs {
    SVC_CLASS(FakePortal, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPortalUIFuncs)
public:
    // Reads the public flag at each call, so a test can open or close the window after the portal
    // is registered.
    bool IsNSGLHomeOpen() override { return nsglOpen; }
    bool nsglOpen = false;
};
inline const svcbase::PropList& FakePortal::StaticProps() { return Inherited::StaticProps(); }

// One income item with a fixed caption and code list. ResetManager changes nothing but the
// counter, by which a test can tell how often the item was reset.
class FakeTaxManager final : public svcbase::TBusinessObject, public virtual svc::ITaxItemManager {
    SVC_CLASS(FakeTaxManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItemManager)
public:
    FakeTaxManager(std::string caption, std::string sdxm) : caption_(std::move(caption)), sdxm_(std::move(sdxm)) {}
    FakeTaxManager() = default;
    std::string GetItemCaption() override { return caption_; }
    // Several codes may stand in the one text, separated by commas, as in "0400,0401,0402".
    std::string GetSDXMList() override { return sdxm_; }
    void ResetManager() override { ++resets; }
    int resets = 0;

private:
    std::string caption_, sdxm_;
};
inline const svcbase::PropList& FakeTaxManager::StaticProps() { return Inherited::StaticProps(); }

// The income-item managers by interface GUID, with display names and codes.
class FakeTaxService final : public svcbase::TBusinessObject, public virtual svc::ITaxService {
    SVC_CLASS(FakeTaxService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxService)
public:
    // The order of these calls is the order in which GetTaxItemManagers hands the managers out.
    FakeTaxService() {
        Add("{4146D812-7633-429B-AC0A-E70AF16D2592}", "正常工资薪金所得", "0101");
        Add("{FAF1FCCE-BBEA-40D7-8356-F62F643BD2EB}", "全年一次性奖金收入", "0103");
        Add("{DA2A95DC-C2A7-4696-B521-6C0A7D232795}", "解除劳动合同一次性补偿金", "0107");
        Add("{60D739E9-11B6-44AB-8CD9-68376272F616}", "提前退休一次性补贴", "0108");
        Add("{4A929910-A945-413C-997A-92364A466D53}", "内退一次性补偿金", "0109");
        Add(kNJLQ, "年金领取", "0110");
        Add(kSYYLJ, "税收递延型商业养老保险养老金所得", "0111");
        Add("{6DCCA1B8-A8B4-4569-85DA-4E7ED42100D7}", "外籍人员正常工资薪金", "0102");
        Add(kWJRYSYJJ, "外籍人员数月奖金", "0104");
        Add("{DC547EB8-40CB-4346-8101-9B5C88579321}", "一般劳务报酬所得", "0400,0401,0402");
        Add("{7E562564-5A94-48DF-B901-EFB26A0B27FB}", "稿酬所得", "0500");
        Add("{B1777340-6479-47CB-A796-ED380A1B29C3}", "特许权使用费所得", "0600");
        Add("{F073F8A9-A795-4D57-9D06-DD2271B21078}", "利息、股息、红利所得", "0700");
        Add(kGRFWCZSD, "个人房屋出租所得", "0801");
        Add("{BC6AB78B-032B-4460-A3B3-D0BAE914A5D3}", "其他财产租赁所得", "0802");
        // The remaining reports of the shipped file have no manager here.
    }
    // The GUIDs with a getter of their own are named here, so that the constructor and the getter
    // use the same text.
    static constexpr const char* kNJLQ = "{B58D5E1A-07F9-4BF0-AEF9-D86AE4B04BF2}";
    static constexpr const char* kSYYLJ = "{FB9B96AD-BDA9-4865-8B98-23B365C2ED4F}";
    static constexpr const char* kWJRYSYJJ = "{E1DABCA0-B678-4B52-AFA5-EC26649A7B97}";
    static constexpr const char* kGRFWCZSD = "{42C2E69A-FF88-454C-9C7D-82ACE1D6F611}";

    // The GUID passes through GuidKey here and in GetManagerByIID, so both sides use the same form
    // of key. Add a GUID once: a second time would replace the manager in the map but put its key
    // into the order again, and the list would hold the new manager twice.
    void Add(const std::string& iid, const std::string& caption, const std::string& sdxm) {
        managers[svc::GuidKey(iid)] = svc::Ref<svc::ITaxItemManager>(new FakeTaxManager(caption, sdxm));
        order.push_back(svc::GuidKey(iid));
    }
    std::vector<svc::Ref<svc::ITaxItemManager>> GetTaxItemManagers() override {
        std::vector<svc::Ref<svc::ITaxItemManager>> out;
        // Every key that Add puts into order is in the map as well. A test that erases a manager
        // from the map alone would get an empty reference in its place here.
        for (auto& k : order) out.push_back(managers[k]);
        return out;
    }
    svc::Ref<svc::ITaxItemManager> GetManagerByIID(const std::string& iid) override {
        // Looking up with find leaves the map unchanged for an unknown GUID, and the caller gets
        // an empty reference.
        auto it = managers.find(svc::GuidKey(iid));
        return it == managers.end() ? svc::Ref<svc::ITaxItemManager>() : it->second;
    }
    svc::Ref<svc::ITaxItemManager> GetTaxNJLQManager() override { return GetManagerByIID(kNJLQ); }
    svc::Ref<svc::ITaxItemManager> GetTaxWJRYSYJJManager() override { return GetManagerByIID(kWJRYSYJJ); }
    svc::Ref<svc::ITaxItemManager> GetTaxGRFWCZSDManager() override { return GetManagerByIID(kGRFWCZSD); }
    svc::Ref<svc::ITaxItemManager> GetTaxSYYLJManager() override { return GetManagerByIID(kSYYLJ); }
    // The two managers kept outside the list; none unless a test sets them.
    svc::Ref<svc::ITaxItemManager> GetTaxTDHYManager() override { return tdhy; }
    svc::Ref<svc::ITaxItemManager> GetTaxXSGManager() override { return xsg; }
    svc::Ref<svc::ITaxItemManager> tdhy, xsg;

    std::map<std::string, svc::Ref<svc::ITaxItemManager>> managers;
    // The map sorts by key and so loses the order of adding; this list keeps it.
    std::vector<std::string> order;
};
inline const svcbase::PropList& FakeTaxService::StaticProps() { return Inherited::StaticProps(); }

class ManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Done before the library is loaded, so the services start with an empty run mode.
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
        root_ = svctest::CopyInstallationForGlobalServices(dir.path() / "inst");
        // The module list given to Initialize names Helmforge, so its library must be in the copy
        // by then.
        fs::copy(svctest::LaidOutInstallation() + "DKDJ/GSCORE/Helmforge.so", root_ + "DKDJ/GSCORE/Helmforge.so");
        fs::create_directories(root_ + "DKDJ/UserData");   // the user configuration's folder
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        factory_ = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory_->Initialize(root_ + "DKDJ/",
                                         "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n",
                                         nullptr))
            << factory_->GetLastErrorMsg();
        {
            // The inner block closes this database before the connection below opens the same
            // file. Both must use the same key, or the second could not read what the first wrote.
            sqldb::Database db(dir.file("dkdj.db"), "k");
            dkdj_schema::Apply(db);
        }
        conn_ = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "k", false);
        auto hub = globalvars::GetGlobalVars();
        // The connection must be handed over under this name before the hub is first asked for its
        // DKDJ connection, which happens a few lines below.
        svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
            ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn_).get());
        // An ordinary start (type "0") reaches the portal's connection.
        ASSERT_EQ(hub->GetStartType(), "0");
        ASSERT_TRUE(hub->GetDKDJConnection());
        // The first read makes the empty enciphered settings store that setters write to.
        hub->GetSysConfig()->GetPayType();
        // A switch to another id, such as 5, can then be told from the agent that was current at
        // the start.
        SetAgent(7, "91310000MA1TEST07");
        platform = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*platform);
        ui = std::make_unique<svctest::UIScript>();
        ASSERT_TRUE(*ui);
        portal = new FakePortal();
        factory_->RegisterService(svc::IPortalUIFuncs::kIID, static_cast<svc::IInterface*>(portal));
        portalRef_ = svc::Ref<svc::IPortalUIFuncs>(portal);
    }
    void TearDown() override {
        ui.reset();
        platform.reset();
        portalRef_.reset();
        conn_ = {};
        factory_.reset();
        svcbase::UnloadTollbury();
    }
    // Makes a new current agent of that id and code.
    svc::Ref<svc::IKjywrInfo> SetAgent(int id, const std::string& code) {
        auto hub = globalvars::GetGlobalVars();
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(id);
        agent->SetKJYWRBM(code);
        // The hub gets the same object that is returned, so a test can go on setting the agent's
        // fields through the result.
        hub->SetKjywrInfo(agent.get());
        return agent;
    }
    // Needs the factory and so must come after SetUp. The reference is taken before registering
    // and kept by the fixture, so a test may go on using its own plain pointer.
    void RegisterTaxService(FakeTaxService* service) {
        taxRef_ = svc::Ref<svc::ITaxService>(service);
        factory_->RegisterService(svc::ITaxService::kIID, static_cast<svc::IInterface*>(service));
    }
    // A new instance of the class registered under T's GUID, as a view gets it.
    template <class T>
    svc::Ref<T> Create() {
        svc::Ref<svc::IInterface> obj;
        // Failure gives an empty reference instead of a test failure, so the caller has to check
        // the result before using it.
        if (!factory_->CreateService(svc::GuidKey(T::kIID), T::kIID, obj)) return {};
        return svc::QueryIntf<T>(obj);
    }
    // Runs a statement on the test's own connection to the database.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        // A fatal assertion in a helper ends the helper alone: the failure is recorded, but the
        // calling test goes on to its next line.
        ASSERT_TRUE(conn_->NewCommand()->ExecSQL(sql, std::move(params))) << conn_->GetLastError();
    }
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = conn_->NewQuery();
        // EXPECT is used because gtest's fatal assertions can stand only in functions returning
        // void.
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        if (q->Eof()) return "<none>";
        auto v = q->GetFields()->GetField(0);
        return v->IsNull() ? "<null>" : v->AsString();
    }

    // The portal's operations of one name that the managers called, with
    // their arguments ("SetMenusState|codes|1").
    std::vector<std::string> PortalCalls(const std::string& name) {
        std::vector<std::string> out;
        for (auto& c : (*platform)->Calls())
            if (c.rfind(name + "|", 0) == 0) out.push_back(c.substr(name.size() + 1));
        return out;
    }

    // Declared first and so destroyed last: the folder object outlives the connection and the
    // other members below it.
    testkit::ScratchDir dir;
    std::unique_ptr<svctest::PlatformScript> platform;
    std::unique_ptr<svctest::UIScript> ui;
    std::string root_;
    svc::Ref<svc::IServiceFactory> factory_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    FakePortal* portal = nullptr;

private:
    svc::Ref<svc::IPortalUIFuncs> portalRef_;
    svc::Ref<svc::ITaxService> taxRef_;
};

}  // namespace mgrtest
