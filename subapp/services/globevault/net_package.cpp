// Zip packages of the network exchanges through libzip.
#include "subapp/services/globevault/net_package.h"

#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/winsys/paths.h"

namespace globevault {

namespace fs = std::filesystem;

// Builds zip packages from files, unpacks received ones within a size limit, and computes file
// digests. Packing adds its entries to a libzip archive that reaches the disk on closing.
// Unpacking makes two passes: the first checks names and declared sizes through SafeEntryName and
// the limit, the second writes the files and counts the real bytes. Both clean up their target on
// failure, and the archive handle must be closed or discarded on every way out.
bool ZipNetFiles(const std::vector<std::string>& files, const std::string& dest, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        std::error_code ec;
        fs::remove(dest, ec);
        return false;
    };
    std::error_code ec;
    fs::remove(dest, ec);
    int err = 0;
    zip_t* z = zip_open(dest.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return fail("无法创建压缩文件");
    for (const auto& f : files) {
        std::string native = winsys::ToNativePath(f);
        // The source covers the whole file but is read only when the archive is closed, so the
        // files must stay in place until zip_close returns.
        zip_source_t* s = zip_source_file(z, native.c_str(), 0, -1);
        if (!s) {
            zip_discard(z);
            return fail("无法读取文件" + f);
        }
        std::string name = winsys::ExtractFileName(f);
        // Base names can collide: "a/x.json" and "b/x.json" both become "x.json", and the
        // overwrite flag lets the later file replace the earlier entry.
        if (zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0) {
            // The archive takes over the source only when the add succeeds; after a failed add it
            // must be freed here.
            zip_source_free(s);
            zip_discard(z);
            return fail("无法压缩文件" + f);
        }
    }
    if (zip_close(z) < 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded to release
        // its memory.
        zip_discard(z);
        return fail("无法写入压缩文件");
    }
    // A package of no files is still a valid (empty) zip.
    if (!fs::exists(dest)) {
        std::ofstream out(dest, std::ios::binary);
        static const char kEmpty[22] = {'P', 'K', 5, 6};
        out.write(kEmpty, sizeof kEmpty);
    }
    return true;
}

namespace {

// A stored entry name that stays inside the target folder.
bool SafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    // Refuses drive names such as "C:x", which do not begin with a slash and would pass the test
    // above.
    if (name.size() > 1 && name[1] == ':') return false;
    for (const auto& part : fs::path(name).lexically_normal())
        if (part == "..") return false;
    std::string n = name;
    // On POSIX a backslash is an ordinary character to fs::path, so "a\..\x" is one component
    // there. Turning it into a slash lets the scan below find the "..". The scan also refuses
    // "a/../b", which normalises to a harmless "b" above.
    for (char& c : n)
        if (c == '\\') c = '/';
    size_t start = 0;
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        std::string comp = n.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (comp == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

bool UnzipNetPackage(const std::string& zipFile, const std::string& folder,
                     std::vector<std::pair<std::string, std::string>>& files, std::string* error, uint64_t maxBytes) {
    files.clear();
    std::error_code ec;
    fs::path root(folder);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        files.clear();
        // The whole folder goes, including anything it held before the call, so the caller must
        // pass a folder used for this package alone.
        fs::remove_all(root, ec);
        return false;
    };
    int err = 0;
    zip_t* z = zip_open(zipFile.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) return fail("不是有效的压缩文件");
    fs::create_directories(root, ec);
    zip_int64_t n = zip_get_num_entries(z, 0);
    // Every name and the declared sizes are checked before anything is
    // written. The names belong to the archive: they are copied, since the
    // archive and its names go before the reason is given.
    std::vector<std::string> names;
    uint64_t declared = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(z, i, ZIP_FL_ENC_RAW);
        std::string name = raw ? raw : "";
        if (!raw || !SafeEntryName(name)) {
            zip_discard(z);
            return fail("压缩包中的文件名不安全：" + name);
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) declared += st.size;
        // The sum may equal maxBytes but not exceed it. Entries that declare no size add nothing
        // here and are caught by the count of written bytes.
        if (declared > maxBytes) {
            zip_discard(z);
            return fail("压缩包解压后超过" + std::to_string(maxBytes) + "字节的上限：" + name);
        }
        names.push_back(std::move(name));
    }
    // The declared sizes may lie: the bytes written are counted as well.
    uint64_t written = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        std::string name = names[static_cast<size_t>(i)];
        for (char& c : name)
            if (c == '\\') c = '/';
        fs::path target = root / name;
        // A name ending in a slash is a folder entry: it is created but not listed in files.
        if (!name.empty() && name.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        zip_file_t* f = zip_fopen_index(z, i, 0);
        if (!f) {
            zip_discard(z);
            return fail("无法读取压缩包中的文件" + name);
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        char buf[65536];
        zip_int64_t got = 0;
        bool ok = static_cast<bool>(out);
        bool tooLong = false;
        while (ok && (got = zip_fread(f, buf, sizeof buf)) > 0) {
            // Counting comes before writing, so no more than maxBytes reach the disk. With a limit
            // of 100000 and two full reads, the second makes 131072 and stops the loop with 65536
            // bytes written.
            written += static_cast<uint64_t>(got);
            if (written > maxBytes) {
                tooLong = true;
                break;
            }
            out.write(buf, got);
            ok = static_cast<bool>(out);
        }
        // A negative count is a read error, such as damaged data, and must not pass for the end of
        // the entry, which is 0.
        if (got < 0) ok = false;
        zip_fclose(f);
        out.close();
        if (tooLong) {
            zip_discard(z);
            return fail("压缩包解压后超过" + std::to_string(maxBytes) + "字节的上限：" + name);
        }
        if (!ok) {
            zip_discard(z);
            return fail("无法解压文件" + name);
        }
        // Only the last part of the name is given, so "a/x" and "b/x" both appear as "x" and
        // differ in their full path.
        files.emplace_back(target.filename().string(), target.string());
    }
    zip_discard(z);
    return true;
}

std::string FileMD5Hex(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    // The last read usually fills only part of the buffer and sets the fail state; the gcount test
    // still digests it. A file of 100000 bytes takes reads of 65536 and 34464.
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) EVP_DigestUpdate(ctx, buf, static_cast<size_t>(in.gcount()));
    unsigned char md[16];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx, md, &len);
    EVP_MD_CTX_free(ctx);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < len; ++i) {
        s += hex[md[i] >> 4];
        s += hex[md[i] & 15];
    }
    return s;
}

}  // namespace globevault
