// The working kinds' script states, values, functions and animations: per
// kind which variables and functions it answers itself, which it hands on
// to the staff base and which end the program (numbers through the pack's
// object-script vocabulary), the edge cases of the values and functions,
// and the six fixture scripts of the pack walking their states.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "object/BuildingServices.h"
#include "object/FatalExpectations.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/ScriptStrings.h"
#include "object/SpriteBankServices.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeSprites.h"
#include "object/script/ObjectScript.h"
#include "object/script/Vocabulary.h"
#include "object/script/WorldScriptHost.h"
#include "staff/ConstructionManager.h"
#include "staff/Staff.h"
#include "staff/StaffKinds.h"
#include "staff/fakes/FakeStaffServices.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::staff {
namespace {

using object::ScriptValue;
using testing::HeldMessage;
using testing::HeldMessages;
using testing::StaffWorld;

// A label without a counter reads as 0. The counts are shared by the whole process and keep what
// earlier tests added, so callers compare two readings instead of expecting a fixed number.
std::uint64_t Calls(const char* label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

std::uint32_t ValueNumber(const char* name) {
    const auto id = object::ObjectScriptVocabularyRecord().vocabulary.FindValue(name);
    EXPECT_TRUE(id.has_value()) << name;
    // An unknown name fails the test but does not stop it: the caller goes on with 0xFFFFFFFF,
    // which lies outside the ranges of numbers tried below.
    return id.value_or(0xFFFFFFFFu);
}

std::uint32_t FunctionNumber(const char* name) {
    const auto id = object::ObjectScriptVocabularyRecord().vocabulary.FindFunction(name);
    EXPECT_TRUE(id.has_value()) << name;
    return id.value_or(0xFFFFFFFFu);
}

// A set, so the order of the names does not matter and two names with one number count once. That
// lets the tables below be compared with the numbers gathered by trying each variable.
std::set<std::uint32_t> Values(const std::vector<const char*>& names) {
    std::set<std::uint32_t> numbers;
    for (const char* name : names) {
        numbers.insert(ValueNumber(name));
    }
    return numbers;
}

std::set<std::uint32_t> Functions(const std::vector<const char*>& names) {
    std::set<std::uint32_t> numbers;
    for (const char* name : names) {
        numbers.insert(FunctionNumber(name));
    }
    return numbers;
}

// The kind's own functions of a member, by its class.
bool RunKind(Staff& member, std::uint32_t function) {
    // The casts are unchecked: they hold because a member's type is the class it was hired as. A
    // kind added here needs its own case, or its functions are taken for ones it does not have.
    switch (member.type) {
        case kBuilderClass:
            return static_cast<Builder&>(member).RunKindFunction(function);
        case kCleanerClass:
            return static_cast<Cleaner&>(member).RunKindFunction(function);
        case kLifeguardClass:
            return static_cast<Lifeguard&>(member).RunKindFunction(function);
        case kMechanicClass:
            return static_cast<Mechanic&>(member).RunKindFunction(function);
        case kRepClass:
            return static_cast<Rep&>(member).RunKindFunction(function);
        case kSecurityGuardClass:
            return static_cast<SecurityGuard&>(member).RunKindFunction(function);
        // False means "not mine", the same answer a kind gives for a number it does not know, so
        // the caller goes on to the common functions.
        default:
            return false;
    }
}

// What each kind answers itself, by the vocabulary's names.
struct KindTable {
    // The class and the key go together into Hire. The counter prefix gets "-get-value",
    // "-call-function" and the like appended, so it has to match the kind's counter names exactly.
    std::uint8_t class_id;
    const char* key;
    const char* label;  // the kind's counter prefix
    std::vector<const char*> values;
    std::vector<std::uint32_t> unnamed_values;  // numbers the vocabulary names not
    // Values the kind stores itself when a script writes them. They are listed apart from the
    // readable ones because the two differ: the cleaner reads "BinPosX" but does not take a write
    // to it, and "MyDir" is written but not read.
    std::vector<const char*> sets;
    std::vector<const char*> functions;
};

// Joined to the functions of all six kinds.
const std::vector<const char*> kShared = {"SetInvisible", "SetVisible", "KillMe"};
// Joined to five of the six kinds. The builder goes without, and the test of unknown functions
// below relies on that when it calls numbers on a builder.
const std::vector<const char*> kAttention = {"StrollThought", "DrawAttention", "GotAttention",
                                             "ForgetAttention"};
// The lifeguard and the rep take these as writes. They stand in no kind's list of readable values,
// so reading one has to reach the staff base.
const std::vector<const char*> kAttached = {"AttachedSprite", "AttachedAnimation", "AttachedDirection",
                                            "AttachedOffsetX", "AttachedOffsetY"};
// What RunCommonFunction answers for a kind that does not. A kind may answer one itself: the
// cleaner, the lifeguard and the mechanic have their own "EndShift", which the table test then
// takes out of the set it expects to be handed on.
const std::vector<const char*> kCommon = {"FindWanderPos", "IdleThought",         "DirectedThought",
                                          "DecIdleTime",   "ResetDirectingStaff", "FaceCamera",
                                          "SendToJob",     "StartShift",          "EndShift"};

// The first list comes by value and grows as a copy, so joining onto a shared list leaves that
// list as it was. Nested calls add several lists to one kind.
std::vector<const char*> Join(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tables hold names, not numbers; the numbers are looked up when a test compares. A name the
// vocabulary does not know therefore fails in ValueNumber or FunctionNumber, with the name
// printed.
std::vector<KindTable> KindTables() {
    return {
        {kBuilderClass,
         "builder",
         "objects.builder",
         {"ActionState",
          "IdleTime",
          "Home",
          "LookForNearestJob",
          "JobType",
          "BuildEntPointX",
          "BuildEntPointY",
          "BuildFacing",
          "RestFacing",
          "BuilderNumber",
          "HomeEntranceX",
          "HomeEntranceY",
          "NearestValidTileX",
          "NearestValidTileY",
          "NumTimesPlayedAnimInRow",
          "WaitTillMorning",
          "NumBuildersWhistling",
          "AmIDemolishing",
          "IsJobStillValid",
          "BuilderLocation",
          "Night",
          "InHut"},
         {},
         {"MyDir", "ActionState", "NumTimesPlayedAnimInRow", "WaitTillMorning", "NumBuildersWhistling",
          "BuilderLocation", "Night", "InHut"},
         Join(
             {"ResetBuilderIdle", "FindNearestValidTile", "MakeStartEndCellValid", "MakeStartEndCellBuilding",
              "CheckForFemaleGuests", "ResetNumBuildersWhistling", "FaceGuestWhistling", "RemoveCostPoint",
              "FreeBuilderOfJob", "FreeBuilderOfJobNoBuildCallCheck", "ReallocateBuilders",
              "DeterminWhenToGoOnBreak", "BuilderWasASleep", "CheckForJobs", "ClearMyDelayedMsgs"},
             kShared)},
        {kCleanerClass,
         "cleaner",
         "objects.cleaner",
         {"ActionState", "FoundLitter", "FoundBin", "FoundToilet", "IdleTime", "LitterDistance",
          "EmptyBinAnimation", "StaticBinAnimation", "BinPosX", "BinPosY", "UrgentClean", "UrgentType",
          "StaffWalkpoint", "StaffWage", "HomeClosed"},
         {},
         {"MyDir", "ActionState", "LitterDistance", "UrgentClean", "UrgentType", "StaffWalkpoint"},
         Join(Join({"FindUrgentClean", "RemoveLitter", "GoToBinFront", "FaceBin", "CleanBin", "CleanToilet",
                    "ResetIdle", "FaceLitter", "DidNotClean", "StartedCleaning", "CleanToiletTime",
                    "FindBestScoredJob", "EndShift"},
                   kShared),
              kAttention)},
        {kLifeguardClass,
         "lifeguard",
         "objects.lifeguard",
         {"StopAction",       "CurrentAnimation", "ActionState",     "ExitPointX",
          "ExitPointY",       "Saving",           "SavingID",        "InSea",
          "EnteringSea",      "TimesPathBlocked", "SavingX",         "SavingY",
          "DistanceToSender", "Rescue",           "RescueSwim",      "InMyArea",
          "AtHotel",          "SavingDistance",   "RescueThenDeath", "GuestAlreadyBeingSaved",
          "TellOff",          "HomeClosed"},
         {},
         Join({"StopAction", "MyDir", "ActionState", "ExitPointX", "ExitPointY", "Saving", "SavingID",
               "InSea", "EnteringSea", "TimesPathBlocked", "AtHotel", "DrawingGuest"},
              kAttached),
         Join(Join({"HeadForShore", "Move2Hotel", "Move2Tower", "FindBeachPoint", "Move2SeaEntryPoint",
                    "SearchForGuests", "PullGuest", "FaceLadder", "SetDrawPosBuild", "SetDrawPosServe",
                    "FindBeach", "GuestDrowned", "GuestSaved", "IsInMyArea", "OffsetAfterRescue",
                    "SetGuestInvisible", "SetGuestVisible", "CheckGuestStillAlive", "EndShift"},
                   kShared),
              kAttention)},
        {kMechanicClass,
         "mechanic",
         "objects.mechanic",
         {"ActionState", "IdleTime", "Home", "StaticBinAnimation", "StaffWalkpoint", "FoundRepair",
          "FoundBetterJob", "IsBuilding", "RepairType", "WateringPosX", "WateringPosY"},
         {},
         {"MyDir", "ActionState", "StaffWalkpoint", "FoundRepair", "FoundBetterJob"},
         Join(Join({"ResetIdle", "FindJob", "LookForBetterJob", "LookWatering", "DidNotRepair",
                    "FinishedRepairs", "Repairing", "GetWateringPos", "FacePlant", "EndShift"},
                   kShared),
              kAttention)},
        {kRepClass,
         "rep",
         "objects.rep",
         {"Sender", "MessData", "MessFlags", "StopAction", "CurrentAnimation", "ActionState", "TalkingID",
          "TimetalkingToGuest", "TimetalkingToGuestFloat", "PerCentToBoostGuest", "SentToGuest",
          "GuestOffSetPosX", "GuestOffSetPosY", "Owner"},
         {},
         Join({"StopAction", "MyDir", "ActionState", "TalkingID", "SentToGuest"}, kAttached),
         Join(Join({"MoveToNextBuilding", "LookForGuests", "ArrivedAtGuest", "AddToBoostTotal",
                    "PatrollingThought", "AddOpinionData"},
                   kShared),
              kAttention)},
        {kSecurityGuardClass,
         "security",
         "objects.security-guard",
         {"ActionState", "FoundMisdemeanour", "Tolerance", "ActionToTake", "Offender", "FightWithID",
          "NumMinorFines", "NumSeriousFines", "MinorFineCost", "SeriousFineCost", "DoubleFine", "FineOffsetX",
          "FineOffsetY", "FineLevel", "HomeEntranceX", "HomeEntranceY", "SecurityOffice", "HomeClosed"},
         {134, 135, 136, 137},  // the misdemeanour's point and the two choices
         {"MyDir", "ActionState", "PatrolVelocity"},
         Join(Join({"FindMisdemeanour", "IncNumSeriousFines", "IncNumMinorFines", "IncNumJailed",
                    "IncNumCautioned", "GoToFineOffsetAtHut", "SetFacingDir", "ChooseAction",
                    "SendDetainTickerMsg"},
                   kShared),
              kAttention)},
    };
}

// The world of most tests: the staff's world with one member of a kind.
struct Scene {
    explicit Scene(const char* scenario = "s1") : world(scenario, 1) {}

    // Hires without a home (-1). Tests that need a home building call the world's Hire themselves.
    Staff& Hire(std::uint8_t class_id, const char* key, float x = 400.0f, float y = 400.0f) {
        Staff* member = world.Hire(class_id, key, x, y, 0.0f, -1);
        EXPECT_NE(member, nullptr) << key;
        // Messages sent while hiring are dropped, so a test counts what its own calls send. This
        // empties the list for all members: hire everybody first, then act.
        HeldMessages().clear();
        return *member;
    }

    // Members are built in this order and destroyed in reverse, so the sprites come after the
    // world and go before it.
    StaffWorld world;
    fakes::FakeStaffSprites sprites;
};

// Who answered a number is read from the call counters. The kind's own counter moves on each read;
// if the staff base's counter stays still, the kind answered the number itself. For functions the
// return values tell the same.
TEST(StaffScriptTablesTest, EachKindAnswersItsOwnNumbersHandsTheBaseOnAndEndsOnTheRest) {
    Scene scene;
    for (const KindTable& kind : KindTables()) {
        SCOPED_TRACE(kind.key);
        Staff& member = scene.Hire(kind.class_id, kind.key);
        const std::string label = kind.label;

        std::set<std::uint32_t> read;
        std::set<std::uint32_t> written;
        // All numbers from 0 to 300 are tried, not just the named ones, so a kind that starts to
        // answer an extra number fails here as well as one that stops answering a listed one.
        for (std::uint32_t variable = 0; variable <= 300; ++variable) {
            const std::uint64_t base = Calls("objects.staff-get-value");
            // Read again for each variable, because the base counter grows with each number that
            // is handed on.
            const std::uint64_t own = Calls((label + "-get-value").c_str());
            member.GetValue(variable, {});
            // The kind's GetValue is entered once per read, whether it answers or hands on. A
            // second count would mean the read went round twice.
            EXPECT_EQ(Calls((label + "-get-value").c_str()), own + 1) << variable;
            if (Calls("objects.staff-get-value") == base) {
                read.insert(variable);
            }
            const std::uint64_t base_set = Calls("objects.staff-set-value");
            // The write comes after the read of the same variable and stores a plain 0. It really
            // changes the member, so later variables are read from a member with many fields
            // already overwritten; the test looks at who answers, not at the answers.
            member.SetValue(variable, {}, object::kTagInteger, 0);
            if (Calls("objects.staff-set-value") == base_set) {
                written.insert(variable);
            }
        }
        std::set<std::uint32_t> expected_read = Values(kind.values);
        // These have no name to look up, so their numbers are added as they are. For the guard
        // that makes 18 named values and 4 bare numbers.
        expected_read.insert(kind.unnamed_values.begin(), kind.unnamed_values.end());
        EXPECT_EQ(read, expected_read);
        EXPECT_EQ(written, Values(kind.sets));

        std::set<std::uint32_t> own_functions;
        std::set<std::uint32_t> handed_on;
        for (std::uint32_t function = 0; function <= 200; ++function) {
            // The functions really run, and some leave an object behind, as the cleaner's search
            // does with a found job. Both fields are cleared before each call so that no function
            // works on what an earlier one left.
            member.destination_object = -1;
            member.goto_object = -1;
            // The kind is asked first and the common functions just for what it declined. Asking
            // both would count "EndShift" twice for the kinds that have their own.
            if (RunKind(member, function)) {
                own_functions.insert(function);
            } else if (member.RunCommonFunction(function)) {
                handed_on.insert(function);
            }
        }
        EXPECT_EQ(own_functions, Functions(kind.functions));
        // The expected set is the nine common functions less those the kind answered: nine for the
        // builder, and eight for the cleaner, which has its own "EndShift".
        std::set<std::uint32_t> common = Functions(kCommon);
        for (std::uint32_t function : own_functions) {
            common.erase(function);
        }
        EXPECT_EQ(handed_on, common);
    }
}

// CallFunction is the outer door: it tries what the test above tries by hand, and a number that
// nobody takes must end in the fatal message. A kind that quietly ignored the number would fail
// here.
TEST(StaffScriptTablesTest, AFunctionNoKindHasEndsTheProgram) {
    Scene scene;
    object::testing::FatalLog fatal;
    const std::string message = "A script called a function staff members do not have";
    // The builder has no attention functions; every kind lacks 0, 99 and 200.
    const std::vector<std::pair<const char*, std::uint32_t>> cases = {
        {"builder", 175},   {"builder", 176}, {"builder", 177}, {"builder", 123}, {"cleaner", 0},
        {"lifeguard", 116}, {"mechanic", 99}, {"rep", 173 + 5}, {"security", 200}};
    const std::map<std::string, std::uint8_t> classes = {
        {"builder", kBuilderClass},   {"cleaner", kCleanerClass}, {"lifeguard", kLifeguardClass},
        {"mechanic", kMechanicClass}, {"rep", kRepClass},         {"security", kSecurityGuardClass}};
    for (const auto& [key, function] : cases) {
        SCOPED_TRACE(std::string(key) + " " + std::to_string(function));
        Staff& member = scene.Hire(classes.at(key), key);
        // The init-capture makes an ordinary copy of the number, because a C++17 lambda cannot
        // capture a structured binding by its name.
        fatal.ExpectFatal([&, function = function] { member.CallFunction(function); }, message);
    }
    // Service staff are none of the six kinds, yet an unknown function has to end with the same
    // message for them. The member is hired through the world directly and checked for null before
    // use.
    Staff* barman = scene.world.Hire(kServiceStaffClass, "barman");
    ASSERT_NE(barman, nullptr);
    fatal.ExpectFatal([&] { barman->CallFunction(11); }, message);
}

TEST(StaffScriptStatesTest, TheKindsAcceptTheirStatesAndNoneTakesMinusOne) {
    // The kind here is the index KindHasState takes, and the state is unsigned, so -1 is written
    // as 0xFFFFFFFF.
    struct Case {
        std::int32_t kind;
        std::uint32_t state;
        bool accepted;
    };
    // The value -1 is tried on each kind from 0 to 5, since the animation tests pass it as an exit
    // state that names no state. The same state may belong to one kind and not another: 132 is
    // accepted for kind 5 and refused for kind 4. Kind 6 is refused altogether with state 1.
    const Case cases[] = {
        {1, 0, false},
        {1, 1, true},
        {5, 132, true},
        {5, 77, false},
        {4, 117, false},
        {4, 132, false},
        {0, 0xFFFFFFFFu, false},
        {1, 0xFFFFFFFFu, false},
        {2, 0xFFFFFFFFu, false},
        {3, 0xFFFFFFFFu, false},
        {4, 0xFFFFFFFFu, false},
        {5, 0xFFFFFFFFu, false},
        {3, 6, true},
        {3, 12, false},
        {0, 118, false},
        {2, 95, false},
        {6, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Staff::KindHasState(c.kind, c.state), c.accepted) << c.kind << " " << c.state;
    }
    // Kind 4 has an unbroken run of states from 118 to 131; the table above refuses 117 and 132,
    // its neighbours on both sides.
    for (std::uint32_t state = 118; state <= 131; ++state) {
        EXPECT_TRUE(Staff::KindHasState(4, state)) << state;
    }
}

// The states a fixture script defines, by the vocabulary's numbers.
std::set<std::uint32_t> ScriptStates(StaffWorld& world, const char* name) {
    // A script that was not loaded gives an empty set, not a failure. The caller has to check the
    // size, or a loop over the states would pass with nothing tested.
    const script_program::ObjectScript* script = world.world().script_host()->FindObjectScript(name);
    std::set<std::uint32_t> states;
    if (script != nullptr) {
        for (std::uint32_t index = 0; index < script->state_count; ++index) {
            states.insert(script->states[index].state);
        }
    }
    return states;
}

// Call this before hiring: the tests expect a member hired afterwards to be tied to its script.
// The names are looked up exactly as spelled here, "RepresentiveLogic" included.
void LoadStaffScripts(StaffWorld& world) {
    for (const char* name : {"BuilderLogic", "CleanerLogic", "LifeGuardLogic", "MechanicLogic",
                             "RepresentiveLogic", "SecurityLogic"}) {
        // The doubled backslashes are single ones in the text, for example
        // Data\Script\Object\BuilderLogic.lgc.
        const std::string reference = std::string("Data\\Script\\Object\\") + name + ".lgc";
        world.world().script_host()->AddObjectScript(name, reference.c_str());
    }
}

TEST(StaffScriptStatesTest, EveryStateOfAKindsFixtureScriptIsOneOfItsStates) {
    Scene scene;
    LoadStaffScripts(scene.world);
    const std::vector<std::pair<const char*, std::uint8_t>> scripts = {
        {"BuilderLogic", kBuilderClass},     {"CleanerLogic", kCleanerClass},
        {"LifeGuardLogic", kLifeguardClass}, {"MechanicLogic", kMechanicClass},
        {"RepresentiveLogic", kRepClass},    {"SecurityLogic", kSecurityGuardClass}};
    const std::map<std::uint8_t, const char*> keys = {
        {kBuilderClass, "builder"},   {kCleanerClass, "cleaner"}, {kLifeguardClass, "lifeguard"},
        {kMechanicClass, "mechanic"}, {kRepClass, "rep"},         {kSecurityGuardClass, "security"}};
    for (const auto& [name, class_id] : scripts) {
        SCOPED_TRACE(name);
        Staff& member = scene.Hire(class_id, keys.at(class_id));
        // With the scripts loaded first, hiring alone has to set this link; nothing in the test
        // sets it.
        EXPECT_NE(member.link0, nullptr);
        const std::set<std::uint32_t> states = ScriptStates(scene.world, name);
        // Guards the loop below: a script that was not found has no states and would otherwise
        // pass.
        EXPECT_GE(states.size(), 8u);
        for (std::uint32_t state : states) {
            EXPECT_TRUE(member.HasState(state)) << state;
        }
    }
}

// --- Values ---

// A value as its tag and payload, to compare.
std::pair<std::uint32_t, std::uint32_t> Word(ScriptValue value) {
    // Tag and payload are compared together, so an integer 0 and a false do not pass for each
    // other when their tags differ. IntOf and FloatOf look at the payload alone.
    return {value.Tag(), value.Payload()};
}

// The payload is unsigned, so a negative number is recovered by the cast: 0xFFFFFFFE gives -2. The
// tag is not looked at; a test that cares checks it separately.
std::int32_t IntOf(ScriptValue value) {
    return static_cast<std::int32_t>(value.Payload());
}
// The payload holds the float's bits, so they are reinterpreted, not converted. A payload of
// 0x3F800000 gives 1.0, where a numeric cast would give about a thousand million.
float FloatOf(ScriptValue value) {
    return std::bit_cast<float>(value.Payload());
}

// A script passes texts as numbers. Interning gives the number for a text, to be sent as the
// payload of a kTagText write.
std::uint32_t Handle(const char* text) {
    return object::ScriptStrings::Intern(text);
}

TEST(StaffScriptValuesTest, WrittenValuesAreConvertedAndReadBackByType) {
    Scene scene;
    auto& cleaner = static_cast<Cleaner&>(scene.Hire(kCleanerClass, "cleaner"));
    const std::uint32_t action_state = ValueNumber("ActionState");
    // A write's tag and payload, and the integer the field should hold afterwards.
    struct Write {
        std::uint32_t tag;
        std::uint32_t payload;
        std::int32_t stored;
    };
    // The field is an integer, so the tag decides the conversion. A byte keeps its low eight bits,
    // 0x1FF becoming 0xFF; a float is cut toward zero, -2.75 becoming -2; a float too large for
    // the conversion, a text and the unknown tag 9 all give 0.
    const Write writes[] = {
        {object::kTagInteger, 7, 7},
        {object::kTagByte, 0x1FF, 0xFF},
        {object::kTagFloat, std::bit_cast<std::uint32_t>(-2.75f), -2},
        {object::kTagFloat, std::bit_cast<std::uint32_t>(1e30f), 0},
        {object::kTagText, Handle("nine"), 0},
        {9, 5, 0},
    };
    for (const Write& w : writes) {
        cleaner.SetValue(action_state, {}, w.tag, w.payload);
        const ScriptValue read = cleaner.GetValue(action_state, {});
        // The answer has the field's type, not the type that was written: after a byte, a float or
        // a text it still comes back as an integer.
        EXPECT_EQ(read.Tag(), object::kTagInteger);
        EXPECT_EQ(IntOf(read), w.stored) << w.tag << " " << w.payload;
    }
    // The litter distance is kept squared; one-byte fields take the low byte.
    cleaner.SetValue(ValueNumber("LitterDistance"), {}, object::kTagInteger, 7);
    EXPECT_EQ(cleaner.litter_distance, 49);
    cleaner.SetValue(ValueNumber("UrgentClean"), {}, object::kTagInteger, 0x102);
    EXPECT_EQ(cleaner.urgent_clean, 2);
    // Float fields read as integers are truncated; outside the 64-bit range 0.
    cleaner.bin_pos = {-2.7f, 1e30f, 0.0f};
    EXPECT_EQ(IntOf(cleaner.GetValue(ValueNumber("BinPosX"), {})), -2);
    EXPECT_EQ(IntOf(cleaner.GetValue(ValueNumber("BinPosY"), {})), 0);
    // The tag differs from value to value: this flag comes as a byte, where "ActionState" came as
    // an integer.
    EXPECT_EQ(cleaner.GetValue(ValueNumber("FoundLitter"), {}).Tag(), object::kTagByte);
    // A text is answered as a handle under the integer tag. The tag does not give it away, so a
    // reader must know that this value is a text and resolve the payload.
    const ScriptValue bin = cleaner.GetValue(ValueNumber("EmptyBinAnimation"), {});
    EXPECT_EQ(bin.Tag(), object::kTagInteger);
    EXPECT_STREQ(object::ResolveScriptText(bin.Payload()), "bin_emptyfullbin_anim");

    auto& guard = static_cast<SecurityGuard&>(scene.Hire(kSecurityGuardClass, "security"));
    guard.SetValue(ValueNumber("PatrolVelocity"), {}, object::kTagInteger, 40);
    EXPECT_EQ(guard.max_velocity, 40.0f);
    guard.SetValue(ValueNumber("PatrolVelocity"), {}, object::kTagFloat, std::bit_cast<std::uint32_t>(-1.0f));
    // The speed passes through an unsigned integer on its way to the float, so -1 wraps to
    // 4294967295. As a float both sides round to 4294967296, which is why the exact comparison
    // holds.
    EXPECT_EQ(guard.max_velocity, 4294967295.0f);
}

TEST(StaffScriptValuesTest, TheRepsTalkTimesAndTheBuildersFacings) {
    Scene scene;
    auto& rep = static_cast<Rep&>(scene.Hire(kRepClass, "rep"));
    // The time the rep gives its guests, the whole talk time expected from it and the boost
    // expected from it.
    struct Talk {
        float time_with_guests;
        std::int32_t talk;
        float boost;
    };
    // The boost is 0.8 times the time but at least 0.1: 1.5 gives 1.2, while 0.1 would give 0.08
    // and is raised to 0.1. The talk time does not fall below the minimum of 3, but the maximum of
    // 10 is no cap: a time of 2.0 gives 17.
    const Talk talks[] = {
        {0.5f, 3, 0.4f}, {1.5f, 10, 1.2f}, {0.1f, 3, 0.1f}, {2.0f, 17, 1.6f}, {0.0f, 3, 0.1f}};
    rep.min_talk_time = 3;
    rep.max_talk_time = 10;
    for (const Talk& t : talks) {
        rep.time_with_guests = t.time_with_guests;
        EXPECT_EQ(IntOf(rep.GetValue(ValueNumber("TimetalkingToGuest"), {})), t.talk) << t.time_with_guests;
        EXPECT_FLOAT_EQ(FloatOf(rep.GetValue(ValueNumber("PerCentToBoostGuest"), {})), t.boost)
            << t.time_with_guests;
    }
    // Outside message handling the message variables answer 0.
    for (const char* name : {"Sender", "MessData", "MessFlags"}) {
        // The whole word is compared, so the answer must be an integer 0 and not a 0 under another
        // tag.
        EXPECT_EQ(Word(rep.GetValue(ValueNumber(name), {})), Word(ScriptValue::Integer(0))) << name;
    }

    auto& builder = static_cast<Builder&>(scene.Hire(kBuilderClass, "builder"));
    building::Building& site = scene.world.MakeBuilding("bar");
    // A builder's number, whether its site exists, and the two directions it should face while
    // building and while resting.
    struct Facing {
        std::int32_t number;
        bool site_exists;
        std::int32_t build;
        std::int32_t rest;
    };
    // The resting direction hangs on the number alone: number 3 gives 2 with a site and without.
    // The building direction needs the site, so the same number gives 3 with one and 0 without.
    // Numbers such as 25 and -11 give 0 for both.
    const Facing facings[] = {{3, true, 3, 2},   {25, true, 0, 0},  {0, true, 2, 4},  {19, true, 3, 0},
                              {-10, true, 0, 2}, {-11, true, 0, 0}, {3, false, 0, 2}, {9, true, 1, 3}};
    for (const Facing& f : facings) {
        builder.number = f.number;
        // No object has the id 987654. The tests use it for an object that has gone, which differs
        // from -1, the value for having none.
        builder.destination_object = f.site_exists ? site.id : 987654;
        EXPECT_EQ(IntOf(builder.GetValue(ValueNumber("BuildFacing"), {})), f.build) << f.number;
        EXPECT_EQ(IntOf(builder.GetValue(ValueNumber("RestFacing"), {})), f.rest) << f.number;
    }
}

TEST(StaffScriptValuesTest, TheBuilderLooksForTheNearestJobAndKeepsItsLocation) {
    Scene scene;
    // Installs the manager's hooks for the length of this test. As a local object it takes them
    // out again when an ASSERT returns early, and, declared after the scene, it does so before the
    // world is torn down.
    struct Installed {
        Installed() { ConstructionManager::Install(); }
        ~Installed() { ConstructionManager::Uninstall(); }
    } installed;
    auto owned = std::make_unique<ConstructionManager>();
    ConstructionManager& manager = *owned;
    // release() gives the pointer up to the world, so the local owner must not delete it as well.
    // The reference taken before stays good for the test's own calls. The cast hands the manager
    // over as the base type the part is kept as.
    scene.world.world().ReplacePart(world::kPartConstruction,
                                    static_cast<world::WorldConstructionManager*>(owned.release()));
    building::Building& yard = scene.world.MakeBuilding("builders_yard");
    yard.open_status = building::kOpen;
    auto& builder =
        static_cast<Builder&>(*scene.world.Hire(kBuilderClass, "builder", 400.0f, 400.0f, 0.0f, yard.id));
    builder.SetShift(0, 24);
    // The builder has to be on the roster before the checks on its entry and its location can find
    // anything.
    manager.AddBuilder(builder.id);
    const std::uint32_t look = ValueNumber("LookForNearestJob");

    // 5 is just a value the search would not choose by itself, so an unchanged field can be told
    // from one that was cleared to -1.
    builder.destination_object = 5;
    EXPECT_EQ(Word(builder.GetValue(look, {})), Word(ScriptValue::Bool(false)));
    EXPECT_EQ(builder.destination_object, 5);  // no job at all: untouched

    building::Building& site = scene.world.MakeBuilding("bar");
    // The job is marked as a demolition before the builder looks. The search copies that into
    // job_type, which is 1 here, and "AmIDemolishing" answers from the same job.
    manager.OpenJob(site.id, {}).under_demolition = true;
    EXPECT_EQ(Word(builder.GetValue(look, {})), Word(ScriptValue::Bool(true)));
    EXPECT_EQ(builder.destination_object, site.id);
    EXPECT_EQ(builder.job_type, 1);
    // This read has side effects: besides answering true it sets the builder's destination and
    // enters the site in the builder's roster entry. A script that asks twice is not asking a
    // harmless question.
    ASSERT_NE(manager.FindBuilderEntry(builder.id), nullptr);
    EXPECT_EQ(manager.FindBuilderEntry(builder.id)->building, site.id);
    EXPECT_EQ(Word(builder.GetValue(ValueNumber("AmIDemolishing"), {})), Word(ScriptValue::Bool(true)));
    EXPECT_EQ(Word(builder.GetValue(ValueNumber("IsJobStillValid"), {})), Word(ScriptValue::Bool(true)));

    const std::uint32_t location = ValueNumber("BuilderLocation");
    builder.SetValue(location, {}, object::kTagInteger, 3);
    EXPECT_EQ(manager.GetBuilderLocation(builder.id), 3);
    EXPECT_EQ(IntOf(builder.GetValue(location, {})), 3);
    // The builder keeps any number, the roster a limited range, so after 9 the two disagree: 9 on
    // the builder and still 3 on the roster.
    builder.SetValue(location, {}, object::kTagInteger, 9);
    EXPECT_EQ(builder.location, 9);
    EXPECT_EQ(manager.GetBuilderLocation(builder.id), 3);  // 0-5 only go on the roster
}

TEST(StaffScriptValuesTest, WritesThatThinkAndReadsOfGoneObjects) {
    Scene scene;
    auto& lifeguard = static_cast<Lifeguard&>(scene.Hire(kLifeguardClass, "lifeguard"));
    lifeguard.SetValue(ValueNumber("Saving"), {}, object::kTagByte, 1);
    EXPECT_EQ(lifeguard.saving, 1);
    // Writing the flag also makes the lifeguard think, which shows in its message count. Setting
    // the field directly would skip that.
    EXPECT_EQ(lifeguard.feedback_messages, 1);
    lifeguard.saving_guest = 987654;  // no such object
    for (const char* name : {"SavingX", "SavingY", "DistanceToSender"}) {
        // A position or distance of a guest that has gone is a plain 0.0, so a script cannot tell
        // it from a real 0 by this answer.
        EXPECT_EQ(FloatOf(lifeguard.GetValue(ValueNumber(name), {})), 0.0f) << name;
    }
    EXPECT_EQ(Word(lifeguard.GetValue(ValueNumber("GuestAlreadyBeingSaved"), {})),
              Word(ScriptValue::Bool(false)));
    // This lifeguard was hired without a home, and having none does not count as a closed one.
    EXPECT_EQ(Word(lifeguard.GetValue(ValueNumber("HomeClosed"), {})), Word(ScriptValue::Bool(false)));

    auto& guard = static_cast<SecurityGuard&>(scene.Hire(kSecurityGuardClass, "security"));
    // Reading this value can make the guard think. With nothing found the count stays 0; with the
    // flag set the same read raises it to 1.
    EXPECT_EQ(Word(guard.GetValue(ValueNumber("FoundMisdemeanour"), {})), Word(ScriptValue::Bool(false)));
    EXPECT_EQ(guard.feedback_messages, 0);
    guard.misdemeanour_found = 1;
    EXPECT_EQ(Word(guard.GetValue(ValueNumber("FoundMisdemeanour"), {})), Word(ScriptValue::Bool(true)));
    EXPECT_EQ(guard.feedback_messages, 1);

    // Location 4 thinks of the job kind; 0-5 also go on the roster.
    auto& builder = static_cast<Builder&>(scene.Hire(kBuilderClass, "builder"));
    const std::uint32_t location = ValueNumber("BuilderLocation");
    // The two writes of location 4 differ just in the job type, so two different thoughts show
    // that the job type picks the text. The last write, 6, brings no third thought, and the count
    // stays at 2.
    builder.job_type = 1;
    builder.SetValue(location, {}, object::kTagInteger, 4);
    builder.job_type = 0;
    builder.SetValue(location, {}, object::kTagInteger, 4);
    builder.SetValue(location, {}, object::kTagInteger, 6);
    EXPECT_EQ(builder.location, 6);
    EXPECT_EQ(builder.feedback_messages, 2);
    EXPECT_NE(builder.thoughts[0], builder.thoughts[1]);
}

TEST(StaffScriptValuesTest, TheAttachedSpriteFollowsItsTexts) {
    Scene scene;
    auto& rep = static_cast<Rep&>(scene.Hire(kRepClass, "rep"));
    const std::uint32_t sprite = ValueNumber("AttachedSprite");
    // The count is taken before the first sprite is attached, so the test can follow how many
    // attached sprites are let go from here on.
    const int released = scene.world.sprites.released;
    rep.SetValue(sprite, {}, object::kTagText, Handle("clipboard"));
    ASSERT_NE(rep.attached, nullptr);
    // A new sprite takes the place of the old one: the clipboard is released once and no longer
    // found, and the megaphone is there.
    rep.SetValue(sprite, {}, object::kTagText, Handle("megaphone"));
    EXPECT_EQ(scene.world.sprites.released, released + 1);
    EXPECT_NE(rep.attached, nullptr);
    EXPECT_EQ(scene.world.sprites.Find("clipboard"), nullptr);
    EXPECT_NE(scene.world.sprites.Find("megaphone"), nullptr);
    // A value that is no text handle changes nothing.
    rep.SetValue(sprite, {}, object::kTagInteger, 7);
    rep.SetValue(sprite, {}, object::kTagText, 0x7E000000u + 0xFFFFFFu);
    EXPECT_NE(rep.attached, nullptr);
    // The animation plays at the member's point; "MyDir" copies its direction.
    rep.sprite->SetDirectionClamped(3);
    rep.SetValue(ValueNumber("AttachedAnimation"), {}, object::kTagText, Handle("wave"));
    rep.SetValue(ValueNumber("AttachedDirection"), {}, object::kTagText, Handle("mydir"));
    EXPECT_EQ(rep.attached->FacingDirection(), 3);
    // The offset is a whole number, cut toward zero: -30.5 becomes -30.
    rep.SetValue(ValueNumber("AttachedOffsetY"), {}, object::kTagFloat, std::bit_cast<std::uint32_t>(-30.5f));
    EXPECT_EQ(rep.attached_offset_y, -30);
    // "none" takes the sprite away, in any mix of capitals.
    for (const char* none : {"none", "NoNe", "NONE"}) {
        rep.SetValue(sprite, {}, object::kTagText, Handle("clipboard"));
        rep.SetValue(sprite, {}, object::kTagText, Handle(none));
        EXPECT_EQ(rep.attached, nullptr) << none;
    }
    // One release came from the change to the megaphone. In the loop the first clipboard lets the
    // megaphone go, and each of the three "none" texts lets a clipboard go: 1 + 1 + 3 = 5.
    EXPECT_EQ(scene.world.sprites.released, released + 5);
}

// --- Functions ---

// The player messages shown and waiting.
std::size_t Told(const world::FeedbackManager& feedback) {
    // A message may wait or have been shown already, and which of the two depends on the feedback
    // manager. Adding both makes the count independent of that.
    return feedback.pending.size() + feedback.history.size();
}

// Whether the body adds a player message, and whether it adds none while
// the message type `type` is suppressed: the message is of that type.
void ExpectMessageOfType(world::FeedbackManager& feedback, std::int32_t type,
                         const std::function<void()>& body) {
    // Both lists are emptied first, so that earlier messages do not count. They are not emptied
    // again between the two runs, as the first run must add nothing.
    feedback.pending.clear();
    feedback.history.clear();
    feedback.suppressed_count = 1;
    feedback.suppressed[0] = static_cast<std::uint32_t>(type);
    // The body runs twice, first with the type suppressed and then without. Whatever it uses up it
    // has to set up again itself; the attention test sets its feedback bit inside the body for
    // this reason.
    body();
    EXPECT_EQ(Told(feedback), 0u) << "not of type " << type;
    // A count of 0 lifts the suppression, although the type is still in the array. It also leaves
    // the manager without suppression for the rest of the test.
    feedback.suppressed_count = 0;
    body();
    EXPECT_EQ(Told(feedback), 1u);
}

// Returns copies in the order of sending, so the result stays usable after the held messages are
// cleared. The list itself is not changed; repeated calls also find the messages of earlier steps.
std::vector<HeldMessage> HeldOfType(std::int32_t type) {
    std::vector<HeldMessage> found;
    for (const HeldMessage& held : HeldMessages()) {
        if (held.message.type == type) {
            found.push_back(held);
        }
    }
    return found;
}

// The buildings answer their behaviour while one lives.
struct BuildingAnswers {
    // Declare one after the scene: it then ends before the scene does, and the buildings' services
    // are taken out while the world still stands.
    BuildingAnswers() { building::InstallBuildingAnswers(); }
    ~BuildingAnswers() { object::SetBuildingServices(nullptr); }
    // Not to be copied, since the end of a copy would take the services away while the first one
    // still counts on them.
    BuildingAnswers(const BuildingAnswers&) = delete;
    BuildingAnswers& operator=(const BuildingAnswers&) = delete;
};

// The guest lives in the world's object manager, and the caller gets a reference without owning
// it. The height in the given point is ignored and set to 0. The guest has no home and no script
// set up here.
guest::Guest& MakeGuest(StaffWorld& world, const char* key, object::WorldPoint at) {
    // The guest class has to be known before Create is asked for an object of it.
    guest::InstallGuestClass();
    object::Base* made = world.objects().Create(key, object::kGuestClass);
    made->SetType(object::kGuestClass);
    made->SetPosition(at.x, at.y, 0.0f);
    return *guest::AsGuest(made);
}

TEST(StaffScriptFunctionsTest, BuildersWhistleAtUpToTwoWomenNearby) {
    Scene scene;
    const object::Grid& grid = *game::GameContext::Get().grid;
    // Both builders stand in the middle of tile 40, 40, so they have the same guests around them
    // and differ just in who looks first.
    const object::WorldPoint centre = grid.TileCentrePoint(40, 40);
    auto& first = static_cast<Builder&>(scene.Hire(kBuilderClass, "builder", centre.x, centre.y));
    auto& second = static_cast<Builder&>(scene.Hire(kBuilderClass, "builder", centre.x, centre.y));
    MakeGuest(scene.world, "f026", grid.TileCentrePoint(41, 42));
    MakeGuest(scene.world, "m025", grid.TileCentrePoint(40, 41));
    MakeGuest(scene.world, "f075", grid.TileCentrePoint(38, 40));
    MakeGuest(scene.world, "f026", grid.TileCentrePoint(43, 40));  // three columns away
    // The count lies in the game context and is shared by all builders, so it is set to 0 before
    // the first one looks.
    game::GameContext::Get().whistleCount = 0;
    HeldMessages().clear();
    first.CallFunction(FunctionNumber("CheckForFemaleGuests"));
    // Two of the four guests count: the woman one column and two rows away and the one two columns
    // away. The man next to the builder does not count, and neither does the woman three columns
    // away.
    ASSERT_EQ(HeldOfType(54).size(), 2u);
    EXPECT_EQ(HeldOfType(54)[0].message.extra, 103);
    EXPECT_EQ(HeldOfType(60).size(), 0u);
    EXPECT_EQ(game::GameContext::Get().whistleCount, 2);
    // The second builder sees the same women, but the shared count already stands at 2. It gets a
    // message of type 60, which it did not get when the count was 0.
    second.CallFunction(FunctionNumber("CheckForFemaleGuests"));
    ASSERT_EQ(HeldOfType(60).size(), 1u);
    EXPECT_EQ(HeldOfType(60)[0].message.receiver, second.id);
    first.CallFunction(FunctionNumber("ResetNumBuildersWhistling"));
    EXPECT_EQ(game::GameContext::Get().whistleCount, 0);
}

TEST(StaffScriptFunctionsTest, TheNearestFreeLandDownTheBuildersColumn) {
    Scene scene;
    object::Grid& grid = *game::GameContext::Get().grid;
    // Cut to a whole number once, so the expected points below are worked out in integers.
    const std::int32_t s = static_cast<std::int32_t>(grid.cell_size());
    // The builder's tile, the one row of its column that gets free land and whether a building
    // stands on it.
    struct Case {
        std::uint32_t column;
        std::uint32_t row;
        std::int32_t free_row;  // -1: no free land in the column
        bool building;          // the free cell also has a building
    };
    // Free land counts two rows on (30), in the builder's own row (31) and in row 0 from row 1
    // (34). Column 32 has none, and in column 33 the free cell has a building on it, which must
    // not be taken.
    const Case cases[] = {
        {30, 20, 22, false}, {31, 20, 20, false}, {32, 20, -1, false}, {33, 20, 21, true}, {34, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The column is emptied first, so the one cell marked next is its sole free land, whatever
        // the map has there. Each case has a column of its own and does not disturb the others.
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            grid.CellAt(c.column, row).flags &= ~object::tile_flags::kFreeLand;
        }
        if (c.free_row >= 0) {
            grid.CellAt(c.column, static_cast<std::uint32_t>(c.free_row)).flags |=
                object::tile_flags::kFreeLand | (c.building ? object::tile_flags::kBuilding : 0u);
        }
        const object::WorldPoint at = grid.TileCentrePoint(c.column, c.row);
        auto& builder = static_cast<Builder&>(scene.Hire(kBuilderClass, "builder", at.x, at.y));
        // The extra brackets are for the macro: it would take the comma inside the braces as the
        // start of another argument.
        ASSERT_EQ(builder.GetTile(), (object::TileCoord{c.column, c.row}));
        // Two different numbers that no tile gives, so the test sees whether the fields were left
        // alone and whether x and y were mixed up.
        builder.nearest_valid_tile_x = -5;
        builder.nearest_valid_tile_y = -6;
        builder.CallFunction(FunctionNumber("FindNearestValidTile"));
        if (c.free_row < 0 || c.building) {
            EXPECT_EQ(builder.nearest_valid_tile_x, -5);
            EXPECT_EQ(builder.nearest_valid_tile_y, -6);
        } else {
            const auto column = static_cast<std::int32_t>(c.column);
            EXPECT_EQ(builder.nearest_valid_tile_x, s / 2 * column);
            // Even columns lie half a cell lower in y. For an even cell size s, column 30 and row
            // 22 give x = 15 s and y = 21.5 s, while column 31 and row 20 give y = 20 s with
            // nothing taken off.
            EXPECT_EQ(builder.nearest_valid_tile_y, s * c.free_row - (column % 2 == 0 ? s / 2 : 0));
        }
    }
}

TEST(StaffScriptFunctionsTest, CleaningAToiletCountsItsVisitsAndItsDay) {
    Scene scene;
    auto& cleaner = static_cast<Cleaner&>(scene.Hire(kCleanerClass, "cleaner"));
    // The function goes by destination_object and not by what the building is, so a bar serves as
    // the toilet.
    building::Building& toilet = scene.world.MakeBuilding("bar");
    cleaner.destination_object = toilet.id;
    toilet.cleaned_today = 1;
    toilet.visits_since_cleaned = 12;
    // Both feedback words are filled beforehand, so the test can tell the cleaning that leaves
    // them alone from the one that clears them.
    cleaner.feedback_status = 0x2;
    cleaner.required_feedback = 5;
    cleaner.CallFunction(FunctionNumber("CleanToilet"));
    EXPECT_EQ(toilet.visits_since_cleaned, 0);
    EXPECT_EQ(toilet.cleaned_today, 2);
    EXPECT_EQ(cleaner.busy_toilet, 0);
    EXPECT_EQ(cleaner.feedback_status, 0x2u);
    // The second call is the toilet's third cleaning of the day. At three the cleaner remembers it
    // as a busy toilet and its feedback is cleared; at two nothing of this happened.
    cleaner.CallFunction(FunctionNumber("CleanToilet"));
    EXPECT_EQ(toilet.cleaned_today, 3);
    EXPECT_EQ(cleaner.busy_toilet, toilet.id);
    EXPECT_EQ(cleaner.feedback_status, 0u);
    EXPECT_EQ(cleaner.required_feedback, 0u);
    EXPECT_EQ(cleaner.toilets_today, 2);
    // Just the start of the text is compared, which leaves the ending of the key open.
    EXPECT_TRUE(std::u16string(cleaner.thoughts[0].data())
                    .starts_with(u"Text of FEEDBACK_CLEANER_INNERTOUGHT_CLEANTOILET_"));
}

TEST(StaffScriptFunctionsTest, TheRepsBoostGrowsByItsTalkTimeAndTheCleanerPicksUpLitter) {
    Scene scene;
    auto& rep = static_cast<Rep&>(scene.Hire(kRepClass, "rep"));
    // The rep's time with a guest and what the day's total should grow by.
    struct Boost {
        float time_with_guests;
        float boost;  // 10 x 0.8 x the time, truncated; 1 below 2
    };
    // The cases lie close to the edges: 0.24 gives 1.92, which is below 2 and counts as 1, while
    // 0.25 gives exactly 2. At 1.9 the 15.2 is cut to 15.
    const Boost boosts[] = {{0.1f, 1.0f}, {0.24f, 1.0f}, {0.25f, 2.0f},
                            {0.5f, 4.0f}, {1.0f, 8.0f},  {1.9f, 15.0f}};
    for (const Boost& b : boosts) {
        // Set back to 100 for each case, so that the difference is one call's boost. The number of
        // guests is not set back and reaches 6 after the six cases.
        rep.happiness_boost_today = 100.0f;
        rep.time_with_guests = b.time_with_guests;
        rep.CallFunction(FunctionNumber("AddToBoostTotal"));
        EXPECT_EQ(rep.happiness_boost_today, 100.0f + b.boost) << b.time_with_guests;
    }
    EXPECT_EQ(rep.guests_talked_to_today, 6);

    auto& cleaner = static_cast<Cleaner&>(scene.Hire(kCleanerClass, "cleaner"));
    building::Building& litter = scene.world.MakeBuilding("bar");
    // Both requests are set, to see that picking the litter up withdraws them. The object is not
    // destroyed on the spot but marked as waiting for death, so the reference can still be read
    // afterwards.
    litter.called_cleaning = true;
    litter.urgent_repairing = true;
    cleaner.destination_object = litter.id;
    cleaner.CallFunction(FunctionNumber("RemoveLitter"));
    EXPECT_TRUE(litter.waiting_for_death);
    EXPECT_FALSE(litter.called_cleaning);
    EXPECT_FALSE(litter.urgent_repairing);
    EXPECT_EQ(cleaner.litter_today, 1);
    EXPECT_TRUE(std::u16string(cleaner.thoughts[0].data())
                    .starts_with(u"Text of FEEDBACK_CLEANER_INNERTOUGHT_CLEANLITTER_"));
    // Gone litter still counts.
    cleaner.destination_object = 987654;
    cleaner.CallFunction(FunctionNumber("RemoveLitter"));
    EXPECT_EQ(cleaner.litter_today, 2);
}

TEST(StaffScriptFunctionsTest, TheCleanerTakesTheJobsItIsAllowed) {
    Scene scene;
    BuildingAnswers answers;
    auto& cleaner = static_cast<Cleaner&>(scene.Hire(kCleanerClass, "cleaner"));
    world::CleaningManager& cleaning = *scene.world.world().cleaning();
    building::Building& toilet = scene.world.MakeBuilding("toilet");
    // Whether the cleaner may do toilets, whether the job is put in as urgent and whether the
    // cleaner should find it.
    struct Case {
        bool toilets_allowed;
        bool urgent;
        bool found;
    };
    const Case cases[] = {
        {true, false, true}, {false, false, false}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.toilets_allowed) + " " + std::to_string(c.urgent));
        cleaning.jobs.clear();
        cleaning.active_jobs.clear();
        // A case that found the job may leave the toilet assigned to the cleaner; without this the
        // next case could be refused for the wrong reason.
        toilet.SetCleaningAssigned(false);
        // The two arms of the conditional need one type, so both results are turned to void and
        // dropped.
        c.urgent ? static_cast<void>(cleaning.AddUrgentJob(toilet.id))
                 : static_cast<void>(cleaning.AddJob(toilet.id));
        // Just the permission for toilets changes from case to case. Bins and litter stay allowed,
        // so a refusal comes from the toilet permission and not from a cleaner that may do
        // nothing.
        cleaner.clean_toilets = c.toilets_allowed ? 1 : 0;
        cleaner.clean_bins = 1;
        cleaner.clean_litter = 1;
        // The fields start with values that a refusal must or must not change. The destination has
        // to go from 5 to -1 and the ordinary search has to clear toilet_found, so a function that
        // simply did nothing would fail.
        cleaner.destination_object = 5;
        cleaner.urgent_clean = 0;
        cleaner.urgent_type = -1;
        cleaner.toilet_found = 1;
        cleaner.CallFunction(FunctionNumber(c.urgent ? "FindUrgentClean" : "FindBestScoredJob"));
        if (c.urgent) {
            EXPECT_EQ(cleaner.destination_object, c.found ? toilet.id : -1);
            EXPECT_EQ(cleaner.urgent_clean, c.found ? 1 : 0);
            // A toilet is urgent type 2. On a refusal the type stays at the -1 set above, next to
            // an urgent_clean of 0.
            EXPECT_EQ(cleaner.urgent_type, c.found ? 2 : -1);
        } else {
            EXPECT_EQ(cleaner.destination_object, c.found ? toilet.id : -1);
            EXPECT_EQ(cleaner.toilet_found, c.found ? 1 : 0);
            EXPECT_EQ(cleaner.bin_found + cleaner.litter_found, 0);
        }
    }
}

// The python3 reading of the waits: "<visits> <seconds>" per line.
std::map<std::int32_t, float> OracleWaits(const std::string& what, std::int32_t count) {
    // The command goes through the shell, with the interpreter and the script from the build's
    // definitions, then what is asked for and the count.
    const std::string command =
        std::string(TDM_PYTHON) + " " + TDM_STAFF_SCRIPT_SCRIPT + " " + what + " " + std::to_string(count);
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::map<std::int32_t, float> waits;
    // An ASSERT cannot be used in a function that returns a value, so the check above just records
    // the failure and this return keeps the null pipe from being read. The callers then stop at
    // the size of the map.
    if (pipe == nullptr) {
        return waits;
    }
    std::int32_t key = 0;
    float seconds = 0.0f;
    // Reading stops at the end or at the first line that does not have both numbers, so a garbled
    // output shows as too few entries. A repeated key would keep its last value.
    while (std::fscanf(pipe, "%d %f", &key, &seconds) == 2) {
        waits[key] = seconds;
    }
    // Also checks that the script ended without an error; it may have printed some lines before
    // failing.
    EXPECT_EQ(pclose(pipe), 0);
    return waits;
}

TEST(StaffScriptFunctionsTest, TheCleanersToiletWaitsAgreeWithThePythonReading) {
    Scene scene;
    auto& cleaner = static_cast<Cleaner&>(scene.Hire(kCleanerClass, "cleaner"));
    building::Building& toilet = scene.world.MakeBuilding("bar");
    const std::map<std::int32_t, float> oracle = OracleWaits("cleaner-waits", 64);
    // Asking for 64 gives 65 different keys, both ends being counted.
    ASSERT_EQ(oracle.size(), 65u);
    // Two waits are given here as plain numbers, so that an error shared by the script and the
    // game would still show: 3 visits take 2 seconds and 40 take 15.
    EXPECT_EQ(oracle.at(3), 2.0f);
    EXPECT_EQ(oracle.at(40), 15.0f);
    for (const auto& [visits, seconds] : oracle) {
        HeldMessages().clear();
        // Set anew for each case, along with the destination, so that a case does not depend on
        // what the last call left in them.
        toilet.visits_since_cleaned = visits;
        cleaner.destination_object = toilet.id;
        cleaner.CallFunction(FunctionNumber("CleanToiletTime"));
        ASSERT_EQ(HeldMessages().size(), 1u) << visits;
        const HeldMessage& held = HeldMessages()[0];
        EXPECT_EQ(held.message.type, 57);
        EXPECT_EQ(held.message.extra, 115);
        // Compared exactly, not within a tolerance: the printed seconds have to read back as the
        // very float the game works out.
        EXPECT_EQ(held.delay, seconds) << visits;
    }
    // Without its toilet the cleaner waits for nothing.
    HeldMessages().clear();
    cleaner.destination_object = 987654;
    cleaner.CallFunction(FunctionNumber("CleanToiletTime"));
    EXPECT_TRUE(HeldMessages().empty());
}

TEST(StaffScriptFunctionsTest, TheBuildersBreaksAgreeWithThePythonReading) {
    Scene scene;
    auto& builder = static_cast<Builder&>(scene.Hire(kBuilderClass, "builder"));
    building::Building& site = scene.world.MakeBuilding("bar");
    builder.destination_object = site.id;
    const std::map<std::int32_t, float> oracle = OracleWaits("builder-breaks", 30);
    ASSERT_EQ(oracle.size(), 31u);
    // The oracle draws from seed 7 for idle times 0, 1, 2 ... in turn.
    foundation::GameSrand(7);
    // Pinned so that a changed day length shows here by itself, ahead of the delays checked below.
    const std::int32_t day_length = scene.world.world().day_length;
    EXPECT_EQ(day_length, 600);
    // The order matters. The seed is set once and the map goes through its keys upward, 0, 1, 2
    // and so on, as the oracle does. A draw too many or too few in one call would shift the waits
    // of all later idle times.
    for (const auto& [idle, seconds] : oracle) {
        HeldMessages().clear();
        builder.idle_time_per_hour = idle;
        builder.CallFunction(FunctionNumber("DeterminWhenToGoOnBreak"));
        ASSERT_EQ(HeldMessages().size(), 1u) << idle;
        EXPECT_EQ(HeldMessages()[0].message.type, 57);
        EXPECT_EQ(HeldMessages()[0].message.extra, 99);
        EXPECT_EQ(HeldMessages()[0].delay, seconds) << idle;
    }
}

TEST(StaffScriptFunctionsTest, FinishedRepairsThinkByTheJobAndLetTheObjectGo) {
    Scene scene;
    auto& mechanic = static_cast<Mechanic&>(scene.Hire(kMechanicClass, "mechanic"));
    std::set<std::u16string> seen;
    // The four repair types must give four different thoughts, which the set shows by its size.
    // The newest thought is at index 0, so reading that one after each call is enough.
    for (std::int32_t type : {3, 0, 1, 2}) {
        mechanic.repair_type = type;
        // Set before each call, since finishing a repair has to bring it back to -1 and the last
        // call has already done so.
        mechanic.destination_object = 5;
        mechanic.CallFunction(FunctionNumber("FinishedRepairs"));
        EXPECT_EQ(mechanic.destination_object, -1);
        seen.insert(std::u16string(mechanic.thoughts[0].data()));
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(mechanic.feedback_messages, 3);
    // 3 is the watered thought.
    mechanic.thoughts = {};
    mechanic.feedback_messages = 0;
    mechanic.repair_type = 3;
    mechanic.CallFunction(FunctionNumber("FinishedRepairs"));
    EXPECT_EQ(std::u16string(mechanic.thoughts[0].data()),
              std::u16string(u"Text of FEEDBACK_MECHANIC_SCENERY_INNERTOUGHT_WATERED"));
}

TEST(StaffScriptFunctionsTest, TheMechanicsSearchFollowsTheJobsItIsAllowed) {
    Scene scene;
    auto& mechanic = static_cast<Mechanic&>(scene.Hire(kMechanicClass, "mechanic"));
    world::World& world = scene.world.world();
    world::RepairManager& repairs = *world.repair();
    building::Building& broken = scene.world.MakeBuilding("bar");
    building::Building& vandalised = scene.world.MakeBuilding("bar");
    building::Building& inspected = scene.world.MakeBuilding("bar");
    // The test's own bits for which jobs are put in the queues. They have nothing to do with the
    // mechanic's job bits, which say what it may take.
    enum Jobs { kBroken = 1, kVandalised = 2, kInspected = 4 };
    // What the mechanic may do, what is waiting and what it should pick.
    struct Case {
        std::uint32_t allowed;  // the mechanic's job bits
        int waiting;            // the jobs in the queues
        std::int32_t found;     // -1: none
        std::int32_t type;
    };
    // With breakdowns allowed the broken bar goes before the inspection, and the inspection is
    // taken when just a vandalised bar waits beside it. With vandalism alone the inspection is not
    // taken. When nothing is found the type still becomes 2, the same as for a breakdown, so
    // found_repair and not repair_type tells whether there is a job.
    const Case cases[] = {
        {kMechanicBreakdowns, kBroken | kInspected, broken.id, 2},
        {kMechanicBreakdowns, kInspected | kVandalised, inspected.id, 0},
        {kMechanicVandalism, kVandalised | kInspected, vandalised.id, 1},
        {kMechanicVandalism, kInspected | kBroken, -1, 2},
        {0, kBroken | kVandalised | kInspected, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.allowed) + " " + std::to_string(c.waiting));
        // All three lists are emptied, the active one too: a job found in the last case may sit
        // there and keep its building from being taken again.
        repairs.building_jobs.clear();
        repairs.scenery_jobs.clear();
        repairs.active_jobs.clear();
        if ((c.waiting & kBroken) != 0) repairs.AddJob(broken.id, 2);
        if ((c.waiting & kVandalised) != 0) repairs.AddJob(vandalised.id, 1);
        if ((c.waiting & kInspected) != 0) repairs.AddJob(inspected.id, 0);
        world.clock.game_time += 10.0f;  // the jobs have waited long enough
        mechanic.jobs = c.allowed;
        mechanic.destination_object = 5;
        // -1 is a time the clock does not reach, so any change means the search wrote the time. It
        // should do that just when it found a job.
        mechanic.last_task_time = -1.0f;
        mechanic.CallFunction(FunctionNumber("FindJob"));
        EXPECT_EQ(mechanic.destination_object, c.found);
        EXPECT_EQ(mechanic.found_repair, c.found != -1 ? 1 : 0);
        EXPECT_EQ(mechanic.repair_type, c.type);
        EXPECT_EQ(mechanic.last_task_time != -1.0f, c.found != -1);
    }
    // Both allowed: a draw below 51 tries the vandalism first.
    int orders[2] = {0, 0};
    // Eight seeds are tried because the order is drawn by chance; the two checks after the loop
    // make sure that both orders really came up.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        repairs.building_jobs.clear();
        repairs.scenery_jobs.clear();
        repairs.active_jobs.clear();
        repairs.AddJob(broken.id, 2);
        repairs.AddJob(vandalised.id, 1);
        world.clock.game_time += 10.0f;
        mechanic.jobs = kMechanicBreakdowns | kMechanicVandalism;
        foundation::GameSrand(seed);
        // The test makes the same draw as the search will and then sets the seed again, so the
        // search starts from the same number. This holds as long as the order is the first thing
        // the search draws. The numbers 0 to 50 mean vandalism first, 51 in 100.
        const bool vandalism_first = foundation::GameRand() % 100 < 51;
        foundation::GameSrand(seed);
        mechanic.CallFunction(FunctionNumber("FindJob"));
        EXPECT_EQ(mechanic.destination_object, vandalism_first ? vandalised.id : broken.id) << seed;
        ++orders[vandalism_first ? 1 : 0];
    }
    EXPECT_GT(orders[0], 0);
    EXPECT_GT(orders[1], 0);
}

