// TTempFileGuard: a temporary file (or folder) that goes when the work that
// made it ends, on every way out, so that no copy of the clerk's data stays
// behind in the temporary folder; DropReportFile for a report an error names.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "contracts/services/error_info.h"
#include "platform/winsys/paths.h"

namespace svcbase {

class TTempFileGuard {
public:
    TTempFileGuard() = default;
    explicit TTempFileGuard(std::string path) : path_(std::move(path)) {}
    TTempFileGuard(const TTempFileGuard&) = delete;
    TTempFileGuard& operator=(const TTempFileGuard&) = delete;
    TTempFileGuard(TTempFileGuard&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TTempFileGuard& operator=(TTempFileGuard&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.path_, {}));
        return *this;
    }
    ~TTempFileGuard() { Remove(); }

    const std::string& Path() const { return path_; }
    // Removes the file held so far and holds path instead.
    void Reset(std::string path = {}) {
        Remove();
        path_ = std::move(path);
    }

private:
    void Remove() noexcept {
        if (path_.empty()) return;
        try {
            std::error_code ec;
            std::filesystem::remove_all(winsys::ToNativePath(path_), ec);
        } catch (...) {
            // A guard runs on the way out of a failure too: it never throws.
        }
        path_.clear();
    }
    std::string path_;
};

// Removes the report file an error names (number 2) once nobody will show
// it: its text is about to be replaced, or it was read or shown.
inline void DropReportFile(svc::IErrorInfo* error) {
    if (!error || error->GetErrorCode() != svc::err::kReportFile) return;
    TTempFileGuard gone(error->GetErrorMsg());
}

}  // namespace svcbase
