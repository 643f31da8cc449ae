// Zip archives through libzip. Unpacking checks every entry's path first, so
// an archive cannot write outside the folder it is unpacked into.
#include "portal/modules/infra/zip_utils.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "contracts/services/http_client.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace fs = std::filesystem;

namespace portal {
namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// The path below the destination for an entry name; empty for an entry that
// is only a folder (or has no file name) when folders are dropped.
std::string EntryTarget(std::string name, bool recreateFolders) {
    for (char& c : name)
        if (c == '\\') c = '/';
    if (!recreateFolders) {
        if (!name.empty() && name.back() == '/') return {};
        return winsys::ExtractFileName(name);
    }
    return name;
}

// The installation's limit of what one archive may unpack to, in MiB.
uint64_t InstalledUnpackLimit() {
    int mb = winsys::IniFile(winsys::InstallRoot() + "AppComs/Main/SysConfig.ini")
                 .ReadInteger("NetWork", "MaxAnswerMB", static_cast<int>(svc::kDefaultMaxAnswerMB));
    if (mb <= 0) return svc::kDefaultMaxAnswerBytes;
    return static_cast<uint64_t>(std::min(mb, 1 << 20)) << 20;
}

}  // namespace

bool ZipFiles(std::string_view fileList, std::string_view zipFile) {
    std::vector<std::string> files;
    for (std::string line : winsys::Split(fileList, '\n', false)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!winsys::Trim(line).empty()) files.push_back(winsys::ToNativePath(line));
    }
    std::set<std::string> names;
    for (const auto& f : files) {
        std::error_code ec;
        if (!fs::is_regular_file(f, ec)) return false;
        if (!names.insert(winsys::ExtractFileName(f)).second) return false;
    }
    std::string target = winsys::ToNativePath(zipFile);
    int err = 0;
    ZipPtr z(zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err));
    if (!z) return false;
    for (const auto& f : files) {
        zip_source_t* src = zip_source_file(z.get(), f.c_str(), 0, -1);
        if (!src) return false;
        if (zip_file_add(z.get(), winsys::ExtractFileName(f).c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            return false;
        }
    }
    // libzip writes a temporary file and renames it over the old zip on close.
    if (zip_close(z.get()) != 0) return false;
    z.release();
    return true;
}

bool UnZipFile(std::string_view zipFile, std::string_view destFolder, bool recreateFolders, uint64_t maxBytes) {
    std::string source = winsys::ToNativePath(zipFile);
    std::string dest = winsys::ToNativePath(destFolder);
    if (dest.empty()) return false;
    int err = 0;
    ZipPtr z(zip_open(source.c_str(), ZIP_RDONLY, &err));
    if (!z) return false;
    zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0) return false;

    struct Entry {
        zip_uint64_t index;
        std::string target;
        bool folder;
    };
    std::vector<Entry> entries;
    const uint64_t limit = maxBytes ? maxBytes : InstalledUnpackLimit();
    uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw) return false;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            declared += st.size;
        if (declared > limit) return false;
        std::string rel = EntryTarget(raw, recreateFolders);
        if (rel.empty()) continue;
        bool folder = rel.back() == '/';
        std::string full = winsys::JoinPath(dest, rel);
        if (fs::path(rel).is_absolute() || !winsys::IsPathInside(dest, full)) return false;
        if (!folder && fs::path(full).lexically_normal() == fs::path(dest).lexically_normal()) return false;
        entries.push_back({static_cast<zip_uint64_t>(i), full, folder});
    }

    std::error_code ec;
    fs::create_directories(dest, ec);
    std::vector<char> buf(1 << 16);
    // The declared sizes may lie: the bytes read are counted as well, and
    // nothing is written before the whole archive was found within the limit.
    uint64_t total = 0;
    std::vector<std::pair<const Entry*, std::string>> contents;
    for (const auto& e : entries) {
        if (e.folder) continue;
        zip_file_t* f = zip_fopen_index(z.get(), e.index, 0);
        if (!f) return false;
        std::string data;
        zip_int64_t n;
        while ((n = zip_fread(f, buf.data(), buf.size())) > 0) {
            total += static_cast<uint64_t>(n);
            if (total > limit) break;
            data.append(buf.data(), static_cast<size_t>(n));
        }
        zip_fclose(f);
        if (n < 0 || total > limit) return false;
        contents.emplace_back(&e, std::move(data));
    }
    size_t next = 0;
    for (const auto& e : entries) {
        if (e.folder) {
            fs::create_directories(e.target, ec);
            continue;
        }
        fs::create_directories(fs::path(e.target).parent_path(), ec);
        const std::string& data = contents[next++].second;
        // A read-only file in the way is overwritten too.
        fs::permissions(e.target, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, ec);
        if (fs::is_symlink(fs::symlink_status(e.target, ec))) fs::remove(e.target, ec);
        if (!winsys::WriteFileAtomic(e.target, data)) return false;
    }
    return true;
}

}  // namespace portal
