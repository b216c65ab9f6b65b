// The guest's script interface: which variables 0-300 and functions 0-200
// the guest answers, passes on to the person, runs through the hooks or
// refuses (numbers checked against the fixture pack's object-script
// vocabulary), the value conversions, and the variables and functions with
// effects of their own.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/Scenery.h"
#include "content/GuestDefinition.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestScript.h"
#include "guest/fakes/ChoiceSupport.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "object/FatalExpectations.h"
#include "object/ScriptStrings.h"
#include "object/fakes/FakeSprites.h"
#include "object/script/ScriptServices.h"
#include "object/script/Vocabulary.h"
#include "support/TestSupport.h"

namespace tdm::guest {
namespace {

using fakes::GuestPlacesWorld;
using object::ScriptValue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture pack's object-script vocabulary, as the game loads it.
const object::ObjectScriptVocabulary& Vocabulary() {
    // The lambda runs once, on the first call, and the result lives for the whole process. The
    // `EXPECT_TRUE` inside it therefore reports a bad vocabulary only in the test that asks first.
    // `read` is returned even after a failure, so later tests would meet the problem again as
    // missing names in `Value`.
    static const object::ObjectScriptVocabulary vocabulary = [] {
        object::ObjectScriptVocabulary read;
        std::string error;
        const std::string text =
            test::ReadFileBytes(fakes::FixturePack() / "scripts" / "object_vocabulary.json");
        EXPECT_TRUE(object::ReadObjectScriptVocabulary(text, read, error)) << error;
        return read;
    }();
    return vocabulary;
}

// What reached the person's GetValue and SetValue.
struct PersonCall {
    // False for a read, true for a write. Reads carry no value, so the get hook logs them with tag
    // and payload 0. An expected read must be written the same way to compare equal.
    bool set = false;
    std::uint32_t variable = 0;
    std::uint32_t tag = 0;
    std::uint32_t payload = 0;
    friend bool operator==(const PersonCall&, const PersonCall&) = default;
};
// The hooks below are lambdas without captures, so the log has to be reachable without an object.
// It is one list for the whole process and keeps its entries until somebody clears it.
std::vector<PersonCall>& PersonCalls() {
    static std::vector<PersonCall> calls;
    return calls;
}
// The person answers every variable with this, so a test sees it came from there.
const ScriptValue kPersonAnswer = ScriptValue::Integer(-4242);

// Stands in for the person behind the guest while it lives, logging every forwarded access.
// `saved_` is a member, so it is constructed before the constructor body runs and is in place
// before either hook is replaced. Keep the replacements in the body to preserve that order.
class RecordingPerson {
public:
    RecordingPerson() {
        PersonCalls().clear();
        PersonValues().get = [](Guest&, std::uint32_t variable, object::ScriptOperand) {
            PersonCalls().push_back({false, variable, 0, 0});
            return kPersonAnswer;
        };
        // The value arrives already split into tag and payload and is logged raw, so a test can
        // check that a refused write was passed on unconverted.
        PersonValues().set = [](Guest&, std::uint32_t variable, object::ScriptOperand, std::uint32_t tag,
                                std::uint32_t payload) { PersonCalls().push_back({true, variable, tag, payload}); };
    }

private:
    ScopedPersonValues saved_;
};

ScriptValue Text(const char* text) { return ScriptValue::Text(object::ScriptStrings::Intern(text)); }
std::string TextOf(ScriptValue value) {
    const char* text = value.Tag() == object::kTagText ? object::ResolveScriptText(value.Payload()) : nullptr;
    return text != nullptr ? text : "<none>";
}
// Reinterprets the 32 payload bits and does not look at the tag. An integer 1 would come out as a
// tiny fraction, not 1.0, so a test that cares about the kind of a value checks `Tag()` or
// compares the whole `word`.
float FloatOf(ScriptValue value) { return std::bit_cast<float>(value.Payload()); }
std::int32_t IntOf(ScriptValue value) { return static_cast<std::int32_t>(value.Payload()); }

// Each test gets a fresh world and an empty person log. Scripts are imitated by calling the
// guest's `GetValue` and `SetValue` directly with an empty operand, so no script has to be
// compiled or run.
class GuestScriptTest : public ::testing::Test {
protected:
    // A fixed, non-zero game time. The attached sprite test expects exactly this 100.0f as the
    // start time handed to the animation.
    GuestScriptTest() { world_.guests.world.clock.game_time = 100.0f; }

    // The guest belongs to `world_`, so the reference stays usable for the whole test body. Its
    // fake sprite gets eight directions here; a test that needs another number sets it afterwards.
    Guest& Make(const char* key = "m025") {
        Guest& guest = world_.Make(key, {60, 60});
        sprite(guest).directions = 8;
        return guest;
    }
    // An unchecked downcast. It holds only as long as the test world hands out fake sprite
    // instances.
    static object::fakes::FakeSpriteInstance& sprite(const Guest& guest) {
        return *static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite);
    }
    static ScriptValue Get(Guest& guest, std::uint32_t variable) { return guest.GetValue(variable, {}); }
    static void Set(Guest& guest, std::uint32_t variable, ScriptValue value) {
        guest.SetValue(variable, {}, value.Tag(), value.Payload());
    }
    // The value number of a vocabulary name; the test's own number must agree.
    static std::uint32_t Value(const char* name) {
        // A missing name fails the expectation but does not stop the test. The fallback 100000
        // lies far outside 0-300, so the caller goes on with a number that matches no table row,
        // and an empty optional is never dereferenced.
        const std::optional<std::uint32_t> number = Vocabulary().FindValue(name);
        EXPECT_TRUE(number.has_value()) << name;
        return number.value_or(100000);
    }

