// Test fixture of the withholding company manager: a copy of the
// installation with Globevault and Helmforge started through the service
// library, a fresh sub-application database handed over as the portal's
// connection, the scripted platform manager and user interface, and the fake
// JSON service the company downloads talk to. The views are scripted here.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/db_upgrade_service.h"
#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/ui_service.h"
#include "platform/dormath/dormath.h"
#include "platform/testkit/scratch.h"
#include "platform/basalt/config.h"
#include "platform/tollbury/host_connections.h"
#include "platform/tollbury/host_script.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace companytest {

// The views of the view module, answering as the test says and counting calls.
class ScriptedViews final : public svc::IDKDJLoginView,
                            public svc::IDKDJCompanyPicker,
                            public svc::IDKDJRegisteView,
                            public svc::IDKDJMutilSelector,
                            public svc::IDKDJBranchSelector {
public:
    // Every query is refused, so a caller has to work with the interface pointer it was handed.
    // The out pointer is cleared first so that it doesn't keep an old value.
    int32_t QueryInterface(std::string_view, void** out) override {
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    // AddRef and Release only count. The tests create the views on the stack, so reaching zero
    // must not delete anything.
    int32_t AddRef() override { return ++refs; }
    int32_t Release() override { return --refs; }   // owned by the test

    bool ShowLogin() override {
        ++loginShown;
        return loginAnswer;
    }
    // A negative pickIndex stands for an operator who chooses nothing and clears company.
    // Otherwise it is a zero-based index: 1 takes the second of two companies.
    void PickCompany(svc::IItems* companies, svc::Ref<svc::IKjywrInfo>& company) override {
        ++picked;
        company = pickIndex >= 0 ? svc::QueryIntf<svc::IKjywrInfo>(companies->GetItem(pickIndex)) : nullptr;
    }
    // Without a scripted guide the answer is -1 and company is left as it came in.
    int RunGuide(svc::IDKDJRegisteInfo* info, svc::Ref<svc::IKjywrInfo>& company) override {
        ++guided;
        return guide ? guide(info, company) : -1;
    }
    // Takes the first item without looking at the count, so the list must not be empty.
    void SelectCompany(svc::IItems* companies, svc::Ref<svc::IKjywrInfo>& company) override {
        ++selected;
        company = svc::QueryIntf<svc::IKjywrInfo>(companies->GetItem(0));
    }
    std::string GetCaption() override { return "多企业管理"; }
    // Takes the last item, for example index 2 of three, which tells it apart from SelectCompany's
    // first one. This call isn't counted.
    void SelectBranch(svc::IItems* companies, svc::Ref<svc::IKjywrInfo>& company) override {
        company = svc::QueryIntf<svc::IKjywrInfo>(companies->GetItem(companies->GetCount() - 1));
    }

    int refs = 0;
    int loginShown = 0, picked = 0, guided = 0, selected = 0;
    bool loginAnswer = true;
    int pickIndex = 0;
    // Stands in for the registration guide. A script that succeeds fills company and returns 0.
    std::function<int(svc::IDKDJRegisteInfo*, svc::Ref<svc::IKjywrInfo>&)> guide;
};

// A company block of a JSON answer.
inline std::string Qyxx(const std::string& nsrsbh, const std::string& name, const std::string& djxh,
                        const std::string& kzxx = R"({"sftdhy":"0","kznjba":"0"})") {
    // The arguments are pasted in unescaped, so a quote or backslash in them would break the JSON.
    // kzxx is inserted as a raw object, not as a string, and must itself be valid JSON.
    return R"({"jcxx":{"nsrsbh":")" + nsrsbh + R"(","nsrmc":")" + name + R"(","djxh":")" + djxh +
           R"(","zgswj_dm":"14400000000","djrq":"2019-01-02"},"kzxx":)" + kzxx + "}";
}

// Tests with a case table run TearDown and SetUp again for each case on the same fixture object.
// SetUp must therefore work from whatever TearDown leaves, and scratch_ and server_ with its
// recorded requests carry over from case to case.
class CompanyFixture : public ::testing::Test {
protected:
    // The JSON services' paths on the fake server.
    static std::string PathOf(const std::string& service) { return "/dkdj/json/" + service; }

