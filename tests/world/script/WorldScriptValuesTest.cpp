// The world script's values against the world fake: the transcription's
// cases of conversions, arithmetic, conditions, the delay rule, GameTime and
// the loading shares, and the value kinds' reads and writes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/GameRandom.h"
#include "object/BuildingServices.h"
#include "object/ScriptStrings.h"
#include "object/fakes/FakeBuildings.h"
#include "object/fakes/FakeObject.h"
#include "world/fakes/FakeManagerBuildings.h"
#include "world/fakes/FakeWorldScriptObjects.h"
#include "world/fakes/FakeWorldScriptWorld.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptObjects.h"
#include "world/script/WorldScriptValues.h"
#include "world/script/WorldScriptWorld.h"
#include "world/script/LoggedMessages.h"
#include "world/support/LogLines.h"

namespace tdm::world {
namespace {

using object::ScriptValue;

// The generator is a plain function without arguments, so a case hands over its number through
// this variable.
int g_next_rand = 0;
int FixedRand() { return g_next_rand; }

// Comparing bits tells -0.0 from 0.0 and lets a NaN equal itself, neither of which float
// comparison does.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Every test here works on a two-state script whose startup state is index 0, with PLAY as the
// state in which the clock may no longer be set.
class ScriptValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SetWorldScriptWorld(&world_);
        program_.state_count = 2;
        program_.names[0] = "STATE_WORLD_STARTUP";
        program_.names[1] = "STATE_PLAY";
        world_.program = &program_;
        // Names resolve to their position in these lists: stout is beer 1, strike is event 1 and
        // hotel is building 2.
        world_.SetCatalogue({"lager", "stout"}, {"sharks", "strike"}, {"bar", "cocktail_bar", "hotel"});
    }
    void TearDown() override {
        SetWorldScriptWorld(previous_);
        // The test over the case file installs FixedRand, which must not stay in force for later
        // tests.
        foundation::SetGameRandGenerator(nullptr);
    }

    ScriptValue Read(std::int32_t kind, const void* payload = nullptr) {
        return ResolveScriptOperand(world_, kind, payload);
    }
    void Write(std::int32_t kind, const void* payload, ScriptValue value) {
        AssignScriptValue(world_, kind, payload, value);
    }

    fakes::FakeWorldScriptWorld world_;
    WorldScript program_;
    WorldScriptWorld* previous_ = nullptr;
};

// --- The transcription's cases ---

std::vector<std::string> CaseLines() {
    // The path comes from the build. If the file can't be opened the result is simply empty, and
    // the count check in the test reports it.
    std::ifstream in(TDM_WORLD_SCRIPT_VALUES_CASES);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Turns hex text into raw bits, so "3f000000" becomes the bits of 0.5f. Text that doesn't start
// with a hex number makes stoul throw.
std::uint32_t Hex(const std::string& text) { return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16)); }

// One world-script operand of a condition case; `slot` is the variable it uses.
struct CaseOperand {
    // An operand type that MakeOperand does not recognise keeps this kind, which leaves that side
    // of the condition without an operand.
    std::int32_t kind = kNoOperand;
    std::int32_t index = 0;
    float number = 0.0f;
    const void* payload = nullptr;
};