    // Declaration order matters: the world is built before the person's hooks are replaced, and on
    // the way out `person_` goes first, while the world still exists.
    GuestPlacesWorld world_;
    RecordingPerson person_;
};

// --- the variable table ----------------------------------------------------

struct VariableRow {
    // The two flags are independent. "Sender" is read from the guest but a write to it goes to the
    // person, and "StandAnimation" is the other way round. A row with both flags false would mean
    // the same as no row.
    std::uint32_t number;
    const char* name;
    bool get;  // the guest answers a read
    bool set;  // the guest takes a write
};

// The guest's own variables; every other number in 0-300 is the person's both ways.
const VariableRow kVariables[] = {
    {0, "Sender", true, false},
    {1, "Vehicle", true, true},
    {2, "OpinionBeauty", true, true},
    {3, "Walkpoint", true, true},
    {4, "Walkanimation", true, true},
    {5, "MessData", true, false},
    {6, "MessFloatData", true, false},
    {7, "Fidget", true, true},
    {8, "DesireCommodFam", true, false},
    {9, "Drunk", true, true},
    {10, "Cash", true, true},
    {11, "DesireStroll", true, true},
    {12, "DesireSunbathing", true, true},
    {13, "DesireSwimming", true, true},
    {14, "DesireAccomodation", true, false},
    {15, "DesireAlcohol", true, false},
    {16, "DesireAmusement", true, false},
    {17, "DesireFirstAid", true, false},
    {18, "DesireHeadAche", true, true},
    {19, "DesireMeals", true, false},
    {20, "DesirePartyFun", true, true},
    {21, "DesireShower", true, true},
    {22, "DesireSnacks", true, false},
    {23, "DesireSoftDrinks", true, false},
    {24, "DesireSouvenirs", true, false},
    {25, "DesireSportsFun", true, false},
    {26, "DesireToilet", true, true},
    {27, "DesireWaterSportsFun", true, false},
    {28, "DesireLeaveResort", true, false},
    {29, "DesireVandalise", true, true},
    {30, "DesireFight", true, true},
    {31, "DesireFlirt", true, true},
    {32, "DesireUmbrellas", true, false},
    {33, "DesireSunTanLotion", true, false},
    {34, "DesireHardSex", true, true},
    {35, "DesireSleep", true, true},
    {36, "DesireScared", true, false},
    {37, "CommodPrice", true, false},
    {38, "Oxygen", true, true},
    {39, "DesiredCommodText", true, false},
    {40, "DesiredCommod", true, true},
    {41, "OpinionCost", true, true},
    {43, "MessFlags", true, false},
    {44, "Happiness", true, true},
    {45, "MaxPrice", true, false},
    {46, "Activity", true, true},
    {50, "StopAction", true, true},
    {51, "WalkpointX", true, true},
    {52, "WalkpointY", true, true},
    {53, "EventID", true, true},
    {55, "StandAnimation", false, true},
    {56, "MyDir", true, true},
    {57, "AttachedSprite", true, true},
    {58, "AttachedAnimation", false, true},
    {59, "AttachedDirection", false, true},
    {60, "RepeatAction", true, true},
    {61, "CurrentAnimation", true, false},
    {62, "AttachedOffsetX", false, true},
    {63, "AttachedOffsetY", false, true},
    {64, "ActionState", true, true},
    {65, "FightPerson", true, true},
    {66, "WorstOpinion", true, false},
    {67, "WorstOpinionVal", true, false},
    {68, "BestOpinion", true, false},
    {69, "BestOpinionVal", true, false},
    {70, "ActionPerson", true, true},
    {71, "WalkSpeed", false, true},
    {72, "JustLittered", true, true},
    {73, "ActionFat", true, false},
    {75, "WharfID", true, false},
    {76, "IceDropScore", true, false},
    {77, "HotelID", true, false},
    {78, "StayingAt", true, false},
    {79, "MsgChar", true, false},
    {80, "ImMale", true, false},
    {81, "LitterInBin", true, true},
    {82, "ApplyLotion", true, false},
    {83, "AppliedLotion", true, true},
    {85, "FoodIll", true, true},
    {86, "ImIll", true, true},
    {87, "FoodIllDecay", true, false},
    {90, "LeavingEarly", true, true},
    {91, "ComplaintsHut", true, false},
    {92, "Topless", true, true},
    {93, "MessState", true, false},
    {94, "AmountLotion", true, true},
    {95, "NumTimesBlocked", true, true},
    {96, "NotOnPath", true, false},
    {97, "CurEvent", true, false},
    {98, "StageDirection", true, false},
    {99, "MySeaArea", true, false},
    {100, "MissedPurchase", true, true},
    {101, "MyOffence", true, false},
    {102, "NoOffence", true, false},
    {103, "DesiredCommodSeaClosed", true, false},
    {104, "IsEntryPointClear", true, false},
    {105, "SunburnLevel", false, true},
};

TEST_F(GuestScriptTest, VariablesZeroToThreeHundredAreTheGuestsOrThePersons) {
    std::map<std::uint32_t, const VariableRow*> rows;
    for (const VariableRow& row : kVariables) {
        // Ties the table to the vocabulary before it is used, so a renumbered name is reported by
        // name and not as a puzzling failure in the loop below.
        EXPECT_EQ(Value(row.name), row.number) << row.name;
        rows[row.number] = &row;
    }
    // A few of the person's, by the vocabulary's names.
    for (const char* name : {"WorldX", "State", "DestObject"}) {
        EXPECT_EQ(rows.count(Value(name)), 0u) << name;
    }
    Guest& guest = Make();
    for (std::uint32_t variable = 0; variable <= 300; ++variable) {
        const auto row = rows.find(variable);
        const bool get = row != rows.end() && row->second->get;
        const bool set = row != rows.end() && row->second->set;
        // Cleared for each number, so the comparison below covers exactly one read and one write.
        // The same guest is used throughout, and the effects of earlier accesses stay on it.
        PersonCalls().clear();
        const ScriptValue read = Get(guest, variable);
        Set(guest, variable, ScriptValue::Integer(0));
        std::vector<PersonCall> expected;
        // The read comes before the write, so a number that belongs wholly to the person, such as
        // 47, expects two entries in that order. Number 0 expects only the write and 55 only the
        // read. For 1 the list must be empty, which shows the guest kept both to itself.
        if (!get) expected.push_back({false, variable, 0, 0});
        if (!set) expected.push_back({true, variable, object::kTagInteger, 0});
        EXPECT_EQ(PersonCalls(), expected) << "variable " << variable;
        // Checks the returned value as well as the log. This works because -4242 is an answer the
        // guest does not give for any of its own variables here.
        EXPECT_EQ(read.word == kPersonAnswer.word, !get) << "variable " << variable;
    }
}

TEST_F(GuestScriptTest, DesireVariablesReadTheirDesireAndSetOnlyTheTwelve) {
    Guest& guest = Make();
    // The desires of variables 11-36, in the order of the variables.
    const Desire order[] = {kStroll,   kSunbathe, kSwimFun, kAccommodation, kAlcohol,  kAmusement, kFirstAid,
                            kPills,    kMeals,    kPartyFun, kShower,       kSnacks,   kSoftDrinks, kSouvenir,
                            kSportFun, kRelief,   kWaterFun, kLeave,        kVandal,   kFight,     kFlirt,
                            kUmbrellas, kLotion,  kHardSex, kSleep,         kScared};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        // Everything else is zeroed and each desire gets its own value, 0.25 for the first up to
        // 25.25 for the last, all exact in a float. A swapped pair would read 0. Index 15, for
        // example, is variable 26, "DesireToilet", and has to show `kRelief`.
        guest.desires.fill(0.0f);
        guest.desires[order[i]] = 0.25f + static_cast<float>(i);
        EXPECT_EQ(FloatOf(Get(guest, 11 + static_cast<std::uint32_t>(i))), 0.25f + static_cast<float>(i)) << i;
    }
    guest.desires.fill(0.0f);
    // The toilet desire has an upper limit: 3 is stored as 1.0, while 0.75 is kept as it is. The
    // stroll desire takes the same 3 unchanged and the headache desire accepts -0.5, so the limit
    // must not be moved into a path shared by all desires.
    Set(guest, Value("DesireToilet"), ScriptValue::Integer(3));
    EXPECT_EQ(guest.desires[kRelief], 1.0f);
    Set(guest, Value("DesireToilet"), ScriptValue::Float(0.75f));
    EXPECT_EQ(guest.desires[kRelief], 0.75f);
    Set(guest, Value("DesireStroll"), ScriptValue::Integer(3));
    EXPECT_EQ(guest.desires[kStroll], 3.0f);
    Set(guest, Value("DesireHeadAche"), ScriptValue::Float(-0.5f));
    EXPECT_EQ(guest.desires[kPills], -0.5f);

