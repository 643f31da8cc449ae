// bench-libs: tallyforge_units codedict
// Wage rows computed per second over every burden mode of regular wages and
// the three eras of the rate tables (aim: 2 million a second on one core;
// the formula of a row is looked up once, never parsed).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/jsgs_code_dict.h"
#include "subapp/services/tallyforge/wage_calc.h"

namespace {

using tallyforge::TWageFigures;

// Compared with the median speed at the end of the run; a median below it marks the benchmark as
// failed.
constexpr double kAimRowsPerSecond = 2e6;
using winsys::Currency;

// The installation's formula file, beside the benchmark's build folder.
svc::Ref<codedict::TJSGSCodeDict> WageBenchFormulas() {
    // readlink writes no terminating zero, so the buffer starts zeroed and one byte is held back.
    // The returned length builds the string, and a failed call leaves the folder empty.
    char exe[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, n) : std::string();
    dir = dir.substr(0, dir.rfind('/'));
    std::ifstream in(dir + "/../dist/DKDJ/Configs/JSGSConfig.dat", std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    std::string xml;
    svc::Ref<codedict::TJSGSCodeDict> dict(new codedict::TJSGSCodeDict());
    // Null when the file cannot be decrypted or its XML does not load; the benchmark then reports
    // an error instead of timing anything.
    if (!codedict::DecryptDataBytes(data.str(), codedict::kDefaultDataFileKey, xml) || dict->LoadXmlText(xml) != 0)
        return nullptr;
    return dict;
}

// The fixed seed gives the same rows on each run of one build, so two runs time the same work.
std::vector<TWageFigures> WageBenchRows(size_t count) {
    const int32_t modes[] = {0, 1, 2, 3, 5, 6};
    const char* months[] = {"200801", "201709", "201812"};
    const char* deductions[] = {"2000", "3500", "5000"};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int64_t> income(0, 200000 * 100);  // cents
    std::vector<TWageFigures> rows(count);
    for (size_t i = 0; i < count; ++i) {
        TWageFigures& f = rows[i];
        // The era changes with each row and the mode with every third, so any 18 consecutive rows
        // hold each pairing once. Row 4 has era 1 (201709, 3500) and mode index 4 / 3 = 1.
        size_t era = i % 3;
        f.SDYF = months[era];
        f.FYKCBZ = *Currency::Parse(deductions[era]);
        f.SKFDFS = modes[(i / 3) % 6];
        // The draw is in cents and the raw unit is a hundredth of a cent: 12345 cents become raw
        // 1234500, which is 123.45.
        Currency amount = Currency::FromRaw(income(rng) * 100);
        // Mode 6 rows start from the tax, a tenth of the drawn amount, and leave SRE_CJ at its
        // initial value; the other modes start from the income.
        if (f.SKFDFS == 6) f.YNSE = amount.Div(10);
        else f.SRE_CJ = amount;
        f.GZFDSE = Currency::FromInt(500);
        f.GZFDBL = *Currency::Parse("0.5");
        f.YLBX = Currency::FromInt(static_cast<int64_t>(i % 800));
        f.ZFGJJ = Currency::FromInt(static_cast<int64_t>(i % 1200));
    }
    return rows;
}

void BM_WageRowsEveryModeAndEra(benchmark::State& state) {
    auto dict = WageBenchFormulas();
    if (!dict) {
        state.SkipWithError("the formula file did not load (build the installation first)");
        return;
    }
    // Built on a bare pointer to the dictionary, and ctx in turn points at rates, so dict and
    // rates must both outlive the timing loop.
    tallyforge::TDictWageRates rates(dict.get());
    tallyforge::TWageCalcContext ctx;
    ctx.rates = &rates;
    ctx.checkZfgjjSx = true;
    // ZFGJJ runs from 0 to 1199, so with this ceiling the 199 rows in each 1200 that hold 1001 to
    // 1199 exceed it and both sides of the limit are exercised.
    ctx.zfgjjCeiling = Currency::FromInt(1000);
    std::vector<TWageFigures> rows = WageBenchRows(static_cast<size_t>(state.range(0)));
    int64_t failed = 0;
    std::vector<double> speeds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (TWageFigures& f : rows) {
            tallyforge::TWageCalcError err;
            // Failures are counted rather than ending the loop, so each iteration covers the full
            // row set; one failed row is enough to fail the run afterwards.
            failed += tallyforge::CalcRegularWage(f, ctx, err) != 0;
        }
        benchmark::DoNotOptimize(rows.data());
        speeds.push_back(static_cast<double>(rows.size()) /
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (failed) state.SkipWithError("a row failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::sort(speeds.begin(), speeds.end());
    // The middle of the sorted speeds, the upper one for an even count: index 2 of 4. With no
    // iteration it is 0, which falls below the aim.
    const double median = speeds.empty() ? 0 : speeds[speeds.size() / 2];
    state.counters["rows_per_s"] = median;
    std::fprintf(stderr, "%.2f million rows a second on one core (aim: at least 2)\n", median / 1e6);
    if (median < kAimRowsPerSecond) state.SkipWithError("fewer than 2 million rows a second");
}
BENCHMARK(BM_WageRowsEveryModeAndEra)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
