// The staff's drawing: the happiness marker against a python3 reading of it,
// the overlay by selection level, the attached sprites and the carried guest,
// the selection with its dialogs and camera, and the five drawing drivers.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/StaffDefinition.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/PersonDrawingServices.h"
#include "object/fakes/FakeMapView.h"
#include "object/fakes/FakePersonDrawing.h"
#include "staff/StaffClasses.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/support/LogLines.h"

namespace tdm::staff {
namespace {

using object::fakes::DrawRecord;
using object::fakes::FakeSpriteInstance;
using testing::StaffWorld;

// RGB 565 keeps the top 5, 6 and 5 bits of the channels. For the dark colour below, 201 >> 3 is 25
// and 202 >> 2 is 50, and 25 << 11 plus 50 << 5 gives 0xCE40.
constexpr std::uint16_t kBright = 0xFFE0;  // (255, 255, 0) in RGB 565
constexpr std::uint16_t kDark = 0xCE40;    // (201, 202, 0)

// The float travels as its bit pattern, so no decimal rounding can make the other program work on
// a different number: 1.0f becomes 3f800000. Eight digits and the terminator fit the 16 bytes.
std::string Hex(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

std::string Joined(const std::vector<std::string>& calls) {
    std::string joined;
    for (const std::string& call : calls) {
        // The parentheses are needed because + binds tighter than ?:. The separator goes in front
        // of every call but the first, so an empty list gives an empty string.
        joined += (joined.empty() ? "" : " | ") + call;
    }
    return joined;
}

// The marker's services without a world: the fake renderer and sprite bank.
struct MarkerServices {
    // The renderer is handed the bank's draw log, so a sprite draw appears among the line calls at
    // the place where it happened. The tests on calls[4] depend on that order.
    MarkerServices() {
        drawing.sprite_draws = &bank.draw_log;
        drawing.draw_text = &object::fakes::SmileyDrawText;
    }
    // Declared before the renderer, so it is destroyed after it and the renderer's pointer to
    // draw_log stays valid for the renderer's whole life.
    fakes::StaffSpriteBank bank;
    object::fakes::FakePersonDrawing drawing;
};

// The smiley frame of each screen draw in the calls.
std::vector<std::int32_t> SmileyFrames(const std::vector<std::string>& calls) {
    std::vector<std::int32_t> frames;
    for (const std::string& call : calls) {
        int x, y, depth, frame;
        // Four numbers are read and the rest of the text is left alone: "smiley 154 154 65535 2
        // 999999" gives frame 2. A call that starts with another word converts nothing and is
        // skipped.
        if (std::sscanf(call.c_str(), "smiley %d %d %d %d", &x, &y, &depth, &frame) == 4) {
            frames.push_back(frame);
        }
    }
    return frames;
}

TEST(StaffMarkerTest, LinesAndSmileyMatchThePlainReading) {
    MarkerServices services;
    std::ostringstream cases;
    std::vector<std::string> answers;
    // Runs one marker and stores its calls and its input line together, so answer i belongs to
    // case line i. Take empties the call list, which keeps one marker's calls out of the next
    // answer.
    const auto mark = [&](float scale, std::int32_t x, std::int32_t y, float happy) {
        services.drawing.scale = scale;
        Staff::HappinessMarker(x, y, happy);
        answers.push_back(Joined(services.drawing.Take()));
        cases << "marker " << Hex(scale) << ' ' << x << ' ' << y << ' ' << Hex(happy) << '\n';
    };
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        mark(scale, 100, 100, 0.5f);
        mark(scale, -37, 911, 1.0f);
        // 0x3E4CCCCC is the float just below 0.2f (0x3E4CCCCD), the last value before the smiley
        // goes from frame 0 to frame 1.
        mark(scale, 3, -5, std::bit_cast<float>(0x3E4CCCCCu));
    }
    // The fixed seed repeats the same cases on every run with the same standard library. Another
    // library may map the engine's numbers differently, which does no harm, as both sides work
    // from the inputs written into the cases.
    std::mt19937 random(42);
    std::uniform_int_distribution<std::int32_t> coordinate(-1000, 999);
    // Reaches past 0 and 1 on both sides, so the random cases also cover happiness that has to be
    // held to the first or last frame.
    std::uniform_real_distribution<float> happiness(-0.19f, 1.19f);
    constexpr float kScales[] = {1.0f, 1.5f, 2.0f};
    for (int i = 0; i < 100; ++i) {
        // x and y are drawn in separate statements because the order in which function arguments
        // are evaluated is not fixed. Drawn inside the call, they could swap values between
        // compilers.
        const std::int32_t x = coordinate(random);
        const std::int32_t y = coordinate(random);
        mark(kScales[i % 3], x, y, happiness(random));
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_STAFF_MARKER_SCRIPT}, cases.str(), answers, "marker");
    // Every smiley went back to the bank, held on its frame.
    EXPECT_TRUE(services.bank.Live().empty());
    // Three scales with three fixed cases each make 9, and the 100 random cases bring it to 109:
    // one smiley made and one released per marker.
    EXPECT_EQ(services.bank.released, 109);
    EXPECT_EQ(std::count(services.bank.created.begin(), services.bank.created.end(), "UI3_hud_smile"), 109);
}

TEST(StaffMarkerTest, SpanColoursAndFrames) {
    MarkerServices services;
    services.drawing.scale = 2.0f;
    Staff::HappinessMarker(100, 100, 0.5f);
    const std::vector<std::string> calls = services.drawing.Take();
    // Sixteen lines and one smiley. The driver test at the end counts on the same 17 calls per
    // marker.
    ASSERT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls[4], "smiley 154 154 65535 2 999999");  // after the fourth line, inside the corner
    // The extremes start far outside any coordinate used here, so the first line replaces all
    // four. 1 << 30 still fits a 32-bit int when negated.
    std::int32_t left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
    int bright = 0;
    for (const std::string& call : calls) {
        int x0, y0, x1, y1;
        unsigned colour;
        // The smiley call does not match this pattern and is passed over, so the extents and the
        // colour count come from the lines alone.
        if (std::sscanf(call.c_str(), "line %d %d %d %d %x", &x0, &y0, &x1, &y1, &colour) != 5) {
            continue;
        }
        ASSERT_TRUE(colour == kBright || colour == kDark) << call;
        bright += colour == kBright ? 1 : 0;
        left = std::min({left, x0, x1});
        right = std::max({right, x0, x1});
        top = std::min({top, y0, y1});
        bottom = std::max({bottom, y0, y1});
        // Every arm is 34 pixels long at scale 2 (O = 34), or the inner arm 32-33.
        EXPECT_GE(std::max(std::abs(x1 - x0), std::abs(y1 - y0)), 31) << call;
    }
    EXPECT_EQ(left, 150);
    EXPECT_EQ(right, 250);
    EXPECT_EQ(top, 150);
    EXPECT_EQ(bottom, 325);
    // Half of the sixteen lines are bright; the assertion in the loop makes the other half dark.
    EXPECT_EQ(bright, 8);

