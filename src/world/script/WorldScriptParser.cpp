/*
 * Turns script text into states, message handlers and linked command lists in one recursive pass.
 * CompileWorldScript builds a parser and calls Run, which descends from states through handlers to
 * command lists. AddCommand then picks the target list from shared position: the current state,
 * the list kind and the innermost open If, so these must be right before a command is added.
 * Allocated blocks and rewritten links are recorded along the way, and an exception makes the
 * destructor put the program back as it was.
 */
#include "world/script/WorldScriptParser_internal.h"

#include <cstring>
#include <new>

#include "foundation/AsciiCase.h"
#include "foundation/NumberText.h"
#include "object/ScriptWords.h"

namespace tdm::world_script_parse {

void ThrowWorldScriptParseError(const std::string& message) { throw ParseError(message); }

}  // namespace tdm::world_script_parse

namespace tdm::world {

namespace {

using world_script_parse::ThrowWorldScriptParseError;

struct ConditionWord {
    std::string_view word;
    std::int32_t code;
};
// Operators are matched as whole words, and both orders of the two-character comparisons are
// accepted: "<=" and "=<" give the same code.
constexpr ConditionWord kConditions[] = {
    {"&&", kConditionAnd},          {"||", kConditionOr},           {">", kConditionGreater},
    {"<", kConditionLess},          {"==", kConditionEqual},        {"<=", kConditionLessOrEqual},
    {"=<", kConditionLessOrEqual},  {">=", kConditionGreaterOrEqual}, {"=>", kConditionGreaterOrEqual},
    {"!=", kConditionNotEqual},
};

struct OperandPrefix {
    std::string_view prefix;
    std::int32_t kind;
    bool integer;  // else the rest of the token is a text
};
// Tried in this order: "RandDWORD" before "Random".
constexpr OperandPrefix kPrefixes[] = {
    {"RandDWORD", kRandDwordOperand, true},    {"Random", kRandomOperand, true},
    {"Flag", kFlagOperand, true},              {"Var", kVarOperand, true},
    {"ScenarioObj", kScenarioObjOperand, true}, {"BeerActive", kBeerActiveOperand, false},
    {"DefaultBeer", kDefaultBeerOperand, false}, {"BuildingCount", kBuildingCountOperand, false},
    {"EventActive", kEventActiveOperand, false},
};

// Words of an If condition: split at spaces only, empty words dropped.
std::vector<std::string_view> ConditionWords(std::string_view condition) {
    // Operators need spaces around them: "Var1 > 3" gives three words, while "Var1>3" stays a
    // single word and is later taken as a lone left operand.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < condition.size()) {
        while (at < condition.size() && condition[at] == ' ') {
            ++at;
        }
        const std::size_t start = at;
        while (at < condition.size() && condition[at] != ' ') {
            ++at;
        }
        if (at > start) {
            words.push_back(condition.substr(start, at - start));
        }
    }
    return words;
}

}  // namespace

// The snapshot is taken before any text is read. Command nodes that already hang on the program
// lie outside it, which is why changes to their links go into undo_ instead.
WorldScriptParser::WorldScriptParser(WorldScript& program, std::string_view text,
                                     const WorldScriptVocabulary& vocabulary, WorldScriptAllocator& allocator,
                                     const WorldScriptBeerResolver& beers, WorldScriptGivenParts* given)
    : program_(program),
      snapshot_{program.states, program.state_count, program.names, program.list_kind, program.current_state},
      text_(text),
      vocabulary_(vocabulary),
      allocator_(allocator),
      beers_(beers),
      caller_given_(given) {}

WorldScriptParser::~WorldScriptParser() {
    // done_ is set only at the end of Run, so leaving by an exception at any earlier point
    // restores the program.
    if (!done_) {
        Rollback();
    }
}

