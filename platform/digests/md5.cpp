// MD5 after RFC 1321 on OpenSSL. The context routines keep their own
// context layout and hand whole blocks, straight from the caller's data, to
// OpenSSL's MD5 compression; only partial blocks at either end pass through
// the context buffer. Strings and files are digested through EVP; files
// through a read-only mapping of the whole file.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/digests/md5.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include "platform/digests/byte_order.h"
#include "platform/digests/hex_text.h"
#include "platform/digests/md5_transform.h"

#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/winsys/paths.h"

namespace digests {
void detail::MD5Blocks(uint32_t state[4], const uint8_t* blocks, size_t count) {
    if (count == 0) return;
    MD5_CTX c;
    MD5_Init(&c);
    c.A = state[0], c.B = state[1], c.C = state[2], c.D = state[3];
    MD5_Update(&c, blocks, count * 64);
    state[0] = c.A, state[1] = c.B, state[2] = c.C, state[3] = c.D;
    OPENSSL_cleanse(&c, sizeof c);
}

void detail::MD5Transform(uint32_t state[4], const uint8_t block[64]) { MD5Blocks(state, block, 1); }

namespace {

using detail::StoreLe32;

std::string_view Bytes(const MD5Digest& digest) {
    return std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// An EVP MD5 run over the context of the calling thread, fetched and made once.
class Md5Run {
public:
    Md5Run() : ctx_(Context()) {
        if (ctx_ == nullptr || EVP_DigestInit_ex2(ctx_, Md(), nullptr) != 1) throw std::runtime_error("MD5 unavailable");
    }
    void Update(const void* data, size_t size) {
        if (size > 0 && EVP_DigestUpdate(ctx_, data, size) != 1) throw std::runtime_error("MD5 failed");
    }
    MD5Digest Final() {
        MD5Digest digest{};
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(ctx_, digest.data(), &n) != 1 || n != digest.size()) throw std::runtime_error("MD5 failed");
        return digest;
    }

private:
    static const EVP_MD* Md() {
        static EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return md;
    }
    static EVP_MD_CTX* Context() {
        struct Holder {
            EVP_MD_CTX* ctx = EVP_MD_CTX_new();
            ~Holder() { EVP_MD_CTX_free(ctx); }
        };
        thread_local Holder holder;
        return holder.ctx;
    }
    EVP_MD_CTX* ctx_;
};

}  // namespace

void MD5Init(MD5Context& context) {
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    context.count[0] = context.count[1] = 0;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void MD5Update(MD5Context& context, const void* data, uint32_t length) {
    const uint8_t* input = static_cast<const uint8_t*>(data);
    uint32_t index = (context.count[0] >> 3) & 0x3f;
    uint32_t bitsLow = length << 3;
    context.count[0] += bitsLow;
    if (context.count[0] < bitsLow) ++context.count[1];
    context.count[1] += length >> 29;

    uint32_t partLen = 64 - index;
    uint32_t i = 0;
    if (length >= partLen) {
        std::memcpy(context.buffer + index, input, partLen);
        detail::MD5Transform(context.state, context.buffer);
        uint32_t blocks = (length - partLen) / 64;
        detail::MD5Blocks(context.state, input + partLen, blocks);
        i = partLen + blocks * 64;
        index = 0;
    }
    if (length > i) std::memcpy(context.buffer + index, input + i, length - i);
}

void MD5Final(MD5Context& context, MD5Digest& digest) {
    static const uint8_t kPadding[64] = {0x80};
    uint8_t bits[8];
    StoreLe32(bits, context.count[0]);
    StoreLe32(bits + 4, context.count[1]);
    uint32_t index = (context.count[0] >> 3) & 0x3f;
    uint32_t padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, kPadding, padLen);
    MD5Update(context, bits, 8);
    for (int i = 0; i < 4; ++i) StoreLe32(digest.data() + 4 * i, context.state[i]);
    // The context may hold key material of HMAC callers; leave nothing behind.
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&context);
    for (size_t i = 0; i < sizeof context; ++i) p[i] = 0;
}

MD5Digest MD5String(std::string_view text) {
    Md5Run run;
    run.Update(text.data(), text.size());
    return run.Final();
}

MD5Digest MD5File(const std::string& fileName) {
    Md5Run run;
    std::string path = winsys::ToNativePath(fileName);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            size_t size = size_t(st.st_size);
            void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
            if (view != MAP_FAILED) {
                ::madvise(view, size, MADV_SEQUENTIAL);
                run.Update(view, size);
                ::munmap(view, size);
            }
        }
        ::close(fd);
    }
    return run.Final();
}

std::string MD5Print(const MD5Digest& digest) { return BytesToHex(Bytes(digest)); }

std::string MD5PrintUpper(const MD5Digest& digest) { return BytesToHex(Bytes(digest), true); }

std::string MD5Utf8Hex(std::string_view text) { return MD5Print(MD5String(text)); }

}  // namespace digests