    struct Case {
        float happiness;
        std::int32_t frame;
    };
    // The expected frames follow happiness times 5 with the fraction dropped and held to 0..4:
    // 0.59 gives 2.95 and so frame 2, 1.0 gives 5 and is held at 4, and -0.19 gives -0.95 and so
    // frame 0.
    const Case frames[] = {{std::bit_cast<float>(0x3E4CCCCCu), 0},
                           {0.2f, 1},
                           {0.8f, 4},
                           {1.0f, 4},
                           {1.19f, 4},
                           {-0.19f, 0},
                           {0.59f, 2},
                           {0.0f, 0}};
    for (const Case& c : frames) {
        Staff::HappinessMarker(0, 0, c.happiness);
        // ElementsAre with one value also checks that each marker draws exactly one smiley. Take
        // inside the loop clears the calls for the next case.
        EXPECT_THAT(SmileyFrames(services.drawing.Take()), ::testing::ElementsAre(c.frame)) << c.happiness;
    }
}

TEST(StaffMarkerTest, WithoutARendererNothingIsDrawnOrMade) {
    // Only the sprite bank exists here, with no fake renderer beside it. A smiley made before the
    // renderer is checked for would therefore show up in created.
    fakes::StaffSpriteBank bank;
    Staff::HappinessMarker(10, 10, 0.5f);
    EXPECT_TRUE(bank.created.empty());
    EXPECT_TRUE(bank.draw_log.empty());
}