void WorldScriptParser::Rollback() noexcept {
    // Links are restored before any block is freed, since many of them are next fields inside
    // nodes of this very compile; writing to them after the free would touch released memory.
    for (auto entry = undo_.rbegin(); entry != undo_.rend(); ++entry) {
        *entry->first = entry->second;
    }
    program_.states = snapshot_.states;
    program_.state_count = snapshot_.state_count;
    program_.names = snapshot_.names;
    program_.list_kind = snapshot_.list_kind;
    program_.current_state = snapshot_.current_state;
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        allocator_.Free(*block);
    }
    blocks_.clear();
}

void WorldScriptParser::Run() {
    std::string token;
    while (ReadToken(token)) {
        // State is the only word allowed at the top level. Text without any words passes and adds
        // nothing.
        if (token != "State") {
            ThrowWorldScriptParseError("the world script must start with a State");
        }
        ParseState();
    }
    // The caller's parts are swapped in only after the whole text has parsed, so a failed compile
    // leaves them as they were.
    if (caller_given_ != nullptr) {
        caller_given_->swap(own_given_);
    }
    done_ = true;
}

// ---- tokens ----

bool WorldScriptParser::ReadToken(std::string& token) {
    // NextScriptWord returns how far it advanced, and an empty token marks the end of the text.
    position_ += object::NextScriptWord(std::string_view(text_).substr(position_), token);
    return !token.empty();
}

std::string WorldScriptParser::NextToken() {
    std::string token;
    // Inside a block the end of the text is an error. Run calls ReadToken directly because between
    // states it is the normal way to finish.
    if (!ReadToken(token)) {
        ThrowWorldScriptParseError("script ends inside a command");
    }
    return token;
}

void WorldScriptParser::SkipToken() { (void)NextToken(); }

std::int32_t WorldScriptParser::IntOf(std::string_view token) { return foundation::ParseClampedInt(token); }

float WorldScriptParser::FloatOf(std::string_view token) {
    // The C-style conversion needs a terminating zero, which a view into a longer text does not
    // have at its own end.
    const std::string copy(token);
    return static_cast<float>(foundation::StrtodCLocale(copy.c_str(), nullptr));
}

std::int32_t WorldScriptParser::ReadInt() { return IntOf(NextToken()); }

float WorldScriptParser::ReadFloat() { return FloatOf(NextToken()); }

// ---- blocks ----

void* WorldScriptParser::Allocate(std::size_t size) {
    void* block = allocator_.Allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    // Recording the block here is what lets Rollback free it, so memory for the program has to be
    // obtained through this method.
    blocks_.push_back(block);
    // Callers rely on the zero fill, whatever the allocator returns: it ends copied texts, and it
    // makes a new node's next pointer null and a new If's else_flag 0.
    std::memset(block, 0, size);
    return block;
}

char* WorldScriptParser::CopyText(std::string_view token) {
    // The extra byte stays zero and ends the string: "abc" takes four bytes.
    auto* copy = static_cast<char*>(Allocate(token.size() + 1));
    if (!token.empty()) {
        std::memcpy(copy, token.data(), token.size());
    }
    return copy;
}

void WorldScriptParser::SetText(char*& field, std::string_view token) {
    if (field != nullptr) {
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
            if (*block == field) {
                // The base of a reverse iterator points one element further on, so the iterator is
                // advanced first to erase the matched entry itself. Without the erase, Rollback
                // would free this text a second time.
                blocks_.erase(std::next(block).base());
                allocator_.Free(field);
                break;
            }
        }
        field = nullptr;
    }
    field = CopyText(token);
}

// Adds the node at the end of the list. tails_ remembers the address of the last next field for
// each list head, so only the first append in a compile walks the list.
void WorldScriptParser::Append(WorldScriptCommand** head, WorldScriptCommand* node) {
    WorldScriptCommand** link = nullptr;
    if (const auto tail = tails_.find(head); tail != tails_.end()) {
        link = tail->second;
    } else {
        // First append to this list in this compile: it may already hold nodes.
        link = head;
        while (*link != nullptr) {
            link = &(*link)->next;
        }
    }
    // The old value is saved before the link is overwritten; Rollback needs it to cut the new
    // nodes off again.
    undo_.emplace_back(link, *link);
    *link = node;
    tails_[head] = &node->next;
}

