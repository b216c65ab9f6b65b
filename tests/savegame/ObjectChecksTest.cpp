// The test read of saved object entries into bare objects: every class
// accepts what its writer gives, refuses what its reader refuses with a text
// naming object 0, skips what needs the live world, refuses a building or
// table type the pack lacks, and leaves the game as it was.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/BuildingRecord.h"
#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/PerformerRecord.h"
#include "building/Scenery.h"
#include "building/SceneryRecordRow.h"
#include "building/Shark.h"
#include "building/SharkRecord.h"
#include "building/Table.h"
#include "building/TableRecord.h"
#include "building/Vehicle.h"
#include "building/VehicleRecord.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/CounterSnapshot.h"
#include "foundation/TextConversion.h"
#include "guest/Guest.h"
#include "guest/GuestRecords.h"
#include "object/ObjectEntries.h"
#include "object/ObjectRecords.h"
#include "object/fakes/ObjectWorld.h"
#include "savegame/ObjectChecks.h"
#include "savegame/support/ObjectClasses.h"
#include "staff/StaffKinds.h"
#include "staff/StaffRecords.h"

namespace tdm::savegame {
namespace {

using nlohmann::json;

using test::AllClasses;
using test::ClassList;

// Index 0 is the one known entry of each list and another index gives an empty text. ReadContext
// holds the opposite lookups, so the "bar" written for building 0 is read back as index 0.
world_save::WriteContext WriteContext() {
    world_save::WriteContext context;
    context.object_states = {{0, "STATE_IDLE"}};
    context.to_utf8 = [](std::string_view text) {
        return foundation::EngineTextToUtf8(text, foundation::CodePage::Windows1252);
    };
    const auto key = [](std::string name) {
        // The inner lambda copies the name, because it is called long after key() has returned and
        // its parameter is gone.
        return [name](std::int32_t index) { return index == 0 ? name : std::string(); };
    };
    context.building_key = key("bar");
    context.beer_key = key("lager");
    context.event_key = key("show");
    return context;
}

// The reverse of WriteContext, with the same state table and code page, so that what the writers
// give can be read back. A key other than the known one gives -1: building_index("bar") is 0,
// building_index("tent") is -1.
world_save::ReadContext ReadContext() {
    world_save::ReadContext context;
    context.object_states = {{0, "STATE_IDLE"}};
    context.to_engine_text = [](std::string_view utf8, std::string& out) {
        return foundation::WideToCodePage(foundation::CodePage::Windows1252, foundation::Utf8ToWide(utf8),
                                          out);
    };
    const auto index = [](std::string name) {
        return [name](std::string_view key) { return key == name ? 0 : -1; };
    };
    context.building_index = index("bar");
    context.beer_index = index("lager");
    context.event_index = index("show");
    return context;
}

// The counters whose counts differ between two snapshots.
std::vector<std::string> Moved(const std::vector<foundation::CounterCount>& before,
                               const std::vector<foundation::CounterCount>& after) {
    std::vector<std::string> moved;
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Counters are matched by position. One registered after the first snapshot has no partner
        // and counts as moved, even at zero: a before of {a: 1} and an after of {a: 1, b: 0} give
        // {"b"}.
        if (i >= before.size() || !(before[i] == after[i])) {
            moved.push_back(after[i].name);
        }
    }
    return moved;
}

class ObjectChecksTest : public ::testing::Test {
protected:
    // The order matters: the pack must be filled and made current before CollectEntries, since
    // CollectEntry points its objects at the first building and table in params_. SetCurrent hands
    // back the earlier params for the destructor.
    ObjectChecksTest() {
        building::InstallSceneryRecordRow();
        building::InstallBuildingRecordRow();
        guest::InstallGuestRecordRow();
        building::InstallVehicleRecordRow();
        building::InstallTableRecordRow();
        staff::InstallStaffRecordRows();
        building::InstallSharkRecordRow();
        building::InstallPerformerRecordRows();
        params_.buildings.resize(1);
        params_.buildings[0].key = "bar";
        params_.building_count = 1;
        params_.tables.resize(1);
        params_.tables[0].key = "picnic";
        params_.table_count = 1;
        previous_params_ = content::WorldParams::SetCurrent(&params_);
        CollectEntries(AllClasses{});
    }
    // The body runs before the members are destroyed, so the current pointer has left params_ by
    // the time params_ is gone.
    ~ObjectChecksTest() override { content::WorldParams::SetCurrent(previous_params_); }

