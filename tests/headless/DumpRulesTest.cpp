// The collector's records, its normalisation and text, the hashes over the
// text and the section texts, on small hand-made record lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "headless/dump/DumpDifference.h"
#include "headless/dump/ObjectFieldNames.h"
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldDump.h"
#include "headless/dump/WorldFieldCollector.h"
#include "headless/dump/WorldHash.h"
#include "object/Manager.h"

namespace tdm::headless {
namespace {

// Feeds small record lists to a WorldFieldCollector and compares the text and hashes that come out
// with values worked out by hand. The usual path is BeginSection, a run of typed record calls,
// then Finished, which closes the dump and writes the text that Lines and ValueOf take apart.
// Hashes are reached in three ways, from the text, while the text is written and straight from the
// records, and the tests hold them to one result. Several rules depend on neighbouring records, so
// the order of the calls is part of a test's input.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // The next start is taken from the line feed just found, so the text has to end in one, as a
    // collector's text does. That last feed adds no empty line, and an empty text gives no lines.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// The text of a collector after the dump's finish.
std::string Finished(WorldFieldCollector& c, std::uint64_t draws = 0) {
    // Adds the closing RNG section, whose rand-calls value is the draw count as eight bytes,
    // lowest first: 5 is written as 0500000000000000.
    FinishWorldDump(c, draws);
    return c.WriteText();
}

// A line's value: after the third tab.
std::string ValueOf(const std::string& text, const std::string& section_and_field) {
    for (const std::string& line : Lines(text)) {
        // The added tab makes the whole field name match. Without it, asking for building.staff
        // could also meet building.staff_busy. The first matching line wins.
        if (line.starts_with(section_and_field + "\t")) {
            return line.substr(line.rfind('\t') + 1);
        }
    }
    // A marker, not an empty string, since a field can be present with an empty value, as a staff
    // list cut to nothing is.
    return "<missing>";
}

// The third column is the kind's number (0 class, 1 name, 2 flag, 3 float, 4 signed and 14
// unsigned 64-bit integer) and the fourth the value's bytes as hex in memory order. So 1.0f, whose
// bits are 0x3f800000, becomes 0000803f.
TEST(DumpText, LinesCarrySectionNameKindAndHexValue) {
    WorldFieldCollector c;
    c.BeginSection("World");
    c.I32("game_day", 3);
    c.F32("game_time", 1.0f);
    c.RecordName("map_id", "");
    c.F32("zero", 0.0f);
    // Equal to 0.0f when compared as a float, but its sign bit has to survive: the text shows
    // 00000080, not 00000000.
    c.F32("negative_zero", -0.0f);
    // The bits are copied in, not computed, so that the low digits 0x123 are known. They must come
    // out again as 2301c07f, which shows that the text keeps a NaN's exact bits and does not fold
    // NaNs into one.
    std::uint32_t nan_bits = 0x7fc00123u;
    float nan = 0.0f;
    std::memcpy(&nan, &nan_bits, 4);
    c.F32("nan", nan);
    c.BeginSection("Player");
    c.Flag("paused", true);
    c.U64("u64", 0x0102030405060708ull);
    const std::string text = Finished(c, 5);
    const std::vector<std::string> expected{
        "TDM-world-v3",
        "World\tclass\t0\t576f726c64",
        "World\tgame_day\t4\t03000000",
        "World\tgame_time\t3\t0000803f",
        "World\tmap_id\t1\t",
        "World\tzero\t3\t00000000",
        "World\tnegative_zero\t3\t00000080",
        "World\tnan\t3\t2301c07f",
        "Player\tclass\t0\t506c61796572",
        "Player\tpaused\t2\t01",
        "Player\tu64\t14\t0807060504030201",
        "RNG\tclass\t0\t524e47",
        "RNG\trand-calls\t14\t0500000000000000",
    };
    EXPECT_EQ(Lines(text), expected);
    // The first line is the format's header and no record. The class lines and the two RNG lines
    // are records, so the 13 lines stand for 12.
    EXPECT_EQ(c.records().size(), expected.size() - 1);
    EXPECT_TRUE(text.ends_with("\n"));
}

TEST(DumpText, NamesAreNormalisedAndFixedTextsStopAtTheirSize) {
    WorldFieldCollector c;
    c.BeginSection("World");
    // Capitals become small letters and spaces underscores. '@' (0x40) and '[' (0x5b) sit directly
    // before 'A' and after 'Z', so they catch a range test that is off by one: both must stay as
    // they are.
    c.RecordName("map_id", "Sunny Isle Z@[");
    // Filled to the last byte, so that only the given size can end the read. The result must be
    // exactly 32 letters.
    char full[32];
    std::memset(full, 'A', sizeof full);  // no terminating zero
    c.RecordFixedText("name", full, sizeof full);
    const char short_name[32] = "Bar 2";
    // Here the terminating zero ends the text before the size does: the value is the five bytes of
    // "bar_2", with none of the zeros behind them.
    c.RecordFixedText("short", short_name, sizeof short_name);
    const std::string text = c.WriteText();
    EXPECT_EQ(ValueOf(text, "World\tmap_id"), "73756e6e795f69736c655f7a405b");
    // Capitals are lowered: 0x61.
    std::string lowered;
    for (int i = 0; i < 32; ++i) {
        lowered += "61";
    }
    EXPECT_EQ(ValueOf(text, "World\tname"), lowered);
    EXPECT_EQ(ValueOf(text, "World\tshort"), "6261725f32");
}

TEST(DumpText, TheObjectManagerKeepsOnlyItsOwnFieldNames) {
    const auto names = ObjectFieldNameList();
    EXPECT_EQ(names.size(), 150u);
    // A set drops duplicates, so an equal size means that no name is listed twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 150u);
    WorldFieldCollector c;
    c.BeginSection("ObjectManager");
    c.I32("next_id", 7);
    // Not in the name list, so it leaves no line in this section. The same call under "Elsewhere"
    // further down does leave one, which shows that the filter belongs to the object manager's
    // section alone.
    c.I32("made_up", 1);
    c.I32("guest.cash", 2);  // a float elsewhere, but the name is what counts
    c.BeginSection("Elsewhere");
    c.I32("made_up", 1);
    const std::vector<std::string> lines = Lines(c.WriteText());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "TDM-world-v3", "ObjectManager\tclass\t0\t4f626a6563744d616e61676572",
                         "ObjectManager\tnext_id\t4\t07000000", "ObjectManager\tguest.cash\t4\t02000000",
                         "Elsewhere\tclass\t0\t456c73657768657265", "Elsewhere\tmade_up\t4\t01000000"}));
}

