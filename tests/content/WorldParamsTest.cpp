/*
 * Checks WorldParams, the block of gameplay tables: lookups from key to id, getters from id to
 * record, and the life of the current block through Construct, Get and Destroy. TwoOfEach builds a
 * small block in memory for the lookup and getter tests, while WorldParamsConstructTest loads one
 * from a copied fixture pack. Failures end the process, so they run in child processes: fatal
 * errors are read from a log file the child writes, broken invariants from its stderr. Call
 * counters are shared by the whole process, so the tests compare differences and not totals.
 */
#include "content/WorldParams.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/ContentCounters.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::KilledBySignal;

// Precondition: a counter with this label is registered, because the result is dereferenced at
// once.
std::uint64_t Calls(const char* label) {
    return foundation::FindCounter(label)->calls.load();
}

// A block with two records in every table that the lookups search.
std::unique_ptr<WorldParams> TwoOfEach() {
    auto params = std::make_unique<WorldParams>();
    // Serves every table through auto&, as their records share the members id and key. Ids equal
    // positions here, and the count is set by hand because it is a field of its own beside the
    // list; several tests lower it to hide the second record.
    const auto fill = [](auto& list, std::int32_t& count, const char* first, const char* second) {
        list.resize(2);
        list[0].id = 0;
        list[0].key = first;
        list[1].id = 1;
        list[1].key = second;
        count = 2;
    };
    fill(params->beers, params->beer_count, "lager", "stout");
    fill(params->buildings, params->building_count, "hotel", "bar");
    fill(params->commodity_families, params->commodity_family_count, "snacks", "drinks");
    // The byte 0xE9 lies outside ASCII and lets the tests tell ASCII case folding from folding by
    // a wider character set.
    fill(params->commodities, params->commodity_count, "ice", "caf\xE9");
    fill(params->events, params->event_count, "band", "disco");
    fill(params->fines, params->fine_count, "litter", "noise");
    fill(params->guests, params->guest_count, "family", "student");
    fill(params->scenery, params->scenery_count, "palm", "bench");
    fill(params->staff, params->staff_count, "cleaner", "guard");
    fill(params->tables, params->table_count, "round", "square");
    fill(params->vehicles, params->vehicle_count, "ferry", "jetski");
    return params;
}

// Death tests write the fatal line to a log of their own.
class WorldParamsTest : public ::testing::Test {
protected:
    // Meant for the child of a death test: the options and the open log it changes belong to that
    // process, while the file in scratch_ stays for the parent to read afterwards.
    void OpenChildLog() const {
        foundation::CloseLogFile();
        foundation::OpenLogFile(scratch_.path() / "tidemoor.log");
        foundation::GetLaunchOptions().Headless = false;
    }
    std::string Log() const { return test::ReadFileBytes(scratch_.path() / "tidemoor.log"); }

    test::ScratchDirectory scratch_{"params"};
};

TEST_F(WorldParamsTest, LookupsFoldAsciiCaseAndMatchWholeKeysOnly) {
    const auto params = TwoOfEach();
    const std::uint64_t before = Calls(counters::kGetBuildingId);
    EXPECT_EQ(params->GetBuildingId("HOTEL"), 0);
    EXPECT_EQ(params->GetBuildingId("Bar"), 1);
    EXPECT_EQ(Calls(counters::kGetBuildingId), before + 2);
    EXPECT_EQ(params->GetBeerId("STOUT"), 1);
    EXPECT_EQ(params->GetCommodityFamilyId("Drinks"), 1);
    EXPECT_EQ(params->GetCommodityId("CAF\xE9"), 1);
    EXPECT_EQ(params->GetEventId("Disco"), 1);
    EXPECT_EQ(params->GetFineId("NOISE"), 1);
    EXPECT_EQ(params->GetGuestId("Student"), 1);
    EXPECT_EQ(params->GetStaffId("guard"), 1);
    EXPECT_EQ(params->GetTableId("SQUARE"), 1);
    EXPECT_EQ(params->GetVehicleId("JetSki"), 1);
    // The result is the record's own id field.
    params->vehicles[1].id = 7;
    EXPECT_EQ(params->GetVehicleId("jetski"), 7);
    // Unknown scenery is id 0, the first record's, without a message.
    EXPECT_EQ(params->GetSceneryId("BENCH"), 1);
    EXPECT_EQ(params->GetSceneryId("rock"), 0);
    // A key that is just the beginning of another, ben for bench, does not match.
    EXPECT_EQ(params->GetSceneryId("ben"), 0);
    params->scenery_count = 1;
    // bench is still in the list at position 1 but no longer counted, so it is treated as unknown.
    EXPECT_EQ(params->GetSceneryId("bench"), 0);
}

