// The MD-lineage members of the hash class family: MD5 (RFC 1321) and
// RIPEMD-160 (ISO/IEC 10118-3) on 64-byte blocks, compressed by OpenSSL, and
// MD2 (RFC 1319, which OpenSSL no longer offers) on 16-byte blocks with its
// own object layout and code.
#pragma once
#include "platform/digests/hash_class.h"

namespace digests {

// MD finalisation for 64-byte blocks (little-endian bit count).
class TBaseMD : public TBaseHash {
public:
    void Final(void* out) override { FinalBlocks(out, 64, 8, false); }
};

class TMD5 : public THashMember<TMD5, TBaseMD> {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;

protected:
    void CompressBlocks(const uint8_t* blocks, int64_t count, int blockSize) override;
};

class TRipeMD160 : public THashMember<TRipeMD160, TBaseMD> {
public:
    static const THashClass& Class();
    void Compress() override;
    void Init() override;

protected:
    void CompressBlocks(const uint8_t* blocks, int64_t count, int blockSize) override;
};

class TMD2 : public THashMember<TMD2, THash> {
public:
    ~TMD2() override { TMD2::Burn(); }
    static const THashClass& Class();

    std::string Digest() const override;
    void Compress() override;
    void Burn() override;
    // MD2 starts from all zeros, so init is the same as burn.
    void Init() override { Burn(); }
    void Final(void* out) override;
    // Refused with EHashAssertion("Not supported"); nothing is copied.
    void GetDigest(void* out) const override;
    void Update(const void* data, int64_t size) override;
    // Refused with EHashAssertion("Not supported"); nothing is copied.
    void SetDigest(const void* in) override;

protected:
    uint8_t fPosition = 0;       // bytes of the current block held (0..15)
    uint8_t fChecksum[16] = {};
    uint8_t fX[48] = {};         // state, current block, their exclusive-or
};

}  // namespace digests