TEST(DumpText, ANameReusingAnAddressIsRecordedUnderItsOwnText) {
    WorldFieldCollector c;
    c.BeginSection("World");
    // One buffer holds three names in turn, so its address says nothing about which name is meant.
    // The last, "fir", is the start of "first": a comparison that stopped at the end of the
    // shorter text would take one for the other.
    char buffer[16] = "first";
    c.I32(buffer, 1);
    std::strcpy(buffer, "second");
    c.I32(buffer, 2);
    std::strcpy(buffer, "fir");
    c.I32(buffer, 3);
    const std::vector<std::string> lines = Lines(c.WriteText());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "World\tfirst\t4\t01000000");
    EXPECT_EQ(lines[3], "World\tsecond\t4\t02000000");
    EXPECT_EQ(lines[4], "World\tfir\t4\t03000000");
}

// One building group with the staff counts and lists.
std::string StaffLines(std::int32_t male, std::int32_t female, std::int32_t nonserve) {
    WorldFieldCollector c;
    c.BeginSection("ObjectManager");
    // Type 2 opens a building's group, and the records up to the next object.type belong to it.
    c.U8("object.type", 2);
    std::array<std::int32_t, 10> ids{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    std::array<bool, 10> busy{true, false, true, false, true, false, true, false, true, false};
    // The list is recorded before the counts that decide how much of it stays, so it cannot be cut
    // at the moment it arrives. The busy flags come after their counts and are cut by the same
    // sum, male plus female; the non-serving list follows its own count.
    c.Ints("building.staff", std::span<const std::int32_t>(ids));
    c.I32("building.male_staff", male);
    c.I32("building.female_staff", female);
    c.Ints("building.non_serve_staff", std::span<const std::int32_t>(ids));
    c.I32("building.non_serve_staff_count", nonserve);
    c.Flags("building.staff_busy", std::span<const bool>(busy));
    const std::string text = Finished(c);
    // The three values are joined with bars, so a case can state them as one string. "||" means
    // that all three fields are present and empty; a lost field would show as <missing>.
    return ValueOf(text, "ObjectManager\tbuilding.staff") + "|" +
           ValueOf(text, "ObjectManager\tbuilding.staff_busy") + "|" +
           ValueOf(text, "ObjectManager\tbuilding.non_serve_staff");
}

TEST(DumpNormalisation, StaffListsKeepOnlyTheSlotsInUse) {
    struct Case {
        std::int32_t male, female, nonserve;
        std::string expected;
    };
    // The ids 11 to 20, each as four bytes with the lowest first, so eight digits an id: 11 is
    // 0b000000 and 20 is 14000000.
    const std::string all_ids =
        "0b0000000c0000000d0000000e0000000f000000100000001100000012000000130000001400000"
        "0";
    // In the first case 1 + 2 staff keep three ids, 0b, 0c and 0d, and three busy flags, 01 00 01,
    // while a non-serving count of 1 keeps one id. In the last, 12 is more than the ten slots, so
    // nothing is cut.
    const std::vector<Case> cases{
        {1, 2, 1, "0b0000000c0000000d000000|010001|0b000000"},
        {0, 0, 0, "||"},
        {-1, 0, -3, "||"},                                         // negative counts keep nothing
        {std::numeric_limits<std::int32_t>::max(), 1, 0, "||"},    // a sum that overflows keeps nothing
        {6, 6, 12, all_ids + "|01000100010001000100|" + all_ids},  // more than the room keeps all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.male) + " " + std::to_string(c.female));
        EXPECT_EQ(StaffLines(c.male, c.female, c.nonserve), c.expected);
    }
}

TEST(DumpNormalisation, AGuestVehicleThatIsNoVehicleBecomesMinusOne) {
    WorldFieldCollector c;
    c.BeginSection("ObjectManager");
    // Type 4 makes id 40 a vehicle's. The first guest names 40 and keeps it (0x28). The second
    // names 41, which is recorded only later and as a building's id, so its value can be judged
    // only once the whole list is known.
    c.U8("object.type", 4);
    c.I32("base.id", 40);
    c.U8("object.type", 3);
    c.I32("guest.vehicle", 40);
    c.U8("object.type", 3);
    c.I32("guest.vehicle", 41);
    c.U8("object.type", 2);
    c.I32("base.id", 41);
    const std::vector<std::string> lines = Lines(Finished(c));
    // Two lines, the header and the class, come before the records, so the first guest's vehicle
    // is the sixth line and the second guest's the eighth.
    EXPECT_EQ(lines[5], "ObjectManager\tguest.vehicle\t4\t28000000");
    EXPECT_EQ(lines[7], "ObjectManager\tguest.vehicle\t4\tffffffff");
}

// An object group ends where another section begins, even one all of whose
// records are left out ("DUzodev" keeps not even its class line): the id
// after it belongs to no vehicle, and the guest's vehicle that names it
// becomes -1. The same object manager begun again at once goes on as one run.
TEST(DumpNormalisation, AnObjectGroupEndsAtAnySectionThatComesBetween) {
    struct Case {
        const char* between;  // the section begun between the two halves
        const char* vehicle;  // the guest's vehicle afterwards
    };
    // The id 9 is recorded after the second BeginSection with no object.type of its own. It counts
    // as a vehicle's only if the group opened by type 4 is still going on. That holds in the last
    // case alone, where nothing came between and the guest keeps 9.
    for (const Case& c : {Case{"DUzodev", "ffffffff"}, Case{"Player", "ffffffff"}, Case{nullptr, "09000000"}}) {
        SCOPED_TRACE(c.between != nullptr ? c.between : "none");
        WorldFieldCollector collector;
        collector.BeginSection("ObjectManager");
        collector.U8("object.type", 4);
        collector.I32("base.id", 8);
        if (c.between != nullptr) {
            collector.BeginSection(c.between);
            collector.I32("anything", 1);
        }
        collector.BeginSection("ObjectManager");
        collector.I32("base.id", 9);
        collector.U8("object.type", 3);
        collector.I32("guest.vehicle", 9);
        const std::vector<std::string> lines = Lines(Finished(collector));
        // Looked up by name, because the number of lines before it changes with the section that
        // came between.
        const auto vehicle = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.find("guest.vehicle") != std::string::npos; });
        ASSERT_NE(vehicle, lines.end());
        EXPECT_EQ(vehicle->substr(vehicle->rfind('\t') + 1), c.vehicle);
        // Neither the class line nor the record of the left-out section may reach the text,
        // although the section did end the group.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("DUzodev"); }),
                  0);
    }
}

