/*
 * Checks how sprite animations are loaded, decoded on demand and released again. Load moves a
 * document record into a shared list of sources and leaves the animation with an index into it;
 * the first pixel look-up then decodes the run-length frames, either whole or one direction at a
 * time, depending on the pixel count. Run indexes come into being with that decode, so a run
 * look-up has something to give only after a pixel look-up. The early tests use records made in
 * memory, the fixture tests a sprite pack on disk, and the death tests the fatal errors.
 */
#include "render/sprite/SpriteAnim.h"

#include <fstream>
#include <numeric>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "render/ImageMagick.h"
#include "render/RenderCounters.h"
#include "render/RenderTestSupport.h"
#include "render/SpritePackFixture.h"
#include "render/sprite/SpriteBank.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

// Builds a record with its unique frames in one column on a single page. With frame_map left
// empty, Load fills in the identity map, so unique should then equal directions * frames.
content::SpriteDocumentAnimation Record(std::uint8_t directions, std::uint16_t frames, std::uint16_t unique,
                                        std::uint16_t width, std::uint16_t height,
                                        std::vector<std::uint16_t> frame_map = {}) {
    content::SpriteDocumentAnimation record;
    record.name = "walk";
    record.directions = directions;
    record.frames = frames;
    record.unique_frames = unique;
    record.width = width;
    record.height = height;
    record.columns = 1;
    record.frames_per_page = unique;
    record.sheets = {"walk.png"};
    record.frame_map = std::move(frame_map);
    return record;
}

