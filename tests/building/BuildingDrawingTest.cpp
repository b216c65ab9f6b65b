// Drawing a building through a recording renderer: the burn, the building
// sites' cut fractions, the limbo, lights and shadow, the light map's
// rebuild and occlusion, frozen animations, the toilet's flies, smoke, the
// overlay icons and the screen rectangle and extents.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingServices.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "object/BuildingServices.h"
#include "object/fakes/FakeSprites.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;
using Call = fakes::FakeBuildingDrawing::Call;

// The members are built in the order declared and destroyed in reverse, so world_ outlives both
// scopes. Tests change the definitions in world_ first, then make a building and read what the
// recording renderer in upper_ saw.
class BuildingDrawingTest : public ::testing::Test {
protected:
    BuildingDrawingTest() {
        // Without a site sprite or animations, a plain bar draws little besides its own sprite,
        // which keeps the call counts small. Tests that need either one set it before they call
        // Make.
        world_.params->buildings[fakes::kBar].has_construction_sprite = false;
        world_.params->buildings[fakes::kBar].animation_count = 0;
    }

    fakes::FakeBuildingDrawing& Drawing() { return upper_.drawing; }
    // The cut fractions of one sprite, in the order drawn, out of the calls recorded since the
    // last clear.
    std::vector<float> Cuts(const std::string& sprite) {
        std::vector<float> cuts;
        for (const Call& call : Drawing().Of("cut")) {
            if (call.sprite == sprite) {
                cuts.push_back(call.value);
            }
        }
        return cuts;
    }
    static object::fakes::FakeSpriteInstance& Fake(object::SpriteInstance* instance) {
        // The cast is unchecked: the instance must not be null and must come from the fake
        // sprites.
        return static_cast<object::fakes::FakeSpriteInstance&>(*instance);
    }
    // Adds an animation of a size to an instance and returns its index.
    static std::int32_t AddAnimation(object::SpriteInstance* instance, const char* name, std::int32_t w,
                                     std::int32_t h, std::int16_t x = 0, std::int16_t y = 0) {
        auto& fake = Fake(instance);
        // The same offset is repeated four times, so the result does not depend on which of the
        // four is read.
        fake.animations.push_back({name, w, h, std::vector<std::pair<std::int16_t, std::int16_t>>(4, {x, y})});
        return static_cast<std::int32_t>(fake.animations.size() - 1);
    }

    fakes::BuildingTestWorld world_;
    fakes::UpperServicesScope upper_;
    fakes::ConstructionScope construction_;
};

// The burn flag is a request that one Draw uses up: it stamps the building, cuts it at the full
// 1.0 and clears the flag. The calls are not cleared in between, so the stamp counts are running
// totals.
TEST_F(BuildingDrawingTest, AFinishedBuildingIsBurntOnceAndLimboBurnsItAgain) {
    Building& bar = world_.Make("bar");
    ASSERT_TRUE(bar.burn);
    EXPECT_TRUE(bar.Draw());
    EXPECT_EQ(Drawing().Of("stamp").size(), 1u);
    EXPECT_THAT(Cuts("bar_sprite"), ElementsAre(1.0f));
    EXPECT_FALSE(bar.burn);
    bar.Draw();
    EXPECT_EQ(Drawing().Of("stamp").size(), 1u);

    bar.burn_limbo = true;
    bar.time_in_limbo = 5.0f;
    // Game time equal to time_in_limbo still counts as limbo; it must pass it, as 5.5 does.
    world_.clock.game_time = 5.0f;
    bar.Draw();  // still in limbo: a still preview
    EXPECT_TRUE(bar.burn_limbo);
    world_.clock.game_time = 5.5f;
    bar.Draw();
    EXPECT_FALSE(bar.burn_limbo);
    // The Draw that ends the limbo only asks for a new burn. The one after it brings the total to
    // two stamps.
    EXPECT_TRUE(bar.burn);
    EXPECT_EQ(bar.time_in_limbo, 0.0f);
    bar.Draw();
    EXPECT_EQ(Drawing().Of("stamp").size(), 2u);
}

