// libFuzzer target: any bytes taken as a package to unpack must neither
// crash the reader nor put a file outside the unpack folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/winsys/fuzz/fuzz_scratch.h"
#include "subapp/services/helmforge/dkdj_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fuzzscratch::Scratch scratch("package_unzip_fuzz");
    static const fs::path& base = scratch.Path();
    static const std::string zip = (base / "in.zip").string();
    static const fs::path folder = base / "out" / "inner";
    fs::create_directories(base);
    if (FILE* f = std::fopen(zip.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::vector<std::string> files;
    std::string error;
    helmforge::UnzipToFolder(zip, folder.string(), "wqtn7318", files, error);
    // Whatever was written lies inside the folder; nothing lands beside it.
    for (auto& f : files)
        if (fs::weakly_canonical(f).string().rfind(fs::weakly_canonical(folder).string(), 0) != 0) std::abort();
    // A package refused before anything was made leaves no "out" folder.
    std::error_code ec;
    for (auto& e : fs::directory_iterator(base / "out", ec))
        if (e.path().filename() != "inner") std::abort();
    fs::remove_all(base / "out", ec);
    return 0;
}
