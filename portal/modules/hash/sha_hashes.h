// The SHA members of the hash class family (FIPS 180-4): SHA-1, SHA-224,
// SHA-256 on 64-byte blocks and SHA-384, SHA-512 on 128-byte blocks.
#pragma once
#include "portal/modules/hash/hash_class.h"

namespace keelhub {

// SHA finalisation for 64-byte blocks (big-endian bit count).
class TBaseSHA : public TBaseHash {
public:
    void Final(void* out) override { FinalBlocks64(out, true); }
};

class TSHA1 : public TBaseSHA {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;
    THashAlgorithm Algorithm() const override { return Class().algorithm; }
    const uint8_t* DigestInfo() const override { return Class().digestInfo; }
    int32_t DigestInfoSize() const override { return Class().digestInfoSize; }
    int32_t DigestSize() const override { return Class().digestSize; }
};

class TSHA256 : public TBaseSHA {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;
    THashAlgorithm Algorithm() const override { return Class().algorithm; }
    const uint8_t* DigestInfo() const override { return Class().digestInfo; }
    int32_t DigestInfoSize() const override { return Class().digestInfoSize; }
    int32_t DigestSize() const override { return Class().digestSize; }
};

// SHA-256 compression with its own initial values and a 28-byte digest.
class TSHA224 : public TSHA256 {
public:
    static const THashClass& Class();
    void Init() override;
    THashAlgorithm Algorithm() const override { return Class().algorithm; }
    const uint8_t* DigestInfo() const override { return Class().digestInfo; }
    int32_t DigestInfoSize() const override { return Class().digestInfoSize; }
    int32_t DigestSize() const override { return Class().digestSize; }
};

class TSHA512 : public TBaseHash {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;
    THashAlgorithm Algorithm() const override { return Class().algorithm; }
    const uint8_t* DigestInfo() const override { return Class().digestInfo; }
    int32_t DigestInfoSize() const override { return Class().digestInfoSize; }
    int32_t DigestSize() const override { return Class().digestSize; }
    // 128-byte blocks with a 16-byte bit count.
    void Final(void* out) override;
    void Update(const void* data, int64_t size) override { UpdateBlocks(data, size, 128); }
};

// SHA-512 compression with its own initial values and a 48-byte digest.
class TSHA384 : public TSHA512 {
public:
    static const THashClass& Class();
    void Init() override;
    THashAlgorithm Algorithm() const override { return Class().algorithm; }
    const uint8_t* DigestInfo() const override { return Class().digestInfo; }
    int32_t DigestInfoSize() const override { return Class().digestInfoSize; }
    int32_t DigestSize() const override { return Class().digestSize; }
};

}  // namespace keelhub