TEST(StaffScriptFunctionsTest, AttentionLightsReportsAndPutsOutEachKindsIcon) {
    Scene scene;
    // Each kind's icon and dialog names and the message type its attention is told under. The
    // builder is not in the list, having no attention functions.
    struct Case {
        std::uint8_t class_id;
        const char* key;
        const char* icon;
        const char* dialog;
        std::int32_t category;
    };
    const Case cases[] = {{kCleanerClass, "cleaner", "CleanerIcon", "CleanerDialog", 12},
                          {kLifeguardClass, "lifeguard", "LifeguardIcon", "LifeguardDialog", 8},
                          {kMechanicClass, "mechanic", "MechanicIcon", "MechanicDialog", 9},
                          {kRepClass, "rep", "RepIcon", "RepDialog", 10},
                          {kSecurityGuardClass, "security", "SecurityGuardIcon", "SecurityDialog", 13}};
    world::FeedbackManager& feedback = *scene.world.world().feedback();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Staff& member = scene.Hire(c.class_id, c.key);
        // The words hold pointers to the member's own feedback fields. Writing through them
        // changes the member, and reading them later shows what its functions did, although the
        // kinds may keep the fields in different places.
        const FeedbackWords words = member.Feedback();
        // Just the buttons are cleared, so the lighting of the icon is the single entry. The
        // dialogs are not cleared, which is why the last one is looked at below.
        scene.world.gui.buttons.clear();
        member.CallFunction(FunctionNumber("DrawAttention"));
        ASSERT_EQ(scene.world.gui.buttons.size(), 1u);
        EXPECT_EQ(scene.world.gui.buttons[0], std::make_pair(std::string(c.icon), 1));

        *words.required = feedback_bits::kPayCut;
        // This moves the required feedback to the current one and clears it, opens the kind's
        // dialog, puts the icon out (0, where lighting it was 1) and thinks the matching thought.
        member.CallFunction(FunctionNumber("GotAttention"));
        EXPECT_EQ(*words.current, feedback_bits::kPayCut);
        EXPECT_EQ(*words.required, 0u);
        ASSERT_FALSE(scene.world.gui.dialogs.empty());
        EXPECT_EQ(scene.world.gui.dialogs.back(), std::make_pair(std::string(c.dialog), 2));
        EXPECT_EQ(scene.world.gui.buttons.back(), std::make_pair(std::string(c.icon), 0));
        EXPECT_EQ(std::u16string(member.thoughts[0].data()), u"Text of FEEDBACK_STAFFTHOUGHT_PAYCUT");

        // The bit is set inside the body because the helper runs it twice, and each run needs
        // feedback to forget. The current word read afterwards is therefore the one of the second
        // run.
        ExpectMessageOfType(feedback, c.category, [&] {
            *words.required = feedback_bits::kPayRise;
            member.CallFunction(FunctionNumber("ForgetAttention"));
        });
        EXPECT_EQ(*words.current, feedback_bits::kPayRise);
        ASSERT_FALSE(feedback.history.empty() && feedback.pending.empty());
        // The message is taken from those still waiting if there are any, otherwise from those
        // shown. The check before makes sure that one of the lists has an entry, as back() on an
        // empty one is undefined.
        const std::string key = !feedback.pending.empty() ? feedback.pending.back().message.key
                                                          : feedback.history.back().message.key;
        EXPECT_EQ(key, "FEEDBACK_STAFFTHOUGHT_PAYRISE");
        EXPECT_EQ(scene.world.gui.buttons.back(), std::make_pair(std::string(c.icon), 0));
    }
}

