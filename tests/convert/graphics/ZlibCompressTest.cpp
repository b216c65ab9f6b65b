#include "convert/graphics/ZlibCompress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "convert/graphics/StbReference.h"

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compress(const Bytes& input, int quality = 8) {
    int length = -1;
    std::uint8_t* data = ZlibCompress(input.data(), static_cast<int>(input.size()), length, quality);
    EXPECT_NE(data, nullptr);
    Bytes out(data, data + length);
    std::free(data);
    return out;
}

Bytes Inflate(const Bytes& stream, std::size_t expected) {
    Bytes out(expected + 1);
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    out.resize(length);
    return out;
}

Bytes RandomBytes(std::size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(random() % alphabet);
    }
    return out;
}

// Reads the deflate bits of a stream least significant bit first.
class BitReader {
public:
    explicit BitReader(const Bytes& bytes, std::size_t from) : bytes_(bytes), bit_(from * 8) {}
    unsigned Bits(int count) {
        unsigned value = 0;
        for (int k = 0; k < count; ++k, ++bit_) {
            value |= ((bytes_[bit_ / 8] >> (bit_ % 8)) & 1u) << k;
        }
        return value;
    }
    // A fixed Huffman code is stored most significant bit first.
    unsigned Code(int count) {
        unsigned value = 0;
        for (int k = 0; k < count; ++k, ++bit_) {
            value = (value << 1) | ((bytes_[bit_ / 8] >> (bit_ % 8)) & 1u);
        }
        return value;
    }

private:
    const Bytes& bytes_;
    std::size_t bit_;
};

// The inputs of every kind the encoder meets: noise, a small alphabet,
// runs, a long repeated pattern, data longer than the window, and the sizes
// around the end of the main loop.
std::vector<Bytes> ReferenceInputs() {
    std::vector<Bytes> inputs;
    for (std::size_t n : {1, 2, 3, 4, 5, 7, 31, 258, 259, 1000}) {
        inputs.push_back(RandomBytes(n, static_cast<unsigned>(n), 4));
    }
    inputs.push_back(RandomBytes(70000, 1));
    inputs.push_back(RandomBytes(100000, 2, 3));
    inputs.push_back(RandomBytes(50000, 3, 16));
    Bytes runs;
    std::mt19937 random(4);
    while (runs.size() < 200000) {
        runs.insert(runs.end(), 1 + random() % 600, static_cast<std::uint8_t>(random() % 5));
    }
    inputs.push_back(runs);
    Bytes pattern = RandomBytes(32768 + 40, 5);  // repeats exactly at the window's edge
    const Bytes head(pattern.begin(), pattern.begin() + 32768);
    Bytes repeated = head;
    repeated.insert(repeated.end(), head.begin(), head.end());
    repeated.insert(repeated.end(), pattern.begin(), pattern.end());
    inputs.push_back(repeated);
    inputs.push_back(Bytes(300, 7));
    return inputs;
}

TEST(ZlibCompress, EqualsStbAndInflatesBackForEveryKindOfInput) {
    for (const Bytes& input : ReferenceInputs()) {
        SCOPED_TRACE("input of " + std::to_string(input.size()) + " bytes");
        const Bytes ours = Compress(input);
        EXPECT_EQ(ours, tdm::test::StbZlibCompress(input, 8));
        EXPECT_EQ(Inflate(ours, input.size()), input);
    }
}

// Pieces compressed on their own, joined behind the zlib header with the
// combined Adler-32, inflate back (zlib checks the checksum) to the input;
// one last piece is the whole stream's deflate data.
TEST(ZlibCompress, PiecesJoinIntoOneStreamWithTheCombinedChecksum) {
    Bytes input = RandomBytes(40000, 3, 4);
    const Bytes noise = RandomBytes(70000, 4);  // stored blocks beat the fixed block here
    input.insert(input.end(), noise.begin(), noise.end());
    const std::vector<std::vector<std::size_t>> splits = {
        {}, {1}, {0, 0, 5000}, {32767, 40000}, {39999, 40001, 109999}};
    for (const std::vector<std::size_t>& split : splits) {
        SCOPED_TRACE(split.size());
        std::vector<std::size_t> bounds = {0};
        bounds.insert(bounds.end(), split.begin(), split.end());
        bounds.push_back(input.size());
        Bytes stream = {0x78, 0x5E};
        std::uint32_t adler = 1;
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            const std::size_t size = bounds[k + 1] - bounds[k];
            const bool last = k + 2 == bounds.size();
            int length = 0;
            std::uint8_t* piece = DeflatePiece(input.data() + bounds[k], static_cast<int>(size), 8, last, length);
            ASSERT_NE(piece, nullptr);
            stream.insert(stream.end(), piece, piece + length);
            std::free(piece);
            adler = Adler32Combine(adler, Adler32(input.data() + bounds[k], size), size);
        }
        EXPECT_EQ(adler, Adler32(input.data(), input.size()));
        for (int shift = 24; shift >= 0; shift -= 8) {
            stream.push_back(static_cast<std::uint8_t>(adler >> shift));
        }
        EXPECT_EQ(Inflate(stream, input.size()), input);
        if (split.empty()) {
            EXPECT_EQ(stream, Compress(input));
        }
    }
}

