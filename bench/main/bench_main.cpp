// The main of every benchmark program: runs the benchmarks, then undoes
// what they made (bench/bench_end.h) while the program is still whole. A
// case that reports an error (a missed aim among them, SkipWithError)
// makes the program end with status 1, so bench/check_benches.sh fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_end.h"

namespace {

// The console's report, noting the cases that reported an error.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.error_occurred) failed.push_back(r.benchmark_name() + ": " + r.error_message);
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<std::string> failed;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchend::RunEnd();
    for (const auto& f : reporter.failed) std::fprintf(stderr, "MISSED %s\n", f.c_str());
    return reporter.failed.empty() ? 0 : 1;
}
