// The island image cache on layers made with ImageMagick: blocks against
// ImageMagick's own crop packed into 565 and 555, round-robin slots, one read
// per island, headless zero blocks and the fatal texts.
#include "render/IslandImages.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "object/FatalExpectations.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

// Holds the made layers under packs/base/maps and the expected blocks under expected.
const std::filesystem::path kFixture = TDM_ISLAND_MAP_DIR;

// Reads the expected values of block (3, 5) as raw 16-bit numbers. The bytes are copied as they
// are, so the files must be in the byte order of the machine running the test.
std::vector<std::uint16_t> Expected(const std::string& suffix) {
    const std::string bytes = test::ReadFileBytes(kFixture / "expected" / ("isle-3-5." + suffix));
    std::vector<std::uint16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

// Copies a whole block out of the cache, so the values stay valid after the slot is filled again.
std::vector<std::uint16_t> Block(const std::uint16_t* p) { return std::vector<std::uint16_t>(p, p + kIslandBlockPixels); }

// The loaded layers, the headless option and the pixel format are shared by the whole process.
// SetUp puts them into a known state and TearDown restores them, so that a test which changes one
// does not affect the next.
class IslandImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitIslandImageDir(kFixture));
        foundation::GetLaunchOptions().Headless = false;
        game::GameContext::Get().pixelFormat.is555 = 0;
    }
    void TearDown() override {
        ReleaseIslandImages();
        foundation::GetLaunchOptions().Headless = false;
        game::GameContext::Get().pixelFormat.is555 = 0;
    }
    std::unique_ptr<IslandBlockCache> cache_ = std::make_unique<IslandBlockCache>();
};

TEST_F(IslandImagesTest, BlocksAreTheLayersCutIntoSquaresInEitherColourFormat) {
    // The key "isle" comes from the map's path in lower case and names the folder the layers are
    // read from.
    cache_->Open("data/Scenario/Isle/Isle.biz");
    ASSERT_NE(LoadedIslandLayers(), nullptr);
    EXPECT_EQ(LoadedIslandLayers()->map_key, "isle");
    const std::vector<std::uint16_t> depth = Expected("depth");
    ASSERT_EQ(depth.size(), static_cast<std::size_t>(kIslandBlockPixels));
    EXPECT_EQ(Block(cache_->DepthBlock(3, 5)), depth);
    EXPECT_EQ(Block(cache_->ColourBlock(3, 5)), Expected("565"));

    // A row holds 32768 values per column: 16384 of colour, then 16384 of depth. Column 3
    // therefore starts at 98304 and its depth at 114688. The 0xEEEE filling would show through
    // wherever nothing was written.
    std::vector<std::uint16_t> row(kIslandBlockRowValues, 0xEEEE);
    cache_->FillBlockRow(5, row.data());
    EXPECT_EQ(std::vector<std::uint16_t>(row.begin() + 3 * 32768, row.begin() + 3 * 32768 + 16384), Expected("565"));
    EXPECT_EQ(std::vector<std::uint16_t>(row.begin() + 3 * 32768 + 16384, row.begin() + 4 * 32768), depth);

    // The format is applied when a block is cut, not when it is handed out. Slots filled earlier
    // would still return 565 values, so the cache has to be opened again after the switch.
    game::GameContext::Get().pixelFormat.is555 = 1;
    cache_->Open("data/Scenario/Isle/Isle.biz");  // empties the slots
    EXPECT_EQ(Block(cache_->ColourBlock(3, 5)), Expected("555"));
    EXPECT_EQ(Block(cache_->DepthBlock(3, 5)), depth);  // depth is never converted
    // FillBlockRow takes on the new format as well; the 565 values left in `row` would give away a
    // column it did not write.
    cache_->FillBlockRow(5, row.data());
    EXPECT_EQ(std::vector<std::uint16_t>(row.begin() + 3 * 32768, row.begin() + 3 * 32768 + 16384), Expected("555"));
    EXPECT_EQ(std::vector<std::uint16_t>(row.begin() + 3 * 32768 + 16384, row.begin() + 4 * 32768), depth);
    EXPECT_EQ(cache_->FindSlot(0, 5), -1);  // the row fill leaves the slots alone
    cache_->Close();
    // Closing the cache lets go of the shared layers as well as its own blocks.
    EXPECT_EQ(LoadedIslandLayers(), nullptr);
}

