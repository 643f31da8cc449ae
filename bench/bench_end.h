// What a benchmark program undoes once its benchmarks have run, before main
// returns (bench/main/bench_main.cpp): its worlds, the service library and
// its scratch folders, in the reverse order they were made. Left to static
// destructors, a Qt application or a loaded service library is torn down
// after what it still needs, and scratch folders stay behind.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace benchend {

inline std::vector<std::function<void()>>& EndRoutines() {
    static auto* routines = new std::vector<std::function<void()>>();
    return *routines;
}

inline void AtEnd(std::function<void()> routine) { EndRoutines().push_back(std::move(routine)); }

// Runs the routines, the last registered first.
inline void RunEnd() {
    auto& routines = EndRoutines();
    while (!routines.empty()) {
        auto routine = std::move(routines.back());
        routines.pop_back();
        routine();
    }
}

// A new folder "<tag>-XXXXXX" in the temporary folder (TMPDIR), removed at
// the end; aborts when it cannot be made.
inline std::string ScratchFolder(const std::string& tag) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    AtEnd([tmpl] {
        std::error_code ec;
        std::filesystem::remove_all(tmpl, ec);
    });
    return tmpl;
}

// The one T of the program, made on first use and destroyed at the end.
template <class T>
T& Once() {
    static T* one = [] {
        auto* made = new T();
        AtEnd([made] { delete made; });
        return made;
    }();
    return *one;
}

}  // namespace benchend