// With one sprite, the cut is the progress when building and what is left of it when demolishing,
// less 0.0001. With two sprites, the ratio of the frame heights scales one of the two cuts.
TEST_F(BuildingDrawingTest, SitesAreCutByProgress) {
    struct Case {
        bool demolition;
        bool two_sprites;
        // Height of the site's frame, used only when two_sprites is set.
        std::int32_t site_height;
        float progress;
        std::int32_t main_height;
        std::vector<float> site_cuts;
        std::vector<float> building_cuts;
    };
    // Building scales the taller sprite down: at 0.5, a site of 11 against 33 gives the building
    // 0.5 * 11 / 33 = 1/6. Demolition starts from 1 - progress and scales the shorter one up: at
    // 0.25, a site of 66 against 33 gives the building 0.75 * 66 / 33 = 1.5, and a site of 11 gets
    // 0.75 * 33 / 11 = 2.25. Cuts above 1 are therefore expected here.
    const Case cases[] = {
        {false, false, 0, 0.25f, 33, {}, {0.25f}},
        {true, false, 0, 0.25f, 33, {}, {1.0f - 0.25f - 0.0001f}},
        {true, false, 0, 0.0f, 33, {}, {1.0f - 0.0001f}},  // never quite whole
        {false, true, 66, 0.5f, 33, {0.25f}, {0.5f}},      // taller site: the site cut by 33 / 66
        {false, true, 11, 0.5f, 33, {0.5f}, {1.0f / 6.0f}},
        {true, true, 66, 0.25f, 33, {0.75f}, {1.5f}},
        {true, true, 11, 0.25f, 33, {2.25f}, {0.75f}},
        {false, true, 0, 0.5f, 33, {0.5f}, {0.0f}},
        {true, true, 11, 0.5f, 0, {0.5f}, {0.5f}},         // a frame 0 high: the progress alone
        {false, true, 0, 0.5f, 0, {0.5f}, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.demolition << " " << c.two_sprites << " " << c.site_height);
        world_.params->buildings[fakes::kBar].has_construction_sprite = c.two_sprites;
        Building& bar = world_.Make("bar");
        bar.burn = false;
        // Set on the instance after Make, since this is where the drawing reads the frame's
        // height.
        Fake(bar.sprite).animations[0].height = c.main_height;
        if (c.two_sprites) {
            Fake(bar.construction_sprite).animations[0].height = c.site_height;
        }
        (c.demolition ? construction_.fake.demolish_jobs : construction_.fake.build_jobs).insert(bar.id);
        // Jobs and progress are looked up by the building's id, so entries left by earlier cases
        // do not affect this one.
        construction_.fake.progress[bar.id] = c.progress;
        Drawing().calls.clear();
        bar.Draw();
        if (c.two_sprites) {
            EXPECT_EQ(Cuts("bar_site").size(), 1u);
            // Bounded by both sizes, so a missing cut fails the check above instead of reading
            // past the end.
            for (std::size_t i = 0; i < c.site_cuts.size() && i < Cuts("bar_site").size(); ++i) {
                EXPECT_FLOAT_EQ(Cuts("bar_site")[i], c.site_cuts[i]);
            }
            ASSERT_EQ(Drawing().Of("cut").size(), 2u);
            EXPECT_FALSE(Drawing().Of("cut")[0].preview);  // the site first, then the building as a preview
            EXPECT_TRUE(Drawing().Of("cut")[1].preview);
        }
        ASSERT_EQ(Cuts("bar_sprite").size(), c.building_cuts.size());
        for (std::size_t i = 0; i < c.building_cuts.size(); ++i) {
            EXPECT_FLOAT_EQ(Cuts("bar_sprite")[i], c.building_cuts[i]);
        }
        EXPECT_TRUE(Drawing().Of("stamp").empty());
    }
}

