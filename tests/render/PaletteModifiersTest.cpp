/*
 * Checks the palette modifier builds against a file of recorded cases, the colour mix against
 * values worked out by hand, and the loader against ImageMagick's reading of the same image. The
 * pixel format and the current modifier table are shared by the whole process, so a test that
 * changes them sets them back before it ends; a leftover format would change the colours of later
 * tests, and a leftover table would point at storage that is gone. The loader tests work in a
 * scratch game directory and are skipped without ImageMagick.
 */
#include "render/sprite/PaletteModifiers.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "render/ImageMagick.h"
#include "render/RenderCounters.h"
#include "render/RenderTestSupport.h"
#include "render/ViewProjection.h"
#include "render/SpritePackFixture.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

// Reads little-endian values from the case file.
class Reader {
public:
    // Takes the whole file into memory. A file that cannot be opened leaves the buffer empty,
    // which ok() reports as a failure.
    explicit Reader(const char* path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A position exactly at the end is still fine; one past it means that some value was not there
    // in full.
    bool ok() const { return !bytes_.empty() && at_ <= bytes_.size(); }
    template <typename T>
    T Get() {
        // A value that does not fit in the remaining bytes comes back as zero. memcpy allows for
        // unaligned positions and keeps the host's byte order, so the file's values come out right
        // on a little-endian host.
        T value{};
        if (at_ + sizeof(T) <= bytes_.size()) {
            std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        }
        // The position moves on even when nothing was read, so a short read keeps ok() false from
        // then on. With 10 bytes and the position at 8, a four-byte read moves it to 12, and
        // callers can check once after many reads.
        at_ += sizeof(T);
        return value;
    }

private:
    std::vector<char> bytes_;
    std::size_t at_ = 0;
};

TEST(PaletteModifiersTest, BuildsEqualTheTranscriptionForEdgeRowsAndSeededCases) {
    Reader reader(TDM_PALETTE_MODIFIER_CASES);
    ASSERT_TRUE(reader.ok()) << TDM_PALETTE_MODIFIER_CASES;
    std::vector<PaletteModifierTable> tables(reader.Get<std::uint32_t>());
    for (PaletteModifierTable& table : tables) {
        // The file holds only the entries before kPaletteModifierScratch; those from there on
        // start at 0.
        table.fill(0);
        for (std::size_t i = 0; i < kPaletteModifierScratch; ++i) {
            table[i] = reader.Get<std::uint16_t>();
        }
    }
    const std::uint32_t count = reader.Get<std::uint32_t>();
    // A damaged file could give a count of 0, and the loop below would then pass without checking
    // a single case.
    ASSERT_GE(count, 10000u);
    Sprite sprite;
    sprite.kind = content::kSpriteKindCharacter;
    SpriteInstance instance(sprite, "case");
    std::uint32_t failures = 0;
    for (std::uint32_t c = 0; c < count && failures < 10; ++c) {
        // Each Get moves the reader on, so these statements must stay in the order of the file's
        // fields and cannot be merged into one call's arguments, whose order of evaluation is not
        // fixed.
        const auto is555 = reader.Get<std::uint8_t>();
        const auto call = reader.Get<std::uint8_t>();
        const auto table = reader.Get<std::uint8_t>();
        sprite.tone_group = reader.Get<std::int32_t>();
        instance.palette = reader.Get<std::int32_t>();
        // The floats are stored as bit patterns, which carries NaNs and the last bit of each value
        // through unchanged.
        const float s = std::bit_cast<float>(reader.Get<std::uint32_t>());
        const float t = std::bit_cast<float>(reader.Get<std::uint32_t>());
        const auto flag = reader.Get<std::int32_t>();
        std::vector<std::uint16_t> palette(64);
        for (std::uint16_t& entry : palette) {
            entry = reader.Get<std::uint16_t>();
        }
        const bool has_result = reader.Get<std::uint8_t>() != 0;
        std::vector<std::uint16_t> expected(64);
        for (std::uint16_t& entry : expected) {
            entry = reader.Get<std::uint16_t>();
        }
        // Checked once for the whole record, before any of it is used: a cut file would otherwise
        // supply zeros as inputs and expected colours.
        ASSERT_TRUE(reader.ok());
        game::SetPixelFormat(is555 != 0, nullptr, 0);
        // The case's palette goes in the last place and the ones before it are all zero. With
        // instance.palette = 3 there are four palettes, and a build that took the wrong one would
        // read zeros.
        sprite.palettes.assign(static_cast<std::size_t>(instance.palette) + 1, std::vector<std::uint16_t>(64, 0));
        sprite.palettes.back() = palette;
        const std::uint16_t* built =
            call == 1 ? PaletteModifiers::BuildWithFlag(tables.at(table), instance, s, t, flag)
                      : PaletteModifiers::Build(tables.at(table), instance, s, t);
        // A case with a result must return the table's own scratch palette with the 64 expected
        // colours in it; a case without one must return null.
        const bool same = has_result ? built == PaletteModifiers::ScratchPalette(tables.at(table)) &&
                                           std::vector<std::uint16_t>(built, built + 64) == expected
                                     : built == nullptr;
        if (!same) {
            ++failures;
            ADD_FAILURE() << "case " << c << ": group " << sprite.tone_group << " palette " << instance.palette
                          << " s " << s << " t " << t << " flag " << flag << " call " << int(call) << " 555 "
                          << int(is555);
        }
    }
    game::SetPixelFormat(false, nullptr, 0);
}

// The first argument needs no modifier only when it is exactly 1, so even the next float above it
// does. The second counts only above 0, which is why -0.5 needs none.
TEST(PaletteModifiersTest, ModifierIsNeededAwayFromTheNeutralTone) {
    EXPECT_TRUE(NeedsPaletteModifier(0.9f, 0.0f));
    EXPECT_TRUE(NeedsPaletteModifier(std::nextafter(1.0f, 2.0f), 0.0f));
    EXPECT_FALSE(NeedsPaletteModifier(1.0f, 0.0f));
    EXPECT_FALSE(NeedsPaletteModifier(1.0f, -0.5f));
    EXPECT_TRUE(NeedsPaletteModifier(1.0f, 0.1f));
    // A NaN tone is not exactly 1: its modifier is built (and mixes to 0).
    EXPECT_TRUE(NeedsPaletteModifier(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    // This bit pattern is a NaN too, with its sign bit set; the sign must not make it look like a
    // small tone.
    EXPECT_TRUE(NeedsPaletteModifier(std::bit_cast<float>(0xFFFFFFFFu), 0.0f));
}

// The probes' six fields of the context's pixel format, the middle shift a
// field of its own: Color16Mix follows what is stored there.
TEST(PaletteModifiersTest, ColourMixReadsThePixelFormatFieldsTheProbesSee) {
    for (const bool is555 : {false, true}) {
        game::SetPixelFormat(is555, nullptr, 0);
        // The middle channel has six bits in 565 and five in 555, but starts at bit 5 in both;
        // only the high channel moves, from bit 11 to bit 10.
        EXPECT_EQ(*PixelFormatLowMask(), 0x001F);
        EXPECT_EQ(*PixelFormatMiddleMask(), is555 ? 0x03E0 : 0x07E0);
        EXPECT_EQ(*PixelFormatHighMask(), is555 ? 0x7C00 : 0xF800);
        EXPECT_EQ(*PixelFormatMiddleShift(), 5);
        EXPECT_EQ(*PixelFormatHighShift(), is555 ? 10 : 11);
        EXPECT_EQ(*PixelFormatMiddleMax(), is555 ? 31 : 63);
    }
    // A probe that stores another middle shift: the channel is read and
    // written at that shift, not at the mask's lowest bit (0x07E0 >> 4 is
    // 126, clamped to 63, put back at bit 4).
    game::SetPixelFormat(false, nullptr, 0);
    *PixelFormatMiddleShift() = 4;
    EXPECT_EQ(Color16Mix(0x07E0, 0x0000, 1.0f), 0x03F0);
    // Puts the format back after the altered shift, before another test mixes colours with it.
    game::SetPixelFormat(false, nullptr, 0);
}

TEST(PaletteModifiersTest, ColourMixEnds) {
    for (const bool is555 : {false, true}) {
        game::SetPixelFormat(is555, nullptr, 0);
        // The two colours share no bits: one has the high and low channels full, the other the
        // middle one. A channel taken from the wrong side shows at either end of the mix.
        const std::uint16_t a = is555 ? 0x7C1F : 0xF81F;
        const std::uint16_t b = is555 ? 0x03E0 : 0x07E0;
        EXPECT_EQ(Color16Mix(a, b, 1.0f), a);
        EXPECT_EQ(Color16Mix(a, b, 0.0f), b);
        // Each channel the truncated mean: 31 and 0 give 15.
        const std::uint16_t half = is555 ? (15 << 10 | 15 << 5 | 15) : (15 << 11 | 31 << 5 | 15);
        // In 565 the middle channel averages 0 and 63 to 31, and the other two give 15, which
        // makes 0x7BEF.
        EXPECT_EQ(Color16Mix(a, b, 0.5f), half);
        EXPECT_EQ(Color16Mix(a, b, std::nanf("")), 0);
    }
    game::SetPixelFormat(false, nullptr, 0);
}

// Gives each loader test a scratch game directory with the fixture's JSON already in place. The
// image is left to the test, so that it can be made with the right size or a wrong one.
class PaletteModifiersLoadTest : public ::testing::Test {
protected:
    // Skipping here also keeps the test body from running, so the bodies need no check of their
    // own for ImageMagick.
    void SetUp() override {
        if (!tdm::test::HaveImageMagick()) {
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        }
        sprites_ = dir_.path() / "packs" / "base" / "sprites";
        fs::create_directories(sprites_);
        fs::copy_file(test::SpritePackGame("bank") / "packs/base/sprites/palette_modifiers.json",
                      sprites_ / "palette_modifiers.json");
        test::UseSpriteGame(dir_.path());
    }

    // The PNG24 prefix makes convert write plain 8-bit RGB, whatever smaller form the gradient
    // might fit.
    void WriteImage(const char* size) {
        std::string output;
        ASSERT_TRUE(tdm::test::RunConvert({"-size", size, "gradient:#ff8010-#08f0c4", "-depth", "8",
                                           "PNG24:" + (sprites_ / "palette_modifiers.png").string()},
                                          output))
            << output;
    }

    tdm::test::ScratchDirectory dir_{"render-palette-modifiers"};
    fs::path sprites_;
};

TEST_F(PaletteModifiersLoadTest, TableHoldsTheImageInTheRenderersFormat) {
    WriteImage("64x12");
    std::string rgb;
    // The expected colours come from convert's raw RGB output, so a mistake in the game's own PNG
    // reading cannot hide in both sides of the comparison.
    ASSERT_TRUE(tdm::test::RunConvert({(sprites_ / "palette_modifiers.png").string(), "-depth", "8", "rgb:-"}, rgb));
    ASSERT_EQ(rgb.size(), 768u * 3);
    for (const bool is555 : {false, true}) {
        game::GameContext::Get().pixelFormat.is555 = is555 ? 1 : 0;
        auto table = std::make_unique<PaletteModifierTable>();
        // The marker value shows afterwards which entries Load wrote.
        table->fill(0xABCD);
        EXPECT_EQ(PaletteModifiers::Load(table.get()), table.get());
        EXPECT_EQ(PaletteModifiers::Table(), table.get());
        for (std::size_t i = 0; i < 768; ++i) {
            const auto r = static_cast<std::uint8_t>(rgb[3 * i]);
            const auto g = static_cast<std::uint8_t>(rgb[3 * i + 1]);
            const auto b = static_cast<std::uint8_t>(rgb[3 * i + 2]);
            // The first pixel, ff8010, is 255, 128, 16. In 565 that is 31, 32, 2, packed as
            // 0xFC02; in 555 it is 31, 16, 2, packed as 0x7E02.
            const std::uint16_t want = is555 ? ((r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                                             : ((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
            ASSERT_EQ((*table)[i], want) << i << " " << is555;
        }
        // Loading fills the 768 image entries and stops: the first scratch entry still holds the
        // marker.
        EXPECT_EQ((*table)[kPaletteModifierScratch], 0xABCD);
        // The table is freed at the end of this pass, so the shared pointer to it has to go first.
        PaletteModifiers::SetTable(nullptr);
    }
    game::GameContext::Get().pixelFormat.is555 = 0;
}

TEST_F(PaletteModifiersLoadTest, ReaderFailuresAreFatal) {
    WriteImage("64x11");
    const std::string png = (sprites_ / "palette_modifiers.png").string();
    PaletteModifierTable table{};
    // The fatal exit happens in the death test's child process, so this process lives on. The log
    // is sent to standard error because that is the stream the pattern is matched against.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            PaletteModifiers::Load(&table);
        },
        ::testing::ExitedWithCode(5),
        test::LiteralPattern("FatalError: Palette modifiers: " + png +
                             ": palette modifiers image must be 64 x 12 RGB8. Import the game data again"));
    // The image is still one row short, yet the missing JSON is what gets reported: it is opened
    // before the image's size is judged.
    fs::remove(sprites_ / "palette_modifiers.json");
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            PaletteModifiers::Load(&table);
        },
        ::testing::ExitedWithCode(5),
        test::LiteralPattern("FatalError: Palette modifiers: " + (sprites_ / "palette_modifiers.json").string() +
                             ": cannot open (Import the game data again). Import the game data again"));
}

TEST(PaletteModifierDriveTest, RunsEveryCaseAndRestoresTheTable) {
    ASSERT_TRUE(PaletteModifiers::InstallDriver());
    // Without a table (or a renderer) the drive does nothing.
    PaletteModifiers::SetTable(nullptr);
    // One line back is the idle answer; a drive that runs its cases gives two, as below.
    EXPECT_TRUE(test::CallDrive(kCounterPaletteModifiers, 10).size() == 1);

    PaletteModifierTable table;
    // A different value in each neighbouring entry makes an entry put back in the wrong place show
    // up in the comparison at the end.
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint16_t>(i * 37);
    }
    const PaletteModifierTable saved = table;
    PaletteModifiers::SetTable(&table);
    game::SetPixelFormat(false, nullptr, 0);
    int renderer_stand_in = 0;  // only its existence is asked for
    game::SetRenderer(reinterpret_cast<Renderer*>(&renderer_stand_in));
    const std::vector<std::string> lines = test::CallDrive(kCounterPaletteModifiers, 2000);
    // Both shared pointers refer to locals of this test, so they are cleared before the checks
    // that could leave it early.
    game::SetRenderer(nullptr);
    PaletteModifiers::SetTable(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "autotest: palette-modifiers-build-drive cases=2000");
    // The whole table is compared, scratch entries included, so the drive must put back what its
    // builds wrote.
    EXPECT_EQ(table, saved);
}

}  // namespace
}  // namespace tdm::render