void WorldScriptParser::AddCommand(std::int32_t opcode, void* payload) {
    auto* node = AllocatePayload<WorldScriptCommand>();
    node->opcode = opcode;
    node->payload = payload;
    // An open If takes precedence over the state's lists, and its else_flag decides which branch
    // receives the command.
    if (open_if_ != nullptr) {
        Append(open_if_->else_flag != 0 ? &open_if_->else_list : &open_if_->then_list, node);
        return;
    }
    WorldScriptState& state = program_.states[static_cast<std::size_t>(program_.current_state)];
    switch (program_.list_kind) {
        case 0:
            Append(&state.entry, node);
            return;
        case 1:
            Append(&state.exit, node);
            return;
        case 2:
            Append(&state.update, node);
            return;
        case 3:
        case 4: {
            // The handler being parsed sits at index handler_count, because ParseMessageHandler
            // counts it only once its End is reached.
            if (state.handler_count < 0 || state.handler_count >= kWorldScriptHandlerLimit) {
                ThrowWorldScriptParseError("too many message handlers");
            }
            WorldScriptHandler& handler = state.handlers[static_cast<std::size_t>(state.handler_count)];
            Append(program_.list_kind == 3 ? &handler.receipt : &handler.send, node);
            return;
        }
        default:
            ThrowWorldScriptParseError("command added to a list that does not exist");
    }
}

// ---- operands ----

WorldScriptOperand WorldScriptParser::ResolveOperand(std::string_view token) {
    // The vocabulary comes first, so a value whose name starts with "Var" or with a digit is found
    // here and not cut apart below.
    if (const auto value = FindVocabularyEntry(vocabulary_.values, token, true)) {
        return {*value, nullptr};
    }
    if (!token.empty() && token.front() == '"') {
        // The first and the last character go, whatever the last one is.
        const std::string_view inner = token.size() > 1 ? token.substr(1, token.size() - 2) : std::string_view();
        return {kTextOperand, CopyText(inner)};
    }
    for (const OperandPrefix& prefix : kPrefixes) {
        if (token.starts_with(prefix.prefix)) {
            // "Var12" becomes a kVarOperand holding 12, while for a prefix without a number the
            // rest is kept as text.
            const std::string_view argument = token.substr(prefix.prefix.size());
            if (!prefix.integer) {
                return {prefix.kind, CopyText(argument)};
            }
            auto* number = static_cast<std::int32_t*>(Allocate(sizeof(std::int32_t)));
            *number = IntOf(argument);
            return {prefix.kind, number};
        }
    }
    // Only a leading digit makes a plain number: "2.5" is accepted, but "-5" or ".5" is refused
    // unless the vocabulary lists it.
    if (!token.empty() && token.front() >= '0' && token.front() <= '9') {
        auto* number = static_cast<float*>(Allocate(sizeof(float)));
        *number = FloatOf(token);
        return {kNumberOperand, number};
    }
    ThrowWorldScriptParseError("unrecognized name in the world script: " + std::string(token));
}

// ---- block structure ----

