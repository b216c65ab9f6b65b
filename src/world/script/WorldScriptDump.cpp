// The text dump of a program: one JSON object per command node.
#include <cstring>

#include <nlohmann/json.hpp>

#include "world/script/WorldScript.h"

namespace tdm::world {

namespace {

using Json = nlohmann::ordered_json;

// A null pointer becomes a JSON null, which keeps it apart from a text that is present but empty.
// The test is needed because a string cannot be built from a null pointer.
Json Text(const char* text) { return text != nullptr ? Json(text) : Json(nullptr); }

// Widening to double is exact, so the output shows the stored float and not the decimal it was
// written as: 0.1f prints as 0.10000000149011612. The library writes NaN and infinity as null.
Json Real(float value) { return Json(static_cast<double>(value)); }

// The kind is written in every case. The value is left out when there is no payload or the kind
// has none, so a missing value is not the same as a zero.
Json Operand(const WorldScriptOperand& operand) {
    Json out = Json::object();
    out["kind"] = operand.kind;
    if (operand.payload == nullptr) {
        return out;
    }
    // The payload is an untyped pointer, and OperandPayloadOf alone decides how it is read. A kind
    // mapped to the wrong class there would be read here as the wrong type.
    switch (OperandPayloadOf(operand.kind)) {
        case OperandPayload::kText:
            out["value"] = static_cast<const char*>(operand.payload);
            break;
        case OperandPayload::kInteger:
            out["value"] = *static_cast<const std::int32_t*>(operand.payload);
            break;
        case OperandPayload::kFloat:
            out["value"] = Real(*static_cast<const float*>(operand.payload));
            break;
        case OperandPayload::kNone:
            break;
    }
    return out;
}

// The length comes from the array type, so the price and modifier arrays share this code and a
// change of their size needs no edit here.
template <std::size_t N>
Json Reals(const std::array<float, N>& values) {
    Json out = Json::array();
    for (const float value : values) {
        out.push_back(Real(value));
    }
    return out;
}

// Adds the payload's fields to a line that already has its path and opcode. The opcode selects the
// cast, so it must match the record, and the payload must not be null; DumpList checks that. Keys
// keep their insertion order, so the order of the statements is the order in the output. An opcode
// without a case adds nothing.
void Fields(Json& out, std::int32_t opcode, const void* payload) {
    switch (opcode) {
        case kOpFunction:
            out["function"] = static_cast<const FunctionPayload*>(payload)->function_id;
            break;
        case kOpMessage: {
            const auto& p = *static_cast<const MessagePayload*>(payload);
            out["message"] = p.message_id;
            out["receiver"] = Operand(p.receiver);
            out["data"] = Operand(p.data);
            out["flags"] = Operand(p.flags);
            out["spare"] = Json::array({Operand(p.spare[0]), Operand(p.spare[1]), Operand(p.spare[2])});
            out["delay"] = Real(p.delay);
            out["max_delay"] = Real(p.max_delay);
            break;
        }
        case kOpChangeState: {
            const auto& p = *static_cast<const ChangeStatePayload*>(payload);
            out["state"] = Text(p.state_name);
            out["delay"] = Real(p.delay);
            break;
        }
        // Only the condition itself is written here; DumpList puts the commands of the two
        // branches on lines of their own.
        case kOpIf: {
            const auto& p = *static_cast<const IfPayload*>(payload);
            out["left"] = Operand(p.left);
            out["right"] = Operand(p.right);
            out["condition"] = p.condition;
            out["else"] = p.else_flag;
            break;
        }
        case kOpAdd:
        case kOpMinus:
        case kOpDivide:
        case kOpMultiply:
        case kOpSet: {
            const auto& p = *static_cast<const ArithmeticPayload*>(payload);
            out["left"] = Operand(p.left);
            out["right"] = Operand(p.right);
            break;
        }
        case kOpPlaySound:
            out["sample"] = Text(static_cast<const TextPayload*>(payload)->text);
            break;
        case kOpCreate: {
            const auto& p = *static_cast<const CreatePayload*>(payload);
            out["type"] = p.type;
            out["key"] = Text(p.key);
            out["scenery_text"] = Text(p.scenery_text);
            out["x"] = p.x;
            out["y"] = p.y;
            out["detail"] = p.detail;
            out["count"] = p.count;
            out["prices"] = Reals(p.prices);
            out["beer"] = p.beer_id;
            out["beer_value"] = Real(p.beer_value);
            out["age"] = p.age;
            out["broken"] = p.broken;
            break;
        }
        case kOpPath:
        case kOpGrass: {
            const auto& p = *static_cast<const LinePayload*>(payload);
            out["x"] = p.x;
            out["y"] = p.y;
            out["direction"] = p.direction;
            out["length"] = p.length;
            break;
        }
        // Both opcodes share one record type, so the opcode picks the keys: name and reference for
        // a script load, menu and value for a menu.
        case kOpLoadScript:
        case kOpShowMenu: {
            const auto& p = *static_cast<const TwoTextPayload*>(payload);
            out[opcode == kOpLoadScript ? "name" : "menu"] = Text(p.first);
            out[opcode == kOpLoadScript ? "reference" : "value"] = Text(p.second);
            break;
        }
        case kOpArea: {
            const auto& p = *static_cast<const AreaPayload*>(payload);
            out["type"] = p.type;
            out["count"] = p.point_count;
            Json points = Json::array();
            // The points are stored as a flat run of x and y: 5, 6, 7, 8 with a count of 2 gives
            // [[5,6],[7,8]]. If the pointer is null the array stays empty while count still shows
            // the stored number.
            for (std::int32_t i = 0; p.points != nullptr && i < p.point_count; ++i) {
                points.push_back(Json::array({p.points[2 * i], p.points[2 * i + 1]}));
            }
            out["points"] = std::move(points);
            Json fixed = Json::array();
            // The fixed part has four pairs whatever point_count says, so all four are written.
            for (std::size_t i = 0; i < 4; ++i) {
                fixed.push_back(Json::array({p.fixed[2 * i], p.fixed[2 * i + 1]}));
            }
            out["fixed"] = std::move(fixed);
            break;
        }
        case kOpBoatPoint: {
            const auto& p = *static_cast<const BoatPointPayload*>(payload);
            out["x"] = Real(p.x);
            out["y"] = Real(p.y);
            out["z"] = Real(p.z);
            out["kind"] = p.kind;
            break;
        }
        case kOpBoatEntry:
        case kOpBoatExit: {
            const auto& p = *static_cast<const BoatEndPayload*>(payload);
            out["x"] = Real(p.x);
            out["y"] = Real(p.y);
            out["z"] = Real(p.z);
            out["c"] = Real(p.c);
            out["d"] = Real(p.d);
            out["n"] = p.n;
            break;
        }
        case kOpBoatEvent: {
            const auto& p = *static_cast<const BoatEventPayload*>(payload);
            out["time"] = Real(p.time);
            out["day"] = p.day;
            out["when"] = p.when_mode;
            out["guest_mode"] = p.guest_mode;
            Json guests = Json::array();
            for (std::size_t i = 0; i < kBoatGuestTypeLimit; ++i) {
                // The length is capped at the size of the field, so a name that fills it without a
                // terminator is still read within its bounds.
                const std::size_t length = strnlen(p.guest_types[i].data(), kBoatGuestNameBytes);
                // A slot is dropped only when its name, count and random flag are all unset.
                // Entries therefore do not show their slot number: with slots 0 and 2 in use, the
                // array has two entries.
                if (length > 0 || p.guest_counts[i] != 0 || p.random_flags[i] != 0) {
                    guests.push_back(Json::array({std::string(p.guest_types[i].data(), length), p.guest_counts[i],
                                                  p.random_flags[i]}));
                }
            }
            out["guests"] = std::move(guests);
            out["guest_number"] = p.guest_number;
            break;
        }
        case kOpCircuitPoint: {
            const auto& p = *static_cast<const CircuitPointPayload*>(payload);
            out["x"] = p.x;
            out["y"] = p.y;
            out["power_boat"] = p.power_boat;
            break;
        }
        case kOpDisaster: {
            const auto& p = *static_cast<const DisasterPayload*>(payload);
            out["type"] = p.type;
            out["rect"] = Json::array({p.rect[0], p.rect[1], p.rect[2], p.rect[3]});
            out["duration"] = Real(p.duration);
            out["time"] = Real(p.time);
            out["day"] = p.day;
            out["scale"] = p.scale;
            out["value"] = Real(p.disaster_value);
            out["beer"] = p.beer_id;
            out["replacement_beer"] = p.replacement_beer_id;
            out["replacement_strength"] = Real(p.replacement_strength);
            out["target"] = Text(p.target);
            break;
        }
        case kOpWeather: {
            const auto& p = *static_cast<const WeatherPayload*>(payload);
            out["type"] = p.state;
            out["hour"] = Real(p.hour);
            out["day"] = p.day;
            out["modifiers"] = Reals(p.modifiers);
            break;
        }
        case kOpMoveCamera: {
            const auto& p = *static_cast<const MoveCameraPayload*>(payload);
            out["a"] = Real(p.a);
            out["b"] = Real(p.b);
            out["z"] = Real(p.z);
            out["c"] = Real(p.c);
            break;
        }
        default:
            break;
    }
}

// Writes a list depth first: each command's line, then its branches, then the next command.
// Neighbours are handled by the loop and only branches by recursion, so the call depth follows the
// nesting of conditions, not the length of a list. A null list writes nothing.
void DumpList(std::string& out, const WorldScriptCommand* node, const std::string& path) {
    for (std::size_t n = 0; node != nullptr; node = node->next, ++n) {
        // The path is the parent's path plus the position in the list, counted from 0: the first
        // command in the then branch of a state's fourth entry command is "state 0/list
        // 0/3/then/0".
        const std::string here = path + "/" + std::to_string(n);
        Json line = Json::object();
        line["path"] = here;
        line["opcode"] = node->opcode;
        // A command without a payload still gets a line, with just its path and opcode.
        if (node->payload != nullptr) {
            Fields(line, node->opcode, node->payload);
        }
        // Without an indent argument the object stays on one line, and line breaks inside texts
        // are escaped, so the output can be split at newlines. By default the library throws when
        // a text is not valid UTF-8.
        out += line.dump();
        out += '\n';
        if (node->opcode == kOpIf && node->payload != nullptr) {
            const auto& condition = *static_cast<const IfPayload*>(node->payload);
            DumpList(out, condition.then_list, here + "/then");
            DumpList(out, condition.else_list, here + "/else");
        }
    }
}

}  // namespace

// Writes one head line per state, with its name and the message ids of its handlers, followed by
// the lines of all its command lists. The order is fixed by the arrays, so equal programs give
// equal text.
std::string DumpWorldScriptProgram(const WorldScript& program) {
    std::string out;
    // Stops at the count or the array limit, whichever is smaller, so a count that is too large
    // does not lead past the arrays. The handler loops do the same.
    for (std::int32_t i = 0; i < program.state_count && i < kWorldScriptStateLimit; ++i) {
        const WorldScriptState& state = program.states[static_cast<std::size_t>(i)];
        const std::string path = "state " + std::to_string(i);
        Json head = Json::object();
        head["state"] = i;
        // Names and states are parallel arrays that share one index.
        head["name"] = program.names[static_cast<std::size_t>(i)];
        Json messages = Json::array();
        for (std::int32_t j = 0; j < state.handler_count && j < kWorldScriptHandlerLimit; ++j) {
            messages.push_back(state.handlers[static_cast<std::size_t>(j)].message_id);
        }
        head["handlers"] = std::move(messages);
        out += head.dump();
        out += '\n';
        // In the paths the number after "list" stands for entry (0), exit (1) or update (2).
        // Handler lists use "receipt" or "send" with the handler's index, which is also its
        // position in the handlers array of the head line.
        DumpList(out, state.entry, path + "/list 0");
        DumpList(out, state.exit, path + "/list 1");
        DumpList(out, state.update, path + "/list 2");
        for (std::int32_t j = 0; j < state.handler_count && j < kWorldScriptHandlerLimit; ++j) {
            DumpList(out, state.handlers[static_cast<std::size_t>(j)].receipt, path + "/receipt " + std::to_string(j));
            DumpList(out, state.handlers[static_cast<std::size_t>(j)].send, path + "/send " + std::to_string(j));
        }
    }
    return out;
}

}  // namespace tdm::world
