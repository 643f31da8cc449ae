// Scratch folders for tests: each test gets a fresh folder that is removed
// when the fixture ends, so tests never see each other's files.
#pragma once
#include <filesystem>
#include <string>

namespace testkit {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Path of a file below the folder (not created).
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes bytes to a file below the folder, creating parent folders.
    std::string write(const std::string& name, const std::string& bytes) const;
    static std::string read(const std::string& file);

private:
    std::filesystem::path path_;
};

// The installation folder the build laid out (CORVANE_DIST), empty when unset.
std::string DistDir();

}  // namespace testkit