void WorldScriptParser::ParseState() {
    if (program_.state_count >= kWorldScriptStateLimit) {
        ThrowWorldScriptParseError("too many states");
    }
    const std::string name = NextToken();
    std::int32_t index = -1;
    for (std::int32_t i = 0; i < program_.state_count; ++i) {
        if (program_.names[static_cast<std::size_t>(i)] == name) {
            index = i;
            break;
        }
    }
    // A repeated name continues the earlier state: its lists and handlers
    // grow, the state count does not.
    const bool repeated = index >= 0;
    if (!repeated) {
        index = program_.state_count;
        program_.names[static_cast<std::size_t>(index)] = name;
    }
    // AddCommand reads this index, so it is set before the first list is parsed. For a new state
    // it equals state_count until the closing End.
    program_.current_state = index;
    for (;;) {
        const std::string token = NextToken();
        if (token == "End") {
            break;
        }
        if (token == "OnEntry") {
            ParseCommandList(0);
        } else if (token == "OnExit") {
            ParseCommandList(1);
        } else if (token == "OnUpdate") {
            ParseCommandList(2);
        } else if (token == "Message") {
            ParseMessageHandler();
        } else {
            ThrowWorldScriptParseError("unrecognized command in a world script state: " + token);
        }
    }
    // A new state counts only once it is complete: with two states present, the third is parsed at
    // index 2 and the count then becomes 3.
    if (!repeated) {
        ++program_.state_count;
    }
}

void WorldScriptParser::ParseMessageHandler() {
    WorldScriptState& state = program_.states[static_cast<std::size_t>(program_.current_state)];
    if (state.handler_count >= kWorldScriptHandlerLimit) {
        ThrowWorldScriptParseError("too many message handlers");
    }
    const std::string name = NextToken();
    const auto id = FindVocabularyEntry(vocabulary_.messages, name, false);
    if (!id) {
        ThrowWorldScriptParseError("unrecognized message name in the world script: " + name);
    }
    // Earlier handlers are not searched, so a message named twice in one state gets two separate
    // handlers.
    state.handlers[static_cast<std::size_t>(state.handler_count)].message_id = *id;
    for (;;) {
        const std::string token = NextToken();
        if (token == "End") {
            break;
        }
        if (token == "OnReceipt") {
            ParseCommandList(3);
        } else if (token == "OnSend") {
            ParseCommandList(4);
        } else {
            ThrowWorldScriptParseError("unrecognized command in a world script message handler: " + token);
        }
    }
    // Raising this any earlier would send the handler's commands into the next slot.
    ++state.handler_count;
}

// Reads commands up to the matching End. ParseIf calls this again for its body, so each If
// consumes an End of its own.
void WorldScriptParser::ParseCommandList(std::int32_t kind) {
    program_.list_kind = kind;
    for (;;) {
        const std::string token = NextToken();
        if (token == "End") {
            return;
        }
        if (token == "If") {
            ParseIf();
        } else if (token == "Else") {
            if (open_if_ == nullptr) {
                ThrowWorldScriptParseError("Else without If");
            }
            // The flag stays set for the rest of this block, so all later commands go to the else
            // branch and a second Else changes nothing.
            open_if_->else_flag = 1;
        } else {
            // Words that are no keyword (a stray ";", unknown words) are passed over.
            (void)ParseCommandKeyword(token);
        }
    }
}

