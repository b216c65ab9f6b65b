// The answers the game's tables put in the lower layers' slots, one table per
// interface, on the world of scenario s1 with arrived guests, their vehicle
// and a building: each call gives what the landed method or member it
// forwards to gives, and an object of another class answers as the empty
// slot would.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "building/Building.h"
#include "building/SceneryServices.h"
#include "building/TableServices.h"
#include "building/Vehicle.h"
#include "building/VehicleServices.h"
#include "content/WorldParams.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"
#include "staff/ConstructionManager.h"
#include "weather/WeatherServices.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/WorldServices.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerGuests.h"
#include "world/script/WorldScriptObjects.h"

namespace tdm::game {
namespace {

// Builds a running game for each test and keeps raw pointers to some of its objects. The game owns
// them, so they are valid only until TearDown destroys it.
class AnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::InstallTestClock();
        game_ = CreateGame(nullptr, nullptr);
        WorldTestState* state = &test::EnterInGame(*game_);
        world_ = state->GetWorld();
        ASSERT_NE(world_, nullptr);
        // Four guests arrive, two of each of the first two kinds counted, which is what the later
        // check for at least four guests relies on.
        ArrivalRecord arrival;
        arrival.rating = true;
        arrival.total = 4;
        arrival.counts[0] = 2;
        arrival.counts[1] = 2;
        state->SpawnArrivals(arrival);
        for (object::Base* object : world_->objects()->guests()) {
            guests_.push_back(static_cast<guest::Guest*>(object));
        }
        // Vehicles and scenery share one list and are told apart by their type number. The
        // downcast is sound only after that check, since the list holds base pointers.
        for (object::Base* object : world_->objects()->others()) {
            if (object->type == 4) vehicle_ = static_cast<building::Vehicle*>(object);
            if (object->type == object::kSceneryClass && scenery_ == nullptr) scenery_ = object;
        }
        world::BuildingCreation payload;
        const std::string& key = world_->params()->GetBuildingKey(0);
        // The key goes into a fixed array; snprintf cuts a longer key to fit and still ends it
        // with a zero.
        std::snprintf(payload.key, sizeof payload.key, "%s", key.c_str());
        payload.column = 30;
        payload.row = 40;
        building_ = building::AsBuilding(world_->CreateBuilding(payload));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_GE(guests_.size(), 4u);
        ASSERT_NE(vehicle_, nullptr);
        ASSERT_NE(building_, nullptr);
    }
    void TearDown() override { DestroyGame(); }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlives the game
    // that is created and destroyed between them.
    test::GameDirectory directory_;
    Game* game_ = nullptr;
    world::World* world_ = nullptr;
    std::vector<guest::Guest*> guests_;
    building::Vehicle* vehicle_ = nullptr;
    object::Base* scenery_ = nullptr;
    building::Building* building_ = nullptr;
};

TEST_F(AnswersTest, ManagerGuestsAnswerTheGuestsTypeHappinessAndUnhappyLeaving) {
    world::ManagerGuests& answers = *world::GetManagerGuests();
    // Two different guests get unusual values, so an answer that is constant or read from the
    // wrong guest would differ in the loop below.
    guests_[1]->leaving_early = true;
    guests_[2]->happiness = 0.125f;
    for (const guest::Guest* guest : guests_) {
        EXPECT_EQ(answers.GuestTypeId(*guest), guest->Type().id);
        EXPECT_EQ(answers.Happiness(*guest), guest->happiness);
        EXPECT_EQ(answers.LeftUnhappy(*guest), guest->leaving_early);
    }
    // A vehicle is not a guest, so each question gets its neutral answer: -1 for the type, zero
    // happiness and not unhappy.
    EXPECT_EQ(answers.GuestTypeId(*vehicle_), -1);
    EXPECT_EQ(answers.Happiness(*vehicle_), 0.0f);
    EXPECT_FALSE(answers.LeftUnhappy(*vehicle_));
}