// The hashes taken while the text is written equal those of the finished
// text where values hold long runs of one byte (hashed a cycle at a time):
// runs of every length up to 300 of bytes whose hex digits are alike or not,
// each after a record that leaves the chains in another state.
TEST(DumpHash, HashesTakenWhileWritingEqualTheTextsOverLongRuns) {
    WorldFieldCollector c;
    c.BeginSection("World");
    std::uint32_t counter = 0;
    // The hex digits of 0xFF, 0x00 and 0x11 are alike, those of 0x80 and 0x5A are not, so a run is
    // either one repeated character or a repeated pair.
    for (const std::uint8_t byte : {0xFF, 0x00, 0x80, 0x11, 0x5A}) {
        // Each length from 1 to 40 is tried, then steps of 37 up to 299. The short ones lie close
        // together because the change from single bytes to whole cycles is most easily got wrong
        // there.
        for (std::size_t length = 1; length <= 300; length += (length < 40 ? 1 : 37)) {
            c.U32("counter", ++counter);
            std::vector<std::uint8_t> run(length, byte);
            run.push_back(0x42);  // a run that ends inside the value
            c.Record("run", FieldKind::kInt32Array, run.data(), run.size());
        }
    }
    // As large as the object id table, 18500 ids of four bytes. The one other byte at offset 8
    // splits it into a run of 8 bytes and one of 73991.
    std::vector<std::uint8_t> ids(4 * 18500, 0xFF);
    ids[8] = 3;
    c.Record("object_ids", FieldKind::kInt32Array, ids.data(), ids.size());
    FinishWorldDump(c, 3);
    std::string text;
    DumpHashes written;
    c.WriteText(text, &written);
    const DumpHashes expected = HashDump(text);
    EXPECT_EQ(written.hash, expected.hash);
    EXPECT_EQ(written.sections, expected.sections);
    // HashDumpText gives just the total, HashDump the total and the sections; both have to agree
    // with what was gathered during the writing.
    EXPECT_EQ(written.hash, HashDumpText(text));
}

