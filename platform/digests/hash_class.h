// Root of the hash class family used by the HMAC routines: the algorithm
// numbering, the abstract THash operations, the common block-hash object
// TBaseHash and the wiping of secrets.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace digests {

// Algorithm numbers; values outside 0..7 name no algorithm.
enum THashAlgorithm : uint8_t {
    haSHA1 = 0,
    haMD5 = 1,
    haRipeMD160 = 2,
    haSHA256 = 3,
    haSHA384 = 4,
    haSHA512 = 5,
    haMD2 = 6,
    haSHA224 = 7,
};

// Raised where an operation is refused by the class ("Not supported").
class EHashAssertion : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Overwrites an area with 0xFF, 0xAA, 0x55 and finally 0x00; a length of zero
// or less does nothing.
void BurnMemory(void* area, int32_t length);

class THash;

// What a class answers without an object, and how to make one.
struct THashClass {
    THashAlgorithm algorithm;
    int32_t digestSize;
    const uint8_t* digestInfo;  // DER DigestInfo prefix of PKCS #1 v1.5, or null
    int32_t digestInfoSize;
    std::unique_ptr<THash> (*create)(const void* data, int64_t size);
};

class THash {
public:
    virtual ~THash() = default;
    THash(const THash&) = delete;
    THash& operator=(const THash&) = delete;

    // The leading digest-size bytes of the chaining state.
    virtual std::string Digest() const = 0;
    virtual void Compress() = 0;
    virtual void Burn() = 0;
    virtual void Init() = 0;
    virtual THashAlgorithm Algorithm() const = 0;
    virtual const uint8_t* DigestInfo() const { return nullptr; }
    virtual int32_t DigestInfoSize() const { return 0; }
    virtual int32_t DigestSize() const { return -1; }
    // Pads, compresses the last block(s), copies the digest to `out` when
    // given and sets the byte count to 0.
    virtual void Final(void* out) = 0;
    virtual void GetDigest(void* out) const = 0;
    virtual void Update(const void* data, int64_t size) = 0;
    virtual void Reset() {
        Burn();
        Init();
    }
    virtual void SetDigest(const void* in) = 0;

    // Makes an object, resets it and absorbs the given bytes.
    template <class T>
    static std::unique_ptr<T> Create(const void* data = nullptr, int64_t size = 0) {
        std::unique_ptr<T> hash(new T());
        hash->Reset();
        if (size > 0) hash->Update(data, size);
        return hash;
    }

protected:
    THash() = default;
};

// The class-level answers of a family member, read from the record its
// Class() returns, so that each class states them in one place.
template <class Self, class Base>
class THashMember : public Base {
public:
    THashAlgorithm Algorithm() const override { return Self::Class().algorithm; }
    const uint8_t* DigestInfo() const override { return Self::Class().digestInfo; }
    int32_t DigestInfoSize() const override { return Self::Class().digestInfoSize; }
    int32_t DigestSize() const override { return Self::Class().digestSize; }
};

// Common object of the block hashes. The chaining state is kept in the byte
// order of the digest, so reading the digest is a plain copy.
class TBaseHash : public THash {
public:
    ~TBaseHash() override { TBaseHash::Burn(); }

    std::string Digest() const override;
    void Burn() override;
    void GetDigest(void* out) const override;
    // 64-byte blocks.
    void Update(const void* data, int64_t size) override;
    void SetDigest(const void* in) override;

protected:
    // Absorbs bytes in blocks of `blockSize` (64 or 128) bytes.
    void UpdateBlocks(const void* data, int64_t size, int blockSize);
    // Compresses `count` whole blocks straight from the caller's data, as
    // many Compress calls would; the members hand the run to OpenSSL's
    // compression in one call. The default copies each block into fBuffer.
    virtual void CompressBlocks(const uint8_t* blocks, int64_t count, int blockSize);
    // Padding of the block hashes: 0x80, zeros, then the bit count in a
    // field of `lengthBytes` (8 or 16) at the block's end, big- or
    // little-endian (a 16-byte field's upper half is always zero); then the
    // digest to `out`.
    void FinalBlocks(void* out, int blockSize, int lengthBytes, bool bigEndianLength);

    int64_t fByteCount = 0;
    uint8_t fBuffer[128] = {};
    uint8_t fState[64] = {};
};

}  // namespace digests