TEST_F(AnswersTest, WorldScriptObjectsReadOpinionsDrunkennessAndBuildingFacts) {
    world::WorldScriptObjects& answers = *world::GetWorldScriptObjects();
    guest::Guest& guest = *guests_[0];
    guest.drunk = 0.375f;
    guest.opinion[3] = 0.9f;
    for (std::int32_t index = 0; index < world::kGuestOpinionCount; ++index) {
        EXPECT_EQ(answers.GuestOpinion(guest, index), guest.opinion[static_cast<std::size_t>(index)]) << index;
    }
    // Indexes on both sides of the opinions must answer zero instead of reading past the array.
    EXPECT_EQ(answers.GuestOpinion(guest, -1), 0.0f);
    EXPECT_EQ(answers.GuestOpinion(guest, 7), 0.0f);
    EXPECT_EQ(answers.GuestDrunkLevel(guest), 0.375f);
    EXPECT_EQ(answers.GuestDrunkLevel(*building_), 0.0f);
    // Both states are tried, so an answer that always gives the same value fails one of the two
    // rounds.
    for (const std::int32_t repair : {0, building::Building::kBroken}) {
        building_->repair_state = repair;
        EXPECT_EQ(answers.BuildingRepairState(*building_), repair);
    }
    for (const bool by_user : {false, true}) {
        building_->built_by_user = by_user;
        EXPECT_EQ(answers.BuildingBuiltByUser(*building_), by_user);
    }
    EXPECT_EQ(answers.BuildingTypeOf(*building_), building_->definition->id);
    EXPECT_EQ(answers.BuildingTypeOf(guest), -1);
    EXPECT_EQ(answers.BuildingRepairState(guest), 0);
}

TEST_F(AnswersTest, ManagerBuildingsForwardJobsBeerAndIntensities) {
    world::ManagerBuildings& answers = *world::GetManagerBuildings();
    EXPECT_EQ(answers.HasBuildJob(*building_), building_->HasBuildJob());
    EXPECT_EQ(answers.HasDemolishJob(*building_), building_->HasDemolishJob());
    EXPECT_EQ(answers.BeerType(*building_), building_->beer);
    EXPECT_EQ(answers.AverageMaleIntensity(*building_), building_->GetAverageMaleIntensity());
    EXPECT_EQ(answers.AverageFemaleIntensity(*building_), building_->GetAverageFemaleIntensity());
    const std::int32_t beers = world_->params()->beer_count;
    // Beer 0 exists only when the world's parameters list at least one beer, so the setter is
    // tried only then.
    if (beers > 0) {
        answers.SetBeerType(*building_, 0);
        EXPECT_EQ(building_->beer, 0);
        EXPECT_EQ(answers.BeerType(*building_), 0);
    }
    answers.SetBeerStrength(*building_, 0.75f);
    EXPECT_FALSE(answers.HasBuildJob(*guests_[0]));
    // The answer for an object without beer is -1, because 0 is the index of a real beer.
    EXPECT_EQ(answers.BeerType(*guests_[0]), -1);
    EXPECT_EQ(answers.AverageMaleIntensity(*guests_[0]), 0.0);
}

TEST_F(AnswersTest, TableVehicleAndSceneryPeopleForwardThePhaseToneIllnessAndBag) {
    building::TableGuests& table = *building::GetTableGuests();
    building::VehicleGuests& vehicle = *building::GetVehicleGuests();
    building::SceneryPeople& scenery = *building::GetSceneryPeople();
    guest::Guest& guest = *guests_[0];
    guest.food_ill = 0.25f;
    // Written through the table and read straight from the guest, then read through the table, so
    // a setter and getter that agree only with each other would not pass.
    table.SetActionState(guest, 2);
    EXPECT_EQ(guest.action_state, 2);
    EXPECT_EQ(table.ActionState(guest), 2);
    // The tone is taken once, and the three interfaces must all give that same value for the same
    // guest.
    const float tone = guest.GetPaletteTone();
    EXPECT_EQ(table.PaletteTone(guest), tone);
    EXPECT_EQ(vehicle.PaletteTone(guest), tone);
    EXPECT_EQ(scenery.PaletteTone(guest), tone);
    EXPECT_EQ(table.FoodIllness(guest), guest.GetFoodIllness());
    EXPECT_EQ(vehicle.FoodIllness(guest), 0.25f);
    EXPECT_EQ(scenery.FoodIllness(guest), 0.25f);
    EXPECT_EQ(vehicle.BagSprite(guest), guest.attached);
    // Objects of the wrong class get 0, a null sprite or a zero tone, depending on what the call
    // returns.
    EXPECT_EQ(table.ActionState(*vehicle_), 0);
    EXPECT_EQ(vehicle.BagSprite(*vehicle_), nullptr);
    EXPECT_EQ(scenery.PaletteTone(*building_), 0.0f);
}

