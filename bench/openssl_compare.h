// The shared harness of the benchmarks that compare a routine with a bare
// OpenSSL loop over the same 1 MiB: each run reports "vs_openssl", the
// median over alternated rounds of the bare loop's time over ours (1 = as
// fast).
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

constexpr size_t kMiB = 1 << 20;

inline const std::string& OneMiB() {
    static const std::string data = [] {
        std::string s(kMiB, '\0');
        for (size_t i = 0; i < s.size(); ++i) s[i] = char(i * 131 + (i >> 9));
        return s;
    }();
    return data;
}

// Median wall time of one call of `fn`, in nanoseconds, over a few runs.
inline double MedianNs(const std::function<void()>& fn, int runs = 15) {
    std::vector<double> t;
    fn();  // warm up
    for (int i = 0; i < runs; ++i) {
        auto a = std::chrono::steady_clock::now();
        fn();
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::nano>(b - a).count());
    }
    std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
    return t[size_t(runs / 2)];
}

// Compares the benchmark's routine with the bare loop round by round: each
// iteration runs both, ours first in even rounds and the bare loop first in
// odd ones, so a machine that slows down or speeds up between the two meets
// both alike. Only our side counts in the benchmark's time (the bare loop
// runs with the timing paused). "vs_openssl" is the median of the rounds'
// ratios, the bare loop's time over ours (1 = as fast); below `aim` (when
// one is given) the benchmark fails.
template <class Body>
void RunAgainstOpenSsl(benchmark::State& state, Body body, const std::function<void()>& bare, double aim = 0) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto&& fn) {
        auto a = Clock::now();
        fn();
        return std::chrono::duration<double, std::nano>(Clock::now() - a).count();
    };
    body();  // warm up both
    bare();
    std::vector<double> ratios, ours, theirs;
    size_t round = 0;
    for (auto _ : state) {
        double o = 0, b = 0;
        const bool oursFirst = round++ % 2 == 0;
        if (!oursFirst) {
            state.PauseTiming();
            b = timed(bare);
            state.ResumeTiming();
        }
        o = timed(body);
        if (oursFirst) {
            state.PauseTiming();
            b = timed(bare);
            state.ResumeTiming();
        }
        ours.push_back(o);
        theirs.push_back(b);
        ratios.push_back(b / o);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double ratio = median(ratios);
    state.counters["vs_openssl"] = ratio;
    state.counters["ours_us"] = median(ours) / 1000;
    state.counters["openssl_us"] = median(theirs) / 1000;
    state.counters["rounds"] = static_cast<double>(ratios.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
    // The library's first short run only sizes the real one.
    if (ratios.size() < 9) return;
    std::fprintf(stderr, "%.3f of OpenSSL's speed over %zu rounds (ours %.1f us, OpenSSL's %.1f us)\n",
                 ratio, ratios.size(), median(ours) / 1000, median(theirs) / 1000);
    if (aim > 0 && ratio < aim) {
        char why[96];
        std::snprintf(why, sizeof why, "%.3f of OpenSSL's speed, under the aim of %.2f", ratio, aim);
        state.SkipWithError(why);
    }
}

}  // namespace bench