    void SetUp() override {
        namespace fs = std::filesystem;
        // An earlier round of the same test may have left its installation and database here.
        // Removing a path that doesn't exist is no error.
        fs::remove_all(scratch_.path() / "inst");
        root_ = svctest::CopyInstallationForGlobalServices(scratch_.path() / "inst");
        fs::copy(svctest::LaidOutInstallation() + "DKDJ/GSCORE/Helmforge.so", root_ + "DKDJ/GSCORE/Helmforge.so",
                 fs::copy_options::overwrite_existing);
        {
            // The inner block closes the stream, so the file is complete on disk before any
            // service reads it. IsCrypt=0 keeps the bodies plain, which lets the tests search and
            // parse them.
            std::ofstream ini(root_ + "DKDJ/Action.ini");
            for (const char* s : {"J034", "J035", "J036", "J042"})
                ini << "[" << s << "]\r\nJSONUrl=" << PathOf(s) << "\r\nIsCrypt=0\r\n";
        }
        // The library is loaded before the factory is asked for, and TearDown undoes this in the
        // reverse order.
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        factory_ = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory_->Initialize(root_ + "DKDJ/",
                                         "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n",
                                         nullptr))
            << factory_->GetLastErrorMsg();

        svc::Ref<svc::IInterface> pm;
        // The instance created here is registered under its own interface id, so the services find
        // the same object that the test scripts through platform_.
        ASSERT_TRUE(factory_->CreateService(svc::GuidKey(svc::IPlatformManager::kIID), svc::IPlatformManager::kIID, pm));
        factory_->RegisterService(svc::IPlatformManager::kIID, pm.get());
        platform_ = svc::QueryIntf<tollbury::IPlatformScript>(pm);
        ASSERT_TRUE(platform_);
        platform_->SetScripted(true);
        Answer("GetCurrentXZQHDM", "4400");
        Answer("GetAcceptServerAddress:57", server_.Host() + "||" + std::to_string(server_.Port()) + "|10");
        Answer("IsMultiCompany", "0");
        Answer("GetSubAppCodes", "57");

