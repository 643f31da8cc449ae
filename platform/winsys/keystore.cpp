// Key store in place of the Windows registry. Each hive is a JSON file under
// the key-store folder; a change reads the file under an exclusive lock,
// edits it in memory and renames a private temporary file over it.
#include "platform/winsys/keystore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/winsys/file_lock.h"
#include "platform/winsys/log.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/text.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace winsys {

namespace {

struct HiveInfo {
    Hive hive;
    const char* name;
    const char* shortName;
};

constexpr std::array<HiveInfo, 7> kHives{{
    {Hive::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {Hive::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {Hive::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {Hive::Users, "HKEY_USERS", "HKU"},
    {Hive::PerformanceData, "HKEY_PERFORMANCE_DATA", "HKPD"},
    {Hive::CurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
    {Hive::DynData, "HKEY_DYN_DATA", "HKDD"},
}};

// In-memory form of a hive. Children and values are keyed by their lower-case
// name; each keeps the spelling it was created with.
struct Node {
    std::string name;
    std::map<std::string, std::unique_ptr<Node>> keys;
    std::map<std::string, std::pair<std::string, RegValue>> values;
};

std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    for (auto& p : Split(path, '\\', false)) {
        if (!p.empty()) parts.push_back(p);
    }
    return parts;
}

Node* FindNode(Node& root, const std::vector<std::string>& parts) {
    Node* n = &root;
    for (const auto& p : parts) {
        auto it = n->keys.find(AsciiLower(p));
        if (it == n->keys.end()) return nullptr;
        n = it->second.get();
    }
    return n;
}

Node* MakeNode(Node& root, const std::vector<std::string>& parts) {
    Node* n = &root;
    for (const auto& p : parts) {
        auto& slot = n->keys[AsciiLower(p)];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->name = p;
        }
        n = slot.get();
    }
    return n;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

bool FromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2) return false;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = val(hex[i]), lo = val(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

json NodeToJson(const Node& n) {
    json keys = json::object();
    for (const auto& [_, child] : n.keys) keys[child->name] = NodeToJson(*child);
    json values = json::object();
    for (const auto& [_, nv] : n.values) {
        const auto& [name, v] = nv;
        json jv;
        switch (v.type) {
            case RegValueType::String: jv = {{"type", "string"}, {"data", v.text}}; break;
            case RegValueType::Integer: jv = {{"type", "integer"}, {"data", v.number}}; break;
            case RegValueType::Binary: jv = {{"type", "binary"}, {"data", ToHex(v.bytes)}}; break;
            case RegValueType::None: continue;
        }
        values[name] = std::move(jv);
    }
    return json{{"keys", std::move(keys)}, {"values", std::move(values)}};
}

// Throws on a malformed tree; the caller treats the whole file as damaged.
void NodeFromJson(const json& j, Node& n) {
    if (!j.is_object()) throw std::runtime_error("key is not an object");
    if (auto it = j.find("keys"); it != j.end()) {
        for (const auto& [name, child] : it->items()) {
            auto node = std::make_unique<Node>();
            node->name = name;
            NodeFromJson(child, *node);
            n.keys[AsciiLower(name)] = std::move(node);
        }
    }
    if (auto it = j.find("values"); it != j.end()) {
        for (const auto& [name, jv] : it->items()) {
            RegValue v;
            const std::string type = jv.at("type").get<std::string>();
            const json& data = jv.at("data");
            if (type == "string") {
                v.type = RegValueType::String;
                v.text = data.get<std::string>();
            } else if (type == "integer") {
                v.type = RegValueType::Integer;
                v.number = data.get<int64_t>();
            } else if (type == "binary") {
                v.type = RegValueType::Binary;
                if (!FromHex(data.get<std::string>(), v.bytes)) throw std::runtime_error("bad binary data");
            } else {
                throw std::runtime_error("unknown value type");
            }
            n.values[AsciiLower(name)] = {name, std::move(v)};
        }
    }
}

// Serialises access to one hive: a mutex for this process's threads and an
// flock on a lock file beside the hive for other processes.
std::mutex& HiveMutex(Hive hive) {
    static std::array<std::mutex, kHives.size()> mutexes;
    return mutexes[static_cast<size_t>(hive)];
}

class HiveLock {
public:
    HiveLock(Hive hive, bool exclusive) : guard_(HiveMutex(hive)), file_(LockFileOf(hive), exclusive) {}
    bool ok() const { return file_.ok(); }

private:
    static std::string LockFileOf(Hive hive) {
        const std::string file = KeyStoreFile(hive);
        return file.empty() ? file : file + ".lock";
    }
    std::lock_guard<std::mutex> guard_;
    FileLock file_;
};

enum class LoadResult { Ok, Missing, Damaged, Unreadable };

LoadResult LoadHive(Hive hive, Node& root) {
    const std::string file = KeyStoreFile(hive);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return LoadResult::Unreadable;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    try {
        json j = json::parse(bytes);
        NodeFromJson(j.at("root"), root);
    } catch (const std::exception&) {
        root = Node{};
        return LoadResult::Damaged;
    }
    return LoadResult::Ok;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SaveHive(Hive hive, const Node& root) {
    const std::string file = KeyStoreFile(hive);
    json j{{"format", 1}, {"hive", HiveName(hive)}, {"root", NodeToJson(root)}};
    // Texts that are not valid UTF-8 are stored with replacement characters
    // rather than failing the whole hive.
    const std::string bytes = j.dump(1, ' ', false, json::error_handler_t::replace);
    std::string tmp;
    int fd = CreateTemporaryBeside(file, tmp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool EnsureFolder() {
    const std::string folder = KeyStoreFolder();
    if (folder.empty()) return false;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(fs::path(folder).parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (!fs::is_directory(folder, ec)) return false;
    }
    // Temporaries of a writer killed in an earlier run hold a whole hive.
    RemoveStaleTemporariesOnce(folder);
    return true;
}

// Runs a read-only visitor over the hive. Returns the visitor's result, or
// `missing` when the hive cannot be read.
template <class R>
R ReadHive(Hive hive, R missing, const std::function<R(Node&)>& visit) {
    const std::string folder = KeyStoreFolder();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return missing;
    RemoveStaleTemporariesOnce(folder);
    HiveLock lock(hive, false);
    if (!lock.ok()) return missing;
    Node root;
    LoadResult r = LoadHive(hive, root);
    if (r == LoadResult::Unreadable) return missing;
    return visit(root);
}

// Runs an editing visitor; saves when it answers true.
bool EditHive(Hive hive, const std::function<bool(Node&)>& edit) {
    if (!EnsureFolder()) {
        const std::string folder = KeyStoreFolder();
        LogFailure("KeyStore", "Write",
                   folder.empty() ? std::string("no home folder and no private runtime folder for the key store")
                                  : "cannot create the key-store folder " + folder);
        return false;
    }
    HiveLock lock(hive, true);
    if (!lock.ok()) {
        LogFailure("KeyStore", "Write", "cannot lock " + KeyStoreFile(hive));
        return false;
    }
    Node root;
    LoadResult r = LoadHive(hive, root);
    if (r == LoadResult::Unreadable) {
        LogFailure("KeyStore", "Write", "cannot read " + KeyStoreFile(hive));
        return false;
    }
    if (r == LoadResult::Damaged) {
        // Keep the damaged file for inspection rather than writing over it.
        const std::string file = KeyStoreFile(hive);
        const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        const std::string aside = file + ".damaged." + std::to_string(stamp);
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            LogFailure("KeyStore", "Write", "damaged hive file cannot be moved aside: " + file);
            return false;
        }
        LogFailure("KeyStore", "Write", "damaged hive file moved aside to " + aside);
    }
    if (!edit(root)) return false;
    if (!SaveHive(hive, root)) {
        LogFailure("KeyStore", "Write", "cannot write " + KeyStoreFile(hive));
        return false;
    }
    return true;
}

std::vector<std::string> SortedNames(std::vector<std::pair<std::string, std::string>> lowerAndName) {
    std::sort(lowerAndName.begin(), lowerAndName.end());
    std::vector<std::string> out;
    out.reserve(lowerAndName.size());
    for (auto& p : lowerAndName) out.push_back(std::move(p.second));
    return out;
}

}  // namespace

bool HiveFromName(std::string_view name, Hive& out) {
    for (const auto& h : kHives) {
        if (SameText(name, h.name) || SameText(name, h.shortName)) {
            out = h.hive;
            return true;
        }
    }
    return false;
}

std::string HiveName(Hive hive) { return kHives[static_cast<size_t>(hive)].name; }

std::string KeyStoreFolder() {
    if (const char* dir = std::getenv("CORVANE_REGISTRY_DIR"); dir && *dir) return dir;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.corvane/registry";
    // No home folder: only the checked private folder will do; a shared
    // folder such as /tmp could hold another user's plant.
    const std::string runtime = RuntimeFolder();
    return runtime.empty() ? std::string() : runtime + "/registry";
}

std::string KeyStoreFile(Hive hive) {
    const std::string folder = KeyStoreFolder();
    return folder.empty() ? std::string() : folder + "/" + HiveName(hive) + ".json";
}

namespace keystore {

bool KeyExists(Hive hive, std::string_view keyPath) {
    auto parts = SplitKeyPath(keyPath);
    return ReadHive<bool>(hive, false, [&](Node& root) { return FindNode(root, parts) != nullptr; });
}

bool CreateKey(Hive hive, std::string_view keyPath) {
    auto parts = SplitKeyPath(keyPath);
    if (KeyExists(hive, keyPath)) return true;
    return EditHive(hive, [&](Node& root) {
        MakeNode(root, parts);
        return true;
    });
}

bool DeleteKey(Hive hive, std::string_view keyPath) {
    auto parts = SplitKeyPath(keyPath);
    if (parts.empty()) return false;
    if (!KeyExists(hive, keyPath)) return false;
    const std::string last = AsciiLower(parts.back());
    parts.pop_back();
    return EditHive(hive, [&](Node& root) {
        Node* parent = FindNode(root, parts);
        return parent && parent->keys.erase(last) > 0;
    });
}

bool ValueExists(Hive hive, std::string_view keyPath, std::string_view name) {
    return ReadValue(hive, keyPath, name).has_value();
}

std::optional<RegValue> ReadValue(Hive hive, std::string_view keyPath, std::string_view name) {
    auto parts = SplitKeyPath(keyPath);
    const std::string lower = AsciiLower(name);
    return ReadHive<std::optional<RegValue>>(hive, std::nullopt, [&](Node& root) -> std::optional<RegValue> {
        Node* n = FindNode(root, parts);
        if (!n) return std::nullopt;
        auto it = n->values.find(lower);
        if (it == n->values.end()) return std::nullopt;
        return it->second.second;
    });
}

bool WriteValue(Hive hive, std::string_view keyPath, std::string_view name, const RegValue& value, bool create) {
    if (value.type == RegValueType::None) return false;
    auto parts = SplitKeyPath(keyPath);
    const std::string lower = AsciiLower(name);
    return EditHive(hive, [&](Node& root) {
        Node* n = create ? MakeNode(root, parts) : FindNode(root, parts);
        if (!n) return false;
        auto it = n->values.find(lower);
        // An existing value keeps the spelling of its name, as the registry does.
        std::string keepName = it != n->values.end() ? it->second.first : std::string(name);
        n->values[lower] = {std::move(keepName), value};
        return true;
    });
}

bool DeleteValue(Hive hive, std::string_view keyPath, std::string_view name) {
    if (!ValueExists(hive, keyPath, name)) return false;
    auto parts = SplitKeyPath(keyPath);
    const std::string lower = AsciiLower(name);
    return EditHive(hive, [&](Node& root) {
        Node* n = FindNode(root, parts);
        return n && n->values.erase(lower) > 0;
    });
}

std::vector<std::string> KeyNames(Hive hive, std::string_view keyPath) {
    auto parts = SplitKeyPath(keyPath);
    using V = std::vector<std::string>;
    return ReadHive<V>(hive, {}, [&](Node& root) -> V {
        Node* n = FindNode(root, parts);
        if (!n) return {};
        std::vector<std::pair<std::string, std::string>> names;
        for (const auto& [lower, child] : n->keys) names.emplace_back(lower, child->name);
        return SortedNames(std::move(names));
    });
}

std::vector<std::string> ValueNames(Hive hive, std::string_view keyPath) {
    auto parts = SplitKeyPath(keyPath);
    using V = std::vector<std::string>;
    return ReadHive<V>(hive, {}, [&](Node& root) -> V {
        Node* n = FindNode(root, parts);
        if (!n) return {};
        std::vector<std::pair<std::string, std::string>> names;
        for (const auto& [lower, nv] : n->values) names.emplace_back(lower, nv.first);
        return SortedNames(std::move(names));
    });
}

std::optional<std::string> ReadString(Hive hive, std::string_view keyPath, std::string_view name) {
    auto v = ReadValue(hive, keyPath, name);
    if (!v || v->type != RegValueType::String) return std::nullopt;
    return v->text;
}

std::optional<int64_t> ReadInteger(Hive hive, std::string_view keyPath, std::string_view name) {
    auto v = ReadValue(hive, keyPath, name);
    if (!v || v->type != RegValueType::Integer) return std::nullopt;
    return v->number;
}

std::optional<std::string> ReadBinary(Hive hive, std::string_view keyPath, std::string_view name) {
    auto v = ReadValue(hive, keyPath, name);
    if (!v || v->type != RegValueType::Binary) return std::nullopt;
    return v->bytes;
}

bool WriteString(Hive hive, std::string_view keyPath, std::string_view name, std::string_view text) {
    RegValue v;
    v.type = RegValueType::String;
    v.text = std::string(text);
    return WriteValue(hive, keyPath, name, v);
}

bool WriteInteger(Hive hive, std::string_view keyPath, std::string_view name, int64_t number) {
    RegValue v;
    v.type = RegValueType::Integer;
    v.number = number;
    return WriteValue(hive, keyPath, name, v);
}

bool WriteBinary(Hive hive, std::string_view keyPath, std::string_view name, std::string_view bytes) {
    RegValue v;
    v.type = RegValueType::Binary;
    v.bytes = std::string(bytes);
    return WriteValue(hive, keyPath, name, v);
}

}  // namespace keystore

// ---- RegistryKey ----

std::string RegistryKey::Resolve(std::string_view path) const {
    if (!path.empty() && path.front() == '\\') return std::string(path.substr(1));
    if (!open_ || current_.empty()) return std::string(path);
    if (path.empty()) return current_;
    return current_ + "\\" + std::string(path);
}

bool RegistryKey::OpenKey(std::string_view path, bool canCreate) {
    std::string full = Resolve(path);
    bool ok = canCreate ? keystore::CreateKey(root_, full) : keystore::KeyExists(root_, full);
    if (!ok) return false;
    std::string norm;
    for (const auto& p : SplitKeyPath(full)) norm += (norm.empty() ? "" : "\\") + p;
    current_ = norm;
    open_ = true;
    readOnly_ = false;
    return true;
}

bool RegistryKey::OpenKeyReadOnly(std::string_view path) {
    if (!OpenKey(path, false)) return false;
    readOnly_ = true;
    return true;
}

bool RegistryKey::KeyExists(std::string_view path) const { return keystore::KeyExists(root_, Resolve(path)); }

bool RegistryKey::DeleteKey(std::string_view path) {
    if (readOnly_) return false;
    return keystore::DeleteKey(root_, Resolve(path));
}

bool RegistryKey::ValueExists(std::string_view name) const {
    return open_ && keystore::ValueExists(root_, current_, name);
}

bool RegistryKey::DeleteValue(std::string_view name) {
    return CanWrite() && keystore::DeleteValue(root_, current_, name);
}

std::vector<std::string> RegistryKey::GetKeyNames() const {
    return open_ ? keystore::KeyNames(root_, current_) : std::vector<std::string>{};
}

std::vector<std::string> RegistryKey::GetValueNames() const {
    return open_ ? keystore::ValueNames(root_, current_) : std::vector<std::string>{};
}

RegValueType RegistryKey::GetDataType(std::string_view name) const {
    if (!open_) return RegValueType::None;
    auto v = keystore::ReadValue(root_, current_, name);
    return v ? v->type : RegValueType::None;
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const {
    if (!open_) return std::nullopt;
    return keystore::ReadString(root_, current_, name);
}

std::optional<int64_t> RegistryKey::ReadInteger(std::string_view name) const {
    if (!open_) return std::nullopt;
    return keystore::ReadInteger(root_, current_, name);
}

std::optional<std::string> RegistryKey::ReadBinaryData(std::string_view name) const {
    if (!open_) return std::nullopt;
    return keystore::ReadBinary(root_, current_, name);
}

// Writes go to the open key only: a key deleted by another process since it
// was opened is not brought back, as writing through a stale handle fails.
namespace {
bool WriteOpen(Hive root, const std::string& key, std::string_view name, RegValue v) {
    return keystore::WriteValue(root, key, name, v, false);
}
}  // namespace

bool RegistryKey::WriteString(std::string_view name, std::string_view text) {
    RegValue v;
    v.type = RegValueType::String;
    v.text = std::string(text);
    return CanWrite() && WriteOpen(root_, current_, name, std::move(v));
}

bool RegistryKey::WriteInteger(std::string_view name, int64_t number) {
    RegValue v;
    v.type = RegValueType::Integer;
    v.number = number;
    return CanWrite() && WriteOpen(root_, current_, name, std::move(v));
}

bool RegistryKey::WriteBinaryData(std::string_view name, std::string_view bytes) {
    RegValue v;
    v.type = RegValueType::Binary;
    v.bytes = std::string(bytes);
    return CanWrite() && WriteOpen(root_, current_, name, std::move(v));
}

}  // namespace winsys
