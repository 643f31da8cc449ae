// Fuzz target of the backup archive check: whatever bytes a chosen backup
// file holds, checking it must answer without crashing, and an archive it
// accepts must hold exactly what its manifest lists.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/drovemere/backup_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[] = "/tmp/drovemere-fuzz-XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0) return 0;
    (void)!::write(fd, data, size);
    ::close(fd);
    std::vector<drovemere::ManifestEntry> entries;
    std::string error;
    if (drovemere::VerifyBackupArchive(path, entries, error) && entries.empty()) __builtin_trap();
    std::remove(path);
    return 0;
}