    // What the class's writer gives for a bare object of the class, with the
    // creation names of the pack above.
    template <typename T>
    void CollectEntry(std::uint8_t class_id) {
        // A bare object gets its class number, sprite and definition by hand here; the fake
        // sprites are locals, so the object must not be kept beyond this call.
        T object(object::kBare);
        object.type = class_id;
        object::fakes::FakeSpriteInstance sprite;
        sprite.name = "sprite_" + std::to_string(class_id);
        object.sprite = &sprite;
        // The classes that carry a second sprite save it too ("guest.attached",
        // "performer.attached" ...): the check must read it without a bank.
        object::fakes::FakeSpriteInstance attached;
        attached.name = "attached_" + std::to_string(class_id);
        // Decided at compile time for each T, so classes without an attached member still compile
        // and simply skip the assignment.
        if constexpr (requires { object.attached; }) {
            object.attached = &attached;
        }
        // is_same_v matches the exact class: a class derived from Building or Furniture would get
        // no definition here.
        if constexpr (std::is_same_v<T, building::Building>) {
            object.definition = &params_.buildings[0];
        } else if constexpr (std::is_same_v<T, building::Furniture>) {
            object.definition = &params_.tables[0];
        }
        nlohmann::ordered_json entry;
        std::string error;
        // A failed ASSERT returns from this function alone. The constructor goes on with the next
        // class, and the missing entry shows up later as an exception from entries_.at().
        ASSERT_TRUE(object::WriteObject(object, WriteContext(), entry, error))
            << int(class_id) << ": " << error;
        // Building and table entries are given a type that params_ holds, so the unchanged entry
        // passes and the refusal cases need to swap just this key, for "tent" or "deckchair".
        if (class_id == 2 || class_id == 5) {
            entry["type"] = class_id == 2 ? "bar" : "picnic";
            entry.erase("created_as");
        }
        // Going through text turns the ordered JSON into the plain kind, which sorts its members,
        // so the checks cannot lean on the order in which the writer put them.
        entries_[class_id] = json::parse(entry.dump());
    }
    template <typename... T>
    void CollectEntries(ClassList<T...>) {
        // The comma fold runs from left to right and ++id comes before the call, so the first
        // class in the list gets 1 and the second 2. The list must therefore stay in the order of
        // the class numbers.
        std::uint8_t id = 0;
        (CollectEntry<T>(++id), ...);
    }

    // The check of the entry's class; the error text, empty when it passed.
    std::string Check(std::uint8_t class_id, const json& entry) {
        // The result and the text must agree: true with no text, false with one. Callers can then
        // compare the text alone.
        std::string error;
        const bool ok = ObjectCheckFor(class_id)(entry, context_, class_id, error);
        EXPECT_EQ(ok, error.empty()) << error;
        return error;
    }

