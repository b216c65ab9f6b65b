// The compiled world-script program of a scenario.
//
// A program has up to ten named states. Each state has an entry, an exit and
// an update command list and up to five message handlers, each with a
// receipt and a send list. A command list is a singly linked chain of
// command nodes {next, opcode 0-25, payload}; an If node's payload holds two
// further lists. Operands name a built-in value (the kind is the value's id)
// or carry a literal payload (text, integer or float) selected by the kind.
//
// Ownership: the program record itself belongs to whoever allocated it (the
// world-script host); every node, payload, text and point block belongs to
// the program and comes from the WorldScriptAllocator that compiled it, which
// must also free it (FreeWorldScriptProgram, ClearWorldScriptProgram). The
// compiler (WorldScriptCompiler.h) fills a program; the interpreter and the
// state machine (below) only read the lists and write the current state, and
// reach the world through WorldScriptWorld.h. Main thread only.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "object/Message.h"
#include "weather/Weather.h"

namespace tdm::world {

class WorldScriptAllocator;
class WorldScriptWorld;

inline constexpr std::int32_t kWorldScriptStateLimit = 10;
inline constexpr std::int32_t kWorldScriptHandlerLimit = 5;
// State id and handler message id of records not in use (2^28 - 1).
inline constexpr std::int32_t kWorldScriptUnset = 268435455;
inline constexpr std::int32_t kWorldScriptOpcodeCount = 26;
// The state a new or loaded game starts in (exact name, first match).
inline constexpr const char* kWorldStartupState = "STATE_WORLD_STARTUP";

enum WorldScriptOpcode : std::int32_t {
    kOpFunction = 0,
    kOpMessage = 1,
    kOpChangeState = 2,
    kOpIf = 4,
    kOpAdd = 6,
    kOpMinus = 7,
    kOpDivide = 8,
    kOpMultiply = 9,
    kOpSet = 10,
    kOpPlaySound = 11,
    kOpCreate = 12,
    kOpPath = 13,
    kOpGrass = 14,
    kOpLoadScript = 15,
    kOpArea = 16,
    kOpBoatPoint = 17,
    kOpBoatEntry = 18,
    kOpBoatExit = 19,
    kOpBoatEvent = 20,
    kOpCircuitPoint = 21,
    kOpDisaster = 22,
    kOpWeather = 23,
    kOpMoveCamera = 24,
    kOpShowMenu = 25,
};

// Operand kinds besides the ids of the values table.
inline constexpr std::int32_t kTextOperand = 54;
inline constexpr std::int32_t kFlagOperand = 188;
inline constexpr std::int32_t kVarOperand = 194;
inline constexpr std::int32_t kScenarioObjOperand = 198;
inline constexpr std::int32_t kBeerActiveOperand = 210;
inline constexpr std::int32_t kDefaultBeerOperand = 211;
inline constexpr std::int32_t kBuildingCountOperand = 212;
inline constexpr std::int32_t kEventActiveOperand = 213;
inline constexpr std::int32_t kRandDwordOperand = 227;
inline constexpr std::int32_t kRandomOperand = 228;
inline constexpr std::int32_t kNumberOperand = 232;
inline constexpr std::int32_t kNoOperand = 272;

// What the payload block of an operand kind holds.
enum class OperandPayload { kNone, kText, kInteger, kFloat };
OperandPayload OperandPayloadOf(std::int32_t kind);

// Condition operator codes of If.
enum WorldScriptCondition : std::int32_t {
    kConditionAnd = 0,
    kConditionOr = 1,
    kConditionGreater = 2,
    kConditionLess = 3,
    kConditionEqual = 4,
    kConditionLessOrEqual = 5,
    kConditionGreaterOrEqual = 6,
    kConditionNotEqual = 7,
};

struct WorldScriptCommand {
    WorldScriptCommand* next;
    std::int32_t opcode;
    void* payload;
};

struct WorldScriptOperand {
    std::int32_t kind;
    void* payload;  // text, i32 or f32 block by kind; null for value ids and 272
};

// Payloads by opcode, fields in storage order. Every block starts zero-filled.
struct FunctionPayload {  // 0
    std::int32_t function_id;
};
struct MessagePayload {  // 1
    std::int32_t message_id;
    WorldScriptOperand receiver;
    WorldScriptOperand data;
    WorldScriptOperand flags;
    std::array<WorldScriptOperand, 3> spare;  // kind 272
    float delay;
    float max_delay;
};
struct ChangeStatePayload {  // 2
    char* state_name;
    float delay;
};
struct IfPayload {  // 4
    WorldScriptCommand* then_list;
    WorldScriptCommand* else_list;
    WorldScriptOperand left;
    WorldScriptOperand right;
    std::int32_t condition;
    std::uint8_t else_flag;  // used while compiling
};
struct ArithmeticPayload {  // 6-10
    WorldScriptOperand left;
    WorldScriptOperand right;
};
struct TextPayload {  // 11
    char* text;
};
struct CreatePayload {  // 12
    std::int32_t type;  // 1 scenery, 2 building, 3 guest
    char* key;
    char* scenery_text;
    std::int32_t x;  // x and y -1: a random place
    std::int32_t y;
    std::int32_t detail;
    std::int32_t count;
    std::array<float, 5> prices;
    std::int32_t beer_id;
    float beer_value;
    std::int32_t age;
    std::uint8_t broken;
};
struct LinePayload {  // 13, 14
    std::int32_t x;
    std::int32_t y;
    std::int32_t direction;  // 0-7: N, NE, E, SE, S, SW, W, NW
    std::int32_t length;
};
struct TwoTextPayload {  // 15 (name, reference), 25 (menu, value or null)
    char* first;
    char* second;
};
struct AreaPayload {  // 16
    std::int32_t type;  // 1 beach, 2 sea
    std::int32_t point_count;
    std::int32_t* points;  // point_count pairs x, y; null for none
    std::array<std::int32_t, 8> fixed;  // four pairs
};
struct BoatPointPayload {  // 17
    float x;
    float y;
    float z;
    std::int32_t kind;  // 0 plain, 1 unload, 2 destroy
};
struct BoatEndPayload {  // 18, 19
    float x;
    float y;
    float z;
    float c;
    float d;
    std::int32_t n;
};
inline constexpr std::size_t kBoatGuestTypeLimit = 20;
inline constexpr std::size_t kBoatGuestNameBytes = 64;
struct BoatEventPayload {  // 20
    float time;
    std::int32_t day;
    std::int32_t when_mode;   // 0 on a day, 1 unspecified, 2 days from now, 3 now
    std::int32_t guest_mode;  // 0 random, 1 number, 2 list, 3 performance
    std::array<std::array<char, kBoatGuestNameBytes>, kBoatGuestTypeLimit> guest_types;
    std::array<std::int32_t, kBoatGuestTypeLimit> guest_counts;
    std::array<std::int32_t, kBoatGuestTypeLimit> random_flags;
    std::int32_t guest_number;
};
struct CircuitPointPayload {  // 21
    std::int32_t x;
    std::int32_t y;
    std::int32_t power_boat;
};
struct DisasterPayload {  // 22
    std::int32_t type;  // 0 sharks, 1 water contamination, 2 beer shortage, 3 lightning, 4 strike
    std::array<std::int32_t, 4> rect;
    float duration;
    float time;
    std::int32_t day;
    std::int32_t scale;
    float disaster_value;
    std::int32_t beer_id;
    std::int32_t replacement_beer_id;
    float replacement_strength;
    char* target;
};
using WeatherPayload = weather::WeatherEntry;  // 23
struct MoveCameraPayload {  // 24
    float a;
    float b;
    float z;
    float c;
};

struct WorldScriptHandler {
    std::int32_t message_id = 0;
    WorldScriptCommand* receipt = nullptr;
    WorldScriptCommand* send = nullptr;
};

struct WorldScriptState {
    std::int32_t state_id = 0;
    std::array<WorldScriptHandler, kWorldScriptHandlerLimit> handlers{};
    std::int32_t handler_count = 0;
    WorldScriptCommand* entry = nullptr;
    WorldScriptCommand* exit = nullptr;
    WorldScriptCommand* update = nullptr;
};

// Which options a script wrote for a BoatEvent, Disaster or Weather payload,
// keyed by the payload block.
using WorldScriptGivenParts = std::unordered_map<const void*, std::uint32_t>;

// 27 counters: the total number of command nodes, then one per opcode 0-25.
struct WorldScriptStatistics {
    std::array<std::uint32_t, 1 + kWorldScriptOpcodeCount> counts{};
    std::uint32_t Total() const { return counts[0]; }
    std::uint32_t Of(std::int32_t opcode) const { return counts[1 + static_cast<std::size_t>(opcode)]; }
};

struct WorldScript {
    std::array<WorldScriptState, kWorldScriptStateLimit> states{};
    std::int32_t state_count = 0;
    std::array<std::string, kWorldScriptStateLimit> names{};
    std::int32_t list_kind = 0;  // while compiling: 0 entry, 1 exit, 2 update, 3 receipt, 4 send
    std::int32_t current_state = 0;

