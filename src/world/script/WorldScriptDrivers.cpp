// The four test drivers of the world script: reading every value kind,
// writing sample values to every writable kind, evaluating every pairing of
// a set of operands, and running a command of every opcode. Each saves what
// commands and assignments may change and writes it back afterwards.
#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/ScriptStrings.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptCounters.h"
#include "world/script/WorldScriptValues.h"
#include "world/script/WorldScriptWorld.h"

namespace tdm::world {

namespace {

using object::ScriptValue;

// The labels the failure lines name.
constexpr const char* kGetDriver = "world.get-script-value";
// A literal, because the log names the plain label while the driver is installed under the one
// with .drive at its end. The two drivers below log the same label they are installed under.
constexpr const char* kSetDriver = "world.set-script-value";
constexpr const char* kEvalDriver = kCounterScriptEvalConditionFixture;
constexpr const char* kExecuteDriver = kCounterScriptExecuteCommandFixture;

// The counters that carry the drivers.
foundation::Counter g_get_drive(kCounterGetScriptValueDrive);
// Each counter must carry the same label constant that InstallTestDrivers passes to
// SetCounterDriver, since the label is the only link between the two.
foundation::Counter g_set_drive(kCounterSetScriptValueDrive);
foundation::Counter g_eval_drive(kCounterScriptEvalConditionFixture);
foundation::Counter g_execute_drive(kCounterScriptExecuteCommandFixture);

// The kinds of the built-in names without a prefix.
constexpr std::array<std::int32_t, 35> kNamedKinds = {185, 186, 187, 189, 190, 191, 192, 193, 197, 199, 200, 201,
                                                      202, 203, 204, 205, 206, 207, 208, 209, 214, 215, 216, 217,
                                                      218, 219, 220, 221, 222, 223, 226, 234, 236, 237, 238};
// Inclusive upper end of the kind sweep in DriveGetValue: kinds 0 to 300 are tried, 301 in all,
// less those that IsPassThroughKind rejects.
constexpr std::int32_t kHighestKind = 300;

// Returns void so that a driver can log and leave in one return statement. Three of the drivers
// also come here when there is a world but it has no running program, so the line covers both
// cases.
void NoWorld(const char* driver) { foundation::LogPrint("autotest: FAILED call-drive %s: no world", driver); }

// Everything commands and assignments may change, in the order in which it is
// written back.
struct Snapshot {
    // A flat run of 32-bit words without tags or lengths: only its position tells what a word is.
    // The constructor and Restore must therefore walk the same items in the same order, and an
    // item added to one has to be added at the same place in the other.
    std::vector<std::uint32_t> words;
    // This and the seven fields below stay out of the words. Restore writes them through the field
    // pointers after its last setter call, so whatever a setter did to them is overwritten.
    std::int32_t different_buildings_constructed = 0;
    std::int32_t bars_constructed = 0;
    std::int32_t buildings_left_to_build = 0;
    std::int32_t party_count = 0;
    std::int32_t drunk_count = 0;
    float average_attractiveness = 0.0f;
    float average_beauty = 0.0f;
    float average_safety = 0.0f;

