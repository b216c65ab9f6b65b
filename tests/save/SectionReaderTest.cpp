/*
 * Reads small JSON documents through a SectionReader and compares the value of a read with the
 * error text it leaves. Open ties the reader to a section, its name, an optional context and the
 * caller's error string, and clears that string. A failed read gives zero or keeps the old value,
 * records its message only if no earlier one is there, and lets later reads go on. The reader also
 * keeps state: a key with "[]" moves through its list from read to read, and ReadList gives an
 * element a scope of its own. Results therefore depend on the order of calls.
 */
#include "save/SectionReader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::save {
namespace {

using nlohmann::json;

TEST(SectionReaderTest, OpenRefusesValuesThatAreNotObjectsAndClearsAnEarlierError) {
    const struct {
        const char* document;
        std::int32_t a;
        const char* error;
    } cases[] = {
        {R"({"a": 1})", 1, ""},
        {"{}", 0, ""},
        {"[1, 2]", 0, "EventManager.section is not an object"},
        {"7", 0, "EventManager.section is not an object"},
        {"null", 0, "EventManager.section is not an object"},
        {R"("text")", 0, "EventManager.section is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const json section = json::parse(c.document);
        // The old text must vanish even when the section is good, or an error of one section would
        // be blamed on the next.
        std::string error = "left from the section before";
        SectionReader reader = SectionReader::Open("EventManager", nullptr, section, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(reader.ReadIntOrState("a"), c.a);  // a non-object section has no members
        // Looking for a member in a refused section adds nothing: the result is 0 and the message
        // from Open stays.
        EXPECT_EQ(error, c.error);
        reader.Close();
    }
}

// Every kind of value an integer field may meet, read by key, with the
// section's error text after that one read.
TEST(SectionReaderTest, ReadIntOrStateTable) {
    // A list reads as its length, so [5, 6, 7] gives 3, and booleans read as 1 and 0. A missing
    // key is 0 without an error, while null is an error. A number written with a fraction is
    // refused even if it is whole, as 7.0 is.
    const struct {
        const char* section;
        const char* document;
        // Dots go down through objects, and "[]" takes the next element of a list. A path that
        // leads nowhere, because a step is missing or has the wrong kind, counts as a missing key
        // and gives 0 without an error.
        const char* key;
        // Integers from -2147483648 to 4294967295 are accepted, and the upper half wraps to
        // negative: 2147483648 becomes the smallest int and 4294967295 becomes -1. One step beyond
        // either end gives 0 and an error.
        std::int32_t result;
        // A text is looked up as a state name by section and key together, with case counting:
        // "breakdown" is 2 as the type of RepairManager but unknown in FerryManager. An unknown
        // name is quoted in the message.
        const char* error;
    } cases[] = {
        {"EventManager", R"({"next_event": 12})", "next_event", 12, ""},
        {"EventManager", R"({"next_event": -5})", "next_event", -5, ""},
        {"EventManager", R"({"next_event": true})", "next_event", 1, ""},
        {"EventManager", R"({"next_event": false})", "next_event", 0, ""},
        {"EventManager", R"({"next_event": [5, 6, 7]})", "next_event", 3, ""},
        {"EventManager", R"({"next_event": []})", "next_event", 0, ""},
        {"EventManager", R"({"other": 4})", "next_event", 0, ""},
        {"EventManager", R"({"next_event": 7.0})", "next_event", 0, "EventManager.next_event: not an integer"},
        {"EventManager", R"({"next_event": 7.5})", "next_event", 0, "EventManager.next_event: not an integer"},
        {"EventManager", R"({"next_event": null})", "next_event", 0, "EventManager.next_event: not an integer"},
        {"EventManager", R"({"next_event": {"v": 1}})", "next_event", 0, "EventManager.next_event: not an integer"},
        {"EventManager", R"({"next_event": "soon"})", "next_event", 0, "EventManager.next_event: no state soon"},
        // the range of 32 bits, signed and unsigned
        {"EventManager", R"({"n": 2147483647})", "n", 2147483647, ""},
        {"EventManager", R"({"n": 2147483648})", "n", -2147483647 - 1, ""},
        {"EventManager", R"({"n": 4294967295})", "n", -1, ""},
        {"EventManager", R"({"n": -2147483648})", "n", -2147483647 - 1, ""},
        {"EventManager", R"({"n": 4294967296})", "n", 0, "EventManager.n: not a 32-bit integer"},
        {"EventManager", R"({"n": 18446744073709551615})", "n", 0, "EventManager.n: not a 32-bit integer"},
        {"EventManager", R"({"n": -2147483649})", "n", 0, "EventManager.n: not a 32-bit integer"},
        {"EventManager", R"({"n": -9223372036854775808})", "n", 0, "EventManager.n: not a 32-bit integer"},
        // enumerated fields: the section's name and the key name the field
        {"RepairManager", R"({"type": "breakdown"})", "type", 2, ""},
        {"RepairManager", R"({"type": "watering"})", "type", 3, ""},
        {"RepairManager", R"({"type": "Breakdown"})", "type", 0, "RepairManager.type: no state Breakdown"},
        {"RepairManager", R"({"type": 9})", "type", 9, ""},
        {"FerryManager", R"({"type": "breakdown"})", "type", 0, "FerryManager.type: no state breakdown"},
        // paths
        {"EventManager", R"({"a": {"b": {"c": 4}}})", "a.b.c", 4, ""},
        {"EventManager", R"({"a": {"b": 4}})", "a.b.c", 0, ""},
        {"EventManager", R"({"a": [1]})", "a.b", 0, ""},
        {"EventManager", R"({"jobs": [{"object": 8}]})", "jobs[].object", 8, ""},
        {"EventManager", R"({"jobs": [{"a.b": 8}]})", "jobs[].a.b", 8, ""},  // one member name after "[]."
        {"EventManager", R"({"m": {"jobs": [3]}})", "m.jobs[]", 3, ""},
        {"EventManager", R"({"jobs": [[4, 5]]})", "jobs[]", 2, ""},
        {"EventManager", R"({"jobs": {"object": 8}})", "jobs[].object", 0, ""},
        {"EventManager", R"({"jobs": []})", "jobs[].object", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.document + " " + c.key);
        const json section = json::parse(c.document);
        std::string error;
        SectionReader reader = SectionReader::Open(c.section, nullptr, section, error);
        // This form both stores and returns the value. A failed read must overwrite the 77 with 0,
        // not leave the old value behind.
        std::int32_t stored = 77;
        EXPECT_EQ(reader.ReadIntOrState(c.key, stored), c.result);
        EXPECT_EQ(stored, c.result);
        EXPECT_EQ(error, c.error);
        reader.Close();
    }
}

TEST(SectionReaderTest, ReadIntegerLabelsItsOwnFailures) {
    const json section = json::object();
    std::string error;
    SectionReader reader = SectionReader::Open("EventManager", nullptr, section, error);
    // The value is passed in and the key only labels the error; the section is empty, so nothing
    // could be looked up in it. Unlike ReadIntOrState, this call doesn't try a text as a state
    // name, so "x" is simply not an integer.
    EXPECT_EQ(reader.ReadInteger("current_events[]", json(3)), 3);
    EXPECT_EQ(error, "");
    EXPECT_EQ(reader.ReadInteger("current_events[]", json("x")), 0);
    EXPECT_EQ(error, "EventManager.current_events[]: not an integer");
}

TEST(SectionReaderTest, OnlyTheFirstFailureStaysAndLaterReadsGoOn) {
    // Two bad members come before two good ones, so the test sees both that the first message wins
    // and that the reads after it still work.
    const json section = json::parse(R"({"a": "x", "b": null, "c": 5, "d": 2.5})");
    std::string error;
    SectionReader reader = SectionReader::Open("EventManager", nullptr, section, error);
    EXPECT_EQ(reader.ReadIntOrState("a"), 0);
    EXPECT_EQ(reader.ReadIntOrState("b"), 0);
    EXPECT_EQ(reader.ReadIntOrState("c"), 5);
    // ReadFloat takes the value from Find; the key passed to it serves the message.
    EXPECT_EQ(reader.ReadFloat("d", reader.Find("d")), 2.5f);
    // A failure raised by the caller follows the same rule and doesn't replace the earlier
    // message.
    reader.Fail("later");
    EXPECT_EQ(error, "EventManager.a: no state x");
}

TEST(SectionReaderTest, EachKeyTextWalksItsListOnItsOwn) {
    const json section = json::parse(R"({"building_jobs": [{"object": 10, "calls": 1}, {"object": 20, "calls": 2}]})");
    std::string error;
    SectionReader reader = SectionReader::Open("ConstructionManager", nullptr, section, error);
    // The position belongs to the whole key text, not to the list. The second read of "object"
    // therefore gives 20 while "calls" has been read once and still has its 2 to come. Code that
    // reads several fields of a list must read every field once per element to keep them in step.
    EXPECT_EQ(reader.ReadIntOrState("building_jobs[].object"), 10);
    EXPECT_EQ(reader.ReadIntOrState("building_jobs[].calls"), 1);
    EXPECT_EQ(reader.ReadIntOrState("building_jobs[].object"), 20);
    EXPECT_EQ(reader.ReadIntOrState("building_jobs[].object"), 0);  // past the end
    EXPECT_EQ(reader.ReadIntOrState("building_jobs[].calls"), 2);
    // The count includes the read past the end: "object" was read three times in a list of two.
    EXPECT_EQ(reader.ReadCount("building_jobs[].object"), 3u);
    EXPECT_EQ(reader.ReadCount("building_jobs[].calls"), 2u);
    // a key without "[]" always reads the same member
    EXPECT_EQ(reader.Find("building_jobs"), reader.Find("building_jobs"));
    EXPECT_EQ(error, "");
}

TEST(SectionReaderTest, ReadListScopesKeysToEachElementAndStopsAfterAFailure) {
    const json section = json::parse(R"({"jobs": [{"type": "scenery", "ids": [1, 2]},
                                                  {"type": "nothing", "ids": [3]},
                                                  {"type": "inspection", "ids": []}],
                                        "ids": [9]})");
    std::string error;
    SectionReader reader = SectionReader::Open("RepairManager", nullptr, section, error);
    // Moves the outer "ids[]" on by one before the list is entered, so the checks at the end can
    // tell whether that position was kept.
    EXPECT_EQ(reader.ReadIntOrState("ids[]"), 9);
    const json* before_value = reader.Value();

    std::vector<std::int32_t> read;
    // Within the callback, keys are looked up in the element and their positions start at zero,
    // although "ids[]" was already read outside. Without that, the first id of an element would be
    // skipped.
    reader.ReadList("jobs", reader.Find("jobs"), [&](const json& element) {
        EXPECT_EQ(reader.Value(), &element);
        EXPECT_EQ(reader.ReadCount("ids[]"), 0u);
        read.push_back(reader.ReadIntOrState("ids[]"));  // first id of this element
        read.push_back(reader.ReadIntOrState("type"));
    });
    // The first element gives id 1 and type 1, the second gives id 3 and 0 for its unknown type.
    // That failure ends the list after the callback returns, so the third element adds nothing.
    EXPECT_EQ(read, (std::vector<std::int32_t>{1, 1, 3, 0}));
    EXPECT_EQ(error, "RepairManager.type: no state nothing");
    EXPECT_EQ(reader.Value(), before_value);
    // The outer position is back at 1, untouched by the reads inside the elements. "type" was
    // never read at this level, and "jobs" counts one for the Find that fetched the list.
    EXPECT_EQ(reader.ReadCount("ids[]"), 1u);
    EXPECT_EQ(reader.ReadCount("type"), 0u);
    EXPECT_EQ(reader.ReadCount("jobs"), 1u);
}

TEST(SectionReaderTest, ReadListOfPlainElementsAndItsRefusals) {
    // A missing list is the same as an empty one, but null or an object with numbered keys is an
    // error. In the last case 1.5 is stored as 0 and the 2 behind it is never read.
    const struct {
        const char* document;
        std::vector<std::int32_t> read;
        const char* error;
    } cases[] = {
        {R"({"current_events": [4, 0, 2]})", {4, 0, 2}, ""},
        {R"({"current_events": []})", {}, ""},
        {R"({})", {}, ""},
        {R"({"current_events": 3})", {}, "EventManager.current_events: not a list"},
        {R"({"current_events": null})", {}, "EventManager.current_events: not a list"},
        {R"({"current_events": {"0": 1}})", {}, "EventManager.current_events: not a list"},
        {R"({"current_events": [1, 1.5, 2]})", {1, 0}, "EventManager.current_events[]: not an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const json section = json::parse(c.document);
        std::string error;
        SectionReader reader = SectionReader::Open("EventManager", nullptr, section, error);
        std::vector<std::int32_t> read;
        // The result of Find is passed on unchecked even when the key is absent; ReadList treats
        // that as an empty list.
        reader.ReadList("current_events", reader.Find("current_events"), [&](const json& element) {
            read.push_back(reader.ReadInteger("current_events[]", element));
        });
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(error, c.error);
    }
}

TEST(SectionReaderTest, ReadListRestoresTheScopeWhenTheElementReaderThrows) {
    const json section = json::parse(R"({"list": [{"a": 1}]})");
    std::string error;
    SectionReader reader = SectionReader::Open("EventManager", nullptr, section, error);
    (void)reader.Find("x[]");
    // The exception must pass through ReadList to the caller, and the scope must be put back on
    // the way.
    EXPECT_THROW(reader.ReadList("list", reader.Find("list"), [](const json&) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    // Value gives the address of the caller's own json, so the section must outlive the reader. If
    // the element's scope had stayed, later keys would be looked up in the element and the count
    // of "x[]" would be lost.
    EXPECT_EQ(reader.Value(), &section);
    EXPECT_EQ(reader.ReadCount("x[]"), 1u);
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN match itself, neither of which == does.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST(SectionReaderTest, ReadFloatTakesBothFloatFormsAndRefusesOthers) {
    // 1e39 is larger than a float can hold and becomes infinity. 4294967296 is too large for an
    // integer field but fine here. The "f32:" form needs exactly eight hexadecimal digits in
    // either case: "3f80000" has only seven, and a space doesn't count as the eighth. Other texts
    // are refused even if they look like numbers, and only a missing key gives 0 without an error.
    const struct {
        const char* document;
        std::uint32_t bits;
        const char* error;
    } cases[] = {
        {R"({"f": 0.1})", Bits(0.1f), ""},
        {R"({"f": -3})", Bits(-3.0f), ""},
        {R"({"f": 4294967296})", Bits(4294967296.0f), ""},
        {R"({"f": -0.0})", 0x80000000u, ""},
        {R"({"f": 1e39})", 0x7f800000u, ""},
        {R"({"f": "f32:7fc00001"})", 0x7fc00001u, ""},
        {R"({"f": "f32:FF800000"})", 0xff800000u, ""},
        {R"({"f": "f32:3f80000"})", 0, "Weather.f: not a float"},
        {R"({"f": "f32: 3f80000"})", 0, "Weather.f: not a float"},
        {R"({"f": "1.5"})", 0, "Weather.f: not a float"},
        {R"({"f": true})", 0, "Weather.f: not a float"},
        {R"({"f": null})", 0, "Weather.f: not a float"},
        {R"({"f": [1.0]})", 0, "Weather.f: not a float"},
        {R"({"g": 1.0})", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const json section = json::parse(c.document);
        std::string error;
        SectionReader reader = SectionReader::Open("Weather", nullptr, section, error);
        EXPECT_EQ(Bits(reader.ReadFloat("f", reader.Find("f"))), c.bits);
        EXPECT_EQ(error, c.error);
    }
}

TEST(SectionReaderTest, ReadFloatArrayNeedsExactlyItsCount) {
    // Differs from every value in the table, so an entry that was never written can be recognised.
    constexpr float kOld = 9.0f;
    // The length is checked before anything is written, so a wrong one leaves all three old
    // values, and the required count in the message is the size of the target. A missing key sets
    // zeros instead.
    const struct {
        const char* document;
        std::array<float, 3> values;
        const char* error;
    } cases[] = {
        {R"({"m": [1.5, -2, "f32:7f800000"]})", {1.5f, -2.0f, std::bit_cast<float>(0x7f800000u)}, ""},
        {R"({})", {0.0f, 0.0f, 0.0f}, ""},
        {R"({"m": [1, 2]})", {kOld, kOld, kOld}, "Weather.m: not a list of 3"},
        {R"({"m": [1, 2, 3, 4]})", {kOld, kOld, kOld}, "Weather.m: not a list of 3"},
        {R"({"m": 1.0})", {kOld, kOld, kOld}, "Weather.m: not a list of 3"},
        {R"({"m": null})", {kOld, kOld, kOld}, "Weather.m: not a list of 3"},
        // a bad entry reads 0 and the later entries are still read
        {R"({"m": [1, true, 3]})", {1.0f, 0.0f, 3.0f}, "Weather.m: not a float"},
        {R"({"m": [1, null, 3]})", {1.0f, 0.0f, 3.0f}, "Weather.m: not a float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const json section = json::parse(c.document);
        std::string error;
        SectionReader reader = SectionReader::Open("Weather", nullptr, section, error);
        std::array<float, 3> target{kOld, kOld, kOld};
        reader.ReadFloatArray("m", target);
        for (std::size_t i = 0; i < target.size(); ++i) {
            // Infinity is among the expected values, so the entries are compared by their bits, as
            // in the single reads.
            EXPECT_EQ(Bits(target[i]), Bits(c.values[i])) << "entry " << i;
        }
        EXPECT_EQ(error, c.error);
    }
}

TEST(SectionReaderTest, ReadFloatArrayOfTwentySixModifiers) {
    json modifiers = json::array();
    for (int i = 0; i < 26; ++i) {
        // Multiples of 0.25 are exact in binary, so the last entry, 25 * 0.25 = 6.25, can be
        // compared with ==.
        modifiers.push_back(i * 0.25);
    }
    json section = {{"desire_modifiers", modifiers}};
    std::string error;
    SectionReader reader = SectionReader::Open("Weather", nullptr, section, error);
    std::array<float, 26> target{};
    reader.ReadFloatArray("desire_modifiers", target);
    EXPECT_EQ(error, "");
    EXPECT_EQ(target[25], 6.25f);

    // Leaves 25 entries, one short. The section is opened again after the change, which also
    // resets the positions of the reader and the error.
    section["desire_modifiers"].erase(25);
    reader = SectionReader::Open("Weather", nullptr, section, error);
    reader.ReadFloatArray("desire_modifiers", target);
    EXPECT_EQ(error, "Weather.desire_modifiers: not a list of 26");
    // This is the value of the first read: the refused list has not touched the target.
    EXPECT_EQ(target[25], 6.25f);
}

TEST(SectionReaderTest, CarriesTheCallersContext) {
    const world_save::ReadContext context;
    const json section = json::object();
    std::string error;
    SectionReader reader = SectionReader::Open("FerryManager", &context, section, error);
    // The same address is expected, not an equal copy, so the caller must keep the context alive
    // as long as the reader is used.
    EXPECT_EQ(reader.Context(), &context);
    EXPECT_STREQ(reader.Section(), "FerryManager");
}

}  // namespace
}  // namespace tdm::save