// Turns one side of a condition line into an operand kind and puts its value where the read will
// look for it: in the world for variables and the sandbox flag, in the operand itself for numbers.
CaseOperand MakeOperand(const std::string& type, std::uint32_t payload, std::int32_t slot,
                        fakes::FakeWorldScriptWorld& world) {
    CaseOperand operand;
    if (type == "var") {
        operand.kind = kVarOperand;
        operand.index = slot;
        // The raw bits go into the slot as an integer. The two sides use slots 0 and 1, so neither
        // overwrites the other.
        world.values.script_variables[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(payload);
    } else if (type == "num") {
        operand.kind = kNumberOperand;
        operand.number = std::bit_cast<float>(payload);
    } else if (type == "byte") {
        operand.kind = 199;  // SandBox
        world.sandbox = payload != 0;
    } else if (type == "pass") {
        operand.kind = 100;
    }
    return operand;
}

// Each line begins with its family, then the inputs, an arrow and the expected results. Floats
// mostly travel as bits, so that a case checks the exact result and not a rounded print of it.
TEST_F(ScriptValuesTest, AgreesWithTheTranscriptionOnEveryCase) {
    const std::vector<std::string> lines = CaseLines();
    // An empty or truncated file would otherwise pass without having tested much.
    ASSERT_GT(lines.size(), 60000u) << TDM_WORLD_SCRIPT_VALUES_CASES;
    // Index 0 is the startup state, the only one in which the gametime cases may write the clock.
    program_.current_state = 0;
    foundation::SetGameRandGenerator(&FixedRand);
    std::size_t checked = 0;
    int reported = 0;
    auto fail = [&](const std::string& line, const std::string& got) {
        ADD_FAILURE() << line << "\n  got " << got;
        ++reported;
    };
    for (const std::string& line : lines) {
        // Stops after eleven failures to keep the output readable. The count at the end then
        // differs as well, so a run cut short can't look complete.
        if (reported > 10) break;
        std::istringstream in(line);
        std::string family, arrow;
        in >> family;
        std::ostringstream got;
        if (family == "conv") {
            std::uint32_t tag = 0, payload = 0;
            std::int32_t as_int = 0;
            std::string float_bits, double_hex;
            in >> tag >> payload >> arrow >> as_int >> float_bits >> double_hex;
            // The text is read as a string and parsed by strtod, which accepts hexadecimal
            // floating-point notation.
            const double expected_double = std::strtod(double_hex.c_str(), nullptr);
            const double d = ScriptValueAsDouble(tag, payload);
            // A NaN never equals itself, so an expected NaN is matched by kind and any other
            // double by value.
            const bool same_double = std::isnan(expected_double) ? std::isnan(d) : d == expected_double;
            if (ScriptValueAsInt(tag, payload) != as_int || Bits(ScriptValueAsFloat(tag, payload)) != Hex(float_bits) ||
                !same_double) {
                got << ScriptValueAsInt(tag, payload) << " " << std::hex << Bits(ScriptValueAsFloat(tag, payload));
                fail(line, got.str());
            }
        } else if (family == "arith") {
            std::int32_t op = 0;
            std::uint32_t lt = 0, lp = 0, rt = 0, rp = 0, tag = 0, payload = 0;
            in >> op >> lt >> lp >> rt >> rp >> arrow >> tag >> payload;
            const ScriptValue result = ScriptArithmetic(op, ScriptValue::Make(lt, lp), ScriptValue::Make(rt, rp));
            // A NaN result may carry any sign and payload.
            const bool both_nan = tag == object::kTagFloat && result.Tag() == tag &&
                                  std::isnan(std::bit_cast<float>(payload)) &&
                                  std::isnan(std::bit_cast<float>(result.Payload()));
            if (!both_nan && (result.Tag() != tag || result.Payload() != payload)) {
                got << result.Tag() << " " << result.Payload();
                fail(line, got.str());
            }
        } else if (family == "cond") {
            std::int32_t op = 0;
            std::string lt, rt;
            std::uint32_t lp = 0, rp = 0;
            int expected = 0;
            in >> op >> lt >> lp >> rt >> rp >> arrow >> expected;
            // Both operands are built before the evaluation, which reads the variables and the
            // sandbox flag from the world only when it runs.
            CaseOperand left = MakeOperand(lt, lp, 0, world_);
            CaseOperand right = MakeOperand(rt, rp, 1, world_);
            // The addresses are taken here and not in MakeOperand, because they must point into
            // the two variables of this branch and not into an object that was returned by value.
            auto payload_of = [](CaseOperand& o) -> const void* {
                if (o.kind == kVarOperand) return &o.index;
                if (o.kind == kNumberOperand) return &o.number;
                return nullptr;
            };
            const bool result = program_.EvalConditionParts(left.kind, payload_of(left), right.kind,
                                                            payload_of(right), op);
            if (result != (expected != 0)) fail(line, result ? "1" : "0");
        } else if (family == "delay") {
            std::string t, m, outcome;
            in >> t >> m >> g_next_rand >> arrow >> outcome;
            MessagePayload payload{};
            payload.message_id = 40;
            // Kind 226 reads as -2 and needs no payload, so only the two delay values and the
            // random number vary between these cases.
            payload.receiver = {226, nullptr};
            payload.data = {226, nullptr};
            payload.flags = {226, nullptr};
            payload.delay = std::bit_cast<float>(Hex(t));
            payload.max_delay = std::bit_cast<float>(Hex(m));
            WorldScriptCommand node{nullptr, kOpMessage, &payload};
            // Emptied so that exactly one message belongs to this case. A different number ends
            // the whole test, as back() below needs an entry.
            world_.posted.clear();
            program_.ExecuteCommand(&node);
            ASSERT_EQ(world_.posted.size(), 1u) << line;
            const auto& posted = world_.posted.back();
            // An outcome of "now" has no further field. Any other outcome is followed by the bits
            // of the delay the message must carry.
            if (outcome == "now") {
                if (posted.delayed) fail(line, "delayed " + fakes::FloatText(posted.delay));
            } else {
                std::string bits;
                in >> bits;
                if (!posted.delayed || Bits(posted.delay) != Hex(bits)) fail(line, fakes::FloatText(posted.delay));
            }
        } else if (family == "gametime") {
            std::string h, game_time, day_time;
            int night = 0;
            in >> h >> world_.day_length >> arrow >> game_time >> day_time >> night;
            // The extraction above has already stored the day length in the world, and the
            // conversion from hours to game time depends on it. One write has to set the day time,
            // both of its earlier copies and the music's night flag.
            Write(234, nullptr, ScriptValue::Make(object::kTagFloat, Hex(h)));
            const auto& v = world_.values;
            if (Bits(v.game_time) != Hex(game_time) || Bits(v.day_time) != Hex(day_time) ||
                Bits(v.last_day_time) != Hex(day_time) || Bits(v.previous_day_time) != Hex(day_time) ||
                world_.night != (night != 0)) {
                got << fakes::FloatText(v.game_time) << " " << fakes::FloatText(v.day_time) << " " << world_.night;
                fail(line, got.str());
            }
        } else if (family == "loading") {
            std::uint32_t count = 0;
            std::string share;
            in >> count >> share >> arrow;
            std::vector<WorldScriptCommand> nodes(count, WorldScriptCommand{nullptr, 3, nullptr});
            // Written as i + 1 < size because size - 1 would wrap around for a count of zero.
            for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].next = &nodes[i + 1];
            program_.states[0].entry = nodes.data();
            world_.progress.clear();
            program_.StartNewGame(std::bit_cast<float>(Hex(share)));
            // The nodes die at the end of this branch, so the state must not keep pointing at
            // them.
            program_.states[0].entry = nullptr;
            std::vector<std::uint32_t> expected;
            // The number of reports depends on the command count, so the rest of the line is read
            // to its end and the whole sequence compared, length included.
            for (std::string bits; in >> bits;) expected.push_back(Hex(bits));
            std::vector<std::uint32_t> actual;
            for (const float f : world_.progress) actual.push_back(Bits(f));
            if (actual != expected) {
                for (const float f : world_.progress) got << fakes::FloatText(f) << " ";
                fail(line, got.str());
            }
        } else {
            ADD_FAILURE() << "unknown case " << line;
        }
        ++checked;
    }
    // Holds only if no line was skipped by the early stop.
    EXPECT_EQ(checked, lines.size());
}

