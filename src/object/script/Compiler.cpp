/*
 * Turns object-script text into an ObjectScript program by recursive descent. Compile reads State
 * blocks, a state reads its lists and message handlers, and a list reads commands up to its End,
 * with If and Switch re-entering the list reader. Reading moves position_ forward through text_
 * and stops at end_. A command is built as pending_, filled from the words that follow, then
 * linked by AppendPending into the list that slot_ or the open If or Switch selects. Names are
 * resolved through the vocabulary on the way, and memory comes from the caller's allocator.
 */
#include "object/script/Compiler.h"

#include <cstring>
#include <vector>

#include "foundation/NumberText.h"
#include "object/ScriptWords.h"
#include "object/script/Vocabulary.h"

namespace tdm::script_program {

namespace {

using object::ObjectScriptVocabulary;

float AtofFloat(const std::string& word) {
    return static_cast<float>(foundation::StrtodCLocale(word.c_str(), nullptr));
}

// Returns a NUL-terminated copy that takes text.size() + 1 bytes, so "abc" needs 4. The copy step
// is skipped for empty text because an empty view may hold a null data pointer, which memcpy must
// not be given.
char* CopyText(const ScriptAllocator& allocator, std::string_view text) {
    auto* copy = static_cast<char*>(allocator.allocate(text.size() + 1));
    if (!text.empty()) {
        std::memcpy(copy, text.data(), text.size());
    }
    copy[text.size()] = '\0';
    return copy;
}

// Value-initialises the block, so a payload can be freed before its parts are filled in. Blocks
// are later released without running a destructor, so T must not own anything that needs one.
template <typename T>
T* NewBlock(const ScriptAllocator& allocator) {
    void* block = allocator.allocate(sizeof(T));
    return new (block) T{};
}

// Puts the number in a block of its own. The kind tells a reader which type lies there: the two
// random kinds hold an int32_t, the number kind a float.
template <typename T>
ObjectScriptOperand NumberOperand(std::uint32_t kind, T value, const ScriptAllocator& allocator) {
    void* block = allocator.allocate(sizeof(T));
    std::memcpy(block, &value, sizeof(T));
    return {kind, block};
}

void FreeOperand(const ScriptAllocator& allocator, ObjectScriptOperand& operand) {
    if (operand.payload != nullptr) {
        allocator.release(operand.payload);
    }
    operand = ObjectScriptOperand{};
}

enum class ListSlot { kEntry, kExit, kUpdate, kReceipt, kSend };

// Serves one compilation. Program, vocabulary and allocator are held by reference and must outlive
// the parser, while the text is copied. The record being filled is states[state_count].
class ObjectScriptParser {
public:
    ObjectScriptParser(ObjectScript& program, std::string_view text, std::size_t end,
                       const ObjectScriptVocabulary& vocabulary, const ScriptAllocator& allocator)
        : program_(program), vocabulary_(vocabulary), allocator_(allocator), end_(end) {
        // Keeps one character after the body as lookahead, then adds a tail of blanks and a
        // terminator for the word reader to stop at. end_ stays the limit: with a body of 10
        // characters, text_ holds up to 11 plus the tail, and a word that consumes past 10 is
        // refused.
        text_.assign(text.substr(0, std::min(text.size(), end + 1)));
        text_ += "\n\n;";
    }

    // When parsing throws, a half-built command is not in the program yet, so it is freed here.
    // After a complete run pending_ is null.
    ~ObjectScriptParser() { FreeScriptCommands(allocator_, pending_); }

    void Compile() {
        for (;;) {
            SkipBlanksAndComments();
            if (position_ >= end_) {
                return;
            }
            const std::string word = ReadWord();
            if (word != "State") {
                ThrowObjectScriptParseError("unrecognized top-level command in the object script: " + word);
            }
            CompileState();
        }
    }

private:
    void SkipBlanksAndComments() {
        while (position_ < text_.size() && object::IsScriptBlank(text_[position_])) {
            ++position_;
        }
        position_ += object::SkipScriptComments(std::string_view(text_).substr(position_));
    }

