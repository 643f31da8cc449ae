// bench-libs: payerforge_units payerforge_access globevault_access svcbase service_contracts winsys dormath dkdj_schema sqldb Basalt
// Loading the taxpayers of one withholding agent as the taxpayer manager
// does (resident identity cards, then everybody else, then the change
// records), 50,000 of them among 55,000 rows, and fetching the first page of
// 1,000 for the grid; and the same through the taxpayer manager itself (Init,
// then the query of the working list and its first page). Aim: under 0.3 s
// per load and first page at 50,000, and a load of 500,000 (among 550,000
// rows) at most 11 times that. Importing a 10,000-row workbook of new
// taxpayers through the manager (read, check, report): aim under 0.4 s with
// the saving. Every case reports the median wall and processor time of its
// runs (median_ms, cpu_median_ms), the load cases also their first run
// (first_ms), the import the medians of its two halves (import_ms, save_ms).
// Both sizes are measured alike: after a fill the connection is opened
// anew and one untimed run warms it, so neither size gains from pages the
// fill left in the connection's cache.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_installation.h"
#include "bench/bench_timing.h"
#include "contracts/services/base_funcs.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/import_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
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
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_bd_item.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/nsr_query.h"
#include "subapp/services/payerforge/nsr_row.h"
#include "subapp/services/payerforge/nsr_row_set.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"

namespace {

constexpr int kAgentPersons = 50000;

// Page faults of the process so far: memory the system hands out afresh is
// a large part of a load's cost on some machines, so the cases report them.
long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The global services started from a copy of the laid-out installation, and
// a database holding the taxpayers; made once and refilled when a case asks
// for another number of persons.
class PayerBenchWorld {
public:
    PayerBenchWorld() {
        auto b = benchinst::MakeBenchInstallation("payerforge", {"Globevault"});
        root_ = b.root;
        conn_ = b.conn;
        auto hub = globalvars::GetGlobalVars();
        globalvars::GetSBInfo()->SetSDYF("202305");
        WriteColumns(hub.get());
    }

    // The database holds that many persons of agent 7 (and a tenth as many
    // of another agent).
    // Answers whether it filled the database anew: the cases then reopen
    // the connection (Reopen) and warm it before they measure.
    bool EnsurePersons(int persons) {
        if (persons_ == persons) return false;
        Exec("delete from NSRJCXXBDB");
        Exec("delete from NSRJCXXZB");
        Fill(persons);
        persons_ = persons;
        return true;
    }

    // Closes the connection and opens it again: its page cache starts empty
    // (and sized for the file as it is now) whatever the fill left in it.
    void Reopen() {
        payerforge::FreeNsrDAO();
        auto db = conn_->GetDatabase();
        db->SetConnected(false);
        db->SetConnected(true);
    }

    // The column definitions the manager's Init loads.
    static void WriteColumns(svc::IGlobalVars* hub) {
        std::string folder = hub->GetSubAppInfo()->GetColumnInfoPath();
        std::filesystem::create_directories(folder);
        std::string plain = folder + "columns.xml";
        if (FILE* f = std::fopen(plain.c_str(), "w")) {
            std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Columns>"
                       "<Column Caption=\"工号\" PropName=\"GH\" FieldName=\"GH\" ColumnType=\"0\"/>"
                       "<Column Caption=\"姓名\" PropName=\"XM\" FieldName=\"XM\" ColumnType=\"0\"/></Columns>",
                       f);
            std::fclose(f);
        }
        if (!hub->GetBaseFuncs()->EncryptDataFile(plain, folder + "NSRJCXXB_ZGJ.dat", 0, hub->GetDataFileKey()))
            std::abort();
    }

    // The persons of agent 7 (one in five with another document type) and a
    // tenth as many of another agent, each with two change records.
    void Fill(int persons) {
        conn_->BeginTrans();
        auto cmd = conn_->NewCommand();
        for (int i = 0; i < persons + persons / 10; ++i) {
            const int agent = i < persons ? 7 : 8;
            const std::string id = "N" + std::to_string(i);
            const bool sfz = i % 5 != 0;
            char number[32];
            std::snprintf(number, sizeof number, "%s%08d", sfz ? "1101051980" : "P", i);
            cmd->ExecSQL("insert into NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GH, GJ, XB, CSNY, LXDH, GXBZ, "
                         "GXSJ, BMID, GRGBZE, SFJWRY) values(?, ?, ?, ?, ?, ?, '156', 1, '1980-01-01', "
                         "'13800138000', 1, '2023-05-01 10:00:00', '000001', 1000.5, ?)",
                         {int64_t(agent), id, std::string(sfz ? "10" : "208"), std::string(number),
                          "姓名" + std::to_string(i), std::to_string(i), int64_t(sfz ? 0 : 1)});
            for (auto [first, last, zt] : {std::tuple{"202001", "202304", 0}, {"202305", "999999", 1}})
                cmd->ExecSQL("insert into NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFGY, NSRZT) values(?, ?, ?, ?, 1, ?)",
                             {int64_t(agent), id, std::string(first), std::string(last), int64_t(zt)});
        }
        conn_->Commit();
    }

