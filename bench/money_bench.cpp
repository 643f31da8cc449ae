// bench-libs: winsys
// Money arithmetic sits on every tax computation's hot path.
#include <benchmark/benchmark.h>

#include "platform/winsys/money.h"

static void BM_CurrencyMulRound(benchmark::State& state) {
    auto income = *winsys::Currency::Parse("12345.67");
    auto rate = *winsys::Currency::Parse("0.2");
    for (auto _ : state) {
        auto tax = income.Mul(rate, winsys::Rounding::HalfUp).RoundTo(2, winsys::Rounding::HalfUp);
        benchmark::DoNotOptimize(tax);
    }
}
BENCHMARK(BM_CurrencyMulRound);

static void BM_CurrencyParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(winsys::Currency::Parse("1,234,567.8912"));
}
BENCHMARK(BM_CurrencyParse);
