#pragma once
// The installer's progress block (a named shared block of the current user
// only, 0600) and the block-wise file copy the deployment uses for packages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace winsys {
class NamedEvent;
class SharedMemory;
}

namespace harrowport::deploy {

// "inno_" + the package path in lower case with "/" as "\", runs of "\"
// folded, then "\" and ":" as "_": the installer's progress block.
std::string InnoSharedMemoryName(const std::string& packagePath);

// The wake-up event that goes with a block: "sharemem_" + the block's name
// with every "\" as "_".
std::string ShareMemoryEventName(const std::string& blockName);

class TShareMemoryFile {
public:
    // Creates or opens the named block and its event (manual reset, made
    // set); a new block is zero-filled. Throws std::runtime_error when the
    // block cannot be made (an event that cannot be made is logged; the
    // block then waits for nobody).
    TShareMemoryFile(const std::string& name, size_t size);
    ~TShareMemoryFile();
    void* Data() const;
    size_t Size() const;
    bool AlreadyExisted() const { return existed_; }
    // The block's text up to its first zero byte (or its end).
    std::string ReadText() const;
    // Waits up to ms for the event (the writer sets it by name with each
    // new value); a set event is reset and answers true.
    bool WaitFor(int ms);

private:
    std::unique_ptr<winsys::SharedMemory> mem_;
    std::unique_ptr<winsys::NamedEvent> event_;
    bool existed_ = false;
};

// Copies source into dest in blocks of 16,384 bytes (dest gets exactly the
// source's length); progress(done, percent) after each block. True when every
// byte arrived.
bool CopyFileBlocks(const std::string& source, const std::string& dest,
                    const std::function<void(int64_t done, int percent)>& progress = {});

}  // namespace harrowport::deploy