    void Exec(const std::string& sql) { conn_->NewCommand()->ExecSQL(sql, {}); }
    bool Warmed(int persons) const { return warmed_ == persons; }
    void SetWarmed(int persons) { warmed_ = persons; }

private:
    std::string root_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    int persons_ = 0, warmed_ = 0;
};

// The one world of the program, holding that many persons of agent 7.
PayerBenchWorld& World(int persons = kAgentPersons) {
    auto& w = benchend::Once<PayerBenchWorld>();
    w.EnsurePersons(persons);
    return w;
}

// Processor time of the whole process in milliseconds: work a load hands to
// other threads counts too.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using benchtiming::Median;

// Wall and processor time of each run of a case. The machine's load swings
// from run to run, so the median says more than the mean; the first run
// also pays for memory the system hands out afresh.
class RunClock {
public:
    void Start() {
        wallStart_ = std::chrono::steady_clock::now();
        cpuStart_ = ProcessCpuMs();
    }
    void Stop() {
        wall_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_).count());
        cpu_.push_back(ProcessCpuMs() - cpuStart_);
    }
    void Report(benchmark::State& state) const {
        if (wall_.empty()) return;
        state.counters["first_ms"] = wall_.front();
        state.counters["median_ms"] = Median(wall_);
        state.counters["cpu_median_ms"] = Median(cpu_);
    }

private:
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0;
    std::vector<double> wall_, cpu_;
};

// The world at that many persons, its connection reopened after a fill, and
// one untimed run of the case: every size is measured on a warm connection.
template <class Run>
void WarmWorld(int persons, Run run) {
    auto& w = benchend::Once<PayerBenchWorld>();
    if (w.EnsurePersons(persons) || !w.Warmed(persons)) {
        w.Reopen();
        w.SetWarmed(persons);
    }
    run();
}

// Appends the rows of an open load query to the list as the taxpayer
// manager's load does: as rows, each made into its record when first asked
// for.
void PayerBenchRead(dormath::IDBQuery* q, payerforge::TNsrItems* list) {
    auto rows = std::make_shared<payerforge::TNsrRowSet>(dormath::HeldRows::Of(q));
    list->Reserve(rows->Count());
    for (int i = 0; i < rows->Count(); ++i) list->AddRow(rows, i);
}

// One load of agent 7 and its first page; the number of persons on it.
[[gnu::noinline]] int LoadOnce(payerforge::TNsrDAO& dao, int persons) {
    svc::Ref<payerforge::TNsrItems> all(new payerforge::TNsrItems());
    dormath::Ref<dormath::IDBQuery> q;
    if (dao.QueryNsrFromDB(q, 7, payerforge::nlmSFZ, false) != 0) std::abort();
    PayerBenchRead(q.get(), all.get());
    if (dao.QueryNsrFromDB(q, 7, payerforge::nlmOthers, false) != 0) std::abort();
    PayerBenchRead(q.get(), all.get());
    // The change records go to their persons as row ranges (the rows come
    // ordered by NSRID), and every person takes the current month's period.
    if (dao.QueryNsrBDInfo(q, 7) != 0) std::abort();
    auto changes = std::make_shared<const payerforge::NsrChangeRows>(dormath::HeldRows::Of(q.get()));
    dormath::RowCells cells;
    std::string id;
    for (int i = 0, first = 0, n = changes->rows.Count(); i <= n; ++i) {
        if (i < n) changes->rows.Read(i, cells);
        if (i > first && (i == n || changes->reader.NSRIDOf(cells) != id)) {
            int row = -1;
            const int at = all->IndexOfNSRID(id);
            if (payerforge::TNsrRowSet* rows = at >= 0 ? all->Unmade(at, row) : nullptr)
                rows->SetChanges(row, changes, first, i);
            first = i;
        }
        if (i < n) id.assign(changes->reader.NSRIDOf(cells));
    }
    for (const auto& set : all->RowSets()) set->SetPeriod(payerforge::NsrCurrentSDYF());
    svc::Ref<payerforge::TNsrItems> page(new payerforge::TNsrItems());
    svc::Ref<payerforge::TNsrPageInfo> paging(new payerforge::TNsrPageInfo());
    paging->Init(all.get(), page.get(), 1000);
    paging->SetPageIndex(1);
    auto first = paging->GetPageNsrItems();
    if (all->GetCount() != persons || !first || first->GetCount() != 1000) std::abort();
    benchmark::DoNotOptimize(first.get());
    return first->GetCount();
}

