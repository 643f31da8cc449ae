// The scratch folder of a fuzz target that must hand its input over as a
// file: "<name>_<pid>" in the temporary folder (TMPDIR, so that each run can
// have a folder of its own), made at first use and removed with whatever it
// holds (lock files too) when the fuzzer exits normally. An interrupted or
// crashed run leaves it.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzscratch {

class Scratch {
public:
    explicit Scratch(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fuzzscratch