// Short values met again and again (as the map's tiles are) are hashed from
// what their kind and value gave before: every size up to and past the 8
// bytes a kept line holds, values repeated in runs and interleaved, more
// distinct values than there are kept lines, the same value under another
// kind, objects of every section, and the collector used for a second dump.
TEST(DumpHash, HashesFromTheRecordsEqualTheTextsWithShortValuesRepeated) {
    WorldFieldCollector c;
    // A fixed seed gives the same numbers at each run, so a failure can be repeated. The generator
    // lives outside the loop, so the second dump goes on with later numbers and does not meet the
    // first one's values again.
    std::mt19937 random(7);
    for (int dump = 0; dump < 2; ++dump) {
        SCOPED_TRACE(dump);
        c.Clear();
        c.BeginSection("World");
        c.I32("game_day", 3);
        c.BeginSection("WorldMap");
        for (std::uint32_t cell = 0; cell < 6000; ++cell) {
            // Every seventh cell gets a random word, 858 of the 6000, which gives many distinct
            // values. The others hold one of 0 to 4 for 50 cells at a time, broken up by the
            // random ones and by the heights between them.
            const std::uint32_t flags = cell % 7 == 0 ? random() : (cell / 50) % 5;
            c.FlagWord("flags[]", flags);
            c.I16("heights[]", static_cast<std::int16_t>(cell % 300 == 0 ? -1 : 0));
        }
        c.BeginSection("ObjectManager");
        for (std::uint8_t type : {1, 2, 3, 4, 9}) {
            c.U8("object.type", type);
            for (std::size_t size = 0; size <= 12; ++size) {
                // The byte depends on size and type, such as 3 * 17 + 2 = 53 for three bytes under
                // type 2, so values of different sizes or types are not alike by accident.
                std::vector<std::uint8_t> value(size, static_cast<std::uint8_t>(size * 17 + type));
                // The same bytes go in twice under two kinds. The kind is part of what is hashed,
                // so a result kept for the first must not be handed out for the second.
                c.Record("base.name", FieldKind::kText, value.data(), value.size());
                c.Record("base.name", FieldKind::kInt32Array, value.data(), value.size());
            }
            c.F32("moving.velocity.x", 0.0f);
            c.F32("moving.velocity.y", 0.0f);
        }
        c.BeginSection("ConstructionManager");
        c.U32("light_index", 1);
        c.U32("light_index", 1);
        FinishWorldDump(c, 11);
        std::string text;
        DumpHashes written;
        c.WriteText(text, &written);
        DumpHashes from_records;
        // No text is made here: the hashes come from the records alone and are then held against
        // those of the text just written.
        c.HashRecords(from_records);
        const DumpHashes expected = HashDump(text);
        EXPECT_EQ(from_records.hash, expected.hash);
        EXPECT_EQ(from_records.sections, expected.sections);
        EXPECT_EQ(written.hash, expected.hash);
        EXPECT_EQ(written.sections, expected.sections);
        // The section's class line and two records for each of the 6000 cells: 1 + 12000.
        EXPECT_EQ(from_records.sections[static_cast<std::size_t>(HashSection::kMap)].fields, 12001u);
    }
}