void BM_LoadAgentAndFirstPage(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    WarmWorld(persons, [&] {
        payerforge::GetNsrDAO().ResetConnection();
        LoadOnce(payerforge::GetNsrDAO(), persons);
    });
    auto& dao = payerforge::GetNsrDAO();
    int pageCount = 0;
    const long faults = MinorFaults();
    RunClock clock;
    for (auto _ : state) {
        clock.Start();
        pageCount = LoadOnce(dao, persons);
        clock.Stop();
    }
    state.counters["faults"] = static_cast<double>(MinorFaults() - faults) / static_cast<double>(state.iterations());
    clock.Report(state);
    payerforge::FreeNsrDAO();
    state.counters["persons"] = persons;
    state.counters["page"] = pageCount;
}

// One Init of a new taxpayer manager and the first page of its working
// list; the number of persons on it.
[[gnu::noinline]] int InitOnce(int persons) {
    svc::Ref<svc::ITaxNsrManager> m(new payerforge::TTaxNsrManager());
    if (m->Init(0, nullptr) != 0) std::abort();
    auto result = m->NewNsrItems();
    if (m->LoadObjects(result.get(), true, m->NewQueryCondition().get(), nullptr) != 0) std::abort();
    auto first = m->GetPageNsrItems();
    if (m->GetAllNsrItems()->GetCount() != persons || !first || first->GetCount() != 1000) std::abort();
    benchmark::DoNotOptimize(first.get());
    return first->GetCount();
}

// The taxpayer manager's Init of the agent (both loads, the change records,
// the working list of the month and its counters), then LoadObjects of the
// working list with a cleared condition and its first page.
void BM_ManagerInitAndFirstPage(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    WarmWorld(persons, [&] {
        payerforge::FreeNsrDAO();
        InitOnce(persons);
    });
    payerforge::FreeNsrDAO();
    int pageCount = 0;
    const long faults = MinorFaults();
    RunClock clock;
    for (auto _ : state) {
        clock.Start();
        pageCount = InitOnce(persons);
        clock.Stop();
    }
    state.counters["faults"] = static_cast<double>(MinorFaults() - faults) / static_cast<double>(state.iterations());
    clock.Report(state);
    payerforge::FreeNsrDAO();
    state.counters["persons"] = persons;
    state.counters["page"] = pageCount;
}

// The cases at 50,000 persons first, then those at 500,000: the database is
// refilled once.
BENCHMARK(BM_LoadAgentAndFirstPage)->Arg(kAgentPersons)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ManagerInitAndFirstPage)->Arg(kAgentPersons)->Unit(benchmark::kMillisecond)->Iterations(5);

// A resident identity number with its MOD 11-2 check character.
std::string BenchIdentityNumber(int year, int seq) {
    char body[18];
    std::snprintf(body, sizeof body, "110105%04d0101%03d", year, seq);
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (body[i] - '0') * weights[i];
    return std::string(body) + "10X98765432"[sum % 11];
}

// A workbook of 10,000 new taxpayers (title row, resident identity cards
// with their birth dates and sexes) written once through the host
// spreadsheet service.
std::string ImportBenchWorkbook() {
    static std::string file;
    if (!file.empty()) return file;
    svc::Ref<svc::IInterface> obj;
    svcbase::GetServiceFactory()->CreateService(svc::GuidKey(svc::IExcelService::kIID), svc::IExcelService::kIID, obj);
    auto excel = svc::QueryIntf<svc::IExcelService>(obj);
    auto cells = excel->GetSheet()->GetCells();
    const char* titles[] = {"工号", "姓名", "证照类型", "证照号码", "性别", "出生日期", "手机号码", "任职受雇从业日期"};
    for (int c = 0; c < 8; ++c) cells->SetCellText(c, 0, titles[c]);
    for (int r = 1; r <= 10000; ++r) {
        const int year = 1960 + r / 1000, seq = r % 1000;
        cells->SetCellText(0, r, "I" + std::to_string(r));
        // Residents' names hold Chinese characters only: the number spelt out.
        static const char* digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
        std::string name = "张";
        for (char d : std::to_string(r)) name += digits[d - '0'];
        cells->SetCellText(1, r, name);
        cells->SetCellText(2, r, "居民身份证");
        cells->SetCellText(3, r, BenchIdentityNumber(year, seq));
        cells->SetCellText(4, r, seq % 2 ? "男" : "女");
        cells->SetCellText(5, r, std::to_string(year) + "-01-01");
        cells->SetCellText(6, r, "13900139000");
        cells->SetCellText(7, r, "2020-01-01");
    }
    file = benchend::ScratchFolder("payerforge-import-bench") + "/import.xlsx";
    if (!excel->SaveToFile(file)) std::abort();
    return file;
}

