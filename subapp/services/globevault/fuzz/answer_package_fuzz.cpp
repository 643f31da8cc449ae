// libFuzzer target: any bytes taken as an answer package from the
// acceptance server must be unpacked or refused, never crash the reader or
// put a file outside the unpack folder; a refusal leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/winsys/fuzz/fuzz_scratch.h"
#include "subapp/services/globevault/net_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fuzzscratch::Scratch scratch("answer_package_fuzz");
    static const fs::path& base = scratch.Path();
    static const std::string zip = (base / "answer.zip").string();
    static const fs::path folder = base / "out" / "answer";
    std::error_code ec;
    fs::create_directories(base, ec);
    if (FILE* f = std::fopen(zip.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;
    bool ok = globevault::UnzipNetPackage(zip, folder.string(), files, &error);
    if (!ok && (error.empty() || !files.empty() || fs::exists(folder))) std::abort();
    const std::string inside = fs::weakly_canonical(folder).string() + "/";
    for (auto& [name, path] : files)
        if (fs::weakly_canonical(path).string().rfind(inside, 0) != 0) std::abort();
    // Nothing lands beside the unpack folder.
    for (auto& e : fs::directory_iterator(base / "out", ec))
        if (e.path().filename() != "answer") std::abort();
    fs::remove_all(base / "out", ec);
    return 0;
}