TEST_F(WorldParamsTest, LookupsWithoutAnErrorAnswerNoneForUnknownKeysAndNoBeer) {
    const auto params = TwoOfEach();
    params->beers[1].price = 4.5f;
    // This lookup answers -1 where GetCommodityFamilyId ends the program, so a caller can ask for
    // a key that may be absent.
    EXPECT_EQ(params->FindCommodityFamilyId("DRINKS"), 1);
    EXPECT_EQ(params->FindCommodityFamilyId("drink"), -1);
    EXPECT_EQ(params->FindCommodityFamilyId(""), -1);
    params->commodity_family_count = 1;  // only the counted records are searched
    EXPECT_EQ(params->FindCommodityFamilyId("drinks"), -1);
    // Id -1 stands for no beer and yields a record with price 0 and an empty key; the price 4.5
    // set above tells the real record apart from it.
    EXPECT_EQ(params->BeerOrNone(-1).price, 0.0f);
    EXPECT_TRUE(params->BeerOrNone(-1).key.empty());
    EXPECT_EQ(params->BeerOrNone(1).price, 4.5f);
}

TEST_F(WorldParamsTest, UnknownKeyEndsTheProgramWithTheTablesMessage) {
    // hote and hotels sit on either side of the real key hotel, one letter short and one too long,
    // so a prefix match in either direction would be noticed.
    const struct {
        std::function<void(const WorldParams&)> lookup;
        const char* message;
    } cases[] = {
        {[](const WorldParams& p) { p.GetBeerId("ale"); }, "Unrecognized beer \"ale\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetBuildingId("hote"); },
         "Unrecognized building type \"hote\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetBuildingId("hotels"); },
         "Unrecognized building type \"hotels\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetCommodityFamilyId("x"); },
         "Unrecognized commodity family \"x\" in the gameplay data"},
        // Only ASCII letters fold: 0xC9 is not the upper case of 0xE9 here.
        {[](const WorldParams& p) { p.GetCommodityId("CAF\xC9"); },
         "Unrecognized commodity \"CAF\xC9\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetEventId("x"); }, "Unrecognized event \"x\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetFineId("x"); }, "Unrecognized fine \"x\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetGuestId("x"); },
         "Unrecognized guest type \"x\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetStaffId("x"); },
         "Unrecognized staff type \"x\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetTableId("x"); },
         "Unrecognized table type \"x\" in the gameplay data"},
        {[](const WorldParams& p) { p.GetVehicleId("x"); },
         "Unrecognized vehicle type \"x\" in the gameplay data"},
        // A count smaller than the list hides the records after it.
        {[](const WorldParams& p) {
             // The cast is well defined because TwoOfEach creates the block as a non-const object;
             // the const comes from the parameter type alone.
             WorldParams& hidden = const_cast<WorldParams&>(p);
             hidden.staff_count = 1;
             hidden.GetStaffId("guard");
         },
         "Unrecognized staff type \"guard\" in the gameplay data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each child must start without a log, or a line from an earlier case could satisfy the
        // search below.
        fs::remove(scratch_.path() / "tidemoor.log");
        EXPECT_EXIT(
            {
                OpenChildLog();
                const auto params = TwoOfEach();
                c.lookup(*params);
            },
            ExitedWithCode(5), "");
        // The closing line break pins the end of the message, so extra text after it would fail.
        EXPECT_THAT(Log(), HasSubstr(std::string("FatalError: ") + c.message + "\n"));
    }
}

// Sends the invariant text to stderr, the stream that EXPECT_EXIT matches its pattern against.
void ReportInvariant(const char* check, const char* message) {
    std::fprintf(stderr, "invariant %s: %s\n", check, message);
}

TEST_F(WorldParamsTest, IdOutsideItsTableIsABrokenInvariantNamingTheGetter) {
    // The ids are the first one past two records, 2, and for GetBuildingDef the one below zero, so
    // both ends of the range are tried. The getter's name is part of the expected text, which
    // shows that each getter reports its own name and not a neighbour's.
    const struct {
        const char* getter;
        std::function<void(WorldParams&)> call;
    } cases[] = {
        {"GetBeerDefinition", [](WorldParams& p) { p.GetBeerDefinition(2); }},
        {"GetBuildingDef", [](WorldParams& p) { p.GetBuildingDef(-1); }},
        {"GetBuildingKey", [](WorldParams& p) { p.GetBuildingKey(2); }},
        {"GetCommodityName", [](WorldParams& p) { p.GetCommodityName(2); }},
        {"GetCommodityDisplayName", [](WorldParams& p) { p.GetCommodityDisplayName(2); }},
        {"GetCommodityFamilyOf", [](WorldParams& p) { p.GetCommodityFamilyOf(2); }},
        {"GetEventDefinition", [](WorldParams& p) { p.GetEventDefinition(2); }},
        {"GetFineRecord", [](WorldParams& p) { p.GetFineRecord(2); }},
        {"GetGuestDefinition", [](WorldParams& p) { p.GetGuestDefinition(2); }},
        {"GetSceneryDef", [](WorldParams& p) { p.GetSceneryDef(2); }},
        {"GetStaffDefinition", [](WorldParams& p) { p.GetStaffDefinition(2); }},
        {"GetTableDefinition", [](WorldParams& p) { p.GetTableDefinition(2); }},
        {"GetVehicleDefinition", [](WorldParams& p) { p.GetVehicleDefinition(2); }},
        {"CommodityAt", [](WorldParams& p) { p.CommodityAt(2); }},
        {"BeerAt", [](WorldParams& p) { p.BeerAt(2); }},
        {"EventAt", [](WorldParams& p) { p.EventAt(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.getter);
        // The hook is set inside the child and so leaves the parent's handler alone. SIGABRT tells
        // a broken invariant from a fatal data error, which exits with code 5.
        EXPECT_EXIT(
            {
                foundation::SetAddressSymbolizer({nullptr, &ReportInvariant});
                const auto params = TwoOfEach();
                c.call(*params);
            },
            KilledBySignal(SIGABRT),
            std::string("invariant WorldParams::") + c.getter +
                ": id -?[0-9]+ outside the table's 2 records");
    }
    // A count smaller than the list bounds the ids too.
    EXPECT_EXIT(
        {
            foundation::SetAddressSymbolizer({nullptr, &ReportInvariant});
            const auto params = TwoOfEach();
            params->beer_count = 1;
            params->BeerAt(1);
        },
        KilledBySignal(SIGABRT), "invariant WorldParams::BeerAt: id 1 outside the table's 1 records");
}

TEST_F(WorldParamsTest, GettersReturnTheRecordsAndBumpTheirCounters) {
    const auto params = TwoOfEach();
    params->commodities[1].name = "Coffee";
    params->commodities[1].family = 1;
    const std::uint64_t before = Calls(counters::kGetCommodityDisplayName);
    EXPECT_EQ(params->GetCommodityDisplayName(1), "Coffee");
    EXPECT_EQ(Calls(counters::kGetCommodityDisplayName), before + 1);
    // GetCommodityName returns the key and GetCommodityDisplayName the name field; the two differ
    // here, so they cannot be mixed up unnoticed.
    EXPECT_EQ(params->GetCommodityName(1), "caf\xE9");
    EXPECT_EQ(params->GetCommodityFamilyOf(1), 1);
    EXPECT_EQ(params->GetBuildingKey(1), "bar");
    // Comparing addresses proves that the getter hands out the record itself and not a copy.
    EXPECT_EQ(&params->GetBuildingDef(1), &params->buildings[1]);
    EXPECT_EQ(&params->GetTableDefinition(0), &params->tables[0]);
    // BeerAt and EventAt give writable access; the change must be visible through the read getters
    // below, since both reach the same record.
    params->BeerAt(1).offered = 0;
    params->EventAt(0).available = 1;
    EXPECT_EQ(params->GetBeerDefinition(1).offered, 0);
    EXPECT_EQ(params->GetEventDefinition(0).available, 1);
}

TEST_F(WorldParamsTest, ClearEmptiesEveryPart) {
    const auto params = TwoOfEach();
    params->male_name_count = 1;
    // An entry far into names and a resized list are filled, so that a partial clear shows. The
    // block itself stays allocated; Clear resets its contents.
    params->names[879] = {'z'};
    params->desire_slots.resize(26);
    WorldParams::Clear(*params);
    // Counts and lists are separate fields and both have to be reset, as the lookups go by the
    // count.
    EXPECT_EQ(params->building_count, 0);
    EXPECT_EQ(params->guest_count, 0);
    EXPECT_EQ(params->male_name_count, 0);
    EXPECT_EQ(params->names[879][0], '\0');
    EXPECT_TRUE(params->buildings.empty());
    EXPECT_TRUE(params->desire_slots.empty());
}

// Construct reads the active pack below the current directory, the game
// directory of a real run: each test moves into a scratch game directory.
class WorldParamsConstructTest : public WorldParamsTest {
protected:
    // The fixture pack is copied, so a test may add or delete files in it. TDM_PACK is unset to
    // keep the caller's environment from naming another pack. The old directory must be noted
    // before the change, or TearDown would have nothing to return to.
    void SetUp() override {
        game_dir_ = scratch_.path() / "game";
        fs::create_directories(game_dir_ / "packs");
        fs::copy(fs::path(TDM_CATALOG_FIXTURES) / "small" / "packs" / "base", game_dir_ / "packs" / "base",
                 fs::copy_options::recursive);
        pack_.Unset();
        previous_dir_ = fs::current_path();
        fs::current_path(game_dir_);
    }
    // Runs before the fixture's members are destroyed, so the process has left the game directory
    // by the time scratch_ goes away.
    void TearDown() override { fs::current_path(previous_dir_); }

    fs::path Pack() const { return game_dir_ / "packs" / "base"; }

    test::ScopedEnv pack_{"TDM_PACK"};
    fs::path game_dir_;
    fs::path previous_dir_;
};

TEST_F(WorldParamsConstructTest, ConstructedBlockIsCurrentUntilItsWorldDestroysIt) {
    // Get answers for the whole process. A block left over from another test would fail here,
    // which is why a test that constructs one in this process hands it back with Destroy.
    ASSERT_EQ(WorldParams::Get(), nullptr);
    const std::uint64_t constructed = Calls(counters::kWorldParamsConstruct);
    std::unique_ptr<WorldParams> first = WorldParams::Construct("sandbox_easy");
    EXPECT_EQ(Calls(counters::kWorldParamsConstruct), constructed + 1);
    ASSERT_EQ(WorldParams::Get(), first.get());
    EXPECT_EQ(first->building_count, 3);
    EXPECT_GT(first->guest_count, 0);
    EXPECT_GT(first->male_name_count, 0);

    // A rebuilt world: the new block is current, and freeing the old one
    // leaves it so.
    fs::copy_file(Pack() / "guests" / "sandbox_easy.json", Pack() / "guests" / "custom-set_2.json");
    // The key is the file name without its ending: custom-set_2 reads guests/custom-set_2.json,
    // and shows that digits, hyphen and underscore are allowed.
    std::unique_ptr<WorldParams> second = WorldParams::Construct("custom-set_2");
    EXPECT_EQ(WorldParams::Get(), second.get());
    const std::uint64_t destroyed = Calls(counters::kWorldParamsDestruct);
    // Ownership moves into Destroy. The current pointer may be dropped only when it is the block
    // being freed, otherwise the rebuilt world would lose its parameters here.
    WorldParams::Destroy(std::move(first));
    EXPECT_EQ(WorldParams::Get(), second.get());
    WorldParams::Destroy(std::move(second));
    EXPECT_EQ(WorldParams::Get(), nullptr);
    WorldParams::Destroy(nullptr);
    // The three calls are first, second and the null one, which is counted too.
    EXPECT_EQ(Calls(counters::kWorldParamsDestruct), destroyed + 3);
}

TEST_F(WorldParamsConstructTest, CallDriverLooksUpEveryKeyAndCallsEveryGetter) {
    ASSERT_TRUE(InstallWorldParamsCallDriver());
    foundation::Counter* driven = foundation::FindCounter(counters::kGetBuildingId);
    ASSERT_NE(driven->driver, nullptr);
    driven->driver(5);  // without a current block: nothing
    std::unique_ptr<WorldParams> params = WorldParams::Construct("sandbox_easy");
    // Read after Construct, so calls made while loading do not enter the sums.
    const std::uint64_t lookups = Calls(counters::kGetBuildingId);
    const std::uint64_t keys = Calls(counters::kGetBuildingKey);
    const std::uint64_t names = Calls(counters::kGetCommodityName);
    const std::uint64_t guests = Calls(counters::kGetGuestDefinition);
    driven->driver(2);
    EXPECT_EQ(Calls(counters::kGetBuildingId), lookups + 2 * 3);
    EXPECT_EQ(Calls(counters::kGetBuildingKey), keys + 2 * 3);
    EXPECT_EQ(Calls(counters::kGetCommodityName), names + 2 * 4);
    EXPECT_EQ(Calls(counters::kGetGuestDefinition),
              guests + 2 * static_cast<std::uint64_t>(params->guest_count));
    driven->driver(0);  // counts as one pass
    // The two earlier passes and this one make 3 times 3 buildings, 9 lookups in all.
    EXPECT_EQ(Calls(counters::kGetBuildingId), lookups + 3 * 3);
    WorldParams::Destroy(std::move(params));
}

TEST_F(WorldParamsConstructTest, FailuresEndTheProgramCatalogueFirst) {
    const std::string index = (fs::path("packs") / "base" / "catalog" / "index.json").string();
    // The last case has two faults, the key that the first case shows to be refused and an absent
    // catalogue index. Its message names the index, so the catalogue is read before the key is
    // judged. A well-formed key without a file, campaign_01, gives the separate Guest set message.
    const struct {
        const char* key;
        std::function<void()> damage;
        std::string message;
    } cases[] = {
        {"Campaign_01", [] {}, "Unrecognized guest list: Campaign_01"},
        {"", [] {}, "Unrecognized guest list: "},
        {"../sandbox_easy", [] {}, "Unrecognized guest list: ../sandbox_easy"},
        {"sandbox hard", [] {}, "Unrecognized guest list: sandbox hard"},
        {"campaign_01", [] {},
         "Guest set: packs/base/guests/campaign_01.json: cannot open packs/base/guests/campaign_01.json. "
         "Import the game data again"},
        // Last: the child's damage stays on disk.
        {"Campaign_01", [&] { fs::remove(Pack() / "catalog" / "index.json"); },
         "Building catalog: " + index + ": cannot open " + index + ". Import the game data again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fs::remove(scratch_.path() / "tidemoor.log");
        EXPECT_EXIT(
            {
                OpenChildLog();
                c.damage();
                (void)WorldParams::Construct(c.key);
            },
            ExitedWithCode(5), "");
        EXPECT_THAT(Log(), HasSubstr("FatalError: " + c.message + "\n"));
    }
}

}  // namespace
}  // namespace tdm::content
