/*
 * Checks the small readers that catalogue parsers share: references to other entries, bounded
 * texts, enum names and terrain masks. The reference tests use a fixture with hand-made lists,
 * while the others work on JSON values directly. Targets are filled with marker values beforehand,
 * which shows whether a reader wrote to them, cleared them or left them alone when it failed.
 * Refusals go through ThrownText, so their messages can be compared as plain strings.
 */
#include "content/CatalogFieldReaders.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/CatalogReader.h"

namespace tdm::content {
namespace {

using ::testing::EndsWith;

// The text of the exception `action` throws; "(nothing thrown)" otherwise.
template <typename Action>
std::string ThrownText(Action action) {
    // An exception that isn't derived from std::exception passes through and fails the test.
    try {
        action();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "(nothing thrown)";
}

class CatalogFieldReadersTest : public ::testing::Test {
protected:
    CatalogFieldReadersTest() {
        // "cleaner" is listed twice on purpose, at positions 0 and 2, to show which of them a
        // reference finds.
        for (const char* key : {"cleaner", "guard", "cleaner"}) {
            reader_.documents["staff"].push_back({{"key", key}});
        }
        // operator[] creates an empty list. "fines" is thus a known kind without entries, unlike
        // "vehicles", which isn't there at all.
        reader_.documents["fines"];
    }

    CatalogReader reader_;
};

TEST_F(CatalogFieldReadersTest, ReferenceIsThePositionOfTheFirstEntryWithTheKey) {
    EXPECT_EQ(ResolveCatalogReference(reader_, "staff", "cleaner"), 0);
    EXPECT_EQ(ResolveCatalogReference(reader_, "staff", "guard"), 1);

    // A key must match in full and in case. A value that isn't a string is refused too, and is
    // shown as JSON: 1 without quotes, "Guard" with them.
    const struct {
        const char* kind;
        nlohmann::json value;
        const char* message;
    } refused[] = {
        {"staff", "Guard", "missing staff reference \"Guard\""},
        {"staff", "guar", "missing staff reference \"guar\""},
        {"staff", 1, "missing staff reference 1"},
        {"fines", "litter", "missing fines reference \"litter\""},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(ThrownText([&] { (void)ResolveCatalogReference(reader_, c.kind, c.value); }), c.message);
    }
    // A kind that was never loaded gives a different exception from a missing key, so only its
    // type is checked.
    EXPECT_THROW((void)ResolveCatalogReference(reader_, "vehicles", "boat"), std::out_of_range);
}

TEST_F(CatalogFieldReadersTest, ReferencesFillSlotsInOrderUpToTheirNumber) {
    std::array<std::int32_t, 3> slots = {7, 7, 7};
    std::int32_t count = -1;
    ResolveCatalogReferences(reader_, slots, count, "staff", {"guard", "cleaner", "guard"});
    EXPECT_EQ(count, 3);
    EXPECT_EQ(slots, (std::array<std::int32_t, 3>{1, 0, 1}));

    slots = {7, 7, 7};
    // A null value counts as an empty list. The count drops to 0 but the old slots stay, so the
    // count decides which slots are valid.
    ResolveCatalogReferences(reader_, slots, count, "staff", nlohmann::json());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(slots, (std::array<std::int32_t, 3>{7, 7, 7}));

    count = -1;
    EXPECT_EQ(
        ThrownText([&] {
            // Four references for three slots are refused before anything is written, so the count
            // and the slots both keep their markers.
            ResolveCatalogReferences(reader_, slots, count, "staff", {"guard", "guard", "guard", "guard"});
        }),
        "staff: engine slot capacity exceeded");
    EXPECT_EQ(count, -1);
    EXPECT_EQ(slots, (std::array<std::int32_t, 3>{7, 7, 7}));

    // The count is set before the elements are resolved.
    EXPECT_EQ(ThrownText([&] {
                  ResolveCatalogReferences(reader_, slots, count, "staff", {"guard", "cook"});
              }),
              "missing staff reference \"cook\"");
    // Unlike the capacity check, this failure leaves a half-written target: the count is 2, slot 0
    // is resolved and slot 1 isn't.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(slots[0], 1);
}

TEST(CatalogTextReadersTest, TextsConvertToTheEngineCodePageWithinTheirCapacity) {
    // "accents" is 65 bytes in UTF-8 but 64 in the engine code page, which separates the two ways
    // of counting.
    const nlohmann::json document = {{"name", "Caf\u00e9"},
                                     {"long", std::string(63, 'x')},
                                     {"longer", std::string(64, 'x')},
                                     {"accents", std::string(63, 'a') + "\u00e9"},
                                     {"greek", "\u03a9"},
                                     {"number", 5}};

    std::string text = "old";
    ReadEngineText(text, document, "/name");
    EXPECT_EQ(text, "Caf\xE9");
    // An absent member clears the text instead of leaving the earlier one.
    ReadEngineText(text, document, "/absent");
    EXPECT_EQ(text, "");

    ReadBoundedEngineText(text, document, "/long", 64);
    EXPECT_EQ(text, std::string(63, 'x'));
    // U+00E9 takes two bytes in the document and one in the engine.
    ReadBoundedEngineText(text, document, "/accents", 65);
    // 64 bytes pass a capacity of 65. Counted in UTF-8 the text would have 65 bytes and be
    // refused.
    EXPECT_EQ(text.size(), 64u);

    const struct {
        const char* pointer;
        std::size_t capacity;
        const char* message;
    } refused[] = {
        {"/longer", 64, "/longer: engine string capacity exceeded"},
        {"/accents", 64, "/accents: engine string capacity exceeded"},
        {"/greek", 64, "/greek: text is not representable in the engine code page"},
        {"/number", 64, "type must be string, but is number"},
    };
    for (const auto& c : refused) {
        text = "kept";
        // Only the end is compared, because the JSON library puts its own prefix before the type
        // error.
        EXPECT_THAT(ThrownText([&] { ReadBoundedEngineText(text, document, c.pointer, c.capacity); }),
                    EndsWith(c.message));
        // A refused text leaves the target as it was.
        EXPECT_EQ(text, "kept");
    }
}

TEST(CatalogTextReadersTest, FixedFieldHoldsTheTextAndZeroesTheRest) {
    std::array<char, 8> field;
    // The filler makes any byte that the reader doesn't zero visible.
    field.fill('#');
    ReadBoundedEngineText(field, {{"brand", "Sol"}}, "/brand");
    // The length is given because the literal contains zeros: three letters and five zeros make up
    // all eight bytes.
    EXPECT_EQ(std::string(field.data(), field.size()), std::string("Sol\0\0\0\0\0", 8));
    // Seven letters and the final zero fill the field exactly. The capacity comes from the array
    // itself.
    ReadBoundedEngineText(field, {{"brand", "Seven77"}}, "/brand");
    EXPECT_EQ(std::string(field.data()), "Seven77");
    EXPECT_EQ(ThrownText([&] {
                  ReadBoundedEngineText(field, {{"brand", "Eight888"}}, "/brand");
              }),
              "/brand: engine string capacity exceeded");
    EXPECT_EQ(std::string(field.data()), "Seven77");
}

TEST(CatalogEnumReadersTest, EnumValueIsItsPositionAndOthersAreRefusedAsJson) {
    constexpr std::array<std::string_view, 3> names = {"fight", "flirt", "sad"};
    EXPECT_EQ(ParseEnumIndex("fight", names), 0);
    EXPECT_EQ(ParseEnumIndex("sad", names), 2);
    EXPECT_EQ(ThrownText([&] { (void)ParseEnumIndex("Fight", names); }), "unrecognized enum value \"Fight\"");
    EXPECT_EQ(ThrownText([&] { (void)ParseEnumIndex(2, names); }), "unrecognized enum value 2");
}

// A lone name counts as a list of one, and an empty array or null gives 0. A name that is repeated
// adds nothing, as its bit is already set.
TEST(CatalogEnumReadersTest, TerrainMaskOrsTheBitsOfItsNames) {
    const struct {
        nlohmann::json list;
        std::uint32_t mask;
    } cases[] = {
        {{"land", "path"}, 0x81},
        {nlohmann::json::array(), 0},
        {nlohmann::json(), 0},
        {"deep_sea", 0x08},
        {{"beach", "shallow_water", "beach"}, 0x06},
        {{"land", "beach", "shallow_water", "deep_sea", "path"}, 0x8F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTerrainMask(c.list), c.mask) << c.list.dump();
    }
    // One unknown name refuses the whole list, even after a valid one.
    EXPECT_EQ(ThrownText([] {
                  (void)ParseTerrainMask({"land", "lava"});
              }),
              "unrecognized enum value \"lava\"");
}

}  // namespace
}  // namespace tdm::content
