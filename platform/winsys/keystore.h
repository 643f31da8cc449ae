// Key store in place of the Windows registry: hives of keys ("Software\Corvane\X",
// case-insensitive, "\"-separated) holding string, integer and binary values.
// One file per hive under a private folder; every change is written atomically.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsys {

enum class Hive {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};

// "HKEY_CURRENT_USER" (or "HKCU", any letter case) → Hive; false when unknown.
bool HiveFromName(std::string_view name, Hive& out);
// "HKEY_CURRENT_USER" and so on.
std::string HiveName(Hive hive);

enum class RegValueType { None, String, Integer, Binary };

struct RegValue {
    RegValueType type = RegValueType::None;
    std::string text;    // String: UTF-8 text
    int64_t number = 0;  // Integer
    std::string bytes;   // Binary: raw bytes
};

// Folder of the hive files: CORVANE_REGISTRY_DIR when set, else
// $HOME/.corvane/registry, else "registry" in the private RuntimeFolder().
// Created (0700) on first write. Empty when there is no usable folder; every
// operation then fails.
std::string KeyStoreFolder();
// The file that holds a hive; empty without a usable folder.
std::string KeyStoreFile(Hive hive);

// Stateless operations on a key path below a hive. Paths may start with "\";
// empty components are ignored. Each call locks the hive file (threads and
// processes alike), so a value written by one call is seen by the next one
// in any process.
namespace keystore {

bool KeyExists(Hive hive, std::string_view keyPath);
// Creates the key and its parents; true when it exists afterwards.
bool CreateKey(Hive hive, std::string_view keyPath);
// Removes the key with everything below it; false when it did not exist
// or the hive root itself was named.
bool DeleteKey(Hive hive, std::string_view keyPath);

bool ValueExists(Hive hive, std::string_view keyPath, std::string_view name);
// nullopt when the key or value is missing.
std::optional<RegValue> ReadValue(Hive hive, std::string_view keyPath, std::string_view name);
// Writes the value, creating the key when `create` (else false when missing).
bool WriteValue(Hive hive, std::string_view keyPath, std::string_view name, const RegValue& value,
                bool create = true);
bool DeleteValue(Hive hive, std::string_view keyPath, std::string_view name);

// Names of the direct sub-keys / values of a key, in the letter case they
// were created with, sorted ignoring case; empty when the key is missing.
std::vector<std::string> KeyNames(Hive hive, std::string_view keyPath);
std::vector<std::string> ValueNames(Hive hive, std::string_view keyPath);

// Typed shortcuts: nullopt when the value is missing or of another type.
std::optional<std::string> ReadString(Hive hive, std::string_view keyPath, std::string_view name);
std::optional<int64_t> ReadInteger(Hive hive, std::string_view keyPath, std::string_view name);
std::optional<std::string> ReadBinary(Hive hive, std::string_view keyPath, std::string_view name);
bool WriteString(Hive hive, std::string_view keyPath, std::string_view name, std::string_view text);
bool WriteInteger(Hive hive, std::string_view keyPath, std::string_view name, int64_t number);
bool WriteBinary(Hive hive, std::string_view keyPath, std::string_view name, std::string_view bytes);

}  // namespace keystore

// An open key, in the manner of the Windows registry object: a root hive and
// a current key; relative paths are below the current key, paths starting
// with "\" are from the root.
class RegistryKey {
public:
    explicit RegistryKey(Hive root = Hive::CurrentUser) : root_(root) {}

    Hive RootKey() const { return root_; }
    void SetRootKey(Hive root) { root_ = root; CloseKey(); }
    // Opens the key, creating it when `canCreate`; false when missing.
    bool OpenKey(std::string_view path, bool canCreate);
    bool OpenKeyReadOnly(std::string_view path);
    void CloseKey() { current_.clear(); open_ = false; readOnly_ = false; }
    bool IsOpen() const { return open_; }
    // The current key path, without a leading "\".
    const std::string& CurrentPath() const { return current_; }

    bool KeyExists(std::string_view path) const;
    bool DeleteKey(std::string_view path);
    bool ValueExists(std::string_view name) const;
    bool DeleteValue(std::string_view name);
    std::vector<std::string> GetKeyNames() const;
    std::vector<std::string> GetValueNames() const;
    RegValueType GetDataType(std::string_view name) const;

    std::optional<std::string> ReadString(std::string_view name) const;
    std::optional<int64_t> ReadInteger(std::string_view name) const;
    std::optional<std::string> ReadBinaryData(std::string_view name) const;
    bool WriteString(std::string_view name, std::string_view text);
    bool WriteInteger(std::string_view name, int64_t number);
    bool WriteBinaryData(std::string_view name, std::string_view bytes);

private:
    std::string Resolve(std::string_view path) const;
    bool CanWrite() const { return open_ && !readOnly_; }

    Hive root_;
    std::string current_;
    bool open_ = false;
    bool readOnly_ = false;
};

}  // namespace winsys