void WorldScriptParser::ParseIf() {
    // The condition ends at the first closing parenthesis, so it cannot contain parentheses
    // itself. It is cut from the raw text, and position_ is then moved past it by hand.
    const std::size_t open = text_.find('(', position_);
    const std::size_t close = open == std::string::npos ? std::string::npos : text_.find(')', open + 1);
    if (close == std::string::npos) {
        ThrowWorldScriptParseError("unterminated If condition");
    }
    const std::string condition = text_.substr(open + 1, close - open - 1);
    position_ = close + 1;

    const std::vector<std::string_view> words = ConditionWords(condition);
    auto* payload = AllocatePayload<IfPayload>();
    payload->left = ResolveOperand(words.empty() ? std::string_view() : words[0]);
    // A single word is stored with no right operand and the And code. With an operator present,
    // words after the third are ignored.
    if (words.size() < 2) {
        payload->right = {kNoOperand, nullptr};
        payload->condition = kConditionAnd;
    } else {
        const ConditionWord* found = nullptr;
        for (const ConditionWord& entry : kConditions) {
            if (entry.word == words[1]) {
                found = &entry;
                break;
            }
        }
        if (found == nullptr) {
            ThrowWorldScriptParseError("unrecognized If operator in the world script: " + std::string(words[1]));
        }
        payload->condition = found->code;
        payload->right = ResolveOperand(words.size() > 2 ? words[2] : std::string_view());
    }
    // The If joins the enclosing list, so this has to happen before open_if_ points to it;
    // otherwise the If would be appended to its own branch. The branches are filled in later
    // through the same payload.
    AddCommand(kOpIf, payload);
    // Blocks are parsed and run by recursion: a hostile nesting depth is
    // refused here, while the stack still holds.
    if (if_depth_ >= object::kMaxScriptBlockDepth) {
        ThrowWorldScriptParseError("If nested too deeply at line " +
                                   std::to_string(object::ScriptLineAt(text_, position_)));
    }
    ++if_depth_;
    // The outer If is kept on the call stack and put back after the inner End, so that following
    // commands return to the outer branch.
    IfPayload* const outer = open_if_;
    open_if_ = payload;
    ParseCommandList(program_.list_kind);
    open_if_ = outer;
    --if_depth_;
}

// Returns false for an unknown word and consumes nothing more, so the words after it are tried as
// commands in their turn.
bool WorldScriptParser::ParseCommandKeyword(const std::string& token) {
    if (token == "Function") {
        ParseFunction();
    } else if (token == "Message") {
        // In a command list this word is a command; directly inside a state it opens a handler
        // instead.
        ParseMessage();
    } else if (token == "ChangeState") {
        ParseChangeState();
    } else if (token == "Add") {
        ParseArithmetic(kOpAdd);
    } else if (token == "Minus") {
        ParseArithmetic(kOpMinus);
    } else if (token == "Divide") {
        ParseArithmetic(kOpDivide);
    } else if (token == "Multiply") {
        ParseArithmetic(kOpMultiply);
    } else if (token == "Set") {
        ParseArithmetic(kOpSet);
    } else if (token == "PlaySound") {
        ParsePlaySound();
    } else if (token == "Create") {
        ParseCreate();
    } else if (token == "Path") {
        ParseLine(kOpPath);
    } else if (token == "Grass") {
        ParseLine(kOpGrass);
    } else if (token == "LoadScript") {
        // Area is the one keyword matched without regard to case, so "area" and "AREA" work too.
        ParseLoadScript();
    } else if (foundation::EqualsIgnoringAsciiCase(token, "Area")) {
        ParseArea();
    } else if (token == "BoatPoint") {
        ParseBoatPoint();
    } else if (token == "BoatEntry") {
        ParseBoatEnd(kOpBoatEntry);
    } else if (token == "BoatExit") {
        ParseBoatEnd(kOpBoatExit);
    } else if (token == "BoatEvent") {
        ParseBoatEvent();
    } else if (token == "CircuitPoint") {
        ParseCircuitPoint();
    } else if (token == "Disaster") {
        ParseDisaster();
    } else if (token == "Weather") {
        ParseWeather();
    } else if (token == "MoveCamera") {
        ParseMoveCamera();
    } else if (token == "ShowMenu") {
        ParseShowMenu();
    } else {
        return false;
    }
    return true;
}

// ---- the transaction ----

void CompileWorldScript(WorldScript& program, const char* text, std::size_t length,
                        const WorldScriptVocabulary& vocabulary, WorldScriptAllocator& allocator,
                        const WorldScriptBeerResolver& beers, WorldScriptGivenParts* given) {
    // A null text is read as empty, whatever length was passed with it.
    WorldScriptParser parser(program, std::string_view(text, text != nullptr ? length : 0), vocabulary, allocator,
                             beers, given);
    // The parser is a local object, so an exception from here undoes the partial compile before
    // the caller's handler runs.
    parser.Run();
}

}  // namespace tdm::world