    // The first check stops a read that starts at the end, the second a word that needed
    // characters beyond it. Callers can therefore loop until End without a limit test, since a
    // script that runs out throws.
    std::string ReadWord() {
        if (position_ >= end_) {
            ThrowObjectScriptParseError("script ends inside a command");
        }
        std::string word;
        const std::size_t consumed = object::NextScriptWord(std::string_view(text_).substr(position_), word);
        if (position_ + consumed > end_) {
            ThrowObjectScriptParseError("script ends inside a command");
        }
        position_ += consumed;
        return word;
    }

    // The characters from the next "(" up to the next ")", with ")" appended.
    std::string ReadGroup() {
        if (position_ >= end_) {
            ThrowObjectScriptParseError("script ends inside a command");
        }
        const std::size_t open = text_.find('(', position_);
        const std::size_t close = open == std::string::npos ? std::string::npos : text_.find(')', open);
        if (close == std::string::npos || close + 1 > end_) {
            ThrowObjectScriptParseError("script ends inside a command");
        }
        position_ = close + 1;
        return text_.substr(open, close - open + 1);
    }

    ObjectScriptOperand Operand(std::string_view word) { return ParseOperandWord(word, vocabulary_, allocator_); }

    void CompileState() {
        if (program_.state_count >= kMaxStates) {
            ThrowObjectScriptParseError("too many states");
        }
        const std::string name = ReadWord();
        const std::optional<std::uint32_t> id = vocabulary_.FindState(name);
        if (!id) {
            ThrowObjectScriptParseError("unrecognized state name: " + name);
        }
        ObjectScriptState& record = program_.states[program_.state_count];
        record.state = *id;
        for (;;) {
            const std::string word = ReadWord();
            if (word == "End") {
                // Counting the state only now keeps states[state_count] on this record while its
                // lists are compiled. After an error the record stays uncounted but may own
                // commands, which is why Destruct walks the whole array.
                ++program_.state_count;
                return;
            }
            if (word == "OnEntry") {
                CompileTopList(ListSlot::kEntry);
            } else if (word == "OnExit") {
                CompileTopList(ListSlot::kExit);
            } else if (word == "OnUpdate") {
                CompileTopList(ListSlot::kUpdate);
            } else if (word == "Message") {
                CompileHandler(record);
            } else {
                ThrowObjectScriptParseError("unrecognized command in a state: " + word);
            }
        }
    }

    // Inside a state the word Message opens a handler, while in a command list it builds a send
    // command. handlers[handler_count] is the open handler until its End raises the count.
    void CompileHandler(ObjectScriptState& record) {
        if (record.handler_count >= kMaxHandlers) {
            ThrowObjectScriptParseError("too many message handlers in one state");
        }
        const std::string name = ReadWord();
        const std::optional<std::uint32_t> code = vocabulary_.FindMessage(name);
        if (!code) {
            ThrowObjectScriptParseError("unrecognized message name: " + name);
        }
        record.handlers[record.handler_count].message = *code;
        for (;;) {
            const std::string word = ReadWord();
            if (word == "End") {
                ++record.handler_count;
                return;
            }
            if (word == "OnReceipt") {
                CompileTopList(ListSlot::kReceipt);
            } else if (word == "OnSend") {
                CompileTopList(ListSlot::kSend);
            } else {
                ThrowObjectScriptParseError("unrecognized command in a message handler: " + word);
            }
        }
    }

    void CompileTopList(ListSlot slot) {
        slot_ = slot;
        CompileList();
    }

    // Returns the address of the list head, so that appending to an empty list can write the first
    // command into the record. A list keyword repeated in one state continues the earlier list.
    ObjectScriptCommand** CurrentList() {
        if (program_.state_count >= kMaxStates) {
            ThrowObjectScriptParseError("too many states");
        }
        ObjectScriptState& record = program_.states[program_.state_count];
        switch (slot_) {
            case ListSlot::kEntry:
                return &record.on_entry;
            case ListSlot::kExit:
                return &record.on_exit;
            case ListSlot::kUpdate:
                return &record.on_update;
            case ListSlot::kReceipt:
            case ListSlot::kSend:
                if (record.handler_count >= kMaxHandlers) {
                    ThrowObjectScriptParseError("too many message handlers in one state");
                }
                return slot_ == ListSlot::kReceipt ? &record.handlers[record.handler_count].on_receipt
                                                   : &record.handlers[record.handler_count].on_send;
        }
        ThrowObjectScriptParseError("command added to a list that does not exist");
    }

