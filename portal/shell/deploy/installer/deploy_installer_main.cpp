// DeploySetup: the silent installer of an application package (a zip archive
// whose "setup.manifest" lists, one per line, the files to install). Takes the
// package, "/VERYSILENT", "/DIR=<folder>" and optionally "/Log=<file>" as
// separate arguments and writes "Per=<0-100>" into the package's progress block.
#include <zip.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/winsys/named_event.h"
#include "platform/winsys/shared_memory.h"
#include "portal/common/param_list.h"
#include "portal/shell/deploy/deploy_share_mem.h"

namespace fs = std::filesystem;

namespace {

// Unpacks a package into a target folder without any window and answers by exit code. Arguments
// are checked first, then the whole manifest, then every listed file is written beside its
// destination under a temporary name; renaming begins only after all of them were written.
// Progress goes to a shared block that the starting process must already have created, and each
// new value sets the event belonging to it. Without such a block the installation runs the same,
// only unreported.
enum SetupExit { kSetupOk = 0, kSetupUsage = 2, kSetupBadPackage = 3, kSetupMissingFile = 4, kSetupUnsafePath = 5,
                 kSetupWriteFailed = 6 };

std::string SetupUnquote(std::string v) {
    // Two characters at least, so a lone quote is not taken for both ends.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

bool SetupStartsWith(const std::string& s, const char* prefix) {
    return s.size() >= std::strlen(prefix) && strncasecmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

// A manifest line names a file below the target folder: relative, no "..".
bool SetupSafeName(const std::string& name) {
    // An absolute name must go, because joining it to the target with operator/ would drop the
    // target altogether.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return name.find("\\..") == std::string::npos && name.rfind("..\\", 0) != 0;
}

bool SetupReadEntry(zip_t* z, const std::string& name, std::string& out) {
    zip_stat_t st;
    if (zip_stat(z, name.c_str(), 0, &st) != 0) return false;
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (!f) return false;
    out.resize(st.size);
    // Entries of size 0 skip the read and count as complete; otherwise a short read or an error
    // (-1) fails the comparison below.
    zip_int64_t n = st.size ? zip_fread(f, out.data(), st.size) : 0;
    zip_fclose(f);
    return n == static_cast<zip_int64_t>(st.size);
}

struct SetupLog {
    std::ofstream out;
    void Line(const std::string& s) {
        // With no "/Log=" the stream was never opened; the lines written to it go nowhere and do
        // no harm.
        if (out) out << s << "\n";
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return kSetupUsage;
    const std::string package = argv[1];
    std::string dir;
    bool silent = false;
    SetupLog log;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (SetupStartsWith(a, "/VERYSILENT")) silent = true;
        else if (SetupStartsWith(a, "/DIR=")) dir = SetupUnquote(a.substr(5));
        else if (SetupStartsWith(a, "/Log=")) log.out.open(SetupUnquote(a.substr(5)), std::ios::app);
    }
    // Without a window to ask in, only the silent mode installs.
    if (!silent || dir.empty()) return kSetupUsage;
    log.Line("package " + package + " into " + dir);

    const std::string blockName = harrowport::deploy::InnoSharedMemoryName(package);
    // Opened, never created: the name is computed from the package argument, so the starter must
    // use the same path to build its own.
    std::unique_ptr<winsys::SharedMemory> block = winsys::SharedMemory::Open(blockName);
    std::unique_ptr<winsys::NamedEvent> wake =
        block ? winsys::NamedEvent::Open(harrowport::deploy::ShareMemoryEventName(blockName)) : nullptr;
    auto report = [&](int per) {
        if (!block) return;
        std::string text = portal::SetParamListValue("", "Per", std::to_string(per));
        // One byte is kept for the zero, which must be rewritten each time since the new text may
        // be shorter than the old.
        size_t n = std::min(text.size(), block->Size() - 1);
        std::memcpy(block->Data(), text.data(), n);
        static_cast<char*>(block->Data())[n] = 0;
        // Whoever waits on the block hears of the new value.
        if (wake) wake->Set();
    };
    report(0);

    int err = 0;
    zip_t* z = zip_open(package.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        log.Line("not a package");
        return kSetupBadPackage;
    }
    std::string manifest;
    if (!SetupReadEntry(z, "setup.manifest", manifest)) {
        zip_close(z);
        log.Line("no setup.manifest");
        return kSetupBadPackage;
    }
    std::vector<std::string> names;
    std::istringstream lines(manifest);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        // Names are checked before the first file is staged, so a refused manifest leaves the
        // target folder as it was.
        if (!SetupSafeName(line)) {
            zip_close(z);
            log.Line("unsafe name " + line);
            return kSetupUnsafePath;
        }
        names.push_back(line);
    }
    // Every file is staged first; only a complete set replaces what is there.
    std::vector<std::pair<fs::path, fs::path>> staged;
    auto dropStaged = [&] {
        // The error code swallows failures, so temporaries already renamed or never created are
        // simply passed over.
        std::error_code ec;
        for (auto& [tmp, dst] : staged) fs::remove(tmp, ec);
    };
    for (size_t i = 0; i < names.size(); ++i) {
        std::string bytes;
        if (!SetupReadEntry(z, names[i], bytes)) {
            zip_close(z);
            dropStaged();
            log.Line("missing " + names[i]);
            return kSetupMissingFile;
        }
        std::string rel = names[i];
        // The entry was read under the name as listed; only the path on disk needs "/".
        std::replace(rel.begin(), rel.end(), '\\', '/');
        fs::path dst = fs::path(dir) / rel;
        std::error_code ec;
        fs::create_directories(dst.parent_path(), ec);
        fs::path tmp = dst;
        // The temporary sits in the destination's own folder, so the rename stays on one file
        // system and can replace an existing file.
        tmp += ".setup-tmp";
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Recorded before the stream is checked, so a half-written temporary is removed too. The
        // check after close() covers opening, writing and flushing.
        staged.emplace_back(tmp, dst);
        if (!out) {
            zip_close(z);
            dropStaged();
            return kSetupWriteFailed;
        }
        // Staging fills 0 to 90: two files report 45 and 90. The value 100 is left for after the
        // last rename.
        report(static_cast<int>((i + 1) * 90 / names.size()));
    }
    zip_close(z);
    for (auto& [tmp, dst] : staged) {
        std::error_code ec;
        fs::rename(tmp, dst, ec);
        if (ec) {
            dropStaged();
            return kSetupWriteFailed;
        }
        log.Line("installed " + dst.string());
    }
    report(100);
    return kSetupOk;
}
