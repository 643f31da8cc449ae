// Log, step timing and log clean-up of OrvixLib.
#include "platform/orvixlib/orvix_log.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "platform/basalt/log.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace orvix {
namespace {
std::mutex g_consumeMutex;
std::chrono::steady_clock::time_point g_consumeMark = std::chrono::steady_clock::now();

namespace fs = std::filesystem;

constexpr int kLogFolderDepth = 3;

bool IsRealFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

// p lies at or below root (both resolved).
bool Inside(const fs::path& p, const fs::path& root) {
    auto r = root.begin();
    for (auto it = p.begin(); r != root.end(); ++it, ++r)
        if (it == p.end() || *it != *r) return false;
    return true;
}

// Folders named "Log" at most depth levels below folder, without following
// links.
void CollectLogFolders(const fs::path& folder, int depth, std::vector<fs::path>& out) {
    if (depth <= 0) return;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path child = it->path();
        if (!IsRealFolder(child)) continue;
        if (child.filename() == "Log") out.push_back(child);
        CollectLogFolders(child, depth - 1, out);
    }
}

// Removes the old "*.log" files directly inside folder; counts them.
int ClearOldLogFiles(const fs::path& folder, fs::file_time_type before) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path();
        std::error_code fe;
        if (!fs::is_regular_file(fs::symlink_status(file, fe))) continue;
        if (!winsys::SameText(file.extension().string(), ".log")) continue;
        const auto written = fs::last_write_time(file, fe);
        if (fe || written >= before) continue;
        if (fs::remove(file, fe))
            ++removed;
        else if (fe)
            basalt::Info("0", "ClearHistoryLog err :" + file.string() + " " + fe.message());
    }
    return removed;
}

}  // namespace

void WriteDebugLog(std::string_view text) { basalt::WriteDebugLog(text); }
void WriteLog(std::string_view text) { basalt::Info("0", text); }

void ResetTimeConsumeEx(const std::string& label) {
    {
        std::lock_guard<std::mutex> lock(g_consumeMutex);
        g_consumeMark = std::chrono::steady_clock::now();
    }
    basalt::WriteDebugLog(label);
}

int64_t TraceTimeConsumeEx(const std::string& label) {
    int64_t ms;
    {
        std::lock_guard<std::mutex> lock(g_consumeMutex);
        auto now = std::chrono::steady_clock::now();
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - g_consumeMark).count();
        g_consumeMark = now;
    }
    basalt::WriteDebugLog(label + std::to_string(ms) + "ms");
    return ms;
}

int ClearHistoryLog() {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(winsys::InstallRoot(), ec);
    if (ec || root.empty() || !IsRealFolder(root)) return 0;
    std::vector<fs::path> folders;
    // The portal's own log folder, wherever it was set.
    const fs::path portal = fs::path(winsys::LogFolder());
    if (IsRealFolder(portal)) folders.push_back(portal);
    CollectLogFolders(root, kLogFolderDepth, folders);
    const auto before = fs::file_time_type::clock::now() - std::chrono::hours(24 * kHistoryLogKeepDays);
    std::set<fs::path> seen;
    int removed = 0;
    for (const fs::path& folder : folders) {
        std::error_code fe;
        const fs::path real = fs::canonical(folder, fe);
        if (fe || !seen.insert(real).second) continue;
        // A log folder of the installation that resolves elsewhere is not ours to clear.
        if (folder != portal && !Inside(real, root)) continue;
        removed += ClearOldLogFiles(real, before);
    }
    if (removed > 0) basalt::Info("0", "ClearHistoryLog: 已清理" + std::to_string(removed) + "个旧日志文件");
    return removed;
}

}  // namespace orvix