TEST(StaffScriptFunctionsTest, TheGuardsFinesAndItsDetainMessage) {
    Scene scene;
    auto& guard = static_cast<SecurityGuard&>(scene.Hire(kSecurityGuardClass, "security"));
    world::World& world = scene.world.world();
    // Taken before the fines, since the test wants the gain and not the scenario's starting cash.
    const float cash = world.player()->cash;
    // The guard adds up its own total from these two amounts: 150 once and 25 twice make 200. They
    // are chosen equal to the catalogue's, so the player's cash has to grow by the same sum.
    guard.serious_fine_amount = 150.0f;
    guard.minor_fine_amount = 25.0f;
    guard.CallFunction(FunctionNumber("IncNumSeriousFines"));
    guard.CallFunction(FunctionNumber("IncNumMinorFines"));
    guard.CallFunction(FunctionNumber("IncNumMinorFines"));
    EXPECT_EQ(guard.serious_fines_today, 1);
    EXPECT_EQ(guard.minor_fines_today, 2);
    EXPECT_EQ(guard.fine_total_today, 200.0f);
    // The catalogue's fines "serious" (150) and "minor" (25) are collected.
    EXPECT_EQ(world.player()->cash, cash + 200.0f);
    EXPECT_EQ(world.finances.fine_income_today, 200.0f);
    EXPECT_EQ(world.finances.total_fines, 200.0f);

    // The guard's own category, 13 (not the lifeguard's 8).
    ExpectMessageOfType(*world.feedback(), 13,
                        [&] { guard.CallFunction(FunctionNumber("SendDetainTickerMsg")); });
}

