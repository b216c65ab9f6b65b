// The value forms of object entries: every read of the reader against a
// plain transcription over the fixture's case table, and the writer's forms
// against a golden file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "SavedObjectsHarness.h"
#include "object/ObjectEntries.h"
#include "save/JsonFloatCodec.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Gives the bit pattern as eight hex digits, so 1.0f becomes 3f800000. Unlike a comparison with
// ==, this tells -0.0 from 0.0 and lets a NaN equal itself when the bits agree.
std::string Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// Joins formatted values with commas and no spaces: three sevens give 7,7,7 and a count of 0 gives
// an empty text. The format has to return a std::string, because the separator in front of it is a
// plain character pointer.
template <typename T, typename Format>
std::string Join(const T* values, std::size_t count, Format format) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += (i > 0 ? "," : "") + format(values[i]);
    }
    return out;
}

std::string Hex(std::string_view bytes) {
    std::string out;
    char digits[3];
    // Reading each byte as unsigned keeps 0xe9 at two digits; a negative char would be widened to
    // ffffffe9 and cut off by the three-character buffer.
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        out += digits;
    }
    return out;
}

// Kinds other than beers and events fall through to the building index. The reference points into
// the context, which has to outlive it.
const CatalogIndexLookup& LookupOf(const world_save::ReadContext& context, std::string_view kind) {
    return kind == "beers" ? context.beer_index : kind == "events" ? context.event_index : context.building_index;
}

// Flattens a read list into one line: the counters, the next id, the keyline and the ids in slots
// 0, 500 and 2000 as samples. A failed read gives just "fail", whatever the list holds by then,
// and the reason travels in error. The document must have both keys, as operator[] on a const json
// does not insert an absent one.
std::string ListAnswer(const json& document, const world_save::ReadContext& context, std::string& error) {
    SavedObjectList list;
    if (!ReadObjectList(document["managers"], document["objects"], context, list, error)) {
        return "fail";
    }
    std::ostringstream out;
    out << list.total << " " << list.buildings << " " << list.guests << " " << list.others << " " << list.next_id
        << " " << (list.keyline ? 1 : 0) << " " << list.ids_by_slot[0] << " " << list.ids_by_slot[500] << " "
        << list.ids_by_slot[2000];
    return out.str();
}