TEST(DumpNormalisation, DormantWeatherAndWorkPointsAndDailyBoatsAreZeroed) {
    WorldFieldCollector c;
    c.BeginSection("FerryManager");
    // The day comes before the flags that decide about it. With time_flags 1 the day 4 becomes 0;
    // with 2 the day 5 stays. Each pair is judged for itself.
    c.I32("day", 4);
    c.I32("time_flags", 1);
    c.I32("day", 5);
    c.I32("time_flags", 2);
    c.BeginSection("ConstructionManager");
    c.U32("work_points[].x", 10);
    c.U32("work_points[].y", 11);
    // A direction of 0 clears the x and y recorded before it, 10 and 11. The next point has
    // direction 3 and keeps 12 and 13.
    c.I32("work_points[].dir", 0);
    c.U32("work_points[].x", 12);
    c.U32("work_points[].y", 13);
    c.I32("work_points[].dir", 3);
    // Left out of the text altogether, unlike the dormant values around it, which keep their lines
    // and become zero.
    c.U32("last_colour", 9);
    c.U32("light_index", 1);
    c.F32("time", 2.0f);
    // With next_event 0, light_flash false and strike_time 0, the values time, flash_time and the
    // strike point's x and z come out as 0. strike_area.top and strikes keep what was recorded, so
    // the clearing is by field and not for the whole weather run.
    c.I32("next_event", 0);
    c.Flag("light_flash", false);
    c.F32("flash_time", 3.0f);
    c.F32("strike_time", 0.0f);
    c.U32("strike_area.top", 5);
    c.F32("strike_point.x", 6.0f);
    c.F32("strike_point.z", 7.0f);
    c.Flag("strikes", true);
    const std::string text = Finished(c);
    const std::vector<std::string> expected{
        "TDM-world-v3",
        "FerryManager\tclass\t0\t46657272794d616e61676572",
        "FerryManager\tday\t4\t00000000",
        "FerryManager\ttime_flags\t4\t01000000",
        "FerryManager\tday\t4\t05000000",
        "FerryManager\ttime_flags\t4\t02000000",
        "ConstructionManager\tclass\t0\t436f6e737472756374696f6e4d616e61676572",
        "ConstructionManager\twork_points[].x\t6\t00000000",
        "ConstructionManager\twork_points[].y\t6\t00000000",
        "ConstructionManager\twork_points[].dir\t4\t00000000",
        "ConstructionManager\twork_points[].x\t6\t0c000000",
        "ConstructionManager\twork_points[].y\t6\t0d000000",
        "ConstructionManager\twork_points[].dir\t4\t03000000",
        "ConstructionManager\tlight_index\t6\t01000000",
        "ConstructionManager\ttime\t3\t00000000",
        "ConstructionManager\tnext_event\t4\t00000000",
        "ConstructionManager\tlight_flash\t2\t00",
        "ConstructionManager\tflash_time\t3\t00000000",
        "ConstructionManager\tstrike_time\t3\t00000000",
        "ConstructionManager\tstrike_area.top\t6\t05000000",
        "ConstructionManager\tstrike_point.x\t3\t00000000",
        "ConstructionManager\tstrike_point.z\t3\t00000000",
        "ConstructionManager\tstrikes\t2\t01",
        "RNG\tclass\t0\t524e47",
        "RNG\trand-calls\t14\t0000000000000000",
    };
    EXPECT_EQ(Lines(text), expected);
}