TEST(StaffScriptFunctionsTest, TheLifeguardCarriesItsGuestOutOfTheWater) {
    Scene scene;
    // Lifeguard and guest start at different points, so that the first check can show the guest
    // moving to the lifeguard and not the other way round.
    auto& lifeguard = static_cast<Lifeguard&>(scene.Hire(kLifeguardClass, "lifeguard", 1000.0f, 1200.0f));
    guest::Guest& swimmer = MakeGuest(scene.world, "m025", {900.0f, 900.0f, 0.0f});
    lifeguard.saving_guest = swimmer.id;
    lifeguard.CallFunction(FunctionNumber("PullGuest"));
    EXPECT_EQ(swimmer.pos.x, 1000.0f);
    EXPECT_EQ(swimmer.pos.y, 1200.0f);
    // The guest made above may have no sprite of its own, but the turn after the rescue needs one
    // to show on.
    swimmer.sprite = object::GetSpriteBankServices()->NewInstance("m025");
    ASSERT_NE(swimmer.sprite, nullptr);
    // Lifeguard and guest start facing different ways, 1 and 5, and neither is the 3 expected
    // afterwards, so both have to be turned.
    lifeguard.sprite->SetDirectionClamped(1);
    swimmer.sprite->SetDirectionClamped(5);
    lifeguard.CallFunction(FunctionNumber("OffsetAfterRescue"));
    // Both stood at 1000, 1200. The lifeguard moves by 49 and -68, the guest by 52 and -44, which
    // leaves them side by side with the guest 3 to the right and 24 further down in y.
    EXPECT_EQ(lifeguard.pos.x, 1049.0f);
    EXPECT_EQ(lifeguard.pos.y, 1132.0f);
    EXPECT_EQ(swimmer.pos.x, 1052.0f);
    EXPECT_EQ(swimmer.pos.y, 1156.0f);
    EXPECT_EQ(lifeguard.sprite->FacingDirection(), 3);
    EXPECT_EQ(swimmer.sprite->FacingDirection(), 3);
    lifeguard.CallFunction(FunctionNumber("SetGuestInvisible"));
    EXPECT_FALSE(swimmer.visible);
    lifeguard.CallFunction(FunctionNumber("SetGuestVisible"));
    EXPECT_TRUE(swimmer.visible);
    // Without the guest these do nothing.
    lifeguard.saving_guest = 987654;
    for (const char* name : {"PullGuest", "IsInMyArea", "OffsetAfterRescue", "SetGuestInvisible",
                             "SetGuestVisible", "CheckGuestStillAlive"}) {
        lifeguard.CallFunction(FunctionNumber(name));
    }
    EXPECT_EQ(lifeguard.pos.x, 1049.0f);
    // Unlike the functions in the list, these two count even when the guest has gone. Each is also
    // a call-out, which makes 2, and the drowned flag stays set although a rescue is counted after
    // it.
    lifeguard.CallFunction(FunctionNumber("GuestDrowned"));
    lifeguard.CallFunction(FunctionNumber("GuestSaved"));
    EXPECT_EQ(lifeguard.drowned, 1);
    EXPECT_EQ(lifeguard.saves, 1);
    EXPECT_EQ(lifeguard.times_called_out, 2);
    EXPECT_EQ(lifeguard.guest_drowned, 1);
}