// --- Reads and writes by kind ---

TEST_F(ScriptValuesTest, FlagsReadTheirBitAndWritesTestTheFloatView) {
    // Bit 5 alone is set. A read returns the masked bit, so 32 and not 1, and the index wraps at
    // 32: 37 reaches bit 5 again.
    world_.values.script_flags = 1u << 5;
    const std::int32_t five = 5, thirty_seven = 37, three = 3, six = 6;
    EXPECT_EQ(Read(kFlagOperand, &five).word, ScriptValue::Integer(32).word);
    EXPECT_EQ(Read(kFlagOperand, &thirty_seven).word, ScriptValue::Integer(32).word);
    EXPECT_EQ(Read(kFlagOperand, &six).word, ScriptValue::Integer(0).word);

    struct Case {
        ScriptValue value;
        bool set;
    };
    // The payload is taken as a float whatever its tag is, and the flag is set if that float lies
    // above or below zero. A plain test for "not equal to zero" would wrongly set it for a NaN,
    // and a test for "greater" would miss -1.0.
    const Case cases[] = {
        {ScriptValue::Integer(1), true},     // a tiny positive float
        {ScriptValue::Integer(-1), false},   // the bits of a NaN
        {ScriptValue::Float(-1.0f), true},
        {ScriptValue::Float(-0.0f), false},
        {ScriptValue::Float(0.0f), false},
        {ScriptValue::Byte(1), true},
        {ScriptValue::Make(210, 0), false},
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the expected result, so a write that did nothing would be
        // noticed.
        world_.values.script_flags = c.set ? 0u : ~0u;
        Write(kFlagOperand, &three, c.value);
        EXPECT_EQ((world_.values.script_flags & 8u) != 0, c.set) << c.value.word;
        // Bit 3 is forced on in both sides to leave it out. If the flag was to be set the others
        // began as zeros and must still be zeros; if it was to be cleared they began as ones.
        EXPECT_EQ(world_.values.script_flags | 8u, ~0u & (c.set ? 8u : ~0u)) << "other bits untouched";
    }
}

