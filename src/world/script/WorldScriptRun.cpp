// Running a world script: one command, one condition, the command lists of
// the states, state changes and message handlers.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/ScriptStrings.h"
#include "world/script/ScenarioResult.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptCounters.h"
#include "world/script/WorldScriptValues.h"
#include "world/script/WorldScriptWorld.h"

namespace tdm::world {

namespace {

using object::Message;
using object::ScriptValue;

// Executes a compiled program against the current WorldScriptWorld. StartNewGame, StartLoadedGame,
// EnterState, DispatchMessage and the exit and update functions each pick a command list by
// current_state and hand its nodes to ExecuteCommand, which casts the payload by opcode and calls
// the world or a Run helper. An If evaluates its condition and runs one branch through the same
// path. A state change requested by a command is posted as a message carrying the state index,
// while current_state itself is written by the start functions, EnterState and SetState. The
// counters here record how often each entry point is used.
foundation::Counter g_execute(kCounterScriptExecuteCommand);
foundation::Counter g_eval(kCounterScriptEvalCondition);
foundation::Counter g_find_state(kCounterScriptFindState);
foundation::Counter g_start_new(kCounterScriptStartNewGame);
foundation::Counter g_start_loaded(kCounterScriptStartLoadedGame);
foundation::Counter g_enter(kCounterScriptEnterState);
foundation::Counter g_exit(kCounterScriptRunOnExitList);
foundation::Counter g_update(kCounterScriptRunOnUpdateList);
foundation::Counter g_dispatch(kCounterScriptDispatchMessage);
foundation::Counter g_set_state(kCounterScriptSetState);

// ExecuteCommand doesn't pass this function id on to the world, though the command still counts as
// executed.
constexpr std::int32_t kDebugFunction = 7;
constexpr std::int32_t kWorldId = -2;
constexpr std::int32_t kScriptSender = -1;
// A message of this type carries the index of the new state in its data field.
constexpr std::int32_t kChangeStateMessage = 3;
// A message of this type carries the CreateKind in its data field and travels with a
// CreationRecord.
constexpr std::int32_t kPlacementMessage = 0;
constexpr std::uint32_t kPathBits = 0x10000080u;
constexpr std::uint32_t kGrassBits = 0x7000u;
// Shares the bit 0x10000000 with kPathBits, so a cell carrying the path bits qualifies for a
// random Create unless kUnsuitableCellBits is set too.
constexpr std::uint32_t kSuitableCellBits = 0x10000002u;
constexpr std::uint32_t kUnsuitableCellBits = 0x10u;
constexpr std::int32_t kCreateAttemptLimit = 100000;
// Divisor that turns a GameRand draw into a share: 0 gives 0.0 and 32767 gives 1.0, so both ends
// of a range can be reached.
constexpr double kRandMax = 32767.0;
constexpr std::uint32_t kStartupProgressStride = 64;

// The values come straight from the Create payload and are sent on as message data, so they can't
// be renumbered here alone.
enum CreateKind : std::int32_t { kCreateScenery = 1, kCreateBuilding = 2, kCreateGuest = 3 };

// The 112-byte record a Create hands to the world with its placement message.
constexpr std::size_t kCreationRecordBytes = 112;
constexpr std::size_t kCreationNameBytes = 32;
constexpr std::size_t kSceneryTextOffset = 32;
constexpr std::size_t kSceneryTextBytes = 32;
constexpr std::size_t kFieldsOffset = 64;
// Bytes 0 to 31 hold the key, 32 to 63 the scenery text and 64 to 111 the numeric fields, whose
// meaning depends on the kind. The record starts zeroed, and PutText relies on that for its
// terminator.
struct alignas(8) CreationRecord {
    std::array<std::uint8_t, kCreationRecordBytes> bytes{};