// One operation of the case table on the reader, as the transcription answers it.
std::string RunCase(ObjectStateReader& reader, const json& entry, const world_save::ReadContext& context,
                std::string& error, const std::string& op, const std::string& label, const std::string& arg) {
    // Parsed only when called, because std::stoul throws on a text that is no number, such as an
    // empty argument or a catalogue kind.
    const auto count = [&arg] { return static_cast<std::size_t>(std::stoul(arg)); };
    const auto number = [](auto v) { return std::to_string(v); };
    if (op == "find") {
        // No JSON value dumps as a bare none, so that answer can only mean that Find gave a null
        // pointer.
        const json* value = reader.Find(label);
        return value != nullptr ? value->dump() : "none";
    }
    if (op == "integer") return number(reader.ReadInteger(label, reader.Find(label)));
    if (op == "intorstate") return number(reader.ReadIntOrState(label));
    if (op == "int") return number(reader.ReadInt(label));
    if (op == "byte") return number(unsigned{reader.ReadByte(label)});
    if (op == "float") return Bits(reader.ReadFloat(label));
    if (op == "fixedlist") return reader.FixedList(label, count()) != nullptr ? "list" : "none";
    if (op == "intarray") {
        // Filled with 7 beforehand, so an element the reader leaves untouched shows up in the
        // answer as 7 and not as a zero it might have written.
        std::vector<std::int32_t> values(count(), 7);
        reader.ReadIntArray(label, values.data(), values.size());
        return Join(values.data(), values.size(), number);
    }
    if (op == "floatarray") {
        std::vector<float> values(count(), 7.0f);
        reader.ReadFloatArray(label, values.data(), values.size());
        return Join(values.data(), values.size(), Bits);
    }
    if (op == "bytearray") {
        std::vector<std::uint8_t> values(count(), 7);
        reader.ReadByteArray(label, values.data(), values.size());
        return Join(values.data(), values.size(), [](std::uint8_t v) { return std::to_string(v); });
    }
    if (op == "intvector") {
        // The 99 shows whether the reader replaces the vector's content, adds to it or leaves it
        // alone.
        std::vector<std::int32_t> values{99};
        reader.ReadIntVector(label, values);
        return Join(values.data(), values.size(), number);
    }
    if (op == "rect") {
        const SavedRect rect = reader.ReadRect(label);
        const std::int32_t values[] = {rect.left, rect.top, rect.right, rect.bottom};
        return Join(values, 4, number);
    }
    if (op == "catalog") return number(reader.ReadCatalogRef(label, reader.Find(label), arg, LookupOf(context, arg)));
    if (op == "text") return Hex(reader.ReadText(label, count()));
    if (op == "widetext") {
        // An untouched unit would print as 0078, the code of the x used as filling.
        std::vector<char16_t> buffer(count(), u'x');
        reader.ReadWideText(label, buffer.data(), buffer.size());
        char digits[5];
        std::string out;
        for (char16_t unit : buffer) {
            std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(unit));
            out += digits;
        }
        return out;
    }
    if (op == "identity") {
        // Both outputs start with values of their own, and the returned flag is dropped: the
        // answer tells what the call left in them, while the caller adds the error text.
        std::uint8_t class_id = 99;
        std::string name = "x";
        (void)ReadObjectIdentity(entry, context, class_id, name, error);
        return std::to_string(class_id) + " " + Hex(name);
    }
    if (op == "list") return ListAnswer(entry, context, error);
    // Records the failure without stopping, so the rest of the table is still run.
    ADD_FAILURE() << "unknown operation " << op;
    return {};
}

// Splits at tabs and keeps empty fields, so a line of a, tab, tab, b gives three. Even an empty
// line gives one field, which makes fields[0] valid for each line read.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

TEST(ObjectStateFormsTest, ReadsAgreeWithTheTranscriptionOverTheCaseTable) {
    const std::string cases = tdm::test::ReadFileBytes(TDM_VALUE_FORMS_CASES);
    const world_save::ReadContext context = test::MakeReadContext();
    test::SpritePool pool;
    std::vector<std::string> log;
    const world_save::ObjectLoadCallbacks callbacks = test::MakeCallbacks(pool, log);
    std::istringstream lines(cases);
    std::vector<std::string> answers;
    json entry;
    std::string error;
    std::unique_ptr<ObjectStateReader> reader;
    // An entry line sets up the JSON that the operation lines after it read; each of those has the
    // operation, the label and perhaps an argument, and yields one answer.
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (fields[0] == "entry") {
            entry = json::parse(fields[1]);
            // Cleared only here: the text is not reset between operations on the same entry, so an
            // error raised by one can show in the answers of the next.
            error.clear();
            reader = std::make_unique<ObjectStateReader>("object 7", entry, context, callbacks, error);
            continue;
        }
        // Operations need a reader, so the table has to open with an entry line.
        ASSERT_NE(reader, nullptr);
        const std::string result = RunCase(*reader, entry, context, error, fields[0], fields[1],
                                       fields.size() > 2 ? fields[2] : std::string());
        answers.push_back(result + "|" + error);
    }
    // Keeps a truncated or empty table from passing with little or nothing compared.
    ASSERT_GT(answers.size(), 400u);
    // The script gets the same text of cases, and its answers are held against those collected
    // here, so both sides must print values in the same forms.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_OBJECT_STATE_FORMS_SCRIPT}, cases, answers, "case");
}

