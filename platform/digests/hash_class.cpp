// Shared parts of the block hashes: buffering of input into blocks, the
// 64-byte-block padding and the wiping of the object's secrets.
#include "platform/digests/hash_class.h"

#include <cstring>

namespace digests {

void BurnMemory(void* area, int32_t length) {
    if (area == nullptr || length <= 0) return;
    // Volatile stores so the compiler cannot drop the passes as dead writes.
    volatile uint8_t* p = static_cast<volatile uint8_t*>(area);
    for (uint8_t value : {uint8_t(0xFF), uint8_t(0xAA), uint8_t(0x55), uint8_t(0x00)})
        for (int32_t i = 0; i < length; ++i) p[i] = value;
}

std::string TBaseHash::Digest() const {
    return std::string(reinterpret_cast<const char*>(fState), size_t(DigestSize()));
}

void TBaseHash::Burn() {
    fByteCount = 0;
    BurnMemory(fState, sizeof fState);
    BurnMemory(fBuffer, sizeof fBuffer);
}

void TBaseHash::GetDigest(void* out) const { std::memcpy(out, fState, size_t(DigestSize())); }

void TBaseHash::SetDigest(const void* in) { std::memcpy(fState, in, size_t(DigestSize())); }

void TBaseHash::Update(const void* data, int64_t size) { UpdateBlocks(data, size, 64); }

void TBaseHash::UpdateBlocks(const void* data, int64_t size, int blockSize) {
    if (size <= 0) return;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    int64_t pos = fByteCount % blockSize;
    if (pos != 0) {
        int64_t room = blockSize - pos;
        if (size < room) {
            std::memcpy(fBuffer + pos, p, size_t(size));
            fByteCount += size;
            return;
        }
        std::memcpy(fBuffer + pos, p, size_t(room));
        Compress();
        fByteCount += room;
        p += room;
        size -= room;
    }
    if (size >= blockSize) {
        int64_t count = size / blockSize;
        CompressBlocks(p, count, blockSize);
        fByteCount += count * blockSize;
        p += count * blockSize;
        size -= count * blockSize;
    }
    if (size > 0) {
        std::memcpy(fBuffer, p, size_t(size));
        fByteCount += size;
    }
}

void TBaseHash::CompressBlocks(const uint8_t* blocks, int64_t count, int blockSize) {
    for (int64_t i = 0; i < count; ++i) {
        std::memcpy(fBuffer, blocks + i * blockSize, size_t(blockSize));
        Compress();
    }
}

void TBaseHash::FinalBlocks(void* out, int blockSize, int lengthBytes, bool bigEndianLength) {
    const size_t block = size_t(blockSize);
    size_t pos = size_t(fByteCount % blockSize);
    fBuffer[pos++] = 0x80;
    if (pos > block - size_t(lengthBytes)) {
        std::memset(fBuffer + pos, 0, block - pos);
        Compress();
        pos = 0;
    }
    // Zeros up to the last eight bytes, which hold the 64-bit bit count.
    std::memset(fBuffer + pos, 0, block - 8 - pos);
    uint64_t bits = uint64_t(fByteCount) * 8;
    for (size_t i = 0; i < 8; ++i) {
        uint8_t b = uint8_t(bits >> (8 * i));
        if (bigEndianLength)
            fBuffer[block - 1 - i] = b;
        else
            fBuffer[block - 8 + i] = b;
    }
    Compress();
    if (out != nullptr) GetDigest(out);
    fByteCount = 0;
}

}  // namespace digests