    // Writes exactly sizeof(T) bytes, so the argument's type sets the field width. Nothing checks
    // the range: offset plus size must stay within 112.
    template <typename T>
    void Put(std::size_t offset, T value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }
    void PutText(std::size_t offset, std::size_t size, const char* text) {
        if (text == nullptr) return;
        // Keeps the last byte of the field free, so the text ends in the zero already there. A
        // 40-character key in a 32-byte field keeps its first 31 characters.
        const std::size_t length = std::min(std::strlen(text), size - 1);
        std::memcpy(bytes.data() + offset, text, length);
    }
};

// Passes the caller's counter name as the check, so the report tells which operation ran without a
// world.
WorldScriptWorld& RequireWorld(const char* check) {
    WorldScriptWorld* world = GetWorldScriptWorld();
    if (world == nullptr) foundation::FatalInvariant(check, "the world script runs without a world");
    return *world;
}

ScriptValue Read(WorldScriptWorld& world, const WorldScriptOperand& operand) {
    return GetScriptValue(world, operand.kind, operand.payload);
}

// The receiver, data and flags of a Message command: a byte or an integer as
// it is, anything else its payload read as a float and truncated.
std::int32_t MessageField(ScriptValue value) {
    // Only the low eight bits of a byte value count: a payload of 0x105 gives 5.
    if (value.Tag() == object::kTagByte) return static_cast<std::int32_t>(value.Payload() & 0xFFu);
    if (value.Tag() == object::kTagInteger) return static_cast<std::int32_t>(value.Payload());
    return object::TruncateFloatPayload(value.Payload());
}

// Builds a message from the world to itself; fields not set here keep the defaults of Message.
Message WorldMessage(std::int32_t type, std::int32_t data) {
    Message message;
    message.sender = kWorldId;
    message.receiver = kWorldId;
    message.type = type;
    message.data = data;
    return message;
}

// Below or above zero: neither 0, -0 nor NaN.
bool NotZero(float value) { return value < 0.0f || value > 0.0f; }

// Resolves the operands when the command runs, not when the message is delivered, so a delayed
// message carries the values of this moment.
void RunMessage(WorldScriptWorld& world, const MessagePayload& p) {
    const ScriptValue receiver = Read(world, p.receiver);
    const ScriptValue data = Read(world, p.data);
    const ScriptValue flags = Read(world, p.flags);
    Message message;
    message.sender = kScriptSender;
    message.receiver = MessageField(receiver);
    message.type = p.message_id;
    message.flags = MessageField(flags);
    message.data = MessageField(data);
    // A max_delay other than zero asks for a random delay between delay and max_delay. With 2 and
    // 6, a draw of 0 gives 2 seconds' worth of the scale and 32767 gives 6. If max_delay is zero,
    // delay is used as it stands, and if that is zero too the message is posted without delay.
    if (NotZero(p.max_delay)) {
        const double r = foundation::GameRand();
        const double t = p.delay;
        const float delay = static_cast<float>(t + (r / kRandMax) * (static_cast<double>(p.max_delay) - t));
        world.PostMessageDelayed(message, delay);
    } else if (NotZero(p.delay)) {
        world.PostMessageDelayed(message, p.delay);
    } else {
        world.PostMessage(message);
    }
}

// Serves both Path and Grass, which differ only in the bits they add. Starts at x, y and steps to
// the neighbour in the given direction, length times; a length of zero or less marks nothing.
void RunLine(WorldScriptWorld& world, const LinePayload& p, std::uint32_t bits) {
    if (world.BuildingForSavedGame()) return;
    // At least 1, because the remainder below would otherwise divide by zero on an empty grid.
    const std::uint32_t columns = std::max(world.GridColumns(), 1u);
    const std::uint32_t rows = std::max(world.GridRows(), 1u);
    std::uint32_t column = static_cast<std::uint32_t>(p.x);
    std::uint32_t row = static_cast<std::uint32_t>(p.y);
    for (std::int32_t i = 0; i < p.length; ++i) {
        // The flags go to the cell folded into the grid, while drawing and stepping use the
        // unfolded position. On a grid of 100 columns, column 103 marks column 3.
        world.AddCellFlags(column % columns, row % rows, bits);
        world.DrawPathTile(column, row);
        const object::TileCoord next = world.Neighbour(column, row, static_cast<std::uint32_t>(p.direction));
        column = next.column;
        row = next.row;
    }
}

// A random point on a cell that has the terrain or path bit and is not
// blocked; false after the attempt limit.
bool DrawCreatePoint(WorldScriptWorld& world, float& x, float& y, object::TileCoord& tile) {
    const std::uint32_t columns = std::max(world.GridColumns(), 1u);
    const std::uint32_t rows = std::max(world.GridRows(), 1u);
    for (std::int32_t attempt = 0; attempt < kCreateAttemptLimit; ++attempt) {
        // Two separate statements fix the order of the draws: the first is for x and the second
        // for y. Joining them in one expression could swap them and change the outcome for the
        // same random sequence.
        const double r1 = foundation::GameRand();
        const double r2 = foundation::GameRand();
        // Maps the draw to 1 through 3999; y below runs from 1 through 7999.
        x = static_cast<float>(1.0 + (r1 / kRandMax) * 3998.0);
        y = static_cast<float>(1.0 + (r2 / kRandMax) * 7998.0);
        tile = world.PointToTile(x, y);
        // The remainder serves the flag lookup only; the tile handed back to the caller stays as
        // PointToTile gave it.
        const std::uint32_t flags = world.CellFlags(tile.column % columns, tile.row % rows);
        if ((flags & kSuitableCellBits) != 0 && (flags & kUnsuitableCellBits) == 0) return true;
    }
    // The output arguments now hold the last rejected point, so a caller must test the result
    // before using them.
    return false;
}

// Fills one record and posts it with a placement message, once for a building and count times for
// scenery or guests. Nothing is created while the world is being built for a saved game, and in
// that case the kind isn't checked either.
void RunCreate(WorldScriptWorld& world, const CreatePayload& p) {
    if (world.BuildingForSavedGame()) return;
    if (p.type != kCreateScenery && p.type != kCreateBuilding && p.type != kCreateGuest) {
        foundation::FatalError("The world script asked to create an unrecognized kind of object");
    }
    CreationRecord record;
    record.PutText(0, kCreationNameBytes, p.key);
    const Message message = WorldMessage(kPlacementMessage, p.type);
    // A building ignores count and the random placement: its x and y are sent as they are, even
    // when negative.
    if (p.type == kCreateBuilding) {
        record.Put(kFieldsOffset, p.x);
        record.Put(kFieldsOffset + 4, p.y);
        record.Put(kFieldsOffset + 8, p.detail);
        // The prices start at offset 12 and beer_id at 32, which leaves room for five values of
        // four bytes. A longer price array would run into beer_id.
        for (std::size_t i = 0; i < p.prices.size(); ++i) record.Put(kFieldsOffset + 12 + 4 * i, p.prices[i]);
        record.Put(kFieldsOffset + 32, p.beer_id);
        record.Put(kFieldsOffset + 36, p.beer_value);
        record.Put(kFieldsOffset + 40, p.age);
        record.Put(kFieldsOffset + 44, p.broken);
        world.PostPlaceCommand(message, record.bytes.data());
        return;
    }
    if (p.type == kCreateScenery) {
        record.PutText(kSceneryTextOffset, kSceneryTextBytes, p.scenery_text);
        const std::int32_t rotation = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.detail) & 0xFFu);
        // Packs the rotation into the second byte and 1 into the lowest: a detail of 3 gives 3 *
        // 256 + 1 = 769. The mask above keeps the rotation within 0 to 255.
        record.Put(kFieldsOffset + 8, rotation * 256 + 1);
        record.Put(kFieldsOffset + 12, std::int32_t{-2});
    }
    // Both coordinates must be negative to ask for a random place; -1 and 5 are taken as a fixed
    // position.
    const bool random = p.x < 0 && p.y < 0;
    for (std::int32_t n = 0; n < p.count; ++n) {
        float x = static_cast<float>(p.x);
        float y = static_cast<float>(p.y);
        object::TileCoord tile{static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y)};
        // Each copy draws a place of its own, so copies with random placement are spread out,
        // whereas a fixed position puts all copies on the same spot.
        if (random && !DrawCreatePoint(world, x, y, tile)) {
            foundation::LogPrint("world script: no cell for Create %s", p.key != nullptr ? p.key : "");
            // Gives up this copy only; the next one gets its own full set of attempts.
            continue;
        }
        // Scenery is placed by tile and a guest by point. Fixed x and y are therefore tile numbers
        // for scenery but point coordinates for a guest. Only these first eight bytes of the
        // fields change between copies; the rest of the record is reused.
        if (p.type == kCreateScenery) {
            record.Put(kFieldsOffset, static_cast<std::int32_t>(tile.column));
            record.Put(kFieldsOffset + 4, static_cast<std::int32_t>(tile.row));
        } else {
            record.Put(kFieldsOffset, x);
            record.Put(kFieldsOffset + 4, y);
        }
        world.PostPlaceCommand(message, record.bytes.data());
    }
}