    // Declared first, so the world stands before the constructor body writes the entries, and it
    // outlives the other members.
    object::fakes::ObjectWorld world_;
    content::WorldParams params_;
    content::WorldParams* previous_params_ = nullptr;
    world_save::ReadContext context_ = ReadContext();
    std::map<std::uint8_t, json> entries_;
};

TEST_F(ObjectChecksTest, EveryClassPassesItsWrittenEntryAndTheGameStaysAsItWas) {
    // The world is given one sprite, one occupied cell and a nonzero class counter beforehand, so
    // that a check which adds, clears or overwrites something leaves a difference to find.
    object::SpriteInstance* sprite = world_.sprite_bank.NewInstance("guest");
    world_.grid->GetCellAtPoint(0.0f, 0.0f).objects.push_back(0);
    object::ClassCounter(game::GameContext::Get(), "builder.class_count") = 3;
    // Taken after the preparations, so that their own counts do not appear as moved.
    const std::vector<foundation::CounterCount> before = foundation::SnapshotCounters();
    for (std::uint8_t id = 1; id <= 20; ++id) {
        json entry = entries_.at(id);
        // Saved ids run from 901 to 920, yet next_id() must still be 0 at the end: a check may not
        // claim the id it reads.
        entry["id"] = 900u + id;
        if (entry.contains("builder")) {
            // Differs from the 3 set above, so a check that stored the saved count in the game
            // would be caught.
            entry["builder"]["class_count"] = 7;
        }
        EXPECT_EQ(Check(id, entry), "") << int(id) << " " << entry.dump();
        std::string error;
        // The same entry also goes through the entrance that is not told the class number.
        EXPECT_TRUE(CheckObjectEntry(entry, context_, error)) << error;
    }
    EXPECT_EQ(Moved(before, foundation::SnapshotCounters()), std::vector<std::string>{});
    EXPECT_EQ(object::ClassCounter(game::GameContext::Get(), "builder.class_count"), 3);
    EXPECT_EQ(world_.manager->next_id(), 0u);
    EXPECT_TRUE(world_.manager->buildings().empty());
    EXPECT_TRUE(world_.manager->guests().empty());
    EXPECT_TRUE(world_.manager->others().empty());
    EXPECT_EQ(world_.grid->GetCellAtPoint(0.0f, 0.0f).objects, std::vector<std::int32_t>{0});
    EXPECT_EQ(world_.sprite_bank.released, 0);
    EXPECT_EQ(world_.sprite_bank.Live().size(), 1u);
    EXPECT_EQ(world_.sprite_bank.created, std::vector<std::string>{"guest"});
    // Released after the bank was compared, because the test expects a release count of 0 there.
    world_.sprite_bank.ReleaseInstance(sprite);
}

TEST_F(ObjectChecksTest, RefusalsNameObjectZeroWhateverTheSavedId) {
    struct Case {
        std::uint8_t class_id;
        std::string change;  // a JSON merge patch over the class's entry, or a whole non-object entry
        std::string error;
    };
    const std::vector<Case> cases = {
        {3, "5", "object 0: not an object"},
        {13, "[1, 2]", "object 0: not an object"},
        {1, R"({"id": 44, "pos": [1.0, 2.0]})", "object 0.pos: not an [x, y, z] list"},
        {2, R"({"building": {"events": 5}})", "object 0.building.events: not an object"},
        {2, R"({"type": "tent"})", "object 0: no building \"tent\" in the installed pack"},
        {5, R"({"type": "deckchair"})", "object 0: no table \"deckchair\" in the installed pack"},
        // What needs the live world or the catalogue's sprites is not tested.
        {2, R"({"building": {"sprites": "anything"}})", ""},
        {5, R"({"table": {"chairs": [{"seated": "nonsense"}, 3]}})", ""},
        {4, R"({"base": {"sprite": "no_such_sprite"}})", ""},
    };
    for (const Case& c : cases) {
        json entry = entries_.at(c.class_id);
        const json change = json::parse(c.change);
        // A merge patch changes the named members and keeps the rest, but replaces lists whole:
        // "pos" ends up with two numbers, not three. A change that is no object, such as 5, takes
        // the place of the entire entry.
        if (change.is_object()) {
            entry.merge_patch(change);
        } else {
            entry = change;
        }
        EXPECT_EQ(Check(c.class_id, entry), c.error) << int(c.class_id) << " " << c.change;
    }
}

}  // namespace
}  // namespace tdm::savegame