TEST(StaffScriptFunctionsTest, TheLifeguardWalksToTheFirstHotelAndFacesItsLadder) {
    Scene scene;
    BuildingAnswers answers;
    auto& lifeguard = static_cast<Lifeguard&>(scene.Hire(kLifeguardClass, "lifeguard"));
    lifeguard.CallFunction(FunctionNumber("Move2Hotel"));
    EXPECT_TRUE(HeldOfType(9).empty());  // no hotel: nothing
    // The bar comes first in the world and is passed over for being no hotel. Of the two hotels
    // the one made first is the goal.
    scene.world.MakeBuilding("bar");
    building::Building& hotel = scene.world.MakeBuilding("hotel");
    scene.world.MakeBuilding("hotel");
    lifeguard.CallFunction(FunctionNumber("Move2Hotel"));
    ASSERT_EQ(HeldOfType(9).size(), 1u);
    EXPECT_EQ(HeldOfType(9)[0].message.data, hotel.id);
    EXPECT_EQ(HeldOfType(9)[0].message.receiver, lifeguard.id);

    building::Building& tower = scene.world.MakeBuilding("lifeguard_post");
    // A building may come without a sprite here; the ladder's direction is read from it, so one is
    // added if needed.
    if (tower.sprite == nullptr) {
        tower.sprite = object::GetSpriteBankServices()->NewInstance("lifeguard_post");
    }
    ASSERT_NE(tower.sprite, nullptr);
    // The ladder faced is that of the lifeguard's home, so the tower is made its home after the
    // hire.
    lifeguard.home = tower.id;
    for (std::int32_t rotation = 0; rotation < 4; ++rotation) {
        tower.sprite->SetDirectionClamped(rotation);
        lifeguard.CallFunction(FunctionNumber("FaceLadder"));
        // The directions go the other way round from the tower's: rotation 0, 1, 2 and 3 give 7,
        // 5, 3 and 1.
        EXPECT_EQ(lifeguard.sprite->FacingDirection(), 7 - 2 * rotation) << rotation;
    }
}