TEST(StaffMarkerTest, TheGuestsMarkerDrawsTheSameBracketWithItsOwnSmiley) {
    // The staff classes are installed before the bracket is asked for, and the assertion below
    // expects it to be there from then on.
    InstallStaffClasses();
    MarkerServices services;
    object::MarkerBracket* bracket = object::GetMarkerBracket();
    ASSERT_NE(bracket, nullptr);
    object::SpriteInstance* smiley = services.bank.NewInstance("UI3_hud_smile");
    // Frame 3 is what happiness 0.7 leads to (0.7 times 5 is 3.5). With the same scale and
    // position, the two call lists can then be compared as a whole, smiley included.
    smiley->SetFrame(3);
    services.drawing.scale = 1.5f;
    bracket->DrawMarkerBracket(-20, 40, *smiley);
    std::vector<std::string> via_guest = services.drawing.Take();
    Staff::HappinessMarker(-20, 40, 0.7f);  // frame 3 too
    EXPECT_EQ(via_guest, services.drawing.Take());
    // The guest's instance is neither released nor replaced.
    EXPECT_EQ(services.bank.Live().size(), 1u);
    services.bank.ReleaseInstance(smiley);
}

// --- Drawing and selection of members ---

struct DrawWorld {
    // The draw log belongs to the world's sprite bank, so the world is declared first and outlives
    // the renderer that points into it. The game time is set to 12.5 so that a draw stamped with
    // it can be told from one left at zero.
    DrawWorld() {
        drawing.sprite_draws = &world.sprites.draw_log;
        drawing.draw_text = &object::fakes::SmileyDrawText;
        world.world().clock.game_time = 12.5f;
    }
    // The cast holds because the sprites in these tests come from the world's fake bank. The
    // member must have a sprite, as the pointer is dereferenced at once.
    FakeSpriteInstance& SpriteOf(const Staff& staff) { return *static_cast<FakeSpriteInstance*>(staff.sprite); }
    // Returns the sprite draws since the last call and leaves the log empty. The renderer reads
    // the same log, so its own take comes before the swap carries the records away.
    std::vector<DrawRecord> TakeDraws() {
        drawing.TakeSpriteDraws();
        std::vector<DrawRecord> draws;
        draws.swap(world.sprites.draw_log);
        return draws;
    }

    StaffWorld world;
    object::fakes::FakeMapView view;
    object::fakes::FakePersonDrawing drawing;
    object::fakes::FakePersonGui dialogs;
};

