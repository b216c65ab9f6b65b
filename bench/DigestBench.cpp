// Throughput of the SHA-256 and MD5 digests beside OpenSSL's EVP digests on
// the same 256 MiB buffer, reported as bytes per second: packs hash hundreds of
// megabytes at import, and the cabinet reader checks every extracted byte with
// MD5. One run prints all figures, so that they come from the same machine
// under the same load.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include <openssl/evp.h>

#include "convert/graphics/Md5.h"
#include "foundation/Sha256.h"
#include "foundation/Sha256_internal.h"

namespace {

constexpr std::size_t kBufferBytes = 256u * 1024u * 1024u;

const std::vector<std::uint8_t>& Buffer() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> filled(kBufferBytes);
        std::mt19937_64 random(7);
        for (std::size_t i = 0; i < filled.size(); i += 8) {
            const std::uint64_t word = random();
            for (std::size_t k = 0; k < 8; ++k) {
                filled[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
            }
        }
        return filled;
    }();
    return bytes;
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kBufferBytes));
}

void BM_Sha256(benchmark::State& state) {
    const auto& bytes = Buffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tdm::foundation::Sha256Hex(bytes));
    }
    SetBytes(state);
}
BENCHMARK(BM_Sha256)->Unit(benchmark::kMillisecond);

// The portable block function, for the machines without SHA extensions.
void BM_Sha256Portable(benchmark::State& state) {
    const auto& bytes = Buffer();
    for (auto _ : state) {
        tdm::foundation::Sha256 hash(&tdm::foundation::sha256::PortableBlocks);
        hash.Update(bytes);
        benchmark::DoNotOptimize(hash.FinishHex());
    }
    SetBytes(state);
}
BENCHMARK(BM_Sha256Portable)->Unit(benchmark::kMillisecond);

void EvpDigest(benchmark::State& state, const EVP_MD* type) {
    const auto& bytes = Buffer();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    for (auto _ : state) {
        unsigned int size = 0;
        if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, type, nullptr) != 1) {
            state.SkipWithError("EVP_Digest failed");
            return;
        }
        benchmark::DoNotOptimize(digest);
    }
    SetBytes(state);
}

void BM_Sha256OpenSsl(benchmark::State& state) {
    EvpDigest(state, EVP_sha256());
}
BENCHMARK(BM_Sha256OpenSsl)->Unit(benchmark::kMillisecond);

void BM_Md5(benchmark::State& state) {
    const auto& bytes = Buffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tdm::convert::Md5Digest(bytes));
    }
    SetBytes(state);
}
BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond);

void BM_Md5OpenSsl(benchmark::State& state) {
    EvpDigest(state, EVP_md5());
}
BENCHMARK(BM_Md5OpenSsl)->Unit(benchmark::kMillisecond);

}  // namespace