    // Takes the lengths of the beer, event and building type runs from the live world. They are
    // not stored, so these counts must be the same when Restore runs, or every later word would
    // land in the wrong item.
    explicit Snapshot(WorldScriptWorld& world) {
        const WorldScriptFields f = world.ScriptFields();
        words.push_back(*f.script_flags);
        for (const std::int32_t v : *f.script_variables) words.push_back(static_cast<std::uint32_t>(v));
        // Floats are kept as their bit pattern, not converted, so a NaN, a negative zero or a
        // fraction comes back exactly as it was.
        words.push_back(std::bit_cast<std::uint32_t>(*f.demo_time));
        words.push_back(*f.demo_time_set);
        for (const std::int32_t v : *f.objective_status) words.push_back(static_cast<std::uint32_t>(v));
        // Restore lists the same five pointers in the same order; swapping two here alone would
        // exchange their values on the way back.
        for (const float* v : {f.game_time, f.day_time, f.last_day_time, f.previous_day_time, f.cash}) {
            words.push_back(std::bit_cast<std::uint32_t>(*v));
        }
        // The cast to unsigned wraps and the cast in Restore undoes it: an offset of -1 is stored
        // as 0xFFFFFFFF and read back as -1.
        words.push_back(static_cast<std::uint32_t>(world.WeatherDayOffset()));
        words.push_back(static_cast<std::uint32_t>(world.DisasterDayOffset()));
        // One word for each beer, then each event, then each building type. With 3 beers, 2 events
        // and 4 types these loops add 9 words.
        for (std::int32_t i = 0; i < world.BeerCount(); ++i) words.push_back(world.BeerActive(i) ? 1 : 0);
        for (std::int32_t i = 0; i < world.EventCount(); ++i) words.push_back(world.EventActive(i) ? 1 : 0);
        for (std::int32_t i = 0; i < world.BuildingTypeCount(); ++i) {
            words.push_back(static_cast<std::uint32_t>(world.DefaultBeer(i)));
        }
        words.push_back(world.MusicNight() ? 1 : 0);
        words.push_back(static_cast<std::uint32_t>(world.FollowedObject()));
        different_buildings_constructed = *f.different_buildings_constructed;
        bars_constructed = *f.bars_constructed;
        buildings_left_to_build = *f.buildings_left_to_build;
        party_count = *f.party_count;
        drunk_count = *f.drunk_count;
        average_attractiveness = *f.average_attractiveness;
        average_beauty = *f.average_beauty;
        average_safety = *f.average_safety;
    }