    // A desire the guest refuses to set must leave the whole array alone, not just its own entry.
    // The write still reaches the person, with the float tag and the untouched bits of 0.5.
    const std::array<float, kDesireCount> before = guest.desires;
    PersonCalls().clear();
    Set(guest, Value("DesireAlcohol"), ScriptValue::Float(0.5f));
    EXPECT_EQ(guest.desires, before);
    EXPECT_THAT(PersonCalls(), ElementsAre(PersonCall{true, 15, object::kTagFloat, std::bit_cast<std::uint32_t>(0.5f)}));
}

// The conversions of a written value: to a float an int is read as unsigned,
// to an int a float is truncated, a byte field keeps the payload's low byte.
TEST_F(GuestScriptTest, WrittenValuesAreConvertedByTheFieldsKind) {
    Guest& guest = Make();
    // One written value and what it must become in a float field, an int field and a byte field;
    // the loop uses "Cash", "Walkpoint" and "Fidget" for the three kinds.
    struct Case {
        ScriptValue value;
        float as_float;
        std::int32_t as_int;
        bool as_byte;
    };
    // Payload 0xFFFFFFFF is 4294967295 unsigned, which a float rounds to 4294967296. 3.0e10f is
    // really 30000001024; its low 32 bits as a signed int give -64770048. A byte value is masked
    // first, so 0x1FF counts as 255. The text "12" is not parsed: it gives 0 in both number
    // fields, while the byte field looks at the handle. Tag 9 also gives 0 as a number, but its
    // payload 7 still sets the byte.
    const Case cases[] = {
        {ScriptValue::Integer(-1), 4294967296.0f, -1, true},
        {ScriptValue::Integer(256), 256.0f, 256, false},
        {ScriptValue::Float(1.0f), 1.0f, 1, false},  // the float's bits 0x3F800000: low byte 0
        {ScriptValue::Float(-2.9f), -2.9f, -2, true},   // 0xC039999A
        {ScriptValue::Float(3.0e10f), 3.0e10f, static_cast<std::int32_t>(static_cast<std::int64_t>(3.0e10f)), true},  // 0x50DF8476
        {ScriptValue::Make(object::kTagByte, 0x1FF), 255.0f, 255, true},
        {ScriptValue::Make(object::kTagByte, 0x100), 0.0f, 0, false},
        {Text("12"), 0.0f, 0, true},
        {ScriptValue::Make(9, 7), 0.0f, 0, true},  // no value at all
    };
    for (const Case& c : cases) {
        Set(guest, Value("Cash"), c.value);
        Set(guest, Value("Walkpoint"), c.value);
        Set(guest, Value("Fidget"), c.value);
        EXPECT_EQ(guest.cash, c.as_float) << std::hex << c.value.word;
        EXPECT_EQ(guest.walk_point, c.as_int) << std::hex << c.value.word;
        EXPECT_EQ(guest.fidget, c.as_byte) << std::hex << c.value.word;
    }
    // Oxygen reads as an unsigned number.
    guest.oxygen = -1;
    EXPECT_EQ(FloatOf(Get(guest, Value("Oxygen"))), 4294967296.0f);
    EXPECT_EQ(Get(guest, Value("Oxygen")).Tag(), object::kTagFloat);
}

