// Module loading in place of LoadLibrary/GetProcAddress: shared libraries
// found by file name, exports resolved by name. A stored name "Keelhub.dll"
// finds "Keelhub.so" (or "libKeelhub.so"); a relative name is looked for in
// the given folder, then the installation folder and its Modules folder.
#pragma once
#include <string>
#include <string_view>

namespace winsys {

using ModuleHandle = void*;

// Loads (or adds a reference to) a module. nullptr on failure with the
// reason in *error ("模块文件不存在：<name>" or the loader's text).
ModuleHandle LoadModule(std::string_view fileName, std::string* error = nullptr,
                        std::string_view searchFolder = {});
// The running program itself, for calls back into its exports.
ModuleHandle ProgramModule();
void* GetExport(ModuleHandle module, const char* exportName);
// Typed lookup: auto fn = GetExportAs<int(*)(const char*)>(h, "Name");
template <class Fn>
Fn GetExportAs(ModuleHandle module, const char* exportName) {
    return reinterpret_cast<Fn>(GetExport(module, exportName));
}
void FreeModule(ModuleHandle module);
// The file a module name resolves to, empty when none exists.
std::string FindModuleFile(std::string_view fileName, std::string_view searchFolder = {});

}  // namespace winsys
