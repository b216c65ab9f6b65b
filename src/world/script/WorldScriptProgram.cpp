// Whole-program operations: resetting, freeing, clearing and counting.
#include <algorithm>

#include "world/script/WorldScriptCompiler.h"

namespace tdm::world {

namespace {

// Manages the heap blocks and tables of a compiled program: empties the tables, frees the command
// lists, counts commands and works out how many Area commands the startup state can run. Freeing
// goes from program to state to list to payload, and an If payload leads back into
// FreeWorldScriptList for its two branches, so nested Ifs recurse. The pointer fields freed along
// the way are set to null, which lets a program be freed twice without harm. The counting
// functions walk the same lists and the same If branches but change nothing in the program.
void FreeOperand(WorldScriptOperand& operand, WorldScriptAllocator& allocator) {
    if (operand.payload != nullptr) {
        allocator.Free(operand.payload);
        operand.payload = nullptr;
    }
}

// Takes the field by reference so that the payload's own pointer becomes null and a second pass
// finds nothing to free.
void FreeText(char*& text, WorldScriptAllocator& allocator) {
    if (text != nullptr) {
        allocator.Free(text);
        text = nullptr;
    }
}

// Frees the blocks a payload owns (not the payload itself).
void FreeOwned(std::int32_t opcode, void* payload, WorldScriptAllocator& allocator) {
    // The opcode alone decides which type the payload is cast to, so a node's opcode and payload
    // must match. An opcode whose payload owns further blocks needs a case here; those that reach
    // the default have only the payload block itself, which FreeWorldScriptList frees.
    switch (opcode) {
        case kOpMessage: {
            auto* message = static_cast<MessagePayload*>(payload);
            FreeOperand(message->receiver, allocator);
            FreeOperand(message->data, allocator);
            FreeOperand(message->flags, allocator);
            for (WorldScriptOperand& spare : message->spare) {
                FreeOperand(spare, allocator);
            }
            break;
        }
        case kOpChangeState:
            FreeText(static_cast<ChangeStatePayload*>(payload)->state_name, allocator);
            break;
        case kOpPlaySound:
            FreeText(static_cast<TextPayload*>(payload)->text, allocator);
            break;
        case kOpLoadScript:
        case kOpShowMenu: {
            auto* texts = static_cast<TwoTextPayload*>(payload);
            FreeText(texts->first, allocator);
            FreeText(texts->second, allocator);
            break;
        }
        case kOpIf: {
            auto* condition = static_cast<IfPayload*>(payload);
            // Both branches are freed, whichever would run. The recursion goes as deep as the Ifs
            // are nested, while long lists cost no stack depth because FreeWorldScriptList loops
            // over them.
            FreeWorldScriptList(condition->then_list, allocator);
            FreeWorldScriptList(condition->else_list, allocator);
            FreeOperand(condition->left, allocator);
            FreeOperand(condition->right, allocator);
            break;
        }
        case kOpAdd:
        case kOpMinus:
        case kOpDivide:
        case kOpMultiply:
        case kOpSet: {
            auto* arithmetic = static_cast<ArithmeticPayload*>(payload);
            FreeOperand(arithmetic->left, allocator);
            FreeOperand(arithmetic->right, allocator);
            break;
        }
        case kOpCreate: {
            auto* create = static_cast<CreatePayload*>(payload);
            FreeText(create->key, allocator);
            FreeText(create->scenery_text, allocator);
            break;
        }
        case kOpArea: {
            auto* area = static_cast<AreaPayload*>(payload);
            if (area->points != nullptr) {
                allocator.Free(area->points);
                area->points = nullptr;
            }
            break;
        }
        case kOpDisaster:
            FreeText(static_cast<DisasterPayload*>(payload)->target, allocator);
            break;
        default:
            break;
    }
}

}  // namespace

// Tells in which form the payload of an operand kind is stored: as text, an integer or a float.
// Kinds that are not listed give kNone, so a new kind with a payload has to be added here.
OperandPayload OperandPayloadOf(std::int32_t kind) {
    switch (kind) {
        case kTextOperand:
        case kBeerActiveOperand:
        case kDefaultBeerOperand:
        case kBuildingCountOperand:
        case kEventActiveOperand:
            return OperandPayload::kText;
        case kFlagOperand:
        case kVarOperand:
        case kScenarioObjOperand:
        case kRandDwordOperand:
        case kRandomOperand:
            return OperandPayload::kInteger;
        case kNumberOperand:
            return OperandPayload::kFloat;
        default:
            return OperandPayload::kNone;
    }
}

// Overwrites the list heads without freeing them. A program that still owns commands must go
// through FreeWorldScriptProgram first, or its blocks are lost.
void ResetWorldScriptProgram(WorldScript& program) {
    for (WorldScriptState& state : program.states) {
        state.state_id = kWorldScriptUnset;
        for (WorldScriptHandler& handler : state.handlers) {
            handler = {kWorldScriptUnset, nullptr, nullptr};
        }
        state.handler_count = 0;
        state.entry = nullptr;
        state.exit = nullptr;
        state.update = nullptr;
    }
    program.state_count = 0;
    for (std::string& name : program.names) {
        name.clear();
    }
    program.current_state = 0;
}

// Leaves the caller's head null. Each node goes in the order owned blocks, payload, node, because
// the payload holds the only pointers used to reach its blocks.
void FreeWorldScriptList(WorldScriptCommand*& head, WorldScriptAllocator& allocator) {
    while (head != nullptr) {
        WorldScriptCommand* node = head;
        // The head moves on before the node is freed, since node->next can't be read afterwards.
        head = node->next;
        if (node->payload != nullptr) {
            FreeOwned(node->opcode, node->payload, allocator);
            allocator.Free(node->payload);
        }
        allocator.Free(node);
    }
}

void FreeWorldScriptProgram(WorldScript& program, WorldScriptAllocator& allocator) {
    // Goes over the whole state and handler tables, not just the counted entries, so unused slots
    // must hold null heads, as ResetWorldScriptProgram leaves them. States and handlers are taken
    // from last to first, but the nodes within a list from first to last.
    for (auto state = program.states.rbegin(); state != program.states.rend(); ++state) {
        FreeWorldScriptList(state->entry, allocator);
        FreeWorldScriptList(state->exit, allocator);
        FreeWorldScriptList(state->update, allocator);
        for (auto handler = state->handlers.rbegin(); handler != state->handlers.rend(); ++handler) {
            FreeWorldScriptList(handler->receipt, allocator);
            FreeWorldScriptList(handler->send, allocator);
        }
    }
}

// Frees the commands and empties the counts and names. Unlike ResetWorldScriptProgram it leaves
// state_id and the handlers' message_id as they were.
void ClearWorldScriptProgram(WorldScript& program, WorldScriptAllocator& allocator) {
    FreeWorldScriptProgram(program, allocator);
    for (WorldScriptState& state : program.states) {
        // DispatchMessage looks at handler_count and not at state_count, so a count left standing
        // would let it match handlers whose lists are gone.
        state.handler_count = 0;
    }
    for (std::string& name : program.names) {
        name.clear();
    }
    program.state_count = 0;
    program.current_state = 0;
}

// Adds to the counts without clearing them, so that several lists can be summed. Element 0 is the
// total and element 1 + opcode the count for that opcode. An Area followed by an If with one
// Message in its then branch gives a total of 3, with one each for Area, If and Message.
void CountWorldScriptNodes(WorldScriptStatistics& statistics, const WorldScriptCommand* first) {
    for (const WorldScriptCommand* node = first; node != nullptr; node = node->next) {
        ++statistics.counts[0];
        // An opcode outside the table still counts in the total but has no element of its own.
        if (node->opcode >= 0 && node->opcode < kWorldScriptOpcodeCount) {
            ++statistics.counts[1 + static_cast<std::size_t>(node->opcode)];
        }
        if (node->opcode == kOpIf && node->payload != nullptr) {
            const auto* condition = static_cast<const IfPayload*>(node->payload);
            CountWorldScriptNodes(statistics, condition->then_list);
            CountWorldScriptNodes(statistics, condition->else_list);
        }
    }
}

namespace {

// Gives the smallest and largest number of Area commands that one run of the list can reach. One
// Area followed by an If with two in the then branch and none in the else branch gives fewest 1 +
// 0 = 1 and most 1 + 2 = 3.
WorldScriptAreaRange AreaRangeOfList(const WorldScriptCommand* first) {
    WorldScriptAreaRange range;
    for (const WorldScriptCommand* node = first; node != nullptr; node = node->next) {
        if (node->opcode == kOpArea) {
            ++range.fewest;
            ++range.most;
        } else if (node->opcode == kOpIf && node->payload != nullptr) {
            const auto* condition = static_cast<const IfPayload*>(node->payload);
            const WorldScriptAreaRange then_range = AreaRangeOfList(condition->then_list);
            const WorldScriptAreaRange else_range = AreaRangeOfList(condition->else_list);
            // Just one branch of an If runs, so the lower bound takes the smaller branch and the
            // upper bound the larger; adding both would overstate the result.
            range.fewest += std::min(then_range.fewest, else_range.fewest);
            range.most += std::max(then_range.most, else_range.most);
        }
    }
    return range;
}

}  // namespace

// Looks at the startup state's entry list alone, and returns a default range when the program has
// no such state.
WorldScriptAreaRange StartupAreaRange(const WorldScript& program) {
    std::int32_t startup = 0;
    if (!program.FindStartupState(startup)) {
        return {};
    }
    return AreaRangeOfList(program.states[static_cast<std::size_t>(startup)].entry);
}

void WorldScriptProgramStatistics(WorldScriptStatistics& statistics, const WorldScript& program) {
    statistics.counts.fill(0);
    // The second test keeps a count above the table size from reading past the array; the handler
    // loop below does the same.
    for (std::int32_t i = 0; i < program.state_count && i < kWorldScriptStateLimit; ++i) {
        const WorldScriptState& state = program.states[static_cast<std::size_t>(i)];
        CountWorldScriptNodes(statistics, state.entry);
        CountWorldScriptNodes(statistics, state.exit);
        CountWorldScriptNodes(statistics, state.update);
        for (std::int32_t j = 0; j < state.handler_count && j < kWorldScriptHandlerLimit; ++j) {
            CountWorldScriptNodes(statistics, state.handlers[static_cast<std::size_t>(j)].receipt);
            CountWorldScriptNodes(statistics, state.handlers[static_cast<std::size_t>(j)].send);
        }
    }
}

}  // namespace tdm::world