void RunArea(WorldScriptWorld& world, const AreaPayload& p) {
    object::GridArea area;
    // point_count counts pairs, not numbers: point i sits at elements 2i and 2i + 1, so three
    // points need six numbers. A null array gives an area without tiles.
    for (std::int32_t i = 0; i < p.point_count && p.points != nullptr; ++i) {
        area.tiles.push_back({static_cast<std::uint32_t>(p.points[2 * i]), static_cast<std::uint32_t>(p.points[2 * i + 1])});
    }
    // The two corners come from elements 0, 1 and 6, 7 of fixed; the elements between them are not
    // used here.
    area.x0 = p.fixed[0];
    area.y0 = p.fixed[1];
    area.x1 = p.fixed[6];
    area.y1 = p.fixed[7];
    area.closed = false;
    // Type 1 is a beach, and every other value makes a sea area.
    if (p.type == 1) {
        world.AddBeachArea(std::move(area));
    } else {
        world.AddSeaArea(std::move(area));
    }
}

void RunBoatEvent(WorldScriptWorld& world, const BoatEventPayload& p) {
    BoatEvent boat;
    boat.guest_info = p.guest_mode;
    for (std::size_t i = 0; i < kBoatGuestSlots; ++i) {
        boat.guest_random[i] = p.random_flags[i];
        const auto& key = p.guest_types[i];
        // The key may fill its array without a terminator, so strnlen stops at the array's end.
        // The copy is also cut to leave the last byte of the target free, and clearing the target
        // first makes that byte the terminator.
        const std::size_t length =
            std::min<std::size_t>(strnlen(key.data(), key.size()), kBoatGuestKeyBytes - 1);
        boat.guest_keywords[i] = {};
        std::memcpy(boat.guest_keywords[i].data(), key.data(), length);
        boat.guest_counts[i] = p.guest_counts[i];
    }
    boat.guests = p.guest_number;
    boat.time = p.time;
    boat.day = static_cast<std::uint32_t>(p.day);
    boat.time_flags = p.when_mode;
    world.AddBoatEvent(boat);
}