// The night from 19.5 to 5.5 runs past midnight. The light map is rebuilt on the Draw in which the
// day time reaches either end of it, and an open building shows lit windows in place of its shadow
// in between.
TEST_F(BuildingDrawingTest, LightsShadowAndTheRebuildAtLightsOn) {
    Building& bar = world_.Make("bar");
    bar.burn = false;
    bar.open_status = kOpen;
    bar.lights_on = 19.5f;
    bar.lights_off = 5.5f;
    bar.shadow_offset = AddAnimation(bar.sprite, "shadow", 40, 20);
    bar.light_map_offset = AddAnimation(bar.sprite, "lightmap", 50, 30, -25, -30);
    // Draws once with the day time having moved from before to now. The records are cleared first,
    // so the checks after each call see that one Draw alone.
    const auto at = [&](float before, float now) {
        world_.record->clock.last_day_time = before;
        world_.clock.day_time = now;
        Drawing().calls.clear();
        Fake(bar.sprite).draws = 0;
        bar.Draw();
    };
    at(12.0f, 12.1f);  // day: the shadow
    // The shadow is the one direct draw of the instance. The current animation is 0 again
    // afterwards, so the shadow's frame does not leak into the next draw.
    EXPECT_EQ(Fake(bar.sprite).draws, 1);
    EXPECT_EQ(bar.sprite->CurrentAnimation(), 0);
    EXPECT_TRUE(Drawing().Of("rebuild").empty());
    at(19.4f, 19.5f);  // lights on: one rebuild, and the windows lit
    EXPECT_EQ(Drawing().Of("rebuild").size(), 1u);
    EXPECT_EQ(Drawing().Of("decode").size(), 1u);
    EXPECT_EQ(Fake(bar.sprite).draws, 0);
    // 19.5 was already reached in the step before, so there is no second rebuild.
    at(19.5f, 19.6f);
    EXPECT_TRUE(Drawing().Of("rebuild").empty());
    at(5.4f, 5.5f);  // lights off reached (5.5 still counts as night)
    EXPECT_EQ(Drawing().Of("rebuild").size(), 1u);
    bar.open_status = kClosed;
    at(23.0f, 23.1f);  // a closed building shows its shadow by night
    EXPECT_EQ(Fake(bar.sprite).draws, 1);
    EXPECT_TRUE(Drawing().Of("decode").empty());
    // With light effects off, even the daytime shadow is left out.
    Drawing().light_effects = false;
    at(12.0f, 12.1f);
    EXPECT_EQ(Fake(bar.sprite).draws, 0);
}

// LightMask leaves the building on its pick frame and goes through those earlier in the manager's
// list, making a copy for the lit one there.
TEST_F(BuildingDrawingTest, ALitBuildingBehindHidesTheLightsOfTheOnesBefore) {
    world_.clock.day_time = 22.0f;
    Building& front = world_.Make("bar", 10, 10);
    Building& behind = world_.Make("bar", 10, 12);
    // Both get the same hours, which 22.0 falls into, and frames of 100 by 100, large enough to
    // overlap from two cells apart.
    for (Building* b : {&front, &behind}) {
        b->open_status = kOpen;
        b->lights_on = 19.5f;
        b->lights_off = 5.5f;
        b->light_map_offset = AddAnimation(b->sprite, "lightmap", 100, 100);
        b->pick_offset = AddAnimation(b->sprite, "pick", 100, 100);
    }
    // Read back from the manager's list rather than taken from front and behind, because the place
    // in that list decides which building comes before the other.
    const auto& buildings = world_.objects.manager->buildings();
    Building& first = *AsBuilding(buildings[0]);
    Building& second = *AsBuilding(buildings[1]);
    first.LightMask(Drawing().LightMap());
    EXPECT_TRUE(Drawing().Of("copy").empty());  // nothing before the first
    EXPECT_EQ(first.sprite->CurrentAnimation(), first.pick_offset);  // its own stays on the pick frame
    // The call above left this building on its pick frame. Without the reset, the later check that
    // its frame is put back to 0 would start from the wrong frame.
    first.sprite->SetCurrentAnimation(0);
    second.LightMask(Drawing().LightMap());
    ASSERT_EQ(Drawing().Of("copy").size(), 1u);
    const Call copy = Drawing().Of("copy")[0];
    EXPECT_EQ(copy.sprite, "bar_sprite");
    EXPECT_LE(copy.overlap.left, copy.overlap.right);
    // The width of the frames added above, not that of the sprite's first animation.
    EXPECT_EQ(copy.rect.right - copy.rect.left, 100);
    EXPECT_EQ(first.sprite->CurrentAnimation(), 0);  // put back
    EXPECT_EQ(second.sprite->CurrentAnimation(), second.pick_offset);
    // Lights out before: nothing to hide.
    first.open_status = kClosed;
    Drawing().calls.clear();
    second.LightMask(Drawing().LightMap());
    EXPECT_TRUE(Drawing().Of("copy").empty());
}

