// MD5 after RFC 1321. Whole blocks are compressed straight from the caller's
// data; only partial blocks at either end pass through the context buffer.
// Files are hashed through a read-only mapping of the whole file.
#include "portal/modules/hash/md5.h"

#include "portal/modules/hash/byte_order.h"
#include "portal/modules/hash/hex_text.h"
#include "portal/modules/hash/md5_transform.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/winsys/paths.h"

namespace keelhub {
namespace {

using detail::LoadLe32;
using detail::Rotl32;
using detail::StoreLe32;

// Computes MD5 digests of strings and files and prints them as hex. A context goes through
// MD5Init, a number of MD5Update calls and one MD5Final, which wipes it, so it needs MD5Init again
// before another use. The context's count holds the message length in bits as two 32-bit words,
// low word first, and also tells how many bytes wait in the buffer. MD5String and MD5File both run
// this sequence, feeding large input in pieces.
#define MD5_F(x, y, z) (((x) & (y)) | (~(x) & (z)))
// Here z is the selector: where its bit is 1 the bit of x is taken, otherwise that of y. In MD5_F
// the selector is x.
#define MD5_G(x, y, z) (((x) & (z)) | ((y) & ~(z)))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Expands to two statements that bring their own semicolons, so the uses below have none, and it
// cannot stand as the single statement of an if or a loop. The parameter f takes the name of one
// of the macros above.
#define MD5_STEP(f, a, b, c, d, x, s, ac) \
    (a) += f((b), (c), (d)) + (x) + uint32_t(ac); \
    (a) = Rotl32((a), (s)) + (b);

}  // namespace

// Works on the state alone; counting the length and collecting partial blocks are left to
// MD5Update.
void detail::MD5Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(block + 4 * i);
    // The steps run on copies, because the old state is needed once more at the end, where the
    // results are added to it modulo 2^32.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Instead of moving the four words along after each step, the calls rotate their arguments: a,
    // d, c and b are updated in turn, and after four steps the names fit again. The first round
    // takes the message words in order; the later rounds start at words 1, 5 and 0 and advance by
    // 5, 3 and 7 modulo 16. Order, shift and constant belong together, so no line can be moved
    // alone.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 7, 0xd76aa478)
    MD5_STEP(MD5_F, d, a, b, c, x[1], 12, 0xe8c7b756)
    MD5_STEP(MD5_F, c, d, a, b, x[2], 17, 0x242070db)
    MD5_STEP(MD5_F, b, c, d, a, x[3], 22, 0xc1bdceee)
    MD5_STEP(MD5_F, a, b, c, d, x[4], 7, 0xf57c0faf)
    MD5_STEP(MD5_F, d, a, b, c, x[5], 12, 0x4787c62a)
    MD5_STEP(MD5_F, c, d, a, b, x[6], 17, 0xa8304613)
    MD5_STEP(MD5_F, b, c, d, a, x[7], 22, 0xfd469501)
    MD5_STEP(MD5_F, a, b, c, d, x[8], 7, 0x698098d8)
    MD5_STEP(MD5_F, d, a, b, c, x[9], 12, 0x8b44f7af)
    MD5_STEP(MD5_F, c, d, a, b, x[10], 17, 0xffff5bb1)
    MD5_STEP(MD5_F, b, c, d, a, x[11], 22, 0x895cd7be)
    MD5_STEP(MD5_F, a, b, c, d, x[12], 7, 0x6b901122)
    MD5_STEP(MD5_F, d, a, b, c, x[13], 12, 0xfd987193)
    MD5_STEP(MD5_F, c, d, a, b, x[14], 17, 0xa679438e)
    MD5_STEP(MD5_F, b, c, d, a, x[15], 22, 0x49b40821)

    MD5_STEP(MD5_G, a, b, c, d, x[1], 5, 0xf61e2562)
    MD5_STEP(MD5_G, d, a, b, c, x[6], 9, 0xc040b340)
    MD5_STEP(MD5_G, c, d, a, b, x[11], 14, 0x265e5a51)
    MD5_STEP(MD5_G, b, c, d, a, x[0], 20, 0xe9b6c7aa)
    MD5_STEP(MD5_G, a, b, c, d, x[5], 5, 0xd62f105d)
    MD5_STEP(MD5_G, d, a, b, c, x[10], 9, 0x02441453)
    MD5_STEP(MD5_G, c, d, a, b, x[15], 14, 0xd8a1e681)
    MD5_STEP(MD5_G, b, c, d, a, x[4], 20, 0xe7d3fbc8)
    MD5_STEP(MD5_G, a, b, c, d, x[9], 5, 0x21e1cde6)
    MD5_STEP(MD5_G, d, a, b, c, x[14], 9, 0xc33707d6)
    MD5_STEP(MD5_G, c, d, a, b, x[3], 14, 0xf4d50d87)
    MD5_STEP(MD5_G, b, c, d, a, x[8], 20, 0x455a14ed)
    MD5_STEP(MD5_G, a, b, c, d, x[13], 5, 0xa9e3e905)
    MD5_STEP(MD5_G, d, a, b, c, x[2], 9, 0xfcefa3f8)
    MD5_STEP(MD5_G, c, d, a, b, x[7], 14, 0x676f02d9)
    MD5_STEP(MD5_G, b, c, d, a, x[12], 20, 0x8d2a4c8a)

