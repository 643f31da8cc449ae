// A temporary file for plain (deciphered) text such as settings or keys:
// made empty and 0600 in a private 0700 folder of the per-user runtime
// folder, and removed when the object goes, whatever path the caller takes.
#pragma once
#include <string>

namespace globevault {

class PrivateTempFile {
public:
    // ext with its dot (".ini"); raises std::runtime_error when no private
    // file can be made.
    explicit PrivateTempFile(const std::string& ext);
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace globevault
