// Unpacking packages with libzip; entry names are checked before anything
// is written so that an archive cannot reach outside its folder.
#include "subapp/services/helmforge/dkdj_zip.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace helmforge {
namespace fs = std::filesystem;
namespace {

// A relative name whose parts never climb above the folder.
bool SafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    std::string part;
    for (size_t i = 0; i <= name.size(); ++i) {
        char c = i < name.size() ? name[i] : '/';
        if (c == '/' || c == '\\') {
            if (part == "..") return false;
            part.clear();
        } else {
            part += c;
        }
    }
    return true;
}

}  // namespace

bool UnzipToFolder(const std::string& zipFile, const std::string& folder, const std::string& password,
                   std::vector<std::string>& files, std::string& error, uint64_t maxBytes) {
    files.clear();
    int code = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> za(zip_open(zipFile.c_str(), ZIP_RDONLY, &code), &zip_discard);
    if (!za) {
        error = "压缩文件[" + zipFile + "]无法打开。";
        return false;
    }
    if (!password.empty()) zip_set_default_password(za.get(), password.c_str());
    zip_int64_t n = zip_get_num_entries(za.get(), 0);
    std::vector<std::string> names;
    const std::string tooLong = "压缩文件[" + zipFile + "]解压后超过" + std::to_string(maxBytes) + "字节的上限，已拒绝。";
    uint64_t declared = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        std::string name = raw ? raw : "";
        if (!SafeEntryName(name)) {
            error = "压缩文件中的条目[" + name + "]不在解压目录内，已拒绝。";
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            declared += st.size;
        // An entry enciphered in a way libzip cannot undo (strong
        // encryption, say) cannot be read; with a password set libzip opens
        // it all the same and loses the memory of that reading.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && !zip_encryption_method_supported(st.encryption_method, 0)) {
            error = "压缩文件中的条目[" + name + "]无法读取。";
            return false;
        }
        if (declared > maxBytes) {
            error = tooLong;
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
    uint64_t written = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        std::string name = names[static_cast<size_t>(i)];
        for (auto& c : name)
            if (c == '\\') c = '/';
        fs::path target = fs::path(folder) / name;
        if (!name.empty() && name.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> zf(zip_fopen_index(za.get(), static_cast<zip_uint64_t>(i), 0),
                                                             &zip_fclose);
        if (!zf) {
            error = "压缩文件中的条目[" + name + "]无法读取。";
            undo();
            return false;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "文件[" + target.string() + "]无法写入。";
            undo();
            return false;
        }
        files.push_back(target.string());
        char buf[65536];
        zip_int64_t got;
        // The declared sizes may lie: the bytes written are counted as well.
        while ((got = zip_fread(zf.get(), buf, sizeof buf)) > 0) {
            written += static_cast<uint64_t>(got);
            if (written > maxBytes) {
                error = tooLong;
                out.close();
                undo();
                return false;
            }
            out.write(buf, got);
        }
        if (got < 0 || !out.flush()) {
            error = "压缩文件中的条目[" + name + "]解压失败。";
            out.close();
            undo();
            return false;
        }
    }
    return true;
}

}  // namespace helmforge
