// libFuzzer target: any bytes taken as a workbook must be read or refused
// with a message, within the reader's limits, never crash it. The input is
// handed over as a file in memory (the reader opens files by name).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sheetkit/cell_table.h"
#include "platform/sheetkit/workbook_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("xlsx_read_fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    svc::Ref<sheetkit::CellTable> table(new sheetkit::CellTable());
    std::string error;
    bool ok = sheetkit::ReadWorkbook(path, *table, error);
    if (ok == !error.empty()) std::abort();   // a refusal always says why, a read never
    if (!ok && table->GetRowCount() != 0) std::abort();
    for (int r = 0; r < table->GetRowCount(); ++r) table->IsRowEmpty(r);
    return 0;
}
