/*
 * Checks how a Person is picked on screen and how it passes values, messages and updates to the
 * code beneath it. The fixture places one person with a fake sprite in a fake world so that its
 * anchor falls on round numbers, and each picking test then changes one part of that set-up:
 * scale, marked pixel, visibility, sprite or map view. The map view is set through a free function
 * rather than on the person, so a test that clears it puts it back.
 */
#include "object/Person.h"

#include <memory>

#include <gtest/gtest.h>

#include "FatalExpectations.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::object {
namespace {

// Agrees to every state and transition, so a state change depends only on the code under test.
// Counting OnSelect calls shows that a pick ran the selection hook and did not merely return true.
class TestPerson : public Person {
public:
    explicit TestPerson(const char* name) : Person(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
    void OnSelect() override { ++selections; }
    int selections = 0;
};

class PersonTest : public ::testing::Test {
protected:
    PersonTest() {
        // The fake view shows world (x, y) at screen (x, y / 2).
        person_->Teleport(104.0f, 230.0f, 0.0f);
        // Of the pair {-7, -3} only the -7 enters the anchor; down the screen it is 115 - 20 + 5 =
        // 100, without the -3.
        sprite_.animations = {{"walk", 20, 40, {{-7, -3}}, -20}};
        sprite_.current = 0;
        sprite_.marked_pixel = ScreenPoint{3, 5};
        person_->sprite = &sprite_;
    }
    // The person holds a plain pointer to a fixture member, so it is cleared before the members
    // go. Members die in reverse order: person_ first, then sprite_, then the world both were used
    // in.
    ~PersonTest() override { person_->sprite = nullptr; }

