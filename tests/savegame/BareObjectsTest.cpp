// Bare objects of the twenty object classes: the values they start from and
// a destructor that frees their own members and touches nothing of the game
// (counters, the object manager, the grid, the sprite bank).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "building/Building.h"
#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "foundation/CounterSnapshot.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "object/MessageHandler.h"
#include "object/Mover.h"
#include "object/Route.h"
#include "object/fakes/ObjectWorld.h"
#include "render/map/MapView.h"
#include "savegame/support/ObjectClasses.h"
#include "staff/StaffKinds.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::savegame {
namespace {

using test::AllClasses;
using test::ClassList;

// T is deduced from the argument, so it names the concrete class while the checks read its base
// parts. A class that derives from object::Mover gets the mover checks on top of those for
// object::Base.
template <typename T>
void ExpectBareBase(const T& object) {
    // The expectations below are shared by every class, so a failing line alone would not tell
    // which class it was; the trace adds the type's name to the message.
    SCOPED_TRACE(typeid(T).name());
    // Reading through a reference to the base picks the base's own members, even where a derived
    // class declares one of the same name.
    const object::Base& base = object;
    EXPECT_FALSE(base.waiting_for_death);
    EXPECT_FALSE(base.requires_attention);
    EXPECT_EQ(base.name[0], '\0');
    EXPECT_EQ(base.id, 0);
    EXPECT_EQ(base.type, 0);
    EXPECT_EQ(base.owner, 0);
    EXPECT_EQ(base.pos.x, 0.0f);
    EXPECT_EQ(base.pos.y, 0.0f);
    EXPECT_EQ(base.pos.z, 0.0f);
    EXPECT_EQ(base.state, 0u);
    EXPECT_FALSE(base.visible);
    EXPECT_EQ(base.sprite, nullptr);
    EXPECT_EQ(base.draw_offset_x, 0);
    EXPECT_EQ(base.draw_offset_y, 0);
    EXPECT_FALSE(base.debug_break);
    EXPECT_EQ(base.select_level, 0);
    // The branch has to be `if constexpr`: for a class that is not a Mover the reference below
    // would not compile, and here it is discarded instead.
    if constexpr (std::is_base_of_v<object::Mover, T>) {
        const object::Mover& mover = object;
        EXPECT_EQ(mover.path, nullptr);
        EXPECT_EQ(mover.mass, 0.0f);
        EXPECT_EQ(mover.max_force, 0.0f);
        EXPECT_EQ(mover.max_velocity, 0.0f);
        EXPECT_EQ(mover.behaviour, 0);
        EXPECT_EQ(mover.follow_object, 0);
        EXPECT_FALSE(mover.control_direction);
        EXPECT_EQ(mover.target_tolerance, 0.0f);
    }
}

// The unnamed ClassList parameter only carries the types to deduce. The fold is one full
// expression, so the temporaries of all the classes stay alive together until its semicolon and
// are then destroyed in reverse order. MakeAndFree, by contrast, frees its object before the next
// class starts.
template <typename... T>
void ExpectAllBare(ClassList<T...>) {
    (ExpectBareBase(T(object::kBare)), ...);
}

// The checks are EXPECTs, which do not stop the test, so one run reports the differing fields of
// every class in the list.
TEST(BareObjectsTest, EveryClassStartsWithIdZeroInvisibleAndEveryFieldZero) {
    ExpectAllBare(AllClasses{});
}

// The values other than zero are the shark's two ranges and its victim, and the furniture's
// waiter_serving. The remaining expectations cover members that ExpectBareBase does not reach,
// each starting null, zero, false or empty.
TEST(BareObjectsTest, OnlyTheSharkAndTheTableStartFromOtherValues) {
    // No ObjectWorld is made in this test, so the constructors here, and the destructors at the
    // end of the scope, run without one.
    const building::Shark shark(object::kBare);
    EXPECT_EQ(shark.alert_range, 5);
    EXPECT_EQ(shark.sniff_range, 10);
    EXPECT_EQ(shark.victim, -1);

    const building::Furniture table(object::kBare);
    // The two waiter fields start from different values, waiter_serving from -1 and waiter from 0,
    // so filling the object with zeros would not pass.
    EXPECT_EQ(table.waiter_serving, -1);
    EXPECT_EQ(table.definition, nullptr);
    EXPECT_EQ(table.waiter, 0);
    EXPECT_EQ(table.owner_building, 0);
    EXPECT_FALSE(table.waiter_ready);
    EXPECT_TRUE(table.chair_sprites.empty());

    const building::Building building(object::kBare);
    EXPECT_TRUE(building.thoughts.empty());
    EXPECT_EQ(building.definition, nullptr);
    EXPECT_EQ(building.queue, nullptr);
    EXPECT_EQ(building.events, nullptr);
    EXPECT_EQ(building.beer, 0);
    EXPECT_EQ(building.open_status, 0);
    EXPECT_EQ(building.last_fault_day_time, 0.0f);
    EXPECT_EQ(building.influence_area, 0);

    const guest::Guest guest(object::kBare);
    EXPECT_EQ(guest.link0, nullptr);  // no guest type
    EXPECT_EQ(guest.attached, nullptr);
    EXPECT_EQ(guest.oxygen, 0);
    EXPECT_EQ(guest.staying_at, 0);
    EXPECT_EQ(guest.best, 0);
    EXPECT_FALSE(guest.missed_purchase);

    const building::Vehicle vehicle(object::kBare);
    EXPECT_EQ(vehicle.definition, nullptr);
    EXPECT_EQ(vehicle.vehicle_type, 0);
    EXPECT_EQ(vehicle.owner_id, 0);

    const building::Scenery scenery(object::kBare);
    EXPECT_EQ(scenery.definition, nullptr);
    EXPECT_EQ(scenery.max_attached, 0);

    const staff::Builder builder(object::kBare);
    EXPECT_EQ(builder.definition, nullptr);
    EXPECT_EQ(builder.goto_object, 0);
}

// A bare object that holds what a reader would attach to it (a sprite of the
// bank, a route) and stands where a live object with its id 0 is listed in
// the grid: freeing it frees the route and leaves the sprite, the grid cell,
// the manager and every counter as they were.
template <typename T>
void MakeAndFree(object::fakes::ObjectWorld& world, object::SpriteInstance* sprite) {
    SCOPED_TRACE(typeid(T).name());
    // The baselines are taken before the object exists, so the comparisons after the block cover
    // its construction and its destruction together.
    const std::vector<foundation::CounterCount> before = foundation::SnapshotCounters();
    // An unchanged next id shows that a bare object draws none from the manager.
    const std::uint32_t next_id = world.manager->next_id();
    const std::size_t objects =
        world.manager->buildings().size() + world.manager->guests().size() + world.manager->others().size();
    {
        // The inner block ends the object's life before the expectations run. The pointer has the
        // concrete type T, so it is T's destructor that runs.
        auto object = std::make_unique<T>(object::kBare);
        // The sprite is only lent: the same instance goes to each class in turn, and a destructor
        // that released it would leave the next class with a released one.
        object->sprite = sprite;
        // Only movers have a path. Unlike the sprite, the route belongs to the object that holds
        // it and goes with it.
        if constexpr (std::is_base_of_v<object::Mover, T>) {
            object->path = std::make_unique<object::RouteHolder>();
        }
    }
    EXPECT_EQ(foundation::SnapshotCounters(), before);
    EXPECT_EQ(world.manager->next_id(), next_id);
    EXPECT_EQ(
        world.manager->buildings().size() + world.manager->guests().size() + world.manager->others().size(),
        objects);
    // The bare object has id 0 and stands at (0, 0), exactly what the test listed in this cell. A
    // destructor that took itself out of the grid by id and position would remove that entry and
    // leave the list empty.
    EXPECT_EQ(world.grid->GetCellAtPoint(0.0f, 0.0f).objects, std::vector<std::int32_t>{0});
    EXPECT_EQ(world.sprite_bank.released, 0);
    EXPECT_EQ(world.sprite_bank.Live().size(), 1u);
}

// T cannot be deduced from MakeAndFree's parameters, so it is named in the call. Each call
// returns, its object freed, before the next one begins.
template <typename... T>
void MakeAndFreeAll(ClassList<T...>, object::fakes::ObjectWorld& world, object::SpriteInstance* sprite) {
    (MakeAndFree<T>(world, sprite), ...);
}

// The sprite and the grid entry must be in place before the first class runs, because every round
// expects exactly one live sprite and the single id 0 in the cell.
TEST(BareObjectsTest, MakingAndFreeingEveryClassTouchesNoCounterManagerGridOrSpriteBank) {
    object::fakes::ObjectWorld world;
    object::SpriteInstance* sprite = world.sprite_bank.NewInstance("guest");
    world.grid->GetCellAtPoint(0.0f, 0.0f).objects.push_back(0);
    MakeAndFreeAll(AllClasses{}, world, sprite);
    // Released only after the last class, since each round expects a release count of 0.
    world.sprite_bank.ReleaseInstance(sprite);
}

// The managers and the map view a document probe reads sections into: their member values,
// made and freed without a counter and without a place in the game context.
TEST(BareObjectsTest, ProbeManagersStartEmptyAndBelongToNobody) {
    // `context` is a reference, so reading context.messages later gives the current value, while
    // `handler` keeps the pointer from before the managers were made.
    const game::GameContext& context = game::GameContext::Get();
    const object::MessageHandler* handler = context.messages;
    const std::vector<foundation::CounterCount> before = foundation::SnapshotCounters();
    {
        // All six objects live until the inner block closes, so the checks at its end see them
        // alive and those after it see them freed.
        const auto ferry = std::make_unique<world::FerryManager>(object::kBare);
        EXPECT_TRUE(ferry->boats.empty());
        EXPECT_TRUE(ferry->performances.empty());
        EXPECT_FALSE(ferry->CursorIndex().has_value());
        EXPECT_EQ(ferry->happy, 0u);
        EXPECT_EQ(ferry->unhappy, 0u);
        const auto repair = std::make_unique<world::RepairManager>(object::kBare);
        EXPECT_TRUE(repair->building_jobs.empty());
        EXPECT_TRUE(repair->scenery_jobs.empty());
        EXPECT_TRUE(repair->active_jobs.empty());
        EXPECT_EQ(repair->active_count, 0);
        const auto feedback = std::make_unique<world::FeedbackManager>(object::kBare);
        EXPECT_TRUE(feedback->pending.empty());
        EXPECT_TRUE(feedback->history.empty());
        // The one start value in this test that is not zero, null or empty.
        EXPECT_EQ(feedback->last_missed_desires_check, 25.0f);
        const auto cleaning = std::make_unique<world::CleaningManager>(object::kBare);
        EXPECT_TRUE(cleaning->jobs.empty());
        EXPECT_TRUE(cleaning->active_jobs.empty());
        const auto messages = std::make_unique<object::MessageHandler>(object::kBare);
        EXPECT_TRUE(messages->delayed().empty());
        EXPECT_TRUE(messages->due().empty());
        const auto view = std::make_unique<render::MapView>(object::kBare);
        EXPECT_EQ(view->CameraX(), 0);
        EXPECT_EQ(view->CameraY(), 0);
        EXPECT_FALSE(view->CameraLocked());
        EXPECT_EQ(view->guests_drawn, 0);
        EXPECT_EQ(view->renderer(), nullptr);
        // A map view, a ferry manager and a feedback manager exist at this point, yet the getters
        // still return null: making a bare one does not register it.
        EXPECT_EQ(game::GetMapView(), nullptr);
        EXPECT_EQ(context.messages, handler);
        EXPECT_EQ(world::GetFerryManager(), nullptr);
        EXPECT_EQ(world::GetFeedbackManager(), nullptr);
    }
    // Asked again after the block, to catch a destructor that changes the context's slots.
    EXPECT_EQ(context.messages, handler);
    EXPECT_EQ(game::GetMapView(), nullptr);
    EXPECT_EQ(foundation::SnapshotCounters(), before);
}

}  // namespace
}  // namespace tdm::savegame
