// The run encoder and the frames of generated animations: run vectors, every
// frame decoded from its runs against ImageMagick's crop of its sheet, the
// offsets, one read per page, and the sheet errors.
#include "content/sprites/SpriteFrames.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/sprites/SpriteDocument.h"
#include "render/ImageMagick.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;

// Checks the sprite run encoder from two sides. Hand-written rows go through EncodeSpriteRuns and
// are compared with bytes rebuilt by Expected, while whole animations from the fixture pack go
// through EncodeAnimationFrames and are read back by Decode. Crop cuts the same frame out of the
// PNG sheet with ImageMagick, so pixels are judged by a reader independent of the encoder. The
// remaining tests cover how ranges append to a byte list, how offsets count from a base, how often
// a sheet is opened, and which message each refused record or sheet gives.
const fs::path kSprites = fs::path(TDM_SPRITE_FIXTURE_DIR) / "sprites/packs/base/sprites";

using Bytes = std::vector<std::uint8_t>;

// (index, alpha) pairs of one row.
Bytes Row(std::initializer_list<std::pair<int, int>> runs) {
    // Two bytes per pixel, index then alpha. The index is the pixel's position plus 10, so
    // neighbours differ and a shifted or skipped pixel shows up: pixel 0 gets 10, pixel 245 gets
    // 255 and pixel 246 wraps to 0.
    Bytes pixels;
    for (const auto& [count, alpha] : runs) {
        for (int i = 0; i < count; ++i) {
            pixels.push_back(static_cast<std::uint8_t>((pixels.size() / 2 + 10) % 256));
            pixels.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return pixels;
}

// The run bytes of one row: counts, each positive one followed by the index
// bytes of those pixels of `pixels` unless counts-only.
Bytes Expected(const Bytes& pixels, std::initializer_list<int> counts, bool counts_only) {
    Bytes out;
    // Counts pixels, not bytes. It has to advance over clear runs and in counts-only mode too, or
    // the next opaque run would take its indices from the wrong place. For counts {-5, 3, -2} the
    // three indices come from pixels 5, 6 and 7, that is 15, 16 and 17.
    std::size_t x = 0;
    for (const int count : counts) {
        // A negative count is stored as its two's complement byte, so -5 becomes 251.
        out.push_back(static_cast<std::uint8_t>(count));
        if (count > 0) {
            for (int i = 0; i < count; ++i, ++x) {
                if (!counts_only) {
                    out.push_back(pixels[2 * x]);
                }
            }
        } else {
            x += static_cast<std::size_t>(-count);
        }
    }
    return out;
}

TEST(SpriteFramesTest, RunVectors) {
    // In counts, a positive number is a run of opaque pixels and a negative one a run of clear
    // pixels. Their absolute values add up to the row's width and none exceeds max_run, so 300
    // opaque pixels at 127 split into 127 + 127 + 46.
    struct Case {
        const char* name;
        Bytes row;
        std::int32_t max_run;
        std::initializer_list<int> counts;
    };
    const Case cases[] = {
        {"300 opaque", Row({{300, 255}}), 127, {127, 127, 46}},
        {"5 clear, 3 opaque, 2 clear", Row({{5, 0}, {3, 255}, {2, 0}}), 127, {-5, 3, -2}},
        {"alpha 1 is opaque", Row({{2, 1}, {1, 0}, {1, 128}}), 127, {2, -1, 1}},
        {"300 clear", Row({{300, 0}}), 127, {-127, -127, -46}},
        {"short runs", Row({{7, 255}, {11, 0}}), 5, {5, 2, -5, -5, -1}},
        {"run of one", Row({{3, 9}}), 1, {1, 1, 1}},
        {"exactly the run length", Row({{127, 255}, {127, 0}}), 127, {127, -127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto width = static_cast<std::int32_t>(c.row.size() / 2);
        // Each row is encoded both ways. The 300 opaque pixels take 303 bytes with indices and 3
        // bytes counts-only; clear runs cost the same in both.
        for (const bool counts_only : {false, true}) {
            // The marker byte shows that the encoder appends: it must still be in front of the
            // runs afterwards.
            Bytes bytes = {0xEE};
            EncodeSpriteRuns(c.row, width, 1, counts_only, c.max_run, bytes);
            Bytes expected = {0xEE};
            const Bytes row = Expected(c.row, c.counts, counts_only);
            expected.insert(expected.end(), row.begin(), row.end());
            EXPECT_EQ(bytes, expected) << counts_only;
        }
    }
    // Rows follow each other with nothing between; no rows, nothing at all.
    const Bytes two_rows = Row({{2, 255}, {2, 0}, {4, 0}});
    Bytes bytes;
    EncodeSpriteRuns(two_rows, 4, 2, false, 127, bytes);
    EXPECT_EQ(bytes, (Bytes{2, 10, 11, static_cast<std::uint8_t>(-2), static_cast<std::uint8_t>(-4)}));
    bytes.clear();
    EncodeSpriteRuns(two_rows, 4, 0, false, 127, bytes);
    EncodeSpriteRuns(two_rows, 4, -1, false, 127, bytes);
    EXPECT_TRUE(bytes.empty());
}

// Both vectors run row by row with one entry per pixel. The length stays 0 when the walk stops
// early, so the caller's comparison with the next offset fails as well.
struct DecodedFrame {
    std::vector<std::uint8_t> indices;  // 0 where transparent
    std::vector<bool> opaque;
    std::size_t length = 0;             // bytes the frame took
};

// Walks the runs of a width x height frame; fails the test on a malformed row.
DecodedFrame Decode(const Bytes& bytes, std::size_t offset, int width, int height, bool counts_only) {
    DecodedFrame frame;
    std::size_t at = offset;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            // EXPECT only records the failure and goes on, so the check is repeated as a plain
            // condition to stop before reading past the end.
            EXPECT_LT(at, bytes.size());
            if (at >= bytes.size()) {
                return frame;
            }
            // The byte must be read as signed; unsigned, 251 would be an opaque run of 251 instead
            // of 5 clear pixels.
            const auto count = static_cast<std::int8_t>(bytes[at++]);
            EXPECT_NE(count, 0);
            const int n = count < 0 ? -count : count;
            EXPECT_LE(x + n, width) << "run past the row end";
            for (int i = 0; i < n; ++i) {
                frame.opaque.push_back(count > 0);
                // Only opaque runs with indices consume further bytes. Clear and counts-only
                // pixels store 0 to keep both vectors the same length, and at() throws if the
                // index bytes run out.
                frame.indices.push_back(count > 0 && !counts_only ? bytes.at(at++) : 0);
            }
            x += n;
            // A zero count would leave x where it is, so the walk gives up here and does not read
            // on through bytes that make no progress.
            if (n == 0) {
                return frame;
            }
        }
    }
    frame.length = at - offset;
    return frame;
}

SpriteDocument ReadSprite(const std::string& name) {
    SpriteDocument document;
    std::string error;
    // A failed read does not stop the caller, which still receives the document. The tests that
    // take animations.at(0) then throw if the list is empty.
    EXPECT_TRUE(ReadSpriteDocument(kSprites, name, false, document, error, false)) << error;
    return document;
}

std::string Crop(const SpriteDocumentAnimation& animation, std::int32_t u, bool alpha) {
    // Frames fill a page row by row before the next page begins. With 6 frames a page in 3
    // columns, frame 10 is on page 1 at place 4, so its crop starts one frame width across and one
    // frame height down.
    const std::int32_t page = u / animation.frames_per_page;
    const std::int32_t place = u % animation.frames_per_page;
    const std::string geometry = std::to_string(animation.width) + "x" + std::to_string(animation.height) + "+" +
                                 std::to_string(place % animation.columns * animation.width) + "+" +
                                 std::to_string(place / animation.columns * animation.height);
    std::vector<std::string> arguments = {(kSprites / animation.sheets.at(page)).string(), "-crop", geometry,
                                          "+repage"};
    // Extracting alpha turns the mask into the gray channel, so both kinds of crop come back as
    // one raw byte per pixel in the same order.
    if (alpha) {
        arguments.push_back("-alpha");
        arguments.push_back("extract");
    }
    arguments.insert(arguments.end(), {"-depth", "8", "gray:-"});
    std::string output;
    EXPECT_TRUE(test::RunConvert(arguments, output)) << geometry;
    return output;
}

TEST(SpriteFramesTest, EveryFrameEqualsItsCropOfTheSheet) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    std::size_t frames_checked = 0;
    for (const char* sprite : {"hero", "tower"}) {
        // The loop holds a reference into the document returned by ReadSprite, which keeps that
        // temporary alive until the loop ends.
        for (const SpriteDocumentAnimation& animation : ReadSprite(sprite).animations) {
            SCOPED_TRACE(std::string(sprite) + " " + animation.name);
            const bool counts_only = animation.plane == "pick" || animation.plane == "shadow";
            Bytes bytes;
            // No real offset has this value, so a frame whose entry was never written sends Decode
            // far past the end and fails there.
            std::vector<std::uint32_t> offsets(animation.unique_frames, 0xFFFFFFFFu);
            std::string error;
            // The base of 100 is not in the byte list, only in the offsets, which is why 100 is
            // subtracted wherever an offset is used as an index.
            ASSERT_TRUE(EncodeAnimationFrames(kSprites, animation, 0, animation.unique_frames, 100, bytes, offsets,
                                              error))
                << error;
            EXPECT_EQ(offsets[0], 100u);
            for (std::int32_t u = 0; u < animation.unique_frames; ++u) {
                SCOPED_TRACE(u);
                const DecodedFrame frame =
                    Decode(bytes, offsets[u] - 100, animation.width, animation.height, counts_only);
                // The last frame has no successor, so it must end exactly where the byte list
                // does.
                const std::size_t next = u + 1 < animation.unique_frames ? offsets[u + 1] - 100 : bytes.size();
                EXPECT_EQ(offsets[u] - 100 + frame.length, next) << "offsets differ by the frame's length";

                const std::string gray = Crop(animation, u, false);
                const std::string mask = Crop(animation, u, true);
                // Widening the first factor keeps the product out of int arithmetic.
                const std::size_t pixels = std::size_t{animation.width} * animation.height;
                ASSERT_EQ(gray.size(), pixels);
                ASSERT_EQ(mask.size(), pixels);
                ASSERT_EQ(frame.opaque.size(), pixels);
                for (std::size_t i = 0; i < pixels; ++i) {
                    const bool opaque = static_cast<std::uint8_t>(mask[i]) != 0;
                    ASSERT_EQ(frame.opaque[i], opaque) << "pixel " << i;
                    // Under a transparent pixel the sheet may hold any gray value while Decode
                    // stores 0, so indices are compared only where the pixel is opaque.
                    if (opaque && !counts_only) {
                        ASSERT_EQ(frame.indices[i], static_cast<std::uint8_t>(gray[i])) << "pixel " << i;
                    }
                }
                ++frames_checked;
            }
        }
    }
    // Pins the total of 43 frames, so a document that lost animations or frames cannot pass by
    // giving the loops less to check.
    EXPECT_EQ(frames_checked, 14u + 10u + 12u + 4u + 3u);
}

// The range encodes on top of what the byte list holds; offsets outside the
// range stay untouched.
TEST(SpriteFramesTest, RangesAppendAndCountOffsetsFromTheBase) {
    const SpriteDocumentAnimation swim = ReadSprite("hero").animations.at(0);
    Bytes whole;
    std::vector<std::uint32_t> whole_offsets(swim.unique_frames);
    std::string error;
    ASSERT_TRUE(EncodeAnimationFrames(kSprites, swim, 0, swim.unique_frames, 0, whole, whole_offsets, error));

    Bytes bytes = {1, 2, 3};
    std::vector<std::uint32_t> offsets(swim.unique_frames, 7);
    // The end is exclusive: frames 10, 11 and 12 are encoded and entries 9 and 13 keep their 7.
    // Frame 10 starts after the three bytes already present, at 1000 + 3.
    ASSERT_TRUE(EncodeAnimationFrames(kSprites, swim, 10, 13, 1000, bytes, offsets, error)) << error;
    EXPECT_EQ(offsets[9], 7u);
    EXPECT_EQ(offsets[13], 7u);
    EXPECT_EQ(offsets[10], 1003u);
    for (std::int32_t u = 10; u < 13; ++u) {
        EXPECT_EQ(offsets[u] - 1000 - 3, whole_offsets[u] - whole_offsets[10]) << u;
    }
    // The whole animation was encoded with base 0 into an empty list, so its offsets serve
    // directly as positions here.
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.end()),
              Bytes(whole.begin() + whole_offsets[10], whole.begin() + whole_offsets[13]));

    // An empty range succeeds and appends nothing.
    const Bytes before = bytes;
    EXPECT_TRUE(EncodeAnimationFrames(kSprites, swim, 5, 5, 0, bytes, offsets, error));
    // A range whose end lies before its start counts as empty, not as an error.
    EXPECT_TRUE(EncodeAnimationFrames(kSprites, swim, 6, 2, 0, bytes, offsets, error));
    EXPECT_EQ(bytes, before);
}