TEST_F(AnswersTest, WorldRendererAndWeatherFrameAnswerFromTheRenderer) {
    render::Renderer& renderer = *game_->renderer;
    world::WorldRenderer& world = *world::GetWorldRenderer();
    // The levels are set out of order, so an answer lagging one step behind would show. The loop
    // leaves the zoom at 1.
    for (const std::int32_t level : {0, 2, 1}) {
        world.SetZoom(level);
        EXPECT_EQ(renderer.zoomLevel, level);
        EXPECT_EQ(world.ZoomLevel(), level);
    }
    EXPECT_EQ(world.Width(), static_cast<std::uint32_t>(renderer.width));
    EXPECT_EQ(world.Height(), static_cast<std::uint32_t>(renderer.height));
    world.SetClipRect(10, 20, 300, 200);
    EXPECT_EQ(renderer.clipRect.x, 10);
    EXPECT_EQ(renderer.clipRect.height, 200);
    // One switch drives two renderer fields, and both must follow it in each direction.
    world.SetOverlayPass(true);
    EXPECT_EQ(renderer.surfaceMode, 1);
    EXPECT_EQ(renderer.overlayMode, 1);
    world.SetOverlayPass(false);
    EXPECT_EQ(renderer.surfaceMode, 0);
    EXPECT_EQ(renderer.overlayMode, 0);
    world.SetTarget(0);
    EXPECT_EQ(renderer.target, 0);

    weather::WeatherFrame& frame = *weather::GetWeatherFrame();
    // The pointers are compared, not the pixels: the weather must draw into the renderer's own
    // buffer and not into a copy.
    EXPECT_EQ(frame.BackBuffer(), renderer.worldBuffer.data());
    EXPECT_EQ(frame.RowPixels(), renderer.width);
    EXPECT_EQ(frame.ScreenHeight(), renderer.height);
    EXPECT_EQ(frame.Is555(), renderer.is555 == 1);
    // Clipped by the clip rectangle without the zoom's scale.
    renderer.SetZoom(0);
    struct ClipCase {
        object::ScreenRect in;
        bool kept;
        object::ScreenRect out;
    };
    // The clip rectangle set above covers x from 10 to 310 and y from 20 to 220, while these
    // rectangles are left, top, right, bottom. The second case is cut from -100 to 10, from 500 to
    // 310 and from 400 to 220; its top of 150 is already inside. The third starts at 400, right of
    // 310, so nothing is left.
    const ClipCase clips[] = {
        {{0, 0, 50, 50}, true, {10, 20, 50, 50}},
        {{-100, 150, 500, 400}, true, {10, 150, 310, 220}},
        {{400, 0, 500, 10}, false, {}},
    };
    for (const ClipCase& c : clips) {
        object::ScreenRect rect = c.in;
        EXPECT_EQ(frame.ClipUnscaled(rect), c.kept);
        // Only a kept rectangle is compared; what a rejected one holds afterwards is not part of
        // the rule.
        if (c.kept) {
            EXPECT_EQ(rect, c.out);
        }
    }
    renderer.SetZoom(1);
    std::fill(renderer.lightBuffer.begin(), renderer.lightBuffer.end(), 0x40);
    // Two rows of three light values for the rectangle from (5, 7) up to but not including (8, 9).
    // Over a mask of 0x40 the larger value wins: 0x10 leaves 0x40, 0x80 replaces it, and in the
    // second row 0x41 just wins while 0x00 loses.
    const std::array<std::uint8_t, 6> bolt = {0x10, 0x80, 0xFF, 0x00, 0x41, 0x3F};
    frame.MaxIntoLightMask(bolt.data(), 3, {5, 7, 8, 9});
    const auto light = [&renderer](std::int32_t x, std::int32_t y) {
        return renderer.lightBuffer[static_cast<std::size_t>(y * renderer.width + x)];
    };
    EXPECT_EQ(light(5, 7), 0x40);
    EXPECT_EQ(light(6, 7), 0x80);
    EXPECT_EQ(light(7, 7), 0xFF);
    EXPECT_EQ(light(5, 8), 0x40);
    EXPECT_EQ(light(6, 8), 0x41);
    // Column 8 is the right edge, which is exclusive, so this pixel keeps its old value.
    EXPECT_EQ(light(8, 7), 0x40);
    // Cleared first, so that the 1 read afterwards can only come from the request.
    renderer.redrawAll = 0;
    frame.RequestFullRedraw();
    EXPECT_EQ(renderer.redrawAll, 1);
}

