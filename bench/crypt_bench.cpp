// bench-libs: keelhub_crypt
// Cipher speed: AES blocks (kept passwords, storage keys), the DES file
// cipher over 1 MiB (enciphered configuration files) and the scrambler.
#include <benchmark/benchmark.h>

#include <string>

#include "portal/modules/crypt/aes_block.h"
#include "portal/modules/crypt/aes_string.h"
#include "portal/modules/crypt/des_file.h"
#include "portal/modules/crypt/scrambler.h"

static void BM_AesBlock128(benchmark::State& state) {
    keelhub::TAESKey128 key{};
    keelhub::TAESExpandedKey128 expanded;
    keelhub::ExpandEncryptKey(key, expanded);
    keelhub::TAESBuffer block{}, out{};
    for (auto _ : state) {
        keelhub::EncryptBlock(block, expanded, out);
        block = out;
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * 16);
}
BENCHMARK(BM_AesBlock128);

static void BM_AesEncryptString(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(keelhub::EncryptString("declaration-password", "{p/3m8x2+hd:_?|r"));
}
BENCHMARK(BM_AesEncryptString);

static void BM_DesFileCipher1MiB(benchmark::State& state) {
    std::string data(1 << 20, 'x');
    keelhub::TDes des(u"QmtrUV73");
    for (auto _ : state) benchmark::DoNotOptimize(keelhub::DesTransform(data, des, true));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_DesFileCipher1MiB);

static void BM_ScrambleShortText(benchmark::State& state) {
    keelhub::TCrypt crypt(keelhub::DefaultScramblerConstants());
    for (auto _ : state) benchmark::DoNotOptimize(crypt.UnscrambleText(crypt.ScrambleText("proxy-password")));
}
BENCHMARK(BM_ScrambleShortText);