// Read, check, report and save the workbook into an agent that already has
// 50,000 taxpayers; between runs the imported persons are removed again.
void BM_ImportTenThousandRowWorkbook(benchmark::State& state) {
    World();
    std::string file = ImportBenchWorkbook();
    // The installation's column definitions, which name every import column.
    auto hub = globalvars::GetGlobalVars();
    namespace fs = std::filesystem;
    fs::path dist = winsys::IncludeTrailingSlash(winsys::ModuleDir(reinterpret_cast<const void*>(&winsys::LoadModule)));
    fs::copy_file(dist / "DKDJ/Configs/ColumnInfos/NSRJCXXB_ZGJ.dat",
                  hub->GetSubAppInfo()->GetColumnInfoPath() + "NSRJCXXB_ZGJ.dat", fs::copy_options::overwrite_existing);
    // The shipped code tables (document types, countries), as a new database gets them.
    static const bool tablesLoaded = [&] {
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables));
        return load && load(hub->GetDKDJConnection().get(), hub->GetSubAppInfo()->GetConfigsPath().c_str()) >= 0;
    }();
    if (!tablesLoaded) std::abort();
    int accepted = 0, runs = 0;
    std::vector<double> importMs, saveMs, wallMs, cpuMs;
    long faults = 0;
    // The manager of the former run ends outside the timing: letting go of
    // 60,000 persons is no part of an import.
    svc::Ref<payerforge::TTaxNsrManager> mgr;
    svc::Ref<svc::INsrItems> items;
    for (auto _ : state) {
        state.PauseTiming();
        items = nullptr;
        mgr = nullptr;
        World().Exec("delete from NSRJCXXBDB where NSRID in (select NSRID from NSRJCXXZB where GH like 'I%')");
        World().Exec("delete from NSRJCXXZB where GH like 'I%'");
        mgr = svc::Ref<payerforge::TTaxNsrManager>(new payerforge::TTaxNsrManager());
        if (mgr->Init(0, nullptr) != 0) std::abort();
        state.ResumeTiming();
        const long faultsBefore = MinorFaults();
        const double cpuStart = ProcessCpuMs();
        const auto importStart = std::chrono::steady_clock::now();
        auto info = mgr->NewImportInfo();
        info->SetFileName(file);
        info->SetFileType(1);
        info->SetImportColumns("1|工号|姓名|证照类型|证照号码|性别|出生日期|手机号码|任职受雇从业日期");
        items = mgr->NewNsrItems();
        if (mgr->ImportObjects(items, info.get(), true, nullptr) != 0) std::abort();
        const std::string report = mgr->GetLastError()->GetErrorMsg();
        accepted = items->GetCount();
        if (accepted != 10000) {
            std::fprintf(stderr, "accepted %d of 10000; report %s\n", accepted, report.c_str());
            std::abort();
        }
        importMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - importStart).count());
        std::filesystem::remove(report);
        const auto saveStart = std::chrono::steady_clock::now();
        if (mgr->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr, false) != 0) std::abort();
        saveMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - saveStart).count());
        cpuMs.push_back(ProcessCpuMs() - cpuStart);
        wallMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - importStart).count());
        faults += MinorFaults() - faultsBefore;
        ++runs;
    }
    items = nullptr;
    mgr = nullptr;
    state.counters["median_ms"] = Median(wallMs);
    state.counters["cpu_median_ms"] = Median(cpuMs);
    state.counters["import_ms"] = Median(importMs);
    state.counters["save_ms"] = Median(saveMs);
    state.counters["faults"] = runs ? static_cast<double>(faults) / runs : 0;
    PayerBenchWorld::WriteColumns(hub.get());
    state.counters["rows"] = 10000;
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_ImportTenThousandRowWorkbook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadAgentAndFirstPage)->Arg(10 * kAgentPersons)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ManagerInitAndFirstPage)->Arg(10 * kAgentPersons)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
