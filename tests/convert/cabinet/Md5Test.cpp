/*
 * Checks Md5 in three ways: against known digests, against itself when one message arrives in
 * pieces, and against what the system's md5sum prints for files with the same bytes. HexOf takes
 * the one-call path through Md5Digest, while the pieces test drives Update and Final directly.
 * Message depends only on the size, so a test can build the same input again instead of keeping
 * it.
 */
#include "convert/graphics/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

// The span only refers to the characters, so the text must outlive it.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string HexOf(std::span<const std::uint8_t> bytes) {
    return Md5Hex(Md5Digest(bytes));
}

// A message whose bytes differ from block to block, so that a fault in the
// buffering shows in the digest.
std::vector<std::uint8_t> Message(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Without i / 256 the bytes would repeat after 256 places, since 256 * 131 is a multiple
        // of 256. With it, byte 0 is 0 and byte 256 is 1.
        bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 256) & 0xFF);
    }
    return bytes;
}

TEST(Md5, MatchesTheTestSuiteOfRfc1321) {
    struct Case {
        std::string_view message;
        std::string_view digest;
    };
    // The 62-character message leaves no room for its padding in the first block, and the
    // 80-character one fills a block and starts a second.
    constexpr Case kCases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(HexOf(AsBytes(c.message)), c.digest) << '"' << c.message << '"';
    }
}

TEST(Md5, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    const std::vector<std::uint8_t> message = Message(200000);
    const std::string whole = HexOf(message);
    // One byte at a time, then just below, at and just above the 64-byte block, then many blocks
    // in one call.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                    std::size_t{65536}}) {
        Md5 md5;
        // An empty update must leave the digest unchanged.
        md5.Update({});
        for (std::size_t at = 0; at < message.size(); at += piece) {
            // The last piece is usually shorter: pieces of 65536 leave 3392 bytes at the end, and
            // subspan must not reach past the message.
            md5.Update(std::span(message).subspan(at, std::min(piece, message.size() - at)));
        }
        std::array<std::uint8_t, 16> digest{};
        md5.Final(digest);
        EXPECT_EQ(Md5Hex(digest), whole) << "pieces of " << piece;
    }
}

// The padding boundaries (55 bytes fit one block, 56 need a second) and
// lengths around whole blocks and around 64 KiB, checked
// against the system's md5sum.
TEST(Md5, AgreesWithMd5sumAroundThePaddingBoundaries) {
    const test::ScratchDirectory scratch("md5");
    const std::vector<std::size_t> sizes = {0, 1, 55, 56, 57, 63, 64, 65, 119,
                                            120, 127, 128, 129, 65535, 65536, 65537, 100000};
    std::string command = "md5sum";
    for (const std::size_t size : sizes) {
        const std::vector<std::uint8_t> message = Message(size);
        const auto path = scratch.path() / ("m" + std::to_string(size));
        test::WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
        command += " '" + path.string() + "'";
    }
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) != 0;) {
        output.append(buffer, got);
    }
    // A failing status alone does not skip the test: if anything was printed, the digests are
    // still compared.
    if (pclose(pipe) != 0 && output.empty()) {
        GTEST_SKIP() << "md5sum is not installed";
    }
    std::size_t line_start = 0;
    for (const std::size_t size : sizes) {
        // Written as a sum on both sides so that nothing is subtracted from an unsigned size; it
        // means that 32 more characters are there.
        ASSERT_LT(line_start + 32, output.size() + 1) << "md5sum printed too little";
        EXPECT_EQ(HexOf(Message(size)), output.substr(line_start, 32)) << size << " bytes";
        line_start = output.find('\n', line_start) + 1;
    }
}

}  // namespace
}  // namespace tdm::convert
