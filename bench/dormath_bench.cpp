// bench-libs: dormath sqldb winsys
// Dormath against the bare SQLite loop: 100,000 inserts in one transaction
// on one keyed file, once through Dormath's commands (the same text with new
// values each time) and once with one prepared statement reset and bound
// again by hand, both connections with the same page cache size. The
// "ratio" counter is Dormath's time over the bare loop's ("cpu_ratio" the
// same in CPU time of the thread). Aim: Dormath at most 1.2 times the bare
// loop, judged in CPU time (the wall time of a shared machine swings more
// than that between two rounds) as the median of the rounds' own ratios: a
// round's two loops run back to back under the same load, and a round that
// another program's burst hit on one side only does not decide.
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"

namespace {

constexpr int kRows = 100000;
constexpr double kAim = 1.2;
constexpr const char* kKey = "bench-key";
constexpr const char* kInsert = "INSERT INTO t(id, xm, je) VALUES(?, ?, ?)";

struct BenchFile {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dormath_bench_" + std::to_string(::getpid()));
    std::string file = (folder / "bench.db").string();
    BenchFile() {
        std::filesystem::create_directories(folder);
        sqldb::Database db(file, kKey, true);
        db.ExecScript("CREATE TABLE IF NOT EXISTS t(id INTEGER, xm TEXT, je NUMERIC)");
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

using benchtiming::Median;
using benchtiming::Span;
using benchtiming::Stopwatch;

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

Span BareLoop(sqldb::Database& db) {
    sqlite3* h = db.handle();
    Stopwatch watch;
    Check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(h, kInsert, -1, &st, nullptr), h);
    for (int i = 0; i < kRows; ++i) {
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, "张三", -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, i * 0.01);
        Check(sqlite3_step(st), h);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    return watch.Stop();
}

Span DormathLoop(dormath::IDBMechanism& con) {
    Stopwatch watch;
    con.BeginTrans();
    auto cmd = con.NewCommand();
    for (int i = 0; i < kRows; ++i)
        if (!cmd->ExecSQL(kInsert, {int64_t(i), std::string("张三"), i * 0.01}))
            throw std::runtime_error(cmd->GetLastError());
    con.Commit();
    return watch.Stop();
}

void BM_DormathInsertsAgainstBarePreparedLoop(benchmark::State& state) {
    BenchFile f;
    sqldb::Database bare(f.file, kKey, false);
    auto con = dormath::NewMechanism("Bench", f.file, kKey, false);
    con->GetDatabase()->SetConnected(true);  // the key is derived outside the timing
    // The bare loop keeps as many pages as Dormath does: what differs is
    // the binding and stepping, not the cache.
    auto cache = con->NewQuery();
    if (!cache->OpenSQL("PRAGMA cache_size", {}) || cache->Eof()) throw std::runtime_error(cache->GetLastError());
    bare.ExecScript("PRAGMA cache_size=" + std::to_string(cache->GetFields()->GetField(0)->AsInteger()));
    Span bareSum, dormathSum;
    std::vector<double> cpuRatios;
    int round = 0;
    for (auto _ : state) {
        // Each connection empties the table itself before its loop, so both
        // start from their own page cache, untimed; the order alternates so
        // that neither always follows the other's commit.
        auto runBare = [&] {
            bare.ExecScript("DELETE FROM t");
            return BareLoop(bare);
        };
        auto runDormath = [&] {
            con->ExecScript("DELETE FROM t");
            return DormathLoop(*con);
        };
        Span b, d;
        if (round++ % 2 == 0) {
            b = runBare();
            d = runDormath();
        } else {
            d = runDormath();
            b = runBare();
        }
        state.SetIterationTime(d.wall);
        bareSum += b;
        dormathSum += d;
        cpuRatios.push_back(d.cpu / b.cpu);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSum.wall * 1000 / n;
    state.counters["dormath_ms"] = dormathSum.wall * 1000 / n;
    state.counters["ratio"] = dormathSum.wall / bareSum.wall;
    state.counters["cpu_ratio"] = dormathSum.cpu / bareSum.cpu;
    const double cpuMedian = Median(cpuRatios);
    state.counters["cpu_ratio_median"] = cpuMedian;
    std::fprintf(stderr,
                 "Dormath %.3f times the bare loop in CPU time (median of the rounds; %.3f of the sums), %.3f in wall "
                 "time (aim: at most %.1f)\n",
                 cpuMedian, dormathSum.cpu / bareSum.cpu, dormathSum.wall / bareSum.wall, kAim);
    if (cpuMedian > kAim) state.SkipWithError("Dormath takes more than 1.2 times the bare loop");
}
BENCHMARK(BM_DormathInsertsAgainstBarePreparedLoop)
    ->UseManualTime()
    // One run of twenty rounds, judged on their ratios: the benchmark library
    // cannot sum up repetitions one of which reported a missed aim.
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