TEST_F(IslandImagesTest, SlotsAreRefilledRoundRobinAndHitsReturnTheSamePixels) {
    foundation::Counter* counter = foundation::FindCounter("ui.map-cache");
    ASSERT_NE(counter, nullptr);
    // The counter runs on across tests, so only the difference from here is compared. FindSlot and
    // next_slot do not add to it.
    const std::uint64_t calls = counter->calls.load();
    cache_->Open("data/Scenario/Isle/Isle.biz");
    const std::uint16_t* a = cache_->ColourBlock(1, 1);  // A: slot 0
    // Copied now, because the memory behind `a` is used again for block E further down.
    const std::vector<std::uint16_t> a_pixels = Block(a);
    cache_->ColourBlock(2, 1);                            // B: slot 1
    cache_->DepthBlock(3, 1);                             // C: slot 2
    cache_->ColourBlock(4, 1);                            // D: slot 3
    // Four misses have filled slots 0 to 3, so the next one to be replaced is slot 0 again.
    EXPECT_EQ(cache_->next_slot(), 0);
    // A hit changes nothing and copies nothing: even with the pixel format
    // switched the slot's pixels are handed out as they were.
    game::GameContext::Get().pixelFormat.is555 = 1;
    EXPECT_EQ(cache_->ColourBlock(1, 1), a);
    EXPECT_EQ(Block(a), a_pixels);
    EXPECT_EQ(cache_->next_slot(), 0);
    EXPECT_EQ(cache_->FindSlot(1, 1), 0);
    EXPECT_EQ(cache_->FindSlot(3, 1), 2);
    // E replaces A's slot although A was used last but one.
    EXPECT_EQ(cache_->ColourBlock(5, 1), a);
    EXPECT_EQ(cache_->FindSlot(1, 1), -1);
    EXPECT_EQ(cache_->FindSlot(5, 1), 0);
    EXPECT_EQ(cache_->FindSlot(2, 1), 1);
    // Only a miss moves this on: the hit on A left it at 0 and the fill for E takes it to 1.
    EXPECT_EQ(cache_->next_slot(), 1);
    // A block off the island is zeros, never another block's pixels.
    const std::uint16_t* off = cache_->ColourBlock(32, 0);
    // A layer is 4096 pixels wide and a block 128, which gives columns 0 to 31; column 32 is the
    // first one outside.
    EXPECT_EQ(Block(off), std::vector<std::uint16_t>(kIslandBlockPixels, 0));
    EXPECT_EQ(Block(cache_->DepthBlock(-1, 40)), std::vector<std::uint16_t>(kIslandBlockPixels, 0));
    cache_->Close();
    // Open, eight block requests and Close.
    EXPECT_EQ(counter->calls.load() - calls, 10u);
}

TEST_F(IslandImagesTest, AnIslandIsReadOnceUntilAnotherReplacesIt) {
    // The layers are copied because the test deletes some of them, and the fixture must stay whole
    // for the other tests.
    test::ScratchDirectory scratch("island-images");
    const std::filesystem::path maps = scratch.path() / "packs" / "base" / "maps";
    for (const char* name : {"isle", "other"}) {
        std::filesystem::create_directories(maps / name);
        for (const char* file : {"color.png", "depth.png"}) {
            std::filesystem::copy_file(kFixture / "packs" / "base" / "maps" / name / file, maps / name / file);
        }
    }
    // Replaces the folder chosen in SetUp, so every read below comes from the scratch copy.
    ASSERT_TRUE(InitIslandImageDir(scratch.path()));
    cache_->Open("data/Scenario/Isle/Isle.biz");
    // With the files gone a second map view of the same island still opens.
    std::filesystem::remove_all(maps / "isle");
    auto second = std::make_unique<IslandBlockCache>();
    // A different spelling of the same path gives the same key, so the layers in memory are used
    // and the deleted files are not needed.
    second->Open("DATA\\Scenario\\isle\\ISLE.BIZ");
    EXPECT_EQ(Block(second->DepthBlock(3, 5)), Expected("depth"));
    // Another island replaces it; the old one cannot be read back.
    ASSERT_TRUE(LoadIslandImages("data/Scenario/Other/Other.biz"));
    EXPECT_EQ(LoadedIslandLayers()->map_key, "other");
    // A valid map path gives up the loaded island before the read, so a failed read leaves nothing
    // loaded, not even the island from before.
    EXPECT_FALSE(LoadIslandImages("data/Scenario/Isle/Isle.biz"));
    EXPECT_EQ(LoadedIslandLayers(), nullptr);
    EXPECT_NE(IslandImagesLastError().find("color.png"), std::string::npos) << IslandImagesLastError();
    // A path that is no map path keeps whatever is loaded.
    ASSERT_TRUE(LoadIslandImages("data/Scenario/Other/Other.biz"));
    // This path is refused for its extension before anything is read, which is why the island
    // loaded just above survives the failure.
    EXPECT_FALSE(LoadIslandImages("data/Scenario/Other/Other.map"));
    EXPECT_EQ(IslandImagesLastError(), "data/Scenario/Other/Other.map: not a map .biz path");
    EXPECT_EQ(LoadedIslandLayers()->map_key, "other");
    ReleaseIslandImages();
    EXPECT_EQ(LoadedIslandLayers(), nullptr);
    // Releasing also clears the error left by the refused path.
    EXPECT_EQ(IslandImagesLastError(), "");
}