TEST_F(GuestScriptTest, MessageVariablesReadTheMessageBeingReceivedAndZeroWithout) {
    Guest& guest = Make();
    // With no message each of these reads as payload 0, yet keeps its own kind, as the two tag
    // checks show: a float 0 for "MessFloatData" and a text with handle 0 for "MsgChar".
    const char* names[] = {"Sender", "MessData", "MessFloatData", "MessFlags", "MsgChar", "MessState"};
    for (const char* name : names) {
        EXPECT_EQ(Get(guest, Value(name)).Payload(), 0u) << name;
    }
    EXPECT_EQ(Get(guest, Value("MessFloatData")).Tag(), object::kTagFloat);
    EXPECT_EQ(Get(guest, Value("MsgChar")).Tag(), object::kTagText);
    const std::uint32_t handle = object::ScriptStrings::Intern("wave");
    // `data` holds a text handle, so one field serves two variables: "MessData" returns the bare
    // number and "MsgChar" the same number tagged as text. "MessState" comes from `extra`, not
    // from `type`.
    object::Message message{.sender = 77, .receiver = guest.id, .type = 60, .flags = 5,
                            .data = static_cast<std::int32_t>(handle), .extra = 62, .float_data = 0.5f};
    guest.current_message = &message;
    EXPECT_EQ(IntOf(Get(guest, Value("Sender"))), 77);
    EXPECT_EQ(Get(guest, Value("MessData")).Payload(), handle);
    EXPECT_EQ(FloatOf(Get(guest, Value("MessFloatData"))), 0.5f);
    EXPECT_EQ(IntOf(Get(guest, Value("MessFlags"))), 5);
    EXPECT_EQ(TextOf(Get(guest, Value("MsgChar"))), "wave");
    EXPECT_EQ(IntOf(Get(guest, Value("MessState"))), 62);
    // The guest only borrows the pointer, and it outlives this function because the fixture's
    // world owns it. Without the reset it would be left pointing at a dead local variable.
    guest.current_message = nullptr;
}

TEST_F(GuestScriptTest, ApplyLotionTakesOneDoseAndThenWantsMore) {
    Guest& guest = Make();
    guest.lotion = 1;
    guest.desires[kLotion] = -1.0f;
    // Reading this variable changes the guest, so the result is stored and checked from the copy.
    // A second read in the expectation would already meet an empty bottle. Here the count goes
    // from 1 to 0 and the desire jumps from -1 to 1.
    const ScriptValue first = Get(guest, Value("ApplyLotion"));
    EXPECT_EQ(first.word, ScriptValue::Byte(1).word);
    EXPECT_EQ(guest.lotion, 0);
    EXPECT_TRUE(guest.applied_lotion);
    EXPECT_EQ(guest.desires[kLotion], 1.0f);
    // Set to 0 first, so that the 1.0 below must come from the second read. That read applies
    // nothing and returns 0, but still raises the wish for lotion.
    guest.desires[kLotion] = 0.0f;
    EXPECT_EQ(Get(guest, Value("ApplyLotion")).word, ScriptValue::Byte(0).word);
    EXPECT_EQ(guest.desires[kLotion], 1.0f);
    // Lotion on already: nothing taken.
    guest.lotion = 3;
    EXPECT_EQ(Get(guest, Value("ApplyLotion")).word, ScriptValue::Byte(0).word);
    EXPECT_EQ(guest.lotion, 3);
}