void RunDisaster(WorldScriptWorld& world, const DisasterPayload& p) {
    DisasterEvent event;
    event.kind = p.type;
    event.area = p.rect;
    event.duration = p.duration;
    event.hour = p.time;
    event.day = static_cast<std::uint32_t>(p.day);
    event.scale = p.scale;
    event.value = p.disaster_value;
    event.beer_type = p.beer_id;
    event.replacement_beer = p.replacement_beer_id;
    event.replacement_strength = p.replacement_strength;
    // A std::string can't be built from a null pointer, so a Disaster without a target leaves the
    // event's default.
    if (p.target != nullptr) event.target = std::string(p.target);
    world.AddDisasterEvent(event);
}

// Treats the payload as a text reference without looking at the tag. Text that can't be resolved
// becomes an empty view, because a string_view can't be built from null.
std::string_view TextOfValue(ScriptValue value) {
    const char* text = object::ResolveScriptText(value.Payload());
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Decides a condition that has no right operand. For a byte only the low eight bits matter, so
// 0x100 is false; zero, -0 and NaN are false as floats, and a value with any other tag is false.
bool IsTrue(ScriptValue value) {
    switch (value.Tag()) {
        case object::kTagByte:
            return (value.Payload() & 0xFFu) != 0;
        case object::kTagInteger:
            return value.Payload() != 0;
        case object::kTagFloat: {
            const float f = std::bit_cast<float>(value.Payload());
            return f != 0.0f && !std::isnan(f);
        }
        default:
            return false;
    }
}

// Counts the top level only: an If is one command however many its branches hold. That matches the
// loop in StartNewGame, which also advances one top-level node at a time.
std::uint32_t CountList(const WorldScriptCommand* head) {
    std::uint32_t count = 0;
    for (const WorldScriptCommand* node = head; node != nullptr; node = node->next) ++count;
    return count;
}

}  // namespace