// The writer's forms, one entry per case, against the golden file.
TEST(ObjectStateFormsTest, WriterFormsEqualTheGoldenFile) {
    const world_save::WriteContext context = test::MakeWriteContext();
    ordered_json table = ordered_json::object();
    // Gives each case its own entry and error, so nothing written in one can affect another. Names
    // are keys of the table; a repeated name would overwrite the earlier case.
    const auto write_case = [&](const char* name, const auto& body) {
        ordered_json entry = ordered_json::object();
        std::string error;
        ObjectStateWriter writer("guest 17", context, entry, error);
        body(writer);
        table[name] = {{"entry", entry}, {"error", error}};
    };
    write_case("thoughts written thrice", [](ObjectStateWriter& w) {
        for (std::int32_t id : {4, 5, 6}) {
            w.WriteInt("staff.thoughts[]", id);
        }
    });
    // Both members of a chair are written before the next chair begins, so the golden entry
    // records how writes under one [] are grouped into elements.
    write_case("chair members per chair", [](ObjectStateWriter& w) {
        for (std::uint8_t chair = 0; chair < 2; ++chair) {
            w.WriteBool("table.chairs[].seated", chair);
            w.WriteInt("table.chairs[].occupier", chair == 0 ? 12 : -1);
        }
    });
    // Neither 2 nor 3 is a truth value; the flag written afterwards shows what the entry still
    // takes after an error.
    write_case("bool value 2 and the first error", [](ObjectStateWriter& w) {
        w.WriteBool("guest.activity", 2);
        w.WriteBool("guest.other", 3);
        w.WriteFlag("guest.flag", 1);
    });
    write_case("building traversal as a number", [](ObjectStateWriter& w) {
        w.WriteFlag("moving.building_traversal", 2);
        w.WriteFlag("moving.waiting", 0);
    });
    write_case("catalogue references", [](ObjectStateWriter& w) {
        w.WriteInt("guest.best_type", -1);
        w.WriteInt("guest.worst_type", 1);
        w.WriteInt("building.beer", 0);
        w.WriteCatalogRef("building.events[]", 0, "events", w.Context().event_key);
        w.WriteInt("guest.current_type", 5);
    });
    write_case("states and enumerated fields", [](ObjectStateWriter& w) {
        w.WriteEnum("base.state", 7);
        w.WriteUnsigned("building.repair_state", 2);
        w.WriteInt("moving.path.type", 3);
        w.WriteInt("vehicle.vehicle_type", 9);
        w.WriteInt("building.open_status", -1);
        // The largest 32-bit unsigned value, which a signed 32-bit path would turn into -1.
        w.WriteUnsigned("other.unsigned", 4294967295u);
        w.WriteInt("other.signed", -5);
    });
    write_case("unnamed state", [](ObjectStateWriter& w) { w.WriteEnum("base.state", 3); });
    write_case("texts, lists and shapes", [](ObjectStateWriter& w) {
        // The terminator stands at index 4 with x, y and z behind it, and 0xe9 on its own is not
        // valid UTF-8.
        const char text[8] = {'c', 'a', 'f', '\xe9', '\0', 'x', 'y', 'z'};
        // No terminator at all: the size is the only bound on the read.
        const char full[4] = {'a', 'b', 'c', 'd'};
        w.WriteText("guest.name", text, sizeof text);
        w.WriteText("guest.full", full, sizeof full);
        w.WriteWideText("guest.wide", u"\u20ac5");
        w.WriteWideText("guest.none", nullptr);
        const char16_t wide[3] = {u'a', u'b', u'c'};
        // Two of the three units are passed, and the array has no terminator to stop at.
        w.WriteWideTextN("guest.wide_n", wide, 2);
        const std::uint8_t bytes[] = {0, 255, 7};
        const std::int32_t ints[] = {-1, 2147483647};
        // JSON has no number for infinity, nor for the NaN below, while -0.0f tests whether the
        // sign survives.
        const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::infinity()};
        w.WriteByteArray("r.bytes", bytes, 3);
        w.WriteIntArray("r.ints", ints, 2);
        w.WriteFloatArray("r.floats", floats, 3);
        w.WriteRect("r.rect", {-1, 2, 3, 4});
        w.Child("r.point") = MakePoint2(1.5f, std::numeric_limits<float>::quiet_NaN());
        w.WriteFloat("performer.action_point.x", 1.0f);
        w.WriteFloat("performer.action_point.y", 2.0f);
        // Below the smallest normal float, about 1.18e-38, so this value is subnormal.
        w.WriteFloat("performer.action_point.z", 1e-40f);
    });
    write_case("a path through a number", [](ObjectStateWriter& w) {
        w.WriteInt("r.n", 4);
        // r.n already holds the number 4, so this path asks for a member of something that is not
        // a group; the last write shows what follows that.
        w.WriteInt("r.n.deeper", 5);
        w.WriteInt("r.after", 6);
    });
    // The entry's "type" is the content key of the name.
    for (const char* name : {"Sun Lounger (Blue)", "ABC-1", "  Tree 2  ", "a__b", "--"}) {
        test::SavedThing thing(name);
        thing.type = 5;
        thing.id = 3;
        test::SpritePool pool;
        thing.sprite = pool.Make("table_sprite");
        // Rows are installed before the write and cleared after it, for each name anew, so none
        // stay behind for other tests.
        test::InstallProbeRows();
        ordered_json entry;
        std::string error;
        EXPECT_TRUE(WriteObject(thing, context, entry, error)) << error;
        table["type of " + std::string(name)] = entry["type"];
        test::ClearRows();
        // The pool is declared after the thing and so is destroyed before it; clearing the pointer
        // keeps the thing from ending with a sprite whose pool is gone.
        thing.sprite = nullptr;
    }
    test::ExpectGolden("object_forms.json", table.dump(1) + "\n");
}