TEST_F(GuestScriptTest, AttachedSpriteAnimationAndDirection) {
    Guest& guest = Make();
    EXPECT_EQ(TextOf(Get(guest, Value("AttachedSprite"))), "NONE");
    // Without an attached sprite the animation and direction do nothing.
    Set(guest, Value("AttachedAnimation"), Text("wave"));
    Set(guest, Value("AttachedDirection"), Text("MyDir"));
    Set(guest, Value("AttachedSprite"), Text("Beach_Ball"));
    ASSERT_NE(guest.attached, nullptr);
    EXPECT_EQ(TextOf(Get(guest, Value("AttachedSprite"))), "Beach_Ball");
    auto& ball = *static_cast<object::fakes::FakeSpriteInstance*>(guest.attached);
    // The fake is given the animations the cases play and four directions, half of the guest's
    // eight, so the direction checks below can tell a converted facing from a copied one.
    ball.animations = {{"throw", 1, 1, {{0, 0}}}, {"hold", 1, 1, {{0, 0}}}, {"wave", 1, 1, {{0, 0}}}};
    ball.directions = 4;

    struct Case {
        const char* text;
        const char* played;
        std::int32_t mode;
    };
    // The mode word is found anywhere in the name, but the cut is made from the front by the
    // prefix's length. "xReverse_throw" contains "Reverse_", loses its first eight characters and
    // plays "_throw". "Clamp_" takes six off, which leaves "hold".
    for (const Case& c : {Case{"Reverse_throw", "throw", 1}, Case{"Clamp_hold", "hold", 2}, Case{"wave", "wave", 0},
                          Case{"xReverse_throw", "_throw", 1}}) {
        ball.played.clear();
        Set(guest, Value("AttachedAnimation"), Text(c.text));
        ASSERT_EQ(ball.played.size(), 1u) << c.text;
        EXPECT_EQ(ball.played[0].name, c.played);
        EXPECT_EQ(ball.play_mode, c.mode) << c.text;
        EXPECT_EQ(ball.played[0].now, 100.0f);
    }
    // "mydir" copies the guest's facing in any letter case, scaled to the attached sprite's
    // directions: 6 of 8 becomes 3 of 4.
    sprite(guest).facing = 6;
    Set(guest, Value("AttachedDirection"), Text("mydir"));
    EXPECT_EQ(ball.facing, 3);  // its own four directions
    // Facing 2 would scale to 1, so the 3 expected below shows that "left" names a direction of
    // its own and does not follow the guest.
    sprite(guest).facing = 2;
    Set(guest, Value("AttachedDirection"), Text("left"));
    EXPECT_EQ(ball.facing, 3);

    // A non-text value changes nothing; "none" in any case only releases.
    const int released = world_.guests.bank.released;
    Set(guest, Value("AttachedSprite"), ScriptValue::Integer(5));
    EXPECT_EQ(guest.attached, &ball);
    Set(guest, Value("AttachedSprite"), Text("none"));
    EXPECT_EQ(guest.attached, nullptr);
    EXPECT_EQ(world_.guests.bank.released, released + 1);
    EXPECT_EQ(TextOf(Get(guest, Value("AttachedSprite"))), "NONE");
}

TEST_F(GuestScriptTest, MyDirWrapsIntoTheEightDirectionsAndTheSpritesOwn) {
    Guest& guest = Make();
    struct Case {
        std::int32_t directions;
        std::int32_t value;
        std::int32_t facing;
    };
    // The value is first wrapped into 0-7, negatives included: -9 becomes 7 and 10 becomes 2. Then
    // the remainder by the sprite's own number of directions is taken. With four directions -7
    // becomes 1 and stays 1, where the scaling used for an attached sprite would give 0.
    for (const Case& c : {Case{8, 3, 3}, Case{8, -1, 7}, Case{8, -9, 7}, Case{8, -16, 0}, Case{8, 10, 2},
                          Case{4, 7, 3}, Case{4, -7, 1}, Case{1, 5, 0}}) {
        sprite(guest).directions = c.directions;
        Set(guest, Value("MyDir"), ScriptValue::Integer(c.value));
        EXPECT_EQ(sprite(guest).facing, c.facing) << c.directions << " " << c.value;
        // The read comes back from the sprite, so a script sees the wrapped direction and not the
        // number it wrote.
        EXPECT_EQ(IntOf(Get(guest, Value("MyDir"))), c.facing);
    }
}

