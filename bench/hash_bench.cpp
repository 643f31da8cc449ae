// bench-libs: digests OpenSSL::Crypto
// Digest speed over 1 MiB: MD5 checks every enciphered configuration file,
// SHA-256 signs login requests and checks backups, HMAC signs requests.
// Each run reports "vs_openssl": a bare OpenSSL loop's time over ours.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/openssl_compare.h"
#include "platform/digests/hmac_utils.h"
#include "platform/digests/md5.h"

namespace {

using bench::kMiB;
using bench::MedianNs;
using bench::OneMiB;
using bench::RunAgainstOpenSsl;

// The digest is looked up once, when the loop body is built, and the closure keeps only the
// pointer. The timed calls therefore pay for hashing and not for the lookup by name.
std::function<void()> BareDigest(const char* name) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    return [md] {
        // EVP_MAX_MD_SIZE is 64 bytes, which is just what SHA-512, the longest digest used here,
        // fills.
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_Digest(OneMiB().data(), OneMiB().size(), out, &n, md, nullptr);
        benchmark::DoNotOptimize(out);
    };
}

// T and name must mean the same algorithm, since nothing here compares the two digests and a
// mismatch would only give a meaningless ratio.
template <class T>
void FamilyDigest(benchmark::State& state, const char* name) {
    const std::string& data = OneMiB();
    RunAgainstOpenSsl(
        state,
        [&] {
            // The object is made inside the timed body, so its creation counts. Create already
            // gets the whole buffer, which leaves only Final to call before Digest is read.
            auto hash = digests::THash::Create<T>(data.data(), int64_t(data.size()));
            hash->Final(nullptr);
            benchmark::DoNotOptimize(hash->Digest());
        },
        BareDigest(name));
}

// The algorithm, size and name have to agree: size is the full digest length in bytes, 20 for
// SHA-1 and 32 for SHA-256. The 19-byte key is shorter than the 64-byte block of both, so HMAC
// pads it and does not hash it first.
void Hmac1MiB(benchmark::State& state, digests::THashAlgorithm algorithm, int size, const char* name) {
    const std::string& data = OneMiB();
    const std::string key = "request-signing-key";
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    RunAgainstOpenSsl(
        state, [&] { benchmark::DoNotOptimize(digests::HMAC(algorithm, key, size, data)); },
        [&] {
            unsigned char out[EVP_MAX_MD_SIZE];
            unsigned int n = 0;
            // This unqualified HMAC is OpenSSL's one-shot function. It gets the same key and data
            // as digests::HMAC above.
            HMAC(md, key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                 out, &n);
            benchmark::DoNotOptimize(out);
        });
}

void BM_Md5String1MiB(benchmark::State& state) {
    const std::string& data = OneMiB();
    RunAgainstOpenSsl(state, [&] { benchmark::DoNotOptimize(digests::MD5String(data)); }, BareDigest("MD5"));
}
BENCHMARK(BM_Md5String1MiB);

void BM_FamilyMd5_1MiB(benchmark::State& state) { FamilyDigest<digests::TMD5>(state, "MD5"); }
BENCHMARK(BM_FamilyMd5_1MiB);

void BM_Sha1_1MiB(benchmark::State& state) { FamilyDigest<digests::TSHA1>(state, "SHA1"); }
BENCHMARK(BM_Sha1_1MiB);

void BM_Sha256_1MiB(benchmark::State& state) { FamilyDigest<digests::TSHA256>(state, "SHA256"); }
BENCHMARK(BM_Sha256_1MiB);

void BM_Sha512_1MiB(benchmark::State& state) { FamilyDigest<digests::TSHA512>(state, "SHA512"); }
BENCHMARK(BM_Sha512_1MiB);

void BM_RipeMd160_1MiB(benchmark::State& state) { FamilyDigest<digests::TRipeMD160>(state, "RIPEMD160"); }
BENCHMARK(BM_RipeMd160_1MiB);

void BM_HmacSha1_1MiB(benchmark::State& state) { Hmac1MiB(state, digests::haSHA1, 20, "SHA1"); }
BENCHMARK(BM_HmacSha1_1MiB);

void BM_HmacSha256_1MiB(benchmark::State& state) { Hmac1MiB(state, digests::haSHA256, 32, "SHA256"); }
BENCHMARK(BM_HmacSha256_1MiB);

}  // namespace