// While the building is open, Draw stores the game time in anim_time. Once it is closed that value
// stands still and unflagged animations keep using it, while flagged ones follow the game time.
TEST_F(BuildingDrawingTest, AnimationsFollowTheOpenClockUnlessFlagged) {
    content::BuildingDefinition& def = world_.params->buildings[fakes::kBar];
    def.animation_count = 2;
    def.animations[0].sprite = "bar_sign";
    def.animations[0].x = {5, 6, 7, 8};
    def.animations[0].y = {-5, -6, -7, -8};
    def.animations[1].sprite = "bar_lamp";
    def.animations[1].flag = true;
    Building& bar = world_.Make("bar");
    bar.burn = false;
    world_.clock.game_time = 100.0f;
    bar.open_status = kOpen;
    bar.Draw();
    EXPECT_FLOAT_EQ(bar.anim_time, 100.0f);
    bar.open_status = kClosed;
    // 30 seconds pass while closed, so a frozen clock (100) and a running one (130) can be told
    // apart.
    world_.clock.game_time = 130.0f;
    Drawing().calls.clear();
    bar.Draw();
    const std::vector<Call> screen = Drawing().Of("screen");
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[0].sprite, "bar_sign");
    EXPECT_FLOAT_EQ(screen[0].value, 100.0f);  // frozen
    EXPECT_EQ(screen[1].sprite, "bar_lamp");
    EXPECT_FLOAT_EQ(screen[1].value, 130.0f);  // runs on the game time
    // The offset of rotation 0 plus the first frame's x offset (the fake's -31).
    const object::ScreenPoint s = world_.objects.map_view.WorldToScreen(bar.pos);
    EXPECT_EQ(screen[0].at.x, s.x + 5 - 31);
    // Only the definition's -5 moves it vertically; the frame's own offset goes into x alone.
    EXPECT_EQ(screen[0].at.y, s.y - 5);
}

// The flies need more than 20 visits: 20 gives none and 21 does. At 25 there is still no smoke, at
// 31 there is, and it is created before the flies.
TEST_F(BuildingDrawingTest, DirtyToiletsAndBrokenBuildingsSmoke) {
    world_.params->buildings[fakes::kBar].behavior = behaviours::kToilet;
    const struct {
        std::int32_t visits;
        std::vector<std::string> effects;
    } cases[] = {{20, {}}, {21, {"fly"}}, {25, {"fly"}}, {31, {"test_smoke", "fly"}}};
    for (const auto& c : cases) {
        Building& toilet = world_.Make("bar");
        toilet.burn = false;
        toilet.visits_since_cleaned = c.visits;
        // Cleared after Make, so that only sprites created by Draw are listed.
        world_.objects.sprite_bank.created.clear();
        toilet.Draw();
        EXPECT_EQ(world_.objects.sprite_bank.created, c.effects) << c.visits;
    }
    Building& broken = world_.Make("bar");
    broken.burn = false;
    broken.repair_state = Building::kBroken;
    broken.top_world_pos = {100.0f, 100.0f, 0.0f};
    Drawing().calls.clear();
    broken.Draw();
    ASSERT_EQ(Drawing().Of("screen").size(), 1u);
    const Call smoke = Drawing().Of("screen")[0];
    EXPECT_EQ(smoke.sprite, "smoke");
    const object::ScreenPoint top = world_.objects.map_view.WorldToScreen(broken.top_world_pos);
    EXPECT_EQ(smoke.at.x, top.x - 31);
    EXPECT_EQ(smoke.at.y, top.y - 33);
    // Works out at 65535 - 528 = 65007.
    EXPECT_EQ(smoke.depth, 65535 - 16 * 33);
    // The building is still broken, yet a demolition job is enough to stop the smoke.
    construction_.fake.demolish_jobs.insert(broken.id);
    Drawing().calls.clear();
    broken.Draw();
    EXPECT_TRUE(Drawing().Of("screen").empty());
}

// Being closed for power decides first, whatever the repair state; the spanner shows only without
// it.
TEST_F(BuildingDrawingTest, TheShortageIconWinsOverTheSpanner) {
    Building& bar = world_.Make("bar");
    bar.top_world_pos = {64.0f, 32.0f, 0.0f};
    Drawing().zoom_scale = 0.5f;
    const struct {
        bool shed;
        std::int32_t repair_state;
        const char* icon;
    } cases[] = {{false, 0, nullptr}, {false, 3, "UI3_fb_spanner"}, {true, 3, "UI3_fb_shortage"},
                 {true, 0, "UI3_fb_shortage"}};
    // One building serves all the cases, so both fields are set each time.
    for (const auto& c : cases) {
        bar.closed_for_power = c.shed;
        bar.repair_state = c.repair_state;
        Drawing().calls.clear();
        bar.DrawOverlay();
        const std::vector<Call> drawn = Drawing().Of("screen");
        if (c.icon == nullptr) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].sprite, c.icon);
        const object::ScreenPoint s = world_.objects.map_view.WorldToScreen(bar.top_world_pos);
        // The point is scaled and cut to a whole number first, and the icon's offset is then taken
        // off unscaled. For s.x = 101 that gives 50 - 31 = 19; scaling after the subtraction would
        // give 35.
        EXPECT_EQ(drawn[0].at.x, static_cast<std::int32_t>(static_cast<float>(s.x) * 0.5f) - 31);
        EXPECT_EQ(drawn[0].at.y, static_cast<std::int32_t>(static_cast<float>(s.y) * 0.5f) - 66);
        EXPECT_EQ(drawn[0].depth, 0);
    }
    // The last case left the power shortage on, so the missing icon is due to the demolition job
    // alone.
    construction_.fake.demolish_jobs.insert(bar.id);
    Drawing().calls.clear();
    bar.DrawOverlay();
    EXPECT_TRUE(Drawing().Of("screen").empty());
}

