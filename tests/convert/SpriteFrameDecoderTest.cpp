/*
 * Feeds hand-built animation blocks to DecodeAnimationBlock and checks the pixels, the frame map,
 * the split length and the exact error line that come back. A Block holds the parts and yields
 * both the record that describes them and the bytes themselves, so a test can pass a matching pair
 * or damage one side alone. Decode runs the call with a sink that copies the delivered frames into
 * a Decoded, and Pixels turns short value lists into the expected output. Two tables cover
 * accepted and refused blocks; the last two tests cut a block at each length and let the sink
 * refuse.
 */
#include "convert/SpriteFrameDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame block built from its parts; the record's counts follow them.
struct Block {
    // The defaults describe one frame with one row of 8 pixels, so a test names just the parts it
    // changes. frames and directions are set by hand, and map must hold frames * directions
    // entries, or the block size no longer matches the record.
    std::uint16_t frames = 1;
    std::uint8_t directions = 1;
    std::uint16_t width = 8;
    std::uint16_t height = 1;
    std::vector<std::uint16_t> map{0};
    // For each stored frame, where its runs begin, counted from the first run byte. Frames may
    // share an offset or come in any order.
    std::vector<std::uint32_t> offsets{0};
    Bytes runs;

    [[nodiscard]] SpriteAnimRecord Record() const {
        SpriteAnimRecord record;
        record.name = "walk";
        record.frames = frames;
        record.directions = directions;
        record.width = width;
        record.height = height;
        // pixel_bytes and unique_frames are derived from the parts, so shortening runs keeps the
        // record in step. A test that wants a wrong record has to alter the returned copy.
        record.pixel_bytes = static_cast<std::uint32_t>(runs.size());
        record.unique_frames = static_cast<std::uint16_t>(offsets.size());
        return record;
    }
    // Lays out the map in two-byte entries and the offsets in four-byte entries, both low byte
    // first, then the runs. One map entry, one offset and 6 run bytes make 2 + 4 + 6 = 12 bytes,
    // the size that the refusal cases name.
    [[nodiscard]] Bytes Encode() const {
        Bytes bytes;
        for (std::uint16_t entry : map) {
            bytes.push_back(static_cast<std::uint8_t>(entry));
            bytes.push_back(static_cast<std::uint8_t>(entry >> 8));
        }
        for (std::uint32_t offset : offsets) {
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<std::uint8_t>(offset >> shift));
            }
        }
        bytes.insert(bytes.end(), runs.begin(), runs.end());
        return bytes;
    }
};

// Makes a run's count byte. A positive count n is followed by n index bytes, or by none in a
// count-only block; a negative one covers that many transparent pixels. C(-4) passes through
// int8_t and becomes 252.
std::uint8_t C(int count) { return static_cast<std::uint8_t>(static_cast<std::int8_t>(count)); }

// What one call produced: the frames the sink saw, the outputs and the error.
struct Decoded {
    bool ok = false;
    std::vector<Bytes> frames;
    // map and split start at 99 so that an output the decoder left untouched would fail the
    // comparison.
    std::vector<std::uint16_t> map{99};
    std::uint32_t split = 99;
    std::string error;
};

// Takes the record and the bytes separately so that the two may disagree, as the refusal cases
// need.
Decoded Decode(const SpriteAnimRecord& record, const Bytes& bytes, bool count_only = false) {
    Decoded decoded;
    decoded.ok = DecodeAnimationBlock(
        record, bytes, count_only, decoded.map, decoded.split,
        [&](int frame, std::span<const std::uint8_t> pixels, std::string&) {
            // The frame number must equal the count of frames already taken, which pins delivery
            // to stored order 0, 1, 2, however the map and the offsets are arranged.
            EXPECT_EQ(frame, static_cast<int>(decoded.frames.size()));
            // Copied, because the frames are compared after the call has returned.
            decoded.frames.emplace_back(pixels.begin(), pixels.end());
            return true;
        },
        decoded.error);
    return decoded;
}

Decoded Decode(const Block& block, bool count_only = false) { return Decode(block.Record(), block.Encode(), count_only); }

// (index, alpha) pairs: 0 stands for a transparent pixel, any other value v
// for (v, 255), and 256 for the count-only (0, 255).
Bytes Pixels(const std::vector<int>& values) {
    Bytes pixels;
    for (int value : values) {
        // 256 does not fit a byte and marks an opaque pixel of index 0, which plain 0 could not
        // express. Pixels({0, 256, 9}) yields 0, 0, then 0, 255, then 9, 255.
        pixels.push_back(value == 0 || value == 256 ? 0 : static_cast<std::uint8_t>(value));
        pixels.push_back(value == 0 ? 0 : 255);
    }
    return pixels;
}

