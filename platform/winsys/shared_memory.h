// Named shared memory of a fixed size, in place of a named file mapping:
// created or opened by name, readable and writable by the current user only.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace winsys {

class SharedMemory {
public:
    // Opens the block of that name, creating it with `size` zero bytes when
    // it does not exist. An existing block keeps its size, which must be at
    // least `size`. `alreadyExists` tells which case it was.
    static std::unique_ptr<SharedMemory> Create(std::string_view name, size_t size, bool* alreadyExists = nullptr,
                                                std::string* error = nullptr);
    // Opens an existing block only; nullptr when there is none.
    static std::unique_ptr<SharedMemory> Open(std::string_view name, std::string* error = nullptr);

    // Unmaps; the handle that created the block also removes its name, so a
    // later Create starts afresh while open mappings stay valid.
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    void* Data() const { return data_; }
    size_t Size() const { return size_; }
    const std::string& Name() const { return name_; }

    // The shared-memory object name a block name maps to.
    static std::string ObjectName(std::string_view name);

private:
    SharedMemory(std::string name, std::string object, void* data, size_t size, bool owner)
        : name_(std::move(name)), object_(std::move(object)), data_(data), size_(size), owner_(owner) {}

    std::string name_, object_;
    void* data_;
    size_t size_;
    bool owner_;
};

}  // namespace winsys
