// The parent's side of the .xls reader: runs sheetkit_xls under its limits
// and decodes its cell records as they arrive, so a flood of output meets
// the table's budget instead of a growing buffer.
#include "platform/sheetkit/xls_read.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "platform/sheetkit/table_fill.h"
#include "platform/sheetkit/xls_records.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"

namespace sheetkit {

namespace {

std::mutex g_setupMutex;
std::optional<XlsReaderSetup> g_testSetup;

// The records of the reader program, fed as its output arrives.
class XlsRecordReader {
public:
    explicit XlsRecordReader(TableFill& fill) : fill_(fill) {}

    // False once the output cannot be a complete sheet.
    bool Feed(std::string_view chunk) {
        if (ended_) return !(bad_ = true);   // nothing may follow the end
        buf_.append(chunk);
        size_t pos = 0;
        while (pos < buf_.size() && !bad_) {
            size_t used = Record(pos);
            if (used == 0) break;   // the rest comes with the next piece
            pos += used;
        }
        buf_.erase(0, pos);
        return !bad_;
    }
    bool Complete() const { return ended_ && !bad_ && buf_.empty(); }

private:
    static uint32_t U32(const char* p) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The bytes of the record at pos, 0 when it is not all here yet.
    size_t Record(size_t pos) {
        const size_t left = buf_.size() - pos;
        const char* p = buf_.data() + pos;
        switch (p[0]) {
        case xlsrec::kEnd:
            ended_ = true;
            if (left > 1) bad_ = true;
            return 1;
        case xlsrec::kNumber: {
            if (left < 17) return 0;
            double v;
            std::memcpy(&v, p + 9, sizeof v);
            fill_.Number(U32(p + 5), U32(p + 1), v);
            return 17;
        }
        case xlsrec::kText: {
            if (left < 13) return 0;
            uint32_t n = U32(p + 9);
            if (n > kMaxTableBytes) throw WorkbookRefused(TooLargeText(kMaxTableBytes));
            if (left < 13 + size_t(n)) return 0;
            fill_.Text(U32(p + 5), U32(p + 1), std::string_view(p + 13, n));
            return 13 + size_t(n);
        }
        default: bad_ = true; return 0;
        }
    }

    TableFill& fill_;
    std::string buf_;
    bool ended_ = false, bad_ = false;
};

}  // namespace

XlsReaderSetup DefaultXlsReader() {
    XlsReaderSetup s;
    s.program = winsys::InstallRoot() + "sheetkit_xls";
    s.limits.memoryBytes = uint64_t(1) << 30;
    s.limits.cpuSeconds = 20;
    s.limits.wallMs = 60000;
    return s;
}

void SetXlsReaderForTests(const XlsReaderSetup& setup) {
    std::lock_guard<std::mutex> lock(g_setupMutex);
    if (setup.program.empty()) g_testSetup.reset();
    else g_testSetup = setup;
}

bool ReadXls(const std::string& path, CellTable& table, std::string& error) {
    XlsReaderSetup setup;
    {
        std::lock_guard<std::mutex> lock(g_setupMutex);
        setup = g_testSetup ? *g_testSetup : DefaultXlsReader();
    }
    if (!winsys::FileExists(setup.program)) {
        error = "读取Excel文件出错：找不到.xls文件的读取程序[" + winsys::ExtractFileName(setup.program) + "]。";
        return false;
    }
    TableFill fill(table);
    XlsRecordReader reader(fill);
    std::optional<WorkbookRefused> refused;
    auto run = winsys::RunLimitedProcess(setup.program, {path}, setup.limits, [&](std::string_view chunk) {
        try {
            return reader.Feed(chunk);
        } catch (const WorkbookRefused& e) {
            refused = e;
            return false;
        }
    });
    if (refused) throw *refused;
    if (!run.started) {
        winsys::LogFailure("sheetkit", "ReadXls", run.error);
        error = "读取Excel文件出错：无法启动.xls文件的读取程序。";
        return false;
    }
    if (!run.timedOut && !run.stopped && run.exitCode == 0 && reader.Complete()) {
        fill.Finish();
        return true;
    }
    if (!run.timedOut && run.exitCode == xlsrec::kExitNoSheet) {
        error = "读取Excel文件出错：无法读取第一个工作表。";
        return false;
    }
    // The file's name is left out: it may name a person.
    winsys::LogFailure("sheetkit", "ReadXls",
                       run.timedOut ? std::string("the reader ran past its time limit")
                                    : "the reader ended with code " + std::to_string(run.exitCode) +
                                          (run.exitCode == 0 ? " and an incomplete answer" : ""));
    error = kBrokenWorkbookText;
    return false;
}

}  // namespace sheetkit