    // Reads the words from the front with a cursor of its own and leaves the snapshot untouched,
    // so a second call would write the same values again.
    void Restore(WorldScriptWorld& world) const {
        const WorldScriptFields f = world.ScriptFields();
        std::size_t next = 0;
        // Each call hands out one word and moves the cursor on. Keep to one call per statement,
        // because two in one argument list could be evaluated in either order.
        auto take = [&] { return words[next++]; };
        *f.script_flags = take();
        for (std::int32_t& v : *f.script_variables) v = static_cast<std::int32_t>(take());
        *f.demo_time = std::bit_cast<float>(take());
        *f.demo_time_set = static_cast<std::uint8_t>(take());
        for (std::int32_t& v : *f.objective_status) v = static_cast<std::int32_t>(take());
        for (float* v : {f.game_time, f.day_time, f.last_day_time, f.previous_day_time, f.cash}) {
            *v = std::bit_cast<float>(take());
        }
        world.SetWeatherDayOffset(static_cast<std::int32_t>(take()));
        world.SetDisasterDayOffset(static_cast<std::int32_t>(take()));
        // These loops take as many words as the current counts say; the music and followed object
        // words come right after them.
        for (std::int32_t i = 0; i < world.BeerCount(); ++i) world.SetBeerActive(i, take() != 0);
        for (std::int32_t i = 0; i < world.EventCount(); ++i) world.SetEventActive(i, take() != 0);
        for (std::int32_t i = 0; i < world.BuildingTypeCount(); ++i) {
            world.SetDefaultBeer(i, static_cast<std::int32_t>(take()));
        }
        world.SetMusicNight(take() != 0);
        world.SetFollowedObject(static_cast<std::int32_t>(take()));
        *f.different_buildings_constructed = different_buildings_constructed;
        *f.bars_constructed = bars_constructed;
        *f.buildings_left_to_build = buildings_left_to_build;
        *f.party_count = party_count;
        *f.drunk_count = drunk_count;
        *f.average_attractiveness = average_attractiveness;
        *f.average_beauty = average_beauty;
        *f.average_safety = average_safety;
    }
};

// Tells which kinds the sweep in DriveGetValue may read with a pointer to an arbitrary integer.
// The six operand kinds tested first get calls with payloads of their own, and named kinds are
// read with a null payload instead. Kinds 219 and 223 are the exception: they are named and also
// pass here, so they are read both ways.
bool IsPassThroughKind(std::int32_t kind) {
    if (kind == kTextOperand || kind == kFlagOperand || kind == kVarOperand || kind == kScenarioObjOperand ||
        kind == kBuildingCountOperand || kind == kNumberOperand) {
        return false;
    }
    for (const std::int32_t named : kNamedKinds) {
        if (named == kind && kind != 219 && kind != 223) return false;
    }
    return true;
}

// Makes the calls and compares nothing: value is overwritten by each read. It takes no snapshot,
// unlike the drivers that write, and needs only a world, not a running program.
void DriveGetValue(std::int32_t repeat) {
    WorldScriptWorld* world = GetWorldScriptWorld();
    if (world == nullptr) return NoWorld(kGetDriver);
    static const std::int32_t made_up = 0x12345678;
    static const float number = 2.5f;
    static const char text[] = "driver text";
    // Keys for the building count: one made up to match no type, and one name in both lower and
    // upper case.
    static const std::array<const char*, 4> buildings = {"NO_SUCH_BUILDING", "bar", "cocktail_bar", "BAR"};
    ScriptValue value;
    for (std::int32_t r = 0; r < repeat; ++r) {
        for (const std::int32_t kind : kNamedKinds) GetScriptValue(*world, kind, nullptr, value);
        // Indices 0 to 31 cover every bit of the flag word, which the snapshot stores as a single
        // element.
        for (std::int32_t i = 0; i < 32; ++i) {
            GetScriptValue(*world, kFlagOperand, &i, value);
            GetScriptValue(*world, kVarOperand, &i, value);
        }
        for (std::int32_t i = 0; i < 4; ++i) GetScriptValue(*world, kScenarioObjOperand, &i, value);
        for (std::int32_t kind = 0; kind <= kHighestKind; ++kind) {
            // The filter has to come first, because the payload is the address of an integer and
            // would be misread by a kind that expects a float or a text.
            if (IsPassThroughKind(kind)) GetScriptValue(*world, kind, &made_up, value);
        }
        GetScriptValue(*world, kNumberOperand, &number, value);
        GetScriptValue(*world, kTextOperand, text, value);
        for (const char* key : buildings) GetScriptValue(*world, kBuildingCountOperand, key, value);
        // Kind 236 was already read in the named loop; this reads it again after the text and
        // building reads of the same round.
        GetScriptValue(*world, 236, nullptr, value);
    }
}

// Values chosen for their edges. Negative zero equals zero but has other bits, NaN is not equal
// even to itself, -3.7 becomes -3 when truncated but -4 when rounded down, and 1e10 is beyond the
// largest 32-bit integer, 2147483647. The text is interned first, as a text value is built from an
// interned string.
std::array<ScriptValue, 16> SampleValues() {
    static const char text[] = "text";
    return {ScriptValue::Integer(0),
            ScriptValue::Integer(1),
            ScriptValue::Integer(-1),
            ScriptValue::Integer(7),
            ScriptValue::Float(2.5f),
            ScriptValue::Float(0.0f),
            ScriptValue::Float(-0.0f),
            ScriptValue::Float(std::numeric_limits<float>::quiet_NaN()),
            ScriptValue::Float(-3.7f),
            ScriptValue::Float(1e10f),
            ScriptValue::Float(9.0f),
            ScriptValue::Float(20.5f),
            ScriptValue::Byte(1),
            ScriptValue::Text(object::ScriptStrings::Intern(text)),
            ScriptValue::Make(4, 3),
            ScriptValue::Make(210, 1)};
}

// Works in two phases per round: every sample to the flag, variable, object, named, beer and event
// kinds, then the writes to kind 234 and the default beers with the startup state current. Values
// left by one round are the starting point of the next; only the state is reset in between.
void DriveSetValue(std::int32_t repeat) {
    WorldScriptWorld* world = GetWorldScriptWorld();
    WorldScript* program = world != nullptr ? world->RunningWorldScript() : nullptr;
    if (program == nullptr) return NoWorld(kSetDriver);
    // Must be taken before the first write, and after the null check, since it reads through the
    // world at once.
    const Snapshot snapshot(*world);
    // The current state belongs to the program and is not part of Snapshot, so it is saved and put
    // back separately.
    const std::int32_t state = program->current_state;
    // Kinds with a write effect and kinds without one.
    static const std::array<std::int32_t, 10> named = {197, 238, 219, 223, 185, 199, 237, 226, 227, 228};
    const std::array<ScriptValue, 16> samples = SampleValues();
    for (std::int32_t r = 0; r < repeat; ++r) {
        for (const ScriptValue sample : samples) {
            // Runs two past the 32 bits of the flag word, so the setter is also called with
            // indices 32 and 33. The variable loop below stops at 31.
            for (std::int32_t i = 0; i < 34; ++i) SetScriptValue(*world, kFlagOperand, &i, sample);
            for (std::int32_t i = 0; i < 32; ++i) SetScriptValue(*world, kVarOperand, &i, sample);
            for (std::int32_t i = 0; i < 4; ++i) SetScriptValue(*world, kScenarioObjOperand, &i, sample);
            for (const std::int32_t kind : named) SetScriptValue(*world, kind, nullptr, sample);
            // Beers and events are addressed by their key text, not by index, so the key itself is
            // the payload.
            for (std::int32_t i = 0; i < world->BeerCount(); ++i) {
                SetScriptValue(*world, kBeerActiveOperand, world->BeerKey(i), sample);
            }
            for (std::int32_t i = 0; i < world->EventCount(); ++i) {
                SetScriptValue(*world, kEventActiveOperand, world->EventKey(i), sample);
            }
        }
        std::int32_t startup = 0;
        // When no startup state is found the program stays in its present state and the zero in
        // startup is not used.
        if (program->FindStartupState(startup)) program->current_state = startup;
        // Besides ordinary hours this takes values just below and exactly at 19, and two outside
        // the range from 0 up to but not including 24: 24 itself and -2.
        for (const float hour : {0.0f, 9.0f, 12.0f, 18.99f, 19.0f, 20.5f, 24.0f, -2.0f}) {
            SetScriptValue(*world, 234, nullptr, ScriptValue::Float(hour));
        }
        // A fine sweep from -1.3 up to about 23.46 (-1.3 + 0.0517 * 479). Each hour is computed
        // afresh from i in double precision, so no rounding error builds up over the steps.
        for (std::int32_t i = 0; i < 480; ++i) {
            const float hour = static_cast<float>(-1.3 + 0.0517 * i);
            SetScriptValue(*world, 234, nullptr, ScriptValue::Float(hour));
        }
        // Tries every beer on every building type: 4 types and 3 beers make 12 writes a round.
        for (std::int32_t type = 0; type < world->BuildingTypeCount(); ++type) {
            for (std::int32_t beer = 0; beer < world->BeerCount(); ++beer) {
                const ScriptValue key = ScriptValue::Text(object::ScriptStrings::Intern(world->BeerKey(beer)));
                SetScriptValue(*world, kDefaultBeerOperand, world->BuildingTypeKey(type), key);
            }
        }
        // Inside the loop, so that the first phase of each round runs in the state the program was
        // in when the driver was called.
        program->current_state = state;
    }
    snapshot.Restore(*world);
}

// Owns nothing: payload points to a static array, a literal or a key of the world, and that
// storage has to last until the loops in DriveEvalCondition end. Named kinds have a null payload.
struct EvalOperand {
    std::int32_t kind;
    const void* payload;
};

// Evaluates each operand alone and then every ordered pair. With three building types there are 65
// operands, which makes 65 * (1 + 65 * 10) = 42315 evaluations per round, so each further operand
// adds well over a thousand calls.
void DriveEvalCondition(std::int32_t repeat) {
    WorldScriptWorld* world = GetWorldScriptWorld();
    WorldScript* program = world != nullptr ? world->RunningWorldScript() : nullptr;
    if (program == nullptr) return NoWorld(kEvalDriver);
    const WorldScriptFields f = world->ScriptFields();
    const std::uint32_t flags = *f.script_flags;
    // The driver itself writes only the flag word and these four variables, so it saves just them
    // instead of a whole Snapshot. A further variable set below must be saved here too.
    const std::array<std::int32_t, 4> first_vars = {(*f.script_variables)[0], (*f.script_variables)[1],
                                                   (*f.script_variables)[2], (*f.script_variables)[3]};
    *f.script_flags = 5;
    (*f.script_variables)[0] = 0x1000001;
    (*f.script_variables)[1] = -1;
    (*f.script_variables)[2] = 2147483647;
    (*f.script_variables)[3] = 0;

    // The flag word is 5, binary 101, so bits 0 and 2 are set and bits 1 and 3 clear. Index 37
    // lies beyond the 32 bits of the word.
    static const std::array<std::int32_t, 5> indices = {0, 1, 2, 3, 37};
    // Variable 0 holds 16777217, which a float cannot represent: converted, it becomes 16777216,
    // the sixth number here. An integer comparison tells the two apart and a float comparison does
    // not.
    static const std::array<float, 10> numbers = {0.0f,
                                                 -0.0f,
                                                 1.0f,
                                                 1.5f,
                                                 -3.25f,
                                                 16777216.0f,
                                                 100000.0f,
                                                 4294967296.0f,
                                                 std::numeric_limits<float>::quiet_NaN(),
                                                 std::numeric_limits<float>::infinity()};
    // The first three texts differ only in letter case and, for the third, a trailing space.
    static const std::array<const char*, 6> texts = {"Hello", "hello", "HELLO ", "", "a", "text"};
    std::vector<EvalOperand> operands;
    for (const std::int32_t kind : kNamedKinds) operands.push_back({kind, nullptr});
    // Iterates by reference because the address is kept. With a copy, each payload would point at
    // a loop variable that is gone by the time the operands are evaluated. The numbers loop needs
    // the same.
    for (const std::int32_t& index : indices) {
        operands.push_back({kFlagOperand, &index});
        operands.push_back({kVarOperand, &index});
    }
    for (const float& number : numbers) operands.push_back({kNumberOperand, &number});
    for (const char* text : texts) operands.push_back({kTextOperand, text});
    operands.push_back({kBuildingCountOperand, "NO_SUCH_BUILDING"});
    // Uses at most three types and fewer when the world has fewer, which bounds the quadratic cost
    // below.
    for (std::int32_t type = 0; type < 3 && type < world->BuildingTypeCount(); ++type) {
        operands.push_back({kBuildingCountOperand, world->BuildingTypeKey(type)});
    }
    for (std::int32_t r = 0; r < repeat; ++r) {
        for (const EvalOperand& left : operands) {
            // The one-sided form: no right operand and operator 0, once for each left operand.
            program->EvalCondition(left.kind, left.payload, kNoOperand, nullptr, 0);
            for (const EvalOperand& right : operands) {
                // Ten operator codes per pair, and both a against b and b against a are evaluated,
                // so a result that depends on the order of the sides is reached.
                for (std::int32_t op = -1; op <= 8; ++op) {
                    program->EvalCondition(left.kind, left.payload, right.kind, right.payload, op);
                }
            }
        }
    }
    *f.script_flags = flags;
    // Puts the variables back at the same indices they were read from, 0 to 3.
    for (std::size_t i = 0; i < first_vars.size(); ++i) (*f.script_variables)[i] = first_vars[i];
}

// Command records of every opcode that returns (not the program's end, 26,
// nor an object script load, which needs a script file), in a store whose
// records keep their addresses.
struct CommandStore {
    // A deque keeps its elements in place when it grows at the end; a vector would move them and
    // leave the payload pointers dangling. Operands also point to members of this struct, so a
    // filled store must not be copied or moved.
    std::deque<WorldScriptCommand> commands;
    std::deque<FunctionPayload> functions;
    std::deque<MessagePayload> messages;
    std::deque<ChangeStatePayload> changes;
    std::deque<IfPayload> conditions;
    std::deque<ArithmeticPayload> arithmetic;
    std::deque<TextPayload> texts;
    std::deque<CreatePayload> creates;
    std::deque<LinePayload> lines;
    std::deque<TwoTextPayload> two_texts;
    std::deque<AreaPayload> areas;
    std::deque<BoatPointPayload> boat_points;
    std::deque<BoatEndPayload> boat_ends;
    std::deque<BoatEventPayload> boat_events;
    std::deque<CircuitPointPayload> circuits;
    std::deque<DisasterPayload> disasters;
    std::deque<WeatherPayload> weathers;
    std::deque<MoveCameraPayload> cameras;
    // Four corner points as x, y pairs: (10, 10), (11, 10), (11, 11), (10, 11).
    std::array<std::int32_t, 8> points = {10, 10, 11, 10, 11, 11, 10, 11};
    std::int32_t var_index = 5;
    std::int32_t flag_index = 9;
    float number = 3.0f;
    float receiver = 999999.0f;

