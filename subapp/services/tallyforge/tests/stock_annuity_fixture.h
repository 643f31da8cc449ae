// Test fixture of the stock-option and annuity items and managers: a copy
// of the laid-out installation (Globevault, Payerforge), a new keyed database
// with the schema and the shipped code tables, agent 7, income month 201812
// with its declaration record, taxpayers, and the codes 0109, 0110, 0112 and
// 0113 with their managers registered. Unlike the module's general fixture
// it keeps the module's start lists, so tests after it still start the
// module. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_item_stock_annuity.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/money.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/schema/schema.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/tallyforge/annuity_item.h"
#include "subapp/services/tallyforge/annuity_manager.h"
#include "subapp/services/tallyforge/stock_option_item.h"
#include "subapp/services/tallyforge/stock_option_manager.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/tax_service.h"

namespace stockanntest {

inline winsys::Currency Money(const char* text) { return winsys::Currency::ParseOr(text); }

inline void RegisterStockAnnuity() {
    using namespace tallyforge;
    RegisterTaxItemClass("0109", svc::ClassOf<TTaxItemGPQQXQSR>(), svc::ClassOf<TTaxGPQQXQSRManager>());
    RegisterTaxItemClass("0110", svc::ClassOf<TTaxItemQYNJ>(), svc::ClassOf<TTaxQYNJManager>());
    RegisterTaxItemClass("0112", svc::ClassOf<TTaxItemQYNJLQ>(), svc::ClassOf<TTaxNJLQManager>());
    RegisterTaxItemClass("0113", svc::ClassOf<TTaxItemZYNJLQ>(), svc::ClassOf<TTaxNJLQManager>());
    svcbase::RegisterServiceClass(svc::ITaxService::kIID, svc::ClassOf<TTaxService>());
    svcbase::RegisterServiceClass(svc::ITaxGPQQXQSRManager::kIID, svc::ClassOf<TTaxGPQQXQSRManager>());
    svcbase::RegisterServiceClass(svc::ITaxQYNJManager::kIID, svc::ClassOf<TTaxQYNJManager>());
    svcbase::RegisterServiceClass(svc::ITaxNJLQManager::kIID, svc::ClassOf<TTaxNJLQManager>());
}

inline void UnregisterStockAnnuity() {
    for (const char* code : {"0109", "0110", "0112", "0113"}) tallyforge::UnRegisterTaxItemClass(code);
}

class StockAnnuityTest : public ::testing::Test {
protected:
    // Agent 7, month 201812 unless a test changes them.
    static constexpr int kAgent = 7;

    void SetUp() override {
        namespace fs = std::filesystem;
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
        root_ = svctest::CopyInstallationForGlobalServices(dir.path() / "inst");
        fs::copy(svctest::LaidOutInstallation() + "DKDJ/GSCORE/Payerforge.so", root_ + "DKDJ/GSCORE/Payerforge.so",
                 fs::copy_options::overwrite_existing);
        fs::create_directories(root_ + "DKDJ/UserData");
        svcbase::ReleaseServiceClassList();
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        factory_ = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory_->Initialize(root_ + "DKDJ/",
                                         "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\n",
                                         nullptr))
            << factory_->GetLastErrorMsg();
        {
            sqldb::Database db(dir.file("dkdj.db"), "k");
            dkdj_schema::Apply(db);
        }
        conn_ = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "k", false);
        auto hub = globalvars::GetGlobalVars();
        svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
            ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn_).get());
        ASSERT_TRUE(hub->GetDKDJConnection());
        hub->GetSysConfig()->GetPayType();
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        ASSERT_GE(load(hub->GetDKDJConnection().get(), hub->GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        SetAgent(kAgent, "91310000MA1TEST07");
        SetMonth("201812");
        // This program's Tallyforge units play the module; the codes and
        // services these tests need are registered here as well, so they do
        // not depend on which tests ran before.
        svcbase::ProtocolServicesInit("");
        started_ = true;
        RegisterStockAnnuity();
    }
    void TearDown() override {
        tallyforge::ReleaseTallyforgeAccessors();
        if (started_) svcbase::ProtocolServicesFinal();
        UnregisterStockAnnuity();
        conn_ = {};
        factory_.reset();
        svcbase::ReleaseServiceClassList();
        svcbase::UnloadTollbury();
    }

    // Makes a new current agent of that id and code.
    svc::Ref<svc::IKjywrInfo> SetAgent(int id, const std::string& code) {
        auto hub = globalvars::GetGlobalVars();
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(id);
        agent->SetKJYWRBM(code);
        hub->SetKjywrInfo(agent.get());
        return agent;
    }
    // The current income month, with an undeclared SB0603 record in SBZB.
    void SetMonth(const std::string& month) {
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) SELECT ?, ?, 'SB0603', 0, 0 "
             "WHERE NOT EXISTS(SELECT 1 FROM SBZB WHERE KJYWRID=? AND SDYF=? AND BBLB='SB0603')",
             {int64_t(currentAgent_), month, int64_t(currentAgent_), month});
        globalvars::GetSBInfo()->SetSDYF(month);
    }

    struct Person {
        std::string nsrid, zzlx = "1", zzhm, xm;
        int kjywrid = kAgent;
        std::string gj = "156";
        int sfjwry = 0;
    };
    // A taxpayer and one open month range from 199001 (an employee in a
    // normal state unless told otherwise).
    void AddPerson(const Person& p, int nsrzt = 0, int sfgy = 1) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(?, ?, ?, ?, ?, ?, 1, ?, 0, 0, '2018-12-01 10:00:00', 1)",
             {int64_t(p.kjywrid), p.nsrid, p.zzlx, p.zzhm, p.xm, p.gj, int64_t(p.sfjwry)});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(?, ?, '199001', '999999', 0, 0, ?, ?, -1)",
             {int64_t(p.kjywrid), p.nsrid, int64_t(sfgy), int64_t(nsrzt)});
    }
    // Three residents of agent 7: 1001 张三, 1002 李四, 1003 王五.
    void AddThreePersons() {
        AddPerson({"1001", "1", "110101199001011234", "张三"});
        AddPerson({"1002", "1", "110101199002021234", "李四"});
        AddPerson({"1003", "1", "110101199003031234", "王五"});
    }

    // (Re)loads the agent's taxpayers into the taxpayer manager.
    void StartNsrManager() {
        auto m = nsraccess::TaxNsrManager();
        ASSERT_TRUE(m);
        m->Clear();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }

    // Runs a statement on the test's own connection.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        ASSERT_TRUE(conn_->NewCommand()->ExecSQL(sql, std::move(params))) << conn_->GetLastError();
    }
    // The first column of the first row as text; "<none>" without a row.
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = conn_->NewQuery();
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        if (q->Eof()) return "<none>";
        auto v = q->GetFields()->GetField(0);
        return v->IsNull() ? "<null>" : v->AsString();
    }

    testkit::ScratchDir dir;
    std::string root_;
    svc::Ref<svc::IServiceFactory> factory_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    int currentAgent_ = kAgent;
    bool started_ = false;
};

}  // namespace stockanntest