    // Bumps "world.script-construct", resets the program and zeroes the game
    // context's world-script block; returns the program.
    static WorldScript& Construct(WorldScript& program);
    // Bumps "world.script-destruct" and frees every node and payload through
    // the world-script allocator; the record itself stays the caller's.
    static void Destruct(WorldScript& program);

    // Start-up step: fixes the script root (the game directory joined with the
    // active pack root), reads scripts/world_vocabulary.json, logs
    // "world script parser: vocabulary loaded|unavailable (reason)" and
    // registers the loader of the world-script host. Always true: an unusable
    // vocabulary makes every later Load fatal instead.
    static bool LoadVocabulary(const std::filesystem::path& game_directory);
    // Reads and compiles the converted world script of `reference` into the
    // program and returns the text's length. Does not return on failure: a
    // missing vocabulary, an unreadable script, a compile error or a program
    // without the state STATE_WORLD_STARTUP end the program through
    // FatalError.
    static std::uint32_t Load(WorldScript& program, const char* reference);
    // Whether a load has succeeded yet; `length` gets the last loaded length.
    // Any thread.
    static bool LastLoadResult(std::uint32_t& length);

    // --- Running (the world reaches it through WorldScriptWorld.h) ---
    // Executes one command against the registered world; opcode 26 ends the
    // program with FatalError. Bumps "world.script-execute-command" after it.
    void ExecuteCommand(const WorldScriptCommand* node);
    // Executes every command of the list in order.
    void RunCommandList(const WorldScriptCommand* head);
    // "world.script-eval-condition", then EvalConditionParts; the second form
    // takes the five parts directly (the test drivers use it).
    bool EvalCondition(const IfPayload& condition);
    bool EvalCondition(std::int32_t left_kind, const void* left_payload, std::int32_t right_kind,
                       const void* right_payload, std::int32_t op);
    // A condition: no right operand (272) tests the left value's truth; a text
    // on the right compares texts ASCII case-insensitively for == and != only;
    // && and || test integer views; the comparisons take the left float and
    // the right double, a NaN side making "greater" and "equal" both hold.
    bool EvalConditionParts(std::int32_t left_kind, const void* left_payload, std::int32_t right_kind,
                            const void* right_payload, std::int32_t op);

