// Loading modules by their Windows file name ("X.dll" finds X.so) with
// dlopen, and looking their exports up by name.
#include "platform/winsys/module.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace fs = std::filesystem;

namespace winsys {
namespace {

std::vector<std::string> Candidates(std::string_view fileName) {
    std::string name = ExtractFileName(fileName);
    std::vector<std::string> out{name};
    std::string stem = name;
    if (StartsText(".dll", name.size() >= 4 ? name.substr(name.size() - 4) : std::string()) ||
        StartsText(".bpl", name.size() >= 4 ? name.substr(name.size() - 4) : std::string()) ||
        StartsText(".exe", name.size() >= 4 ? name.substr(name.size() - 4) : std::string()))
        stem = name.substr(0, name.size() - 4);
    if (stem != name || name.find('.') == std::string::npos) {
        out.push_back(stem + ".so");
        out.push_back("lib" + stem + ".so");
    }
    return out;
}

std::string Probe(const std::string& folder, const std::vector<std::string>& names) {
    for (const auto& n : names) {
        std::string p = ToNativePath(JoinPath(folder, n));
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

}  // namespace

std::string FindModuleFile(std::string_view fileName, std::string_view searchFolder) {
    if (fileName.empty()) return {};
    auto names = Candidates(fileName);
    std::string dir = ExtractFileDir(fileName);
    bool hasDir = !dir.empty();
    if (hasDir) {
        bool absolute = fileName[0] == '/' || fileName[0] == '\\' || (fileName.size() > 1 && fileName[1] == ':');
        std::string base = absolute ? dir : (searchFolder.empty() ? InstallRoot() + dir : JoinPath(searchFolder, dir));
        if (auto p = Probe(base, names); !p.empty()) return p;
        if (!absolute)
            if (auto p = Probe(InstallRoot() + dir, names); !p.empty()) return p;
        return {};
    }
    if (!searchFolder.empty())
        if (auto p = Probe(std::string(searchFolder), names); !p.empty()) return p;
    if (auto p = Probe(InstallRoot(), names); !p.empty()) return p;
    if (auto p = Probe(InstallRoot() + "Modules", names); !p.empty()) return p;
    return {};
}

ModuleHandle LoadModule(std::string_view fileName, std::string* error, std::string_view searchFolder) {
    std::string file = FindModuleFile(fileName, searchFolder);
    if (file.empty()) {
        if (error) *error = "模块文件不存在：" + std::string(fileName);
        return nullptr;
    }
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h && error) {
        const char* e = dlerror();
        *error = "模块加载失败：" + file + (e ? std::string("，") + e : std::string());
    }
    return h;
}

ModuleHandle ProgramModule() { return dlopen(nullptr, RTLD_NOW); }

void* GetExport(ModuleHandle module, const char* exportName) {
    if (!module || !exportName) return nullptr;
    dlerror();
    return dlsym(module, exportName);
}

void FreeModule(ModuleHandle module) {
    if (module) dlclose(module);
}

}  // namespace winsys