// Works in three ways, chosen by the right operand: without one, the truth of the left value; with
// text, equality without regard to ASCII case; otherwise a logical or numeric comparison. It
// doesn't touch the counter itself, so each EvalCondition overload counts one evaluation.
bool WorldScript::EvalConditionParts(std::int32_t left_kind, const void* left_payload, std::int32_t right_kind,
                                     const void* right_payload, std::int32_t op) {
    WorldScriptWorld& world = RequireWorld(kCounterScriptEvalCondition);
    // The operator is ignored here.
    if (right_kind == kNoOperand) return IsTrue(ResolveScriptOperand(world, left_kind, left_payload));
    if (right_kind == kTextOperand) {
        // Text can't be ordered or combined, so other operators are false before the left operand
        // is even resolved.
        if (op != kConditionEqual && op != kConditionNotEqual) return false;
        const ScriptValue left = ResolveScriptOperand(world, left_kind, left_payload);
        const std::string_view right = right_payload != nullptr ? static_cast<const char*>(right_payload) : "";
        const bool equal = foundation::EqualsIgnoringAsciiCase(TextOfValue(left), right);
        return op == kConditionEqual ? equal : !equal;
    }
    // Keeps unknown operators from reaching the switch below, where the default case stands for
    // kConditionNotEqual.
    if (op < 0 || op > kConditionNotEqual) return false;
    const ScriptValue left = ResolveScriptOperand(world, left_kind, left_payload);
    const ScriptValue right = ResolveScriptOperand(world, right_kind, right_payload);
    // Both operands have been resolved by now, so And and Or never skip reading the right one.
    if (op == kConditionAnd) {
        return ScriptValueAsInt(left.Tag(), left.Payload()) != 0 && ScriptValueAsInt(right.Tag(), right.Payload()) != 0;
    }
    if (op == kConditionOr) {
        return ScriptValueAsInt(left.Tag(), left.Payload()) != 0 || ScriptValueAsInt(right.Tag(), right.Payload()) != 0;
    }
    const double a = ScriptValueAsFloat(left.Tag(), left.Payload());
    const double b = ScriptValueAsDouble(right.Tag(), right.Payload());
    // With a NaN on either side both greater and equal become true. Greater, Equal and
    // GreaterOrEqual then hold, while Less, LessOrEqual and NotEqual don't. Writing the cases with
    // plain comparison operators would change these results.
    const bool unordered = std::isnan(a) || std::isnan(b);
    const bool greater = unordered || a > b;
    const bool equal = unordered || a == b;
    switch (op) {
        case kConditionGreater:
            return greater;
        case kConditionLess:
            return !greater && !equal;
        case kConditionEqual:
            return equal;
        case kConditionLessOrEqual:
            return !greater;
        case kConditionGreaterOrEqual:
            return greater || equal;
        default:  // kConditionNotEqual
            return !equal;
    }
}

bool WorldScript::EvalCondition(const IfPayload& condition) {
    g_eval.Bump();
    return EvalConditionParts(condition.left.kind, condition.left.payload, condition.right.kind,
                              condition.right.payload, condition.condition);
}