TEST_F(GuestScriptTest, AnimationNamesAreCopiedCutAtThirtyNineAndLoggedOnce) {
    Guest& guest = Make();
    fakes::LogCapture log;
    Set(guest, Value("Walkanimation"), Text("D_WALK_HAPPY"));
    Set(guest, Value("StandAnimation"), Text("D_STAND_SAD"));
    EXPECT_EQ(guest.walk_animation, "D_WALK_HAPPY");
    EXPECT_EQ(guest.stand_animation, "D_STAND_SAD");
    EXPECT_EQ(TextOf(Get(guest, Value("Walkanimation"))), "D_WALK_HAPPY");
    const std::string long_name(45, 'A');
    Set(guest, Value("Walkanimation"), Text(long_name.c_str()));
    // The extra letter lies behind the cut, so both fields must end up as the same 39 letters.
    Set(guest, Value("StandAnimation"), Text((long_name + "B").c_str()));
    EXPECT_EQ(guest.walk_animation, std::string(39, 'A'));
    EXPECT_EQ(guest.stand_animation, std::string(39, 'A'));
    std::size_t cut_lines = 0;
    for (const std::string& line : log.lines) cut_lines += line.find("cut at 39") != std::string::npos;
    EXPECT_LE(cut_lines, 1u);  // once in the process: an earlier test may have logged it
    // Not a text, or no valid handle: ignored.
    Set(guest, Value("Walkanimation"), ScriptValue::Integer(3));
    Set(guest, Value("StandAnimation"), ScriptValue::Text(0x7EFFFFFF));
    EXPECT_EQ(guest.walk_animation, std::string(39, 'A'));
    EXPECT_EQ(guest.stand_animation, std::string(39, 'A'));
    guest.current_animation = "D_SIT";
    EXPECT_EQ(TextOf(Get(guest, Value("CurrentAnimation"))), "D_SIT");
    // One handle per text, however often it is read.
    EXPECT_EQ(Get(guest, Value("CurrentAnimation")).word, Get(guest, Value("CurrentAnimation")).word);
}

TEST_F(GuestScriptTest, OpinionScansAndGrades) {
    Guest& guest = Make();
    // The scans return the index of the lowest and highest opinion, and the grade turns that
    // opinion into 0-3. The cases pin the steps: 0.1 is grade 0, 0.11 and 0.49 are 1, 0.5 is 2 and
    // 0.9 is 3. On a tie the first index wins: two opinions of 0.1 at 1 and 2 give 1, and seven
    // equal ones give 0 for both scans.
    struct Case {
        std::array<float, kOpinionCount> opinion;
        std::int32_t worst, worst_grade, best, best_grade;
    };
    const Case cases[] = {
        {{0.5f, 0.1f, 0.1f, 0.9f, 0.9f, 0.5f, 0.6f}, 1, 0, 3, 3},
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0, 2, 0, 2},
        {{0.3f, 0.2f, 0.11f, 0.4f, 0.45f, 0.49f, 0.3f}, 2, 1, 5, 1},
        {{2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, -2.0f}, 6, 0, 0, 3},  // nothing below the start 2.0 but the last
    };
    for (const Case& c : cases) {
        guest.opinion = c.opinion;
        EXPECT_EQ(IntOf(Get(guest, Value("WorstOpinion"))), c.worst);
        EXPECT_EQ(IntOf(Get(guest, Value("WorstOpinionVal"))), c.worst_grade);
        EXPECT_EQ(IntOf(Get(guest, Value("BestOpinion"))), c.best);
        EXPECT_EQ(IntOf(Get(guest, Value("BestOpinionVal"))), c.best_grade);
    }
    Set(guest, Value("OpinionBeauty"), ScriptValue::Float(0.125f));
    Set(guest, Value("OpinionCost"), ScriptValue::Float(0.375f));
    EXPECT_EQ(guest.opinion[kBeauty], 0.125f);
    EXPECT_EQ(guest.opinion[kPrice], 0.375f);
}

TEST_F(GuestScriptTest, WalkSpeedDrawsAJitterOfAQuarter) {
    Guest& guest = Make();
    fakes::ScriptedRand rand;
    guest.max_velocity = 1.0f;
    guest.max_force = 2.0f;
    rand.Push({7});
    // A quarter of the speed, q = 10, bounds the draw, and half of q is taken off again to centre
    // it: 40 + 7 - 5 = 42. The force limit follows the jittered speed, not the written 40.
    Set(guest, Value("WalkSpeed"), ScriptValue::Integer(40));  // j = 7 mod 10 - 5
    EXPECT_EQ(guest.max_velocity, 42.0f);
    EXPECT_EQ(guest.max_force, 42.0f * 0.33333334f);
    rand.Push({1});
    // The sign runs through the whole sum: half of -10 is -5, so taking it off adds 5 and the
    // result is -40 + 1 + 5 = -34.
    Set(guest, Value("WalkSpeed"), ScriptValue::Float(-40.0f));  // q = -10: 1 mod -10 = 1, + 5
    EXPECT_EQ(guest.max_velocity, -34.0f);
    rand.Push({9});
    // A quarter of 3 is 0 in whole numbers, which cannot serve as a divisor, so the write is
    // dropped as a whole. The 9 left in the queue shows that no random number was used up, which
    // matters wherever the sequence of draws must stay the same.
    Set(guest, Value("WalkSpeed"), ScriptValue::Integer(3));  // q = 0: nothing, no draw
    EXPECT_EQ(guest.max_velocity, -34.0f);
    EXPECT_EQ(rand.Left(), 1u);
}

