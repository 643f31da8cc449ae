// bench-libs: ciphers OpenSSL::Crypto
// Cipher speed: AES blocks (kept passwords, storage keys), AES and DES over
// 1 MiB (enciphered configuration files) and the scrambler. Each 1 MiB run
// reports "vs_openssl": a bare OpenSSL loop's time over ours (1 = as fast),
// the median of rounds that alternate the two. Aim: AES and DES at least
// 0.8 of OpenSSL's speed.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/openssl_compare.h"
#include "platform/ciphers/aes_block.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/des_file.h"
#include "platform/ciphers/scrambler.h"

namespace {

using bench::kMiB;
using bench::MedianNs;
using bench::OneMiB;
using bench::RunAgainstOpenSsl;

constexpr double kAim = 0.8;

// A bare OpenSSL ECB run over 1 MiB, fresh context and key each call, as
// the routines measured here do.
void BareEcb(const EVP_CIPHER* cipher, const unsigned char* key, bool encrypt, std::string& out) {
    const std::string& in = OneMiB();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex2(ctx, cipher, key, nullptr, encrypt ? 1 : 0, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                     reinterpret_cast<const unsigned char*>(in.data()), int(in.size()));
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(out.data());
}

const EVP_CIPHER* Cipher(const char* name) {
    // Single DES lives in the legacy provider of OpenSSL 3, kept apart here.
    static OSSL_LIB_CTX* legacy = [] {
        OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
        OSSL_PROVIDER_load(ctx, "legacy");
        return ctx;
    }();
    return EVP_CIPHER_fetch(std::strcmp(name, "DES-ECB") == 0 ? legacy : nullptr, name, nullptr);
}

// An output stream over a fixed area, so the measurement is the cipher and
// not the growth of a string.
class AreaBuf : public std::streambuf {
public:
    explicit AreaBuf(std::string& area) : area_(area) { Rewind(); }
    void Rewind() { setp(area_.data(), area_.data() + area_.size()); }

private:
    std::string& area_;
};

template <class Key>
void AesEcb1MiB(benchmark::State& state, const char* name, bool encrypt) {
    Key key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = uint8_t(i * 7 + 1);
    std::istringstream src(OneMiB(), std::ios::binary);
    std::string area(kMiB + 16, '\0');
    AreaBuf buf(area);
    std::ostream dest(&buf);
    std::string bareOut(kMiB, '\0');
    const EVP_CIPHER* cipher = Cipher(name);
    RunAgainstOpenSsl(
        state,
        [&] {
            buf.Rewind();
            if (encrypt)
                ciphers::EncryptStreamECB(src, 0, key, false, dest);
            else
                ciphers::DecryptStreamECB(src, 0, key, dest);
            benchmark::DoNotOptimize(area.data());
        },
        [&] { BareEcb(cipher, key.data(), encrypt, bareOut); }, kAim);
}

}  // namespace

static void BM_AesBlock128(benchmark::State& state) {
    ciphers::TAESKey128 key{};
    ciphers::TAESExpandedKey128 expanded;
    ciphers::ExpandEncryptKey(key, expanded);
    ciphers::TAESBuffer block{}, out{};
    for (auto _ : state) {
        ciphers::EncryptBlock(block, expanded, out);
        block = out;
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * 16);
}
BENCHMARK(BM_AesBlock128);

static void BM_AesEncryptString(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ciphers::EncryptString("declaration-password", "{p/3m8x2+hd:_?|r"));
}
BENCHMARK(BM_AesEncryptString);

static void BM_Aes128EcbEncrypt1MiB(benchmark::State& state) {
    AesEcb1MiB<ciphers::TAESKey128>(state, "AES-128-ECB", true);
}
BENCHMARK(BM_Aes128EcbEncrypt1MiB)->Iterations(401);

static void BM_Aes128EcbDecrypt1MiB(benchmark::State& state) {
    AesEcb1MiB<ciphers::TAESKey128>(state, "AES-128-ECB", false);
}
BENCHMARK(BM_Aes128EcbDecrypt1MiB)->Iterations(401);

static void BM_Aes256EcbEncrypt1MiB(benchmark::State& state) {
    AesEcb1MiB<ciphers::TAESKey256>(state, "AES-256-ECB", true);
}
BENCHMARK(BM_Aes256EcbEncrypt1MiB)->Iterations(401);

static void BM_DesFileCipher1MiB(benchmark::State& state) {
    const std::string& data = OneMiB();
    ciphers::TDes des(u"QmtrUV73");
    const unsigned char key[8] = {'Q', 'm', 't', 'r', 'U', 'V', '7', '3'};
    const EVP_CIPHER* cipher = Cipher("DES-ECB");
    std::string bareOut(kMiB, '\0');
    RunAgainstOpenSsl(
        state, [&] { benchmark::DoNotOptimize(ciphers::DesTransform(data, des, true)); },
        [&] { BareEcb(cipher, key, true, bareOut); }, kAim);
}
BENCHMARK(BM_DesFileCipher1MiB)->Iterations(41);

static void BM_ScrambleShortText(benchmark::State& state) {
    ciphers::TCrypt crypt(ciphers::DefaultScramblerConstants());
    for (auto _ : state) benchmark::DoNotOptimize(crypt.UnscrambleText(crypt.ScrambleText("proxy-password")));
}
BENCHMARK(BM_ScrambleShortText);
