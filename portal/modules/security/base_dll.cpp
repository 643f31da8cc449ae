// Loading and releasing of a bound library, and the choice among candidate
// files by the routines each one exports.
#include "portal/modules/security/base_dll.h"

#include "platform/winsys/log.h"

namespace keelhub {

TBaseDll::TBaseDll(std::string fileName) : fileName_(std::move(fileName)) {}

TBaseDll::TBaseDll(std::vector<std::string> candidates, std::vector<std::string> routines, std::string what)
    : candidates_(std::move(candidates)), routines_(std::move(routines)), what_(std::move(what)) {}

TBaseDll::~TBaseDll() {
    if (handle_) {
        winsys::FreeModule(handle_);
        handle_ = nullptr;
    }
}

void TBaseDll::Load() {
    if (handle_) return;
    if (!candidates_.empty()) {
        LoadFirstExporting();
        if (handle_) Bind(handle_);
        return;
    }
    if (winsys::FindModuleFile(fileName_).empty()) return;
    std::string error;
    handle_ = winsys::LoadModule(fileName_, &error);
    if (!handle_) winsys::LogFailure("TBaseDll", "Load", error);
    Bind(handle_);
}

void TBaseDll::LoadFirstExporting() {
    // A file that is there but lacks every routine would bind nothing and
    // hide the next one, so each is checked with the loader before it is kept.
    std::string reasons;
    for (const std::string& file : candidates_) {
        std::string reason;
        if (winsys::FindModuleFile(file).empty()) {
            reason = file + "不存在";
        } else if (winsys::ModuleHandle h = winsys::LoadModule(file, &reason); h) {
            for (const std::string& routine : routines_) {
                if (winsys::GetExport(h, routine.c_str())) {
                    fileName_ = file;
                    handle_ = h;
                    return;
                }
            }
            winsys::FreeModule(h);
            reason = file + "未导出" + what_ + "的例程";
        }
        reasons += (reasons.empty() ? "" : "；") + reason;
    }
    fileName_.clear();
    bindError_ = "没有提供" + what_ + "的模块：" + reasons;
    winsys::LogFailure("TBaseDll", "Load", bindError_);
}

}  // namespace keelhub