// --- Animations ---

TEST(StaffScriptAnimationsTest, AnAnimationLeavesAfterItsLengthAndZeroCountsAsOne) {
    Scene scene;
    scene.sprites.lengths["sweep"] = 2.5f;
    scene.sprites.lengths["still"] = 0.0f;
    auto& cleaner = static_cast<Cleaner&>(scene.Hire(kCleanerClass, "cleaner"));
    auto& mechanic = static_cast<Mechanic&>(scene.Hire(kMechanicClass, "mechanic"));
    // The animation and its options, the length PlayAnimation should answer and whether a change
    // of state should be held for later.
    struct Case {
        Staff* member;
        const char* name;
        bool reverse;
        bool not_looped;
        std::uint32_t exit_state;
        float length;
        bool leaves;
    };
    // A change of state is sent when the animation is not looped and has an exit state. A looped
    // one answers its length but sends nothing, and neither does the one with -1 as exit state. A
    // length of 0 and a name that is not known both count as 1 second.
    const Case cases[] = {
        {&cleaner, "sweep", false, true, 104, 2.5f, true},
        {&cleaner, "still", false, true, 110, 1.0f, true},
        {&cleaner, "sweep", false, false, 104, 2.5f, false},
        {&cleaner, "sweep", true, true, 0xFFFFFFFFu, 2.5f, false},
        {&mechanic, "still", false, true, 91, 1.0f, true},
        {&mechanic, "unknown", false, true, 94, 1.0f, true},
    };
    // Without an object script a kind sends nothing.
    HeldMessages().clear();
    // No scripts were loaded, so the member's own sends are dropped, at once or delayed. The
    // change of state at the end of an animation is still expected below for the same members, so
    // it does not depend on a script.
    cleaner.SendMessage(object::Message{cleaner.id, cleaner.id, object::kChangeState});
    cleaner.SendMessageDelayed(object::Message{cleaner.id, cleaner.id, object::kChangeState}, 1.0f);
    EXPECT_TRUE(HeldMessages().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldMessages().clear();
        object::AnimationOptions options;
        options.reverse = c.reverse;
        options.not_looped = c.not_looped;
        options.exit_state = c.exit_state;
        EXPECT_EQ(c.member->PlayAnimation(c.name, options), c.length);
        if (c.leaves) {
            ASSERT_EQ(HeldMessages().size(), 1u);
            const object::Message& change = HeldMessages()[0].message;
            EXPECT_EQ(change.type, object::kChangeState);
            EXPECT_EQ(change.flags, 1);
            EXPECT_EQ(change.data, static_cast<std::int32_t>(c.exit_state));
            // The change waits as long as the animation lasts, using the corrected length: 1
            // second for one whose length is 0.
            EXPECT_EQ(HeldMessages()[0].delay, c.length);
        } else {
            EXPECT_TRUE(HeldMessages().empty());
        }
    }
}