TEST_F(ScriptValuesTest, ObjectivesRedrawTheDialogOnlyWhenTheyChange) {
    const std::int32_t one = 1;
    world_.values.objective_status[1] = 2;
    // Writing the value that is already there causes no redraw.
    Write(kScenarioObjOperand, &one, ScriptValue::Integer(2));
    EXPECT_TRUE(world_.calls.empty());
    // The float is cut to 3 before it is stored, which differs from 2, so the dialog is
    // invalidated once.
    Write(kScenarioObjOperand, &one, ScriptValue::Float(3.9f));
    EXPECT_EQ(world_.values.objective_status[1], 3);
    EXPECT_EQ(world_.calls, std::vector<std::string>{"InvalidateDialog Objectives"});
    EXPECT_EQ(Read(kScenarioObjOperand, &one).word, ScriptValue::Integer(3).word);
}

TEST_F(ScriptValuesTest, IndicesOutsideTheTablesReadZeroIgnoreWritesAndLogTheFirstOnce) {
    testing::LogLines log;
    const std::int32_t forty = 40, minus_one = -1, four = 4;
    // Every slot holds 7, so a read that strayed into the table would not return 0 and a stray
    // write would stand out.
    world_.values.script_variables.fill(7);
    world_.values.objective_status.fill(7);
    EXPECT_EQ(Read(kVarOperand, &forty).word, ScriptValue::Integer(0).word);
    Write(kVarOperand, &minus_one, ScriptValue::Integer(9));
    EXPECT_EQ(Read(kScenarioObjOperand, &four).word, ScriptValue::Integer(0).word);
    Write(kScenarioObjOperand, &four, ScriptValue::Integer(9));
    for (const std::int32_t v : world_.values.script_variables) EXPECT_EQ(v, 7);
    for (const std::int32_t v : world_.values.objective_status) EXPECT_EQ(v, 7);
    EXPECT_TRUE(world_.calls.empty());
    // Four bad accesses leave two lines: the write to variable -1 and the second one to objective
    // 4 are silent, as each table has already reported its first.
    EXPECT_EQ(world::testing::LoggedMessages(log.lines), (std::vector<std::string>{"world script: Var40 out of range",
                                                   "world script: ScenarioObj4 out of range"}));
}

TEST_F(ScriptValuesTest, PlainReadsAndPassThroughValues) {
    auto& v = world_.values;
    v.guests = 12;
    v.litter = 4;
    // Kind 201 adds the two entries, 3 + 5 = 8.
    v.total_unhappy_departures = {3, 5};
    // Kind 202 is income less costs, 100.5 - 40.25 = 60.25, and is computed at the read.
    v.income_today = 100.5f;
    v.costs_today = 40.25f;
    v.day_time = 13.5f;
    v.game_day = 6;
    v.cash = 1234.5f;
    world_.breakdowns = 2;
    world_.vandalisms = 9;
    world_.sandbox = true;
    world_.rating = 55;
    const float number = -3.25f;
    // Static storage keeps the characters valid after the test, however long an interned text is
    // held.
    static const char text[] = "Hello";
    struct Case {
        std::int32_t kind;
        const void* payload;
        ScriptValue expected;
    };
    const Case cases[] = {
        {185, nullptr, ScriptValue::Integer(12)},
        {186, nullptr, ScriptValue::Integer(2)},
        {187, nullptr, ScriptValue::Integer(9)},
        {199, nullptr, ScriptValue::Byte(1)},
        {200, nullptr, ScriptValue::Integer(4)},
        {201, nullptr, ScriptValue::Integer(8)},
        {202, nullptr, ScriptValue::Float(60.25f)},
        {226, nullptr, ScriptValue::Integer(-2)},
        {232, &number, ScriptValue::Float(-3.25f)},
        {234, nullptr, ScriptValue::Float(13.5f)},
        {236, nullptr, ScriptValue::Integer(55)},
        {237, nullptr, ScriptValue::Integer(6)},
        {238, nullptr, ScriptValue::Float(1234.5f)},
        {54, text, ScriptValue::Text(object::ScriptStrings::Intern(text))},
        // Pass-through: the kind as tag, payload 0.
        {210, "FOO", ScriptValue::Make(210, 0)},
        {227, &number, ScriptValue::Make(227, 0)},
        {0, &number, ScriptValue::Make(0, 0)},
        {239, nullptr, ScriptValue::Make(239, 0)},
    };
    // The whole word is compared, so a right number under a wrong tag fails too.
    for (const Case& c : cases) EXPECT_EQ(Read(c.kind, c.payload).word, c.expected.word) << "kind " << c.kind;
}

