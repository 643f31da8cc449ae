// Writing, checking and restoring backup archives with libzip and OpenSSL.
#include "tools/drovemere/backup_archive.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/winsys/paths.h"
#include "platform/winsys/temp_files.h"

namespace drovemere {

namespace {

// Gives 64 lower-case hex digits; a byte 0xA7 becomes "a7". StreamEntry must produce the same
// form, because digests are compared as plain strings.
std::string Sha256Hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

// Discarding drops the handle without writing anything, so any early return leaves the archive on
// disk as it was. Only an explicit zip_close saves changes, and the pointer must then be released.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Reads an entry in pieces, never more than limit bytes of what really
// comes out of it: the size an entry declares is not trusted. Each piece
// goes to sink (when given); size and digest are of the whole. False when
// the entry does not read whole, is larger than limit, or sink refuses.
bool StreamEntry(zip_t* z, zip_uint64_t index, int64_t limit, const std::function<bool(const char*, size_t)>& sink,
                 int64_t& size, std::string& sha256) {
    // After a failure size may hold a partial count and sha256 keeps its old value, so callers use
    // them only when the result is true.
    size = 0;
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = md && EVP_DigestInit_ex(md.get(), EVP_sha256(), nullptr) == 1;
    std::vector<char> piece(1 << 16);
    while (ok) {
        // Reading to the end makes libzip check the entry's CRC.
        zip_int64_t n = zip_fread(f, piece.data(), piece.size());
        // Zero is the regular end of the entry; a negative count is a read or checksum error and
        // fails the whole entry.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        size += n;
        // The limit is tested before the sink is called, so the sink never receives a byte beyond
        // it. With a limit of 70,000, a first piece of 65,536 passes, and a second of 10,000 makes
        // 75,536 and is refused unseen.
        ok = size <= limit && EVP_DigestUpdate(md.get(), piece.data(), static_cast<size_t>(n)) == 1 &&
             (!sink || sink(piece.data(), static_cast<size_t>(n)));
    }
    zip_fclose(f);
    if (!ok) return false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(md.get(), digest, &n);
    static const char* hex = "0123456789abcdef";
    sha256.clear();
    for (unsigned i = 0; i < n; ++i) {
        sha256 += hex[digest[i] >> 4];
        sha256 += hex[digest[i] & 15];
    }
    return true;
}

// Collects the whole entry in memory, so the limit also bounds the memory used. After a failure
// out may hold the part already read.
bool ReadEntry(zip_t* z, zip_uint64_t index, int64_t limit, std::string& out) {
    out.clear();
    int64_t size = 0;
    std::string sha;
    return StreamEntry(
        z, index, limit, [&out](const char* p, size_t n) { return out.append(p, n), true; }, size, sha);
}

// write may take fewer bytes than offered, so the loop continues from where it stopped. With n of
// zero it succeeds without writing.
bool WriteAll(int fd, const char* p, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, p + done, n - done);
        // A signal arriving before anything was written is no error; the same piece is offered
        // again.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Extracts the entry to a new private temporary beside target, read within
// the size the manifest gives it and checked against its digest; false with
// the reason (no temporary left).
bool ExtractBeside(zip_t* z, zip_uint64_t index, const ManifestEntry& entry, const std::string& target,
                   std::string& tmp, std::string& error) {
    // The temporary lies in the target's own folder so that the later rename stays within one file
    // system and replaces the file in one step.
    int fd = winsys::CreateTemporaryBeside(target, tmp);
    if (fd < 0) {
        error = "无法创建临时文件：" + target;
        return false;
    }
    // Starts as true because an empty entry never calls the sink. The lambda below clears it on a
    // failed write, which tells disk trouble from a bad archive.
    bool written = true;
    int64_t size = 0;
    std::string sha;
    const bool read = StreamEntry(
        z, index, entry.size,
        [&](const char* p, size_t n) { return written = WriteAll(fd, p, n); }, size, sha);
    // The data is forced to disk before success is reported, so the caller's rename does not put a
    // file in place whose contents are still unwritten.
    const bool synced = written && ::fsync(fd) == 0;
    ::close(fd);
    // The limit stops an entry that is too long; the size comparison catches one that is too
    // short.
    if (read && synced && size == entry.size && sha == entry.sha256) return true;
    std::remove(tmp.c_str());
    tmp.clear();
    // A failed write also makes the read fail, since the sink refused, so it is tested first to
    // report the real cause.
    error = !written || !synced ? "无法写入文件：" + target : "备份文件中的[" + entry.name + "]与清单不符";
    return false;
}

// The temporaries of a restore, removed unless they were renamed over
// their live files.
struct Extracted {
    // An empty second name marks a temporary that has already been renamed.
    std::vector<std::pair<std::string, std::string>> files;  // destination, temporary
    ~Extracted() {
        for (auto& f : files) std::remove(f.second.c_str());
    }
};

}  // namespace

// The files are read whole into memory, and the manifest is computed from the same bytes that are
// archived, so a source changing meanwhile cannot make the two disagree. An existing target stays
// untouched until the final rename.
bool WriteBackupArchive(const std::vector<std::string>& files, const std::string& target, std::string& error) {
    nlohmann::json manifest = nlohmann::json::array();
    std::vector<std::pair<std::string, std::string>> contents;
    for (const auto& f : files) {
        std::string bytes;
        if (!winsys::ReadFileBytes(f, bytes)) {
            error = "无法读取数据库文件：" + f;
            return false;
        }
        std::string name = winsys::ExtractFileName(f);
        // Entries are stored without their folder, so a/x.db and b/x.db would collide. Restoring
        // looks entries up by name and could not tell them apart.
        for (auto& [n, _] : contents)
            if (n == name) {
                error = "重复的文件名：" + name;
                return false;
            }
        // Size and digest are taken here, before the next statement moves the bytes away.
        manifest.push_back({{"name", name}, {"size", bytes.size()}, {"sha256", Sha256Hex(bytes)}});
        contents.emplace_back(name, std::move(bytes));
    }
    std::string tmp;
    // Only the reserved name is needed, so the descriptor is closed at once and libzip opens the
    // file itself.
    int fd = winsys::CreateTemporaryBeside(target, tmp);
    if (fd < 0) {
        error = "无法创建临时文件：" + target;
        return false;
    }
    ::close(fd);
    int zerr = 0;
    ZipPtr z(zip_open(tmp.c_str(), ZIP_TRUNCATE, &zerr));
    bool ok = z != nullptr;
    std::string manifestText = manifest.dump(1);
    // The manifest joins the list so that its buffer, like the others, stays alive until the
    // archive is closed.
    contents.emplace_back(kManifestName, manifestText);
    for (auto& [name, bytes] : contents) {
        if (!ok) break;
        // The final 0 leaves the buffer's ownership here. libzip reads it only in zip_close, so
        // contents must not change or go away before then.
        zip_source_t* src = zip_source_buffer(z.get(), bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(z.get(), name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // libzip takes over the source only when adding succeeds; otherwise it has to be freed
            // here.
            if (src) zip_source_free(src);
            ok = false;
        }
    }
    // A successful zip_close frees the handle, so the pointer is released to avoid a second free.
    // After a failed one the handle is still ours and the deleter discards it.
    if (ok && zip_close(z.get()) == 0) {
        z.release();
        int sfd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
        if (sfd >= 0) {
            ::fsync(sfd);
            ::close(sfd);
        }
        if (std::rename(tmp.c_str(), target.c_str()) == 0) return true;
    }
    error = "无法写入备份文件：" + target;
    std::remove(tmp.c_str());
    return false;
}

// Every failing path leaves entries empty, so a caller never sees a partly checked list.
bool VerifyBackupArchive(const std::string& archive, std::vector<ManifestEntry>& entries, std::string& error) {
    entries.clear();
    int zerr = 0;
    // ZIP_CHECKCONS adds stricter consistency checks on opening, so a damaged directory can be
    // refused before any entry is read.
    ZipPtr z(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!z) {
        error = "备份文件无法读取：" + archive;
        return false;
    }
    zip_int64_t count = zip_get_num_entries(z.get(), 0);
    zip_int64_t mi = zip_name_locate(z.get(), kManifestName, 0);
    if (mi < 0) {
        int64_t size = 0;
        std::string sha;
        // Without a manifest only an archive of exactly one entry is accepted. Its size and digest
        // are then taken from its contents, so they have nothing independent to be compared with.
        if (count != 1 || !StreamEntry(z.get(), 0, kMaxEntryBytes, {}, size, sha)) {
            // Shifting by 30 turns bytes into whole gigabytes for the message: 2147483648 becomes
            // 2.
            error = "备份文件没有清单且不是单个数据库文件，或其内容超过" + std::to_string(kMaxEntryBytes >> 30) +
                    "GB：" + archive;
            return false;
        }
        entries.push_back({zip_get_name(z.get(), 0, 0), size, sha});
        return true;
    }
    std::string text;
    nlohmann::json manifest;
    try {
        // The throw sends an unreadable or oversized manifest down the same path as malformed
        // JSON, a missing key or a value of the wrong type.
        if (!ReadEntry(z.get(), static_cast<zip_uint64_t>(mi), kMaxManifestBytes, text))
            throw std::runtime_error("unreadable");
        manifest = nlohmann::json::parse(text);
        for (auto& m : manifest)
            entries.push_back({m.at("name").get<std::string>(), m.at("size").get<int64_t>(),
                               m.at("sha256").get<std::string>()});
    } catch (const std::exception&) {
        error = "备份文件的清单无效：" + archive;
        entries.clear();
        return false;
    }
    // The manifest counts as an entry but does not list itself: three databases make four entries.
    // An empty manifest is refused as well.
    if (entries.empty() || static_cast<size_t>(count) != entries.size() + 1) {
        error = "备份文件的内容与清单不符：" + archive;
        entries.clear();
        return false;
    }
    for (auto& e : entries) {
        zip_int64_t i = zip_name_locate(z.get(), e.name.c_str(), 0);
        int64_t size = 0;
        std::string sha;
        // The order matters: the declared size is range-checked before it serves as the read
        // limit, and a missing entry is caught before its negative index is cast to unsigned.
        if (e.size < 0 || e.size > kMaxEntryBytes || i < 0 ||
            !StreamEntry(z.get(), static_cast<zip_uint64_t>(i), e.size, {}, size, sha) || size != e.size ||
            sha != e.sha256) {
            error = "备份文件中的[" + e.name + "]与清单不符";
            entries.clear();
            return false;
        }
    }
    return true;
}

bool RestoreBackupArchive(const std::string& archive, const std::map<std::string, std::string>& destinations,
                          std::string& error, const ExtractedCheck& check) {
    // destinations maps an entry's name to the file it replaces; entries that are not asked for
    // are verified but not restored.
    std::vector<ManifestEntry> entries;
    if (!VerifyBackupArchive(archive, entries, error)) return false;
    // Plain references, not structured bindings: clang 14 does not let a
    // lambda capture a structured binding.
    for (const auto& destination : destinations) {
        const std::string& name = destination.first;
        // A name the archive lacks is reported here, before any folder or temporary is created.
        if (std::none_of(entries.begin(), entries.end(), [&](const ManifestEntry& e) { return e.name == name; })) {
            error = "备份文件中没有[" + name + "]";
            return false;
        }
    }
    int zerr = 0;
    // The check above closed its own handle, so the archive is opened again. ExtractBeside
    // compares size and digest once more, which catches a file changed in between.
    ZipPtr z(zip_open(archive.c_str(), ZIP_RDONLY, &zerr));
    if (!z) {
        error = "备份文件无法读取：" + archive;
        return false;
    }
    // Every entry is extracted and checked before the first file is replaced.
    Extracted extracted;
    for (const auto& destination : destinations) {
        const std::string& name = destination.first;
        const std::string& dest = destination.second;
        zip_int64_t i = zip_name_locate(z.get(), name.c_str(), 0);
        // The search cannot come back empty, because the first loop has already found each
        // destination's name in entries.
        auto e = std::find_if(entries.begin(), entries.end(), [&](const ManifestEntry& m) { return m.name == name; });
        if (i < 0) {
            error = "备份文件中的[" + name + "]与清单不符";
            return false;
        }
        // A database's folder is readable by the user alone.
        winsys::ForcePrivateDirectories(winsys::ExtractFileDir(dest));
        std::string tmp;
        if (!ExtractBeside(z.get(), static_cast<zip_uint64_t>(i), *e, dest, tmp, error)) return false;
        // Recorded before the check runs, so that a refusal, or a failure at a later entry,
        // removes this temporary through the destructor.
        extracted.files.emplace_back(dest, tmp);
        std::string why;
        // The caller's check sees the extracted temporary while the live file is still in place;
        // an empty check accepts everything.
        if (check && !check(dest, tmp, why)) {
            error = why;
            return false;
        }
    }
    for (auto& [dest, tmp] : extracted.files) {
        if (std::rename(tmp.c_str(), dest.c_str()) != 0) {
            error = "无法写入文件：" + dest;
            return false;
        }
        // The temporary now lives under its final name; clearing the entry tells the destructor
        // that nothing is left to remove.
        tmp.clear();
    }
    return true;
}

// Which files count as oldest is decided by name order alone, so names must sort by age after the
// prefix. A negative keep is treated as zero and removes every match.
void PruneBackups(const std::string& folder, const std::string& prefix, int keep) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // With the error code a missing folder yields an empty listing instead of an exception. rfind
    // at position 0 tests whether the name begins with the prefix.
    for (auto& f : std::filesystem::directory_iterator(folder, ec))
        if (f.is_regular_file() && f.path().filename().string().rfind(prefix, 0) == 0) found.push_back(f.path());
    std::sort(found.begin(), found.end());
    // With five files and keep 3, indexes 0 and 1 are removed, as 2 + 3 is no longer below 5.
    // Adding rather than subtracting avoids an unsigned wrap-around when there are fewer files
    // than keep.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 0)) < found.size(); ++i)
        std::filesystem::remove(found[i], ec);
}

}  // namespace drovemere
