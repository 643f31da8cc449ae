// Test fixture of Sheafview's tests: a copy of the laid-out installation whose
// service library starts the four service modules of the shipped service
// configuration, a fresh withholding database handed over as the portal's
// connection with company 7 current (income month 2024-02), the scripted
// platform manager and user interface, posted window messages pumped.
// Header-only; every stream's tests derive from it.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/excel_service.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace sheaftest {

// StartServices uses these three values twice: for the row it inserts into KJYWRXXB and for the
// current-company object it gives the hub. Tests that compare the two should go through the
// constants.
constexpr int kCompany = 7;
constexpr char kCompanyCode[] = "91310000MA1TEST07";
constexpr char kCompanyName[] = "甲单位";
// Only SDYF is set to this month; StartServices sets DQYF and KJYF to the month after it, 202403.
constexpr char kMonth[] = "202402";

class SheafviewFixture : public ::testing::Test {
protected:
    // The install root, the message presenter and the wake hook belong to the process, not to the
    // fixture, so whatever is set here has to be undone in TearDown.
    void SetUp() override {
        namespace fs = std::filesystem;
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
        const fs::path dist = svctest::LaidOutInstallation();
        // Tests run on a copy so that whatever they write under the install root lands in the
        // scratch folder and not in the laid-out installation.
        const fs::path to = dir.path() / "inst";
        fs::create_directories(to);
        for (const char* rel : {"Dormath.so", "DKDJ", "AppModules"})
            fs::copy(dist / rel, to / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // create_directories also succeeds when the copy already brought the folder along.
        fs::create_directories(to / "DKDJ" / "UserData");
        // The trailing slash matters because paths are built by plain concatenation, as in root_ +
        // "DKDJ/".
        root_ = winsys::IncludeTrailingSlash(to.string());
        winsys::SetInstallRoot(root_);
        basalt::SetCurSubAppCode("57");
        basalt::SetSubAppPath("57", root_ + "DKDJ/");
        // The lambda holds this, so TearDown must drop it before the fixture dies. It records the
        // text and answers 1 at once instead of waiting for a person.
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            boxes.push_back(text);
            return 1;
        });
        // The pump is queued to the application's event loop, so posted messages are handled when
        // a test next processes events, not inside the call that posted them. Without an
        // application object nothing is queued.
        winsys::SetMessageWakeHook([] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { winsys::PumpMessages(); }, Qt::QueuedConnection);
        });
        // Runs last because it needs the install root and the copied files. A failed assertion in
        // there is fatal, and googletest then skips the test body.
        StartServices();
    }
    void TearDown() override {
        // The scripts and the connection are let go while the service library is still loaded;
        // releasing them after UnloadTollbury could run code that is gone.
        ui.reset();
        platform.reset();
        conn_ = {};
        svcbase::UnloadTollbury();
        basalt::SetTextMessagePresenter({});
        winsys::SetMessageWakeHook(nullptr);
        winsys::SetInstallRoot("");
    }

    // The service library with the shipped modules, then the test's database
    // as the portal's connection, company 7 current and the months set.
    void StartServices() {
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        auto factory = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory);
        ASSERT_TRUE(factory->Initialize(root_ + "DKDJ/",
                                        "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n"
                                        "Module=GSCORE\\Payerforge.dll\nModule=GSCORE\\Tallyforge.dll\n",
                                        nullptr))
            << factory->GetLastErrorMsg();
        {
            // The inner block closes this database before NewMechanism opens the same file; both
            // must be given the same key.
            sqldb::Database db(dir.file("dkdj.db"), "k");
            dkdj_schema::Apply(db);
        }
        conn_ = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "k", false);
        auto hub = globalvars::GetGlobalVars();
        // The connection has to be registered before the hub is asked for it and before Init runs.
        svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
            ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn_).get());
        ASSERT_TRUE(hub->GetDKDJConnection());
        ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
        // The company code is bound twice, for KJYWRBM and for NSRSBH.
        Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, DJXH, SBMS, GXSJ) "
             "VALUES(?, ?, ?, ?, '10113101000000000007', 1, datetime('now', 'localtime'))",
             {int64_t(kCompany), std::string(kCompanyCode), std::string(kCompanyName), std::string(kCompanyCode)});
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(kCompany);
        agent->SetKJYWRBM(kCompanyCode);
        agent->SetKJYWRMC(kCompanyName);
        hub->SetKjywrInfo(agent.get());
        auto sb = hub->GetSBInfo();
        sb->SetDQYF("202403");
        sb->SetKJYF("202403");
        sb->SetSDYF(kMonth);
        platform = std::make_unique<svctest::PlatformScript>();
        ui = std::make_unique<svctest::UIScript>();
        ASSERT_TRUE(*platform);
        ASSERT_TRUE(*ui);
    }

    // ASSERT_TRUE leaves only this helper, so a calling test goes on after a failed statement,
    // though it is marked as failed.
    void Exec(const std::string& sql, dormath::Params params = {}) {
        ASSERT_TRUE(conn_->NewCommand()->ExecSQL(sql, std::move(params))) << conn_->GetLastError();
    }
    // The first column of the first row as text; "<none>" without a row.
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = conn_->NewQuery();
        // EXPECT is used because the fatal ASSERT macros need a function returning void.
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        if (q->Eof()) return "<none>";
        auto v = q->GetFields()->GetField(0);
        // A null field gives "<null>", which keeps it apart from an empty text and from the
        // missing row above.
        return v->IsNull() ? "<null>" : v->AsString();
    }
    // A workbook of these rows (first sheet, from cell A1) in the scratch folder.
    std::string Workbook(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
        auto excel = svctest::NewHostService<svc::IExcelService>();
        EXPECT_TRUE(excel);
        if (!excel) return {};
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                cells->SetCellText(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
        std::string path = dir.file(name);
        EXPECT_TRUE(excel->SaveToFile(path)) << excel->GetErrorText();
        return path;
    }
    // Needs the platform script, so it can be called only once StartServices has finished.
    void SetRunMode(const std::string& mode) { (*platform)->SetAnswer("GetRunMode", mode); }
    // What the user interface showed, in order ("message|text", ...).
    std::vector<std::string> Shown() { return (*ui)->Shown(); }

    // Declared first and therefore destroyed last, after the members that may still use files in
    // the folder.
    testkit::ScratchDir dir;
    std::string root_;
    std::vector<std::string> boxes;
    dormath::Ref<dormath::IDBMechanism> conn_;
    std::unique_ptr<svctest::PlatformScript> platform;
    std::unique_ptr<svctest::UIScript> ui;
};

}  // namespace sheaftest