bool WorldScript::EvalCondition(std::int32_t left_kind, const void* left_payload, std::int32_t right_kind,
                                const void* right_payload, std::int32_t op) {
    g_eval.Bump();
    return EvalConditionParts(left_kind, left_payload, right_kind, right_payload, op);
}

// Needs a node whose payload type fits its opcode, as the casts aren't checked. Path, Grass,
// Create and ChangeState do nothing while the world is built for a saved game.
void WorldScript::ExecuteCommand(const WorldScriptCommand* node) {
    WorldScriptWorld& world = RequireWorld(kCounterScriptExecuteCommand);
    const void* payload = node->payload;
    switch (node->opcode) {
        case kOpFunction: {
            const std::int32_t id = static_cast<const FunctionPayload*>(payload)->function_id;
            if (id != kDebugFunction) world.CallScriptFunction(id);
            break;
        }
        case kOpMessage:
            RunMessage(world, *static_cast<const MessagePayload*>(payload));
            break;
        case kOpChangeState: {
            if (world.BuildingForSavedGame()) break;
            const auto* p = static_cast<const ChangeStatePayload*>(payload);
            // The name is looked up each time the command runs, so a script may name a state that
            // is defined further down in its text.
            const std::int32_t index = FindNameIndex(names.data(), state_count, p->state_name);
            if (index < 0) {
                foundation::LogPrint("world script: no state \"%s\"", p->state_name != nullptr ? p->state_name : "");
                break;
            }
            // Only posts the request. The commands after this one in the same list still run, and
            // current_state isn't changed here.
            const Message message = WorldMessage(kChangeStateMessage, index);
            if (NotZero(p->delay)) {
                world.PostMessageDelayed(message, p->delay);
            } else {
                world.PostMessage(message);
            }
            break;
        }
        case kOpIf: {
            const auto* p = static_cast<const IfPayload*>(payload);
            // An If without an else branch has a null list there, which RunCommandList takes as
            // nothing to do.
            RunCommandList(EvalCondition(*p) ? p->then_list : p->else_list);
            break;
        }
        case kOpAdd:
        case kOpMinus:
        case kOpDivide:
        case kOpMultiply: {
            const auto* p = static_cast<const ArithmeticPayload*>(payload);
            const ScriptValue target = Read(world, p->left);
            const ScriptValue source = Read(world, p->right);
            // Turns the opcode into an operation number starting at 0 for Add, so the four
            // arithmetic opcodes must stay consecutive and in the order ScriptArithmetic expects.
            // The left operand is both the first input and the place where the result goes.
            const ScriptValue result = ScriptArithmetic(node->opcode - kOpAdd, target, source);
            SetScriptValue(world, p->left.kind, p->left.payload, result);
            break;
        }
        case kOpSet: {
            const auto* p = static_cast<const ArithmeticPayload*>(payload);
            // Unlike the arithmetic commands, Set doesn't read the old value of the left operand.
            SetScriptValue(world, p->left.kind, p->left.payload, Read(world, p->right));
            break;
        }
        case kOpPlaySound:
            world.PlaySampleAtVolume(static_cast<const TextPayload*>(payload)->text, 1.0f, 1, 0);
            break;
        case kOpCreate:
            RunCreate(world, *static_cast<const CreatePayload*>(payload));
            break;
        case kOpPath:
            RunLine(world, *static_cast<const LinePayload*>(payload), kPathBits);
            break;
        case kOpGrass:
            RunLine(world, *static_cast<const LinePayload*>(payload), kGrassBits);
            break;
        case kOpLoadScript: {
            const auto* p = static_cast<const TwoTextPayload*>(payload);
            world.AddObjectScript(p->first, p->second);
            break;
        }
        case kOpArea:
            RunArea(world, *static_cast<const AreaPayload*>(payload));
            break;
        case kOpBoatPoint: {
            const auto* p = static_cast<const BoatPointPayload*>(payload);
            world.AddBoatPoint(p->x, p->y, p->z, p->kind);
            break;
        }
        case kOpBoatEntry:
        case kOpBoatExit: {
            const auto* p = static_cast<const BoatEndPayload*>(payload);
            if (node->opcode == kOpBoatEntry) {
                world.SetBoatEntry(p->x, p->y, p->z, p->n, p->c, p->d);
            } else {
                world.SetBoatExit(p->x, p->y, p->z, p->n, p->c, p->d);
            }
            break;
        }
        case kOpBoatEvent:
            RunBoatEvent(world, *static_cast<const BoatEventPayload*>(payload));
            break;
        case kOpCircuitPoint: {
            const auto* p = static_cast<const CircuitPointPayload*>(payload);
            world.AddCircuitPoint(p->power_boat, p->x, p->y);
            break;
        }
        case kOpDisaster:
            RunDisaster(world, *static_cast<const DisasterPayload*>(payload));
            break;
        case kOpWeather:
            world.InsertWeatherEntry(*static_cast<const WeatherPayload*>(payload));
            break;
        case kOpMoveCamera: {
            const auto* p = static_cast<const MoveCameraPayload*>(payload);
            world.SetFollowedObject(-1);
            world.MoveCameraToPoint(p->a, p->b, 0.0f, p->c);
            break;
        }
        case kOpShowMenu: {
            const auto* p = static_cast<const TwoTextPayload*>(payload);
            RecordScenarioResult(p->first);
            world.OpenDialogWithValue(p->first, p->second, 1);
            break;
        }
        // The value just past the valid opcodes stops the game, while any other unknown opcode
        // falls to the default and is passed over.
        case kWorldScriptOpcodeCount:
            foundation::FatalError("The world script ran an unrecognized command");
        default:
            break;
    }
    // Reached by commands that were skipped as well. An If is counted after the commands of its
    // branch, so an If that runs two commands adds three.
    g_execute.Bump();
}