    // Stores the payload first and then links the command to the stored copy, not to the
    // parameter, which dies on return. The command keeps an untyped pointer, so T must be the
    // record type that belongs to the opcode. The next link is null: each command stands alone.
    template <typename T>
    void Add(std::int32_t opcode, std::deque<T>& store, T payload) {
        store.push_back(payload);
        commands.push_back({nullptr, opcode, &store.back()});
    }
};

// The order of the calls is the order of execution, and commands that change variable 5 see what
// the earlier ones left there. Expects an empty store that outlives its use.
void FillCommandStore(CommandStore& s) {
    // The texts are static because the payloads keep pointers to them after this function has
    // returned.
    static char no_state[] = "NO_SUCH_STATE";
    static char sample[] = "NO_SUCH_SAMPLE";
    static char scenery[] = "DriverScenery";
    static char scenery_name[] = "Driver scenery";
    static char menu[] = "DriverMenu";
    static char target[] = "bar";
    // These operands are copied into payloads, but the copies still point at the index and number
    // members of the store.
    const WorldScriptOperand var{kVarOperand, &s.var_index};
    const WorldScriptOperand flag{kFlagOperand, &s.flag_index};
    const WorldScriptOperand number{kNumberOperand, &s.number};
    const WorldScriptOperand none{kNoOperand, nullptr};
    s.Add(kOpFunction, s.functions, FunctionPayload{7});
    s.Add(kOpMessage, s.messages,
          MessagePayload{1000, {kNumberOperand, &s.receiver}, number, number, {none, none, none}, 0.0f, 0.0f});
    s.Add(kOpChangeState, s.changes, ChangeStatePayload{no_state, 0.0f});
    // Opcodes 3, 5 and 27 are added without a payload, so they go in directly instead of through
    // Add, which links every command to a record.
    s.commands.push_back({nullptr, 3, nullptr});
    // Both branch lists are null, so the condition is evaluated without running any nested
    // command.
    s.Add(kOpIf, s.conditions, IfPayload{nullptr, nullptr, var, number, kConditionLess, 0});
    s.commands.push_back({nullptr, 5, nullptr});
    // All five work on variable 5 with the operand 3.0, which also keeps the divisor away from
    // zero.
    for (const std::int32_t opcode : {kOpAdd, kOpMinus, kOpDivide, kOpMultiply, kOpSet}) {
        s.Add(opcode, s.arithmetic, ArithmeticPayload{var, number});
    }
    s.Add(kOpSet, s.arithmetic, ArithmeticPayload{flag, number});
    s.Add(kOpPlaySound, s.texts, TextPayload{sample});
    // The empty braces initialize every field, so those not assigned below hold defined values,
    // not leftovers of the stack. The other records built field by field rely on the same.
    CreatePayload create{};
    create.type = 1;
    create.key = scenery;
    create.scenery_text = scenery_name;
    create.x = 5;
    create.y = 5;
    create.count = 1;
    s.Add(kOpCreate, s.creates, create);
    s.Add(kOpPath, s.lines, LinePayload{20, 20, 2, 3});
    s.Add(kOpGrass, s.lines, LinePayload{30, 30, 4, 2});
    AreaPayload area{};
    area.type = 1;
    // Counts points, not integers: 4 points use all 8 entries of the array.
    area.point_count = 4;
    area.points = s.points.data();
    area.fixed = {10, 10, 0, 0, 0, 0, 11, 11};
    s.Add(kOpArea, s.areas, area);
    // Add takes its record by value, so the area stored above keeps type 1 while this second one
    // gets type 2.
    area.type = 2;
    s.Add(kOpArea, s.areas, area);
    s.Add(kOpBoatPoint, s.boat_points, BoatPointPayload{100.0f, 200.0f, 0.0f, 0});
    s.Add(kOpBoatEntry, s.boat_ends, BoatEndPayload{10.0f, 20.0f, 0.0f, 30.0f, 40.0f, 1});
    s.Add(kOpBoatExit, s.boat_ends, BoatEndPayload{50.0f, 60.0f, 0.0f, 70.0f, 80.0f, 2});
    BoatEventPayload boat{};
    boat.time = 10.0f;
    boat.when_mode = 1;
    boat.guest_number = 5;
    s.Add(kOpBoatEvent, s.boat_events, boat);
    s.Add(kOpCircuitPoint, s.circuits, CircuitPointPayload{12, 34, 0});
    DisasterPayload disaster{};
    disaster.type = 4;
    disaster.duration = 1.0f;
    disaster.time = 12.0f;
    disaster.replacement_strength = 0.5f;
    disaster.target = target;
    s.Add(kOpDisaster, s.disasters, disaster);
    WeatherPayload weather{};
    weather.state = 1;
    weather.hour = 10.0f;
    s.Add(kOpWeather, s.weathers, weather);
    s.Add(kOpMoveCamera, s.cameras, MoveCameraPayload{500.0f, 600.0f, 0.0f, 0.0f});
    s.Add(kOpShowMenu, s.two_texts, TwoTextPayload{menu, nullptr});
    s.commands.push_back({nullptr, 27, nullptr});
}

// Runs the stored commands in order, repeat times, in the startup state if there is one. The store
// is filled once, so later rounds run the same records against whatever the earlier rounds left in
// the world.
void DriveExecuteCommand(std::int32_t repeat) {
    WorldScriptWorld* world = GetWorldScriptWorld();
    WorldScript* program = world != nullptr ? world->RunningWorldScript() : nullptr;
    if (program == nullptr) return NoWorld(kExecuteDriver);
    const Snapshot snapshot(*world);
    const std::int32_t state = program->current_state;
    CommandStore store;
    FillCommandStore(store);
    std::int32_t startup = 0;
    if (program->FindStartupState(startup)) program->current_state = startup;
    for (std::int32_t r = 0; r < repeat; ++r) {
        // The loop walks the deque, not the next links, which are null in every record of the
        // store.
        for (const WorldScriptCommand& command : store.commands) program->ExecuteCommand(&command);
    }
    // A command may have switched the state, so the saved one is written back whatever state is
    // current now.
    program->current_state = state;
    snapshot.Restore(*world);
}

}  // namespace

// Links each label to its driver, a function that receives the number of rounds. The result is
// true in every case and reports nothing about the drivers.
bool WorldScript::InstallTestDrivers() {
    foundation::SetCounterDriver(kCounterGetScriptValueDrive, &DriveGetValue);
    foundation::SetCounterDriver(kCounterSetScriptValueDrive, &DriveSetValue);
    foundation::SetCounterDriver(kCounterScriptEvalConditionFixture, &DriveEvalCondition);
    foundation::SetCounterDriver(kCounterScriptExecuteCommandFixture, &DriveExecuteCommand);
    return true;
}

}  // namespace tdm::world