TEST(SpriteAnimTest, LoadDecidesContiguityAndTheDecodingMode) {
    struct Case {
        const char* what;
        content::SpriteDocumentAnimation record;
        bool contiguous;
        std::uint32_t pixel_count;
        std::int32_t direction_base1;
    };
    // An animation is contiguous when the directions own successive ranges of unique frames,
    // starting at 0; otherwise its pixel count is 0. In the last case direction 0 owns frames 0 to
    // 2, although frame 1 is never shown, and direction 1 owns 3 and 4: 5 * 3 * 3 = 45 pixels.
    // direction_base[1] is the room for direction 0 at two bytes a pixel, 3 * 9 * 2 = 54. In the
    // 32-bit case 65535 * 65535 pixels still fit, but twice that does not.
    const Case cases[] = {
        {"identity map, 127999 pixels", Record(1, 31, 31, 4129, 1), true, 127999, 31 * 4129 * 2},
        {"identity map, 128000 pixels", Record(8, 2, 16, 40, 200), true, 128000, 2 * 40 * 200 * 2},
        {"direction 0 frame reused in direction 1", Record(2, 3, 5, 160, 160, {0, 1, 2, 0, 3, 4}), false, 0, 0},
        {"first direction not starting at 0", Record(2, 2, 4, 9, 9, {1, 0, 2, 3}), false, 0, 0},
        {"a direction without frames of its own", Record(2, 2, 2, 9, 9, {0, 1, 1, 1}), false, 0, 0},
        {"a map entry before its direction", Record(2, 2, 4, 9, 9, {0, 1, 2, 1}), false, 0, 0},
        {"worst case past 32 bits", Record(1, 1, 65535, 65535, 1), false, 0, 0},
        {"per-direction ranges", Record(2, 2, 5, 3, 3, {0, 2, 3, 4}), true, 45, 3 * 3 * 3 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Load empties the record it is given, so it gets a copy and the case stays whole for the
        // checks below.
        content::SpriteDocumentAnimation record = c.record;
        SpriteAnim anim;
        SpriteAnim::Load(anim, std::move(record), true);
        EXPECT_TRUE(record.frame_map.empty() && record.sheets.empty());
        // The new source goes to the end of the shared list, which already holds those of earlier
        // loads.
        EXPECT_EQ(anim.source_index + 1, SpriteAnimSources().size());
        const SpriteAnimSource& source = SpriteAnim::Source(anim);
        EXPECT_EQ(source.contiguous, c.contiguous);
        EXPECT_EQ(anim.pixel_count, c.pixel_count);
        EXPECT_EQ(source.direction_base[1], c.direction_base1);
        // The entry after the last direction closes the final range, so a direction's frames run
        // from its own entry up to the next one.
        EXPECT_EQ(source.first_unique[c.record.directions], c.record.unique_frames);
        EXPECT_EQ(source.document.frame_map.size(), std::size_t{c.record.directions} * c.record.frames);
        EXPECT_FALSE(anim.decoded);
        EXPECT_EQ(anim.name, "walk");
        EXPECT_EQ(anim.unique_frames, c.record.unique_frames);
    }
}

TEST(SpriteAnimTest, BlankFramesShareOneTransparentFrame) {
    for (const bool count_only : {false, true}) {
        content::SpriteDocumentAnimation record = Record(2, 3, 6, 300, 2);
        record.plane = count_only ? "shadow" : "color";
        SpriteAnim anim;
        SpriteAnim::Load(anim, std::move(record), true);
        const std::uint8_t* first = SpriteAnim::GetFramePixels(anim, 0, 0);
        for (std::int32_t d = 0; d < 2; ++d) {
            for (std::int32_t f = 0; f < 3; ++f) {
                EXPECT_EQ(SpriteAnim::GetFramePixels(anim, f, d), first);
            }
        }
        // A count byte above 127 is negative and skips transparent pixels, at most 127 here: 0x81
        // is -127 and 0xD2 is -46, so 127 + 127 + 46 = 300 covers one row. Two rows take six
        // bytes, and with no drawn pixels the size is the same for both kinds of plane.
        EXPECT_EQ(std::vector<std::uint8_t>(first, first + 6),
                  (std::vector<std::uint8_t>{0x81, 0x81, 0xD2, 0x81, 0x81, 0xD2}));
        EXPECT_EQ(EncodedFrameSize(first, anim, count_only), 6u);
    }
}

TEST(SpriteAnimTest, EncodedFrameSizeCountsIndexBytesOnlyOutsideCountOnlyPlanes) {
    SpriteAnim anim;
    anim.width = 5;
    anim.height = 2;
    // Row 0: -2, +3 (3 index bytes); row 1: +5 (5 index bytes).
    const std::uint8_t frame[] = {0xFE, 3, 7, 8, 9, 5, 1, 2, 3, 4, 5};
    // No length is stored; the size follows from walking the counts until the rows are full. Row 0
    // takes 1 + 1 + 3 bytes and row 1 takes 1 + 5, together 11. A count-only plane has just the
    // three counts.
    EXPECT_EQ(EncodedFrameSize(frame, anim, false), 11u);
    const std::uint8_t counts[] = {0xFE, 3, 5};
    EXPECT_EQ(EncodedFrameSize(counts, anim, true), 3u);
    EXPECT_TRUE(IsPickOrShadowPlane("pick"));
    EXPECT_TRUE(IsPickOrShadowPlane("shadow"));
    // The plane names are compared with case.
    EXPECT_FALSE(IsPickOrShadowPlane("Pick"));
    EXPECT_FALSE(IsPickOrShadowPlane("color"));
}

// Loads the bank from the test pack for each test, so decoded frames and flags do not carry over
// from one test to the next. The game directory has to be set before the bank looks for its files.
class SpriteAnimPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseSpriteGame(test::SpritePackGame("bank"));
        bank_.LoadFromDirectory(false);
    }

    // Looks up an animation by sprite name and position; at() throws for a position past the
    // sprite's last animation.
    SpriteAnim& Anim(std::string_view sprite, std::size_t index) {
        Sprite* entry = bank_.FindSprite(sprite);
        EXPECT_NE(entry, nullptr) << sprite;
        return *entry->anims.at(index);
    }

    SpriteBank bank_;
};

TEST_F(SpriteAnimPackTest, LargeContiguousAnimationsDecodeOneDirectionAtATime) {
    SpriteAnim& walk = Anim("walker", 0);
    // 8 directions * 2 frames * 40 * 200 pixels would give this count, the smallest that is
    // decoded by direction.
    ASSERT_EQ(walk.pixel_count, 128000u);
    const std::uint8_t* frame = SpriteAnim::GetFramePixels(walk, 1, 3);
    EXPECT_TRUE(walk.decoded);
    EXPECT_FALSE(walk.whole);
    EXPECT_TRUE(walk.pixels.empty());
    for (std::size_t d = 0; d < 8; ++d) {
        EXPECT_EQ(walk.direction_pixels[d].empty(), d != 3) << d;
    }
    // Callers keep pointers into a decoded direction, so decoding another one must not move this
    // buffer. Asking for the same frame again must give the same address.
    const std::uint8_t* buffer3 = walk.direction_pixels[3].data();
    const std::uint8_t* frame5 = SpriteAnim::GetFramePixels(walk, 0, 5);
    EXPECT_EQ(frame5, walk.direction_pixels[5].data());
    EXPECT_EQ(walk.direction_pixels[3].data(), buffer3);
    EXPECT_EQ(SpriteAnim::GetFramePixels(walk, 1, 3), frame);

    // 127999 pixels, and a large animation whose frame map is not contiguous:
    // whole.
    for (SpriteAnim* anim : {&Anim("tall", 0), &Anim("reuse", 0)}) {
        SCOPED_TRACE(anim->name);
        EXPECT_LT(anim->pixel_count, 128000u);
        (void)SpriteAnim::GetFramePixels(*anim, 0, anim->directions - 1);
        EXPECT_TRUE(anim->decoded && anim->whole);
        EXPECT_FALSE(anim->pixels.empty());
    }
    // The count is 0 because the map is not contiguous, not because the frames are small. That
    // alone puts the animation below the limit and has it decoded whole.
    EXPECT_EQ(Anim("reuse", 0).pixel_count, 0u);
    EXPECT_EQ(Anim("tall", 0).pixel_count, 127999u);
}

