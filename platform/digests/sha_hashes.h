// The SHA members of the hash class family (FIPS 180-4): SHA-1, SHA-224,
// SHA-256 on 64-byte blocks and SHA-384, SHA-512 on 128-byte blocks, each
// compressing with OpenSSL's implementation.
#pragma once
#include "platform/digests/hash_class.h"

namespace digests {

// SHA finalisation for 64-byte blocks (big-endian bit count).
class TBaseSHA : public TBaseHash {
public:
    void Final(void* out) override { FinalBlocks(out, 64, 8, true); }
};

class TSHA1 : public THashMember<TSHA1, TBaseSHA> {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;

protected:
    void CompressBlocks(const uint8_t* blocks, int64_t count, int blockSize) override;
};

class TSHA256 : public THashMember<TSHA256, TBaseSHA> {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;

protected:
    void CompressBlocks(const uint8_t* blocks, int64_t count, int blockSize) override;
};

// SHA-256 compression with its own initial values and a 28-byte digest.
class TSHA224 : public THashMember<TSHA224, TSHA256> {
public:
    static const THashClass& Class();
    void Init() override;
};

class TSHA512 : public THashMember<TSHA512, TBaseHash> {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;
    // 128-byte blocks with a 16-byte bit count.
    void Final(void* out) override { FinalBlocks(out, 128, 16, true); }
    void Update(const void* data, int64_t size) override { UpdateBlocks(data, size, 128); }

protected:
    void CompressBlocks(const uint8_t* blocks, int64_t count, int blockSize) override;
};

// SHA-512 compression with its own initial values and a 48-byte digest.
class TSHA384 : public THashMember<TSHA384, TSHA512> {
public:
    static const THashClass& Class();
    void Init() override;
};

}  // namespace digests