    static void AppendTo(ObjectScriptCommand** list, ObjectScriptCommand* command) {
        while (*list != nullptr) {
            list = &(*list)->next;
        }
        *list = command;
    }

    // Appends the pending command where the open blocks say; it then belongs
    // to the program.
    void AppendPending() {
        ObjectScriptCommand* command = pending_;
        // With an If and a Switch both open, innermost_is_if_ decides which one receives the
        // command. For an If inside "Case 1:", commands in its body go to the If; once its End is
        // read, the next command goes to Case 1 again.
        if (open_switch_ != nullptr && !innermost_is_if_) {
            // A Case has no End, so commands belong to the last one added. Before the first Case
            // there is no list to use, and the throw leaves pending_ set for the destructor to
            // free.
            SwitchCase* last = open_switch_->cases;
            if (last == nullptr) {
                ThrowObjectScriptParseError("Switch without a Case");
            }
            while (last->next != nullptr) {
                last = last->next;
            }
            AppendTo(&last->commands, command);
        } else if (open_if_ != nullptr) {
            AppendTo(open_if_->else_flag ? &open_if_->else_list : &open_if_->then_list, command);
        } else {
            AppendTo(CurrentList(), command);
        }
        pending_ = nullptr;
    }

    // Kind and pending_ are set before the payload is allocated, so if that allocation throws, the
    // destructor finds a command with a null payload, which FreeScriptCommands accepts. The
    // returned pointer stays usable after the append, because appending changes links only.
    template <typename T>
    T* StartCommand(std::uint32_t kind) {
        auto* command = NewBlock<ObjectScriptCommand>(allocator_);
        command->kind = kind;
        pending_ = command;
        T* payload = NewBlock<T>(allocator_);
        command->payload = payload;
        return payload;
    }

    // Parses first and frees afterwards, so a word that throws leaves the slot with its former
    // payload, still owned by pending_. An option given twice, as in "FloatData 1 FloatData 2",
    // keeps the last value and releases the first.
    void SetOperand(ObjectScriptOperand& slot, const std::string& word) {
        ObjectScriptOperand operand = Operand(word);
        FreeOperand(allocator_, slot);
        slot = operand;
    }

    // Blocks are compiled, freed and run by recursion: a hostile nesting
    // depth is refused here, while the stack still holds.
    void EnterBlock(const char* block) {
        // If and Switch share this count. The test precedes the increment, so no more than
        // kMaxScriptBlockDepth blocks are open at once.
        if (depth_ >= object::kMaxScriptBlockDepth) {
            ThrowObjectScriptParseError(std::string(block) + " nested too deeply at line " +
                                        std::to_string(object::ScriptLineAt(text_, position_)));
        }
        ++depth_;
    }

    // Consumes the End that closes the list, so the caller resumes behind the block. If and Switch
    // come back here through CompileCommand, and their End finishes the inner call only.
    void CompileList() {
        for (;;) {
            const std::string word = ReadWord();
            if (word == "End") {
                return;
            }
            CompileCommand(word);
        }
    }

