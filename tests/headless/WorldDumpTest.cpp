// The dump of a real world: the seeded s1 world of DumpWorld against
// tests/golden/headless/world_dump_s1.tsv (every line but the tiles', which
// the map section's hash stands for; TDM_UPDATE_GOLDEN=1 rewrites it), the
// records each object family writes, the same dump from the same seed, one
// changed value showing in its section only, and the refusal while messages
// are being delivered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldDump.h"
#include "headless/dump/WorldFieldCollector.h"
#include "headless/dump/WorldHash.h"
#include "headless/support/DumpWorld.h"
#include "support/TestSupport.h"

namespace tdm::headless {
namespace {

using testing::DumpWorld;

// Splits at line feeds and drops them; an empty text gives no lines. The text has to end in a line
// feed, as the dump's records do, because the step to the next line relies on finding one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// The dump's text; the hashes it was built with must be those of the text,
// and a dump without its text must give the same hashes and no text.
std::string Dump(DumpWorld& world) {
    // Each call builds the dump twice, with and without text, so a test that only wants the text
    // also checks that both ways agree on hashes and field count.
    WorldDump dump;
    std::string error;
    EXPECT_TRUE(BuildWorldDump(world.world(), world.Draws(), dump, error)) << error;
    EXPECT_EQ(dump.hashes.hash, HashDumpText(dump.text));
    EXPECT_EQ(dump.hashes.sections, HashDumpBySection(dump.text));
    WorldDump hashed;
    // The stale text makes the check below meaningful: a build that merely skipped writing would
    // leave it in place and fail.
    hashed.text = "left over";
    EXPECT_TRUE(BuildWorldDump(world.world(), world.Draws(), hashed, error, DumpText::kLeftOut)) << error;
    EXPECT_EQ(hashed.text, "");
    EXPECT_EQ(hashed.hashes.hash, dump.hashes.hash);
    EXPECT_EQ(hashed.hashes.sections, dump.hashes.sections);
    EXPECT_EQ(hashed.fields, dump.fields);
    return dump.text;
}

// Gives the value as a dump record shows it: four bytes, lowest first, two lowercase digits each.
// 258 is 0x102 and gives "02010000"; -1 gives "ffffffff".
std::string HexOf(std::int32_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so that the shifts below bring in zeros for a negative value too.
    const auto u = static_cast<std::uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) {
        const std::uint32_t b = (u >> (8 * byte)) & 0xFF;
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// The second of a record's tab-separated columns, the field name:
// "ObjectManager\tbase.id\t4\t05000000" gives "base.id".
std::string FieldOf(const std::string& line) {
    const std::size_t a = line.find('\t');
    return line.substr(a + 1, line.find('\t', a + 1) - a - 1);
}

// The last column, found from the end of the line. It is empty where the record ends in a tab.
std::string ValueOf(const std::string& line) {
    return line.substr(line.rfind('\t') + 1);
}

// The object's records, from its "object.type" line.
std::vector<std::string> GroupOf(const std::string& text, std::int32_t id) {
    // The id is not in a group's first line, so lines are gathered before it is known whether they
    // belong to the wanted object. Each "object.type" line drops what was gathered unless the id
    // has been seen by then. An id that is not in the dump gives an empty list.
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::string> group;
    bool found = false;
    for (const std::string& line : lines) {
        const bool in_objects = line.starts_with("ObjectManager\t");
        // A line of another section closes a group as well, so the last object does not take in
        // the records that follow the objects.
        if (!in_objects || FieldOf(line) == "object.type") {
            if (found) {
                return group;
            }
            group.clear();
        }
        if (in_objects) {
            group.push_back(line);
            // The whole line is compared, so another field that holds the same id, such as a
            // reference to this object, does not match.
            found = found || line == "ObjectManager\tbase.id\t4\t" + HexOf(id);
        }
    }
    // Reached with found set only when the wanted group runs up to the end of the text.
    return found ? group : std::vector<std::string>{};
}

TEST(WorldDump, TheSeededWorldEqualsItsGolden) {
    DumpWorld world;
    const std::string text = Dump(world);
    std::string kept;
    std::size_t tiles = 0;
    for (const std::string& line : Lines(text)) {
        // Tile records are counted but kept out of the golden; a changed tile still shows there
        // through the two hash lines added below.
        if (line.starts_with("WorldMap\tflags[]\t") || line.starts_with("WorldMap\theights[]\t")) {
            ++tiles;
        } else {
            kept += line + "\n";
        }
    }
    EXPECT_EQ(tiles, 32768u);
    const SectionHashes sections = HashDumpBySection(text);
    kept += "# map " + FormatSectionHash(sections[static_cast<std::size_t>(HashSection::kMap)]) + "\n";
    kept += "# hash " + HashDumpText(text) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/headless/world_dump_s1.tsv";
    // Being set is enough, whatever the value. The comparison below then reads back the file just
    // written, so an updating run proves nothing about the dump.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, kept);
    }
    EXPECT_EQ(kept, test::ReadFileBytes(golden));
}

TEST(WorldDump, EachFamilyWritesItsRecords) {
    DumpWorld world;
    const std::string text = Dump(world);
    struct Case {
        const char* what;
        std::int32_t id;
        // For the walker the path is included: 53 records as for a guest without one, 10 for
        // having a path and 2 for each of its 3 steps make 69, the same as 63 + 2 * 3.
        std::size_t records;  // without a path
    };
    std::vector<Case> cases{
        {"guest with a path of three", world.walker->id, 63 + 2 * 3},
        {"guest without a path", world.rider->id, 53},
        {"building with a queue of two", world.bar->id, 61 + 8},
        {"building without a queue", world.toilet->id, 61},
        {"vehicle", world.jet_ski->id, 2 + 5 + 19 + 10},
    };
    // One entry per member in the order of world.staff, written as the member's own fields plus
    // the 9 that staff share. A member added to the world needs an entry here, since the loop
    // below indexes both lists together.
    const std::vector<std::size_t> staff_fields{2 + 9, 1 + 9, 2 + 9, 0 + 9, 1 + 9, 1 + 9, 0 + 9, 0 + 9};
    for (std::size_t i = 0; i < world.staff.size(); ++i) {
        // The 2 records that open a group, the staff fields, then the same 19 + 10 as in the
        // vehicle's case. A member without fields of its own comes to 2 + 9 + 19 + 10 = 40.
        cases.push_back({world.staff[i]->name, world.staff[i]->id, 2 + staff_fields[i] + 19 + 10});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> group = GroupOf(text, c.id);
        ASSERT_FALSE(group.empty());
        // Whether an object other than the walker has a path is not fixed by the table, so the
        // extra records are worked out from the group itself and added to the expected count.
        std::size_t path_records = 0;
        for (const std::string& line : group) {
            if (FieldOf(line) == "moving.path" && ValueOf(line) == "01000000") {
                // An assignment, not a sum: it relies on the path's flag being written ahead of
                // its steps, which then add 2 each, counted at their x.
                path_records = 10;
            } else if (FieldOf(line) == "moving.path.steps[].x") {
                path_records += 2;
            }
        }
        // The walker's path is already part of its expected count and must not be added twice.
        EXPECT_EQ(group.size(), c.records + (c.id == world.walker->id ? 0 : path_records));
    }
    // A mechanic writes no field of its own; a building without a queue goes
    // straight on to its loungers.
    const std::vector<std::string> mechanic = GroupOf(text, world.staff[3]->id);
    // Guards the index 2 below, the first place after the group's two opening records.
    ASSERT_GE(mechanic.size(), 3u);
    EXPECT_EQ(FieldOf(mechanic[2]), "staff.home");
    const std::vector<std::string> toilet = GroupOf(text, world.toilet->id);
    // Stops one short of the end so that the record after the queue flag can be read; written as i
    // + 1 so that an empty group does not wrap around.
    for (std::size_t i = 0; i + 1 < toilet.size(); ++i) {
        if (FieldOf(toilet[i]) == "building.queue") {
            EXPECT_EQ(ValueOf(toilet[i]), "00");
            EXPECT_EQ(FieldOf(toilet[i + 1]), "building.lounger_count");
        }
    }
    // The bar's staff lists keep its two members; the lost guest's vehicle is
    // no vehicle; the strike's height is never shown.
    for (const std::string& line : GroupOf(text, world.bar->id)) {
        if (FieldOf(line) == "building.staff") {
            // A list is one value with its ids back to back, four bytes each, so this pins the
            // order of the two members as well as their ids.
            EXPECT_EQ(ValueOf(line), HexOf(world.staff.back()->id) + HexOf(world.staff[6]->id));
        }
        if (FieldOf(line) == "building.staff_busy") {
            EXPECT_EQ(ValueOf(line), "0000");
        }
    }
    for (const std::string& line : GroupOf(text, world.lost->id)) {
        if (FieldOf(line) == "guest.vehicle") {
            // This is -1, the id for no vehicle.
            EXPECT_EQ(ValueOf(line), "ffffffff");
        }
    }
    for (const std::string& line : GroupOf(text, world.rider->id)) {
        if (FieldOf(line) == "guest.vehicle") {
            EXPECT_EQ(ValueOf(line), HexOf(world.jet_ski->id));
        }
    }
    EXPECT_NE(text.find("ConstructionManager\tstrike_point.z\t3\t00000000\n"), std::string::npos);
    EXPECT_NE(text.find("ConstructionManager\tstrike_point.x\t3\t" + std::string("00c07345") + "\n"),
              std::string::npos);
}

TEST(WorldDump, BuilderEntriesStopAtFifty) {
    DumpWorld world;
    struct Case {
        std::int32_t builders;
        std::size_t entries;
    };
    // Covers both sides of the limit and of zero: a count above 50 is cut to 50 entries, and a
    // negative one gives none.
    for (const Case& c : {Case{60, 50}, Case{50, 50}, Case{1, 1}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.builders);
        // Only the count changes between the rounds; the same world is dumped again each time.
        world.construction().builder_count = c.builders;
        std::size_t entries = 0;
        for (const std::string& line : Lines(Dump(world))) {
            entries += line.starts_with("ConstructionManager\tstatus\t4\t") ? 1 : 0;
        }
        EXPECT_EQ(entries, c.entries);
    }
}

TEST(WorldDump, TheSameSeedGivesTheSameDumpAndOneChangeShowsInItsSection) {
    std::string first;
    {
        // The inner scope ends this world before the next one is made, so the two never exist side
        // by side.
        DumpWorld world;
        first = Dump(world);
    }
    DumpWorld world;
    const std::string second = Dump(world);
    EXPECT_EQ(first, second);
    world.walker->cash += 1.0f;
    const std::string changed = Dump(world);
    EXPECT_NE(HashDumpText(changed), HashDumpText(second));
    // A different hash alone would not tell where the change landed; the section list shows that a
    // guest's cash touches "guests" and nothing else.
    EXPECT_EQ(ListSectionNames(DiffSectionHashes(HashDumpBySection(second), HashDumpBySection(changed))),
              "guests");
    // The hint is the record count of the last dump that was built. The text has one line more,
    // its header, hence the - 1. The last build inside Dump leaves the text out and still sets the
    // hint.
    EXPECT_EQ(RecordCountHint(),
              static_cast<std::uint64_t>(std::count(changed.begin(), changed.end(), '\n') - 1));
}

// An object that asks for a dump while it is handed a message.
struct DumpingObject : world::testing::HeadlessObject {
    explicit DumpingObject(const char* name) : HeadlessObject(name) {}
    bool ReceiveMessage(const object::Message& message) override {
        WorldDump dump;
        std::string error;
        // Keeps the refusal's own text, so the test can tell this refusal from another failure.
        results.push_back(BuildWorldDump(*world::CurrentWorld(), 0, dump, error) ? "built" : error);
        // Read after the attempt, to show what the attempt did to the hint.
        hints.push_back(RecordCountHint());
        return HeadlessObject::ReceiveMessage(message);
    }
    // Static because the object is made by a factory and the test holds it only as a Base; the
    // lists outlive the object, so a test has to clear them before it delivers messages.
    static inline std::vector<std::string> results;
    static inline std::vector<std::uint64_t> hints;
};

TEST(WorldDump, NoDumpWhileDueMessagesWait) {
    DumpWorld world;
    // The factory table is shared with other tests, so the entry for type 1 is replaced just for
    // this one creation and put back right after it.
    const object::ObjectFactory previous = object::GetObjectFactory(1);
    object::SetObjectFactory(1, [](const char* name) -> std::unique_ptr<object::Base> {
        return std::make_unique<DumpingObject>(name);
    });
    object::Base* listener = world.objects().Create("listener", 1);
    object::SetObjectFactory(1, previous);
    listener->SetType(1);
    // Run for its effect on the hint, which is the value a refused dump must leave alone.
    Dump(world);
    const std::uint64_t hint = RecordCountHint();
    DumpingObject::results.clear();
    DumpingObject::hints.clear();
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = listener->id;
    message.type = 108;
    // Two messages that are due at once: during the first delivery the second is still waiting, so
    // the dump is refused; during the second nothing waits any more and the dump is built. One
    // message alone would not show the refusal.
    world.world().messages()->PostDelayed(message, 0.0f);
    world.world().messages()->PostDelayed(message, 0.0f);
    world.world().messages()->Update();
    EXPECT_EQ(DumpingObject::results,
              (std::vector<std::string>{"messages in the working list are not part of the hash", "built"}));
    ASSERT_EQ(DumpingObject::hints.size(), 2u);
    EXPECT_EQ(DumpingObject::hints[0], hint);  // a refused dump leaves the hint
}

}  // namespace
}  // namespace tdm::headless