TEST_F(ScriptValuesTest, WritesReachTheirTargets) {
    // The integer is converted to a float, and the write also raises the mark that a demo time was
    // given.
    Write(197, nullptr, ScriptValue::Integer(30));
    EXPECT_EQ(world_.values.demo_time, 30.0f);
    EXPECT_EQ(world_.values.demo_time_set, 1);
    Write(238, nullptr, ScriptValue::Float(99.5f));
    EXPECT_EQ(world_.values.cash, 99.5f);
    // The day offset is an integer, so the fraction is dropped: 3.9 becomes 3.
    Write(219, nullptr, ScriptValue::Float(3.9f));
    EXPECT_EQ(world_.weather_day_offset, 3);
    Write(223, nullptr, ScriptValue::Integer(-4));
    EXPECT_EQ(world_.disaster_day_offset, -4);
    // The payload names the beer and the value says whether it is active. Lager is checked as
    // well, to show that only the named entry changes.
    Write(kBeerActiveOperand, "stout", ScriptValue::Integer(0));
    EXPECT_FALSE(world_.BeerActive(1));
    EXPECT_TRUE(world_.BeerActive(0));
    Write(kEventActiveOperand, "strike", ScriptValue::Float(0.0f));
    EXPECT_FALSE(world_.EventActive(1));
    static const char stout[] = "stout";
    // Here the payload names the building and the value carries the beer's name. Hotel is index 2
    // and stout is beer 1, hence the 1 in the last place.
    Write(kDefaultBeerOperand, "hotel", ScriptValue::Text(object::ScriptStrings::Intern(stout)));
    EXPECT_EQ(world_.default_beer, (std::vector<std::int32_t>{0, 0, 1}));
    // Kinds without a write effect change nothing.
    const auto before = world_.values.guests;
    Write(185, nullptr, ScriptValue::Integer(77));
    Write(236, nullptr, ScriptValue::Integer(77));
    EXPECT_EQ(world_.values.guests, before);
    EXPECT_TRUE(world_.calls.empty());
}

TEST_F(ScriptValuesTest, GameTimeSetsTheClockOnlyInTheStartupState) {
    world_.day_length = 1440;
    program_.current_state = 0;
    // With 1440 to a day an hour is 60, so 9 hours give 540 and 20 hours give 1200. The first
    // counts as day for the music and the second as night.
    Write(234, nullptr, ScriptValue::Float(9.0f));
    EXPECT_EQ(world_.values.game_time, 540.0f);
    EXPECT_EQ(world_.values.day_time, 9.0f);
    EXPECT_EQ(world_.values.last_day_time, 9.0f);
    EXPECT_EQ(world_.values.previous_day_time, 9.0f);
    EXPECT_EQ(world_.calls, std::vector<std::string>{"SetMusicNight 0"});
    Write(234, nullptr, ScriptValue::Float(20.0f));
    EXPECT_EQ(world_.values.game_time, 1200.0f);
    EXPECT_EQ(world_.calls.back(), "SetMusicNight 1");
    // Outside the startup state the write is dropped whole: game time, day time and music keep
    // what the 20 o'clock write left.
    program_.current_state = 1;
    world_.calls.clear();
    Write(234, nullptr, ScriptValue::Float(11.0f));
    EXPECT_EQ(world_.values.game_time, 1200.0f);
    EXPECT_EQ(world_.values.day_time, 20.0f);
    EXPECT_TRUE(world_.calls.empty());
}

