/*
 * Checks what the object manager answers when asked for objects by class, name, rectangle, nearby
 * tile or cursor position, and how it applies keylines and selection clears. Each test fills a new
 * fake world, calls the manager and compares ids, which run from 0 in order of creation. The
 * expected lists also fix the order of the answers, so a query that finds the right objects in
 * another order fails. Grid cells, cursor, display scale and map view are fakes that the tests set
 * directly.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "object/Base.h"
#include "object/Manager.h"
#include "object/PickTests.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::object {
namespace {

using fakes::FakeObject;
using fakes::FakeSpriteInstance;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reduces objects to ids with order and duplicates kept, so one comparison covers both; the list
// must hold no null, since each pointer is dereferenced.
std::vector<std::int32_t> Ids(const std::vector<Base*>& objects) {
    std::vector<std::int32_t> ids;
    for (const Base* object : objects) {
        ids.push_back(object->id);
    }
    return ids;
}

class ObjectQueriesTest : public ::testing::Test {
protected:
    Base& Make(std::uint8_t class_id, const char* name, float x = 0, float y = 0) {
        Base& object = w_.Create(class_id, name);
        object.SetPosition(x, y, 0);
        return object;
    }
    fakes::ObjectWorld w_;
};

TEST_F(ObjectQueriesTest, CountsAndCollectionsByClassAndName) {
    Make(13, "Shark");       // 0
    Make(2, "Bar", 0, 50);   // 1
    Make(3, "guest");        // 2
    Make(2, "BAR", 0, 10);   // 3
    Make(9, "rep");          // 4
    Make(19, "snooty");      // 5
    Make(13, "shark ");      // 6
    Make(1, "B\xC1R");       // 7: differs in a byte from 128 up
    // Both bars have their y by now, and the lists below give id 3 (y 10) before id 1 (y 50), the
    // reverse of their creation.
    w_.manager->SortNewestBuilding();
    EXPECT_EQ(w_.manager->CountOfType(13), 2u);
    EXPECT_EQ(w_.manager->CountOfType(2), 2u);
    EXPECT_EQ(w_.manager->CountNamed("bar"), 2u);
    // 0xE1 is 0xC1 with the bit 0x20 set, the same step that turns an ASCII capital into a small
    // letter; a count of 0 shows that folding stops at ASCII.
    EXPECT_EQ(w_.manager->CountNamed("b\xE1r"), 0u);
    EXPECT_THAT(Ids(w_.manager->GetObjectsNamed("bAr")), ElementsAre(3, 1));
    // Id 6 is "shark " with a trailing blank: the whole name has to match, not just its start.
    EXPECT_THAT(Ids(w_.manager->GetObjectsNamed("shark")), ElementsAre(0));
    EXPECT_THAT(Ids(w_.manager->GetObjectsNamed("guests")), ElementsAre());  // longer than "guest"
    EXPECT_THAT(Ids(w_.manager->GetObjectsOfType(2)), ElementsAre(3, 1));  // drawing order
    EXPECT_THAT(Ids(w_.manager->GetObjectsOfType(13)), ElementsAre(0, 6));
    EXPECT_THAT(Ids(w_.manager->GetStaff()), ElementsAre(4));  // snooty staff is no field staff
}

TEST_F(ObjectQueriesTest, RectanglesIncludeTheirEdges) {
    Make(5, "a", 10, 10);
    Make(5, "b", 20, 30);
    Make(5, "c", 21, 30);
    Make(1, "d", 15, 15);
    Make(2, "e", 15, 15);
    // Ids 0 and 1 sit exactly on two opposite corners and count as inside; id 2 at x 21 is one
    // past the right edge, and id 3 is inside but of class 1.
    EXPECT_THAT(Ids(w_.manager->GetObjectsInRect(5, 10, 10, 20, 30)), ElementsAre(0, 1));
    EXPECT_THAT(Ids(w_.manager->GetObjectsInRect(2, 0, 0, 100, 100)), ElementsAre(4));
    EXPECT_THAT(w_.manager->GetObjectsInRect(5, 20, 30, 10, 10), IsEmpty());  // corners reversed
}

TEST_F(ObjectQueriesTest, PeopleNearATileReadOnlyTheGridSquare) {
    // Ids 0-7 registered by hand in chosen cells; people are class 3 and 6-12.
    const std::uint8_t classes[] = {3, 7, 12, 6, 2, 13, 19, 3};
    for (const std::uint8_t c : classes) {
        w_.Create(c, "p");
    }
    const auto put = [&](std::uint32_t column, std::uint32_t row, std::vector<std::int32_t> ids) {
        // Replaces the cell's whole list, so these squares hold exactly the ids given here.
        w_.grid->CellAt(column, row).objects = std::move(ids);
    };
    // Id 99 belongs to no object and must be passed over, as must 4, 5 and 6, whose classes 2, 13
    // and 19 are not people.
    put(0, 0, {0, 4, 5, 6, 99});
    put(2, 2, {1, 0});
    put(3, 0, {2});
    put(127, 127, {3});
    put(125, 125, {7});
    put(124, 127, {7});
    // Answers come row by row: for the whole grid, id 2 in cell (3, 0) precedes ids 1 and 0 in
    // cell (2, 2), which a walk by columns would reverse.
    const struct {
        std::int32_t x, y, radius;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {0, 0, 2, {0, 1, 0}},      // 3 x 3 from (0, 0); duplicates kept, buildings and others skipped
        {0, 0, 0, {0}},
        {0, 0, -1, {}},
        {127, 127, 2, {7, 3}},     // clipped to 125-127
        {1, 1, 1, {0, 1, 0}},
        {0, 0, 2147483647, {0, 2, 1, 0, 7, 7, 3}},  // the whole grid, no overflow
        {-5, -5, 2, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ids(w_.manager->GetPeopleNearTile(c.x, c.y, c.radius)), c.ids)
            << c.x << "," << c.y << " r " << c.radius;
    }
}

TEST_F(ObjectQueriesTest, SelectionsAndKeylines) {
    auto& guest = w_.Create<fakes::FakeMover>(3, "g");
    auto& lifeguard = w_.Create<fakes::FakeMover>(7, "l");
    auto& service = w_.Create<fakes::FakeMover>(6, "s");
    for (Base* person : std::initializer_list<Base*>{&guest, &lifeguard, &service}) {
        auto* sprite = new FakeSpriteInstance();
        // Starts at 1 so that a sprite which SetKeylines(0) leaves alone can be told from one it
        // sets.
        sprite->keyline = 1;
        person->sprite = sprite;
    }
    EXPECT_EQ(w_.manager->SetKeylines(0), 0);
    EXPECT_FALSE(w_.manager->keyline());
    EXPECT_EQ(guest.sprite->Keyline(), 0);
    EXPECT_EQ(lifeguard.sprite->Keyline(), 0);
    EXPECT_EQ(service.sprite->Keyline(), 1);  // service staff keeps its own

    FakeObject& a = w_.Create<FakeObject>(5, "a");
    FakeObject& b = w_.Create<FakeObject>(1, "b");
    FakeObject& building = w_.Create<FakeObject>(2, "c");
    w_.manager->ClearSelectionOfType(5);
    EXPECT_EQ(a.selection_clears, 1);
    EXPECT_EQ(b.selection_clears, 0);
    // Static, so that the lambda can read it without a capture.
    static bool skip = true;
    Manager::SetSelectionSkipHook([] { return skip; });
    w_.manager->ClearSelectionOfType(5);
    EXPECT_EQ(a.selection_clears, 1);
    skip = false;
    w_.manager->ClearSelectionOfType(2);
    EXPECT_EQ(building.selection_clears, 1);
    // The hook is set through the class, not through this world, so it is removed here lest it act
    // on later tests.
    Manager::SetSelectionSkipHook(nullptr);
    w_.manager->ClearAllSelections();
    // Two clears from before (a and building, one each) plus one for each of the three now: 2 + 1
    // + 2.
    EXPECT_EQ(a.selection_clears + b.selection_clears + building.selection_clears, 5);
}

TEST_F(ObjectQueriesTest, PickAndVisibilityTestsAtTheCursor) {
    // Sprite frames of 20 x 20 with opaque pixels in columns and rows 5-14,
    // drawn at (x, y / 2) by the fake map view; offsets (0, 0).
    const auto sprite_of = [](bool with_pick) {
        auto* sprite = new FakeSpriteInstance();
        sprite->animations = {{"idle", 20, 20, {{0, 0}}}};
        if (with_pick) {
            sprite->animations.push_back({"pick", 20, 20, {{0, 0}}});
        }
        sprite->current = 0;
        sprite->opaque_x0 = sprite->opaque_y0 = 5;
        sprite->opaque_x1 = sprite->opaque_y1 = 15;
        return sprite;
    };
    FakeObject& lamp = w_.Create<FakeObject>(1, "lamp");
    lamp.SetPositionXYZ(100, 200, 0);  // drawn at (100, 100)
    lamp.sprite = sprite_of(false);
    FakeObject& hidden = w_.Create<FakeObject>(1, "hidden");
    hidden.SetPositionXYZ(100, 200, 0);
    hidden.sprite = sprite_of(false);
    hidden.visible = false;
    FakeObject& locked = w_.Create<FakeObject>(5, "locked");
    locked.SetPositionXYZ(100, 200, 0);
    locked.sprite = sprite_of(false);
    locked.selectable = false;
    FakeObject& hut = w_.Create<FakeObject>(2, "hut");
    hut.SetPositionXYZ(100, 200, 0);
    auto* hut_sprite = sprite_of(true);
    hut.sprite = hut_sprite;

    // Ten pixels into the frame both ways, inside the opaque 5-14; locked is left out of the
    // pickable list but appears in the visible one.
    w_.cursor.mouse = {110, 110};
    EXPECT_THAT(Ids(w_.manager->GetPickableObjects()), ElementsAre(hut.id, lamp.id));
    EXPECT_EQ(hut_sprite->CurrentAnimation(), 1);  // switched to "pick" once
    EXPECT_THAT(Ids(w_.manager->GetVisibleObjects()), ElementsAre(hut.id, lamp.id, locked.id));
    // The second query adds no switch.
    EXPECT_EQ(hut_sprite->animation_switches, 1);
    // A transparent pixel of the frame, then a point outside it.
    w_.cursor.mouse = {102, 102};
    EXPECT_THAT(w_.manager->GetVisibleObjects(), IsEmpty());
    w_.cursor.mouse = {130, 110};
    EXPECT_THAT(w_.manager->GetVisibleObjects(), IsEmpty());
    // The cursor is divided by the display scale; off-screen boxes never pick.
    w_.renderer.display_scale = 2.0f;
    w_.cursor.mouse = {220, 220};
    EXPECT_THAT(Ids(w_.manager->GetVisibleObjects()), ElementsAre(hut.id, lamp.id, locked.id));
    // The cursor stays where it just hit three objects, so only the map view's answer can empty
    // the list.
    w_.map_view.objects_on_screen = false;
    EXPECT_THAT(w_.manager->GetVisibleObjects(), IsEmpty());
}

}  // namespace
}  // namespace tdm::object
