// bench-libs: tallyforge_units codedict payerforge_access globevault_access svcbase service_contracts winsys dormath dkdj_schema sqldb Basalt
// A 10,000-row regular-wage (0101) .xlsx imported, computed, verified and
// saved end to end through the regular-wage manager (aim: under 0.5 s).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_installation.h"
#include "platform/testkit/made_persons.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tests/wage_syylbx_stand_in.h"
#include "subapp/services/tallyforge/wage_regular_manager.h"

namespace {

// Sets the employees inserted, the sheet's data rows and the count the import must return, so the
// three agree when it changes.
constexpr int kWageImportRows = 10000;

std::string WageBenchIdNumber(int i) { return testkit::MadeIdNumber(i); }

// Everything the timed import needs, built once: the installation, the registered services, the
// employees and the saved workbook. Only ImportAndSave is measured.
class WageImportWorld {
public:
    WageImportWorld() {
        auto b = benchinst::MakeBenchInstallation("wage-import", {"Globevault", "Payerforge"});
        root_ = b.root;
        conn_ = b.conn;
        auto hub = globalvars::GetGlobalVars();
        // An installation has the pension-insurance manager; the wage rows ask
        // it for the monthly ceiling.
        syylbx_ = svc::Ref<tallyforge::test::TSyylbxStandIn>(new tallyforge::test::TSyylbxStandIn());
        // Registered under the interface's identifier, hence the cast to that interface. The
        // syylbx_ member keeps a reference for as long as the world exists.
        svcbase::GetServiceFactory()->RegisterService(svc::ISYYLBXManager::kIID,
                                                      static_cast<svc::ISYYLBXManager*>(syylbx_.get()));
        // The loader is looked up by name and comes back untyped, so the cast must match its real
        // signature. A missing loader or a negative result aborts; zero and above count as
        // success.
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables));
        if (!load || load(hub->GetDKDJConnection().get(), hub->GetSubAppInfo()->GetConfigsPath().c_str()) < 0)
            std::abort();
        // Company 7 and month 201812 recur below: the employees are inserted under the same
        // company, and SetSDYF selects the same month.
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(7, '201812', 'SB0603', 0, 0)");
        globalvars::GetSBInfo()->SetSDYF("201812");
        svcbase::ProtocolServicesInit("");
        // The employees and the sheet of their wages.
        conn_->BeginTrans();
        auto excel = hub->GetExcelService();
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        const char* head[] = {"姓名", "证照类型", "证照号码", "收入额", "基本养老保险费"};
        // Cells are addressed column first, then row. Row 0 takes the captions, so employee i
        // stands in row i + 1.
        for (int c = 0; c < 5; ++c) cells->SetCellText(c, 0, head[c]);
        for (int i = 0; i < kWageImportRows; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "N%06d", i);
            const std::string zzhm = WageBenchIdNumber(i);
            std::string xm = "员工" + std::to_string(i);
            // The identifier, document number and name are bound in the order of the question
            // marks. The sheet gets the same number and name, which lets an imported row be
            // matched to its employee.
            Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
                 "VALUES(7, ?, '10', ?, ?, '156', 1, 0, 0, 0, '2018-12-01 10:00:00', 1)",
                 {std::string(id), zzhm, xm});
            // The span from 199001 to 999999 takes in 201812, because months in YYYYMM form
            // compare in date order even as text.
            Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                 "VALUES(7, ?, '199001', '999999', 0, 0, 1, 0, -1)",
                 {std::string(id)});
            cells->SetCellText(0, i + 1, xm);
            cells->SetCellText(1, i + 1, "居民身份证");
            cells->SetCellText(2, i + 1, zzhm);
            // Incomes lie between 3000 and 92999 and differ from row to row: row 2433 gives 90021
            // % 90000 = 21, so 3021. The largest product, 369963, is far inside the range of int.
            cells->SetCellText(3, i + 1, std::to_string(3000 + (i * 37) % 90000));
            cells->SetCellText(4, i + 1, std::to_string(i % 800));
        }
        // One transaction holds all 20,000 inserts; committed singly, each would cost SQLite its
        // own journal write. It ends before the taxpayer manager starts, so that manager finds the
        // employees stored.
        conn_->Commit();
        sheet_ = root_ + "/zcgzxj.xlsx";
        if (!excel->SaveToFile(sheet_)) std::abort();
        auto nsr = nsraccess::TaxNsrManager();
        if (!nsr || nsr->Init(0, nullptr) != 0) std::abort();
        manager_ = tallyforge::GetTaxService()->GetTaxZCGZXJManager();
        // The concrete class is needed for the calls in ImportAndSave. The cast gives null when
        // the service returns a manager of another class, and that aborts.
        mgr_ = dynamic_cast<tallyforge::TTaxZCGZXJManager*>(manager_.get());
        if (!mgr_ || mgr_->Init(0) != 0) std::abort();
    }

    void Exec(const std::string& sql, dormath::Params p = {}) {
        // Setup and clearing both go through here, so a statement that fails stops the program at
        // once.
        if (!conn_->NewCommand()->ExecSQL(sql, std::move(p))) std::abort();
    }
    // Empties the whole table, without a filter on month or company, so each timed save inserts
    // into an empty one.
    void ClearMonth() { Exec("DELETE FROM ZCGZXJMXB"); }

    // Import (each row computed and verified on the way in) and save.
    int ImportAndSave() {
        // The import description and the item list are made anew on each call, so no rows carry
        // over from the previous iteration.
        auto info = mgr_->CreateImportInfo();
        info->SetFileName(sheet_);
        info->SetFileType(1);
        // The column names must match the captions the constructor wrote into row 0 of the sheet;
        // change both together.
        info->SetImportColumns("1|姓名|*证照类型|*证照号码|收入额|基本养老保险费");
        auto items = mgr_->CreateTaxItems();
        if (mgr_->ImportObjects(items.get(), info.get(), nullptr, true) != 0) return -1;
        // A short import is not an error here: the manager's last message is printed and the save
        // goes on. The caller then sees the lower count and fails the run.
        if (items->GetCount() != kWageImportRows) std::fprintf(stderr, "%s\n", mgr_->GetLastError()->GetErrorMsg().c_str());
        if (mgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;UpdateSBStatus=1;", nullptr) != 0) return -1;
        return items->GetCount();
    }

private:
    std::string root_, sheet_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    svc::Ref<tallyforge::test::TSyylbxStandIn> syylbx_;
    svc::Ref<svc::ITaxItemManager> manager_;
    // Points at the object that manager_ holds and owns nothing itself; it is valid only while
    // manager_ keeps its reference.
    tallyforge::TTaxZCGZXJManager* mgr_ = nullptr;
};

WageImportWorld& WageWorld() { return benchend::Once<WageImportWorld>(); }

void BM_WageImport10k(benchmark::State& state) {
    // The world is built here on the first call, before the loop, so setup stays out of the
    // measured time.
    auto& w = WageWorld();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.ClearMonth();
        state.ResumeTiming();
        rows = w.ImportAndSave();
        // Catches a failed import or save, which return -1, as well as a short one, so a fast but
        // incomplete run is not reported as a result.
        if (rows != kWageImportRows) {
            state.SkipWithError("the import did not take every row");
            return;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WageImport10k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
