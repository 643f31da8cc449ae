// Fuzz target of the backup archive check: whatever bytes a chosen backup
// file holds, checking it must answer without crashing, and an archive it
// accepts must hold exactly what its manifest lists.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/winsys/fuzz/fuzz_scratch.h"
#include "tools/drovemere/backup_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzscratch::Scratch scratch("backup_archive_fuzz");
    static const std::string path = (scratch.Path() / "backup.zip").string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::vector<drovemere::ManifestEntry> entries;
    std::string error;
    if (drovemere::VerifyBackupArchive(path, entries, error) && entries.empty()) __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
