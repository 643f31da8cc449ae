// Test fixture of the tax item module: a copy of the laid-out installation
// whose service library starts Globevault and Payerforge, a new keyed
// database with the one schema and the shipped code tables as the
// withholding connection, a current withholding agent (KJYWRID 7) and
// income month with its declaration record, helpers that add taxpayers, and
// this test program's own Tallyforge units started as the module would be
// (their service classes and income-item codes registered). Header-only.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tallyforge_access.h"

namespace tallytest {

// A progress view that keeps what it was told: captions shown, positions
// set, and whether it was closed last.
class RecordingProgressView final : public svc::IProgressView {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        *out = svc::SameGuid(iid, svc::IProgressView::kIID) ? static_cast<svc::IProgressView*>(this) : nullptr;
        if (*out) AddRef();
        return *out ? 0 : -1;
    }
    int32_t AddRef() override { return ++count; }
    int32_t Release() override { return --count; }
    int GetMax() override { return max; }
    void SetMax(int m) override { max = m; }
    int GetPosition() override { return positions.empty() ? 0 : positions.back(); }
    void SetPosition(int position) override { positions.push_back(position); }
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    void Show(const std::string& caption, int m, const std::string&) override {
        captions.push_back(caption);
        max = m;
        showing = true;
    }
    void Close() override { showing = false; }
    bool IsShowing() override { return showing; }
    void Reshow() override {}
    void SetProgressRange(int, int) override {}
    void EndProgressStage() override {}

    int count = 1, max = 0;
    bool showing = false;
    std::vector<std::string> captions;
    std::vector<int> positions;
};

class TallyDbTest : public ::testing::Test {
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
        // This program's Tallyforge units play the module.
        svcbase::ProtocolServicesInit("");
        started_ = true;
    }
    void TearDown() override {
        tallyforge::ReleaseTallyforgeAccessors();
        if (started_) svcbase::ProtocolServicesFinal();
        conn_ = {};
        factory_.reset();
        svcbase::UnloadTollbury();
    }

    // Makes a new current agent of that id and code (SetMonth's records
    // then belong to it).
    svc::Ref<svc::IKjywrInfo> SetAgent(int id, const std::string& code) {
        auto hub = globalvars::GetGlobalVars();
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(id);
        agent->SetKJYWRBM(code);
        hub->SetKjywrInfo(agent.get());
        currentAgent_ = id;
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

    // The local average wage of every month as the configuration download
    // brings it, and the comprehensive parameters loaded again: 6,000 makes
    // the housing-fund ceiling 2,160 (12 % of three times the wage) and the
    // annuity ceiling 720 (4 %). The shipped rule files hold none, so
    // without it no ceiling is known.
    void SetAverageWage(const std::string& monthly) {
        Exec("UPDATE PZB_NEW SET GZXX=? WHERE LXID='pjgzxxGz'",
             {R"({"ypjgzLb":[{"yxqq":"19940101","yxqz":"99991231","pjgz":")" + monthly + R"("}],"npjgzLb":[]})"});
        auto zhcs = svcbase::GetZHCSCodeDict();
        ASSERT_TRUE(zhcs);
        ASSERT_EQ(zhcs->UpdateDict(0), 0) << zhcs->GetLastError()->GetErrorMsg();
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

}  // namespace tallytest
