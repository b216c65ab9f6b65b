// Comparing two programs: the path of the first difference, walking states,
// their lists and handlers, and each list node by node.
#include <bit>
#include <cstring>

#include "world/script/WorldScript.h"

namespace tdm::world {

namespace {

// Compares bit patterns, not values: 0.0 and -0.0 differ, while a NaN equals a NaN with the same
// bits. There is no tolerance, so the smallest rounding difference counts.
bool SameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

template <std::size_t N>
bool SameFloats(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!SameFloat(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// Null matches only null, so a missing text differs from an empty one. The test also keeps null
// away from strcmp, which does not accept it.
bool SameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return std::strcmp(a, b) == 0;
}

bool SameOperand(const WorldScriptOperand& a, const WorldScriptOperand& b) {
    if (a.kind != b.kind) {
        return false;
    }
    // The kind decides what the untyped payload pointer refers to. The kinds are known to be equal
    // here, so one lookup on the first operand is valid for both.
    switch (OperandPayloadOf(a.kind)) {
        case OperandPayload::kNone:
            return true;
        case OperandPayload::kText:
            return SameText(static_cast<const char*>(a.payload), static_cast<const char*>(b.payload));
        case OperandPayload::kInteger:
        case OperandPayload::kFloat:
            if (a.payload == nullptr || b.payload == nullptr) {
                return a.payload == b.payload;
            }
            // Integers and floats are both compared as four raw bytes, so float operands follow
            // the same bitwise rule as SameFloat.
            return std::memcmp(a.payload, b.payload, 4) == 0;
    }
    return false;
}

// The option bits of program b's payload: its given-parts entry, or what a
// script usually writes for that payload.
std::uint32_t GivenBits(std::int32_t opcode, const void* payload, const WorldScriptGivenParts* given) {
    if (given != nullptr) {
        // The map is keyed by payload address, so it must come from the parse that built program
        // b. A found entry is used even when it is 0, which means no optional part is compared;
        // the fallback below is for payloads without an entry.
        if (const auto found = given->find(payload); found != given->end()) {
            return found->second;
        }
    }
    switch (opcode) {
        case kOpBoatEvent: {
            const std::int32_t when = static_cast<const BoatEventPayload*>(payload)->when_mode;
            // The masks follow the timing mode: 7 is day, time and guests for the two day modes, 6
            // is time and guests when no day was written, and 4 is guests alone for "Now".
            return when == 0 || when == 2 ? 7u : when == 1 ? 6u : 4u;
        }
        case kOpDisaster:
            // The masks add up the parser's option bits. 31 is day, time, duration, scale and
            // rectangle; 39 is day, time, duration and value (1 + 2 + 4 + 32); 199 is day, time,
            // duration and both beers (1 + 2 + 4 + 64 + 128); 3 is day and time.
            switch (static_cast<const DisasterPayload*>(payload)->type) {
                case 0:
                case 3:
                    return 31;
                case 1:
                    return 39;
                case 2:
                    return 199;
                case 4:
                    return 3;
                default:
                    return 0;
            }
        case kOpWeather:
            return 3;
        default:
            return 0;
    }
}

// Two fields are compared conditionally. Guests (type 3) skip the detail, which their parser
// branch does not fill, and the beer value counts only with a beer id of 0 or more. Testing a's
// type and id is enough because both were already found equal to b's.
bool SameCreate(const CreatePayload& a, const CreatePayload& b) {
    return a.type == b.type && SameText(a.key, b.key) && SameText(a.scenery_text, b.scenery_text) && a.x == b.x &&
           a.y == b.y && (a.type == 3 || a.detail == b.detail) && a.count == b.count &&
           SameFloats(a.prices, b.prices) && a.beer_id == b.beer_id &&
           (a.beer_id < 0 || SameFloat(a.beer_value, b.beer_value)) && a.age == b.age && a.broken == b.broken;
}

bool SameArea(const AreaPayload& a, const AreaPayload& b) {
    if (a.type != b.type || a.point_count != b.point_count || a.fixed != b.fixed) {
        return false;
    }
    // With no points the pointers are not looked at, so a null block and an allocated one count as
    // the same.
    if (a.point_count <= 0) {
        return true;
    }
    if (a.points == nullptr || b.points == nullptr) {
        return a.points == b.points;
    }
    // One size serves both blocks because the counts were compared first. Dropping that earlier
    // check could make this read past the end of the shorter block.
    return std::memcmp(a.points, b.points, static_cast<std::size_t>(a.point_count) * 2u * sizeof(std::int32_t)) == 0;
}

bool SameBoatEvent(const BoatEventPayload& a, const BoatEventPayload& b, std::uint32_t bits) {
    if (a.when_mode != b.when_mode || a.guest_number != b.guest_number || a.guest_counts != b.guest_counts ||
        a.random_flags != b.random_flags) {
        return false;
    }
    for (std::size_t i = 0; i < kBoatGuestTypeLimit; ++i) {
        // The comparison stops at the first zero byte, so leftover bytes after a name do not
        // matter, and the limit keeps it inside the slot when no zero is present.
        if (std::strncmp(a.guest_types[i].data(), b.guest_types[i].data(), kBoatGuestNameBytes) != 0) {
            return false;
        }
    }
    // A clear bit makes its term true, so that field may differ freely. With a mask of 6 the days
    // are ignored while time and guest mode must match.
    return ((bits & 1u) == 0 || a.day == b.day) && ((bits & 2u) == 0 || SameFloat(a.time, b.time)) &&
           ((bits & 4u) == 0 || a.guest_mode == b.guest_mode);
}

// Type, strength and target have no option bit and must match in each case. The other fields count
// only when their bit is set, so values that the script for b left out cannot cause a difference.
bool SameDisaster(const DisasterPayload& a, const DisasterPayload& b, std::uint32_t bits) {
    return a.type == b.type && SameFloat(a.replacement_strength, b.replacement_strength) &&
           SameText(a.target, b.target) && ((bits & 1u) == 0 || a.day == b.day) &&
           ((bits & 2u) == 0 || SameFloat(a.time, b.time)) && ((bits & 4u) == 0 || SameFloat(a.duration, b.duration)) &&
           ((bits & 8u) == 0 || a.scale == b.scale) && ((bits & 16u) == 0 || a.rect == b.rect) &&
           ((bits & 32u) == 0 || SameFloat(a.disaster_value, b.disaster_value)) &&
           ((bits & 64u) == 0 || a.beer_id == b.beer_id) &&
           ((bits & 128u) == 0 || a.replacement_beer_id == b.replacement_beer_id);
}

// The modifiers are compared in full, written or not; only day and hour depend on the option bits.
bool SameWeather(const WeatherPayload& a, const WeatherPayload& b, std::uint32_t bits) {
    return a.state == b.state && SameFloats(a.modifiers, b.modifiers) && ((bits & 1u) == 0 || a.day == b.day) &&
           ((bits & 2u) == 0 || SameFloat(a.hour, b.hour));
}

// Payload fields of two nodes of one supported opcode (If branches apart).
bool SamePayload(std::int32_t opcode, const void* pa, const void* pb, const WorldScriptGivenParts* given) {
    // The opcode is the only sign of what the untyped pointers hold, so both nodes must have this
    // opcode and non-null payloads. Node checks that before it calls here.
    switch (opcode) {
        case kOpFunction:
            return static_cast<const FunctionPayload*>(pa)->function_id ==
                   static_cast<const FunctionPayload*>(pb)->function_id;
        case kOpMessage: {
            const auto& a = *static_cast<const MessagePayload*>(pa);
            const auto& b = *static_cast<const MessagePayload*>(pb);
            if (a.message_id != b.message_id || !SameFloat(a.delay, b.delay) || !SameFloat(a.max_delay, b.max_delay) ||
                !SameOperand(a.receiver, b.receiver) || !SameOperand(a.data, b.data) || !SameOperand(a.flags, b.flags)) {
                return false;
            }
            // The spares are included, so a program that holds something in them differs from a
            // parsed one, where they are "no operand".
            for (std::size_t i = 0; i < a.spare.size(); ++i) {
                if (!SameOperand(a.spare[i], b.spare[i])) {
                    return false;
                }
            }
            return true;
        }
        case kOpChangeState: {
            const auto& a = *static_cast<const ChangeStatePayload*>(pa);
            const auto& b = *static_cast<const ChangeStatePayload*>(pb);
            return SameText(a.state_name, b.state_name) && SameFloat(a.delay, b.delay);
        }
        case kOpIf: {
            const auto& a = *static_cast<const IfPayload*>(pa);
            const auto& b = *static_cast<const IfPayload*>(pb);
            // Without a right operand the condition has nothing to compare against, so its value
            // is ignored. The branches are left to Node, which can name the exact command inside
            // them that differs.
            return SameOperand(a.left, b.left) && SameOperand(a.right, b.right) &&
                   (a.right.kind == kNoOperand || a.condition == b.condition) && a.else_flag == b.else_flag;
        }
        case kOpAdd:
        case kOpMinus:
        case kOpDivide:
        case kOpMultiply:
        case kOpSet: {
            const auto& a = *static_cast<const ArithmeticPayload*>(pa);
            const auto& b = *static_cast<const ArithmeticPayload*>(pb);
            return SameOperand(a.left, b.left) && SameOperand(a.right, b.right);
        }
        case kOpPlaySound:
            return SameText(static_cast<const TextPayload*>(pa)->text, static_cast<const TextPayload*>(pb)->text);
        case kOpLoadScript:
        case kOpShowMenu: {
            const auto& a = *static_cast<const TwoTextPayload*>(pa);
            const auto& b = *static_cast<const TwoTextPayload*>(pb);
            // ShowMenu without a value leaves its second text null, and that differs from a menu
            // with an empty second text.
            return SameText(a.first, b.first) && SameText(a.second, b.second);
        }
        case kOpCreate:
            return SameCreate(*static_cast<const CreatePayload*>(pa), *static_cast<const CreatePayload*>(pb));
        case kOpPath:
        case kOpGrass: {
            const auto& a = *static_cast<const LinePayload*>(pa);
            const auto& b = *static_cast<const LinePayload*>(pb);
            return a.x == b.x && a.y == b.y && a.direction == b.direction && a.length == b.length;
        }
        case kOpArea:
            return SameArea(*static_cast<const AreaPayload*>(pa), *static_cast<const AreaPayload*>(pb));
        case kOpBoatPoint: {
            const auto& a = *static_cast<const BoatPointPayload*>(pa);
            const auto& b = *static_cast<const BoatPointPayload*>(pb);
            return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && a.kind == b.kind;
        }
        case kOpBoatEntry:
        case kOpBoatExit: {
            const auto& a = *static_cast<const BoatEndPayload*>(pa);
            const auto& b = *static_cast<const BoatEndPayload*>(pb);
            return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && SameFloat(a.c, b.c) &&
                   SameFloat(a.d, b.d) && a.n == b.n;
        }
        case kOpBoatEvent:
            // The bits are taken from b's payload, so the comparison is not symmetric: swapping
            // the programs can change which optional fields count.
            return SameBoatEvent(*static_cast<const BoatEventPayload*>(pa), *static_cast<const BoatEventPayload*>(pb),
                                 GivenBits(opcode, pb, given));
        case kOpCircuitPoint: {
            const auto& a = *static_cast<const CircuitPointPayload*>(pa);
            const auto& b = *static_cast<const CircuitPointPayload*>(pb);
            return a.x == b.x && a.y == b.y && a.power_boat == b.power_boat;
        }
        case kOpDisaster:
            return SameDisaster(*static_cast<const DisasterPayload*>(pa), *static_cast<const DisasterPayload*>(pb),
                                GivenBits(opcode, pb, given));
        case kOpWeather:
            return SameWeather(*static_cast<const WeatherPayload*>(pa), *static_cast<const WeatherPayload*>(pb),
                               GivenBits(opcode, pb, given));
        case kOpMoveCamera: {
            const auto& a = *static_cast<const MoveCameraPayload*>(pa);
            const auto& b = *static_cast<const MoveCameraPayload*>(pb);
            return SameFloat(a.a, b.a) && SameFloat(a.b, b.b) && SameFloat(a.z, b.z) && SameFloat(a.c, b.c);
        }
        // An opcode with no case here counts as different, so a new command is reported as a
        // payload difference until its fields are added above.
        default:
            return false;
    }
}

// Walks two programs in step. Lists and Node call each other for nested If branches, and an empty
// string means "no difference" all the way up. The object only borrows the statistics and the map,
// and either may be null.
class Comparison {
public:
    Comparison(WorldScriptStatistics* statistics, const WorldScriptGivenParts* given)
        : statistics_(statistics), given_(given) {}

    std::string Lists(const WorldScriptCommand* a, const WorldScriptCommand* b, const std::string& path) {
        // Both pointers advance together, and reading next is valid because the body returns as
        // soon as either one is null.
        for (std::size_t n = 0;; ++n, a = a->next, b = b->next) {
            if (a == nullptr && b == nullptr) {
                return {};
            }
            const std::string node = path + "/" + std::to_string(n);
            // The number in the path is the length of the shorter list: lists of 3 and 5 commands
            // give "/3: list length", after the first three have matched.
            if (a == nullptr || b == nullptr) {
                return node + ": list length";
            }
            // Counting comes before comparing, so the node that differs is included. Slot 0 is the
            // total and opcode n is counted in slot n + 1; the range test protects the array
            // because Node rejects bad opcodes only later.
            if (statistics_ != nullptr) {
                ++statistics_->counts[0];
                if (a->opcode >= 0 && a->opcode < kWorldScriptOpcodeCount) {
                    ++statistics_->counts[1 + static_cast<std::size_t>(a->opcode)];
                }
            }
            if (std::string difference = Node(*a, *b, node); !difference.empty()) {
                return difference;
            }
        }
    }

private:
    std::string Node(const WorldScriptCommand& a, const WorldScriptCommand& b, const std::string& path) {
        if (a.opcode != b.opcode) {
            return path + ": opcode";
        }
        // Two null payloads are reported as well, although they are equal, since the code below
        // dereferences both.
        if (a.payload == nullptr || b.payload == nullptr) {
            return path + ": null payload";
        }
        if (a.opcode == 3 || a.opcode == 5 || a.opcode < 0 || a.opcode >= kWorldScriptOpcodeCount) {
            return path + ": unsupported opcode";
        }
        if (!SamePayload(a.opcode, a.payload, b.payload, given_)) {
            return path + ": payload of opcode " + std::to_string(a.opcode);
        }
        if (a.opcode == kOpIf) {
            const auto& ia = *static_cast<const IfPayload*>(a.payload);
            const auto& ib = *static_cast<const IfPayload*>(b.payload);
            // The then branch is finished before the else branch, so its difference is reported
            // first. Paths grow with the nesting: "state 0/list 2/4/then/1" is the second command
            // in the then branch of the fifth command of the update list.
            if (std::string difference = Lists(ia.then_list, ib.then_list, path + "/then"); !difference.empty()) {
                return difference;
            }
            return Lists(ia.else_list, ib.else_list, path + "/else");
        }
        return {};
    }

    WorldScriptStatistics* statistics_;
    const WorldScriptGivenParts* given_;
};

}  // namespace

std::string CompareWorldScriptPrograms(const WorldScript& a, const WorldScript& b, WorldScriptStatistics* statistics,
                                       const WorldScriptGivenParts* given) {
    // Cleared before the first check, so the counts describe this call alone and are all 0 when
    // the state counts differ. After an early difference they cover just the nodes visited up to
    // then.
    if (statistics != nullptr) {
        statistics->counts.fill(0);
    }
    if (a.state_count != b.state_count) {
        return "state count";
    }
    // One object serves all states, so the statistics add up over the lists of the whole program.
    Comparison comparison(statistics, given);
    // The count comes from the data, so the limit keeps the index inside the state arrays. One
    // loop bound is enough because both counts are equal.
    for (std::int32_t i = 0; i < a.state_count && i < kWorldScriptStateLimit; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const WorldScriptState& sa = a.states[index];
        const WorldScriptState& sb = b.states[index];
        const std::string state = "state " + std::to_string(i);
        if (a.names[index] != b.names[index]) {
            return state + ": name";
        }
        if (sa.handler_count != sb.handler_count || sa.state_id != sb.state_id) {
            return state + ": handler count or state id";
        }
        // The position in these arrays is the number shown in the path: list 0 is entry, 1 is exit
        // and 2 is update. Both arrays need the same order.
        const WorldScriptCommand* const lists_a[] = {sa.entry, sa.exit, sa.update};
        const WorldScriptCommand* const lists_b[] = {sb.entry, sb.exit, sb.update};
        for (std::size_t k = 0; k < 3; ++k) {
            if (std::string difference = comparison.Lists(lists_a[k], lists_b[k], state + "/list " + std::to_string(k));
                !difference.empty()) {
                return difference;
            }
        }
        // Handlers are matched by position and not by message id, so the same handlers in another
        // order count as a difference.
        for (std::int32_t j = 0; j < sa.handler_count && j < kWorldScriptHandlerLimit; ++j) {
            const WorldScriptHandler& ha = sa.handlers[static_cast<std::size_t>(j)];
            const WorldScriptHandler& hb = sb.handlers[static_cast<std::size_t>(j)];
            if (ha.message_id != hb.message_id) {
                return state + ": message id";
            }
            // The id check above comes first so that two lists are compared only when they answer
            // the same message. The receipt list goes before the send list, and the number in the
            // path is the handler's index, not its message id.
            if (std::string difference = comparison.Lists(ha.receipt, hb.receipt, state + "/receipt " + std::to_string(j));
                !difference.empty()) {
                return difference;
            }
            if (std::string difference = comparison.Lists(ha.send, hb.send, state + "/send " + std::to_string(j));
                !difference.empty()) {
                return difference;
            }
        }
    }
    return {};
}

}  // namespace tdm::world