TEST_F(AnswersTest, TheMapViewAnswersItsSizeTheTablesPlacingAndTheSitesRedraw) {
    render::MapView& view = *GetMapView();
    weather::WeatherMapView& size = *weather::GetWeatherMapView();
    EXPECT_EQ(size.Width(), view.camera.screen_width);
    EXPECT_EQ(size.Height(), view.camera.screen_height);

    building::TableSprites& sprites = *building::GetTableSprites();
    object::SpriteInstance& instance = *guests_[0]->sprite;
    // The points cover the origin, a nonzero third coordinate and fractional positions.
    for (const object::WorldPoint point : {object::WorldPoint{0, 0, 0}, object::WorldPoint{640, 320, 4},
                                           object::WorldPoint{2000.5f, 77.25f, 0}}) {
        const render::ScreenPlacement expected =
            render::ScreenPointAt(static_cast<const render::SpriteInstance&>(instance), point);
        const building::TableScreenPlacement placed = sprites.Place(instance, point);
        EXPECT_EQ(placed.x, expected.x);
        EXPECT_EQ(placed.y, expected.y);
        EXPECT_EQ(placed.depth, expected.depth);
    }

    staff::SiteRedraw& redraw = *staff::GetSiteRedraw();
    render::MapBlockCache& cache = view.cache();
    const std::int32_t block = cache.block_size();
    // The rectangles below are built from the block size; with a size of zero they would no longer
    // span the blocks they are meant to.
    ASSERT_GT(block, 0);
    struct RedrawCase {
        std::array<std::int32_t, 4> rect;
        std::size_t blocks;
    };
    // Right and bottom are exclusive. The second rectangle is two pixels wide across a block
    // border and touches 2 blocks. With blocks larger than 20, the third touches columns 0 to 2
    // and rows 0 and 1, which makes 6. The last has equal left and right, so it is empty and
    // queues nothing.
    const RedrawCase cases[] = {
        {{0, 0, block, block}, 1},
        {{block - 1, 0, block + 1, 1}, 2},
        {{10, 10, 2 * block + 10, block + 20}, 6},
        {{5, 5, 5, 40}, 0},
    };
    for (const RedrawCase& c : cases) {
        // The queue is not emptied between cases, so only its growth is compared. The block at the
        // origin lies in the first three rectangles and is expected to count each time.
        const std::size_t before = cache.RebuildQueueLength();
        redraw.QueueRebuildRect(c.rect);
        EXPECT_EQ(cache.RebuildQueueLength() - before, c.blocks);
    }
}

}  // namespace
}  // namespace tdm::game