TEST_F(SpriteAnimPackTest, OutOfRangeRequestsGiveTheLastFrameAndADecodeCountsOnce) {
    foundation::Counter* counter = foundation::FindCounter(kCounterSpriteAnim);
    ASSERT_NE(counter, nullptr);
    for (SpriteAnim* anim : {&Anim("walker", 0), &Anim("walker", 1), &Anim("hut", 2)}) {
        SCOPED_TRACE(anim->name);
        // The counter is shared by the whole process, so only its growth is checked. The look-up
        // that has to decode counts as one call; the decode inside it adds none.
        const std::uint64_t before = counter->calls.load();
        const std::uint8_t* last = SpriteAnim::GetFramePixels(*anim, anim->frames - 1, anim->directions - 1);
        EXPECT_EQ(counter->calls.load(), before + 1);
        EXPECT_EQ(SpriteAnim::GetFramePixels(*anim, anim->frames, anim->directions), last);
        // The largest int must be clamped before it enters an index calculation, or direction *
        // frames would overflow.
        EXPECT_EQ(SpriteAnim::GetFramePixels(*anim, 0x7FFFFFFF, 0x7FFFFFFF), last);
    }
}

// The decode indexes the runs of the colour frames it makes (whole, or the
// decoded directions only); count-only planes get none, a release drops them.
TEST_F(SpriteAnimPackTest, DecodedColourFramesCarryTheirRunIndex) {
    SpriteAnim& walk = Anim("walker", 0);
    (void)SpriteAnim::GetFramePixels(walk, 1, 3);
    EXPECT_NE(SpriteAnim::GetFrameRuns(walk, 1, 3), nullptr);
    // A run look-up does not decode. It returns null until a pixel look-up has decoded that
    // direction.
    EXPECT_EQ(SpriteAnim::GetFrameRuns(walk, 0, 5), nullptr);  // direction 5 is not decoded yet
    std::size_t indexed = 0;
    for (const std::unique_ptr<Sprite>& sprite : bank_.sprites) {
        for (const std::unique_ptr<SpriteAnim>& anim : sprite->anims) {
            SCOPED_TRACE(sprite->name + " " + anim->name);
            const bool count_only = IsPickOrShadowPlane(SpriteAnim::Source(*anim).document.plane);
            for (std::int32_t d = 0; d < anim->directions; ++d) {
                for (std::int32_t f = 0; f < anim->frames; ++f) {
                    // The pixels are asked for first because this call builds the run index that
                    // the next line reads.
                    const std::uint8_t* p = SpriteAnim::GetFramePixels(*anim, f, d);
                    const RleRunIndex* runs = SpriteAnim::GetFrameRuns(*anim, f, d);
                    if (count_only) {
                        EXPECT_EQ(runs, nullptr);
                        continue;
                    }
                    ASSERT_NE(runs, nullptr) << d << " " << f;
                    RleRunIndex expected;
                    // The expected index is worked out afresh from the encoded bytes, so the
                    // stored one is checked against the frame and not against itself.
                    ASSERT_TRUE(IndexRleRuns(p, EncodedFrameSize(p, *anim, false), anim->width, anim->height,
                                             expected));
                    EXPECT_EQ(runs->row_starts, expected.row_starts);
                    ASSERT_EQ(runs->runs.size(), expected.runs.size());
                    for (std::size_t k = 0; k < expected.runs.size(); ++k) {
                        EXPECT_EQ(runs->runs[k].x, expected.runs[k].x);
                        EXPECT_EQ(runs->runs[k].count, expected.runs[k].count);
                        EXPECT_EQ(runs->runs[k].offset, expected.runs[k].offset);
                    }
                    EXPECT_EQ(runs->pairs.size(), expected.pairs.size());
                    ++indexed;
                }
            }
            // The runs describe the released pixels, so both must go together.
            SpriteAnim::ReleaseFrames(*anim);
            EXPECT_EQ(SpriteAnim::GetFrameRuns(*anim, 0, 0), nullptr);
        }
    }
    // Without this the test would pass on a pack with no colour frames.
    EXPECT_GT(indexed, 0u);
}