    MD5_STEP(MD5_H, a, b, c, d, x[5], 4, 0xfffa3942)
    MD5_STEP(MD5_H, d, a, b, c, x[8], 11, 0x8771f681)
    MD5_STEP(MD5_H, c, d, a, b, x[11], 16, 0x6d9d6122)
    MD5_STEP(MD5_H, b, c, d, a, x[14], 23, 0xfde5380c)
    MD5_STEP(MD5_H, a, b, c, d, x[1], 4, 0xa4beea44)
    MD5_STEP(MD5_H, d, a, b, c, x[4], 11, 0x4bdecfa9)
    MD5_STEP(MD5_H, c, d, a, b, x[7], 16, 0xf6bb4b60)
    MD5_STEP(MD5_H, b, c, d, a, x[10], 23, 0xbebfbc70)
    MD5_STEP(MD5_H, a, b, c, d, x[13], 4, 0x289b7ec6)
    MD5_STEP(MD5_H, d, a, b, c, x[0], 11, 0xeaa127fa)
    MD5_STEP(MD5_H, c, d, a, b, x[3], 16, 0xd4ef3085)
    MD5_STEP(MD5_H, b, c, d, a, x[6], 23, 0x04881d05)
    MD5_STEP(MD5_H, a, b, c, d, x[9], 4, 0xd9d4d039)
    MD5_STEP(MD5_H, d, a, b, c, x[12], 11, 0xe6db99e5)
    MD5_STEP(MD5_H, c, d, a, b, x[15], 16, 0x1fa27cf8)
    MD5_STEP(MD5_H, b, c, d, a, x[2], 23, 0xc4ac5665)