    void CompileCommand(const std::string& word) {
        if (word == "Function") {
            const std::string name = ReadWord();
            const std::optional<std::uint32_t> id = vocabulary_.FindFunction(name);
            if (!id) {
                ThrowObjectScriptParseError("unrecognized function in the object script: " + name);
            }
            *StartCommand<std::uint32_t>(kFunction) = *id;
            ReadWord();
            AppendPending();
        } else if (word == "Message") {
            CompileMessage();
        } else if (word == "ChangeState") {
            auto* change = StartCommand<ChangeStateCommand>(kChangeState);
            // An unknown state name becomes 0 here instead of an error, unlike the name after
            // State.
            change->state = vocabulary_.FindState(ReadWord()).value_or(0);
            const std::string option = ReadWord();
            // Without Time, the word just read is already the terminator. With it, the terminator
            // follows the number and takes one more read.
            if (option == "Time") {
                change->time = AtofFloat(ReadWord());
                ReadWord();
            } else if (option != ";") {
                ThrowObjectScriptParseError("unrecognized ChangeState option: " + option);
            }
            AppendPending();
        } else if (word == "PlayAnimation") {
            CompileAnimation();
        } else if (word == "If") {
            CompileIf();
        } else if (word == "Switch") {
            CompileSwitch();
        } else if (word == "Case") {
            CompileCase();
        } else if (word == "Else") {
            if (open_if_ == nullptr) {
                ThrowObjectScriptParseError("Else without If");
            }
            // Else opens no block of its own: it sets the flag of the open If, and from then on
            // AppendPending fills else_list. A single End closes both branches.
            open_if_->else_flag = true;
        } else if (word == "Add" || word == "Minus" || word == "Divide" || word == "Multiply" || word == "Set") {
            const std::uint32_t kind = word == "Add"      ? kAdd
                                       : word == "Minus"  ? kMinus
                                       : word == "Divide" ? kDivide
                                       : word == "Multiply" ? kMultiply
                                                            : kSet;
            auto* arithmetic = StartCommand<ArithmeticCommand>(kind);
            SetOperand(arithmetic->target, ReadWord());
            SetOperand(arithmetic->source, ReadWord());
            ReadWord();
            AppendPending();
        } else if (word == "PlaySound") {
            auto* sound = StartCommand<PlaySoundCommand>(kPlaySound);
            sound->name = CopyText(allocator_, ReadWord());
            ReadWord();
            AppendPending();
        } else {
            ThrowObjectScriptParseError("unrecognized command: " + word);
        }
    }

    void CompileMessage() {
        const std::string name = ReadWord();
        const std::optional<std::uint32_t> code = vocabulary_.FindMessage(name);
        if (!code) {
            ThrowObjectScriptParseError("unrecognized message for SendMessage: " + name);
        }
        auto* message = StartCommand<MessageCommand>(kMessage);
        message->message = *code;
        // Receiver, data and flags are required and positional, so they are read before the option
        // loop. The options after them may come in any order up to the semicolon.
        SetOperand(message->receiver, ReadWord());
        SetOperand(message->data, ReadWord());
        SetOperand(message->flags, ReadWord());
        for (;;) {
            const std::string option = ReadWord();
            if (option == ";") {
                break;
            }
            if (option == "Time") {
                message->time = AtofFloat(ReadWord());
            } else if (option == "MaxTime") {
                message->max_time = AtofFloat(ReadWord());
            } else if (option == "FloatData") {
                SetOperand(message->float_data, ReadWord());
            } else if (option == "State") {
                SetOperand(message->state, ReadWord());
            } else if (option == "SendFrom") {
                SetOperand(message->send_from, ReadWord());
            } else {
                ThrowObjectScriptParseError("unrecognized command after a message: " + option);
            }
        }
        AppendPending();
    }

    void CompileAnimation() {
        auto* animation = StartCommand<PlayAnimationCommand>(kPlayAnimation);
        animation->name = CopyText(allocator_, ReadWord());
        for (;;) {
            const std::string option = ReadWord();
            if (option == ";") {
                break;
            }
            if (option == "Finish") {
                char* finish = CopyText(allocator_, ReadWord());
                if (animation->finish != nullptr) {
                    allocator_.release(animation->finish);
                }
                animation->finish = finish;
            } else if (option == "NotLooped") {
                animation->not_looped = 1;
            } else if (option == "ExitState") {
                // The name is consumed even when it is unknown, and the field then keeps the value
                // it has. EndMessage works the same way.
                if (const auto state = vocabulary_.FindState(ReadWord())) {
                    animation->exit_state = *state;
                }
            } else if (option == "MaxTime") {
                animation->max_time = AtofFloat(ReadWord());
            } else if (option == "EndMessage") {
                if (const auto message = vocabulary_.FindMessage(ReadWord())) {
                    animation->end_message = *message;
                }
            } else if (option == "Reverse") {
                animation->reverse = 1;
            } else {
                ThrowObjectScriptParseError("unrecognized animation command: " + option);
            }
        }
        AppendPending();
    }