TEST(DumpNormalisation, LeftOutRecordsAreRemoved) {
    WorldFieldCollector c;
    // Three extents of leaving out are tried: this whole section with its class line, single
    // fields in World, and the sole field of RepairManager, whose class line stays behind alone.
    c.BeginSection("DUzodev");
    c.I32("anything", 1);
    c.BeginSection("World");
    c.I32("boat_list", 1);
    c.I32("kept", 1);
    c.BeginSection("RepairManager");
    c.F32("distance", 1.0f);
    c.BeginSection("MessageHandler");
    c.F32("float_data", 1.0f);
    c.I32("extra", 1);
    c.U32("extra", 2);  // another kind stays
    const std::vector<std::string> lines = Lines(Finished(c));
    EXPECT_EQ(lines, (std::vector<std::string>{"TDM-world-v3", "World\tclass\t0\t576f726c64",
                                               "World\tkept\t4\t01000000",
                                               "RepairManager\tclass\t0\t5265706169724d616e61676572",
                                               "MessageHandler\tclass\t0\t4d65737361676548616e646c6572",
                                               "MessageHandler\textra\t6\t02000000", "RNG\tclass\t0\t524e47",
                                               "RNG\trand-calls\t14\t0000000000000000"}));
}

TEST(DumpHash, OnlyKindsAndValuesCountNotFieldNames) {
    const std::string a = "TDM-world-v3\nWorld\tclass\t0\t576f726c64\nWorld\tgame_day\t4\t03000000\n";
    const std::string renamed = "TDM-world-v3\nWorld\tclass\t0\t576f726c64\nWorld\tday\t4\t03000000\n";
    // Just the first column changes here. The class line's value still spells "World", and that
    // value is hashed, so a dump with a truly different class would not hash alike.
    const std::string resectioned =
        "TDM-world-v3\nOther\tclass\t0\t576f726c64\nOther\tgame_day\t4\t03000000\n";
    // The hash is a chain over the lines, so the same two lines in another order give another
    // result.
    const std::string reordered = "TDM-world-v3\nWorld\tgame_day\t4\t03000000\nWorld\tclass\t0\t576f726c64\n";
    EXPECT_EQ(HashDumpText(a), HashDumpText(renamed));
    EXPECT_EQ(HashDumpText(a), HashDumpText(resectioned));
    EXPECT_NE(HashDumpText(a), HashDumpText(reordered));
    EXPECT_EQ(HashDumpText(a).size(), 16u);
    // The FNV-1a offset basis for an empty text, and one byte.
    EXPECT_EQ(HashDumpText(""), "cbf29ce484222325");
    EXPECT_EQ(HashDumpText("a"), "af63dc4c8601ec8c");
    // Lines with fewer than two tabs count whole.
    EXPECT_NE(HashDumpText("H\nx\ty\n"), HashDumpText("H\nz\ty\n"));
    // The one-walk form agrees, a last line without its line feed included.
    for (const std::string& text :
         {a, reordered, std::string("H"), std::string("H\nx\ty"), std::string("H\na\tb\t")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(HashDump(text).hash, HashDumpText(text));
        EXPECT_EQ(HashDump(text).sections, HashDumpBySection(text));
    }
    // With two tabs, what stands before the second is left out and "z" alone counts. That is the
    // opposite of the lines with one tab above, where a changed second column changes the hash.
    EXPECT_EQ(HashDumpText("H\nx\ty\tz\n"), HashDumpText("H\nw\tv\tz\n"));
}

TEST(DumpHash, SectionsFollowTheObjectClassesAndTheWeatherRun) {
    WorldFieldCollector c;
    c.BeginSection("World");
    c.F32("income_today", 1.0f);
    c.I32("game_day", 2);
    c.BeginSection("ObjectManager");
    // Comes before any object.type and so counts as kObjects, together with the class line, the
    // two-byte type record and the id after it: four fields.
    c.I32("next_id", 3);
    c.U8("object.type", 3);
    c.I32("base.id", 4);
    // Type 10 sends itself and the id after it to kStaff, as type 3 does to kGuests. A section's
    // count includes the object.type record that opened the group.
    c.U8("object.type", 10);
    c.I32("base.id", 5);
    c.Record("object.type", FieldKind::kUint8, "\x01\x02", 2);  // not two hex digits: objects
    c.I32("base.id", 6);
    c.BeginSection("ConstructionManager");
    c.I32("constructions", 0);
    // From light_index on the records count as weather. The class line and constructions before it
    // stay with kConstruction.
    c.U32("light_index", 1);
    c.F32("time", 0.0f);
    const SectionHashes hashes = HashDumpBySection(Finished(c));
    const std::vector<std::pair<HashSection, std::uint32_t>> counts{
        {HashSection::kWorld, 2},   {HashSection::kEconomy, 1}, {HashSection::kObjects, 4},
        {HashSection::kGuests, 2},  {HashSection::kStaff, 2},   {HashSection::kConstruction, 2},
        {HashSection::kWeather, 2}, {HashSection::kRng, 2},     {HashSection::kMap, 0},
    };
    for (const auto& [section, fields] : counts) {
        SCOPED_TRACE(SectionName(static_cast<std::int32_t>(section)));
        EXPECT_EQ(hashes[static_cast<std::size_t>(section)].fields, fields);
    }
    const std::string text = FormatSectionHashes(hashes);
    EXPECT_EQ(text.find("guests=") != std::string::npos, true);
    // A section without fields is not written, so the parsed result has to fill it in: hash
    // 0x811c9dc5 and no fields, not two zeros.
    EXPECT_EQ(text.find("map="), std::string::npos);
    const std::optional<SectionHashes> parsed = ParseSectionHashes(text, nullptr);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)[static_cast<std::size_t>(HashSection::kMap)], (SectionHash{0x811c9dc5u, 0}));
}

