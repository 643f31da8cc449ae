// bench-libs: keelhub_hash
// Digest speed over 1 MiB: MD5 checks every enciphered configuration file
// and SHA-256 signs login requests and checks backups.
#include <benchmark/benchmark.h>

#include <string>

#include "portal/modules/hash/hmac_utils.h"
#include "portal/modules/hash/md5.h"

namespace {

const std::string& OneMiB() {
    static const std::string data = [] {
        std::string s(1 << 20, '\0');
        for (size_t i = 0; i < s.size(); ++i) s[i] = char(i * 131 + (i >> 9));
        return s;
    }();
    return data;
}

void BM_Md5String1MiB(benchmark::State& state) {
    const std::string& data = OneMiB();
    for (auto _ : state) benchmark::DoNotOptimize(keelhub::MD5String(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Md5String1MiB);

void BM_Sha256_1MiB(benchmark::State& state) {
    const std::string& data = OneMiB();
    for (auto _ : state) {
        auto hash = keelhub::THash::Create<keelhub::TSHA256>(data.data(), int64_t(data.size()));
        hash->Final(nullptr);
        benchmark::DoNotOptimize(hash->Digest());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Sha256_1MiB);

}  // namespace