TEST_F(ScriptValuesTest, FindStateComparesExactBytes) {
    EXPECT_EQ(program_.FindState("STATE_PLAY"), 1);
    EXPECT_EQ(program_.FindState("state_play"), -1);
    EXPECT_EQ(program_.FindState("STATE_PLAY "), -1);
    // A null name is answered with -1 like an unknown one, so it may be passed without a check.
    EXPECT_EQ(FindNameIndex(program_.names.data(), program_.state_count, nullptr), -1);
}

// --- Computed reads over guests and buildings ---

class ScriptObjectValuesTest : public ScriptValuesTest {
protected:
    // The base part comes first because the world has to be in place, and TearDown runs the other
    // way round. Each fake is uninstalled before it is destroyed with the fixture.
    void SetUp() override {
        ScriptValuesTest::SetUp();
        previous_objects_ = SetWorldScriptObjects(&objects_);
        previous_jobs_ = SetManagerBuildings(&jobs_);
        object::SetBuildingServices(&behaviours_);
    }
    void TearDown() override {
        SetWorldScriptObjects(previous_objects_);
        SetManagerBuildings(previous_jobs_);
        object::SetBuildingServices(nullptr);
        ScriptValuesTest::TearDown();
    }

    // A guest is entered twice: in the world's list, which the statistics go through, and in the
    // objects fake, which supplies opinions and drunkenness by address. The address stays the same
    // because owned_ holds pointers.
    object::Base& Guest(std::uint32_t state, std::array<float, 7> opinion, float drunk) {
        owned_.push_back(std::make_unique<object::fakes::FakeObject>("Guest"));
        object::Base& guest = *owned_.back();
        guest.type = 3;
        guest.id = next_id_++;
        guest.state = state;
        objects_.guests[&guest] = {opinion, drunk};
        world_.guests.push_back(&guest);
        return guest;
    }
    // Spreads one building over the fakes: repair state, builder and type are found by address,
    // behaviour and open build job by id. An open job means that it is still under construction,
    // and no behaviour is the default.
    object::Base& Building(const char* name, std::int32_t type, bool by_user, std::int32_t repair = 0,
                           std::optional<std::int32_t> behaviour = std::nullopt, bool open_job = false) {
        owned_.push_back(std::make_unique<object::fakes::FakeObject>(name));
        object::Base& building = *owned_.back();
        building.type = 2;
        building.id = next_id_++;
        objects_.buildings[&building] = {repair, by_user, type};
        behaviours_.records[building.id].behaviour = behaviour;
        jobs_.records[building.id].build_job = open_job;
        world_.buildings.push_back(&building);
        return building;
    }

    fakes::FakeWorldScriptObjects objects_;
    fakes::FakeManagerBuildings jobs_;
    object::fakes::FakeBuildings behaviours_;
    std::vector<std::unique_ptr<object::Base>> owned_;
    // Ids must be unique within a test, since two buildings with the same id would share a
    // behaviour and a job record.
    std::int32_t next_id_ = 1;
    WorldScriptObjects* previous_objects_ = nullptr;
    ManagerBuildings* previous_jobs_ = nullptr;
};

TEST_F(ScriptObjectValuesTest, GuestStatisticsAreComputedAndStored) {
    // States 30 and 63 count as partying and 5 does not. Drunkenness of 0.6 and 0.9 counts while
    // exactly 0.5 does not. Each filled opinion column averages 0.5, for instance (1.0 + 0.0 +
    // 0.5) / 3 for the first.
    Guest(30, {1.0f, 0, 0.25f, 0, 0, 0, 0.5f}, 0.6f);
    Guest(63, {0.0f, 0, 0.75f, 0, 0, 0, 0.0f}, 0.5f);
    Guest(5, {0.5f, 0, 0.5f, 0, 0, 0, 1.0f}, 0.9f);
    EXPECT_EQ(Read(205).word, ScriptValue::Integer(2).word);
    EXPECT_EQ(world_.values.party_count, 2);
    EXPECT_EQ(Read(218).word, ScriptValue::Integer(2).word);
    EXPECT_EQ(world_.values.drunk_count, 2);
    EXPECT_EQ(Read(206).word, ScriptValue::Float(0.5f).word);
    EXPECT_EQ(world_.values.average_attractiveness, 0.5f);
    EXPECT_EQ(Read(207).word, ScriptValue::Float(0.5f).word);
    EXPECT_EQ(world_.values.average_beauty, 0.5f);
    EXPECT_EQ(Read(221).word, ScriptValue::Float(0.5f).word);
    EXPECT_EQ(world_.values.average_safety, 0.5f);
    world_.guests.clear();
    // Without guests the average is 0 rather than a division by zero, and the old 9 has to be
    // replaced in the stored value too.
    world_.values.average_safety = 9.0f;
    EXPECT_EQ(Read(221).word, ScriptValue::Float(0.0f).word);
    EXPECT_EQ(world_.values.average_safety, 0.0f);
}

