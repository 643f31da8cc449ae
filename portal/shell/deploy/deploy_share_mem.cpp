// The progress block over winsys shared memory (private, 0600) and the
// block-wise copy with stdio.
#include "portal/shell/deploy/deploy_share_mem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/winsys/log.h"
#include "platform/winsys/named_event.h"
#include "platform/winsys/shared_memory.h"
#include "platform/winsys/text.h"

namespace harrowport::deploy {

// Carries an installer's progress from one process to another and copies package files in blocks.
// Both sides derive the block's name from the package path and the event's name from the block's
// name, so they meet without passing a handle. The reader creates the block before the installer
// starts, waits on the event and then reads the text.
std::string ShareMemoryEventName(const std::string& blockName) {
    std::string s = blockName;
    std::replace(s.begin(), s.end(), '\\', '_');
    return "sharemem_" + s;
}

TShareMemoryFile::TShareMemoryFile(const std::string& name, size_t size) {
    std::string error;
    mem_ = winsys::SharedMemory::Create(name, size, &existed_, &error);
    if (!mem_) throw std::runtime_error("APPCONTAINER\\MainFrameNew\\Deploy\\ShareMemFile: " + error);
    // The progress reaches the reader through the block alone; a name too
    // long for an event leaves the block without one rather than stopping
    // the installation.
    event_ = winsys::NamedEvent::Create(ShareMemoryEventName(name), true, nullptr, &error);
    if (!event_) winsys::LogLine(winsys::LogLevel::Warn, "APPCONTAINER\\MainFrameNew\\Deploy\\ShareMemFile: " + error);
}

TShareMemoryFile::~TShareMemoryFile() = default;

bool TShareMemoryFile::WaitFor(int ms) {
    if (!event_) {
        // Without an event the wait is a plain pause.
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return false;
    }
    if (!event_->Wait(ms)) return false;
    // Reset comes before the caller reads the block, so a value written after this point sets the
    // event again and is not missed.
    event_->Reset();
    return true;
}


void* TShareMemoryFile::Data() const { return mem_->Data(); }
size_t TShareMemoryFile::Size() const { return mem_->Size(); }

std::string TShareMemoryFile::ReadText() const {
    const char* p = static_cast<const char*>(mem_->Data());
    // The length is bounded by the block, so text without a zero byte ends at the block's end.
    size_t n = ::strnlen(p, mem_->Size());
    return std::string(p, n);
}

std::string InnoSharedMemoryName(const std::string& packagePath) {
    std::string s = winsys::AsciiLower(packagePath);
    std::replace(s.begin(), s.end(), '/', '\\');
    // Threes are folded before twos: "d:\\\a\\b" becomes "d:\a\\b" and then "d:\a\b".
    s = winsys::ReplaceAll(s, "\\\\\\", "\\");
    s = winsys::ReplaceAll(s, "\\\\", "\\");
    std::replace(s.begin(), s.end(), '\\', '_');
    std::replace(s.begin(), s.end(), ':', '_');
    return "inno_" + s;
}

bool CopyFileBlocks(const std::string& source, const std::string& dest,
                    const std::function<void(int64_t, int)>& progress) {
    // The source is opened first, so a missing one leaves an existing dest untouched.
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(dest.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::fseek(in, 0, SEEK_END);
    const int64_t total = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    int64_t done = 0;
    std::vector<char> block(16384);
    // A failed ftell gives -1 and skips the loop. An empty source also skips it but succeeds, with
    // no progress call.
    bool ok = total >= 0;
    while (ok && done < total) {
        size_t want = static_cast<size_t>(std::min<int64_t>(16384, total - done));
        ok = std::fread(block.data(), 1, want, in) == want && std::fwrite(block.data(), 1, want, out) == want;
        if (!ok) break;
        done += static_cast<int64_t>(want);
        if (progress) progress(done, static_cast<int>(done * 100 / total));
    }
    std::fclose(in);
    // fclose stands first in the condition so that it runs after a failed copy too; its result
    // counts because buffered bytes may only be written there.
    ok = (std::fclose(out) == 0) && ok;
    return ok && done == total;
}

}  // namespace harrowport::deploy
