// The guests' drawing, palettes and selection: what a guest draws in each
// situation against a recording renderer, the stat bar of every mode, the
// colour variants against a python3 reading of them over the fixture pack's
// sprites, the selection's levels, dialogs, camera and keylines, the broken
// invariants, and the four drawing drivers with the selection self-test
// against their golden.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/GuestDefinition.h"
#include "content/sprites/SpriteDocument.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestDrawingServices.h"
#include "guest/GuestDrivers.h"
#include "guest/GuestScript.h"
#include "guest/fakes/GuestFakes.h"
#include "object/FatalExpectations.h"
#include "object/Manager.h"
#include "object/fakes/FakeMapView.h"
#include "object/fakes/FakePersonDrawing.h"
#include "platform/InvariantHook.h"
#include "support/TestSupport.h"
#include "world/support/LogLines.h"

namespace tdm::guest {
namespace {

using object::fakes::FakeSpriteInstance;

// The cast is unchecked, so it holds only for instances that came from the test's sprite bank; a
// null instance must not reach it, because the result is dereferenced.
FakeSpriteInstance& Fake(object::SpriteInstance* instance) { return *static_cast<FakeSpriteInstance*>(instance); }

// The fixture pack's sprite documents, read once: palette counts, the first
// animation's directions and size.
const content::SpriteDocument* PackSprite(const std::string& name) {
    // The map lives for the whole test process, so each document is read from disk once and shared
    // by the tests. Its nodes do not move when more names are added, which keeps earlier returned
    // pointers valid.
    static std::map<std::string, content::SpriteDocument> documents;
    auto found = documents.find(name);
    if (found == documents.end()) {
        content::SpriteDocument document;
        std::string error;
        // A failed read is not remembered: the caller gets null, and the next request for the same
        // name tries the file again.
        if (!content::ReadSpriteDocument(fakes::FixturePack() / "sprites", name, false, document, error, false)) {
            return nullptr;
        }
        found = documents.emplace(name, std::move(document)).first;
    }
    return &found->second;
}

// Instances of the pack's sprites take its palettes, directions and size.
void FromPack(FakeSpriteInstance& instance) {
    // A name without a document, or a document without animations, leaves the instance with the
    // values it already had. The colour test relies on this for its two lower-case names.
    const content::SpriteDocument* document = PackSprite(instance.name);
    if (document == nullptr || document->animations.empty()) {
        return;
    }
    const content::SpriteDocumentAnimation& first = document->animations.front();
    instance.palettes = document->palette_count;
    instance.directions = first.directions;
    // Every frame gets the same draw offset (-6, -20), so the expected anchor does not depend on
    // which frame is showing.
    instance.animations = {{first.name, first.width, first.height,
                            std::vector<std::pair<std::int16_t, std::int16_t>>(first.frames, {-6, -20})}};
}

// Gives the guest a type of the test's own for its scope, then its own back
// (its destruction counts it out of the census by its own type).
class ScopedType {
public:
    // The old type is saved in the initialiser list, before the body overwrites link0. The given
    // type must outlive its use by the guest, so declare it before this object.
    ScopedType(Guest& guest, const void* type) : guest_(guest), saved_(guest.link0) {
        guest.link0 = type;
    }
    ~ScopedType() { guest_.link0 = saved_; }
    ScopedType(const ScopedType&) = delete;
    ScopedType& operator=(const ScopedType&) = delete;

private:
    Guest& guest_;
    const void* saved_;
};

// A guest at (400, 300, 0) of the drawing tests with every service above it
// faked: renderer and camera, GUI, map view and marker bracket.
class GuestDrawingTest : public ::testing::Test {
public:
    // The bracket writes into the same recorder as the renderer, so one Take can show the order of
    // marker, bar and icon. The reference is valid here because drawing is declared, and so
    // constructed, before bracket.
    GuestDrawingTest() : bracket(drawing) {
        // The hook must be in place before MakeGuest asks the bank for an instance, or the sprites
        // would lack the pack's palettes, directions and size.
        world.bank.prepare = &FromPack;
        drawing.packing = object::fakes::FakePersonDrawing::Colours::kIndexed;
        drawing.sprite_draws = &world.bank.draw_log;
        // This is the 10 that stands after the position in every expected body and world line.
        world.world.clock.game_time = 10.0f;
    }

    // The world makes the guest without a body sprite and the body is added here. The mood icon
    // comes with the guest, which is why the overlay cases can show one without setting it up.
    Guest& MakeGuest(const char* body = "Surf_bloke") {
        Guest& guest = world.Make("m025", false);
        guest.sprite = world.bank.NewInstance(body);
        guest.pos = {400.0f, 300.0f, 0.0f};
        // The anchor: (400, 150) projected, -6 draw offset, marked pixel (5, 7).
        Fake(guest.sprite).marked_pixel = object::ScreenPoint{5, 7};
        return guest;
    }

