/*
 * Exercises ReadGameParameters, which turns a parsed JSON document into a linked chain of slots,
 * and AppendGameParameterSlot, which adds one slot at the tail. Memory comes from a
 * ParameterAllocator whose blocks are recorded in Blocks(), so a test can count what was taken. A
 * document is checked in full before the first slot is made, so a refusal leaves a null table, no
 * blocks and a message naming the problem. Slots point into those blocks and are valid only until
 * the fixture clears them.
 */
#include "content/tuning/GameParameters.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tdm::content {
namespace {

using Json = nlohmann::ordered_json;

// Every block the reader takes, owned here and released when the test ends.
std::vector<std::unique_ptr<std::byte[]>>& Blocks() {
    static std::vector<std::unique_ptr<std::byte[]>> blocks;
    return blocks;
}

// Hands out zeroed memory, because make_unique value-initialises the array. The vector keeps
// ownership, so neither the code under test nor the tests free a slot.
void* TrackedAllocate(std::size_t bytes) {
    Blocks().push_back(std::make_unique<std::byte[]>(bytes));
    return Blocks().back().get();
}

void* NoMemory(std::size_t) { return nullptr; }

// The reporter must not return, and throwing meets that while letting a test catch the failure.
// The extra arguments are ignored, so the exception carries the raw format string.
[[noreturn]] void ThrowingFatal(const char* format, ...) { throw std::runtime_error(format); }

constexpr ParameterAllocator kAllocator{ThrowingFatal, TrackedAllocate};

// Clearing before and after each test makes Blocks().size() count that test's blocks alone. No
// slot pointer may be kept past TearDown.
class GameParametersTest : public ::testing::Test {
protected:
    void SetUp() override { Blocks().clear(); }
    void TearDown() override { Blocks().clear(); }
};

Json Document(Json parameters) {
    return Json{{"format", "tdm.game_parameters"}, {"version", 1}, {"parameters", std::move(parameters)}};
}

// Copies the slot addresses, in link order, for access by index. A null table gives an empty
// vector.
std::vector<const GameParameterSlot*> Chain(const GameParameterSlot* table) {
    std::vector<const GameParameterSlot*> slots;
    for (; table != nullptr; table = table->next) {
        slots.push_back(table);
    }
    return slots;
}

TEST_F(GameParametersTest, EachValueTakesTheSlotOfItsJsonTypeInDocumentOrder) {
    const Json document = Json::parse(R"({"format": "tdm.game_parameters", "version": 1, "parameters": {
        "night_day_enabled": true, "day_length_in_seconds": 5, "zoom_speed": 5.0, "gravity": 0.1,
        "debugfont_name": "Arial", "3d_mode__": false, "max": 2147483647, "min": -2147483648,
        "huge": 3.4028234663852886e38}})");
    // A non-null marker that must never be followed: the reader has to overwrite it before it
    // links the first slot.
    GameParameterSlot* table = reinterpret_cast<GameParameterSlot*>(1);
    std::string error = "stale";
    ASSERT_TRUE(ReadGameParameters(table, document, kAllocator, error)) << error;

    struct Expected {
        const char* name;
        bool flag;
        std::int32_t integer;
        float real;
        const char* text;
    };
    // The JSON type picks the letter and the field: 5 becomes "i" with the integer set, while 5.0
    // becomes "f" with the real set. The rest of the name is upper-cased, with digits and
    // underscores kept. Fields the type does not use stay false, 0 or null. "huge" is the largest
    // finite float, so it must pass.
    const Expected expected[] = {
        {"bNIGHT_DAY_ENABLED", true, 0, 0.0f, nullptr},
        {"iDAY_LENGTH_IN_SECONDS", false, 5, 0.0f, nullptr},
        {"fZOOM_SPEED", false, 0, 5.0f, nullptr},
        {"fGRAVITY", false, 0, 0.1f, nullptr},
        {"sDEBUGFONT_NAME", false, 0, 0.0f, "Arial"},
        {"b3D_MODE__", false, 0, 0.0f, nullptr},
        {"iMAX", false, 2147483647, 0.0f, nullptr},
        {"iMIN", false, -2147483647 - 1, 0.0f, nullptr},
        {"fHUGE", false, 0, 3.4028234663852886e38f, nullptr},
    };
    const std::vector<const GameParameterSlot*> slots = Chain(table);
    ASSERT_EQ(slots.size(), std::size(expected));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(slots[i]->name, expected[i].name);
        EXPECT_EQ(slots[i]->flag, expected[i].flag);
        EXPECT_EQ(slots[i]->integer, expected[i].integer);
        EXPECT_EQ(slots[i]->real, expected[i].real);
        if (expected[i].text == nullptr) {
            EXPECT_EQ(slots[i]->text, nullptr);
        } else {
            ASSERT_NE(slots[i]->text, nullptr);
            EXPECT_STREQ(slots[i]->text, expected[i].text);
        }
    }
    // One block per slot and one per text buffer.
    EXPECT_EQ(Blocks().size(), slots.size() + 1);
}

