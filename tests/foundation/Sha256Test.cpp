/*
 * Checks the SHA-256 hash against published digests, against its own portable block function, and
 * against the system's sha256sum on real files. The engine tests are parameterised, so their
 * bodies run once per block function, each time on hash objects bound to that function. The file
 * tests write random data to a scratch directory and compare the file digest with both the
 * external tool and the in-memory digest. Random data comes from fixed seeds, so a failure repeats
 * with the same bytes.
 */
#include "foundation/Sha256.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "foundation/Sha256_internal.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// Each block function the hash can run on; the one using the SHA extensions
// only where this CPU has them.
struct BlockEngine {
    const char* name;
    Sha256BlockFunction blocks;
};

class Sha256EngineTest : public ::testing::TestWithParam<BlockEngine> {
protected:
    void SetUp() override {
        // The test goes by function address, not by name, so the Fastest entry is skipped too if
        // it resolves to the same function. A skip in SetUp keeps the test body from running,
        // which would otherwise execute instructions this CPU lacks.
        if (GetParam().blocks == &sha256::ShaExtensionBlocks && !sha256::CpuHasShaExtensions()) {
            GTEST_SKIP() << "this CPU has no SHA extensions";
        }
    }

    // Hashes the whole span with a single Update on a new object, giving the other tests a
    // reference for input that arrives in pieces.
    std::string Digest(std::span<const std::uint8_t> bytes) const {
        Sha256 hash(GetParam().blocks);
        hash.Update(bytes);
        return hash.FinishHex();
    }
};

// The lambda turns the name field into the test suffix, so names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, Sha256EngineTest,
                         ::testing::Values(BlockEngine{"Portable", &sha256::PortableBlocks},
                                           BlockEngine{"ShaExtensions", &sha256::ShaExtensionBlocks},
                                           BlockEngine{"Fastest", sha256::FastestBlocks()}),
                         [](const ::testing::TestParamInfo<BlockEngine>& info) { return info.param.name; });

// The span only refers to the text, so the text must outlive it.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The published examples of FIPS 180-4 and its companion test vectors.
TEST_P(Sha256EngineTest, MatchesPublishedVectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    // The lengths matter because padding adds at least 9 bytes: 56 + 9 = 65 spills into a second
    // block, while 112 + 9 = 121 still fits in two. A million bytes is exactly 15625 blocks, so
    // the padding there takes a block of its own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // Reports the length instead of the message, which can be a million characters long.
        EXPECT_EQ(Digest(AsBytes(c.message)), c.digest) << "length " << c.message.size();
    }
}

TEST_P(Sha256EngineTest, PiecewiseUpdatesEqualOneUpdate) {
    std::mt19937 random(1234);
    std::vector<std::uint8_t> bytes(5000);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    const std::string whole = Digest(bytes);
    EXPECT_EQ(whole, Sha256Hex(bytes));

    // Piece sizes that straddle, fill and skip past block boundaries.
    for (const std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 127u, 4999u}) {
        Sha256 hash(GetParam().blocks);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            // The last piece is clipped to what is left: pieces of 64 end with one of 8 bytes, and
            // pieces of 4999 end with a single byte.
            hash.Update(std::span<const std::uint8_t>(bytes).subspan(at, std::min(piece, bytes.size() - at)));
        }
        EXPECT_EQ(hash.FinishHex(), whole) << "piece " << piece;
    }
}

// Runs of several blocks from arbitrary chaining words, compared with the
// portable code word for word: the state carried from block to block inside
// one call must be the same as when each block is a call of its own.
TEST_P(Sha256EngineTest, BlockRunsMatchThePortableCodeFromAnyState) {
    std::mt19937 random(99);
    std::vector<std::uint8_t> blocks(64 * 9);
    for (int round = 0; round < 20; ++round) {
        for (std::uint8_t& byte : blocks) {
            byte = static_cast<std::uint8_t>(random());
        }
        std::array<std::uint32_t, 8> start{};
        for (std::uint32_t& word : start) {
            word = static_cast<std::uint32_t>(random());
        }
        // Cycles through 1 to 9 blocks, the most the buffer holds: round 0 gives 1, round 8 gives
        // 9, round 9 gives 1 again.
        const std::size_t count = 1 + round % 9;
        std::array<std::uint32_t, 8> expected = start;
        for (std::size_t i = 0; i < count; ++i) {
            sha256::PortableBlocks(expected.data(), blocks.data() + 64 * i, 1);
        }
        std::array<std::uint32_t, 8> got = start;
        GetParam().blocks(got.data(), blocks.data(), count);
        EXPECT_EQ(got, expected) << count << " blocks";
    }
}

// Taking a digest must not mix the padding into the running state; otherwise the second digest
// would cover the padded "ab" followed by "c" instead of "abc".
TEST(Sha256Test, FinishLeavesTheHashOpenForMoreBytes) {
    Sha256 hash;
    hash.Update(std::string_view("ab"));
    EXPECT_EQ(hash.FinishHex(), Sha256Hex("ab"));
    hash.Update(std::string_view("c"));
    EXPECT_EQ(hash.FinishHex(), Sha256Hex("abc"));
}

class Sha256FileTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch_{"sha256-test"};
    // Must stay declared after scratch_, since members are initialised in declaration order and
    // this one reads its path.
    const fs::path dir_ = scratch_.path();
};

// The system's own sha256sum on a file this test created.
std::string SystemSha256(const fs::path& path) {
    // The single quotes let the shell take a path with spaces as one argument. A path that itself
    // holds a single quote is ruled out by the caller's assertion.
    const std::string command = "sha256sum '" + path.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // Failures come back as text that can't equal a 64-digit digest, so the caller's
        // comparison fails and shows the reason.
        return "popen failed";
    }
    char digest[65] = {};
    // sha256sum prints the digest before the file name, so the first 64 characters are all that is
    // needed.
    const std::size_t read = std::fread(digest, 1, 64, pipe);
    ::pclose(pipe);
    return read == 64 ? std::string(digest, 64) : "no digest from sha256sum";
}

TEST_F(Sha256FileTest, AgreesWithSha256sumAroundBlockAndChunkSizes) {
    ASSERT_EQ(dir_.string().find('\''), std::string::npos);
    std::mt19937 random(42);
    // 55 bytes is the longest message that fits one block with its padding, and 56 the shortest
    // that needs two; the large sizes sit on and just past a power of two.
    for (const std::size_t size : {0u, 55u, 56u, 63u, 64u, 65u, 65536u, 65537u, 3u * 1024u * 1024u + 17u}) {
        std::string bytes(size, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        const fs::path path = dir_ / ("data-" + std::to_string(size) + ".bin");
        test::WriteFileBytes(path, bytes);
        // Tells a failed write apart from a wrong digest.
        ASSERT_EQ(fs::file_size(path), size);

        const std::optional<std::string> digest = Sha256File(path);
        ASSERT_TRUE(digest.has_value()) << size;
        EXPECT_EQ(*digest, SystemSha256(path)) << size;
        EXPECT_EQ(*digest, Sha256Hex(bytes)) << size;
    }
}

TEST_F(Sha256FileTest, DirectoryOrMissingFileGivesNone) {
    // A directory exists but has no bytes to hash, so finding the path is not enough for a digest.
    EXPECT_FALSE(Sha256File(dir_).has_value());
    EXPECT_FALSE(Sha256File(dir_ / "missing.bin").has_value());
}

}  // namespace
}  // namespace tdm::foundation