TEST(SpriteFramesTest, EachPageIsReadOncePerCall) {
    const SpriteDocumentAnimation image = ReadSprite("tower").animations.at(0);
    ASSERT_EQ(image.frames_per_page, 6);
    std::map<std::string, int> reads;
    const SheetFileReader counting = [&](const fs::path& path, Bytes& bytes, std::string& error) {
        ++reads[path.filename().string()];
        return ReadWholeFile(path, bytes, error);
    };
    Bytes bytes;
    std::vector<std::uint32_t> offsets(image.unique_frames);
    std::string error;
    // Frames 4 and 5 lie on the first page and 6 to 9 on the second. Comparing the whole map also
    // proves that no other file was opened.
    ASSERT_TRUE(EncodeAnimationFrames(kSprites, image, 4, 10, 0, bytes, offsets, error, counting)) << error;
    EXPECT_EQ(reads, (std::map<std::string, int>{{"image.png", 1}, {"image_p1.png", 1}}));
}

TEST(SpriteFramesTest, SheetErrors) {
    const SpriteDocumentAnimation image = ReadSprite("tower").animations.at(0);
    const std::string sprites = kSprites.string() + "/";
    struct Case {
        const char* name;
        std::vector<std::string> sheets;
        std::uint16_t width;  // 0: the animation's own
        std::string error;
    };
    const Case cases[] = {
        {"missing page", {"tower/image.png", "tower/absent.png"}, 0,
         sprites + "tower/absent.png: cannot open (Import the game data again)"},
        {"not a PNG", {"tower.json", "tower/image_p1.png"}, 0, sprites + "tower.json: not a PNG file"},
        {"RGB page", {"tower.palettes.png", "tower/image_p1.png"}, 0,
         sprites + "tower.palettes.png: not a gray + alpha sheet of 2 rows of 3 frames"},
        {"short last page", {"tower/image.png", "tower/image_p1.png"}, 0, ""},
        {"frames wider than the sheet", {"tower/image.png", "tower/image_p1.png"}, 12,
         sprites + "tower/image.png: not a gray + alpha sheet of 2 rows of 3 frames"},
        {"unsafe sheet", {"tower/image.png", "../tower/image_p1.png"}, 0,
         "../tower/image_p1.png: not a relative path inside the pack"},
    };
    // One table serves success and failure: an empty expected error means the call must succeed
    // and leave the message empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteDocumentAnimation animation = image;
        animation.sheets = c.sheets;
        if (c.width != 0) {
            animation.width = c.width;
        }
        Bytes bytes;
        std::vector<std::uint32_t> offsets(animation.unique_frames);
        std::string error;
        const bool encoded = EncodeAnimationFrames(kSprites, animation, 0, 12, 0, bytes, offsets, error);
        EXPECT_EQ(encoded, c.error.empty());
        EXPECT_EQ(error, c.error);
    }

    // With 9 frames the last page holds one row of 3, so the two-row sheet is
    // refused ...
    SpriteDocumentAnimation shorter = image;
    shorter.unique_frames = 9;
    Bytes bytes;
    // Twelve entries for nine frames: the offset table may be longer than the animation.
    std::vector<std::uint32_t> offsets(12);
    std::string error;
    EXPECT_FALSE(EncodeAnimationFrames(kSprites, shorter, 0, 9, 0, bytes, offsets, error));
    EXPECT_EQ(error, sprites + "tower/image_p1.png: not a gray + alpha sheet of 1 rows of 3 frames");
    // ... and the frames before the failing page are kept.
    EXPECT_GT(bytes.size(), 0u);
    // The table starts at zero, so a positive value shows that frame 5, the last on the first
    // page, was written before the second page failed.
    EXPECT_GT(offsets[5], 0u);

    // A reader's own failure passes through unchanged.
    const SheetFileReader failing = [](const fs::path&, Bytes&, std::string& message) {
        message = "disk on fire";
        return false;
    };
    EXPECT_FALSE(EncodeAnimationFrames(kSprites, image, 0, 1, 0, bytes, offsets, error, failing));
    EXPECT_EQ(error, "disk on fire");

    // A range outside the unique frames or the offset table is refused.
    EXPECT_FALSE(EncodeAnimationFrames(kSprites, image, 0, 13, 0, bytes, offsets, error));
    EXPECT_EQ(error, "animation image: frames 0..13 outside the unique frames or the offset table");
    // Four frames need four entries, so a table of three is refused although the range itself is
    // within the animation.
    std::vector<std::uint32_t> small(3);
    EXPECT_FALSE(EncodeAnimationFrames(kSprites, image, 0, 4, 0, bytes, small, error));
    // So is a record whose layout the document reader would have refused.
    SpriteDocumentAnimation one_sheet = image;
    one_sheet.sheets.pop_back();
    // Frames 0 to 3 need only the first page, yet the call is refused: the sheet count is checked
    // against the whole animation, not the requested range.
    EXPECT_FALSE(EncodeAnimationFrames(kSprites, one_sheet, 0, 4, 0, bytes, offsets, error));
    EXPECT_EQ(error, "animation image: 1 sheets for 2 pages");
    SpriteDocumentAnimation no_page = image;
    no_page.frames_per_page = 0;
    EXPECT_FALSE(EncodeAnimationFrames(kSprites, no_page, 0, 4, 0, bytes, offsets, error));
    EXPECT_EQ(error, "animation image: empty sheet page");
}

// The frame buffer is sized from the document, so it waits for a page that
// proves the size: a 65535 x 65535 frame over a small sheet fails cleanly.
TEST(SpriteFramesTest, HugeFrameSizeFailsAtTheSheetBeforeAnyBuffer) {
    SpriteDocumentAnimation huge = ReadSprite("tower").animations.at(0);
    huge.width = 65535;
    huge.height = 65535;
    // Twelve frames now fit in one row of one page, so a single sheet satisfies the page count and
    // the call reaches the size check. One such frame would have 4,294,836,225 pixels.
    huge.columns = 65535;
    huge.frames_per_page = 65535;
    huge.sheets = {"tower/image.png"};
    Bytes bytes;
    std::vector<std::uint32_t> offsets(12);
    std::string error;
    EXPECT_FALSE(EncodeAnimationFrames(kSprites, huge, 0, 12, 0, bytes, offsets, error));
    EXPECT_EQ(error, kSprites.string() + "/tower/image.png: not a gray + alpha sheet of 1 rows of 65535 frames");
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace tdm::content
