// The shared harness of the benchmarks that compare a routine with a bare
// OpenSSL loop over the same 1 MiB: each run reports "vs_openssl", the bare
// loop's median time over ours (1 = as fast).
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// Times each call of the benchmark's own loop and sets the ratio of the
// medians (a busy machine's preemptions do not count on either side).
template <class Body>
void RunAgainstOpenSsl(benchmark::State& state, Body body, const std::function<void()>& bare) {
    std::vector<double> t;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        body();
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::nano>(b - a).count());
    }
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    const double ours = t[t.size() / 2];
    state.counters["vs_openssl"] = MedianNs(bare) / ours;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
}

}  // namespace bench