TEST(DumpHash, SectionNamesAndDifferences) {
    EXPECT_EQ(SectionName(0), "world");
    // Index 17 is the last with a name. One past it and -1 give "?", so a bad index can be
    // printed. The search by name is exact: "Guests" with a capital finds nothing.
    EXPECT_EQ(SectionName(17), "other");
    EXPECT_EQ(SectionName(18), "?");
    EXPECT_EQ(SectionName(-1), "?");
    EXPECT_EQ(FindHashSection("construction"), 14);
    EXPECT_EQ(FindHashSection("Guests"), std::nullopt);
    EXPECT_EQ(ListSectionNames({}), "none");
    SectionHashes a{};
    SectionHashes b{};
    b[6] = {1, 1};
    // Hash left alone, field count changed: a difference in either one makes the section differ.
    b[15].fields = 3;
    const std::vector<SectionDiff> diffs = DiffSectionHashes(a, b);
    ASSERT_EQ(diffs.size(), 2u);
    EXPECT_EQ(diffs[0], (SectionDiff{6, a[6], b[6]}));
    EXPECT_EQ(ListSectionNames(diffs), "guests,weather");
    EXPECT_EQ(FormatSectionHash({0xabc, 12}), "00000abc/12");
    // Skipped because the field counts are 0, so an all-empty set gives an empty text.
    EXPECT_EQ(FormatSectionHashes(a), "");
}