TEST_F(ScriptObjectValuesTest, BuildingCountsCountFinishedBuildingsOfTheName) {
    Building("Bar", 0, true, 0, 22);
    Building("BAR", 0, false, 0, 22);
    Building("bar", 0, true, 0, 22, true);  // still being built
    Building("Hotel", 2, true, 3);
    // An object of the name that is not a building counts for nothing.
    owned_.push_back(std::make_unique<object::fakes::FakeObject>("bar"));
    world_.others.push_back(owned_.back().get());

    // Names are matched without regard to case, so "Bar" and "BAR" both count. The third bar has
    // an open job and drops out.
    EXPECT_EQ(Read(kBuildingCountOperand, "bar").word, ScriptValue::Integer(2).word);
    EXPECT_EQ(Read(kBuildingCountOperand, "NO_SUCH_BUILDING").word, ScriptValue::Integer(0).word);
    EXPECT_EQ(Read(222).word, ScriptValue::Integer(1).word);  // user-built, finished, behaviour 22
    EXPECT_EQ(world_.values.bars_constructed, 1);
    // Types are counted, not buildings: the user's bars share type 0 and the hotel adds type 2.
    EXPECT_EQ(Read(208).word, ScriptValue::Integer(2).word);  // types 0 and 2 built by the user
    EXPECT_EQ(world_.values.different_buildings_constructed, 2);
    EXPECT_EQ(Read(204).word, ScriptValue::Byte(0).word);  // the hotel is broken
    // The hotel was added fourth, so it is at index 3. Repair state 1 no longer counts as broken,
    // and the answer turns to true without any other change.
    objects_.buildings[world_.buildings[3]].repair_state = 1;
    EXPECT_EQ(Read(204).word, ScriptValue::Byte(1).word);

    // These are positions in the building names given to SetCatalogue. Bar and hotel stand
    // already, so one remains and the answer is false.
    world_.available = {0, 1, 2};
    EXPECT_EQ(Read(209).word, ScriptValue::Byte(0).word);
    EXPECT_EQ(world_.values.buildings_left_to_build, 1);  // no cocktail_bar
    // The catalogue writes this name in lower case, and it still fills the gap. Behaviour 23
    // counts as a bar just like 22, which raises the last read to 2.
    Building("Cocktail_Bar", 1, true, 0, 23);
    EXPECT_EQ(Read(209).word, ScriptValue::Byte(1).word);
    EXPECT_EQ(world_.values.buildings_left_to_build, 0);
    EXPECT_EQ(Read(222).word, ScriptValue::Integer(2).word);
}

TEST_F(ScriptObjectValuesTest, StaffCountsAskTheObjectManagerByClass) {
    // The classes appear in different numbers, two of 11 and three of 9, so kinds 189 and 193
    // can't pass by counting the wrong one or all the staff.
    for (const std::uint8_t class_id : {11, 11, 8, 12, 7, 9, 9, 9}) {
        owned_.push_back(std::make_unique<object::fakes::FakeObject>("Staff"));
        owned_.back()->type = class_id;
        world_.others.push_back(owned_.back().get());
    }
    const std::pair<std::int32_t, std::int32_t> cases[] = {{189, 2}, {190, 1}, {191, 1}, {192, 1}, {193, 3}};
    for (const auto& [kind, count] : cases) EXPECT_EQ(Read(kind).word, ScriptValue::Integer(count).word) << kind;
}

}  // namespace
}  // namespace tdm::world