TEST(StaffOverlayTest, TheMarkerShowsForHoveredAndSelectedVisibleMembers) {
    DrawWorld w;
    Staff* cleaner = w.world.Hire(kCleanerClass, "cleaner", 400.0f, 300.0f);
    ASSERT_NE(cleaner, nullptr);
    FakeSpriteInstance& sprite = w.SpriteOf(*cleaner);
    // The hot spot and the marked pixel are both given values other than zero, so an anchor that
    // leaves one of them out lands somewhere else than the position expected below.
    sprite.animations[0].offset_y = -50;
    sprite.marked_pixel = object::ScreenPoint{3, 5};
    // 0.45 times 5 is 2.25, which is the frame 2 in the expected smiley call.
    cleaner->happiness = 0.45f;
    struct Case {
        std::int32_t level;
        bool visible;
        bool marked;
    };
    // Levels 1 and 2 show the marker, and only on a visible member. Level 3 and -1 lie just
    // outside that range and must show nothing.
    const Case cases[] = {{0, true, false}, {1, true, true},  {2, true, true},
                          {3, true, false}, {-1, true, false}, {1, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        cleaner->select_level = c.level;
        cleaner->visible = c.visible;
        w.drawing.calls.clear();
        cleaner->DrawOverlay();
        const std::vector<std::string> calls = w.drawing.Take();
        if (!c.marked) {
            EXPECT_TRUE(calls.empty()) << c.level << ' ' << c.visible;
            continue;
        }
        // The anchor: screen (400, 150), draw offset -31, hot spot -50, marked pixel (3, 5).
        ASSERT_EQ(calls.size(), 17u) << c.level;
        EXPECT_EQ(calls[4], "smiley 351 84 65535 2 999999") << c.level;
    }
    // The marker of a member without a map view is not drawn.
    cleaner->select_level = 1;
    cleaner->visible = true;
    object::SetMapViewServices(nullptr);
    cleaner->DrawOverlay();
    EXPECT_TRUE(w.drawing.Take().empty());
}

TEST(StaffDrawTest, TheLifeguardDrawsItsAttachedSpriteTheCarriedGuestAndItself) {
    DrawWorld w;
    // dynamic_cast turns a null pointer into null, so the assertion below covers both a failed
    // hire and an object of another class.
    auto* lifeguard = dynamic_cast<Lifeguard*>(w.world.Hire(kLifeguardClass, "lifeguard", 500.0f, 700.0f, 3.0f));
    ASSERT_NE(lifeguard, nullptr);
    guest::InstallGuestClass();
    object::Base* made = w.world.objects().Create("guest_00", object::kGuestClass);
    made->SetType(object::kGuestClass);
    guest::Guest* carried = guest::AsGuest(made);
    ASSERT_NE(carried, nullptr);
    // The draw of the guest needs a sprite, so one is made here if creation did not already supply
    // it.
    if (carried->sprite == nullptr) {
        carried->sprite = w.world.sprites.NewInstance("guest_00");
    }
    // The two values come back in the guest's draw record: the tone 1.5 as s and this 0.25 as t.
    // Both are exact in binary, so comparing the floats with EXPECT_EQ is sound.
    carried->food_ill = 0.25f;
    carried->sunburn = -0.5f;  // tone 1.5
    w.SpriteOf(*lifeguard).directions = 4;
    w.SpriteOf(*lifeguard).facing = 3;
    lifeguard->attached = w.world.sprites.NewInstance("float");
    auto* attached = static_cast<FakeSpriteInstance*>(lifeguard->attached);
    attached->directions = 2;  // the own facing 3 shows as the last, 1
    // Offsets are subtracted from the member's position: 500 - (-7) is 507 and 700 - (-13) is 713.
    lifeguard->attached_offset_x = -7;
    lifeguard->attached_offset_y = -13;
    // The guest is held by id and not by pointer, so the lifeguard can find out at draw time that
    // the guest no longer exists. The end of this test relies on that.
    lifeguard->saving_guest = carried->id;
    lifeguard->draw_guest = 1;
    // Empties the log, so the counts below hold nothing from the setup.
    w.TakeDraws();

    EXPECT_TRUE(lifeguard->Draw());
    std::vector<DrawRecord> draws = w.TakeDraws();
    // The order matters as well as the number: the attached sprite first, then the carried guest,
    // and the lifeguard last, over both.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].instance, attached);
    EXPECT_EQ(draws[0].kind, DrawRecord::kWorld);
    EXPECT_EQ(draws[0].point.x, 507.0f);
    EXPECT_EQ(draws[0].point.y, 713.0f);
    EXPECT_EQ(draws[0].point.z, lifeguard->pos.z);
    EXPECT_EQ(draws[0].facing, 1);
    EXPECT_EQ(draws[0].now, 12.5f);
    EXPECT_EQ(draws[1].instance, carried->sprite);
    EXPECT_EQ(draws[1].kind, DrawRecord::kWorldEx);
    EXPECT_EQ(draws[1].point.x, 500.0f);
    EXPECT_EQ(draws[1].point.y, 700.0f);
    EXPECT_EQ(draws[1].s, 1.5f);
    EXPECT_EQ(draws[1].t, 0.25f);
    EXPECT_EQ(draws[2].instance, lifeguard->sprite);
    EXPECT_EQ(draws[2].point.x, 500.0f);

    // Positive offsets move the other way; no guest unless drawn along, none once it is gone.
    lifeguard->attached_offset_x = 20;
    lifeguard->attached_offset_y = 4;
    lifeguard->draw_guest = 0;
    lifeguard->Draw();
    draws = w.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].point.x, 480.0f);
    EXPECT_EQ(draws[0].point.y, 696.0f);
    // Drawing the guest is switched on again before the guest is destroyed. The missing third draw
    // can then only come from the id that no longer leads to an object.
    lifeguard->draw_guest = 1;
    w.world.objects().DestroyObject(carried->id);
    lifeguard->Draw();
    EXPECT_EQ(w.TakeDraws().size(), 2u);

    // Inside a building nothing is drawn.
    lifeguard->inside_building = true;
    EXPECT_FALSE(lifeguard->Draw());
    EXPECT_TRUE(w.TakeDraws().empty());
}