// Reads node->next after the command has run, so the list must not be freed while one of its
// commands is executing.
void WorldScript::RunCommandList(const WorldScriptCommand* head) {
    for (const WorldScriptCommand* node = head; node != nullptr; node = node->next) ExecuteCommand(node);
}

// Treats a program without states as fatal, but an unknown name gives a negative index that the
// caller has to test.
std::int32_t WorldScript::FindState(const char* name) {
    g_find_state.Bump();
    if (state_count == 0) foundation::FatalInvariant(kCounterScriptFindState, "the script has no states");
    return FindNameIndex(names.data(), state_count, name);
}

// Writes index only on success. The upper bound is tested because callers use the result directly
// as an index into states.
bool WorldScript::FindStartupState(std::int32_t& index) const {
    if (state_count == 0) return false;
    const std::int32_t found = FindNameIndex(names.data(), state_count, kWorldStartupState);
    if (found < 0 || found >= kWorldScriptStateLimit) return false;
    index = found;
    return true;
}

// Walks the entry list itself instead of calling RunCommandList, so that it can report progress
// between commands. The share is the part of the loading bar that belongs to this step; the bar is
// taken to stand at 1 - share when it begins.
void WorldScript::StartNewGame(float share) {
    g_start_new.Bump();
    std::int32_t startup = 0;
    if (!FindStartupState(startup)) {
        foundation::FatalInvariant(kCounterScriptStartNewGame, "the script has no startup state");
    }
    WorldScriptWorld& world = RequireWorld(kCounterScriptStartNewGame);
    // Set before the first command runs, so the commands already see the startup state as the
    // current one.
    current_state = startup;
    const WorldScriptCommand* head = states[static_cast<std::size_t>(startup)].entry;
    // An empty entry list returns without any progress report, and past this line count is at
    // least 1, so the division below is never by zero.
    if (head == nullptr) return;
    const std::uint32_t count = CountList(head);
    std::uint32_t n = 0;
    for (const WorldScriptCommand* node = head; node != nullptr; node = node->next, ++n) {
        if (n % kStartupProgressStride == 0) {
            // With a share of 0.25 and 256 commands, command 128 reports 0.5 * 0.25 + 0.75 =
            // 0.875.
            const double fraction = static_cast<double>(n) / static_cast<double>(count) * share + (1.0 - share);
            world.ShowLoadingProgress(static_cast<float>(fraction));
        }
        ExecuteCommand(node);
    }
    world.ShowLoadingProgress(1.0f);
}

