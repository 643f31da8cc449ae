// Zip unpacking of outside archives with the entry names checked first.
#include "subapp/services/helmforge/safe_unzip.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace helmforge {

namespace fs = std::filesystem;

bool IsSafeZipEntryName(std::string_view name) {
    if (name.empty()) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;   // a drive letter
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool UnzipToFolderSafe(const std::string& archive, const std::string& folder, std::vector<std::string>& files,
                       std::string& error) {
    files.clear();
    int code = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> za(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code), zip_close);
    if (!za) {
        error = "压缩文件无法打开：" + fs::path(archive).filename().string();
        return false;
    }
    zip_int64_t n = zip_get_num_entries(za.get(), 0);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nm = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        std::string name = nm ? nm : "";
        if (!IsSafeZipEntryName(name)) {
            error = "压缩文件中的文件名不合法：" + name;
            return false;
        }
        names.push_back(name);
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    auto undo = [&] {
        for (auto& f : files) fs::remove(f, ec);
        files.clear();
    };
    for (zip_int64_t i = 0; i < n; ++i) {
        std::string rel = names[static_cast<size_t>(i)];
        for (char& c : rel)
            if (c == '\\') c = '/';
        fs::path target = fs::path(folder) / rel;
        if (rel.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> zf(zip_fopen_index(za.get(), static_cast<zip_uint64_t>(i), 0),
                                                            zip_fclose);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!zf || !out) {
            error = "解压缩文件失败：" + names[static_cast<size_t>(i)];
            undo();
            return false;
        }
        files.push_back(target.string());
        char buf[65536];
        zip_int64_t got;
        while ((got = zip_fread(zf.get(), buf, sizeof buf)) > 0) out.write(buf, got);
        if (got < 0 || !out.flush()) {
            error = "解压缩文件失败：" + names[static_cast<size_t>(i)];
            out.close();
            undo();
            return false;
        }
    }
    return true;
}

}  // namespace helmforge