TEST_F(GuestScriptTest, BuildingVariablesOfTheDestinationAndZeroWithoutOne) {
    Guest& guest = Make();
    const char* zero_names[] = {"DesireCommodFam", "CommodPrice", "DesiredCommodText", "MaxPrice", "CurEvent",
                                "StageDirection", "WharfID", "HotelID", "ComplaintsHut"};
    // Six of the names depend on the destination, the last three on a building being found in the
    // world. Neither exists yet, and both kinds must answer 0, not -1.
    guest.destination_object = 12345;  // no such object
    for (const char* name : zero_names) {
        EXPECT_EQ(Get(guest, Value(name)).Payload(), 0u) << name;
    }
    building::Building& bar = world_.AddBuilding("bar", {50, 50}, 2);
    guest.destination_object = bar.id;
    guest.desired_commodity_slot = 1;
    EXPECT_EQ(TextOf(Get(guest, Value("DesiredCommodText"))), "lager");
    EXPECT_EQ(TextOf(Get(guest, Value("DesireCommodFam"))), "Drinks");
    EXPECT_EQ(FloatOf(Get(guest, Value("CommodPrice"))), static_cast<float>(bar.GetSlotPrice(1)));
    // The limit is worked out from the slot's reference price and the guest's own tolerance, while
    // "CommodPrice" just above uses the slot's actual price. The two can differ.
    EXPECT_EQ(FloatOf(Get(guest, Value("MaxPrice"))),
              static_cast<float>(guest.tolerance[2 * kPrice + 1] * bar.GetSlotReferencePrice(1)));
    EXPECT_EQ(IntOf(Get(guest, Value("StageDirection"))), 3);
    // A destination without a show answers -1, while the missing destination earlier answered 0. A
    // script can tell the two apart, so they must not be merged.
    EXPECT_EQ(IntOf(Get(guest, Value("CurEvent"))), -1);  // no show on
    guest.desired_commodity_slot = 4;                      // a slot the bar lacks
    EXPECT_EQ(Get(guest, Value("DesiredCommodText")).word, ScriptValue::Text(0).word);

    // The first building of each behaviour; a wharf falls back to a bus stop.
    const building::Building& bus = world_.AddBuilding("bus_stop", {40, 40});
    // The stop is added before the ship so that both branches are seen. Once a ship stop exists it
    // wins, although the bus stop is older. With two hotels the one added first is reported.
    EXPECT_EQ(IntOf(Get(guest, Value("WharfID"))), bus.id);
    const building::Building& ship = world_.AddBuilding("ship_stop", {42, 40});
    EXPECT_EQ(IntOf(Get(guest, Value("WharfID"))), ship.id);
    const building::Building& hotel = world_.AddBuilding("hotel", {44, 40});
    world_.AddBuilding("hotel", {46, 40});
    EXPECT_EQ(IntOf(Get(guest, Value("HotelID"))), hotel.id);
    const building::Building& hut = world_.AddBuilding("complaints_hut", {48, 40});
    EXPECT_EQ(IntOf(Get(guest, Value("ComplaintsHut"))), hut.id);
}

TEST_F(GuestScriptTest, PartnerBinAndTypeVariables) {
    Guest& guest = Make("f026");
    Guest& partner = Make("m074");
    guest.activity_person = partner.id;
    // The answer depends on the partner's sprite name. "FAT" counts as part of a longer name, but
    // "SHAZZA" does not count although it begins like "shaz".
    for (const auto& [name, fat] : {std::pair{"FAT_bloke", 1u}, std::pair{"shaz", 1u}, std::pair{"SHAZZA", 0u}}) {
        sprite(partner).name = name;
        EXPECT_EQ(Get(guest, Value("ActionFat")).word, ScriptValue::Byte(static_cast<std::uint8_t>(fat)).word) << name;
    }
    EXPECT_EQ(Get(guest, Value("LitterInBin")).word, ScriptValue::Integer(0).word);  // no bin
    // "LitterInBin" works on whatever object `activity_person` names. With the partner's id the
    // read gave 0, with the bin's id both ways reach its `items`, and with an unknown id the write
    // is dropped.
    building::Scenery& bin = world_.AddScenery("BIN", {61, 60});
    guest.activity_person = bin.id;
    Set(guest, Value("LitterInBin"), ScriptValue::Integer(2));
    EXPECT_EQ(bin.items, 2);
    EXPECT_EQ(IntOf(Get(guest, Value("LitterInBin"))), 2);
    guest.activity_person = 9999;
    Set(guest, Value("LitterInBin"), ScriptValue::Integer(1));  // nothing to set
    EXPECT_EQ(bin.items, 2);

    EXPECT_EQ(Get(guest, Value("ImMale")).word, ScriptValue::Byte(0).word);
    EXPECT_EQ(Get(partner, Value("ImMale")).word, ScriptValue::Byte(1).word);
    // The type's litter figure is multiplied by ten and then cut to a whole number, not rounded.
    EXPECT_EQ(IntOf(Get(guest, Value("IceDropScore"))), static_cast<std::int32_t>(guest.Type().litter * 10.0f));
    // The decay is scaled by the length of the frame, so the test sets that length itself before
    // reading.
    world_.guests.world.clock.delta_time = 0.5f;
    EXPECT_EQ(FloatOf(Get(guest, Value("FoodIllDecay"))), guest.Type().ill_decay * 0.5f);
}