TEST(DumpHash, FailedParsesLeaveNoResultAndNameTheMessage) {
    std::string error;
    // The first item is well formed, but one bad item voids the whole result. A count of 0 is
    // refused, in line with the writer, which leaves empty sections out.
    EXPECT_FALSE(ParseSectionHashes("world=00000001/1 guests=00000002/0", &error).has_value());
    EXPECT_EQ(error, "expected '<section>=<8 hex digits>/<fields above 0>', got 'guests=00000002/0'");
}

TEST(DumpDifference, NamesTheFirstDifferingLineOfBoth) {
    EXPECT_EQ(DescribeFirstDifference("a\nb\n", "a\nb\n", "x", "y"), std::nullopt);
    EXPECT_EQ(DescribeFirstDifference("a\nb\nc\n", "a\nbx\nc\n", "x", "y"), "line 2 x=[b] y=[bx]");
    // Lines are counted from 1, and the text that ran out shows <end>, which keeps a missing line
    // apart from an empty one.
    EXPECT_EQ(DescribeFirstDifference("a\nb\n", "a\nb\nc\n", "x", "y"), "line 3 x=[<end>] y=[c]");
    EXPECT_EQ(DescribeFirstDifference("", "q", "x", "y"), "line 1 x=[<end>] y=[q]");
    // The two lines part at their 200th character, but a printed line is cut at 160. The
    // difference is still found, so whole lines are compared, although both sides look the same in
    // the message.
    const std::string long_a = "h\n" + std::string(200, 'a');
    const std::string long_b = "h\n" + std::string(199, 'a') + "b";
    EXPECT_EQ(DescribeFirstDifference(long_a, long_b, "x", "y"),
              "line 2 x=[" + std::string(160, 'a') + "] y=[" + std::string(160, 'a') + "]");
}

TEST(DumpObjects, AnEmptyIslandStillListsItsCountsAndIdTable) {
    std::unique_ptr<object::Manager> objects = object::Manager::Construct();
    WorldFieldCollector c;
    dump::VisitObjectManager(c, objects.get());
    // Handed back before the text is written, so the lines below have to come from what the
    // collector already took in.
    object::Manager::Destruct(std::move(objects));
    const std::vector<std::string> lines = Lines(c.WriteText());
    ASSERT_EQ(lines.size(), 8u);
    // After the header and the class line come four counts, all 0, then the id table and next_id:
    // eight lines.
    for (int i = 2; i <= 5; ++i) {
        EXPECT_TRUE(lines[static_cast<std::size_t>(i)].ends_with("\t4\t00000000"))
            << lines[static_cast<std::size_t>(i)];
    }
    std::string all_minus_one;
    // An unused slot holds -1, not 0, and the table is written at full length even when no object
    // exists.
    for (int i = 0; i < 18500; ++i) {
        all_minus_one += "ffffffff";
    }
    EXPECT_EQ(lines[6], "ObjectManager\tobject_ids\t7\t" + all_minus_one);
    EXPECT_EQ(lines[7], "ObjectManager\tnext_id\t4\t00000000");
}

}  // namespace
}  // namespace tdm::headless