TEST(ZlibCompress, QualityBelowFiveActsAsFiveAndOthersMatchStb) {
    const Bytes input = RandomBytes(60000, 9, 6);
    EXPECT_EQ(Compress(input, 1), Compress(input, 5));
    for (int quality : {5, 8, 12}) {
        EXPECT_EQ(Compress(input, quality), tdm::test::StbZlibCompress(input, quality)) << quality;
    }
}

// One token of a fixed-Huffman block: a literal, or a match with the symbol
// and extra bits it was written with.
struct Token {
    int literal = -1;
    unsigned symbol = 0;
    unsigned lengthExtra = 0;
    int length = 0;
    int distance = 0;
    bool operator==(const Token&) const = default;
};

Token Literal(int value) { return Token{value, static_cast<unsigned>(value), 0, 0, 0}; }
Token Match(unsigned symbol, unsigned extra, int length, int distance) {
    return Token{-1, symbol, extra, length, distance};
}

// The tokens of a stream that holds one fixed-Huffman block.
std::vector<Token> FixedBlockTokens(const Bytes& stream) {
    static constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    BitReader bits(stream, 2);
    EXPECT_EQ(bits.Bits(3), 3u);  // final, fixed Huffman
    std::vector<Token> tokens;
    for (;;) {
        unsigned symbol;
        unsigned code = bits.Code(7);
        if (code <= 23) {
            symbol = 256 + code;
        } else {
            code = (code << 1) | bits.Code(1);
            if (code >= 0x30 && code <= 0xBF) {
                symbol = code - 0x30;
            } else if (code >= 0xC0 && code <= 0xC7) {
                symbol = 280 + code - 0xC0;
            } else {
                symbol = 144 + ((code << 1) | bits.Code(1)) - 0x190;
            }
        }
        if (symbol < 256) {
            tokens.push_back(Literal(static_cast<int>(symbol)));
            continue;
        }
        if (symbol == 256) {
            return tokens;
        }
        const unsigned j = symbol - 257;
        const unsigned extra = bits.Bits(kLengthExtra[j]);
        const unsigned d = bits.Code(5);
        const int distanceExtra = d < 4 ? 0 : static_cast<int>(d / 2 - 1);
        const int distanceBase = d < 4 ? static_cast<int>(d) + 1 : (2 << (d / 2 - 1)) + 1 + static_cast<int>(d % 2) * (1 << distanceExtra);
        const int distance = distanceBase + static_cast<int>(bits.Bits(distanceExtra));
        tokens.push_back(Match(symbol, extra, kLengthBase[j] + static_cast<int>(extra), distance));
    }
}

TEST(ZlibCompress, ChoosesMatchesAsTheHashBucketsAndTheLazyCheckDictate) {
    // 300 equal bytes: a literal, 258 at distance 1, then 41 at distance 258
    // (positions 0 and 1 both reach 41; the newer one wins).
    EXPECT_EQ(FixedBlockTokens(Compress(Bytes(300, 0x41))),
              (std::vector<Token>{Literal(0x41), Match(285, 0, 258, 1), Match(273, 6, 41, 258)}));

    // A repeat of exactly 257 bytes takes symbol 284 with 30 in its extra bits.
    Bytes text;
    for (int k = 0; k < 300; ++k) {
        text.push_back(static_cast<std::uint8_t>(k % 2 == 0 ? k / 2 : 200 + (k / 2) % 50));  // no three bytes twice
    }
    Bytes input = text;
    input.insert(input.end(), text.begin(), text.begin() + 257);
    input.push_back(static_cast<std::uint8_t>(text[257] + 1));
    const std::vector<Token> tokens = FixedBlockTokens(Compress(input));
    ASSERT_EQ(tokens.size(), 302u);
    EXPECT_EQ(tokens[300], Match(284, 30, 257, 300));

    // 1 to 3 bytes are literals only.
    for (std::size_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(FixedBlockTokens(Compress(Bytes(n, 9))), std::vector<Token>(n, Literal(9)));
    }
}

