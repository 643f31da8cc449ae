// Named shared memory over POSIX shm objects ("/corvane-<uid>-<name>"), 0600,
// checked to belong to the current user before it is mapped.
#include "platform/winsys/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/winsys/runtime_dir.h"

namespace winsys {

namespace {

void SetShmError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Maps an open shm descriptor after checking who owns it; closes the fd.
void* MapChecked(int fd, size_t wanted, size_t& size, std::string* error) {
    // Takes over fd: whichever way this returns, the descriptor is closed and the callers must not
    // use it again.
    struct stat st{};
    // Owner and mode are read from the descriptor, not the name, so the object checked is the very
    // one mapped below. A mode bit for group or others refuses it: 0600 & 0077 is 0 and passes,
    // 0640 & 0077 is 040 and fails.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 0077) != 0) {
        ::close(fd);
        SetShmError(error, "shared memory belongs to another user or is open to others");
        return nullptr;
    }
    // The object's real size is reported, not the size asked for: asking 4096 of an existing
    // 8192-byte block maps and reports 8192. An empty object is refused because mmap rejects a
    // length of zero.
    size = static_cast<size_t>(st.st_size);
    if (size == 0 || size < wanted) {
        ::close(fd);
        SetShmError(error, "shared memory is smaller than asked");
        return nullptr;
    }
    // MAP_SHARED makes writes visible to the other processes that map the object. The mapping
    // outlives the descriptor, so that can be closed at once.
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    // mmap reports failure as MAP_FAILED, which is not null; callers test for nullptr only.
    if (p == MAP_FAILED) {
        SetShmError(error, std::string("mmap: ") + std::strerror(errno));
        return nullptr;
    }
    return p;
}

}  // namespace

// The uid keeps the blocks of different users apart. Escaping leaves no slash but the leading one:
// for uid 1000, "Global\X" becomes "/corvane-1000-Global%5CX".
std::string SharedMemory::ObjectName(std::string_view name) {
    return "/corvane-" + std::to_string(::getuid()) + "-" + EscapeObjectName(name);
}

std::unique_ptr<SharedMemory> SharedMemory::Create(std::string_view name, size_t size, bool* alreadyExists,
                                                   std::string* error) {
    if (name.empty() || size == 0) {
        SetShmError(error, "shared memory needs a name and a size");
        return nullptr;
    }
    const std::string object = ObjectName(name);
    if (object.size() > 250) {
        SetShmError(error, "shared memory name is too long");
        return nullptr;
    }
    // If the object exists at the first call but is gone at the second, its creator removed it in
    // between. One more round covers that; losing the race twice is reported as a failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_EXCL lets exactly one process be the creator, and that one alone sizes the object and
        // later removes its name.
        int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // A new object has length zero and MapChecked would refuse it; growing it also fills
            // it with zero bytes.
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
                ::close(fd);
                ::shm_unlink(object.c_str());
                SetShmError(error, std::string("ftruncate: ") + std::strerror(errno));
                return nullptr;
            }
            size_t mapped = 0;
            void* p = MapChecked(fd, size, mapped, error);
            if (!p) {
                ::shm_unlink(object.c_str());
                return nullptr;
            }
            if (alreadyExists) *alreadyExists = false;
            return std::unique_ptr<SharedMemory>(new SharedMemory(std::string(name), object, p, mapped, true));
        }
        if (errno != EEXIST) {
            SetShmError(error, std::string("shm_open: ") + std::strerror(errno));
            return nullptr;
        }
        fd = ::shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) continue;  // removed between the two calls: try creating again
        size_t mapped = 0;
        void* p = MapChecked(fd, size, mapped, error);
        // The name is left in place here, unlike in the creating branch: the object belongs to
        // another handle.
        if (!p) return nullptr;
        if (alreadyExists) *alreadyExists = true;
        return std::unique_ptr<SharedMemory>(new SharedMemory(std::string(name), object, p, mapped, false));
    }
    SetShmError(error, "shared memory could not be created");
    return nullptr;
}

std::unique_ptr<SharedMemory> SharedMemory::Open(std::string_view name, std::string* error) {
    const std::string object = ObjectName(name);
    int fd = ::shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetShmError(error, std::string("shm_open: ") + std::strerror(errno));
        return nullptr;
    }
    size_t mapped = 0;
    // A wanted size of 1 accepts every block that is not empty; the caller learns the real length
    // from Size().
    void* p = MapChecked(fd, 1, mapped, error);
    if (!p) return nullptr;
    return std::unique_ptr<SharedMemory>(new SharedMemory(std::string(name), object, p, mapped, false));
}

SharedMemory::~SharedMemory() {
    ::munmap(data_, size_);
    // Removes only the name. Handles made with owner_ false leave it, so closing one does not hide
    // the block from later openers.
    if (owner_) ::shm_unlink(object_.c_str());
}

}  // namespace winsys
