// The guard library's package store: installation packages kept on the device
// (Tavrin/Apps/ of the device folder) so that a portal running from it can
// install a sub-application without downloading it again. Packages are copied
// in under a name of our own; Tavrin/Apps/Apps.json lists them.
#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/tavrindev/tavrin_folder.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace {

namespace fs = std::filesystem;
using portal::tavrin::kAppPackageBufferBytes;

std::string AppStoreText(const void* buffer) {
    if (!buffer) return {};
    const char* p = static_cast<const char*>(buffer);
    size_t n = 0;
    while (n < kAppPackageBufferBytes - 1 && p[n]) ++n;
    return std::string(p, n);
}

std::string AppStoreFolder() {
    std::string dev = tavrindev::DeviceFolder();
    return dev.empty() ? std::string() : dev + "Tavrin/Apps/";
}

// A product code names a file of the store: letters, digits, "-", "_" and
// "." only, never a path.
bool AppStoreIdValid(const std::string& id) {
    if (id.empty() || id.size() > 64 || id == "." || id == "..") return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

// The store's file name of a package: the product code and the package's own
// extension when that is a plain one.
std::string AppStoreFileName(const std::string& id, const std::string& source) {
    std::string ext = fs::path(source).extension().string();
    bool plain = ext.size() >= 2 && ext.size() <= 10;
    for (size_t i = 1; plain && i < ext.size(); ++i) plain = std::isalnum(static_cast<unsigned char>(ext[i])) != 0;
    return id + (plain ? ext : std::string(".pkg"));
}

std::string AppStoreMd5(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) EVP_DigestUpdate(ctx, buf, n);
    const bool readOk = !std::ferror(f);
    std::fclose(f);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx, md, &len);
    EVP_MD_CTX_free(ctx);
    if (!readOk) return {};
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

// The store's list; false when the file exists but cannot be read as one
// (it is then never rewritten).
bool AppStoreLoad(const std::string& folder, nlohmann::json& list) {
    const std::string file = folder + "Apps.json";
    list = nlohmann::json::array();
    if (!winsys::FileExists(file)) return true;
    std::string text;
    if (!winsys::ReadFileBytes(file, text)) return false;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("apps") || !doc["apps"].is_array()) return false;
    list = doc["apps"];
    return true;
}

long AppStoreFind(const nlohmann::json& list, const std::string& id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && winsys::SameText(list[i].value("AppId", ""), id)) return static_cast<long>(i);
    return -1;
}

int AppStoreFail(void* buffer, const std::string& message, int code) {
    tavrindev::PutReply(buffer, kAppPackageBufferBytes, portal::SetFuncParamsValue("", "ResultMsgStr", message));
    return code;
}

}  // namespace

// 1 with AppPath, AppVersion and MD5 when the store holds the product's
// package (and its file is still there), 0 when not, -1 without a device.
CORVANE_EXPORT int TavrinExistApp(void* appId, void*, void* buffer) {
    const std::string folder = AppStoreFolder();
    if (folder.empty()) return AppStoreFail(buffer, "未检测到Tavrin设备", -1);
    const std::string id = appId ? std::string(static_cast<const char*>(appId)) : std::string();
    nlohmann::json list;
    long at = AppStoreIdValid(id) && AppStoreLoad(folder, list) ? AppStoreFind(list, id) : -1;
    const std::string name = at < 0 ? std::string() : list[static_cast<size_t>(at)].value("AppPath", "");
    std::error_code ec;
    if (name.empty() || name.find('/') != std::string::npos || !fs::is_regular_file(folder + name, ec)) {
        tavrindev::PutReply(buffer, kAppPackageBufferBytes, "");
        return 0;
    }
    const auto& item = list[static_cast<size_t>(at)];
    std::string reply = portal::SetFuncParamsValue("", "AppPath", folder + name);
    reply = portal::SetFuncParamsValue(reply, "AppVersion", item.value("AppVersion", ""));
    reply = portal::SetFuncParamsValue(reply, "MD5", item.value("MD5", ""));
    return tavrindev::PutReply(buffer, kAppPackageBufferBytes, reply) ? 1 : 0;
}

// Copies the package AppPath (a file; it stays where it is) into the store
// for AppId with AppVersion and its MD5; 0 when stored.
CORVANE_EXPORT int TavrinAddApp(void*, void*, void*, void* buffer) {
    const std::string folder = AppStoreFolder();
    if (folder.empty()) return AppStoreFail(buffer, "未检测到Tavrin设备", -1);
    const std::string params = AppStoreText(buffer);
    const std::string id = portal::GetFuncParamsValue(params, "AppId");
    const std::string version = portal::GetFuncParamsValue(params, "AppVersion");
    const std::string source = portal::GetFuncParamsValue(params, "AppPath");
    if (!AppStoreIdValid(id)) return AppStoreFail(buffer, "产品编码无效", -2);
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(fs::symlink_status(source, ec)))
        return AppStoreFail(buffer, "安装包[" + source + "]不是文件", -3);
    nlohmann::json list;
    if (!AppStoreLoad(folder, list)) return AppStoreFail(buffer, "设备应用列表无法读取", -5);
    if (!winsys::ForceDirectories(folder)) return AppStoreFail(buffer, "设备应用目录无法创建", -4);
    const std::string name = AppStoreFileName(id, source);
    const std::string target = folder + name;
    const std::string partial = target + ".part";
    // Copied beside its place first: a failed copy never replaces the package held.
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    const std::string md5 = ec ? std::string() : AppStoreMd5(partial);
    if (md5.empty() || (fs::rename(partial, target, ec), ec)) {
        fs::remove(partial, ec);
        return AppStoreFail(buffer, "安装包[" + source + "]复制到设备失败", -4);
    }
    nlohmann::json item = {{"AppId", id}, {"AppVersion", version}, {"MD5", md5}, {"AppPath", name}};
    long at = AppStoreFind(list, id);
    if (at >= 0) {
        const std::string old = list[static_cast<size_t>(at)].value("AppPath", "");
        if (!old.empty() && old != name && old.find('/') == std::string::npos) fs::remove(folder + old, ec);
        list[static_cast<size_t>(at)] = item;
    } else {
        list.push_back(item);
    }
    nlohmann::json doc;
    doc["apps"] = list;
    if (!winsys::WriteFileAtomic(folder + "Apps.json", doc.dump(1))) return AppStoreFail(buffer, "设备应用列表写入失败", -5);
    return 0;
}
