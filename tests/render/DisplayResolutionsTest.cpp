/*
 * Checks how a monitor size becomes the list of offered resolutions, and how that list is searched
 * by height, width and key. Scan filters the built-in candidates and adds the monitor's own size,
 * after which Entries and Resolutions show the result and the lookups read it. A list takes one
 * scan: before it the built-in modes are served, and a later scan is ignored. Labels are found by
 * the address of a key, not its text, so callers must pass the pointer they got from the list. The
 * free functions do the same on one list shared by the process, which also answers the text table.
 */
#include "render/DisplayResolutions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/DisplayResolutionLabels.h"
#include "foundation/Log.h"

namespace tdm::render {
namespace {

// Copies the key text into strings, so that the lists are compared by content and not by pointer.
std::vector<std::string> Keys(const DisplayResolutions& list) {
    std::vector<std::string> keys;
    for (const DisplayModeEntry& entry : list.Entries()) {
        keys.emplace_back(entry.key);
    }
    return keys;
}

class DisplayResolutionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        foundation::SetLogRawHook([this](const char* message) { log.emplace_back(message); });
    }
    void TearDown() override { foundation::SetLogRawHook(nullptr); }
    std::vector<std::string> log;
};

TEST_F(DisplayResolutionsTest, MonitorsGiveTheCandidatesThatFitWithTheirOwnSizeInPlaceOfTheirHeight) {
    struct Case {
        std::int32_t width, height;
        std::vector<std::string> keys;
    };
    // On 1366 x 768 the own size replaces 1024_768, which has the same height, and 1280_960 is too
    // tall. On 1280 x 1024 no candidate has height 1024, so 1280_960 stays and the own size is
    // added. On 600 x 400 nothing fits and the own size stands alone.
    const Case cases[] = {
        {1920, 1080, {"640_480", "800_600", "1024_768", "1280_720", "1280_960", "1600_900", "1920_1080"}},
        {1366, 768, {"640_480", "800_600", "1280_720", "1366_768"}},
        {1280, 1024, {"640_480", "800_600", "1024_768", "1280_720", "1280_960", "1280_1024"}},
        {600, 400, {"600_400"}},
        {5120, 2880,
         {"640_480", "800_600", "1024_768", "1280_720", "1280_960", "1600_900", "1920_1080", "2560_1440", "3840_2160",
          "5120_2880"}},
    };
    for (const Case& c : cases) {
        DisplayResolutions list;
        log.clear();
        list.Scan(c.width, c.height);
        EXPECT_EQ(Keys(list), c.keys) << c.width;
        // The expected log line has a space after every key, the last one included.
        std::string line = "resolutions: ";
        for (const std::string& key : c.keys) {
            line += key + " ";
        }
        EXPECT_EQ(log, std::vector<std::string>{line});
        const DisplayResolution& last = list.Resolutions().back();
        EXPECT_EQ(last.label, DecimalWideText(c.width) + u"x" + DecimalWideText(c.height));
        for (const DisplayModeEntry& entry : list.Entries()) {
            EXPECT_EQ(entry.modeIndex, 1);
        }
        // The array behind Entries holds one more element than its size: a terminator with a null
        // key and height 0.
        const DisplayModeEntry& terminator = *(list.Entries().data() + list.Entries().size());
        EXPECT_EQ(terminator.key, nullptr);
        EXPECT_EQ(terminator.height, 0);
    }
}

TEST_F(DisplayResolutionsTest, BeforeAScanTheBuiltInModesServeAndARescanChangesNothing) {
    DisplayResolutions list;
    ASSERT_EQ(list.Entries().size(), 4u);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"640_480", "800_600", "1024_768", "1280_960"}));
    EXPECT_EQ(list.Entries()[3].modeIndex, 3);
    EXPECT_EQ(list.Entries()[2].height, 768);
    EXPECT_EQ(list.LabelForKey(list.Entries()[0].key), nullptr);  // built-in keys belong to no resolution
    EXPECT_FALSE(list.HasWidth(640));

    list.Scan(1366, 768);
    // Keeping the pointer, not the text, shows that the second scan leaves the key strings where
    // they are, which matters because labels are looked up by address.
    const char* first_key = list.Entries()[0].key;
    list.Scan(1920, 1080);
    EXPECT_EQ(list.Entries().size(), 4u);
    EXPECT_EQ(list.Entries()[0].key, first_key);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DisplayResolutionsTest, LookupsByHeightWidthAndKeyAddress) {
    DisplayResolutions small, wide;
    small.Scan(1366, 768);
    wide.Scan(1920, 1080);
    std::int32_t width = -1;
    EXPECT_TRUE(small.WidthForHeight(768, width));
    EXPECT_EQ(width, 1366);
    EXPECT_TRUE(wide.WidthForHeight(768, width));
    EXPECT_EQ(width, 1024);
    // Reset so that the failed lookup below can show that it leaves the output alone.
    width = -1;
    EXPECT_FALSE(wide.WidthForHeight(700, width));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(wide.FindByHeight(900)->width, 1600);
    EXPECT_EQ(wide.FindByHeight(1024), nullptr);
    EXPECT_TRUE(wide.HasWidth(1280));
    EXPECT_FALSE(small.HasWidth(1024));

    // Entry 3 is the monitor's own size, the last of the four that fit 1366 x 768.
    const DisplayModeEntry& entry = small.Entries()[3];
    EXPECT_EQ(std::u16string(small.LabelForKey(entry.key)), u"1366x768");
    const std::string copy = entry.key;
    EXPECT_EQ(small.LabelForKey(copy.c_str()), nullptr);  // equal text at another address
    EXPECT_EQ(small.LabelForKey(nullptr), nullptr);
    // A key belongs to the list that made it; another list does not know its address.
    EXPECT_EQ(wide.LabelForKey(entry.key), nullptr);
}

TEST_F(DisplayResolutionsTest, TheProcessScanAnswersTheTextTableForItsKeys) {
    EXPECT_EQ(content::FindDisplayResolutionLabel(GetDisplayResolutions()[1].key), nullptr);
    ScanDisplayResolutions(1280, 1024);
    ASSERT_EQ(GetDisplayResolutions().size(), 6u);
    EXPECT_EQ(std::u16string(content::FindDisplayResolutionLabel(GetDisplayResolutions()[5].key)), u"1280x1024");
    EXPECT_EQ(content::FindDisplayResolutionLabel("1280_1024"), nullptr);
    std::int32_t width = 0;
    EXPECT_TRUE(WidthForHeight(1024, width));
    EXPECT_EQ(width, 1280);
    EXPECT_TRUE(HasResolutionWidth(800));
    EXPECT_EQ(FindResolutionByHeight(480)->key, "640_480");
    EXPECT_EQ(std::u16string(ResolutionLabelForKey(GetDisplayResolutions()[0].key)), u"640x480");
    // Takes the finder out of the text table, so that tests run later in this process do not get
    // labels from this scan.
    content::SetDisplayResolutionLabelFinder(nullptr);
}

TEST(DecimalWideTextTest, WritesTheDecimalDigits) {
    EXPECT_EQ(DecimalWideText(0), u"0");
    EXPECT_EQ(DecimalWideText(-42), u"-42");
    // One more than the largest 32-bit signed value, so the argument must be taken in a wider
    // type.
    EXPECT_EQ(DecimalWideText(2147483648LL), u"2147483648");
}

}  // namespace
}  // namespace tdm::render