TEST(StaffScriptAnimationsTest, TheLifeguardAndTheRepReturnThroughTheirOneOffStates) {
    Scene scene;
    // Loaded before the hires. These members need their scripts, since part of their messages goes
    // through them and would otherwise be dropped.
    LoadStaffScripts(scene.world);
    scene.sprites.lengths["telloff"] = 3.0f;
    auto& lifeguard = static_cast<Lifeguard&>(scene.Hire(kLifeguardClass, "lifeguard"));
    auto& rep = static_cast<Rep&>(scene.Hire(kRepClass, "rep"));
    // Each member starts in a known state. The lifeguard has to come back to its 86, as it gets no
    // exit state; the rep's 9 is not what it goes to, as it is given one.
    lifeguard.SetState(86);
    rep.SetState(9);
    object::AnimationOptions options;
    options.not_looped = true;
    options.exit_state = 0xFFFFFFFFu;
    options.finish = "stand";
    EXPECT_EQ(lifeguard.PlayAnimation("telloff", options), 3.0f);
    EXPECT_STREQ(lifeguard.return_animation.data(), "stand");
    EXPECT_STREQ(lifeguard.current_animation.data(), "telloff");
    EXPECT_EQ(lifeguard.leave_state, 86);
    // A one-off animation sends two changes: into the kind's one-off state at once and out of it
    // when the animation ends.
    ASSERT_EQ(HeldMessages().size(), 2u);
    EXPECT_EQ(HeldMessages()[0].message.data, 85);  // through its script, at once
    EXPECT_EQ(HeldMessages()[0].delay, 0.0f);
    // With -1 as exit state the lifeguard returns to the state it was in when the animation began,
    // 86, which leave_state has kept.
    EXPECT_EQ(HeldMessages()[1].message.data, 86);
    EXPECT_EQ(HeldMessages()[1].delay, 3.0f);

    HeldMessages().clear();
    // With an exit state given, that one is used in place of the state before: the rep passes
    // through 10 and goes on to 8.
    options.exit_state = 8;
    options.finish = nullptr;
    rep.PlayAnimation("telloff", options);
    ASSERT_EQ(HeldMessages().size(), 2u);
    EXPECT_EQ(HeldMessages()[0].message.data, 10);
    EXPECT_EQ(HeldMessages()[1].message.data, 8);
    // Without a finish name the played animation itself is kept as the one to return to.
    EXPECT_STREQ(rep.return_animation.data(), "telloff");

    // "ReturnAnimation" plays the kept name; long names are kept to 39 characters.
    HeldMessages().clear();
    const std::string long_name(45, 'a');
    options.exit_state = 0xFFFFFFFFu;
    options.finish = long_name.c_str();
    lifeguard.PlayAnimation("telloff", options);
    EXPECT_EQ(std::string(lifeguard.return_animation.data()), std::string(39, 'a'));
    object::AnimationOptions loop;
    // Emptied so that the last play can come from nothing but the call that follows. It must show
    // the kept name, not the word "ReturnAnimation".
    scene.sprites.plays.clear();
    lifeguard.PlayAnimation("ReturnAnimation", loop);
    ASSERT_FALSE(scene.sprites.plays.empty());
    EXPECT_EQ(scene.sprites.plays.back().name, std::string(39, 'a'));
}