TEST_F(IslandImagesTest, HeadlessRunsHandOutZeroBlocksAndReadNothing) {
    // Must be set before Open: the island named below does not exist, and opening it in a normal
    // run would be fatal.
    foundation::GetLaunchOptions().Headless = true;
    cache_->Open("data/Scenario/Missing/Missing.biz");
    EXPECT_EQ(LoadedIslandLayers(), nullptr);
    EXPECT_EQ(Block(cache_->ColourBlock(3, 5)), std::vector<std::uint16_t>(kIslandBlockPixels, 0));
    EXPECT_EQ(Block(cache_->DepthBlock(4, 5)), std::vector<std::uint16_t>(kIslandBlockPixels, 0));
    EXPECT_EQ(cache_->FindSlot(3, 5), 0);  // the keys are still kept
    std::vector<std::uint16_t> row(kIslandBlockRowValues, 0xEEEE);
    cache_->FillBlockRow(5, row.data());
    // The row is left untouched, not zeroed, unlike the single blocks. Code that reads it after a
    // headless run must have filled it itself.
    EXPECT_EQ(row, std::vector<std::uint16_t>(kIslandBlockRowValues, 0xEEEE));
    cache_->Close();
}

TEST_F(IslandImagesTest, OpeningAnUnreadableIslandIsFatal) {
    object::testing::FatalLog fatal;
    fatal.ExpectFatal(
        [] {
            // Each lambda names the image folder itself, so what it reads does not depend on a
            // folder set earlier.
            InitIslandImageDir(kFixture);
            IslandBlockCache().Open("data/Scenario/Isle/Isle.map");
        },
        "Couldn't load the island images of data/Scenario/Isle/Isle.map. data/Scenario/Isle/Isle.map: not a map "
        ".biz path");
    // The message holds the full path of the layer, whose folder is the lower-case key: BadSize
    // becomes badsize.
    const std::string bad = (kFixture / "packs" / "base" / "maps" / "badsize" / "color.png").string();
    fatal.ExpectFatal(
        [] {
            InitIslandImageDir(kFixture);
            auto cache = std::make_unique<IslandBlockCache>();
            cache->Open("data/Scenario/BadSize/BadSize.biz");
        },
        "Couldn't load the island images of data/Scenario/BadSize/BadSize.biz. " + bad +
            ": colour is not 4096 x 4096 RGB8 (Import the game data again)");
    // A wrong pixel format is reported with the same words as a wrong size.
    const std::string gray = (kFixture / "packs" / "base" / "maps" / "gray" / "color.png").string();
    fatal.ExpectFatal(
        [] {
            InitIslandImageDir(kFixture);
            auto cache = std::make_unique<IslandBlockCache>();
            cache->Open("data/Scenario/Gray/Gray.biz");
        },
        "Couldn't load the island images of data/Scenario/Gray/Gray.biz. " + gray +
            ": colour is not 4096 x 4096 RGB8 (Import the game data again)");
}

}  // namespace
}  // namespace tdm::render