    fakes::GuestTestWorld world;
    object::fakes::FakePersonDrawing drawing;
    object::fakes::FakePersonGui gui;
    object::fakes::FakeMarkerBracket bracket;
    object::fakes::FakeMapView view;
};

// Anchor (399, 157): with z = 1, G = 25, L = 374, the bar at y 207.
TEST_F(GuestDrawingTest, WhatAGuestDrawsInEachSituation) {
    // Each case is a set-up step, the call to make and the complete list of recorded lines. An
    // empty list is a real expectation: nothing may be drawn at all.
    struct Case {
        const char* what;
        std::function<void(Guest&, GuestDrawingTest&)> set_up;
        bool overlay;  // DrawOverlay, else Draw
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"sunburn -0.5 gives tone 1.5", [](Guest& g, auto&) { g.sunburn = -0.5f; g.food_ill = 0.25f; }, false,
         {"body Surf_bloke 400 300 0 10 s 1.5 t 0.25 flag 0"}},
        {"36 hours after arrival, no sunburn: tone 0.5; topless",
         [](Guest& g, auto& t) {
             // Day 3 at 06:00 less day 1 at 18:00 is a day and a half, the 36 hours of the case.
             // Sunburn stays at its start value so that the tone comes from the length of stay
             // alone.
             t.world.world.game_day = 3;
             t.world.world.clock.day_time = 6.0f;
             g.day_arrived = 1;
             g.time_arrived = 18.0f;
             g.topless = true;
         },
         false, {"body Surf_bloke 400 300 0 10 s 0.5 t 0 flag 1"}},
        {"the topless view draws every guest topless",
         [](Guest&, auto&) { game::GameContext::Get().view.flags[1] = 1; }, false,
         {"body Surf_bloke 400 300 0 10 s 0 t 0 flag 1"}},
        {"inside a building nothing is drawn",
         [](Guest& g, auto& t) {
             // The carried sprite is there to show that the building hides it together with the
             // body, not the body alone.
             g.inside_building = true;
             g.attached = t.world.bank.NewInstance("LUGGAGE");
         },
         false, {}},
        {"inside a building the overlay still draws",
         [](Guest& g, auto&) {
             g.inside_building = true;
             g.select_level = 1;
             g.happiness = 0.5f;
         },
         true, {"bracket 399 157 smiley UI3_hud_smile frame 2"}},
        {"the carried sprite first, facing as the body within its directions, less the offsets",
         [](Guest& g, auto& t) {
             // The offsets are subtracted, so negative ones move the sprite right and down: 400 +
             // 7 = 407 and 300 + 13 = 313. The body faces 6, which a sprite of one direction
             // cannot show, so it faces 0.
             g.attached = t.world.bank.NewInstance("UI3_thoughtbubble");  // one direction
             Fake(g.sprite).facing = 6;
             g.attached_offset_x = -7;
             g.attached_offset_y = -13;
         },
         false, {"world UI3_thoughtbubble 407 313 0 10 facing 0", "body Surf_bloke 400 300 0 10 s 0 t 0 flag 0"}},
        {"a carried sprite of eight directions takes the body's",
         [](Guest& g, auto& t) {
             // Positive offsets move it the other way: 400 - 20 = 380 and 300 - 5 = 295. With
             // eight directions, facing 6 is in range and passes through unchanged.
             g.attached = t.world.bank.NewInstance("Beach_ball");
             Fake(g.sprite).facing = 6;
             g.attached_offset_x = 20;
             g.attached_offset_y = 5;
         },
         false, {"world Beach_ball 380 295 0 10 facing 6", "body Surf_bloke 400 300 0 10 s 0 t 0 flag 0"}},
        {"smiley at happiness 0", [](Guest& g, auto&) { g.select_level = 2; g.happiness = 0.0f; }, true,
         {"bracket 399 157 smiley UI3_hud_smile frame 0"}},
        {"smiley at 0.79", [](Guest& g, auto&) { g.select_level = 2; g.happiness = 0.79f; }, true,
         {"bracket 399 157 smiley UI3_hud_smile frame 3"}},
        {"smiley at 0.8", [](Guest& g, auto&) { g.select_level = 2; g.happiness = 0.8f; }, true,
         {"bracket 399 157 smiley UI3_hud_smile frame 4"}},
        {"smiley at 1.0", [](Guest& g, auto&) { g.select_level = 1; g.happiness = 1.0f; }, true,
         {"bracket 399 157 smiley UI3_hud_smile frame 4"}},
        {"no marker at levels 0 and 3", [](Guest& g, auto&) { g.select_level = 3; }, true, {}},
        {"mode 1: happiness 0.25 is 8 px of (255,100,0) and 27 of the bar's end",
         [](Guest& g, auto& t) {
             // The whole bar is 35 px wide and the filled part is cut down to whole pixels: 0.25 *
             // 35 = 8.75 gives 8, and the remaining 27 take the end colour. Below one half, red
             // stays at 255 and green is 400 times the value, here 100.
             t.gui.bar_switch = true;
             t.gui.bar_mode = 1;
             g.happiness = 0.25f;
         },
         true, {"rect 374 207 8 4 (255,100,0)", "rect 382 207 27 4 (220,232,255)"}},
        {"mode 9: food illness 0.25 is 8 px of (127,200,0)",
         [](Guest& g, auto& t) {
             // Illness is bad, so the colour is taken from 1 - 0.25 = 0.75 while the width still
             // shows 0.25. Above one half, green stays at 200 and red is 510 * (1 - 0.75) = 127.5,
             // cut to 127.
             t.gui.bar_switch = true;
             t.gui.bar_mode = 9;
             g.food_ill = 0.25f;
         },
         true, {"rect 374 207 8 4 (127,200,0)", "rect 382 207 27 4 (220,232,255)"}},
        {"a value of 0 still draws 1 px",
         [](Guest& g, auto& t) {
             // The filled part has a lower limit of 1 px, and the rest shrinks to 34 so that the
             // two still add up to 35.
             t.gui.bar_switch = true;
             t.gui.bar_mode = 1;
             g.happiness = 0.0f;
         },
         true, {"rect 374 207 1 4 (255,0,0)", "rect 375 207 34 4 (220,232,255)"}},
        {"mode 3 shows the smiley instead of a bar",
         [](Guest& g, auto& t) {
             // The smiley frames fit five equal steps of happiness, cut down and held at the last:
             // 0.5 * 5 = 2.5 gives 2, 0.79 gives 3, and both 0.8 and 1.0 give 4.
             t.gui.bar_switch = true;
             t.gui.bar_mode = 3;
             g.happiness = 0.5f;
         },
         true, {"screen UI3_hud_smile 378 136 65535 999999 frame 2"}},
        {"scale 2: the geometry scales, the bar does not",
         [](Guest& g, auto& t) {
             // The anchor and the margins double: 2 * 399 - 50 = 748 across and 2 * 157 + 100 =
             // 414 down. The bar keeps its 35 by 4 px, split as 26 and 9 for 0.75.
             t.drawing.scale = 2.0f;
             t.gui.bar_switch = true;
             t.gui.bar_mode = 1;
             g.happiness = 0.75f;
         },
         true, {"rect 748 414 26 4 (127,200,0)", "rect 774 414 9 4 (220,232,255)"}},
        {"the bar switch off shows no bar", [](Guest&, auto& t) { t.gui.bar_mode = 1; }, true, {}},
        {"the mood icon above the figure while its time runs", [](Guest& g, auto&) { g.mood_icon_time = 1.0f; },
         true, {"screen UI3_thoughtbubble 374 137 65535 999999 frame 0"}},
        {"marker, bar and mood icon in that order",
         [](Guest& g, auto& t) {
             // All three parts are switched on at once because the recorded order is the drawing
             // order, and later parts cover earlier ones. At exactly one half both colour channels
             // are full, (255,200,0), and 17.5 px is cut to 17.
             t.gui.bar_switch = true;
             t.gui.bar_mode = 10;
             g.opinion[kPrice] = 0.5f;
             g.select_level = 2;
             g.happiness = 0.5f;
             g.mood_icon_time = 0.5f;
         },
         true,
         {"bracket 399 157 smiley UI3_hud_smile frame 2", "rect 374 207 17 4 (255,200,0)",
          "rect 391 207 18 4 (220,232,255)", "screen UI3_thoughtbubble 374 137 65535 999999 frame 0"}},
        {"state 43 draws no overlay",
         [](Guest& g, auto&) {
             g.state = 43;
             g.select_level = 2;
             g.mood_icon_time = 1.0f;
         },
         true, {}},
        {"state 41 with action 14 draws no overlay",
         [](Guest& g, auto&) {
             // This pair differs from the next case in action_state alone, so together they prove
             // that state 41 by itself does not hide the overlay.
             g.state = 41;
             g.action_state = 14;
             g.select_level = 2;
         },
         true, {}},
        {"state 41 with another action does",
         [](Guest& g, auto&) {
             g.state = 41;
             g.action_state = 13;
             g.select_level = 2;
             g.happiness = 0.5f;
         },
         true, {"bracket 399 157 smiley UI3_hud_smile frame 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change the shared recorder, GUI, clock and game context, so each starts by
        // putting back whatever an earlier one may have set. A new case that changes something
        // else must add its reset here.
        game::GameContext::Get().view.flags[1] = 0;
        drawing.scale = 1.0f;
        gui.bar_switch = false;
        gui.bar_mode = 0;
        world.world.game_day = 0;
        world.world.clock.day_time = 0.0f;
        Guest& guest = MakeGuest();
        c.set_up(guest, *this);
        // Throws away anything recorded while the guest was being made and set up, so the
        // comparison sees the one draw call.
        drawing.Take();
        if (c.overlay) {
            guest.DrawOverlay();
        } else {
            guest.Draw();
        }
        EXPECT_EQ(drawing.Take(), c.calls);
        // Destroying the guest ends the case with no object left over that could influence the
        // next one.
        world.objects->DestroyObject(guest.id);
    }
    // The view flags belong to the global game context, not to this fixture, so the last case's
    // value would otherwise reach other tests.
    game::GameContext::Get().view.flags[1] = 0;
}

TEST_F(GuestDrawingTest, EachBarModeShowsItsValueWithItsGoodEnd) {
    // A value of its own for every field: the width tells which one a mode read.
    Guest& guest = MakeGuest();
    // The values are multiples of 1/16, which floats hold exactly, and no two of them give the
    // same width on a 35 px bar. A mode that read the wrong field would therefore show the wrong
    // number of pixels.
    guest.happiness = 0.125f;
    // Sunburn is negative here and mode 5 shows its size: 0.625 * 35 = 21.875 gives 21 px.
    guest.sunburn = -0.625f;
    guest.desires[kPills] = 0.1875f;
    guest.drunk = 0.9375f;
    guest.desires[kRelief] = 0.3125f;
    guest.food_ill = 0.4375f;
    // beauty, crowding, attractiveness, price, variety, cleanliness, safety
    const float opinions[] = {0.5625f, 0.6875f, 0.8125f, 0.375f, 0.0625f, 0.25f, 0.875f};
    for (std::size_t k = 0; k < kOpinionCount; ++k) {
        guest.opinion[k] = opinions[k];
    }
    struct Row {
        std::int32_t mode;
        const char* first;
    };
    // In modes 5 to 9 a high value is bad and the colour is taken from one minus the value; in
    // mode 1 and modes 10 to 16 a high value is good. Mode 7, drunk 0.9375, fills 32 px, but its
    // colour comes from 0.0625: green is 400 * 0.0625 = 25. Mode 11, safety 0.875, fills 30 px
    // with red 510 * 0.125, cut to 63.
    const Row rows[] = {
        {1, "rect 374 207 4 4 (255,50,0)"},    {5, "rect 374 207 21 4 (255,150,0)"},
        {6, "rect 374 207 6 4 (95,200,0)"},    {7, "rect 374 207 32 4 (255,25,0)"},
        {8, "rect 374 207 10 4 (159,200,0)"},  {9, "rect 374 207 15 4 (223,200,0)"},
        {10, "rect 374 207 13 4 (255,150,0)"}, {11, "rect 374 207 30 4 (63,200,0)"},
        {12, "rect 374 207 24 4 (159,200,0)"}, {13, "rect 374 207 19 4 (223,200,0)"},
        {14, "rect 374 207 8 4 (255,100,0)"},  {15, "rect 374 207 28 4 (95,200,0)"},
        {16, "rect 374 207 2 4 (255,25,0)"},
    };
    for (const Row& row : rows) {
        gui.bar_mode = row.mode;
        drawing.Take();
        // The bar is called directly with the anchor, so no projection takes part, and the test
        // sets the mode but not the switch that DrawOverlay obeys.
        guest.DrawStatBar(399, 157);
        const std::vector<std::string> calls = drawing.Take();
        // This has to stop the test on a mismatch, since the next line reads the first element.
        ASSERT_EQ(calls.size(), 2u) << row.mode;
        EXPECT_EQ(calls[0], row.first) << "mode " << row.mode;
    }
    // Every mode without a value shows the smiley (happiness 0.125: frame 0).
    for (const std::int32_t mode : {-1, 0, 2, 3, 4, 17, 19, 1000}) {
        // The list takes in values below, between and beyond the modes that have a bar, so an
        // unknown mode falls back to the smiley instead of failing.
        gui.bar_mode = mode;
        guest.DrawStatBar(399, 157);
        EXPECT_THAT(drawing.Take(), ::testing::ElementsAre("screen UI3_hud_smile 378 136 65535 999999 frame 0"))
            << mode;
    }
}

TEST_F(GuestDrawingTest, HeadlessNothingIsDrawnAndNothingBreaks) {
    Guest& guest = MakeGuest();
    guest.select_level = 2;
    guest.mood_icon_time = 1.0f;
    gui.bar_switch = true;
    gui.bar_mode = 1;
    object::SetMapViewServices(nullptr);  // no projection: no overlay at all
    guest.DrawOverlay();
    EXPECT_TRUE(drawing.Take().empty());
    // The projection must be back before the second call, or that call would return with nothing
    // drawn and prove nothing about the missing bracket and renderer.
    object::SetMapViewServices(&view);
    object::SetMarkerBracket(nullptr);  // no staff: no bracket, the rest still draws
    object::SetPersonDrawing(nullptr);  // no renderer: no bar (the sprites draw where the bank has instances)
    guest.DrawOverlay();
    // The services are global pointers, so both are put back before the test ends. The mood icon
    // expected below stands where it does at scale 1, so a missing renderer counts as scale 1.
    object::SetPersonDrawing(&drawing);
    object::SetMarkerBracket(&bracket);
    EXPECT_THAT(drawing.Take(), ::testing::ElementsAre("screen UI3_thoughtbubble 374 137 65535 999999 frame 0"));
}

// --- Colour variants ---

constexpr const char* kBodies[] = {"Pale_bloke", "Surf_bloke", "Beach_babe", "FAT_BLOKE", "fat_bloke"};
// The script is told the sprite folder, the seed and the count, but not the names. The order of
// both tables and the index sums below must therefore agree with its own, or the two outputs part.
constexpr const char* kCarried[] = {"", "LUGGAGE", "Beach_ball", "Pale_bloke", "luggage"};

// Runs the guest code and an independent script from the same seed and compares their outputs byte
// for byte. One extra or missing random draw in either shifts every later case, so the test checks
// the number and order of draws as well as the results.
TEST_F(GuestDrawingTest, ColourVariantsMatchThePythonReading) {
    // Case i: gender i % 2, colour (i / 2) % 2, body kBodies[(i / 4) % 5],
    // carried kCarried[(i / 20) % 5] (none for ""); "fat_bloke" and
    // "luggage" have no document and take 40 and 9 palettes here.
    world.bank.prepare = [](FakeSpriteInstance& instance) {
        FromPack(instance);
        if (instance.name == "fat_bloke") {
            instance.palettes = 40;
        } else if (instance.name == "luggage") {
            instance.palettes = 9;
        }
    };
    ASSERT_NE(PackSprite("Surf_bloke"), nullptr) << "the fixture pack has no guest body sprites";
    constexpr std::uint32_t kSeed = 39937;
    constexpr int kCount = 10000;
    // Four copies of a real definition, indexed by gender and colour, so a case can change type by
    // moving a pointer. They are declared before the scope object, which puts the guest's own type
    // back while they still exist.
    content::GuestDefinition types[2][2];
    for (int gender = 0; gender < 2; ++gender) {
        for (int colour = 0; colour < 2; ++colour) {
            types[gender][colour] = world.Make("m025", false).Type();
            types[gender][colour].gender = gender;
            types[gender][colour].colour = static_cast<std::uint8_t>(colour);
        }
    }
    Guest& guest = MakeGuest();
    const ScopedType own_type(guest, guest.link0);
    // Seeding comes after all guests are made, so any random draws taken in making them cannot
    // shift the compared sequence.
    foundation::GameSrand(kSeed);
    std::ostringstream ours;
    for (int i = 0; i < kCount; ++i) {
        // The combinations repeat after 2 * 2 * 5 * 5 = 100 cases, so each is met 100 times with
        // different random values. Case 47, for example, is gender 1, colour 1, Surf_bloke
        // carrying Beach_ball.
        guest.link0 = &types[i % 2][(i / 2) % 2];
        // A new body instance for each case keeps the previous case's palette from being carried
        // over.
        world.bank.ReleaseInstance(guest.sprite);
        guest.sprite = world.bank.NewInstance(kBodies[(i / 4) % 5]);
        const char* carried = kCarried[(i / 20) % 5];
        guest.attached = *carried != '\0' ? world.bank.NewInstance(carried) : nullptr;
        // The body must be coloured first: luggage looks at the body's palette, and both calls
        // draw from the same random sequence.
        ASSERT_TRUE(guest.RandomisePallete());
        ASSERT_TRUE(guest.RandomiseAttachedPallete());
        // One line holds the case number, the body palette and the carried palette, with -1 for
        // nothing carried. The script's lines must match it down to the spaces and line ends.
        ours << i << ' ' << Fake(guest.sprite).palette << ' '
             << (guest.attached != nullptr ? Fake(guest.attached).palette : -1) << '\n';
        if (guest.attached != nullptr) {
            world.bank.ReleaseInstance(guest.attached);
            guest.attached = nullptr;
        }
    }
    const test::ScratchDirectory scratch("guest-palettes");
    const std::string out = (scratch.path() / "palettes.txt").string();
    const std::string command = std::string(TDM_PYTHON) + " " + TDM_GUEST_PALETTE_SCRIPT + " " +
                                (fakes::FixturePack() / "sprites").string() + " " + std::to_string(kSeed) + " " +
                                std::to_string(kCount) + " > " + out;
    // A script that cannot run fails here with its full command, instead of as a puzzling
    // difference from an empty file.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // On a mismatch, look at the first differing case; the later ones may differ just because the
    // random sequences have parted.
    EXPECT_EQ(ours.str(), test::ReadFileBytes(out));
}

TEST_F(GuestDrawingTest, ColourVariantEdges) {
    content::GuestDefinition female = world.Make("m025", false).Type();
    female.gender = 1;
    female.colour = 1;
    Guest& guest = MakeGuest("Beach_babe");
    const ScopedType own_type(guest, &female);
    // A female of a type with colour 1: 1, 11, 21 or 31, one draw each.
    std::set<std::int32_t> seen;
    // With four possible values, 200 tries make it practically certain that each turns up, so the
    // set can be compared exactly without fixing a seed.
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t before = foundation::GameRandCalls();
        guest.RandomisePallete();
        // The count of random calls is part of the contract, since an extra call would change
        // everything that is drawn from the shared sequence afterwards.
        EXPECT_EQ(foundation::GameRandCalls(), before + 1);
        seen.insert(Fake(guest.sprite).palette);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{1, 11, 21, 31}));
    // A fat male of colour 0: 2-8, 12-18, 22-28.
    content::GuestDefinition male = female;
    male.gender = 0;
    male.colour = 0;
    // The guest now points at a local that dies before the scope object does; the scope object
    // then restores the saved type without reading through this pointer.
    guest.link0 = &male;
    world.bank.ReleaseInstance(guest.sprite);
    guest.sprite = world.bank.NewInstance("FAT_BLOKE");
    seen.clear();
    for (int i = 0; i < 400; ++i) {
        guest.RandomisePallete();
        seen.insert(Fake(guest.sprite).palette);
    }
    std::set<std::int32_t> fat;
    // Three groups of ten with shades 2 to 8 give 21 values. Shades 0, 1 and 9 are missing from
    // each group and must not turn up.
    for (const int group : {0, 10, 20}) {
        for (int shade = 2; shade <= 8; ++shade) {
            fat.insert(group + shade);
        }
    }
    EXPECT_EQ(seen, fat);
    // Beyond the sprite's palettes: its last.
    world.bank.ReleaseInstance(guest.sprite);
    // This body has nine palettes, 0 to 8, so 8 is the highest value that can be set, whatever is
    // drawn.
    guest.sprite = world.bank.NewInstance("Surf_bloke");
    seen.clear();
    for (int i = 0; i < 400; ++i) {
        guest.RandomisePallete();
        seen.insert(Fake(guest.sprite).palette);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{2, 3, 4, 5, 6, 7, 8}));
    // Luggage of a guest on its body's last palette: the luggage's last; other
    // luggage never.
    guest.attached = world.bank.NewInstance("LUGGAGE");
    // Both sprites have nine palettes here, so 8 is the last of each. The guest's match with its
    // luggage is made on being last, and this single call needs no repeats.
    Fake(guest.sprite).palette = 8;
    guest.RandomiseAttachedPallete();
    EXPECT_EQ(Fake(guest.attached).palette, 8);
    // One below the body's last, the luggage draws among its palettes except its own last: 0 to 7
    // of nine. Palette 8 stays reserved for the matching pair above.
    Fake(guest.sprite).palette = 7;
    seen.clear();
    for (int i = 0; i < 200; ++i) {
        guest.RandomiseAttachedPallete();
        seen.insert(Fake(guest.attached).palette);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Without a carried sprite nothing happens and nothing is drawn.
    world.bank.ReleaseInstance(guest.attached);
    guest.attached = nullptr;
    // An empty hand still counts as success, and the unchanged call count shows that no random
    // value was used up.
    const std::uint64_t before = foundation::GameRandCalls();
    EXPECT_TRUE(guest.RandomiseAttachedPallete());
    EXPECT_EQ(foundation::GameRandCalls(), before);
}

TEST_F(GuestDrawingTest, TheScriptFunctionsReachTheColourVariants) {
    Guest& guest = MakeGuest("Beach_babe");
    // Checking the two hooks first gives a clear failure if the palette functions are not
    // connected, before the script numbers are tried.
    ASSERT_NE(PaletteCalls().randomise_pallete, nullptr);
    ASSERT_NE(PaletteCalls().randomise_attached_pallete, nullptr);
    guest.attached = world.bank.NewInstance("Beach_ball");
    // No palette is negative, so -1 serves as a mark: a value of 0 or more afterwards proves that
    // the function reached this sprite.
    Fake(guest.sprite).palette = -1;
    Fake(guest.attached).palette = -1;
    guest.CallFunction(7);   // RandomisePallete
    guest.CallFunction(20);  // RandomiseAttachedPallete
    EXPECT_GE(Fake(guest.sprite).palette, 0);
    EXPECT_GE(Fake(guest.attached).palette, 0);
}

// --- Selection ---

TEST_F(GuestDrawingTest, SelectionLevelsDialogsCameraAndKeylines) {
    // A case gives the level before, the two arguments and the keyline setting, then everything
    // that may change. In the GUI lines, @ stands for the guest's id, which is not known until the
    // guest is made.
    struct Case {
        const char* what;
        std::int32_t level;
        bool select;
        bool centre;
        bool keyline_setting;
        std::int32_t level_after;
        std::uint8_t keyline_after;  // the sprite's, from 7
        std::vector<std::string> gui_calls;
        std::vector<std::string> drawing_calls;
        bool other_cleared;  // the other selected guest
    };
    // Hovering lifts 0 to 1; selecting lifts 0 or 1 to 2 and clears the other guest; selecting
    // again drops 2 to 0 and closes the dialogs; level 3 is left alone. The camera moves just for
    // a direct step from 0 to 2 with centre set. With the setting off, each change of level
    // rewrites the keyline.
    const std::vector<Case> cases = {
        {"hover an unselected guest", 0, false, false, false, 1, 1, {}, {}, false},
        {"hover a hovered guest", 1, false, false, false, 1, 7, {}, {}, false},
        {"hovering a selected guest changes nothing", 2, false, true, false, 2, 7, {}, {}, false},
        {"select a hovered guest: the panel, no camera even with centre", 1, true, true, false, 2, 1,
         {"open GuestPanel @"}, {}, true},
        {"select an unselected guest with centre: the camera moves", 0, true, true, false, 2, 1,
         {"open GuestPanel @", "follow -1"}, {"camera 601 400", "stop-scroll"}, true},
        {"select an unselected guest without centre", 0, true, false, false, 2, 1, {"open GuestPanel @"}, {}, true},
        {"select a selected guest: its dialogs close", 2, true, false, false, 0, 0, {"close @"}, {}, false},
        {"select at another level: nothing", 3, true, true, false, 3, 7, {}, {}, false},
        {"keyline setting on: select leaves the keyline", 0, true, false, true, 2, 7, {"open GuestPanel @"}, {},
         true},
        {"keyline setting on: hover leaves it", 0, false, false, true, 1, 7, {}, {}, false},
        {"keyline setting on: deselect leaves it", 2, true, false, true, 0, 7, {"close @"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A second guest stays selected throughout, so every case also shows whether the other
        // selection is dropped or kept.
        Guest& other = MakeGuest();
        other.select_level = 2;
        Guest& guest = MakeGuest();
        // The fractions show rounding to the nearest whole number. The expected camera fits the
        // position less 400 and 300: 600.6 becomes 601, where cutting would give 600, and 400.4
        // becomes 400.
        guest.pos = {1000.6f, 700.4f, 0.0f};
        world.objects->SetKeylines(c.keyline_setting ? 1 : 0);
        // The mark 7 is a value that the selection does not write, so finding it afterwards means
        // the keyline was left untouched. It is set after SetKeylines, so nothing done there can
        // disturb it.
        Fake(guest.sprite).keyline = 7;
        guest.select_level = c.level;
        gui.calls.clear();
        drawing.Take();
        guest.OnSelect(c.select, c.centre);
        EXPECT_EQ(guest.select_level, c.level_after);
        EXPECT_EQ(Fake(guest.sprite).keyline, c.keyline_after);
        std::vector<std::string> expected;
        // Takes a copy of each line, because the placeholder is replaced and the case table is
        // const.
        for (std::string call : c.gui_calls) {
            if (const auto at = call.find('@'); at != std::string::npos) {
                call.replace(at, 1, std::to_string(guest.id));
            }
            expected.push_back(call);
        }
        EXPECT_EQ(gui.calls, expected);
        EXPECT_EQ(drawing.Take(), c.drawing_calls);
        EXPECT_EQ(other.select_level, c.other_cleared ? 0 : 2);
        // Both guests go, so the next case again has exactly one other selected guest.
        world.objects->DestroyObject(guest.id);
        world.objects->DestroyObject(other.id);
    }
    world.objects->SetKeylines(0);
}

TEST_F(GuestDrawingTest, TheCameraCentresAtTheScale) {
    Guest& guest = MakeGuest();
    guest.pos = {1000.6f, 700.4f, 0.0f};
    // At scale 2 the view covers half the distance, so 200 and 150 are subtracted: 800.6 becomes
    // 801 and 550.4 becomes 550.
    drawing.scale = 2.0f;
    guest.OnSelect(true, true);
    EXPECT_THAT(drawing.Take(), ::testing::ElementsAre("camera 801 550", "stop-scroll"));
}

TEST_F(GuestDrawingTest, ReduceClearAndPickAtAPoint) {
    Guest& guest = MakeGuest();
    // Only a full selection is lowered; hover, none and the unrelated level 3 must come through
    // unchanged.
    for (const auto& [from, to] : std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}, {1, 1}, {0, 0}, {3, 3}}) {
        guest.select_level = from;
        guest.ReduceSelectionToHover();
        EXPECT_EQ(guest.select_level, to) << from;
    }
    Fake(guest.sprite).keyline = 1;
    guest.select_level = 2;
    guest.ClearSelection();
    EXPECT_EQ(guest.select_level, 0);
    EXPECT_EQ(Fake(guest.sprite).keyline, 0);
    // With the global setting on, ClearSelection drops the level but must leave the sprite's
    // keyline as it is, here still 1 after the call that follows.
    world.objects->SetKeylines(1);
    guest.select_level = 2;
    guest.ClearSelection();
    EXPECT_EQ(guest.select_level, 0);
    EXPECT_EQ(Fake(guest.sprite).keyline, 1);
    world.objects->SetKeylines(0);

    // The click box round the anchor (399, 157) at scale 1: 25 either side,
    // 25 above, 62.5 below; all bounds exclusive. A hit selects.
    struct Point {
        std::int32_t x, y;
        bool hit;
    };
    // The points come in pairs, one just inside a bound and one just outside. Across, the bounds
    // are 399 - 25 = 374 and 399 + 25 = 424; down, 157 - 25 = 132 and 157 + 62.5 = 219.5, so 219
    // hits and 220 misses.
    for (const Point& p : {Point{423, 157, true}, Point{424, 157, false}, Point{375, 157, true},
                           Point{374, 157, false}, Point{399, 133, true}, Point{399, 132, false},
                           Point{399, 219, true}, Point{399, 220, false}}) {
        // The level must go back to 0 before each point, because a hit on a guest that is already
        // selected would deselect it and close its dialogs.
        guest.select_level = 0;
        gui.calls.clear();
        EXPECT_EQ(guest.TrySelectAtScreenPoint(p.x, p.y), p.hit) << p.x << ',' << p.y;
        EXPECT_EQ(guest.select_level, p.hit ? 2 : 0);
        // The single GUI call of a hit is the opening of the guest's panel; a miss must not touch
        // the GUI at all.
        EXPECT_EQ(gui.calls.size(), p.hit ? 1u : 0u);
    }
}

// --- Broken invariants ---

void ExpectStop(const std::function<void()>& body, const char* check, const char* message) {
    // The child process proves that the stop ends with the invariant exit code, cut to the low
    // eight bits because an exit status may carry no more. The empty pattern accepts any error
    // text; the check name and message are compared by the call after it. Both receive the same
    // body, so a body must build its own broken state.
    EXPECT_EXIT(
        {
            platform::InstallInvariantHooks();
            body();
        },
        ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
    object::testing::FatalLog::ExpectInvariant(body, check, message);
}

TEST_F(GuestDrawingTest, MissingSpritesAndPalettesStopAtABrokenInvariant) {
    // In this style each child starts the test program anew and runs this test up to its death
    // check, so the set-up above the check must be repeatable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // This guest never gets a body sprite, while the other one has a full set that single cases
    // then damage.
    Guest& bare = world.Make("m025", false);
    Guest& guest = MakeGuest();
    struct Case {
        const char* what;
        std::function<void()> body;
        const char* check;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"select", [&] { bare.OnSelect(true, false); }, "objects.guest-on-select", "guest without a sprite"},
        {"pick", [&] { bare.TrySelectAtScreenPoint(0, 0); }, "objects.guest-try-select-at-screen-point",
         "guest without a sprite"},
        {"clear", [&] { bare.ClearSelection(); }, "objects.guest-clear-selection",
         "no sprite and no global keyline: the old code crashed"},
        {"colour without a sprite", [&] { bare.RandomisePallete(); }, "objects.guest-randomise-pallete",
         "the guest has no sprite or definition"},
        {"colour of a male without a sprite name",
         [&] {
             Fake(guest.sprite).name.clear();
             guest.RandomisePallete();
         },
         "objects.guest-randomise-pallete", "the guest has no sprite or definition"},
        {"carried sprite without a name",
         [&] {
             guest.attached = world.bank.NewInstance("");
             guest.RandomiseAttachedPallete();
         },
         "objects.guest-randomise-attached-pallete", "the attached sprite has no name or palette"},
        {"luggage of a guest without a sprite",
         [&] {
             bare.attached = world.bank.NewInstance("LUGGAGE");
             bare.RandomiseAttachedPallete();
         },
         "objects.guest-randomise-attached-pallete", "the attached sprite has no name or palette"},
        {"luggage of one palette leaves none to draw",
         [&] {
             // Luggage normally leaves out its last palette, so a single palette leaves zero to
             // choose from, which must stop instead of drawing from an empty range.
             guest.attached = world.bank.NewInstance("LUGGAGE");
             Fake(guest.attached).palettes = 1;
             // On the body's last palette the luggage would simply take its own last and the empty
             // range would not be reached.
             Fake(guest.sprite).palette = 0;  // not the body's last (9 palettes)
             guest.RandomiseAttachedPallete();
         },
         "objects.guest-randomise-attached-pallete", "the attached sprite has no name or palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectStop(c.body, c.check, c.message);
    }
    // Selecting an unselected bare guest needs its keyline setting off to stop;
    // with it on, clearing needs no sprite.
    world.objects->SetKeylines(1);
    // The level is set directly because OnSelect itself stops for a guest without a sprite.
    bare.select_level = 2;
    bare.ClearSelection();
    EXPECT_EQ(bare.select_level, 0);
    world.objects->SetKeylines(0);
}

// --- The drivers and the self-test ---

// The skipped primitives as text lines, the instances by sprite name.
class DrawLog : public GuestDrawObserver {
public:
    // Registers itself and remembers the observer before it, which the destructor puts back, so
    // these logs must end in the reverse order of their making. The two public members are
    // declared first and are ready by the time the observer can be called.
    DrawLog() : previous_(SetGuestDrawObserver(this)) {}
    ~DrawLog() override { SetGuestDrawObserver(previous_); }
    void Skipped(const GuestDrawCall& call) override {
        // A rectangle may come without an instance and gets a dash; the sprite kinds read facing
        // or frame from theirs and need one.
        const std::string name = call.instance != nullptr ? std::string(call.instance->SpriteName()) : "-";
        char text[200];
        switch (call.kind) {
        case GuestDrawCall::kWorld:
            std::snprintf(text, sizeof text, "world %s %g %g %g %g facing %d", name.c_str(),
                          static_cast<double>(call.point.x), static_cast<double>(call.point.y),
                          static_cast<double>(call.point.z), static_cast<double>(call.now),
                          call.instance->FacingDirection());
            break;
        case GuestDrawCall::kWorldExFlag:
            std::snprintf(text, sizeof text, "body %s %g %g %g %g s %.6g t %.6g flag %d", name.c_str(),
                          static_cast<double>(call.point.x), static_cast<double>(call.point.y),
                          static_cast<double>(call.point.z), static_cast<double>(call.now),
                          static_cast<double>(call.s), static_cast<double>(call.t), call.flag);
            break;
        case GuestDrawCall::kScreen:
            std::snprintf(text, sizeof text, "screen %s %d %d %d %.0f frame %d", name.c_str(), call.x, call.y,
                          call.depth, static_cast<double>(call.now), Fake(const_cast<object::SpriteInstance*>(call.instance)).frame);
            break;
        case GuestDrawCall::kFillRect:
            // Turning a colour back into its parts needs the recording renderer; until the test
            // sets drawing_, the colour is logged as a question mark.
            std::snprintf(text, sizeof text, "rect %d %d %d %d %s", call.x, call.y, call.width, call.height,
                          drawing_ != nullptr ? drawing_->ColourText(call.colour).c_str() : "?");
            break;
        case GuestDrawCall::kBracket:
            std::snprintf(text, sizeof text, "bracket %d %d smiley %s frame %d", call.x, call.y, name.c_str(),
                          Fake(const_cast<object::SpriteInstance*>(call.instance)).frame);
            break;
        }
        lines.emplace_back(text);
    }
    const object::fakes::FakePersonDrawing* drawing_ = nullptr;
    std::vector<std::string> lines;

private:
    GuestDrawObserver* previous_;
};

TEST_F(GuestDrawingTest, TheDriversNeedAGuestWithItsIcons) {
    // The lookups below call through their result without a check, so the drivers must be
    // installed first.
    ASSERT_TRUE(InstallGuestDrivers());
    world::testing::LogLines log;
    const char* drivers[] = {"objects.guest-draw", "objects.guest-draw-overlay", "objects.guest-draw-stat-bar",
                             "objects.guest-draw-selection-marker"};
    // The first round runs with no guest at all, the second with a guest that lacks its mood icon.
    // Four drivers in two rounds give the eight failures counted at the end.
    for (const char* name : drivers) {
        foundation::FindCounter(name)->driver(5);
    }
    Guest& guest = MakeGuest();
    world.bank.ReleaseInstance(guest.mood_icon);
    // The pointer is cleared after the release so that the drivers see a missing icon and not a
    // dead one.
    guest.mood_icon = nullptr;
    for (const char* name : drivers) {
        foundation::FindCounter(name)->driver(5);
    }
    std::size_t failures = 0;
    for (const std::string& line : log.lines) {
        failures += line.find("autotest: FAILED guest draw fixture missing") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(failures, 8u);
    EXPECT_TRUE(drawing.Take().empty());
}

// What a driver may change and must put back.
struct Snapshot {
    // Facing and keyline are read through the body sprite, so the guest must have one.
    explicit Snapshot(const Guest& g)
        : happiness(g.happiness), opinion(g.opinion), desires(g.desires), food_ill(g.food_ill), drunk(g.drunk),
          sunburn(g.sunburn), day_arrived(g.day_arrived), time_arrived(g.time_arrived), inside(g.inside_building),
          topless(g.topless), attached(g.attached), offset_x(g.attached_offset_x), offset_y(g.attached_offset_y),
          state(g.state), action_state(g.action_state), select_level(g.select_level),
          mood_icon_time(g.mood_icon_time), facing(g.sprite->FacingDirection()), keyline(g.sprite->Keyline()) {}
    // Compares every member, floats exactly: a driver has to put back the saved value itself, not
    // one computed to be close to it. A new field that a driver changes must be added here to be
    // covered.
    bool operator==(const Snapshot&) const = default;
    float happiness;
    std::array<float, kOpinionCount> opinion;
    std::array<float, kDesireCount> desires;
    float food_ill, drunk, sunburn;
    std::int32_t day_arrived;
    float time_arrived;
    bool inside, topless;
    object::SpriteInstance* attached;
    std::int32_t offset_x, offset_y;
    std::uint32_t state;
    std::int32_t action_state, select_level;
    float mood_icon_time;
    std::int32_t facing;
    std::uint8_t keyline;
};

TEST_F(GuestDrawingTest, TheDriversAndTheSelectionSelfTestMatchTheirGolden) {
    ASSERT_TRUE(InstallGuestDrivers());
    Guest& guest = MakeGuest("Beach_babe");
    Guest& selected = MakeGuest();
    // A second, selected guest shows that the self-test keeps other guests' selections, although
    // an ordinary selection would clear them.
    selected.select_level = 2;
    // The guest, GUI and clock are given values unlike their usual start values, so a driver that
    // merely reset them, instead of restoring them, would be noticed.
    guest.happiness = 0.3f;
    guest.select_level = 1;
    guest.sunburn = -0.25f;
    Fake(guest.sprite).facing = 2;
    Fake(guest.sprite).keyline = 1;
    gui.bar_mode = 4;
    gui.bar_switch = true;
    drawing.scale = 1.0f;
    world.world.game_day = 2;
    world.world.clock.day_time = 9.5f;
    const Snapshot before(guest);
    // The count of live instances reveals a sprite that a driver made and did not release, which
    // the snapshot cannot show.
    const std::size_t live = world.bank.Live().size();
    world::testing::LogLines log;
    // While this exists, the drivers' draws arrive here as text; the renderer's own record must
    // stay empty, as checked further down.
    DrawLog skipped;
    skipped.drawing_ = &drawing;
    std::string dump;
    for (const char* name : {"objects.guest-draw", "objects.guest-draw-overlay", "objects.guest-draw-stat-bar",
                             "objects.guest-draw-selection-marker"}) {
        foundation::FindCounter(name)->driver(200);
        // The line count in each heading makes a missing or extra draw stand out in the golden
        // before its lines are compared.
        dump += std::string("driver ") + name + ' ' + std::to_string(skipped.lines.size()) + "\n";
        for (const std::string& line : skipped.lines) {
            dump += line + '\n';
        }
        // Emptied after each driver, so the next heading counts its own lines alone and the
        // self-test starts from zero.
        skipped.lines.clear();
    }
    Guest::SelectionSelfTest();
    dump += "selection self-test gui " + std::to_string(gui.calls.size()) + " drawn " +
            std::to_string(skipped.lines.size()) + " other " + std::to_string(selected.select_level) + "\n";

    EXPECT_EQ(Snapshot(guest), before);
    EXPECT_EQ(selected.select_level, 2);  // the hook kept the other selection
    EXPECT_EQ(world.bank.Live().size(), live);
    EXPECT_EQ(gui.bar_mode, 4);
    EXPECT_TRUE(gui.bar_switch);
    EXPECT_EQ(drawing.scale, 1.0f);
    EXPECT_EQ(world.world.game_day, 2);
    EXPECT_EQ(world.world.clock.day_time, 9.5f);
    EXPECT_EQ(game::GameContext::Get().view.flags[1], 0);
    // Both running marks must be off again, or later draws and selections would still be treated
    // as part of a driver or self-test.
    EXPECT_FALSE(GuestDrawSkipped());
    EXPECT_FALSE(GuestSelectionSelfTestRunning());
    EXPECT_TRUE(drawing.Take().empty());  // nothing reached the renderer or the bank
    EXPECT_TRUE(gui.calls.empty());
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
    }
    // Out of the self-test, clearing the guests works again.
    world.objects->ClearSelectionOfType(object::kGuestClass);
    // Here the clearing must work, in contrast to the self-test, during which the same guest kept
    // its level 2.
    EXPECT_EQ(selected.select_level, 0);

    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/guest_draw_drivers.txt";
    // Setting the variable rewrites the golden from this run, so the comparison after it then
    // passes by itself. The earlier expectations do not stop the test, so check that they passed
    // before keeping a rewritten file.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::guest