// The one look-up of pixels and run index decodes, counts and clamps as the
// pixel look-up does and gives the run index the run look-up then gives, on
// undecoded animations, on frames and directions past the last and on
// count-only planes.
TEST_F(SpriteAnimPackTest, PixelsAndRunsInOneLookUpAreTheTwoLookUps) {
    foundation::Counter* counter = foundation::FindCounter(kCounterSpriteAnim);
    ASSERT_NE(counter, nullptr);
    std::size_t with_runs = 0;
    std::size_t without_runs = 0;
    for (const std::unique_ptr<Sprite>& sprite : bank_.sprites) {
        for (const std::unique_ptr<SpriteAnim>& anim : sprite->anims) {
            SCOPED_TRACE(sprite->name + " " + anim->name);
            // The release makes the first look-up of each animation start undecoded, here with a
            // direction past the last.
            SpriteAnim::ReleaseFrames(*anim);
            // Both loops go one step beyond either end, so -1 is tried as well as the count
            // itself.
            for (std::int32_t d = anim->directions; d >= -1; --d) {
                for (std::int32_t f = -1; f <= anim->frames; ++f) {
                    const RleRunIndex stale;
                    // Starting from a real address shows that the look-up sets runs to null on
                    // count-only planes and does not just leave it alone.
                    const RleRunIndex* runs = &stale;  // overwritten
                    // Read again for each frame, and checked before the two comparison look-ups
                    // below, which could move the counter themselves.
                    const std::uint64_t before = counter->calls.load();
                    const std::uint8_t* pixels = SpriteAnim::GetFramePixelsAndRuns(*anim, f, d, runs);
                    EXPECT_EQ(counter->calls.load(), before + 1);
                    EXPECT_EQ(pixels, SpriteAnim::GetFramePixels(*anim, f, d)) << d << " " << f;
                    // Addresses are compared, not contents: both ways must hand out the same
                    // stored index.
                    EXPECT_EQ(runs, SpriteAnim::GetFrameRuns(*anim, f, d)) << d << " " << f;
                    ++(runs != nullptr ? with_runs : without_runs);
                }
            }
        }
    }
    EXPECT_GT(with_runs, 0u);
    EXPECT_GT(without_runs, 0u);  // the count-only planes
}