    MD5_STEP(MD5_I, a, b, c, d, x[0], 6, 0xf4292244)
    MD5_STEP(MD5_I, d, a, b, c, x[7], 10, 0x432aff97)
    MD5_STEP(MD5_I, c, d, a, b, x[14], 15, 0xab9423a7)
    MD5_STEP(MD5_I, b, c, d, a, x[5], 21, 0xfc93a039)
    MD5_STEP(MD5_I, a, b, c, d, x[12], 6, 0x655b59c3)
    MD5_STEP(MD5_I, d, a, b, c, x[3], 10, 0x8f0ccc92)
    MD5_STEP(MD5_I, c, d, a, b, x[10], 15, 0xffeff47d)
    MD5_STEP(MD5_I, b, c, d, a, x[1], 21, 0x85845dd1)
    MD5_STEP(MD5_I, a, b, c, d, x[8], 6, 0x6fa87e4f)
    MD5_STEP(MD5_I, d, a, b, c, x[15], 10, 0xfe2ce6e0)
    MD5_STEP(MD5_I, c, d, a, b, x[6], 15, 0xa3014314)
    MD5_STEP(MD5_I, b, c, d, a, x[13], 21, 0x4e0811a1)
    MD5_STEP(MD5_I, a, b, c, d, x[4], 6, 0xf7537e82)
    MD5_STEP(MD5_I, d, a, b, c, x[11], 10, 0xbd3af235)
    MD5_STEP(MD5_I, c, d, a, b, x[2], 15, 0x2ad7d2bb)
    MD5_STEP(MD5_I, b, c, d, a, x[9], 21, 0xeb86d391)

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP
#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

namespace {

// The view points into the digest and is valid only while that digest lives.
std::string_view Bytes(const MD5Digest& digest) {
    return std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// Largest piece fed to MD5Update in one call (its length is 32-bit).
constexpr size_t kMaxUpdate = 0x40000000;

}  // namespace

void MD5Init(MD5Context& context) {
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    // MD5Update derives its buffer position from count, so a stale value would misplace the first
    // bytes.
    context.count[0] = context.count[1] = 0;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void MD5Update(MD5Context& context, const void* data, uint32_t length) {
    const uint8_t* input = static_cast<const uint8_t*>(data);
    // Bytes already waiting in the buffer. After 70 bytes count[0] is 560; shifted right by 3 that
    // is 70, and the low six bits give 6.
    uint32_t index = (context.count[0] >> 3) & 0x3f;
    // The shift loses the top three bits of length, which are added to the high word below. A
    // length of 0x20000000 gives 0 here and 1 there.
    uint32_t bitsLow = length << 3;
    context.count[0] += bitsLow;
    // An unsigned sum smaller than what was added has wrapped, so one is carried into the high
    // word.
    if (context.count[0] < bitsLow) ++context.count[1];
    context.count[1] += length >> 29;

    uint32_t partLen = 64 - index;
    uint32_t i = 0;
    // With 60 bytes waiting and 100 arriving, 4 fill the buffer, 64 are compressed in place and 32
    // are kept. If the input cannot fill the buffer, i stays 0 and the bytes are appended at
    // index. With an empty buffer partLen is 64, so the first whole block also goes through the
    // buffer.
    if (length >= partLen) {
        std::memcpy(context.buffer + index, input, partLen);
        detail::MD5Transform(context.state, context.buffer);
        for (i = partLen; i + 63 < length; i += 64) detail::MD5Transform(context.state, input + i);
        index = 0;
    }
    // After a fill the rest starts at offset 0. For a zero length nothing is copied, so data may
    // then be null.
    if (length > i) std::memcpy(context.buffer + index, input + i, length - i);
}

void MD5Final(MD5Context& context, MD5Digest& digest) {
    // The first byte is the end marker; the language sets the other 63 to zero.
    static const uint8_t kPadding[64] = {0x80};
    uint8_t bits[8];
    // The length is saved before padding, because the MD5Update calls below advance count as well.
    StoreLe32(bits, context.count[0]);
    StoreLe32(bits + 4, context.count[1]);
    uint32_t index = (context.count[0] >> 3) & 0x3f;
    // Pads until 56 bytes of a block are used, leaving room for the 8 length bytes. An index of 3
    // gives 53; an index of 60 has no room left and gives 60, reaching 120. The result lies
    // between 1 and 64, so the marker is always written and kPadding is long enough.
    uint32_t padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, kPadding, padLen);
    // These 8 bytes complete the block, so it is compressed and the state is final before it is
    // read.
    MD5Update(context, bits, 8);
    for (int i = 0; i < 4; ++i) StoreLe32(digest.data() + 4 * i, context.state[i]);
    // The context may hold key material of HMAC callers; leave nothing behind.
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&context);
    // The volatile pointer keeps the compiler from dropping writes to memory that is not read
    // again.
    for (size_t i = 0; i < sizeof context; ++i) p[i] = 0;
}

MD5Digest MD5String(std::string_view text) {
    MD5Context context;
    MD5Init(context);
    const char* p = text.data();
    size_t left = text.size();
    // Empty text skips the loop and yields the digest of the empty message.
    while (left > 0) {
        size_t n = left < kMaxUpdate ? left : kMaxUpdate;
        MD5Update(context, p, uint32_t(n));
        p += n;
        left -= n;
    }
    MD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

// Returns no error: a file that cannot be opened, sized or mapped, or that is not a regular file,
// yields the same digest as an empty one. A caller that must tell these apart has to check the
// file itself.
MD5Digest MD5File(const std::string& fileName) {
    MD5Context context;
    MD5Init(context);
    std::string path = winsys::ToNativePath(fileName);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        // A mapping of length zero is refused by mmap, so an empty file goes straight to MD5Final.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            size_t size = size_t(st.st_size);
            void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
            if (view != MAP_FAILED) {
                ::madvise(view, size, MADV_SEQUENTIAL);
                // Fed in pieces so a file past 4 GiB is hashed whole, not
                // by the low 32 bits of its size.
                const uint8_t* p = static_cast<const uint8_t*>(view);
                size_t left = size;
                while (left > 0) {
                    size_t n = left < kMaxUpdate ? left : kMaxUpdate;
                    MD5Update(context, p, uint32_t(n));
                    p += n;
                    left -= n;
                }
                ::munmap(view, size);
            }
        }
        ::close(fd);
    }
    MD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

std::string MD5Print(const MD5Digest& digest) { return BytesToHex(Bytes(digest)); }

std::string MD5PrintUpper(const MD5Digest& digest) { return BytesToHex(Bytes(digest), true); }

// Hashes the bytes of text as they are passed, without converting them.
std::string MD5Utf8Hex(std::string_view text) { return MD5Print(MD5String(text)); }

}  // namespace keelhub
