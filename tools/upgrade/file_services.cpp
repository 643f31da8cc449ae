// Upcrane's file services on libarchive, the file system and OpenSSL.
#include "tools/upgrade/file_services.h"

#include <archive.h>
#include <archive_entry.h>
#include <fnmatch.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/winsys/paths.h"

namespace fs = std::filesystem;

namespace upcrane {
namespace {

struct ReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
using ReadPtr = std::unique_ptr<archive, ReadDeleter>;
using WritePtr = std::unique_ptr<archive, WriteDeleter>;

ReadPtr OpenReader(const std::string& file, ArchiveKind kind) {
    ReadPtr a(archive_read_new());
    if (kind == ArchiveKind::Zip) archive_read_support_format_zip(a.get());
    if (kind == ArchiveKind::Rar) {
        archive_read_support_format_rar(a.get());
        archive_read_support_format_rar5(a.get());
    }
    if (kind == ArchiveKind::SevenZip) archive_read_support_format_7zip(a.get());
    if (archive_read_open_filename(a.get(), file.c_str(), 1 << 16) != ARCHIVE_OK) return nullptr;
    return a;
}

// An entry that would land outside the target folder, or a link that could
// lead a later entry there.
bool UnsafeEntry(archive_entry* e) {
    const char* p = archive_entry_pathname(e);
    if (!p || !*p) return true;
    std::string name = p;
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name[0] == '/' || (name.size() > 1 && name[1] == ':')) return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    if (archive_entry_symlink(e) || archive_entry_hardlink(e)) return true;
    auto type = archive_entry_filetype(e);
    return type != AE_IFREG && type != AE_IFDIR;
}

std::string ArchiveError(archive* a) {
    const char* s = archive_error_string(a);
    return s ? s : "archive error";
}

bool MatchesMask(const fs::path& path, const std::vector<std::string>& masks) {
    std::string last = path.filename().string();
    for (const auto& m : masks)
        if (fnmatch(m.c_str(), last.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

}  // namespace

ArchiveKind ArchiveKindOfFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[2] = {0, 0};
    if (!in.read(head, 2)) return ArchiveKind::Unknown;
    if (head[0] == 'P' && head[1] == 'K') return ArchiveKind::Zip;
    if (head[0] == 'R' && head[1] == 'a') return ArchiveKind::Rar;
    if (head[0] == '7' && head[1] == 'z') return ArchiveKind::SevenZip;
    return ArchiveKind::Unknown;
}

bool ExtractCompressFile(const std::string& archiveFile, const std::string& dest, std::string& error,
                         const std::function<void()>& pump) {
    if (!fs::is_regular_file(archiveFile)) {
        error = "ExtractCompressFile Failed. Cannot Find the src File[" + archiveFile + "]";
        return false;
    }
    ArchiveKind kind = ArchiveKindOfFile(archiveFile);
    if (kind == ArchiveKind::Unknown) {
        error = "ExtractCompressFile Failed. 未知的压缩文件类型[" + archiveFile + "]";
        return false;
    }
    auto fail = [&](const std::string& why) {
        error = "ExtractCompressFile Failed.[src:" + archiveFile + ",dest:" + dest + "] err:" + why;
        return false;
    };
    // First pass: every entry is read and checked before anything is written.
    {
        ReadPtr r = OpenReader(archiveFile, kind);
        if (!r) return fail("压缩文件无法打开");
        archive_entry* e = nullptr;
        int rc;
        while ((rc = archive_read_next_header(r.get(), &e)) == ARCHIVE_OK) {
            if (UnsafeEntry(e))
                return fail(std::string("压缩文件条目【") + (archive_entry_pathname(e) ? archive_entry_pathname(e) : "") +
                            "】不能解压到目标文件夹内");
            if (archive_read_data_skip(r.get()) != ARCHIVE_OK) return fail(ArchiveError(r.get()));
        }
        if (rc != ARCHIVE_EOF) return fail(ArchiveError(r.get()));
    }
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (!fs::is_directory(dest)) return fail("目标文件夹无法创建");
    ReadPtr r = OpenReader(archiveFile, kind);
    if (!r) return fail("压缩文件无法打开");
    WritePtr w(archive_write_disk_new());
    // Entries are written under the target folder's own (absolute) path; the
    // writer still refuses ".." and paths through links.
    archive_write_disk_set_options(w.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    std::string base = winsys::JoinPath(dest, "");
    if (base.back() != '/') base += '/';
    archive_entry* e = nullptr;
    int rc;
    while ((rc = archive_read_next_header(r.get(), &e)) == ARCHIVE_OK) {
        if (UnsafeEntry(e)) return fail("压缩文件在解压时改变");
        std::string name = archive_entry_pathname(e);
        for (char& c : name)
            if (c == '\\') c = '/';
        archive_entry_set_pathname(e, (base + name).c_str());
        archive_entry_set_perm(e, archive_entry_filetype(e) == AE_IFDIR ? 0755 : 0644);
        if (archive_write_header(w.get(), e) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
        if (archive_entry_filetype(e) == AE_IFREG) {
            const void* buf;
            size_t size;
            la_int64_t offset;
            int drc;
            while ((drc = archive_read_data_block(r.get(), &buf, &size, &offset)) == ARCHIVE_OK) {
                if (archive_write_data_block(w.get(), buf, size, offset) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
                if (pump) pump();
            }
            if (drc != ARCHIVE_EOF) return fail(ArchiveError(r.get()));
        }
        if (archive_write_finish_entry(w.get()) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
    }
    if (rc != ARCHIVE_EOF) return fail(ArchiveError(r.get()));
    if (archive_write_close(w.get()) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
    return true;
}

bool CreateSevenZipArchive(const std::string& folder, const std::string& archiveFile, std::string& error,
                           const std::function<void()>& pump) {
    if (!fs::is_directory(folder)) {
        error = "文件夹【" + folder + "】不存在";
        return false;
    }
    std::string temp = archiveFile + ".part";
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(temp, ec);
        error = why;
        return false;
    };
    {
        WritePtr w(archive_write_new());
        if (archive_write_set_format_7zip(w.get()) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
        if (archive_write_open_filename(w.get(), temp.c_str()) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path& p = it->path();
            std::string rel = fs::relative(p, folder).generic_string();
            bool dir = it->is_directory(ec) && !it->is_symlink(ec);
            bool file = it->is_regular_file(ec) && !it->is_symlink(ec);
            if (!dir && !file) continue;
            std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
            archive_entry_set_pathname(e.get(), rel.c_str());
            archive_entry_set_filetype(e.get(), dir ? AE_IFDIR : AE_IFREG);
            archive_entry_set_perm(e.get(), dir ? 0755 : 0644);
            std::string bytes;
            if (file) {
                std::ifstream in(p, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
                if (!in.good() && !in.eof()) return fail("文件【" + p.string() + "】无法读取");
                archive_entry_set_size(e.get(), static_cast<la_int64_t>(bytes.size()));
            }
            if (archive_write_header(w.get(), e.get()) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
            constexpr size_t kPiece = 1 << 20;
            for (size_t at = 0; file && at < bytes.size(); at += kPiece) {
                size_t n = std::min(kPiece, bytes.size() - at);
                if (archive_write_data(w.get(), bytes.data() + at, n) != static_cast<la_ssize_t>(n))
                    return fail(ArchiveError(w.get()));
                if (pump) pump();
            }
        }
        if (ec) return fail("文件夹【" + folder + "】无法读取：" + ec.message());
        if (archive_write_close(w.get()) != ARCHIVE_OK) return fail(ArchiveError(w.get()));
    }
    std::error_code ec;
    fs::rename(temp, archiveFile, ec);
    if (ec) return fail(ec.message());
    return true;
}

bool CopyDir(const std::string& src, const std::string& dst, const std::vector<std::string>& fileMasks,
             const std::vector<std::string>& folderMasks) {
    if (src.empty() && dst.empty()) return false;
    std::error_code ec;
    fs::create_directories(src, ec);
    fs::create_directories(dst, ec);
    if (!fs::is_directory(src) || !fs::is_directory(dst)) return false;
    std::vector<fs::path> folders;
    for (auto it = fs::directory_iterator(src, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        fs::path target = fs::path(dst) / it->path().filename();
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            if (!MatchesMask(target, folderMasks)) folders.push_back(it->path());
            continue;
        }
        if (!it->is_regular_file(ec) || MatchesMask(target, fileMasks)) continue;
        if (fs::exists(target, ec)) fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                                                    fs::perm_options::add, ec);
        std::error_code cec;
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, cec);
        if (cec) return false;
    }
    if (ec) return false;
    for (const auto& f : folders)
        if (!CopyDir(f.string(), (fs::path(dst) / f.filename()).string(), fileMasks, folderMasks)) return false;
    return true;
}

bool CopyDirInThread(const std::string& src, const std::string& dst, const std::vector<std::string>& fileMasks,
                     const std::vector<std::string>& folderMasks, const std::function<void()>& pump) {
    std::atomic<bool> done{false};
    bool result = false;
    std::thread worker([&] {
        result = CopyDir(src, dst, fileMasks, folderMasks);
        done = true;
    });
    while (!done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pump) pump();
    }
    worker.join();
    return result;
}

bool SaveTextToFile(const std::string& file, const std::string& text) {
    if (text.empty()) return false;
    std::string folder = winsys::ExtractFileDir(file);
    if (!folder.empty() && !winsys::ForceDirectories(folder)) return false;
    return winsys::WriteFileAtomic(file, text);
}

std::string Md5FileHex(const std::string& file) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    std::ifstream in(file, std::ios::binary);
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buf, static_cast<size_t>(in.gcount()));
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &n);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

}  // namespace upcrane
