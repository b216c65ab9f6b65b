/*
 * Runs the saved-field readers on small JSON values and checks the return value, the error text
 * and what the output holds afterwards. Most tests loop over a table of cases and fill the output
 * with a marker first (9, '#', "old" or 99), so a stray write on failure or a skipped write on
 * success shows up. The text and building-key tests pass a context from AsciiContext, while the
 * list and name readers take none.
 */
#include "object/SavedObjectFields.h"

#include <bit>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace tdm::object {
namespace {

using nlohmann::json;

// A code page of plain ASCII: anything else has no place in it.
FieldReadContext AsciiContext() {
    FieldReadContext context;
    // The size argument is ignored, so the 32-byte limit in the text tests has to come from the
    // reader itself. `out` is assigned only once the whole text has passed.
    context.to_code_page = [](std::string_view text, std::size_t, std::string& out) {
        for (const char c : text) {
            // Without the cast, a platform with signed char would see the byte 0xC3 as negative,
            // and it would pass as below 128.
            if (static_cast<unsigned char>(c) >= 128) {
                return false;
            }
        }
        out.assign(text);
        return true;
    };
    context.building_kind = [](std::string_view key) { return key == "bar" ? 7 : -1; };
    return context;
}

// "guest.a.b" is split into "guest" and "a.b", so it finds the key that contains a dot and yields
// 5.
TEST(SavedObjectFieldsTest, FindJsonFieldSplitsAtTheFirstDotOnly) {
    const json entry = json::parse(R"({"sprite": {"frame": 2}, "guest": {"best_type": "bar", "a.b": 5}, "id": 3})");
    // Compares addresses: the result points into the document and is not a copy.
    EXPECT_EQ(FindJsonField(entry, "sprite"), &entry["sprite"]);
    EXPECT_EQ(*FindJsonField(entry, "guest.best_type"), "bar");
    EXPECT_EQ(*FindJsonField(entry, "guest.a.b"), 5);
    // "id.x" tries to step into a number, and "sprite.frame.x" asks sprite for a key "frame.x".
    // Both must give null, just like a plainly absent key.
    for (const char* missing : {"guest.none", "id.x", "none.best_type", "none", "sprite.frame.x"}) {
        EXPECT_EQ(FindJsonField(entry, missing), nullptr) << missing;
    }
}

TEST(SavedObjectFieldsTest, ByteLists) {
    const struct {
        const char* text;  // null: the field is missing
        bool ok;
        const char* error;
        // Expected content after the call, on failure too. A list of the wrong length is refused
        // before the first write, but elements are stored as they are read: [1, 2, 3, 256] leaves
        // 1, 2, 3 and the marker 9.
        std::uint8_t bytes[4];
    } cases[] = {
        {"[true, 0, 255, null]", true, "", {1, 0, 255, 0}},
        {nullptr, true, "", {0, 0, 0, 0}},
        {"null", true, "", {0, 0, 0, 0}},
        {"[1, 2, 3]", false, "not a list of 4", {9, 9, 9, 9}},
        {"{}", false, "not a list of 4", {9, 9, 9, 9}},
        {"[1, 2, 3, 256]", false, "not a byte", {1, 2, 3, 9}},
        {"[1.5, 0, 0, 0]", false, "not a byte", {9, 9, 9, 9}},
        {"[-1, 0, 0, 0]", false, "not a byte", {9, 9, 9, 9}},
        {"[\"1\", 0, 0, 0]", false, "not a byte", {9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "missing");
        const json value = c.text != nullptr ? json::parse(c.text) : json();
        std::uint8_t bytes[4] = {9, 9, 9, 9};
        std::string error;
        // A missing field is passed as a null pointer and a JSON null as a pointer to a null
        // value. Both succeed and zero all four bytes.
        EXPECT_EQ(ReadJsonByteArray(c.text != nullptr ? &value : nullptr, bytes, 4, error), c.ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(std::memcmp(bytes, c.bytes, 4), 0);
    }
}

TEST(SavedObjectFieldsTest, FloatListsKeepExactBits) {
    const json value = json::parse(R"([1.5, "f32:7fc00000", null])");
    float floats[3] = {9, 9, 9};
    std::string error;
    ASSERT_TRUE(ReadJsonFloatArray(&value, floats, 3, error));
    EXPECT_EQ(floats[0], 1.5f);
    // The text gives the float's bits in hex, here a NaN. A NaN is unequal even to itself, so only
    // the bits can be compared.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(floats[1]), 0x7FC00000u);
    EXPECT_EQ(floats[2], 0.0f);
    const json bad = json::parse(R"([1, "x", 2])");
    EXPECT_FALSE(ReadJsonFloatArray(&bad, floats, 3, error));
    EXPECT_EQ(error, "not a float");
    // This slot held the NaN of the first read, so 0 shows that a refused element is overwritten;
    // in the byte lists it keeps its old value.
    EXPECT_EQ(floats[1], 0.0f);
    // The list is both too long and holds a bad element; the error shows that the length is
    // checked first.
    EXPECT_FALSE(ReadJsonFloatArray(&bad, floats, 2, error));
    EXPECT_EQ(error, "not a list of 2");
}

TEST(SavedObjectFieldsTest, NamesCountUtf16Units) {
    const std::string astral = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    const struct {
        json value;
        bool ok;
        std::string error;
        // 3 means that "old" was kept after a failure, and 0 that a JSON null cleared the name.
        // The limit is 127 units: 125 letters and the astral character make 127 and pass, 126
        // letters and it make 128 and fail.
        std::size_t units;  // of the member afterwards
    } cases[] = {
        {std::string(127, 'a'), true, "", 127},
        {std::string(128, 'a'), false, "name of 128 characters", 3},
        {std::string(125, 'a') + astral, true, "", 127},
        {std::string(126, 'a') + astral, false, "name of 128 characters", 3},
        {std::string(130, 'a'), false, "name of 130 characters", 3},
        {json(nullptr), true, "", 0},
        {json(5), false, "not a text", 3},
    };
    for (const auto& c : cases) {
        std::u16string member = u"old";
        std::string error;
        EXPECT_EQ(ReadJsonName(&c.value, member, error), c.ok) << c.value.dump();
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(member.size(), c.units);
    }
}

TEST(SavedObjectFieldsTest, TextsMustFitTheBufferAndTheCodePage) {
    const FieldReadContext context = AsciiContext();
    const struct {
        json value;
        bool ok;
        std::string error;
    } cases[] = {
        {std::string(31, 'x'), true, ""},
        {std::string(32, 'x'), false, "text of 32 bytes"},
        {"caf\xC3\xA9", false, "text outside the pack's code page"},
        {json(12), false, "text outside the pack's code page"},
        {json(nullptr), true, ""},
    };
    for (const auto& c : cases) {
        // 32 bytes hold 31 characters and the terminating zero, so a text of 31 fits exactly and
        // one of 32 is refused.
        char buffer[32];
        std::memset(buffer, '#', sizeof(buffer));
        std::string error;
        EXPECT_EQ(ReadJsonText(&c.value, context, buffer, sizeof(buffer), error), c.ok) << c.value.dump();
        EXPECT_EQ(error, c.error);
        if (c.ok) {
            // A JSON null succeeds and leaves an empty, terminated string.
            EXPECT_EQ(std::string(buffer), c.value.is_string() ? c.value.get<std::string>() : "");
        } else {
            EXPECT_EQ(buffer[0], '#');  // left unchanged
        }
    }
    std::string error;
    EXPECT_EQ(JsonTextToCodePage(nullptr, context, 32, error), "");
    EXPECT_EQ(error, "");
}

TEST(SavedObjectFieldsTest, BuildingKeys) {
    const FieldReadContext context = AsciiContext();
    const json bar = "bar", spa = "spa", number = 3, null_value = nullptr;
    const struct {
        const json* field;
        const FieldReadContext* context;
        bool ok;
        // The expected kind tells the cases apart: a missing field gives 0, a JSON null -1, an
        // unknown key -1 with an error, and a value that is no text leaves the 99 untouched.
        std::int32_t kind;
        std::string error;
    } cases[] = {
        {nullptr, &context, true, 0, ""},
        {&null_value, &context, true, -1, ""},
        {&bar, &context, true, 7, ""},
        {&spa, &context, false, -1, "no catalog building spa"},
        {&number, &context, false, 99, "not a catalog building key"},
    };
    for (const auto& c : cases) {
        std::int32_t kind = 99;
        std::string error;
        EXPECT_EQ(ReadJsonBuildingKey(c.field, *c.context, kind, error), c.ok);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(error, c.error);
    }
    // With no lookup set in the context, even "bar" counts as an unknown building, and the kind
    // still becomes -1.
    const FieldReadContext none;
    std::int32_t kind = 0;
    std::string error;
    EXPECT_FALSE(ReadJsonBuildingKey(&bar, none, kind, error));
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(error, "no catalog building bar");
    for (const char* name : {"guest.best_type", "guest.worst_type", "guest.current_type"}) {
        EXPECT_TRUE(IsGuestBuildingTypeField(name));
    }
    // The whole dotted name has to match: neither the prefix nor the last part is enough.
    EXPECT_FALSE(IsGuestBuildingTypeField("guest.type"));
    EXPECT_FALSE(IsGuestBuildingTypeField("best_type"));
}

}  // namespace
}  // namespace tdm::object