TEST(StaffDrawTest, TheRepAndServiceStaff) {
    DrawWorld w;
    auto* rep = dynamic_cast<Rep*>(w.world.Hire(kRepClass, "rep_f", 100.0f, 200.0f));
    auto* barman = dynamic_cast<ServiceStaff*>(w.world.Hire(kServiceStaffClass, "barman", 60.0f, 80.0f));
    ASSERT_TRUE(rep != nullptr && barman != nullptr);
    w.TakeDraws();
    rep->Draw();  // without an attached sprite: only its own
    std::vector<DrawRecord> draws = w.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].instance, rep->sprite);
    rep->attached = w.world.sprites.NewInstance("clipboard");
    // The same rule as for the lifeguard: 100 + 7 is 107 and 200 + 13 is 213.
    rep->attached_offset_x = -7;
    rep->attached_offset_y = -13;
    rep->Draw();
    draws = w.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].instance, rep->attached);
    EXPECT_EQ(draws[0].point.x, 107.0f);
    EXPECT_EQ(draws[0].point.y, 213.0f);
    rep->inside_building = true;
    EXPECT_FALSE(rep->Draw());
    EXPECT_TRUE(w.TakeDraws().empty());

    // A service staff member draws itself, inside a building too, unless its sprite is "none".
    barman->inside_building = true;
    EXPECT_TRUE(barman->Draw());
    EXPECT_EQ(w.TakeDraws().size(), 1u);
    const content::StaffDefinition* definition = barman->definition;
    for (const char* none : {"none", "NONE", "NoNe"}) {
        // The change is made on a copy, so the definition the barman was hired with stays as it
        // was. The copy lasts for one pass, and the member is given another definition before it
        // draws again.
        content::StaffDefinition figureless = *definition;
        figureless.sprite = none;
        barman->definition = &figureless;
        EXPECT_FALSE(barman->Draw()) << none;
        EXPECT_TRUE(w.TakeDraws().empty()) << none;
    }
    content::StaffDefinition longer = *definition;
    // The whole name has to match "none", whatever its case; a name that merely begins with it
    // still draws.
    longer.sprite = "nones";
    barman->definition = &longer;
    EXPECT_TRUE(barman->Draw());
    // Puts the original definition back before the local copy goes out of scope.
    barman->definition = definition;
}

