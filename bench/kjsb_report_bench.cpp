// bench-libs: tallyforge_units payerforge_access globevault_access svcbase service_contracts winsys dormath dkdj_schema sqldb Basalt
// The withholding income tax report of a month with 10,000 taxpayers, one
// regular-wage row each: the report rows built from the income table, read
// back through the report manager and written as the full .xlsx export.
// Aim: the three together under 0.5 s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_installation.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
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
#include "subapp/services/tallyforge/kjsb_manager.h"
#include "subapp/services/tallyforge/kjsb_report_data.h"
#include "subapp/services/tallyforge/tallyforge_access.h"

namespace {

// Seed writes this many taxpayers and Run demands exactly this many report rows. The ids have five
// digits, so up to 100000 persons they keep one width.
constexpr int kKjsbBenchPersons = 10000;

// Holds the seeded installation, the service objects and the stage sums that the benchmark reads.
// Any failed step in setup or in a run aborts the program, so no figure can come from a
// half-filled report.
class KjsbBenchWorld {
public:
    KjsbBenchWorld() {
        auto b = benchinst::MakeBenchInstallation("kjsb", {"Globevault", "Payerforge"});
        root_ = b.root;
        conn_ = b.conn;
        auto hub = globalvars::GetGlobalVars();
        hub->GetSysConfig()->GetPayType();
        // The loader is fetched by name as a bare address and cast to its function type, so the
        // name and the type must stay in step. A null address is caught before the call, and a
        // negative result counts as failure.
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables));
        if (!load || load(hub->GetDKDJConnection().get(), hub->GetSubAppInfo()->GetConfigsPath().c_str()) < 0)
            std::abort();
        // The report carries the agent's tax number.
        auto agent = hub->NewKjywrInfo();
        // Agent 7 is also written as a literal in the SBZB row below and in all of Seed's inserts.
        // Change them together, or the rows belong to another agent.
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000MA1BENCH7");
        hub->SetKjywrInfo(agent.get());
        // The month 201812 and the report SB0603 are the same values that Run passes to the report
        // calls.
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(7, '201812', 'SB0603', 0, 0)", {});
        globalvars::GetSBInfo()->SetSDYF("201812");
        svcbase::ProtocolServicesInit("");
        // The rows are committed before the taxpayer manager is initialised, so it starts on the
        // full tables.
        Seed();
        auto nsr = nsraccess::TaxNsrManager();
        if (!nsr || nsr->Init(0, nullptr) != 0) std::abort();
        data_ = svc::Ref<tallyforge::TKJSBReportData>(new tallyforge::TKJSBReportData());
        report_ = tallyforge::GetTaxService()->GetTaxKJSBManager();
        // ExportToExcel is called through the concrete class, hence the cast. The raw pointer owns
        // nothing: report_ holds the reference and must be kept as long as manager_ is used.
        manager_ = dynamic_cast<tallyforge::TTaxKJSBManager*>(report_.get());
        if (!manager_) std::abort();
        out_ = root_ + "/report.xlsx";
    }

    void Exec(const std::string& sql, dormath::Params p) {
        if (!conn_->NewCommand()->ExecSQL(sql, std::move(p))) std::abort();
    }

    // The taxpayers and their wage rows, written directly in one transaction.
    void Seed() {
        // One transaction spans all 30,000 inserts, three for each person, which avoids a commit
        // for each statement.
        conn_->BeginTrans();
        for (int i = 0; i < kKjsbBenchPersons; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "N%05d", i);
            // id + 1 skips the letter N. For i = 42 the id is N00042 and the number is
            // 110101199001000042: 13 fixed digits and 5 counted ones, 18 in all and different for
            // each person.
            std::string number = std::string("1101011990010") + (id + 1);
            // The values are bound by position: here the number comes before the name, while the
            // wage insert below takes the name first. The shared id ties the three rows of a
            // person together.
            Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXBZ) "
                 "VALUES(7, ?, '201', ?, ?, '156', 1, 0, 0, 0, 1)",
                 {std::string(id), number, "姓名" + std::to_string(i)});
            Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                 "VALUES(7, ?, '199001', '999999', 0, 0, 1, 0, -1)",
                 {std::string(id)});
            // The amounts agree with each other: 10000 less 5000 leaves 5000, and 10 percent of
            // that less 210 is 290. Whoever changes one of them has to work out the others again.
            Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, QSRQ, ZZRQ, CBBZ, SRE_CJ, SRE, "
                 "FYKCBZ, YNSSDE, SL, SSKCS, YNSE, SJYNSE) VALUES(7, ?, ?, '201', ?, '0101', '201812', '201812', "
                 "'2018-12-01', '2018-12-31', 0, 10000, 10000, 5000, 5000, 10, 210, 290, 290)",
                 {std::string(id), "姓名" + std::to_string(i), number});
        }
        conn_->Commit();
    }

    // The three stages; their seconds are added to the stage sums.
    void Run() {
        using clock = std::chrono::steady_clock;
        auto t0 = clock::now();
        int rows = 0;
        // rows comes back through the argument and must equal the number seeded, so a report with
        // missing or extra rows ends the program and is not timed.
        if (data_->GenerateReportData("SB0603", "201812", rows, nullptr) != 0 || rows != kKjsbBenchPersons) std::abort();
        auto t1 = clock::now();
        svc::Ref<svc::ITaxItems> list;
        if (data_->LoadReportRows("SB0603", "201812", list, nullptr) != 0) std::abort();
        // The rows of the lazy list are made here, as the export reads them.
        for (int i = 0; i < list->GetCount(); ++i) list->GetTaxItem(i);
        // Taken after the loop that touches every row, so the cost of making the lazy rows falls
        // to the load stage and not to the export.
        auto t2 = clock::now();
        // Each run writes to the same path. The list is passed as a raw pointer, and the local
        // reference keeps it alive during the call.
        if (manager_->ExportToExcel(list.get(), out_, "201812", nullptr) != 0) std::abort();
        auto t3 = clock::now();
        // The sums are in seconds and grow only once all three stages have succeeded.
        generate += std::chrono::duration<double>(t1 - t0).count();
        load += std::chrono::duration<double>(t2 - t1).count();
        write += std::chrono::duration<double>(t3 - t2).count();
    }

    double generate = 0, load = 0, write = 0;

private:
    std::string root_, out_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    svc::Ref<tallyforge::TKJSBReportData> data_;
    svc::Ref<svc::ITaxItemManager> report_;
    tallyforge::TTaxKJSBManager* manager_ = nullptr;
};

KjsbBenchWorld& KjsbWorld() { return benchend::Once<KjsbBenchWorld>(); }

void BM_KjsbReport10k(benchmark::State& state) {
    // Fetched before the loop starts the timer, so setup and seeding stay out of the measured
    // time.
    auto& w = KjsbWorld();
    // The sums live in the shared world and outlast one call of this function, so they are cleared
    // to match the iterations counted below.
    w.generate = w.load = w.write = 0;
    for (auto _ : state) w.Run();
    const double n = static_cast<double>(state.iterations());
    state.counters["taxpayers"] = kKjsbBenchPersons;
    // Turns summed seconds into mean milliseconds per run: 0.6 s over 3 iterations gives 200.
    state.counters["generate_ms"] = w.generate * 1000 / n;
    state.counters["rows_ms"] = w.load * 1000 / n;
    state.counters["export_ms"] = w.write * 1000 / n;
}
// The count is fixed at three, so the library does not search for an iteration count with extra
// runs of this long case.
BENCHMARK(BM_KjsbReport10k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
