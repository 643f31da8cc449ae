#include "platform/cloudstore/zip_archive.h"

#include <fnmatch.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace cloudstore {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFailure = "压缩文件出现异常: ";

// An open archive that libzip writes to a temporary file and renames over
// the target only at Commit; dropped without Commit, nothing is written.
class Archive {
public:
    Archive(const std::string& path, bool truncate, std::string& error) {
        int code = 0;
        za_ = zip_open(path.c_str(), ZIP_CREATE | (truncate ? ZIP_TRUNCATE : 0), &code);
        if (!za_) {
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            error = zip_error_strerror(&e);
            zip_error_fini(&e);
        }
    }
    ~Archive() {
        if (za_) zip_discard(za_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool ok() const { return za_ != nullptr; }
    std::string Error() const { return za_ ? zip_strerror(za_) : std::string(); }

    bool Add(const std::string& name, const std::string& file, int level, std::string& error) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            error = "文件不存在或不是普通文件：" + file;
            return false;
        }
        zip_source_t* src = zip_source_file(za_, file.c_str(), 0, -1);
        if (!src) {
            error = Error() + "：" + file;
            return false;
        }
        zip_int64_t idx = zip_file_add(za_, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            error = Error() + "：" + name;
            return false;
        }
        if (zip_set_file_compression(za_, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(level)) != 0) {
            error = Error();
            return false;
        }
        return true;
    }

    bool Commit(std::string& error) {
        if (zip_close(za_) != 0) {
            error = Error();
            return false;
        }
        za_ = nullptr;
        return true;
    }

private:
    zip_t* za_ = nullptr;
};

bool Fail(std::string& message, const std::string& reason) {
    message = std::string(kFailure) + reason;
    return false;
}

}  // namespace

bool ZipFileList(const std::vector<std::string>& lines, const std::string& archivePath, std::string& message,
                 bool keepExisting, bool fastest) {
    message.clear();
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& line : lines) {
        if (winsys::Trim(line).empty()) continue;
        size_t bar = line.find('|');
        if (bar == std::string::npos) return Fail(message, "列表行缺少“|”：" + line);
        std::string name = winsys::Trim(std::string_view(line).substr(0, bar));
        std::string file = winsys::Trim(std::string_view(line).substr(bar + 1));
        if (name.empty()) return Fail(message, "列表行缺少文件名：" + line);
        entries.emplace_back(name, winsys::ToNativePath(file));
    }
    std::string error;
    Archive a(winsys::ToNativePath(archivePath), !keepExisting, error);
    if (!a.ok()) return Fail(message, error);
    const int level = fastest ? 1 : 6;
    for (const auto& [name, file] : entries)
        if (!a.Add(name, file, level, error)) return Fail(message, error);
    if (!a.Commit(error)) return Fail(message, error);
    return true;
}

bool ZipFolder(const std::string& baseFolder, const std::string& archivePath, std::string& message,
               std::string_view mask) {
    message.clear();
    const fs::path base = winsys::ToNativePath(baseFolder);
    const std::string archive = winsys::ToNativePath(archivePath);
    const bool all = mask.empty() || mask == "*" || mask == "*.*";
    const std::string pattern(mask);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return Fail(message, "文件夹不存在：" + base.string());
    std::vector<std::pair<std::string, std::string>> entries;
    for (fs::recursive_directory_iterator it(base, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code each;
        if (it->is_symlink(each) || !it->is_regular_file(each)) continue;
        const fs::path& p = it->path();
        if (fs::equivalent(p, archive, each)) continue;  // the archive itself, when it lies inside
        std::string name = p.filename().string();
        if (!all && fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
        entries.emplace_back(fs::relative(p, base).generic_string(), p.string());
    }
    if (ec) return Fail(message, ec.message());
    std::sort(entries.begin(), entries.end());
    std::string error;
    Archive a(archive, true, error);
    if (!a.ok()) return Fail(message, error);
    for (const auto& [name, file] : entries)
        if (!a.Add(name, file, 6, error)) return Fail(message, error);
    if (!a.Commit(error)) return Fail(message, error);
    return true;
}

}  // namespace cloudstore
