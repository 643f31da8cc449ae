// The main of every benchmark program: runs the benchmarks, then undoes
// what they made (bench/bench_end.h) while the program is still whole.
#include <benchmark/benchmark.h>

#include "bench/bench_end.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchend::RunEnd();
    return 0;
}