TEST_F(GuestScriptTest, GroundUnderTheGuest) {
    world_.map.Draw(10, 10, {"psgBa"});
    Guest& guest = Make();
    struct Case {
        std::uint32_t column;
        std::uint32_t notonpath;
    };
    // The five letters drawn above stand on columns 10 to 14. Those on 12 and 13, `g` and `B`,
    // count as off the path; the other three do not.
    for (const Case& c : {Case{10, 0}, Case{11, 0}, Case{12, 1}, Case{13, 1}, Case{14, 0}}) {
        // Only the position is changed, so the answer has to be worked out from the ground under
        // the guest at the moment of the read.
        guest.pos = world_.map.Centre({c.column, 10});
        EXPECT_EQ(Get(guest, Value("NotOnPath")).word, ScriptValue::Byte(static_cast<std::uint8_t>(c.notonpath)).word)
            << c.column;
    }
    EXPECT_EQ(IntOf(Get(guest, Value("MySeaArea"))), -1);  // the grid has no sea areas
    // No building known to the providers: its slot cannot serve.
    EXPECT_EQ(Get(guest, Value("DesiredCommodSeaClosed")).word, ScriptValue::Byte(1).word);
}

TEST_F(GuestScriptTest, PlainFieldsReadBackWhatWasWritten) {
    Guest& guest = Make();
    struct Row {
        const char* name;
        ScriptValue value;
    };
    // The comparison is on the whole word, tag included, so each value is given in the kind its
    // field answers with. The order counts near the end: "Walkpoint" selects point 2, and
    // "WalkpointX" and "WalkpointY" then write to that point.
    const Row rows[] = {
        {"Vehicle", ScriptValue::Integer(17)},       {"Drunk", ScriptValue::Float(0.5f)},
        {"DesiredCommod", ScriptValue::Integer(2)},  {"Happiness", ScriptValue::Float(0.25f)},
        {"Activity", ScriptValue::Byte(1)},          {"StopAction", ScriptValue::Byte(1)},
        {"EventID", ScriptValue::Integer(4)},        {"RepeatAction", ScriptValue::Integer(3)},
        {"ActionState", ScriptValue::Integer(6)},    {"FightPerson", ScriptValue::Integer(31)},
        {"ActionPerson", ScriptValue::Integer(8)},   {"JustLittered", ScriptValue::Byte(1)},
        {"AppliedLotion", ScriptValue::Byte(1)},     {"FoodIll", ScriptValue::Float(0.75f)},
        {"ImIll", ScriptValue::Byte(1)},             {"LeavingEarly", ScriptValue::Byte(1)},
        {"Topless", ScriptValue::Byte(1)},           {"AmountLotion", ScriptValue::Integer(5)},
        {"NumTimesBlocked", ScriptValue::Integer(9)}, {"MissedPurchase", ScriptValue::Byte(0)},
        {"Walkpoint", ScriptValue::Integer(2)},      {"WalkpointX", ScriptValue::Float(640.5f)},
        {"WalkpointY", ScriptValue::Float(320.25f)},
    };
    for (const Row& row : rows) {
        Set(guest, Value(row.name), row.value);
        EXPECT_EQ(Get(guest, Value(row.name)).word, row.value.word) << row.name;
    }
    EXPECT_EQ(guest.walk_points_of_guest[2].x, 640.5f);
    EXPECT_EQ(guest.walk_points_of_guest[2].y, 320.25f);
    // A walk point outside the three: reads 0, writes nothing.
    Set(guest, Value("Walkpoint"), ScriptValue::Integer(3));
    Set(guest, Value("WalkpointX"), ScriptValue::Float(1.0f));
    EXPECT_EQ(FloatOf(Get(guest, Value("WalkpointX"))), 0.0f);
    // These three cannot be read back through the guest, so the fields are checked directly. The
    // offsets are whole numbers, and -3.5 is cut towards zero to -3.
    Set(guest, Value("AttachedOffsetX"), ScriptValue::Float(-3.5f));
    Set(guest, Value("AttachedOffsetY"), ScriptValue::Integer(12));
    Set(guest, Value("SunburnLevel"), ScriptValue::Float(-0.5f));
    EXPECT_EQ(guest.attached_offset_x, -3);
    EXPECT_EQ(guest.attached_offset_y, 12);
    EXPECT_EQ(guest.sunburn, -0.5f);
    guest.offence_state = 2;
    guest.staying_at = 44;
    EXPECT_EQ(IntOf(Get(guest, Value("MyOffence"))), 2);
    // "NoOffence" answers 0 even while the guest's offence state is 2, so it does not follow that
    // field as "MyOffence" does.
    EXPECT_EQ(IntOf(Get(guest, Value("NoOffence"))), 0);
    EXPECT_EQ(IntOf(Get(guest, Value("StayingAt"))), 44);
}

}  // namespace
}  // namespace tdm::guest
