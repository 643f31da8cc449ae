// Backup archives of database files: a zip holding the files and a manifest
// of their names, sizes and SHA-256 digests, written by way of a temporary
// renamed over the target, checked in full before a restore, and restored
// through temporaries beside the live files that are each checked before
// any is renamed over its live file.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace drovemere {

inline constexpr const char* kManifestName = "manifest.json";
// The most an entry may really hold (what it declares is not trusted), and
// the most the manifest may.
inline constexpr int64_t kMaxEntryBytes = int64_t(8) << 30;
inline constexpr int64_t kMaxManifestBytes = int64_t(1) << 20;

struct ManifestEntry {
    std::string name;
    int64_t size = 0;
    std::string sha256;  // lower-case hex
};

// Zips the files (each under its file name) with the manifest into target.
// False with the reason; the previous target then stays as it was.
bool WriteBackupArchive(const std::vector<std::string>& files, const std::string& target, std::string& error);

// Checks an archive: every entry reads whole and matches the manifest's
// size and digest, and the manifest names every data entry. An archive
// without manifest (the portal's own exit backup) is accepted when it holds
// exactly one entry that reads whole. Answers the entries.
bool VerifyBackupArchive(const std::string& archive, std::vector<ManifestEntry>& entries, std::string& error);

// The check of one extracted entry (a private temporary beside its live
// file) before anything is replaced: false with the reason.
using ExtractedCheck =
    std::function<bool(const std::string& destination, const std::string& extracted, std::string& why)>;

// Verifies, then replaces each destination (entry name -> live file) with
// the entry of that name. Every named entry must be in the archive. Each
// entry is extracted beside its live file and, with a check, checked; only
// when all passed are they renamed over the live files. Nothing is
// replaced when a check fails, and no temporary stays.
bool RestoreBackupArchive(const std::string& archive, const std::map<std::string, std::string>& destinations,
                          std::string& error, const ExtractedCheck& check = {});

// Removes the oldest files of the folder whose names start with prefix,
// keeping the newest `keep` (by name, whose time stamp sorts by time).
void PruneBackups(const std::string& folder, const std::string& prefix, int keep);

}  // namespace drovemere
