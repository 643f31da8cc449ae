#pragma once
// The installer's progress block (a named shared block of the current user
// only, 0600) and the block-wise file copy the deployment uses for packages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace winsys {
class SharedMemory;
}

namespace harrowport::deploy {

// "inno_" + the package path in lower case with "/" as "\", runs of "\"
// folded, then "\" and ":" as "_": the installer's progress block.
std::string InnoSharedMemoryName(const std::string& packagePath);

class TShareMemoryFile {
public:
    // Creates or opens the named block; a new block is zero-filled. Throws
    // std::runtime_error when the block cannot be made.
    TShareMemoryFile(const std::string& name, size_t size);
    ~TShareMemoryFile();
    void* Data() const;
    size_t Size() const;
    bool AlreadyExisted() const { return existed_; }
    // The block's text up to its first zero byte (or its end).
    std::string ReadText() const;

private:
    std::unique_ptr<winsys::SharedMemory> mem_;
    bool existed_ = false;
};

// Copies source into dest in blocks of 16,384 bytes (dest gets exactly the
// source's length); progress(done, percent) after each block. True when every
// byte arrived.
bool CopyFileBlocks(const std::string& source, const std::string& dest,
                    const std::function<void(int64_t done, int percent)>& progress = {});

}  // namespace harrowport::deploy