// Every frame of the pack, decoded whole and per direction, then again after
// a release, against the sheets as ImageMagick reads them.
TEST_F(SpriteAnimPackTest, DecodedFramesMatchTheSheets) {
    if (!tdm::test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    tdm::test::ScratchDirectory scratch("render-sprite-runs");
    const std::filesystem::path dump = scratch.path() / "frames.txt";
    std::ofstream out(dump);
    std::size_t lines = 0;
    for (const std::unique_ptr<Sprite>& sprite : bank_.sprites) {
        for (std::size_t index = 0; index < sprite->anims.size(); ++index) {
            const SpriteAnimSource& source = SpriteAnim::Source(*sprite->anims[index]);
            // Two fresh animations are made from the same source, so that each way of decoding can
            // be forced without touching the bank's own. The document is copied anew for each,
            // because Load takes its contents.
            SpriteAnim whole;
            SpriteAnim directional;
            content::SpriteDocumentAnimation copy = source.document;
            SpriteAnim::Load(whole, std::move(copy), false);
            copy = source.document;
            SpriteAnim::Load(directional, std::move(copy), false);
            // The decode picks its way by pixel_count, so setting it after Load overrides the
            // choice: 0 decodes whole, kDirectionalPixelCount by direction. A source that is not
            // contiguous has no separate direction ranges and stays whole in both.
            whole.pixel_count = 0;
            directional.pixel_count = source.contiguous ? kDirectionalPixelCount : 0;
            const bool count_only = IsPickOrShadowPlane(source.document.plane);
            // The second round decodes after a release and must give the same frames. With two
            // rounds and two ways, a frame is written four times.
            for (int round = 0; round < 2; ++round) {
                for (SpriteAnim* anim : {&whole, &directional}) {
                    for (std::int32_t d = 0; d < anim->directions; ++d) {
                        for (std::int32_t f = 0; f < anim->frames; ++f) {
                            const std::uint8_t* p = SpriteAnim::GetFramePixels(*anim, f, d);
                            const std::size_t size = EncodedFrameSize(p, *anim, count_only);
                            // One line per frame: sprite name, animation index, direction, frame,
                            // then the encoded bytes in hex, two digits each.
                            out << sprite->name << ' ' << index << ' ' << d << ' ' << f << ' ';
                            static const char kHex[] = "0123456789abcdef";
                            for (std::size_t i = 0; i < size; ++i) {
                                out << kHex[p[i] >> 4] << kHex[p[i] & 15];
                            }
                            out << '\n';
                            ++lines;
                        }
                    }
                    SpriteAnim::ReleaseFrames(*anim);
                    EXPECT_FALSE(anim->decoded);
                }
            }
            // Checked after the release, which clears decoded but leaves whole as the last decode
            // set it.
            EXPECT_EQ(directional.whole, !source.contiguous) << sprite->name << " " << index;
        }
    }
    // The file must be closed before the script opens it, or its last lines could still sit in the
    // stream's buffer.
    out.close();
    std::string output;
    EXPECT_TRUE(tdm::test::RunProgram(
        TDM_PYTHON, {TDM_SPRITE_RUNS_SCRIPT, dump.string(), (test::SpritePackGame("bank") / "packs/base/sprites").string()},
        output))
        << output;
    // The script's own count has to equal the lines written, so a dump cut short does not pass.
    EXPECT_EQ(output, "checked " + std::to_string(lines) + " frames\n");
}

TEST_F(SpriteAnimPackTest, DriverLogsTheCountsAndHashOfTheTranscription) {
    const nlohmann::json expected = test::SpritePackExpected();
    // The drive command works on the registered bank, not on one passed to it.
    SpriteBank::Register(&bank_);
    for (const int stride : {1, 3, 0}) {
        SCOPED_TRACE(stride);
        const std::vector<std::string> lines = test::CallDrive(kCounterSpriteAnim, stride);
        ASSERT_FALSE(lines.empty());
        // Stride 0 is expected to log the same line as stride 1.
        EXPECT_EQ(lines.front(), expected[stride == 3 ? "anim_drive_3" : "anim_drive_1"].get<std::string>());
    }
    // The registration has to end before the fixture destroys bank_, or a pointer to a dead bank
    // would stay behind.
    SpriteBank::Register(nullptr);
}

TEST(SpriteAnimDeathTest, FailuresLogTheirLineAndExitWithCodeOne) {
    // Built outside EXPECT_EXIT because braces do not protect a comma in a macro argument; inside
    // the block this list would split it in two.
    const std::vector<std::string> kDriveOnce = {kCounterSpriteAnim, "1"};
    test::UseSpriteGame(test::SpritePackGame("bank"));
    // The block runs in a child process, so the exit does not end the test run. The pattern is
    // matched against standard error, which is why each block first sends the log there. Nine
    // directions are one more than allowed, and Load alone is enough to fail.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            SpriteAnim anim;
            SpriteAnim::Load(anim, Record(9, 1, 9, 2, 2), false);
        },
        ::testing::ExitedWithCode(1), test::LiteralPattern("FatalError: sprite animation: more than eight directions"));
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            SpriteAnim anim;
            content::SpriteDocumentAnimation record = Record(1, 1, 1, 2, 2);
            record.sheets = {"../walk.png"};
            SpriteAnim::Load(anim, std::move(record), false);
            (void)SpriteAnim::GetFramePixels(anim, 0, 0);
        },
        ::testing::ExitedWithCode(1),
        test::LiteralPattern("FatalError: sprite animation: sheet ../walk.png: not a relative path inside the pack"));
    // The index lies past the end of the source list, as for an animation that was never loaded.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            SpriteAnim anim;
            anim.source_index = 0xFFFFFFFFu;
            (void)SpriteAnim::Source(anim);
        },
        ::testing::ExitedWithCode(1),
        test::LiteralPattern("FatalError: sprite animation: animation without converted frames"));
    // The record names just walk.png, while the message gives the path joined to the pack's sprite
    // directory, so the user can see which file is wanted.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            SpriteAnim anim;
            SpriteAnim::Load(anim, Record(1, 1, 1, 2, 2), false);  // its sheet is not there
            (void)SpriteAnim::GetFramePixels(anim, 0, 0);
        },
        ::testing::ExitedWithCode(1),
        test::LiteralPattern("FatalError: sprite animation: " +
                             (test::SpritePackGame("bank") / "packs/base/sprites/walk.png").string() +
                             ": cannot open (Import the game data again)"));
    // The bank is unregistered first, so the command finds none whatever ran before.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            SpriteBank::Register(nullptr);
            (void)foundation::HandleCallCommand("call-drive", kDriveOnce);
        },
        ::testing::ExitedWithCode(1), test::LiteralPattern("FatalError: sprite animation: no sprite bank"));
}

}  // namespace
}  // namespace tdm::render