    fakes::ObjectWorld w_;
    fakes::FakeSpriteInstance sprite_;
    std::unique_ptr<TestPerson> person_ = std::make_unique<TestPerson>("Ann");
};

// The box reaches 24 pixels left, right and up from the anchor and 62 down, edges included: x 76
// to 124, y 76 to 162. It hardly follows the display scale; only at 1.5 does the lower edge sit
// one row higher, at 161.
TEST_F(PersonTest, FigureBoxAroundTheAnchorAtEachScale) {
    // Anchor: screen (104, 115), draw offset -7 and marked column 3 across,
    // animation offset -20 and marked row 5 down: (100, 100).
    const struct {
        float scale;
        std::int32_t x, y;
        bool hit;
    } cases[] = {
        {1.0f, 100, 100, true},  {1.0f, 124, 100, true},  {1.0f, 125, 100, false}, {1.0f, 76, 100, true},
        {1.0f, 75, 100, false},  {1.0f, 100, 76, true},   {1.0f, 100, 75, false},  {1.0f, 100, 162, true},
        {1.0f, 100, 163, false}, {1.5f, 124, 100, true},  {1.5f, 125, 100, false}, {1.5f, 76, 100, true},
        {1.5f, 75, 100, false},  {1.5f, 100, 76, true},   {1.5f, 100, 75, false},  {1.5f, 100, 161, true},
        {1.5f, 100, 162, false}, {2.0f, 124, 100, true},  {2.0f, 125, 100, false}, {2.0f, 76, 100, true},
        {2.0f, 75, 100, false},  {2.0f, 100, 162, true},  {2.0f, 100, 163, false},
    };
    int hits = 0;
    for (const auto& c : cases) {
        w_.renderer.display_scale = c.scale;
        EXPECT_EQ(person_->TrySelectAtScreenPoint(c.x, c.y), c.hit) << c.scale << ": " << c.x << ", " << c.y;
        hits += c.hit ? 1 : 0;
    }
    // Compares totals after the loop: the 12 hits must have called OnSelect once each and the
    // misses not at all.
    EXPECT_EQ(person_->selections, hits);
}

TEST_F(PersonTest, FrameWithoutMarkedPixelsAnchorsAtTheOffsets) {
    // With no marked pixel its column 3 and row 5 drop out, so the anchor moves from (100, 100) to
    // (97, 95) and the box moves along: right edge 97 + 24 = 121, lower edge 95 + 62 = 157.
    sprite_.marked_pixel.reset();
    // Anchor (97, 95).
    EXPECT_TRUE(person_->TrySelectAtScreenPoint(121, 95));
    EXPECT_FALSE(person_->TrySelectAtScreenPoint(122, 95));
    EXPECT_TRUE(person_->TrySelectAtScreenPoint(97, 157));
    EXPECT_FALSE(person_->TrySelectAtScreenPoint(97, 158));
}

TEST_F(PersonTest, TheOverlaysAnchorIsThePickingAnchorWhateverTheVisibility) {
    ScreenPoint anchor;
    ASSERT_TRUE(person_->ScreenAnchor(anchor));
    EXPECT_EQ(anchor, (ScreenPoint{100, 100}));
    person_->visible = false;  // an overlay does not ask
    sprite_.marked_pixel.reset();
    ASSERT_TRUE(person_->ScreenAnchor(anchor));
    EXPECT_EQ(anchor, (ScreenPoint{97, 95}));

    const ScreenPoint untouched{-1, -1};
    // A value no earlier call produced, so the last check can tell that a failing ScreenAnchor
    // leaves its output alone.
    anchor = untouched;
    SetMapViewServices(nullptr);
    EXPECT_FALSE(person_->ScreenAnchor(anchor));
    // The view must be back before the sprite goes, or the next false would still come from the
    // missing view.
    SetMapViewServices(&w_.map_view);
    person_->sprite = nullptr;
    EXPECT_FALSE(person_->ScreenAnchor(anchor));
    EXPECT_EQ(anchor, untouched);
}

TEST_F(PersonTest, InvisiblePersonsAreNeverPickedNorInspected) {
    person_->visible = false;
    EXPECT_FALSE(person_->TrySelectAtScreenPoint(100, 100));
    // Visibility is tested before the sprite is looked at: no marked pixel is read, and the null
    // sprite below gives a plain false instead of the fatal error a visible person causes.
    EXPECT_EQ(sprite_.marked_pixel_reads, 0);
    person_->sprite = nullptr;
    EXPECT_FALSE(person_->TrySelectAtScreenPoint(100, 100));
    EXPECT_EQ(person_->selections, 0);
}

TEST_F(PersonTest, WithoutAMapViewNothingIsPicked) {
    SetMapViewServices(nullptr);
    EXPECT_FALSE(person_->TrySelectAtScreenPoint(100, 100));
    EXPECT_EQ(person_->selections, 0);
    SetMapViewServices(&w_.map_view);
}

TEST_F(PersonTest, VisiblePersonWithoutASpriteIsABrokenInvariant) {
    person_->sprite = nullptr;
    // The check has to fire before any box test, since without a sprite there is no anchor to
    // compare (1, 1) with.
    testing::FatalLog::ExpectInvariant([&] { person_->TrySelectAtScreenPoint(1, 1); },
                                       "Person::TrySelectAtScreenPoint", "a visible object has no sprite");
}

TEST_F(PersonTest, VariableTwoSeventyTwoIsUnknownOthersReachTheMoverAndTheBase) {
    fakes::FakeObject plain("plain");
    fakes::FakeMover mover("mover");
    // The expected word comes from a plain FakeObject, which ties the person to the base's answer
    // without fixing its bits here.
    EXPECT_EQ(person_->GetValue(272, {}).word, plain.GetValue(272, {}).word);
    EXPECT_EQ(person_->GetValue(272, {}).Tag(), 272u);
    const char literal[] = "hello";
    EXPECT_EQ(person_->GetValue(54, {literal}).word, plain.GetValue(54, {literal}).word);
    person_->moving = true;
    EXPECT_EQ(person_->GetValue(variables::kMoving, {}).word, ScriptValue::Bool(true).word);
    const std::uint32_t ten = 10;
    person_->SetValue(variables::kWorldX, {}, kTagInteger, ten);
    // The same write goes to a FakeMover, so the test holds however the integer 10 is turned into
    // a coordinate.
    mover.SetValue(variables::kWorldX, {}, kTagInteger, ten);
    EXPECT_EQ(person_->pos.x, mover.pos.x);
}

TEST_F(PersonTest, MessagesAndUpdatesGoThroughTheMover) {
    // Starts from a known state other than 2, so that the 2 read below can only come from the
    // message.
    person_->state = 0;
    Message change;
    change.type = 3;
    change.data = 2;
    change.receiver = person_->id;
    EXPECT_TRUE(person_->ReceiveMessage(change));
    EXPECT_EQ(person_->state, 2u);
    EXPECT_TRUE(person_->Update());
}

}  // namespace
}  // namespace tdm::object
