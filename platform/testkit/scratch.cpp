/*
 * Gives a test a folder of its own below the system's temporary folder, reads and writes its files
 * as raw bytes, and finds the installation folder from CORVANE_DIST or a default set at build
 * time.
 */
#include "platform/testkit/scratch.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace testkit {

ScratchDir::ScratchDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("corvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // True only when the folder was newly made, so a name that already exists counts as a miss
        // and another random number is drawn.
        if (std::filesystem::create_directories(p, ec)) {
            path_ = p;
            break;
        }
    }
}

ScratchDir::~ScratchDir() {
    // The error code overloads keep a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::write(const std::string& name, const std::string& bytes) const {
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::string ScratchDir::read(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string DistDir() {
    // ctest passes it; a test run by hand falls back to the build's own folder.
    const char* d = std::getenv("CORVANE_DIST");
    // A variable that is set but empty counts as unset.
    if (d && *d) return d;
#ifdef CORVANE_DIST_DEFAULT
    return CORVANE_DIST_DEFAULT;
#else
    return "";
#endif
}

}  // namespace testkit