TEST(StaffSelectionTest, SelectingACleanerTogglesItsDialogAndTheOthersSelection) {
    DrawWorld w;
    Staff* cleaner = w.world.Hire(kCleanerClass, "cleaner", 1000.0f, 600.0f);
    Staff* other = w.world.Hire(kCleanerClass, "cleaner");
    Staff* mechanic = w.world.Hire(kMechanicClass, "mechanic");
    ASSERT_TRUE(cleaner && other && mechanic);
    // One member is selected and one only hovered, and they are of different kinds. Selecting the
    // cleaner has to clear both.
    other->select_level = 2;
    mechanic->select_level = 1;

    cleaner->OnSelect();  // the pick at a screen point: select, no centring
    EXPECT_EQ(cleaner->select_level, 2);
    EXPECT_EQ(other->select_level, 0);
    EXPECT_EQ(mechanic->select_level, 0);
    EXPECT_THAT(w.dialogs.calls, ::testing::ElementsAre("open CleanerDialog " + std::to_string(cleaner->id)));
    // A second select on a member at level 2 takes it back to 0 and closes its dialog.
    cleaner->OnSelect(true, false);
    EXPECT_EQ(cleaner->select_level, 0);
    EXPECT_THAT(w.dialogs.calls, ::testing::ElementsAre("open CleanerDialog " + std::to_string(cleaner->id),
                                                        "close " + std::to_string(cleaner->id)));
    w.dialogs.calls.clear();

    // Hover makes an unselected member hovered and leaves the others; odd levels stay.
    struct Case {
        std::int32_t before;
        bool select;
        std::int32_t after;
        std::size_t dialog_calls;
    };
    // Hovering changes level 0 only, to 1, and selecting turns a hovered member into a selected
    // one with one dialog call. Level 3 and -1 come out unchanged and without a call.
    const Case cases[] = {{0, false, 1, 0}, {1, false, 1, 0},  {2, false, 2, 0},
                          {1, true, 2, 1},  {3, true, 3, 0},   {-1, false, -1, 0}};
    for (const Case& c : cases) {
        // The level is written directly and not reached through OnSelect, so preparing a case
        // makes no dialog calls of its own.
        cleaner->select_level = c.before;
        w.dialogs.calls.clear();
        cleaner->OnSelect(c.select, false);
        EXPECT_EQ(cleaner->select_level, c.after) << c.before << ' ' << c.select;
        EXPECT_EQ(w.dialogs.calls.size(), c.dialog_calls) << c.before << ' ' << c.select;
    }

    // Centring: no followed object, the camera on the member's pixel pair less half the screen.
    w.drawing.scale = 2.0f;
    w.dialogs.calls.clear();
    // A hover leaves level 3 alone, so the calls that follow come from the centring only.
    cleaner->select_level = 3;
    cleaner->OnSelect(false, true);
    EXPECT_THAT(w.dialogs.calls, ::testing::ElementsAre("follow -1"));
    // World (1000, 600) is pixel (1000, 300), as y is halved on screen. The camera at (800, 150)
    // is that pixel less 200 by 150, which is half the screen at scale 2.
    EXPECT_THAT(w.drawing.Take(), ::testing::ElementsAre("camera 800 150", "stop-scroll"));
}

TEST(StaffSelectionTest, EachKindOpensItsOwnDialog) {
    DrawWorld w;
    const std::pair<std::uint8_t, const char*> kinds[] = {
        {kBuilderClass, "BuilderDialog"}, {kCleanerClass, "CleanerDialog"},   {kLifeguardClass, "LifeguardDialog"},
        {kMechanicClass, "MechanicDialog"}, {kRepClass, "RepDialog"},         {kSecurityGuardClass, "SecurityDialog"}};
    // Matched to the kinds above by index, so a new kind needs an entry at the same place in both
    // arrays.
    const char* keys[] = {"builder", "cleaner", "lifeguard", "mechanic", "rep", "security"};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        Staff* member = w.world.Hire(kinds[i].first, keys[i]);
        ASSERT_NE(member, nullptr) << keys[i];
        w.dialogs.calls.clear();
        // From the second pass on, the member before this one is still selected. Losing its
        // selection adds no close call, so a single open is expected each time.
        member->OnSelect(true, false);
        EXPECT_THAT(w.dialogs.calls,
                    ::testing::ElementsAre(std::string("open ") + kinds[i].second + ' ' + std::to_string(member->id)));
    }
    // Service staff keep the object base's selection: no level, no dialog,
    // no camera; a snooty figure centres the camera as the staff base does.
    Staff* barman = w.world.Hire(kServiceStaffClass, "barman");
    Staff* snooty = w.world.Hire(kSnootyStaffClass, "snooty", 400.0f, 200.0f);
    ASSERT_TRUE(barman && snooty);
    w.dialogs.calls.clear();
    barman->OnSelect(true, true);
    barman->OnSelect();
    EXPECT_EQ(barman->select_level, 0);
    EXPECT_TRUE(w.dialogs.calls.empty());
    EXPECT_TRUE(w.drawing.Take().empty());
    snooty->OnSelect(true, true);
    EXPECT_EQ(snooty->select_level, 0);
    EXPECT_THAT(w.dialogs.calls, ::testing::ElementsAre("follow -1"));
    // World (400, 200) is pixel (400, 100), and less 400 by 300 that gives (0, -200). The camera
    // is not held at zero here.
    EXPECT_THAT(w.drawing.Take(), ::testing::ElementsAre("camera 0 -200", "stop-scroll"));
}