    // From `at` in the group: skips spaces and returns the text up to the next
    // space or ")".
    static std::string GroupPart(const std::string& group, std::size_t& at) {
        while (at < group.size() && group[at] == ' ') {
            ++at;
        }
        const std::size_t start = at;
        while (at < group.size() && group[at] != ' ' && group[at] != ')') {
            ++at;
        }
        return group.substr(start, at - start);
    }

    void CompileIf() {
        const std::string group = ReadGroup();
        auto* condition = StartCommand<IfCommand>(kIf);
        // Index 1 skips the opening bracket. In "(A > 5)" the left part is A and moves the index
        // to 2, the operator starts at 3, the space behind it is at 4, and the right part is 5.
        std::size_t at = 1;
        SetOperand(condition->left, GroupPart(group, at));
        while (at < group.size() && group[at] == ' ') {
            ++at;
        }
        // A lone value such as "(A)" ends here: it gets an absent right operand and kAnd, so both
        // fields are set in this form too.
        if (at < group.size() && group[at] == ')') {
            condition->right = ObjectScriptOperand{kAbsentOperand, nullptr};
            condition->op = kAnd;
        } else {
            // The operator ends at a space, so "(A > 5)" is accepted and "(A >5)" throws.
            const std::size_t space = group.find(' ', at);
            if (space == std::string::npos) {
                ThrowObjectScriptParseError("unrecognized If operator: " + group.substr(at));
            }
            condition->op = ParseIfOperator(std::string_view(group).substr(at, space - at));
            at = space;
            const std::string right = GroupPart(group, at);
            // A quoted right side is taken as text before the vocabulary is asked, whereas
            // ParseOperandWord asks the vocabulary first. The first and last characters are
            // dropped, so the four characters "ab" store ab, and a lone quote mark stores an empty
            // text.
            if (!right.empty() && right.front() == '"') {
                const std::string_view inner =
                    right.size() < 2 ? std::string_view() : std::string_view(right).substr(1, right.size() - 2);
                condition->right = {kTextOperand, CopyText(allocator_, inner)};
            } else {
                SetOperand(condition->right, right);
            }
        }
        // Linked before the block state changes, while the parent list is still selected; with
        // open_if_ already set, the If would land in its own then list. It also frees pending_ for
        // the commands of the body.
        AppendPending();
        IfCommand* previous_if = open_if_;
        const bool previous_innermost = innermost_is_if_;
        open_if_ = condition;
        innermost_is_if_ = true;
        EnterBlock("If");
        CompileList();
        --depth_;
        innermost_is_if_ = previous_innermost;
        open_if_ = previous_if;
    }

    void CompileSwitch() {
        const std::string group = ReadGroup();
        auto* choice = StartCommand<SwitchCommand>(kSwitch);
        std::size_t at = 1;
        SetOperand(choice->value, GroupPart(group, at));
        // The Switch joins its parent list before it becomes the open one. open_if_ is left alone,
        // so innermost_is_if_ must turn false for the commands that follow to reach the cases.
        AppendPending();
        SwitchCommand* previous_switch = open_switch_;
        const bool previous_innermost = innermost_is_if_;
        open_switch_ = choice;
        innermost_is_if_ = false;
        EnterBlock("Switch");
        CompileList();
        --depth_;
        innermost_is_if_ = previous_innermost;
        open_switch_ = previous_switch;
    }

    void CompileCase() {
        const std::string word = ReadWord();
        const std::size_t colon = word.find(':');
        if (colon == std::string::npos) {
            ThrowObjectScriptParseError("Case without ':' in " + word);
        }
        if (open_switch_ == nullptr) {
            ThrowObjectScriptParseError("Case outside a Switch");
        }
        // The checks stand before this line because the operand has no owner until the new case
        // takes it. The case goes to the tail, which keeps the script's order and makes it the
        // target of the next commands.
        const ObjectScriptOperand value = Operand(std::string_view(word).substr(0, colon));
        auto* entry = NewBlock<SwitchCase>(allocator_);
        entry->value = value;
        SwitchCase** last = &open_switch_->cases;
        while (*last != nullptr) {
            last = &(*last)->next;
        }
        *last = entry;
    }