TEST(SpriteFrameDecoderTest, DecodesEveryRunForm) {
    struct Case {
        const char* what;
        Block block;
        bool count_only;
        std::vector<std::vector<int>> frames;
        std::vector<std::uint16_t> map;
        std::uint32_t split;
    };
    // split is the length at which a long stretch of like pixels is cut into runs, and 127 when no
    // shorter cut occurs. Eight opaque pixels stored as 5 + 3 give 5; five transparent ones stored
    // as 2 + 2 + 1 give 2. In the shared case the offsets 3, 0 and 5 lead to {0, 0}, {7, 8} and
    // {0, 4}. The map never names frame 2 and no frame uses run byte 4, yet the block decodes.
    const std::vector<Case> cases = {
        {"opaque then transparent, no split", {.runs = {C(4), 1, 2, 3, 4, C(-4)}}, false,
         {{1, 2, 3, 4, 0, 0, 0, 0}}, {0}, 127},
        {"a stretch split at 5", {.runs = {C(5), 1, 2, 3, 4, 5, C(3), 6, 7, 8}}, false,
         {{1, 2, 3, 4, 5, 6, 7, 8}}, {0}, 5},
        {"transparent runs split at 2, two rows",
         {.width = 5, .height = 2, .runs = {C(-2), C(-2), C(-1), C(1), 9, C(-2), C(-2)}}, false,
         {{0, 0, 0, 0, 0, 9, 0, 0, 0, 0}}, {0}, 2},
        {"count-only mask", {.width = 4, .height = 2, .runs = {C(-1), C(3), C(4)}}, true,
         {{0, 256, 256, 256, 256, 256, 256, 256}}, {0}, 127},
        {"shared and unnamed stored frames, offsets out of order",
         {.frames = 2, .directions = 2, .width = 2, .map = {1, 1, 0, 1}, .offsets = {3, 0, 5},
          .runs = {C(2), 7, 8, C(-2), 0, C(-1), C(1), 4}},
         false, {{0, 0}, {7, 8}, {0, 4}}, {1, 1, 0, 1}, 127},
        {"a run of 127 and the rest", {.width = 130, .runs = [] {
             // 130 pixels do not fit one count byte, so the row is stored as 127 + 3 and still
             // reports 127.
             Bytes runs{C(-127), C(-3)};
             return runs;
         }()},
         false, {std::vector<int>(130, 0)}, {0}, 127},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Decoded decoded = Decode(test.block, test.count_only);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.map, test.map);
        EXPECT_EQ(decoded.split, test.split);
        // A wrong frame count has to end the test here, since the loop below indexes both lists.
        ASSERT_EQ(decoded.frames.size(), test.frames.size());
        for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
            EXPECT_EQ(decoded.frames[frame], Pixels(test.frames[frame])) << "frame " << frame;
        }
    }
}

