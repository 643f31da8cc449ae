// Timing of one side of a comparison benchmark: wall time and the
// processor time of the calling thread, which leaves out the waits for the
// disk and for a machine busy with other work.
#pragma once
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchtiming {

struct Span {
    double wall = 0, cpu = 0;
    Span& operator+=(const Span& o) {
        wall += o.wall;
        cpu += o.cpu;
        return *this;
    }
};

inline double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The middle value (the mean of the two middle ones for an even count); 0
// for none. A loaded machine's outliers move a mean, not a median.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Started when made; Stop gives the times since.
class Stopwatch {
public:
    Span Stop() const {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(), ThreadCpu() - cpu_};
    }

private:
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
    double cpu_ = ThreadCpu();
};

}  // namespace benchtiming