    ObjectScript& program_;
    const ObjectScriptVocabulary& vocabulary_;
    const ScriptAllocator& allocator_;
    std::string text_;
    std::size_t end_;
    std::size_t position_ = 0;
    ListSlot slot_ = ListSlot::kEntry;
    // The nearest open If, kept even while a Switch inside it is open. open_switch_ works the same
    // way, and innermost_is_if_ tells which of the two is nearer.
    IfCommand* open_if_ = nullptr;
    SwitchCommand* open_switch_ = nullptr;
    bool innermost_is_if_ = false;
    int depth_ = 0;  // open If and Switch blocks
    ObjectScriptCommand* pending_ = nullptr;  // built but not yet appended; freed on an error
};

}  // namespace

void ThrowObjectScriptParseError(const std::string& text) { throw ParseError(text); }

IfOperator ParseIfOperator(std::string_view word) {
    if (word == "&&") return kAnd;
    if (word == "||") return kOr;
    if (word == ">") return kGreater;
    if (word == "<") return kLess;
    if (word == "==") return kEqual;
    if (word == "<=" || word == "=<") return kLessOrEqual;
    if (word == ">=" || word == "=>") return kGreaterOrEqual;
    if (word == "!=") return kNotEqual;
    ThrowObjectScriptParseError("unrecognized If operator: " + std::string(word));
}

// The vocabulary comes first, so a known value name wins over the forms below, even one that
// starts with a digit or with Random. Such a value is a kind without payload, while the other
// forms return an allocated payload that the caller must take over.
ObjectScriptOperand ParseOperandWord(std::string_view word, const ObjectScriptVocabulary& vocabulary,
                                     const ScriptAllocator& allocator) {
    if (const std::optional<std::uint32_t> value = vocabulary.FindValue(word)) {
        return {*value, nullptr};
    }
    if (word.starts_with('"')) {
        const std::string_view inner = word.size() < 2 ? std::string_view() : word.substr(1, word.size() - 2);
        return {kTextOperand, CopyText(allocator, inner)};
    }
    if (word.starts_with("RandDWORD")) {
        return NumberOperand<std::int32_t>(kRandDwordOperand, foundation::ParseClampedInt(word.substr(9)),
                                           allocator);
    }
    if (word.starts_with("Random")) {
        return NumberOperand<std::int32_t>(kRandomOperand, foundation::ParseClampedInt(word.substr(6)),
                                           allocator);
    }
    if (word.starts_with("STATE_")) {
        const std::optional<std::uint32_t> state = vocabulary.FindState(word);
        if (!state) {
            ThrowObjectScriptParseError("unrecognized state name: " + std::string(word));
        }
        // A state name becomes the same kind of operand as a literal number: id 12 is stored as
        // 12.0.
        return NumberOperand<float>(kNumberOperand, static_cast<float>(*state), allocator);
    }
    // Only a digit or a minus sign opens a number, so ".5" and "+5" reach the error below unless
    // the vocabulary knows them. The view need not be NUL-terminated, hence the string copy for
    // AtofFloat.
    if (!word.empty() && ((word.front() >= '0' && word.front() <= '9') || word.front() == '-')) {
        const std::string copy(word);
        return NumberOperand<float>(kNumberOperand, AtofFloat(copy), allocator);
    }
    ThrowObjectScriptParseError("unrecognized name in the object script: " + std::string(word));
}

void CompileObjectScript(ObjectScript& program, std::string_view text, std::size_t end,
                         const ObjectScriptVocabulary& vocabulary, const ScriptAllocator& allocator) {
    // Stored before parsing, so that after a ParseError Destruct releases the partial program with
    // the allocator that made it.
    program.allocator = allocator;
    ObjectScriptParser parser(program, text, end, vocabulary, allocator);
    parser.Compile();
}

}  // namespace tdm::script_program