TEST(SpriteFrameDecoderTest, RefusesDamagedBlocksWithOneLine) {
    struct Case {
        const char* what;
        SpriteAnimRecord record;
        Bytes bytes;
        bool count_only;
        std::string error;
        // Frames the sink received before the refusal. A fault found late leaves earlier frames
        // delivered, so delivery alone does not mean that the block was accepted.
        std::size_t delivered;
    };
    // Changes the record after the Block has derived it, which leaves the encoded bytes as they
    // were.
    const auto with = [](Block block, auto change) {
        SpriteAnimRecord record = block.Record();
        change(record);
        return record;
    };
    const Block plain{.runs = {C(4), 1, 2, 3, 4, C(-4)}};
    Bytes longer = plain.Encode();
    longer.push_back(0);
    // longer has 13 bytes; dropping two from its end leaves 11, one less than the plain block.
    const Bytes shorter(longer.begin(), longer.end() - 2);
    // Frame 0 takes 6 + 4 = 10 run bytes, hence the second offset. It splits at 5, while frame 1
    // holds a run of 6 and no split of its own, so the conflict shows only between frames and is
    // reported after both were delivered.
    const Block second_run_six{.offsets = {0, 10}, .runs = {C(5), 1, 2, 3, 4, 5, C(3), 6, 7, 8, C(6), 1, 2, 3, 4, 5,
                                                            6, C(-2)}};
    // Frame 0 cuts an opaque stretch at 5 and frame 1 a transparent one at 4. One split length
    // must hold for both kinds of run in the whole block.
    const Block mixed_splits{.offsets = {0, 10}, .runs = {C(5), 1, 2, 3, 4, 5, C(3), 6, 7, 8, C(-4), C(-4)}};
    // Three opaque pixels stored as 2 + 1 imply a split at 2, six transparent ones stored as 3 + 3
    // a split at 3, all in one row of 9.
    const Block in_row_splits{.width = 9, .runs = {C(2), 1, 2, C(1), 3, C(-3), C(-3)}};
    // Pairs a large frame size with just 64 run bytes. 4097 x 4097 is 16,785,409 pixels and over
    // the limit, whereas 16384 x 1024 is exactly 16,777,216, passes the size limit and fails on
    // its data instead.
    const auto huge = [](std::uint16_t width, std::uint16_t height) {
        Block block{.width = width, .height = height, .runs = Bytes(64, C(-1))};
        return block;
    };
    // Several cases are shaped to pass the checks ahead of the one they aim at. Without directions
    // the map is empty, so 10 bytes are the right size (4 + 6) and the zero alone is at fault. The
    // count-only case reads 4, 1, 2, 3, 4 as counts: 4 fills row 0, then 1 + 2 reach x 3 in row 1,
    // where 3 no longer fits.
    const std::vector<Case> cases = {
        {"one byte more", plain.Record(), longer, false, "animation walk: block size 13, expected 12", 0},
        {"one byte less", plain.Record(), shorter, false, "animation walk: block size 11, expected 12", 0},
        {"no directions", with(plain, [](auto& r) { r.directions = 0; }), Bytes(10), false,
         "animation walk: empty frame count, direction count or size", 0},
        {"no width", with(plain, [](auto& r) { r.width = 0; }), plain.Encode(), false,
         "animation walk: empty frame count, direction count or size", 0},
        {"map entry equal to U", Block{.map = {1}, .runs = plain.runs}.Record(),
         Block{.map = {1}, .runs = plain.runs}.Encode(), false, "animation walk: frame index 1 outside 1 unique frames",
         0},
        {"zero count", Block{.runs = {C(4), 1, 2, 3, 4, 0}}.Record(), Block{.runs = {C(4), 1, 2, 3, 4, 0}}.Encode(),
         false, "animation walk: frame 0 row 0: a run of 0 at x 4 does not fit the width 8", 0},
        {"overshooting run", Block{.runs = {C(-4), C(-5)}}.Record(), Block{.runs = {C(-4), C(-5)}}.Encode(), false,
         "animation walk: frame 0 row 0: a run of -5 at x 4 does not fit the width 8", 0},
        {"short row reads on, then past the end", Block{.height = 2, .runs = {C(-4), C(-8)}}.Record(),
         Block{.height = 2, .runs = {C(-4), C(-8)}}.Encode(), false,
         "animation walk: frame 0 row 0: a run of -8 at x 4 does not fit the width 8", 0},
        {"index bytes cut off", Block{.runs = {C(-1), C(7), 1, 2}}.Record(), Block{.runs = {C(-1), C(7), 1, 2}}.Encode(),
         false, "animation walk: frame 0 runs past the pixel data", 0},
        {"offset beyond the run data", Block{.offsets = {6}, .runs = plain.runs}.Record(),
         Block{.offsets = {6}, .runs = plain.runs}.Encode(), false, "animation walk: frame 0 runs past the pixel data",
         0},
        {"split at 3 rebuilds as 3, 3, 2", Block{.runs = {C(3), 1, 2, 3, C(5), 4, 5, 6, 7, 8}}.Record(),
         Block{.runs = {C(3), 1, 2, 3, C(5), 4, 5, 6, 7, 8}}.Encode(), false,
         "animation walk: frame 0 is not in the run form the engine rebuilds", 0},
        {"two splits in one row", in_row_splits.Record(), in_row_splits.Encode(), false,
         "animation walk: frame 0 splits runs at 2 and at 3 pixels", 0},
        {"frames disagree on the split", mixed_splits.Record(), mixed_splits.Encode(), false,
         "animation walk: frames split runs at 5 and at 4 pixels", 1},
        {"a later run longer than the split", second_run_six.Record(), second_run_six.Encode(), false,
         "animation walk: a run of 6 pixels where runs split at 5", 2},
        {"count-only block carrying index bytes", Block{.width = 4, .height = 2, .runs = {C(4), 1, 2, 3, 4}}.Record(),
         Block{.width = 4, .height = 2, .runs = {C(4), 1, 2, 3, 4}}.Encode(), true,
         "animation walk: frame 0 row 1: a run of 3 at x 3 does not fit the width 4", 0},
        {"wider than 16384", huge(16385, 1).Record(), huge(16385, 1).Encode(), false,
         "animation walk: frame 16385 x 1 is too large", 0},
        {"over 16,777,216 pixels", huge(4097, 4097).Record(), huge(4097, 4097).Encode(), false,
         "animation walk: frame 4097 x 4097 is too large", 0},
        {"run data too short for the rows", huge(16384, 1024).Record(), huge(16384, 1024).Encode(), false,
         "animation walk: frame 0 runs past the pixel data", 0},
        {"33 rows of 129 pixels need 66 bytes, not 64", huge(129, 33).Record(), huge(129, 33).Encode(), false,
         "animation walk: frame 0 runs past the pixel data", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Decoded decoded = Decode(test.record, test.bytes, test.count_only);
        EXPECT_FALSE(decoded.ok);
        EXPECT_EQ(decoded.error, test.error);
        EXPECT_EQ(decoded.frames.size(), test.delivered);
    }
}

// A block of two frames, the second after the first, cut at every length:
// with the record unchanged the size check names both sizes; with the pixel
// bytes cut to match, the frame that the cut reaches runs past the data.
TEST(SpriteFrameDecoderTest, TruncatedAtEveryLength) {
    // Frame 0 uses the first 6 run bytes and frame 1 the other 12, so the block is 2 + 8 + 18 = 28
    // bytes long.
    const Block block{.width = 6, .height = 2, .offsets = {0, 6},
                      .runs = {C(3), 1, 2, 3, C(-3), C(-6), C(-2), C(2), 4, 5, C(-2), C(6), 1, 2, 3, 4, 5, 6}};
    ASSERT_TRUE(Decode(block).ok) << Decode(block).error;
    const Bytes whole = block.Encode();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const Decoded decoded = Decode(block.Record(), Bytes(whole.begin(), whole.begin() + size));
        EXPECT_FALSE(decoded.ok);
        EXPECT_EQ(decoded.error, "animation walk: block size " + std::to_string(size) + ", expected " +
                                     std::to_string(whole.size()));
    }
    for (std::size_t kept = 0; kept < block.runs.size(); ++kept) {
        SCOPED_TRACE(kept);
        Block cut = block;
        cut.runs.resize(kept);
        const Decoded decoded = Decode(cut);
        // With 0 to 5 bytes kept, frame 0 fails. From 6 on it is complete and reaches the sink, so
        // the number of delivered frames equals the number of the failing one.
        const std::size_t failing = kept < 6 ? 0 : 1;
        EXPECT_FALSE(decoded.ok);
        EXPECT_EQ(decoded.error, "animation walk: frame " + std::to_string(failing) + " runs past the pixel data");
        EXPECT_EQ(decoded.frames.size(), failing);
    }
}

TEST(SpriteFrameDecoderTest, SinkRefusalStopsWithItsText) {
    // Three stored frames share the run at offset 0, so refusing the second leaves a third that
    // must not reach the sink.
    const Block block{.offsets = {0, 0, 0}, .runs = {C(-8)}};
    std::vector<std::uint16_t> map;
    std::uint32_t split = 7;
    std::string error;
    int calls = 0;
    const bool ok = DecodeAnimationBlock(
        block.Record(), block.Encode(), false, map, split,
        [&](int frame, std::span<const std::uint8_t> pixels, std::string& text) {
            ++calls;
            // 8 pixels at two bytes each, index and alpha.
            EXPECT_EQ(pixels.size(), 16u);
            if (frame == 1) {
                text = "sheet full";
                return false;
            }
            return true;
        },
        error);
    EXPECT_FALSE(ok);
    // The sink's text comes back as written, without the animation prefix of the decoder's own
    // errors.
    EXPECT_EQ(error, "sheet full");
    EXPECT_EQ(calls, 2);
    // split was 7 before the call; after the refusal it is 0, not a leftover that looks usable.
    EXPECT_EQ(split, 0u);
}

}  // namespace
}  // namespace tdm::convert