    // --- The state machine ---
    // The first state named exactly STATE_WORLD_STARTUP; false without one.
    bool FindStartupState(std::int32_t& index) const;
    // The index of the state named exactly `name`, -1 when none; a script
    // without states is a broken invariant.
    std::int32_t FindState(const char* name);
    // Makes the start-up state current and runs its entry list; a new game
    // reports loading progress before every 64th command over the last
    // `share` of the bar, then 1.0. Without a start-up state: broken invariant.
    void StartNewGame(float share);
    void StartLoadedGame();
    // Makes the state current and runs its entry list; outside 0-9 (unsigned)
    // a broken invariant.
    void EnterState(std::int32_t index);
    // The current state's exit or update list; a current state outside 0-9 is
    // a broken invariant.
    void RunOnExitList();
    void RunOnUpdateList();
    // Runs the receipt list of the current state's first handler for the
    // message's type; true when one ran.
    bool DispatchMessage(const object::Message& message);
    // Makes the state current without running anything, unchecked.
    void SetState(std::int32_t index);

    // Start-up step: installs the four test drivers of the world script.
    static bool InstallTestDrivers();

    // A test's jump to a named state of the world's running script: -2 when
    // the world has no script, -3 while it has no states yet; otherwise the
    // index of the state named exactly `name` (-1 when none), and for a
    // found state the world is posted an immediate change-state message from
    // itself with that index. A name that is no state posts nothing, since
    // entering state -1 would break the script's state invariant.
    static std::int32_t LookupName(WorldScriptWorld& world, const char* name);
};

// Every state id and handler message id unset, every list null, every count 0,
// every name empty, the current state 0. Frees nothing.
void ResetWorldScriptProgram(WorldScript& program);
// Frees every node with its payload through `allocator`: states 9 down to 0,
// in each the entry, exit and update lists, then handlers 4 down to 0 with
// their receipt and send lists. Lists end null; counts and names stay.
void FreeWorldScriptProgram(WorldScript& program, WorldScriptAllocator& allocator);
// Frees one list from its head (the node, then what its payload owns, then the
// payload); the head ends null.
void FreeWorldScriptList(WorldScriptCommand*& head, WorldScriptAllocator& allocator);
// Frees every list and empties the program so that it can be compiled into
// again: handler counts, names, state count and current state 0.
void ClearWorldScriptProgram(WorldScript& program, WorldScriptAllocator& allocator);

// The fewest and the most areas the start-up state's entry list adds when a
// loaded game runs it: each Area command once, each If by its branch with
// fewer and its branch with more. Both 0 without a start-up state.
struct WorldScriptAreaRange {
    std::int64_t fewest = 0;
    std::int64_t most = 0;
};
WorldScriptAreaRange StartupAreaRange(const WorldScript& program);

// Counts the nodes of states 0 to count-1 (their three lists, then each
// handler's receipt and send lists); If branches count recursively.
void WorldScriptProgramStatistics(WorldScriptStatistics& statistics, const WorldScript& program);
void CountWorldScriptNodes(WorldScriptStatistics& statistics, const WorldScriptCommand* first);

// The empty text when the programs are equal, else the path of the first
// difference ("state 0/list 2/2: payload of opcode 10"). With `statistics`,
// program a's nodes are counted as they are compared; `given` (may be null)
// holds which options program b's payloads were written with.
std::string CompareWorldScriptPrograms(const WorldScript& a, const WorldScript& b, WorldScriptStatistics* statistics,
                                       const WorldScriptGivenParts* given);

// One JSON object a line: for each state {"state", "name", "handlers" (the
// message ids)}, then each of its nodes in program order as {"path",
// "opcode", the payload's fields}, the paths in the comparison's grammar.
// For tests, golden files and the world dump.
std::string DumpWorldScriptProgram(const WorldScript& program);

class WorldScriptWorld;

// The test harness's request for a state change: -2 when the world has no
// world script, -3 while the world is being built for a saved game, -1 (logged
// "world script: no state \"<name>\"", nothing posted) for a name that is no
// state; else posts the change-state message {-2, -2, 3, data = index} for
// immediate delivery and returns the index.
std::int32_t ChangeScriptStateByName(WorldScriptWorld& world, const char* name);

}  // namespace tdm::world