TEST_F(BuildingDrawingTest, ScreenRectangleExtentsAndOverlayOffset) {
    Building& bar = world_.Make("bar");
    Fake(bar.sprite).animations[0].offset_y = -7;
    // Half of -7 by integer division; a right shift would give -4.
    EXPECT_EQ(bar.GetOverlayYOffset(), -3);  // toward zero
    const object::ScreenPoint s = world_.objects.map_view.WorldToScreen(bar.pos);
    const object::ScreenPoint o = world_.objects.map_view.ScrollOffset();
    const auto rect = bar.GetScreenRect();
    EXPECT_EQ(rect[0], o.x + s.x - 31);
    // The top does not follow the offset_y set above. With the height of 33, the rectangle reaches
    // from 32 above the position's screen point to 1 below it.
    EXPECT_EQ(rect[1], o.y + s.y - 32);
    EXPECT_EQ(rect[2] - rect[0], 62);
    EXPECT_EQ(rect[3] - rect[1], 33);
    // GetScreenRect also stores its result in the building.
    EXPECT_EQ(bar.screen_rect, rect);
    // Extents are counted in cells, with one added on the right and at the bottom so that the
    // last, partly covered cell is included. With cells of 16, a left edge of 38 gives 2 and a
    // right edge of 100 gives 100 / 16 + 1 = 7.
    Drawing().cell_size = 16;
    bar.UpdateScreenExtents(bar.pos);
    EXPECT_EQ(bar.screen_extents[0], rect[0] / 16);
    EXPECT_EQ(bar.screen_extents[2], rect[2] / 16 + 1);
    EXPECT_EQ(bar.screen_extents[3], rect[3] / 16 + 1);
}

// What a block rebuild of the island cache stamps back for a building: its
// screen rectangle, its jobs, position, footprint sides by the rotation (as
// its own stamp takes them) and its instance.
TEST_F(BuildingDrawingTest, TheGroundSceneOfABlockRebuild) {
    Building& bar = world_.Make("bar");  // a 2 x 3 footprint
    bar.SetPositionXYZ(700.0f, 900.0f, 0.0f);
    const object::BuildingServices* answers = object::GetBuildingServices();
    // Must stop the test here, since the pointer is used in the next line.
    ASSERT_NE(answers, nullptr);
    std::optional<object::GroundScene> scene = answers->GroundSceneOf(bar);
    ASSERT_TRUE(scene.has_value());
    const auto rect = bar.GetScreenRect();
    EXPECT_EQ(scene->screen_rect, (object::ScreenRect{rect[0], rect[1], rect[2], rect[3]}));
    EXPECT_EQ(scene->position, bar.pos);
    EXPECT_EQ(scene->instance, bar.sprite);
    EXPECT_FALSE(scene->has_build_job);
    EXPECT_FALSE(scene->has_demolition_job);
    EXPECT_EQ(std::pair(scene->footprint_a, scene->footprint_b), std::pair(2, 3));
    // Direction 1 turns the building by a quarter, so the sides 2 and 3 change places.
    Drawing().directions[bar.sprite] = 1;
    construction_.fake.build_jobs.insert(bar.id);
    // A scene is a snapshot: the one taken earlier does not pick up the new direction or job, so
    // it is asked for again.
    scene = answers->GroundSceneOf(bar);
    ASSERT_TRUE(scene.has_value());
    EXPECT_EQ(std::pair(scene->footprint_a, scene->footprint_b), std::pair(3, 2));
    EXPECT_TRUE(scene->has_build_job);
    construction_.fake.build_jobs.clear();
    construction_.fake.demolish_jobs.insert(bar.id);
    EXPECT_TRUE(answers->GroundSceneOf(bar)->has_demolition_job);
    // An object that is not a building gives an empty answer instead of a scene with default
    // values.
    EXPECT_FALSE(answers->GroundSceneOf(world_.MakeObject(5, "table")).has_value());
}

}  // namespace
}  // namespace tdm::building
