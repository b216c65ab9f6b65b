// The guest's script functions: the table of functions 0-200 (checked
// against the fixture pack's vocabulary) with what runs each number, the
// hooks and palette calls it goes through, the numbers that stop the
// program, and the functions carried out in CallFunction.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "content/GuestDefinition.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestScript.h"
#include "guest/fakes/ChoiceSupport.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "object/FatalExpectations.h"
#include "object/MessageHandler.h"
#include "object/fakes/FakeSprites.h"
#include "object/script/ScriptServices.h"
#include "object/script/Vocabulary.h"
#include "support/TestSupport.h"

namespace tdm::guest {
namespace {

using fakes::GuestPlacesWorld;
using fakes::Sent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Read once, on first use, and shared by later callers. The lambda returns a value, so it uses
// EXPECT_TRUE; an ASSERT needs a void function. A failed read therefore shows up in the test that
// first asks, and that test carries on with whatever was read.
const object::ObjectScriptVocabulary& Vocabulary() {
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

// A label with no counter counts as 0, so a before-and-after difference still works if the counter
// first appears during the call being measured. Tests compare differences because the totals carry
// over from earlier tests in the same process.
std::uint64_t Calls(const char* label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// How the guest carries out a function number.
enum class Route { kTable, kHook, kPalette, kInline, kFatal };

// One expected row, written by hand instead of being read from the guest code, so the table and
// the code check each other. The name must match the vocabulary's text exactly, odd spellings
// included.
struct FunctionRow {
    std::uint32_t number;
    const char* name;
    Route route;
};

// Every guest function; any number of 0-200 not here is fatal.
const FunctionRow kFunctions[] = {
    {0, "UpdateDesires", Route::kHook},         {1, "UpdateOpinions", Route::kHook},
    {2, "UpdateDrowning", Route::kHook},        {3, "SearchDesire", Route::kTable},
    {4, "DecideSwimAction", Route::kHook},      {5, "AlterDesires", Route::kTable},
    {6, "GetConsumePoint", Route::kTable},      {7, "RandomisePallete", Route::kPalette},
    {8, "FaceSender", Route::kInline},          {9, "PlayToiletSound", Route::kInline},
    {10, "AddRide", Route::kInline},            {11, "SetInvisible", Route::kInline},
    {12, "SetVisible", Route::kInline},         {14, "GotoDancePoint", Route::kTable},
    {15, "FindFightPoint", Route::kHook},       {16, "FindFightPerson", Route::kHook},
    {17, "CreateLitter", Route::kTable},        {18, "SetSurfacePoint", Route::kTable},
    {19, "ImproveOpinions", Route::kInline},    {20, "RandomiseAttachedPallete", Route::kPalette},
    {21, "LookForTotty", Route::kTable},        {22, "DoIFancySender", Route::kInline},
    {23, "WalkToBeach", Route::kInline},        {24, "MoveActionPerson", Route::kTable},
    {25, "FaceEachOther", Route::kTable},       {26, "HeadForBin", Route::kTable},
    {27, "FindSomeWhereToStay", Route::kTable}, {28, "FindWalkPoint", Route::kInline},
    {29, "UnLit", Route::kInline},              {30, "Lit", Route::kInline},
    {31, "MissedDesire", Route::kTable},        {32, "WakeUpTime", Route::kInline},
    {33, "LeaveHotel", Route::kInline},         {34, "AlterPriceOpinion", Route::kHook},
    {35, "AlterQueueOpinion", Route::kHook},    {36, "AlterSafetyOpinion", Route::kHook},
    {37, "SurfPaddlePoint", Route::kInline},    {38, "SurfToBeach", Route::kTable},
    {39, "GiveBackBoard", Route::kInline},      {40, "GiveBackLilo", Route::kInline},
    {41, "GetNextPoolPoint", Route::kTable},    {42, "LookForVandalItem", Route::kHook},
    {43, "VandaliseBin", Route::kHook},         {44, "Sunburn", Route::kInline},
    {45, "ReleaseBin", Route::kInline},         {46, "LookForBench", Route::kTable},
    {47, "HeadForShore", Route::kInline},       {48, "BadSafetyOpinion", Route::kInline},
    {49, "LookForIllPoint", Route::kTable},     {50, "WalkAlongPath", Route::kTable},
    {51, "WanderBeach", Route::kTable},         {52, "ShowThumbsOverlay", Route::kInline},
    {53, "HuddleComplaintsOffice", Route::kTable}, {54, "ChooseFunSlideAction", Route::kTable},
    {55, "SetupFunPoolSwim", Route::kTable},    {56, "IncrementOpinions", Route::kInline},
    {57, "DecrementOpinions", Route::kInline},  {58, "CheckToiletStench", Route::kInline},
    {59, "DoSpotOpinion", Route::kHook},        {60, "SendOutFightingMsgs", Route::kHook},
    {61, "GenerateBlockedMessage", Route::kTable}, {62, "GetSeaEntry", Route::kTable},
    {63, "SendOutToplessMessages", Route::kTable}, {64, "GetonPath", Route::kTable},
    {65, "WindSurfStraight", Route::kTable},    {66, "UpdatePurchaseOpinion", Route::kHook},
    {67, "UpdatePriceScore", Route::kHook},     {68, "RandomCrowdAnim", Route::kInline},
    {69, "WalkToWindSurf", Route::kTable},      {70, "ReleaseHotel", Route::kInline},
    {71, "SendOutDeathMessage", Route::kTable}, {72, "AddPulledThought", Route::kInline},
    {73, "AddSexThought", Route::kInline},      {74, "AddDumpedThought", Route::kInline},
    {75, "AddOffThought", Route::kInline},      {76, "SetupStartValues", Route::kTable},
    {77, "DemolishedAsleep", Route::kTable},    {78, "HuddleWharf", Route::kTable},
    {79, "AddDrowningThought", Route::kTable},  {80, "NoPathToAccomadation", Route::kTable},
    {81, "AddBadLeaveThought", Route::kInline}, {82, "AddBuildingFullThought", Route::kTable},
    {83, "SetupSnogOffset", Route::kTable},     {84, "SetupFightTime", Route::kInline},
    {85, "AddThoughtIDidnt", Route::kTable},    {86, "AddThoughtIDidIt", Route::kTable},
    {87, "AddCommodBeachClosed", Route::kTable}, {88, "HeadForEntryPoint", Route::kTable},
    {89, "GotoWorldUnloadPoint", Route::kTable}, {90, "ShowThumbsDown", Route::kInline},
    {91, "AddIllPurchaseThought", Route::kTable}, {178, "ClearMyDelayedMsgs", Route::kInline},
};

// Index from number to row, built once. The pointers stay valid because kFunctions has static
// storage. If two rows had the same number, the later one would win here, while loops over
// kFunctions would still see both.
const std::map<std::uint32_t, const FunctionRow*>& Rows() {
    static const std::map<std::uint32_t, const FunctionRow*> rows = [] {
        std::map<std::uint32_t, const FunctionRow*> map;
        for (const FunctionRow& row : kFunctions) map[row.number] = &row;
        return map;
    }();
    return rows;
}

// A missing number means fatal, so gaps such as 13 or 92 to 177 need no rows of their own. A new
// guest function must get a row here, or the tests will expect it to stop the program.
Route RouteOf(std::uint32_t number) {
    const auto row = Rows().find(number);
    return row != Rows().end() ? row->second->route : Route::kFatal;
}

TEST(GuestScriptFunctionTable, NumbersNamesAndTheFiftyEightOperations) {
    // This test reads the table without making a guest, so it asks for the registration itself
    // before the first lookup.
    Guest::RegisterScriptFunctions();
    std::size_t in_table = 0;
    for (const FunctionRow& row : kFunctions) {
        // Comparing against an optional makes a name missing from the vocabulary fail in the same
        // way as a name with a different number.
        EXPECT_EQ(Vocabulary().FindFunction(row.name), std::optional<std::uint32_t>(row.number)) << row.name;
    }
    for (std::uint32_t number = 0; number <= 200; ++number) {
        const Route route = RouteOf(number);
        const bool delegated = route == Route::kTable || route == Route::kHook || route == Route::kPalette;
        // Checked in both directions: a delegated number must have an entry, and an inline or
        // fatal number must have none. Moving a function between the table and CallFunction
        // therefore fails here until its row is changed too.
        EXPECT_EQ(ScriptFunctionEntry(number) != nullptr, delegated) << number;
        in_table += delegated;
    }
    // 41 table rows, 15 hooks and 2 palette calls make 58. With the 34 inline rows that gives 92,
    // which is 0 to 91 without 13, plus 178. Adding or moving a function means changing these
    // totals as well.
    EXPECT_EQ(in_table, 58u);
    EXPECT_EQ(std::count_if(std::begin(kFunctions), std::end(kFunctions),
                            [](const FunctionRow& row) { return row.route == Route::kInline; }),
              34);
}

class GuestScriptFunctionsTest : public ::testing::Test {
protected:
    GuestScriptFunctionsTest() { world_.guests.world.clock.game_time = 100.0f; }

    // Guests come from the shared world, with eight sprite directions set. Tests that depend on
    // the ground or on distance pass their own tile.
    Guest& Make(const char* key = "m025", object::TileCoord tile = {60, 60}) {
        Guest& guest = world_.Make(key, tile);
        sprite(guest).directions = 8;
        return guest;
    }
    // The cast is unchecked. It holds because these guests get their sprites from the fake world;
    // a guest with any other kind of sprite must not be passed in.
    static object::fakes::FakeSpriteInstance& sprite(const Guest& guest) {
        return *static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite);
    }
    // Receives a message with the float value while the function runs.
    static void CallWith(Guest& guest, std::uint32_t function, float value, std::int32_t sender = 0) {
        // The message lives on this function's stack, so current_message has to go back to null
        // before returning, or the guest would keep a dangling pointer. The reset also means a
        // later plain CallFunction runs with no message, which the facing test relies on.
        object::Message message{.sender = sender, .receiver = guest.id, .float_data = value};
        guest.current_message = &message;
        guest.CallFunction(function);
        guest.current_message = nullptr;
    }

    GuestPlacesWorld world_;
    // Declared after world_, so it is destroyed first, while the world and its guests still exist.
    // Tests assign to Hooks() freely and leave the clean-up to this member; the palette calls are
    // not handled that way in this file.
    ScopedGuestHooks hooks_;
};

// --- the table's entries: hooks, palette calls, operations -----------------

std::vector<std::pair<const char*, const Guest*>>& HookCalls() {
    // Shared static storage, because the recorders below are plain functions installed as pointers
    // and have nowhere else to keep state. Entries remain from one test to the next, so clear the
    // list before each measured call.
    static std::vector<std::pair<const char*, const Guest*>> calls;
    return calls;
}
// The name is a template argument, so each name produces a separate function with its own address.
// That lets one recorder stand in for many hooks and still tell which was called.
template <const char* kName>
bool RecordOperation(Guest& guest) {
    HookCalls().push_back({kName, &guest});
    return true;
}
// The same recorder for the hooks that return nothing; update_desires and update_opinions have
// that shape.
template <const char* kName>
void RecordStep(Guest& guest) {
    HookCalls().push_back({kName, &guest});
}
// Named arrays are needed because a string literal cannot be a template argument. They also give
// each name one fixed address, and the expectations compare these const char* values as pointers,
// not as text.
constexpr char kUpdateDesires[] = "update_desires";
constexpr char kUpdateOpinions[] = "update_opinions";
constexpr char kUpdateDrowning[] = "update_drowning";
constexpr char kDecideSwim[] = "decide_swim_action";
constexpr char kFightPoint[] = "find_fight_point";
constexpr char kFightPerson[] = "find_fight_person";
constexpr char kPriceHook[] = "alter_price_opinion";
constexpr char kQueueHook[] = "alter_queue_opinion";
constexpr char kSafetyHook[] = "alter_safety_opinion";
constexpr char kVandalItem[] = "look_for_vandal_item";
constexpr char kVandalise[] = "vandalise_bin";
constexpr char kSpot[] = "do_spot_opinion";
constexpr char kFighting[] = "send_out_fighting_msgs";
constexpr char kPurchase[] = "update_purchase_opinion";
constexpr char kPriceScore[] = "update_price_score";
constexpr char kPalette[] = "randomise_pallete";
constexpr char kAttachedPalette[] = "randomise_attached_pallete";

TEST_F(GuestScriptFunctionsTest, HookAndPaletteEntriesCallWhatIsInstalledThen) {
    // Each of the 15 hooks gets its own recorder, so an entry wired to the wrong hook shows up
    // under the wrong name and not merely as some call.
    GuestHooks& hooks = Hooks();
    hooks.update_desires = &RecordStep<kUpdateDesires>;
    hooks.update_opinions = &RecordStep<kUpdateOpinions>;
    hooks.update_drowning = &RecordOperation<kUpdateDrowning>;
    hooks.decide_swim_action = &RecordOperation<kDecideSwim>;
    hooks.find_fight_point = &RecordOperation<kFightPoint>;
    hooks.find_fight_person = &RecordOperation<kFightPerson>;
    hooks.alter_price_opinion = &RecordOperation<kPriceHook>;
    hooks.alter_queue_opinion = &RecordOperation<kQueueHook>;
    hooks.alter_safety_opinion = &RecordOperation<kSafetyHook>;
    hooks.look_for_vandal_item = &RecordOperation<kVandalItem>;
    hooks.vandalise_bin = &RecordOperation<kVandalise>;
    hooks.do_spot_opinion = &RecordOperation<kSpot>;
    hooks.send_out_fighting_msgs = &RecordOperation<kFighting>;
    hooks.update_purchase_opinion = &RecordOperation<kPurchase>;
    hooks.update_price_score = &RecordOperation<kPriceScore>;
    // Saved and put back by hand at the end of the test. The checks in between are EXPECTs, which
    // carry on after a failure, so the restoring line is still reached.
    const GuestPaletteCalls saved_palette = PaletteCalls();
    // The members are filled by position: the first serves function 7 and the second function 20,
    // as the expected list confirms.
    PaletteCalls() = {&RecordOperation<kPalette>, &RecordOperation<kAttachedPalette>};

    const std::pair<std::uint32_t, const char*> expected[] = {
        {0, kUpdateDesires}, {1, kUpdateOpinions}, {2, kUpdateDrowning}, {4, kDecideSwim}, {7, kPalette},
        {15, kFightPoint},   {16, kFightPerson},   {20, kAttachedPalette}, {34, kPriceHook},  {35, kQueueHook},
        {36, kSafetyHook},       {42, kVandalItem},    {43, kVandalise},     {59, kSpot},     {60, kFighting},
        {66, kPurchase},     {67, kPriceScore}};
    Guest& guest = Make();
    for (const auto& [number, name] : expected) {
        // Cleared for each number, so ElementsAre proves that exactly one recorder ran, once, and
        // received this guest.
        HookCalls().clear();
        const std::uint64_t calls = Calls(counters::kCallFunction);
        const std::uint64_t delegated = Calls(counters::kCallFunctionDelegated);
        const std::uint64_t inline_calls = Calls(counters::kCallFunctionInline);
        guest.CallFunction(number);
        EXPECT_THAT(HookCalls(), ElementsAre(std::pair<const char*, const Guest*>{name, &guest})) << number;
        EXPECT_EQ(Calls(counters::kCallFunction), calls + 1);
        EXPECT_EQ(Calls(counters::kCallFunctionDelegated), delegated + 1);
        // The total and the delegated counter each rise by one while the inline counter stands
        // still, so a delegated call is never counted on both sides.
        EXPECT_EQ(Calls(counters::kCallFunctionInline), inline_calls);
    }
    // Without a palette call (the drawing not installed): nothing happens.
    PaletteCalls() = {};
    // The same guest and the same table entries are used after the palette calls were emptied.
    // Recording nothing now shows that the entry looks up the installed call each time it runs,
    // instead of keeping the one it found earlier.
    HookCalls().clear();
    guest.CallFunction(7);
    guest.CallFunction(20);
    EXPECT_THAT(HookCalls(), IsEmpty());
    PaletteCalls() = saved_palette;
}

TEST_F(GuestScriptFunctionsTest, OperationEntriesRunTheGuestsOperations) {
    Guest& guest = Make();
    // Each by its own counter.
    const std::pair<std::uint32_t, const char*> entries[] = {
        {5, counters::kAlterDesires},         {31, counters::kMissedDesire},
        {76, counters::kSetupStartValues},    {79, counters::kAddDrowningThought},
        {80, counters::kNoPathToAccomadation}};
    // The real operations run here, with no recorder between. A rise in an operation's own counter
    // shows that the number leads to that operation and not to a neighbour in the table.
    for (const auto& [number, label] : entries) {
        const std::uint64_t before = Calls(label);
        guest.CallFunction(number);
        EXPECT_EQ(Calls(label), before + 1) << number;
    }
}

TEST_F(GuestScriptFunctionsTest, NumbersGuestsDoNotHaveStopTheProgram) {
    object::testing::FatalLog log;
    Guest& guest = Make();
    // Chosen around the edges: 13 is the gap in the first run, 92 the first number after it, 177
    // and 179 sit on both sides of ClearMyDelayedMsgs at 178, 200 is the end of the checked range
    // and 4000 lies far beyond it.
    for (const std::uint32_t number : {13u, 92u, 100u, 135u, 177u, 179u, 200u, 4000u}) {
        // Guards the list itself: if one of these numbers is later given a row, the test stops
        // here instead of running that function and reporting a missing fatal error.
        ASSERT_EQ(RouteOf(number), Route::kFatal);
        log.ExpectFatal([&] { guest.CallFunction(number); }, "A script called a function guests do not have");
    }
}

// --- the functions carried out here -----------------------------------------

TEST_F(GuestScriptFunctionsTest, EveryInlineNumberIsCountedInlineAndReturns) {
    // Sea and a sunbathing place are supplied because WalkToBeach, SurfPaddlePoint and
    // HeadForShore are among the functions called and look for such points.
    world_.map.Draw(20, 20, {"ssss", "ssss", "~~~~"});
    world_.map.grid->AddSeaArea(world_.map.Area("~", 20, 22, 23, 22));
    // Static for two reasons: the hook returns a pointer that must outlive the call, and a lambda
    // without captures can still name a static local.
    static PlaceRecord place{{10.5f, 20.5f, 0.0f}, {300.75f, 400.25f, 0.0f}};
    Hooks().find_sunbathe_point = [](Guest&) -> const PlaceRecord* { return &place; };
    Guest& guest = Make("m025", {21, 21});
    // One guest goes through all the inline functions in table order, so state left by one is seen
    // by the next. No message is set, so functions that read the sender or the float value must
    // also cope without one.
    for (const FunctionRow& row : kFunctions) {
        if (row.route != Route::kInline) continue;
        const std::uint64_t delegated = Calls(counters::kCallFunctionDelegated);
        const std::uint64_t inline_calls = Calls(counters::kCallFunctionInline);
        guest.CallFunction(row.number);
        EXPECT_EQ(Calls(counters::kCallFunctionInline), inline_calls + 1) << row.name;
        EXPECT_EQ(Calls(counters::kCallFunctionDelegated), delegated) << row.name;
    }
}

TEST_F(GuestScriptFunctionsTest, AddRideKeepsTheLastFiveRides) {
    Guest& guest = Make();
    for (std::int32_t ride = 1; ride <= 5; ++ride) {
        guest.destination_object = 100 + ride;
        guest.CallFunction(10);
    }
    // The list is a ring of five slots. The first ride went into slot 1, so the fifth, 105,
    // wrapped round to slot 0 and the end now stands at 1, one past the newest entry.
    EXPECT_EQ(guest.rides.start, 0);
    EXPECT_EQ(guest.rides.end, 1);
    EXPECT_THAT(guest.rides.last, ElementsAre(105, 101, 102, 103, 104));
    guest.destination_object = 106;  // the sixth overwrites the oldest and moves the end on
    guest.CallFunction(10);
    // Ride 106 goes into slot 1, where the end stood, replacing 101. The start moves for the first
    // time, from 0 to 1, and the end goes to 2.
    EXPECT_EQ(guest.rides.start, 1);
    EXPECT_EQ(guest.rides.end, 2);
    EXPECT_THAT(guest.rides.last, ElementsAre(105, 106, 102, 103, 104));
}

TEST_F(GuestScriptFunctionsTest, OpinionFunctionsStayBetweenZeroAndOne) {
    fakes::KeyTexts texts({"GUEST_THOUGHT_TALKED_TO_REP"});
    Guest& guest = Make();
    // The values cover both limits and the middle. Adding 0.25 takes 0.9 to 1.15, which is held at
    // 1; the later fall of 0.5 would take 0.45 below zero, which is held at 0, while 0.75 simply
    // becomes 0.25.
    guest.opinion = {0.0f, 0.2f, 0.5f, 0.9f, 0.95f, 1.0f, 0.375f};
    CallWith(guest, 56, 0.25f);
    EXPECT_THAT(guest.opinion, ElementsAre(0.25f, 0.45f, 0.75f, 1.0f, 1.0f, 1.0f, 0.625f));
    CallWith(guest, 57, 0.5f);
    EXPECT_THAT(guest.opinion, ElementsAre(0.0f, 0.0f, 0.25f, 0.5f, 0.5f, 0.5f, 0.125f));
    // Emptied so that slot 0 can only hold the thought function 19 adds.
    guest.thoughts = {-1, -1, -1};
    CallWith(guest, 19, 7.0f);  // one seventh of 7 each
    EXPECT_THAT(guest.opinion, ElementsAre(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(fakes::KeyTexts::Prefix(guest.thoughts[0]), "GUEST_THOUGHT_TALKED_TO_REP");

    guest.opinion[kSafety] = 0.5f;
    // The fall is read from the guest instead of being typed in, so retuning the effects does not
    // break the test. Index 2 * k + 1 is the falling effect of opinion k; the toilet check uses
    // the same pattern for cleanliness.
    const float fall = guest.OpinionEffect(2 * kSafety + 1);
    guest.CallFunction(48);
    EXPECT_EQ(guest.opinion[kSafety], std::max(0.0f, 0.5f - fall));
    // Starting at half of one fall would end at minus half a fall, so this checks the lower limit.
    guest.opinion[kSafety] = fall / 2.0f;
    guest.CallFunction(48);
    EXPECT_EQ(guest.opinion[kSafety], 0.0f);
}

TEST_F(GuestScriptFunctionsTest, ThoughtFunctionsByGenderAndTheRomanceCount) {
    fakes::KeyTexts texts({"GUEST_THOUGHT_PULLED_FEMALE", "GUEST_THOUGHT_PULLED_MALE", "GUEST_THOUGHT_SEX_FEMALE",
                           "GUEST_THOUGHT_SEX_MALE", "GUEST_THOUGHT_DUMPED", "GUEST_THOUGHT_GETLOST",
                           "GUEST_THOUGHT_THIS_IS_CRAP"});
    struct Case {
        const char* type;
        std::uint32_t function;
        const char* thought;
    };
    const Case cases[] = {{"m025", 72, "GUEST_THOUGHT_PULLED_MALE"}, {"f026", 72, "GUEST_THOUGHT_PULLED_FEMALE"},
                          {"m025", 73, "GUEST_THOUGHT_SEX_MALE"},    {"f026", 73, "GUEST_THOUGHT_SEX_FEMALE"},
                          {"m025", 74, "GUEST_THOUGHT_DUMPED"},      {"f026", 75, "GUEST_THOUGHT_GETLOST"},
                          {"m025", 81, "GUEST_THOUGHT_THIS_IS_CRAP"}};
    for (const Case& c : cases) {
        // A fresh guest for each case, so the thought in slot 0 comes from this call and not from
        // the case before.
        Guest& guest = Make(c.type);
        const std::int32_t romances = world_.World().statistics.romance_count;
        guest.CallFunction(c.function);
        EXPECT_EQ(fakes::KeyTexts::Prefix(guest.thoughts[0]), c.thought) << c.function;
        // Only function 73 adds to the romance count; the other thought functions must leave it
        // alone.
        EXPECT_EQ(world_.World().statistics.romance_count, romances + (c.function == 73 ? 1 : 0));
    }
}

TEST_F(GuestScriptFunctionsTest, PostsAndDelays) {
    fakes::ScriptedRand rand;
    Guest& guest = Make();
    world_.guests.world.day_length = 1200;
    struct Case {
        float wake;
        float hour;
        double hours;
    };
    // The first case crosses midnight: from 22:00 to a wake time of 7:00 is 9 hours, not minus 15.
    // When the hour equals the wake time the delay is 0, not a whole day.
    for (const Case& c : {Case{7.0f, 22.0f, 9.0}, Case{7.0f, 6.5f, 0.5}, Case{7.0f, 7.0f, 0.0}}) {
        world_.guests.world.clock.day_time = c.hour;
        guest.wake_time = c.wake;
        guest.CallFunction(32);
        // Hours become game time through the day length: 9 hours of a 1200 day give about 450, and
        // half an hour about 25. The factor is kept as this literal because the delay is compared
        // exactly.
        const float delay = static_cast<float>(c.hours * 0.0416666679 * 1200);
        EXPECT_THAT(world_.Take(), ElementsAre(Sent{56, guest.id, guest.id, 0, 0, 43, delay})) << c.hour;
    }
    // Each call draws two numbers. The first picks the value 2 for a roll of 5 and 1 for a roll of
    // 4; the second sets the delay, from 7 for a roll of 0 up to 30 for 32767.
    rand.Push({5, 32767});
    guest.CallFunction(68);
    rand.Push({4, 0});
    guest.CallFunction(68);
    EXPECT_THAT(world_.Take(), ElementsAre(Sent{60, guest.id, guest.id, 1, 2, 62, 30.0f},
                                           Sent{60, guest.id, guest.id, 1, 1, 62, 7.0f}));
    guest.activity_person = 77;
    guest.CallFunction(45);
    EXPECT_THAT(world_.Take(), ElementsAre(Sent{object::kChangeState, 77, guest.id, 0, 0, 0, -1.0f}));

    // DoIFancySender: r1 mod 3 = 0 -> 3; else r2 mod 3 = 0 -> 8, else 2.
    for (const auto& [r1, r2, state] : {std::tuple{3, -1, 3}, std::tuple{4, 6, 8}, std::tuple{5, 7, 2}}) {
        rand.Push({r1});
        // A second value of -1 means no second draw is expected. With 3 the first roll already
        // decides; 4 then 6 gives state 8, and 5 then 7 gives state 2. Left() being 0 afterwards
        // shows that every supplied number was used.
        if (r2 >= 0) rand.Push({r2});
        guest.CallFunction(22);
        EXPECT_EQ(guest.action_state, state);
        EXPECT_EQ(rand.Left(), 0u);
    }
}

TEST_F(GuestScriptFunctionsTest, WalkPointsAndTheBeach) {
    world_.map.Draw(20, 20, {"ssss", "ssss", "~~~~", "...."});
    world_.map.grid->AddSeaArea(world_.map.Area("~", 20, 22, 23, 22));
    Guest& guest = Make("m025", {21, 21});
    fakes::ScriptedGuestWorld scripted;
    scripted.walk_point = {640.0f, 1280.0f, 3.0f};
    // Set to something other than 0, so the later check proves that the function resets the index
    // as well as writing slot 0.
    guest.walk_point = 2;
    guest.CallFunction(28);
    EXPECT_EQ(guest.walk_points_of_guest[0], (object::WorldPoint{640.0f, 1280.0f, 3.0f}));
    EXPECT_EQ(guest.walk_point, 0);

    static PlaceRecord place{{10.5f, 20.5f, 0.0f}, {300.75f, 400.25f, 0.0f}};
    Hooks().find_sunbathe_point = [](Guest&) -> const PlaceRecord* { return &place; };
    guest.walk_point = 1;
    guest.CallFunction(23);
    // The guest walks to the record's second point and keeps the fractions, whereas the message
    // that follows carries whole numbers, 300 and 400.
    EXPECT_EQ(guest.walk_points_of_guest[0].x, 300.75f);
    EXPECT_EQ(guest.walk_points_of_guest[0].y, 400.25f);
    EXPECT_EQ(guest.walk_point, 0);
    EXPECT_THAT(world_.Take(), ElementsAre(Sent{8, guest.id, guest.id, 300, 400, 0, -1.0f}));

    const PlaceRecord* sea = guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y);
    ASSERT_NE(sea, nullptr);
    // Copied by value, so the expectation cannot change if a later search writes to the same
    // record.
    const PlaceRecord expected = *sea;
    // Both functions start from the same sea record and post the same code. SurfPaddlePoint sends
    // its target, and HeadForShore sends its nearest point.
    guest.CallFunction(37);
    guest.CallFunction(47);
    EXPECT_THAT(world_.Take(),
                ElementsAre(Sent{11, guest.id, guest.id, Truncated(expected.target.x), Truncated(expected.target.y), 0,
                                 -1.0f},
                            Sent{11, guest.id, guest.id, Truncated(expected.nearest.x),
                                 Truncated(expected.nearest.y), 0, -1.0f}));
}

TEST_F(GuestScriptFunctionsTest, SpriteVisibilityAndFacing) {
    Guest& guest = Make();
    Guest& sender = Make("f026", {62, 61});
    guest.CallFunction(11);
    EXPECT_FALSE(guest.visible);
    guest.CallFunction(12);
    EXPECT_TRUE(guest.visible);
    guest.CallFunction(30);
    EXPECT_EQ(sprite(guest).mark, 1);
    guest.CallFunction(29);
    EXPECT_EQ(sprite(guest).mark, 0);
    CallWith(guest, 8, 0.0f, sender.id);
    EXPECT_THAT(sprite(guest).faced, ElementsAre(std::pair{sender.pos, guest.pos}));
    CallWith(guest, 8, 0.0f, 9999);  // no such sender
    guest.CallFunction(8);           // no message
    // Still one entry: neither an unknown sender nor a missing message turned the sprite.
    EXPECT_EQ(sprite(guest).faced.size(), 1u);

    guest.mood_icon_time = 0.0f;
    guest.last_good = true;
    guest.CallFunction(52);
    EXPECT_FALSE(guest.last_good);
    EXPECT_EQ(guest.mood_icon_frame, 0);
    EXPECT_EQ(guest.mood_icon_time, 2.0f);
    // Left partly run down, so a result of 2.0 shows that a new icon restarts the time instead of
    // adding to it or keeping the rest.
    guest.mood_icon_time = 0.5f;
    guest.CallFunction(90);
    EXPECT_EQ(guest.mood_icon_frame, 1);
    EXPECT_EQ(guest.mood_icon_time, 2.0f);
}

// A fake of the sound system's 3D samples.
class Samples : public object::ScriptSoundServices {
public:
    // Installs itself while it exists and puts the previous services back when destroyed. An
    // instance must therefore be alive before the sound is triggered, and nested instances must
    // end in reverse order.
    Samples() : previous_(object::GetScriptSoundServices()) { object::SetScriptSoundServices(this); }
    ~Samples() override { object::SetScriptSoundServices(previous_); }
    std::int32_t PlaySample3D(const char* name, float x, float y, float z, std::uint32_t flags,
                              std::int32_t tag) override {
        // The name is stored as a std::string, so the record does not depend on how long the
        // caller's pointer lasts.
        played.push_back({name, object::WorldPoint{x, y, z}, flags, tag});
        return 1;
    }
    struct Played {
        std::string name;
        object::WorldPoint at;
        std::uint32_t flags;
        std::int32_t tag;
        // Lets ElementsAre compare whole records, so name, position, flags and tag must all match
        // exactly.
        friend bool operator==(const Played&, const Played&) = default;
    };
    std::vector<Played> played;

private:
    object::ScriptSoundServices* previous_;
};

TEST_F(GuestScriptFunctionsTest, SunburnToiletAndFightTime) {
    Guest& guest = Make();
    Samples samples;
    guest.CallFunction(9);
    EXPECT_THAT(samples.played, ElementsAre(Samples::Played{"toilet1", guest.pos, 1, -1}));

    world_.guests.world.day_length = 1200;
    world_.guests.world.clock.delta_time = 50.0f;  // one hour of the day
    struct Case {
        std::int32_t weather;
        bool lotion;
        float start;
        float after;
        bool first_aid;
    };
    // Over this hour sunburn falls by 2 in weather 0, by 1 with lotion, and by 1 in weather 1.
    // Landing exactly on -1 from 0 leaves first aid alone. The last case starts at -0.75, stops at
    // -1 and raises the first aid desire to 1.
    for (const Case& c : {Case{1, false, 0.0f, -1.0f, false}, Case{0, false, 1.5f, -0.5f, false},
                          Case{0, true, 0.0f, -1.0f, false}, Case{1, true, -0.75f, -1.0f, true}}) {
        world_.guests.world.weather_kind = c.weather;
        guest.applied_lotion = c.lotion;
        guest.sunburn = c.start;
        // The guest is shared by all the cases, so the desire is reset or an earlier case could
        // hide a wrong result.
        guest.desires[kFirstAid] = 0.0f;
        guest.CallFunction(44);
        EXPECT_EQ(guest.sunburn, c.after) << c.weather << c.lotion;
        EXPECT_EQ(guest.desires[kFirstAid], c.first_aid ? 1.0f : 0.0f);
    }

    world_.guests.world.clock.game_time = 321.5f;
    guest.CallFunction(84);
    EXPECT_EQ(guest.offence_state, 2u);
    EXPECT_EQ(guest.time_of_offence, 321.5f);

    building::Building& toilet = world_.AddBuilding("toilet", {50, 50});
    guest.destination_object = toilet.id;
    // Lower case here and upper case at the end of the test: both are changed, so the walk's name
    // is matched without regard to case.
    guest.walk_animation = "d_walk_desperate";
    guest.opinion[kCleanliness] = 0.9f;
    toilet.visits_since_cleaned = 24;
    guest.CallFunction(58);
    EXPECT_EQ(guest.walk_animation, "D_WALK_NORMAL");
    EXPECT_EQ(guest.opinion[kCleanliness], 0.9f);
    // The limit lies between 24 and 25 visits. At 24 only the walk changes; at 25 the cleanliness
    // opinion drops by three times the ordinary fall, and the clean score records that fall as a
    // negative number.
    toilet.visits_since_cleaned = 25;
    guest.CallFunction(58);
    const float fall = 3.0f * guest.OpinionEffect(2 * kCleanliness + 1);
    EXPECT_EQ(guest.opinion[kCleanliness], std::max(0.0f, 0.9f - fall));
    EXPECT_EQ(guest.clean_score, -fall);
    guest.destination_object = 9999;  // gone: only the walk is mended
    guest.walk_animation = "D_WALK_DESPERATE";
    guest.CallFunction(58);
    EXPECT_EQ(guest.walk_animation, "D_WALK_NORMAL");
}

TEST_F(GuestScriptFunctionsTest, HiresComeBackToTheirBuilding) {
    Guest& guest = Make();
    building::Building& hire = world_.AddBuilding("hire", {50, 50});
    // The stock is read first and compared by difference, so the building's starting numbers may
    // change freely.
    const std::int32_t boards = hire.boards;
    const std::int32_t lilos = hire.lilos;
    guest.activity_person = hire.id;
    guest.CallFunction(39);
    guest.CallFunction(39);
    guest.CallFunction(40);
    EXPECT_EQ(hire.boards, boards + 2);
    EXPECT_EQ(hire.lilos, lilos + 1);
    // The id belongs to a real object that is not a building, which is a different case from an id
    // that finds nothing.
    guest.activity_person = guest.id;  // not a building: nothing
    guest.CallFunction(39);
    guest.CallFunction(40);
    EXPECT_EQ(hire.boards, boards + 2);
    EXPECT_EQ(hire.lilos, lilos + 1);
}

// A guest gives its hotel place back once, whichever of LeaveHotel,
// ReleaseHotel (and the drowning) comes first.
TEST_F(GuestScriptFunctionsTest, TheHotelPlaceIsGivenBackOnce) {
    building::Building& hotel = world_.AddBuilding("hotel", {50, 50});
    struct Case {
        std::vector<std::uint32_t> calls;
        std::int32_t guests;
        std::int32_t staying_at;  // -2: the hotel's id
    };
    // LeaveHotel, 33, frees the place but keeps staying_at; ReleaseHotel, 70, also clears it to
    // -1. After 33 then 70 the count must be 0: freeing the place twice would take it from 1 to
    // -1.
    const Case cases[] = {
        {{33}, 0, -2},         {{33, 33}, 0, -2},     {{33, 70}, 0, -1},
        {{70}, 0, -1},         {{70, 70, 33}, 0, -1},
    };
    for (const Case& c : cases) {
        Guest& guest = Make();
        guest.nights_to_stay = 2;
        // The hotel is shared by all the cases, so the count is reset; finding a place then always
        // brings it to 1.
        hotel.guests = 0;
        ASSERT_TRUE(guest.FindSomeWhereToStay());
        ASSERT_EQ(guest.staying_at, hotel.id);
        ASSERT_EQ(hotel.guests, 1);
        for (const std::uint32_t function : c.calls) guest.CallFunction(function);
        EXPECT_EQ(hotel.guests, c.guests);
        EXPECT_EQ(guest.staying_at, c.staying_at == -2 ? hotel.id : c.staying_at);
        EXPECT_FALSE(guest.ReleaseHotelPlace());
        // A new place is held again.
        guest.CallFunction(27);
        EXPECT_EQ(hotel.guests, 1);
        // Taking a new place must clear this flag. If it stayed set from the earlier release, the
        // new place could not be given back and the hotel would stay one guest too full.
        EXPECT_FALSE(guest.hotel_released);
        EXPECT_TRUE(guest.ReleaseHotelPlace());
        EXPECT_EQ(hotel.guests, 0);
    }
    // Without a place, or with the hotel gone: nothing.
    Guest& homeless = Make();
    homeless.CallFunction(33);
    homeless.CallFunction(70);
    EXPECT_EQ(hotel.guests, 0);
    // With the hotel gone there is no count to change, but ReleaseHotel must still clear the stale
    // id.
    homeless.staying_at = 9999;
    homeless.CallFunction(33);
    homeless.CallFunction(70);
    EXPECT_EQ(homeless.staying_at, -1);
}

// The message handler keeps a few codes, the wake-up call among them.
TEST(GuestScriptDelayedMessages, ClearMyDelayedMsgsDropsOnlyTheGuests) {
    fakes::GuestTestWorld world;
    Guest& guest = world.Make("m025");
    Guest& other = world.Make("f026");
    // One hour before the wake time, so the wake-up call is posted with a delay.
    world.world.clock.day_time = 6.0f;
    guest.wake_time = 7.0f;
    guest.CallFunction(32);
    guest.CallFunction(68);
    other.CallFunction(68);
    // Three messages are waiting: the guest's wake-up call, the guest's crowd animation and the
    // other guest's crowd animation. Checking this first keeps the final list from passing merely
    // because something was never posted.
    ASSERT_EQ(world.messages->delayed().size(), 3u);
    guest.CallFunction(178);
    std::vector<std::pair<std::int32_t, std::int32_t>> left;
    for (const object::Message& message : world.messages->delayed()) left.push_back({message.receiver, message.type});
    // Only the guest's crowd animation, code 60, is gone. Its wake-up call, code 56, stays, and
    // the other guest's message shows that the receiver is checked as well as the code.
    EXPECT_THAT(left, ElementsAre(std::pair{guest.id, 56}, std::pair{other.id, 60}));
}

}  // namespace
}  // namespace tdm::guest