        svc::Ref<svc::IInterface> ui;
        // The user interface is optional: when it can't be created ui_ stays null, and tests must
        // check it before use.
        if (factory_->CreateService(svc::GuidKey(svc::IUIService::kIID), svc::IUIService::kIID, ui)) {
            factory_->RegisterService(svc::IUIService::kIID, ui.get());
            ui_ = svc::QueryIntf<tollbury::IUIScript>(ui);
            if (ui_) ui_->SetScripted(true);
        }
        // The sub-application runs on its own (the platform's "Tavrin2"
        // mode): the manager starts the global services with start type
        // "1", which open the installation's own database.
        Answer("GetRunMode", "Tavrin2");
        // The first call creates the manager, so it has to come while the run mode is still
        // "Tavrin2" and before the connection is fetched below.
        ASSERT_TRUE(Manager());
        db_ = globalvars::GetDKDJConnection();
        ASSERT_TRUE(db_);
        CreateSchema();
        // A new database takes the shipped rule files under company 0; the
        // tests start without them.
        ASSERT_TRUE(Exec("DELETE FROM PZB_NEW"));
        ASSERT_TRUE(Exec("DELETE FROM PZB"));
        // The tests start in the ordinary run mode; one that needs another mode sets it after
        // SetUp.
        Answer("GetRunMode", "");
        exitCodes_.clear();
        // The hook records exit codes instead of letting the test process end. It captures this,
        // so TearDown has to remove it.
        winsys::SetExitHook([this](int code) { exitCodes_.push_back(code); });
    }

    // Every reference into the library is dropped before the library is unloaded; a release after
    // that would run code that is gone. Clearing cache_ as well makes the next round look the
    // manager up afresh.
    void TearDown() override {
        winsys::SetExitHook({});
        manager_ = nullptr;
        cache_ = nullptr;
        platform_ = nullptr;
        ui_ = nullptr;
        db_ = nullptr;
        factory_ = nullptr;
        svcbase::UnloadTollbury();
    }

    // The schema of this program, as the database upgrade makes it.
    void CreateSchema() {
        std::string script = scratch_.file("schema.xml");
        // The temporary stream is closed at the end of this statement, so Execute below reads a
        // finished file.
        std::ofstream(script) << "<Upgrade/>";
        // Static because the factory keeps the address of the cache it was handed and clears it
        // when it goes, long after this function has returned.
        static svc::IDBUpgradeService* up = nullptr;
        auto service = svcbase::GetService(up, "创建数据库升级接口失败！");
        ASSERT_EQ(service->Execute(script, nullptr), 0) << service->GetLastErrorMsg();
    }

    void Answer(const std::string& op, const std::string& value) { platform_->SetAnswer(op, value); }

    // The process's company manager, reached by its GUID as the views reach it.
    svc::Ref<svc::IDKDJCompanyManager> Manager() {
        if (!manager_) manager_ = svcbase::GetService(cache_, "创建企业管理接口失败！");
        return manager_;
    }

    // Each queued answer serves one request, so a test queues one for every request it expects.
    void QueueJson(const std::string& service, const std::string& data, const std::string& type = "SUCCESS") {
        server_.QueueJson(PathOf(service), {taxfake::Fault::None, taxfake::JsonEnvelope(type, "", "", "", data)});
    }
    void QueueCompanies(const std::string& service, const std::vector<std::string>& qyxx) {
        std::string list;
        // The comma is added only once the list has content: two blocks A and B give [A,B], and an
        // empty vector gives [].
        for (auto& q : qyxx) list += (list.empty() ? "" : ",") + q;
        QueueJson(service, R"({"qylist":[)" + list + "]}");
    }
    // An assessed-information answer with the company block and rule files.
    void QueueHdxx(const std::string& qyxx, const std::string& gzwj = "{}") {
        // The default gzwj is an empty object, an answer that brings no rule files.
        QueueJson("J042", R"({"qyxx":)" + qyxx + R"(,"gzwj":)" + gzwj + "}");
    }

    // Registers by number in network mode. The result is null on failure, with the reason in the
    // manager's last error.
    svc::Ref<svc::IKjywrInfo> RegisterByCode(const std::string& code, const std::string& name, const std::string& djxh) {
        QueueCompanies("J034", {Qyxx(code, name, djxh)});
        auto info = Manager()->NewRegisteInfo();
        info->SetKJYWRBM(code);
        info->SetRegisteType(0);
        info->SetSBMS(1);
        svc::Ref<svc::IKjywrInfo> company;
        Manager()->RegisteCompany(info.get(), nullptr, company);
        return company;
    }

    bool Exec(const std::string& sql, dormath::Params params = {}) {
        return db_->NewCommand()->ExecSQL(sql, std::move(params));
    }
    // Reads all values as text, with NULL as "<null>" so that it differs from an empty string. A
    // query that fails to open is reported as a test failure and gives no rows.
    std::vector<std::vector<std::string>> Rows(const std::string& sql, dormath::Params params = {}) {
        std::vector<std::vector<std::string>> rows;
        auto q = db_->NewQuery();
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        for (; q->Active() && !q->Eof(); q->Next()) {
            std::vector<std::string> row;
            auto f = q->GetFields();
            for (int i = 0; i < f->Count(); ++i) row.push_back(f->GetField(i)->IsNull() ? "<null>" : f->GetField(i)->AsString());
            rows.push_back(row);
        }
        return rows;
    }
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto rows = Rows(sql, std::move(params));
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    std::vector<std::string> PortalCodes() {
        std::vector<std::string> codes;
        auto funcs = globalvars::GetBaseFuncs();
        for (auto& c : platform_->PortalCompanies()) codes.push_back(funcs->GetParamValue(c, "QYSBH"));
        return codes;
    }
    // Calls are recorded as "name|argument|...", and the match is by prefix. Adding "|" and an
    // argument narrows it, while a shortened name such as "SwitchCompany" would also take in
    // SwitchCompanyById and SwitchCompanyContext.
    std::vector<std::string> CallsNamed(const std::string& name) {
        std::vector<std::string> out;
        for (auto& c : platform_->Calls())
            if (c.rfind(name, 0) == 0) out.push_back(c);
        return out;
    }

    testkit::ScratchDir scratch_;
    taxfake::FakeTaxServer server_;
    std::string root_;
    svc::Ref<svc::IServiceFactory> factory_;
    svc::Ref<svc::IDBMechanism> db_;
    svc::Ref<tollbury::IPlatformScript> platform_;
    svc::Ref<tollbury::IUIScript> ui_;
    // The slot GetService fills for manager_. It is a raw pointer, and manager_ holds the
    // reference.
    svc::IDKDJCompanyManager* cache_ = nullptr;
    svc::Ref<svc::IDKDJCompanyManager> manager_;
    std::vector<int> exitCodes_;
};

}  // namespace companytest