// --- The drivers ---

TEST(StaffDrawingDriversTest, EachDriverNeedsAMemberWithASprite) {
    StaffWorld world;
    object::fakes::FakePersonDrawing drawing;
    ASSERT_TRUE(InstallStaffDrawingDrivers());
    // Created before any driver runs, because the failures are read back from the lines it
    // collects.
    world::testing::LogLines log;
    for (const char* name : {"objects.staff-draw.lifeguard", "objects.staff-draw.rep", "objects.staff-draw.service",
                             "objects.staff-overlay"}) {
        foundation::FindCounter(name)->driver(5);
    }
    Staff* rep = world.Hire(kRepClass, "rep");
    ASSERT_NE(rep, nullptr);
    // The sprite goes back to the bank before the pointer is cleared. The rep stays on the staff,
    // so this tests a member without a sprite, where the loop above ran with no members at all.
    world.sprites.ReleaseInstance(rep->sprite);
    rep->sprite = nullptr;
    foundation::FindCounter("objects.staff-draw.rep")->driver(5);
    std::vector<std::string> failures;
    for (const std::string& line : log.lines) {
        if (line.find("autotest: FAILED") != std::string::npos) {
            // Cuts off whatever the logger puts before the message, and the next line removes the
            // trailing newlines, so that whole messages can be compared.
            std::string failure = line.substr(line.find("autotest: FAILED"));
            failure.erase(failure.find_last_not_of('\n') + 1);
            failures.push_back(failure);
        }
    }
    EXPECT_THAT(failures,
                ::testing::ElementsAre(
                    "autotest: FAILED call-drive objects.staff-draw.lifeguard: needs a member with a sprite (member 0)",
                    "autotest: FAILED call-drive objects.staff-draw.rep: needs a member with a sprite (member 0)",
                    "autotest: FAILED call-drive objects.staff-draw.service: needs a member with a sprite (member 0)",
                    "autotest: FAILED call-drive objects.staff-overlay: needs a member with a sprite (member 0)",
                    "autotest: FAILED call-drive objects.staff-draw.rep: needs a member with a sprite (member 1)"));
    // A driver that finds no usable member must stop before it draws anything.
    EXPECT_TRUE(drawing.calls.empty());
    EXPECT_TRUE(world.sprites.draw_log.empty());
}

// What a driver may change and must put back.
struct Snapshot {
    // Reads the facing through the sprite, so the member must have one when the snapshot is taken.
    explicit Snapshot(const Staff& staff)
        : pos(staff.pos),
          inside(staff.inside_building),
          visible(staff.visible),
          level(staff.select_level),
          happiness(staff.happiness),
          facing(staff.sprite->FacingDirection()),
          definition(staff.definition) {}
    // Compares every field in order, so a field added below is checked too once the constructor
    // fills it.
    bool operator==(const Snapshot&) const = default;
    object::WorldPoint pos;
    bool inside;
    bool visible;
    std::int32_t level;
    float happiness;
    std::int32_t facing;
    // Compared as a pointer: a driver that lends the member a changed copy has to put back the
    // very same definition, not an equal one.
    const content::StaffDefinition* definition;
};