TEST_F(GameParametersTest, FieldsAtTheirLimitsFit) {
    // The type letter and 254 characters make a name of 255, which with its terminator takes 256
    // bytes; a text of 255 takes the same. One more character in either is refused in the next
    // cases.
    const std::string name254(254, 'a');
    const std::string text255(255, 'x');
    const Json document = Document({{name254, 1}, {"t", text255}});
    GameParameterSlot* table = nullptr;
    std::string error;
    ASSERT_TRUE(ReadGameParameters(table, document, kAllocator, error)) << error;
    const std::vector<const GameParameterSlot*> slots = Chain(table);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(std::string(slots[0]->name), "i" + std::string(254, 'A'));
    EXPECT_EQ(std::string(slots[1]->text), text255);
}

TEST_F(GameParametersTest, EmptyParametersAndTruncatedVersionGiveAnEmptyTable) {
    // The version is converted to an integer before the comparison, so 1.9 is cut to 1 and true
    // counts as 1. The text "1" is refused further down.
    for (const Json& version : {Json(1), Json(1.9), Json(true)}) {
        Json document = Document(Json::object());
        document["version"] = version;
        GameParameterSlot* table = nullptr;
        std::string error;
        EXPECT_TRUE(ReadGameParameters(table, document, kAllocator, error)) << version.dump() << ": " << error;
        EXPECT_EQ(table, nullptr);
    }
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(GameParametersTest, RefusedDocumentsAllocateNothingAndLeaveTheTableEmpty) {
    const std::string long_text(256, 'x');
    const std::string long_name(255, 'a');
    struct Case {
        std::string document;
        std::string message;
    };
    const std::string doc_error = "not an tdm.game_parameters version 1 document";
    const auto params = [](const std::string& members) {
        return R"({"format": "tdm.game_parameters", "version": 1, "parameters": {)" + members + "}}";
    };
    // The integer cases lie one step outside the 32-bit range, at 2147483648 and -2147483649. 1e39
    // and -3.5e38 are ordinary doubles but exceed what a float can hold. In the "caf" case the raw
    // string passes the escape on to the JSON parser, which decodes it, so the message shows the
    // two UTF-8 bytes. The last case fails at its fifth member, which shows that checking comes
    // before any allocation.
    const Case cases[] = {
        {R"({"format": "tdm.game_parameters", "version": 2, "parameters": {}})", doc_error},
        {R"({"format": "tdm.weather_parameters", "version": 1, "parameters": {}})", doc_error},
        {R"({"version": 1, "parameters": {}})", doc_error},
        {R"({"format": "tdm.game_parameters", "parameters": {}})", doc_error},
        {R"({"format": "tdm.game_parameters", "version": "1", "parameters": {}})", doc_error},
        {R"({"format": "tdm.game_parameters", "version": 1, "parameters": []})", doc_error},
        {R"({"format": "tdm.game_parameters", "version": 1})", doc_error},
        {R"([1])", doc_error},
        {params(R"("a": 2147483648)"), "parameter 'a' does not fit an integer"},
        {params(R"("a": -2147483649)"), "parameter 'a' does not fit an integer"},
        {params(R"("big": 1e39)"), "parameter 'big': number outside engine range: 1e+39"},
        {params(R"("big": -3.5e38)"), "parameter 'big': number outside engine range: -3.5e+38"},
        {params(R"("s": ")" + long_text + "\""), "string of parameter 's' does not fit the engine's value slot"},
        {params(R"("n": null)"), "parameter 'n' is not a boolean, integer, float or string"},
        {params(R"("l": [1])"), "parameter 'l' is not a boolean, integer, float or string"},
        {params(R"("o": {})"), "parameter 'o' is not a boolean, integer, float or string"},
        {params(R"("Sound": true)"), "parameter name 'Sound' is not lowercase snake_case"},
        {params(R"("day-length": 1)"), "parameter name 'day-length' is not lowercase snake_case"},
        {params(R"("caf\u00e9": 1)"), "parameter name 'caf\xc3\xa9' is not lowercase snake_case"},
        {params(R"("": 1)"), "parameter name '' does not fit the engine's name slot"},
        {params("\"" + long_name + "\": 1"), "parameter name '" + long_name + "' does not fit the engine's name slot"},
        // The value is checked before the name.
        {params(R"("Bad Name": null)"), "parameter 'Bad Name' is not a boolean, integer, float or string"},
        // Four good members before the failing fifth leave no slot behind.
        {params(R"("a": 1, "b": true, "c": "x", "d": 1.5, "e": null)"),
         "parameter 'e' is not a boolean, integer, float or string"},
    };
    for (const Case& c : cases) {
        // Cuts the trace text so the cases with very long names or strings stay readable in a
        // failure report.
        SCOPED_TRACE(c.document.substr(0, 120));
        // The marker shows that a refusal also resets the caller's table, even when the document
        // itself is rejected.
        GameParameterSlot* table = reinterpret_cast<GameParameterSlot*>(1);
        std::string error;
        EXPECT_FALSE(ReadGameParameters(table, Json::parse(c.document), kAllocator, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(table, nullptr);
        EXPECT_TRUE(Blocks().empty());
    }
}

TEST_F(GameParametersTest, AllocatorWithoutMemoryEndsThroughItsFatalReporter) {
    // The document is valid, so the read gets as far as its first allocation. The null block goes
    // to the fatal reporter and not to the error string, hence an exception where other failures
    // return false.
    const ParameterAllocator empty{ThrowingFatal, NoMemory};
    GameParameterSlot* table = nullptr;
    std::string error;
    EXPECT_THROW((void)ReadGameParameters(table, Document({{"a", 1}}), empty, error), std::runtime_error);
}

TEST_F(GameParametersTest, AppendLinksAtTheTail) {
    // A null table is an empty chain, so the first append has to set the caller's pointer. Equal
    // names are not merged; both "iA" slots remain, and their order matters because lookup takes
    // the first match.
    GameParameterSlot* table = nullptr;
    AppendGameParameterSlot(table, "iA", false, 1, 0.0f, std::nullopt, kAllocator);
    AppendGameParameterSlot(table, "sB", false, 0, 0.0f, std::string_view("text"), kAllocator);
    AppendGameParameterSlot(table, "iA", false, 2, 0.0f, std::nullopt, kAllocator);
    const std::vector<const GameParameterSlot*> slots = Chain(table);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->integer, 1);  // the first of two equal names stays first
    EXPECT_STREQ(slots[1]->text, "text");
    EXPECT_EQ(slots[2]->integer, 2);
}

}  // namespace
}  // namespace tdm::content