// Filler below 128 that cannot match the marked bytes (128 and above) placed
// at the given offsets.
Bytes WindowInput(std::size_t size, std::vector<std::pair<std::size_t, Bytes>> marks) {
    Bytes input = RandomBytes(size, 11, 128);
    for (const auto& [at, bytes] : marks) {
        std::copy(bytes.begin(), bytes.end(), input.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return input;
}

// The token that starts at byte `at` of the input, or a default token.
Token TokenAt(const std::vector<Token>& tokens, std::size_t at) {
    std::size_t position = 0;
    for (const Token& token : tokens) {
        if (position == at) {
            return token;
        }
        position += token.literal >= 0 ? 1 : static_cast<std::size_t>(token.length);
    }
    return {};
}

TEST(ZlibCompress, KeepsMatchesInsideTheWindowOfTheSearchAndOfTheLazyCheck) {
    Bytes marked = RandomBytes(60, 12, 128);
    for (auto& b : marked) {
        b |= 0x80;
    }
    // The main search reaches 32,767 bytes back, not 32,768.
    for (std::size_t gap : {32767u, 32768u}) {
        const Bytes input = WindowInput(gap + 200, {{0, marked}, {gap, marked}});
        const Token token = TokenAt(FixedBlockTokens(Compress(input)), gap);
        EXPECT_EQ(token.distance, gap == 32767 ? 32767 : 0) << gap;
    }
    // A short match at i, a long one at i + 1: the lazy check drops the
    // short match only when the long one lies less than 32,767 bytes behind i.
    const Bytes shortMatch = {0xC8, marked[0], marked[1]};
    for (std::size_t i : {32766u, 32767u}) {
        Bytes atI = {0xC8};
        atI.insert(atI.end(), marked.begin(), marked.end());
        const Bytes input = WindowInput(i + 200, {{0, marked}, {100, shortMatch}, {i, atI}});
        const std::vector<Token> tokens = FixedBlockTokens(Compress(input));
        if (i == 32766) {
            EXPECT_EQ(TokenAt(tokens, i), Literal(0xC8));
            EXPECT_EQ(TokenAt(tokens, i + 1).distance, 32767);
        } else {
            EXPECT_EQ(TokenAt(tokens, i).length, 3);
            EXPECT_EQ(TokenAt(tokens, i).distance, static_cast<int>(i) - 100);
        }
    }
}

// The lengths of the stored blocks of a stream, checking each header.
std::vector<std::size_t> StoredPieces(const Bytes& stream) {
    std::vector<std::size_t> pieces;
    std::size_t at = 2;
    while (at + 4 < stream.size()) {
        const std::size_t length = stream[at + 1] | (stream[at + 2] << 8);
        const std::size_t complement = stream[at + 3] | (stream[at + 4] << 8);
        EXPECT_EQ(length ^ 0xFFFF, complement);
        const bool last = stream[at] == 1;
        EXPECT_TRUE(stream[at] == 0 || last);
        pieces.push_back(length);
        at += 5 + length;
        if (last) {
            break;
        }
    }
    EXPECT_EQ(at + 4, stream.size());  // the Adler-32 follows the last piece
    return pieces;
}

TEST(ZlibCompress, FallsBackToStoredPiecesOfAtMost32767Bytes) {
    const Bytes noise = RandomBytes(70000, 13);
    const Bytes stream = Compress(noise);
    EXPECT_EQ(StoredPieces(stream), (std::vector<std::size_t>{32767, 32767, 4466}));
    EXPECT_EQ(Inflate(stream, noise.size()), noise);

    // 30 distinct bytes of 144 or more: 37 bytes before the Adler-32 equal the
    // threshold, so the fixed block stays; 31 such bytes go stored.
    Bytes high;
    for (int k = 0; k < 31; ++k) {
        high.push_back(static_cast<std::uint8_t>(150 + k));
    }
    const Bytes thirty(high.begin(), high.begin() + 30);
    EXPECT_EQ(Compress(thirty).size(), 37u + 4);
    EXPECT_EQ(FixedBlockTokens(Compress(thirty)).size(), 30u);
    EXPECT_EQ(StoredPieces(Compress(high)), std::vector<std::size_t>{31});
}

TEST(ZlibCompress, EndsWithTheAdler32AndGivesAValidStreamForAnEmptyInput) {
    for (const Bytes& input : {RandomBytes(12000, 14), Bytes(6000, 0xFF), Bytes{}}) {
        const Bytes stream = Compress(input);
        ASSERT_GE(stream.size(), 6u);
        const std::uint32_t expected = static_cast<std::uint32_t>(adler32(1, input.data(), static_cast<uInt>(input.size())));
        const std::uint32_t stored = (stream[stream.size() - 4] << 24) | (stream[stream.size() - 3] << 16) |
                                     (stream[stream.size() - 2] << 8) | stream[stream.size() - 1];
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(Adler32(input.data(), input.size()), expected);
        EXPECT_EQ(Inflate(stream, input.size()), input);
    }
    // Lengths around the sixteen-byte steps and the reduction runs, from
    // every alignment, and all bytes at their largest.
    const Bytes random = RandomBytes(100003, 15);
    const Bytes high(100003, 0xFF);
    for (const std::size_t length : {1u, 15u, 16u, 17u, 5551u, 5552u, 5553u, 11104u, 100000u}) {
        for (const std::size_t at : {0u, 1u, 3u}) {
            for (const Bytes* bytes : {&random, &high}) {
                EXPECT_EQ(Adler32(bytes->data() + at, length),
                          static_cast<std::uint32_t>(adler32(1, bytes->data() + at, static_cast<uInt>(length))))
                    << length << " at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace tdm::convert