// --- The fixture scripts ---

TEST(StaffFixtureScriptsTest, EachKindWalksItsStatesOnItsScript) {
    Scene scene;
    // The scripts come first, so that each member hired below finds its own.
    LoadStaffScripts(scene.world);
    building::Building& home = scene.world.MakeBuilding("bar");
    home.open_status = building::kOpen;
    const std::vector<std::pair<std::uint8_t, const char*>> kinds = {
        {kBuilderClass, "builder"},   {kCleanerClass, "cleaner"}, {kLifeguardClass, "lifeguard"},
        {kMechanicClass, "mechanic"}, {kRepClass, "rep"},         {kSecurityGuardClass, "security"}};
    std::map<std::uint8_t, Staff*> members;
    for (const auto& [class_id, key] : kinds) {
        // Hired through the world itself, because the members need the open building as their
        // home, which the scene's Hire does not give.
        Staff* member = scene.world.Hire(class_id, key, 400.0f, 400.0f, 0.0f, home.id);
        ASSERT_NE(member, nullptr);
        member->SetShift(0, 23);
        members[class_id] = member;
    }
    // From here the members' messages are delivered; each starts its shift.
    HeldMessages().clear();
    // The hooks that hold messages back are taken out, so messages really arrive from here on. The
    // held ones were dropped just before and are not delivered late.
    object::MessageHandler::SetHooks(nullptr, nullptr);
    for (const auto& [class_id, member] : members) {
        // The first change of state is handed to the member directly, from itself to itself. After
        // that the script and the delayed messages carry it on.
        object::Message start;
        start.sender = member->id;
        start.receiver = member->id;
        start.type = object::kChangeState;
        start.data = 1;
        member->ReceiveMessage(start);
    }
    const std::map<std::uint8_t, std::string> labels = {{kBuilderClass, "objects.builder"},
                                                        {kCleanerClass, "objects.cleaner"},
                                                        {kLifeguardClass, "objects.lifeguard"},
                                                        {kMechanicClass, "objects.mechanic"},
                                                        {kRepClass, "objects.rep"},
                                                        {kSecurityGuardClass, "objects.security-guard"}};
    // Counts taken at the start, since the counters also hold what earlier tests in the process
    // did.
    std::map<std::uint8_t, std::uint64_t> calls;
    std::map<std::uint8_t, std::uint64_t> entries;
    for (const auto& [class_id, label] : labels) {
        calls[class_id] = Calls((label + "-call-function").c_str());
        entries[class_id] = Calls((label + "-on-enter-state").c_str());
    }
    std::map<std::uint8_t, std::set<std::uint32_t>> visited;
    world::World& world = scene.world.world();
    // 2400 frames of a twentieth of a second make 120 seconds of game time.
    for (int frame = 0; frame < 120 * 20; ++frame) {
        // The clock moves first, then the messages that are now due are delivered, then the
        // members update. In another order a delayed message would take effect a frame later.
        world.clock.game_time += 1.0f / 20.0f;
        game::GetMessageHandler()->Update();
        for (const auto& [class_id, member] : members) {
            member->Update();
            // The state is noted once per frame after the update, so a state that is entered and
            // left within one frame is not seen here.
            visited[class_id].insert(member->state);
        }
    }
    // The states a member rests in between its steps (the others pass
    // within one frame).
    const std::map<std::uint8_t, std::set<std::uint32_t>> expected = {
        {kBuilderClass, {103, 102}}, {kCleanerClass, {117}}, {kLifeguardClass, {81, 83, 82, 78, 85}},
        {kMechanicClass, {94}},      {kRepClass, {8}},       {kSecurityGuardClass, {118, 120}},
    };
    for (const auto& [class_id, states] : expected) {
        // The states seen are put into the trace, so that a failure shows where the member went
        // and not just which state it did not reach.
        std::string walked;
        for (std::uint32_t state : visited[class_id]) {
            walked += " " + std::to_string(state);
        }
        SCOPED_TRACE(labels.at(class_id) + ":" + walked);
        // The expected states have to be among those seen. Others may be there too, as the exact
        // path is left open.
        for (std::uint32_t state : states) {
            EXPECT_TRUE(visited[class_id].count(state)) << state;
        }
        // State 76 must not be seen at the end of any frame, for any of the six.
        EXPECT_EQ(visited[class_id].count(76), 0u);
        // Reaching the states is not enough: each kind has to have called more than 10 functions
        // and entered more than 5 states since the start, which shows that the script keeps
        // running and does not stop in its first rest.
        EXPECT_GT(Calls((labels.at(class_id) + "-call-function").c_str()), calls[class_id] + 10);
        EXPECT_GT(Calls((labels.at(class_id) + "-on-enter-state").c_str()), entries[class_id] + 5);
    }
}

}  // namespace
}  // namespace tdm::staff
