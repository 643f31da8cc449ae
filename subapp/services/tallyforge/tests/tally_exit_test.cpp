// A process that owns the service library and uses the income managers as a
// benchmark does (loads the library, computes and saves rows, and leaves the
// library to be stopped at exit) ends normally: stopping the library from
// the static destructors at exit touches no static already destroyed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/tallyforge/tallyforge_access.h"

namespace tallytest {
namespace {

// The child's work; 0 when every step succeeded. Nothing is released or
// unloaded here: the process exit does that.
int TallyExitChildWork(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
    std::string root = svctest::CopyInstallationForGlobalServices(dir / "inst");
    fs::copy(svctest::LaidOutInstallation() + "DKDJ/GSCORE/Payerforge.so", root + "DKDJ/GSCORE/Payerforge.so",
             fs::copy_options::overwrite_existing);
    fs::create_directories(root + "DKDJ/UserData");
    if (!svcbase::LoadTollbury(root + "DKDJ/Tollbury.so")) return 2;
    if (!svcbase::GetServiceFactory()->Initialize(
            root + "DKDJ/", "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\n", nullptr))
        return 3;
    const std::string file = (dir / "dkdj.db").string();
    {
        sqldb::Database db(file, "k");
        dkdj_schema::Apply(db);
    }
    // Kept by the process until it ends, as the benchmark keeps its world.
    static dormath::Ref<dormath::IDBMechanism> conn;
    conn = dormath::NewMechanism("VADIZMainCon", file, "k", false);
    auto hub = globalvars::GetGlobalVars();
    svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
        ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn).get());
    auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables));
    if (!load || load(hub->GetDKDJConnection().get(), hub->GetSubAppInfo()->GetConfigsPath().c_str()) < 0) return 4;
    auto agent = hub->NewKjywrInfo();
    agent->SetKJYWRID(7);
    hub->SetKjywrInfo(agent.get());
    auto exec = [](const std::string& sql, dormath::Params p) { return conn->NewCommand()->ExecSQL(sql, std::move(p)); };
    if (!exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(7, '201812', 'SB0603', 0, 0)", {})) return 5;
    globalvars::GetSBInfo()->SetSDYF("201812");
    for (const char* id : {"1001", "1002"}) {
        std::string zzhm = std::string("11010119900101") + id;
        if (!exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
                  "VALUES(7, ?, '1', ?, ?, '156', 1, 0, 0, 0, '2018-12-01 10:00:00', 1)",
                  {std::string(id), zzhm, std::string("员工") + id}) ||
            !exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                  "VALUES(7, ?, '199001', '999999', 0, 0, 1, 0, -1)",
                  {std::string(id)}))
            return 6;
    }
    svcbase::ProtocolServicesInit("");
    auto nsr = nsraccess::TaxNsrManager();
    if (!nsr || nsr->Init(0, nullptr) != 0) return 7;
    auto manager = tallyforge::GetTaxService()->GetTaxZCGZXJManager();
    if (!manager || manager->Init(0) != 0) return 8;
    auto items = manager->CreateTaxItems();
    for (const char* id : {"1001", "1002"}) {
        svc::Ref<svc::ITaxItem> item;
        if (manager->NewTaxItem(item, "0101") != 0) return 9;
        if (manager->UpdateNsrInfo(id, item.get(), true) != 0) return 10;
        item->SetSRE_CJ(winsys::Currency::FromInt(9000));
        if (item->CalcTax("") != 0) return 11;
        items->AddTaxItem(item.get());
    }
    if (manager->SaveObjects(items.get(), "SAVETYPE=INSERT;UpdateSBStatus=1;", nullptr) != 0) return 12;
    return 0;
}

TEST(TallyProcessExit, ProcessThatOwnsTheServiceLibraryExitsNormally) {
    testkit::ScratchDir dir;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int r = TallyExitChildWork(dir.path());
        std::fflush(nullptr);
        // A normal exit: every static destructor and exit routine runs.
        std::exit(r);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal "
                                   << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "?");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tallytest