// Groups that outgrow their first room, with groups and lists inside them
// written before and after each growth, keep every member and subtree in
// the order of first creation: the same entry the library's own member
// access builds.
TEST(ObjectStateFormsTest, GrowingGroupsKeepTheirMembersAndOrder) {
    const world_save::WriteContext context = test::MakeWriteContext();
    ordered_json entry = ordered_json::object();
    ordered_json expected = ordered_json::object();
    std::string error;
    ObjectStateWriter writer("guest 17", context, entry, error);
    for (std::int64_t i = 0; i < 70; ++i) {
        const std::string member = "member_number_" + std::to_string(i);  // past the short-text size
        writer.WriteEnum("other." + member, static_cast<std::int32_t>(i));
        expected["other"][member] = i;
        // Nine members are written over and over, so later writes update in place: m6 gets 6, 15
        // and so on up to 69, and keeps its first position.
        writer.WriteEnum("other.inner.m" + std::to_string(i % 9), static_cast<std::int32_t>(i));
        expected["other"]["inner"]["m" + std::to_string(i % 9)] = i;
        writer.WriteEnum("other.list[].value", static_cast<std::int32_t>(i));
        // Each write of the same member under [] starts a new element, so write i lands at index
        // i. On the library's side, indexing one past the end of an array grows it.
        expected["other"]["list"][static_cast<std::size_t>(i)]["value"] = i;
        writer.WriteEnum("top_" + std::to_string(i % 20), static_cast<std::int32_t>(-i));
        // Twenty top-level members are rewritten in turn; at the end top_0 holds -60 and top_19
        // holds -59.
        expected["top_" + std::to_string(i % 20)] = -i;
    }
    EXPECT_EQ(error, "");
    // Both objects keep insertion order, so equal dumps mean equal order of members as well as
    // equal values.
    EXPECT_EQ(entry.dump(), expected.dump());
}

}  // namespace
}  // namespace tdm::object