TEST(StaffDrawingDriversTest, TheDriversDrawOddStatesAndPutEverythingBack) {
    DrawWorld w;
    InstallStaffTestDrivers();
    auto* lifeguard = dynamic_cast<Lifeguard*>(w.world.Hire(kLifeguardClass, "lifeguard", 300.0f, 400.0f));
    auto* rep = dynamic_cast<Rep*>(w.world.Hire(kRepClass, "rep", 310.0f, 410.0f));
    Staff* barman = w.world.Hire(kServiceStaffClass, "barman", 320.0f, 420.0f);
    Staff* mechanic = w.world.Hire(kMechanicClass, "mechanic", 330.0f, 430.0f);
    ASSERT_TRUE(lifeguard && rep && barman && mechanic);
    // A facing other than 0 shows whether a driver restores the old direction or merely resets it.
    w.SpriteOf(*lifeguard).directions = 8;
    w.SpriteOf(*lifeguard).facing = 5;
    mechanic->select_level = 1;
    w.drawing.scale = 1.0f;
    // The indexes are used again after the drivers have run, so the order here and in the
    // comparisons below has to agree.
    const Snapshot before[] = {Snapshot(*lifeguard), Snapshot(*rep), Snapshot(*barman), Snapshot(*mechanic)};
    const std::size_t live = w.world.sprites.Live().size();
    w.TakeDraws();
    world::testing::LogLines log;

    foundation::FindCounter("objects.staff-draw.lifeguard")->driver(40);
    const std::vector<DrawRecord> lifeguard_draws = w.TakeDraws();
    foundation::FindCounter("objects.staff-draw.rep")->driver(40);
    EXPECT_EQ(w.TakeDraws().size(), lifeguard_draws.size());  // the same states without a guest
    foundation::FindCounter("objects.staff-draw.service")->driver(40);
    // Also empties the sprite log before the overlay driver starts, so the calls taken next belong
    // to that driver alone.
    const std::vector<DrawRecord> service_draws = w.TakeDraws();
    foundation::FindCounter("objects.staff-overlay")->driver(40);
    const std::vector<std::string> overlay_calls = w.drawing.Take();
    foundation::FindCounter("objects.staff-happiness-marker")->driver(40);
    const std::vector<std::string> marker_calls = w.drawing.Take();

    EXPECT_EQ(Snapshot(*lifeguard), before[0]);
    EXPECT_EQ(Snapshot(*rep), before[1]);
    EXPECT_EQ(Snapshot(*barman), before[2]);
    EXPECT_EQ(Snapshot(*mechanic), before[3]);
    // These fields are not part of the snapshot and are checked against the values the lifeguard
    // had before the driver ran.
    EXPECT_EQ(lifeguard->attached, nullptr);
    EXPECT_EQ(lifeguard->attached_offset_x, 0);
    EXPECT_EQ(lifeguard->draw_guest, 0);
    EXPECT_EQ(w.drawing.scale, 1.0f);
    EXPECT_EQ(w.world.sprites.Live().size(), live);  // every attached copy went back
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
    }

    // Inside a building (every fifth step) the lifeguard draws nothing; the
    // attached copy draws on two steps of three, at -7/-13 on every fourth.
    std::size_t own = 0;
    std::size_t copies = 0;
    // Whatever is not the lifeguard's own sprite counts as a copy. The copies have gone back to
    // the bank by now, so their pointers are only compared and not followed.
    for (const DrawRecord& draw : lifeguard_draws) {
        (draw.instance == lifeguard->sprite ? own : copies) += 1;
    }
    // Of 40 steps, 8 are inside a building, which leaves 32. Two thirds of those is about 21
    // copies, well within the bounds below.
    EXPECT_EQ(own, 32u);
    EXPECT_GT(copies, 15u);
    EXPECT_LT(copies, own);
    // The service staff draws on even steps ("BARMAN") only.
    EXPECT_EQ(service_draws.size(), 20u);
    // The overlay shows on levels 1 and 2 of visible steps; the marker driver draws all 40.
    EXPECT_EQ(SmileyFrames(overlay_calls).size(), 12u);
    EXPECT_EQ(SmileyFrames(marker_calls).size(), 40u);
    // Each step gives a whole marker of sixteen lines and a smiley, 680 calls in all.
    EXPECT_EQ(marker_calls.size(), 40u * 17u);
}

}  // namespace
}  // namespace tdm::staff