// Runs the same entry list as a new game, without progress reports. The commands that test
// BuildingForSavedGame leave themselves out when the world says so.
void WorldScript::StartLoadedGame() {
    g_start_loaded.Bump();
    std::int32_t startup = 0;
    if (!FindStartupState(startup)) {
        foundation::FatalInvariant(kCounterScriptStartLoadedGame, "the script has no startup state");
    }
    current_state = startup;
    RunCommandList(states[static_cast<std::size_t>(startup)].entry);
}

// Runs the entry list only. The exit list of the old state has to be run before this call, because
// RunOnExitList goes by current_state, which is overwritten here.
void WorldScript::EnterState(std::int32_t index) {
    g_enter.Bump();
    // The unsigned comparison catches negative indexes too: -1 becomes 4294967295, which is above
    // the limit.
    if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(kWorldScriptStateLimit)) {
        foundation::FatalInvariant(kCounterScriptEnterState, "the state is outside the state table");
    }
    current_state = index;
    RunCommandList(states[static_cast<std::size_t>(index)].entry);
}

void WorldScript::RunOnExitList() {
    g_exit.Bump();
    if (static_cast<std::uint32_t>(current_state) >= static_cast<std::uint32_t>(kWorldScriptStateLimit)) {
        foundation::FatalInvariant(kCounterScriptRunOnExitList, "the current state is outside the state table");
    }
    RunCommandList(states[static_cast<std::size_t>(current_state)].exit);
}

void WorldScript::RunOnUpdateList() {
    g_update.Bump();
    if (static_cast<std::uint32_t>(current_state) >= static_cast<std::uint32_t>(kWorldScriptStateLimit)) {
        foundation::FatalInvariant(kCounterScriptRunOnUpdateList, "the current state is outside the state table");
    }
    RunCommandList(states[static_cast<std::size_t>(current_state)].update);
}

// Runs the receipt list of the first handler in the current state with the message's type; later
// handlers for the same type are not reached. The result is true even when that list is empty, and
// the send list isn't run here.
bool WorldScript::DispatchMessage(const object::Message& message) {
    g_dispatch.Bump();
    if (static_cast<std::uint32_t>(current_state) >= static_cast<std::uint32_t>(kWorldScriptStateLimit)) {
        foundation::FatalInvariant(kCounterScriptDispatchMessage, "the current state is outside the state table");
    }
    const WorldScriptState& state = states[static_cast<std::size_t>(current_state)];
    // Limits the count to the table size, so the loop can't leave the handler array.
    const std::int32_t count = std::clamp(state.handler_count, 0, kWorldScriptHandlerLimit);
    for (std::int32_t i = 0; i < count; ++i) {
        const WorldScriptHandler& handler = state.handlers[static_cast<std::size_t>(i)];
        if (handler.message_id == message.type) {
            RunCommandList(handler.receipt);
            return true;
        }
    }
    return false;
}

// Changes the state without running any list. The index isn't checked here but in the functions
// that later use current_state.
void WorldScript::SetState(std::int32_t index) {
    g_set_state.Bump();
    current_state = index;
}

// Requests a state change from outside the script's own commands. Returns the state's index once
// the message is posted, -2 without a running program, -3 while the world is built for a saved
// game and -1 for an unknown name. It searches the names directly, since FindState would treat a
// program without states as fatal.
std::int32_t ChangeScriptStateByName(WorldScriptWorld& world, const char* name) {
    WorldScript* program = world.RunningWorldScript();
    if (program == nullptr) return -2;
    if (world.BuildingForSavedGame()) return -3;
    const std::int32_t index = FindNameIndex(program->names.data(), program->state_count, name);
    if (index < 0) {
        foundation::LogPrint("world script: no state \"%s\"", name != nullptr ? name : "");
        return -1;
    }
    world.PostMessage(WorldMessage(kChangeStateMessage, index));
    return index;
}

}  // namespace tdm::world
