// The state of one world-script compile, shared by the language's block
// structure (WorldScriptParser.cpp) and its command keywords
// (WorldScriptCommands.cpp). Only CompileWorldScript creates one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "world/script/WorldScriptCompiler.h"
#include "world/script/WorldScriptVocabulary.h"

namespace tdm::world {

class WorldScriptParser {
public:
    WorldScriptParser(WorldScript& program, std::string_view text, const WorldScriptVocabulary& vocabulary,
                      WorldScriptAllocator& allocator, const WorldScriptBeerResolver& beers,
                      WorldScriptGivenParts* given);
    // Undoes the compile unless it finished: links back, the snapshot back
    // into the program, every block freed from the last to the first.
    ~WorldScriptParser();
    WorldScriptParser(const WorldScriptParser&) = delete;
    WorldScriptParser& operator=(const WorldScriptParser&) = delete;

    // Parses the whole text; on success the blocks belong to the program.
    void Run();

    // Tokens: the next word ("script ends inside a command" at the end), one
    // word discarded, words read as atoi and atof read them.
    std::string NextToken();
    void SkipToken();
    std::int32_t ReadInt();
    float ReadFloat();
    static std::int32_t IntOf(std::string_view token);
    static float FloatOf(std::string_view token);

    WorldScriptOperand ResolveOperand(std::string_view token);

    // A zero-filled block of `size` bytes recorded for the rollback; throws
    // std::bad_alloc when the allocator has none.
    void* Allocate(std::size_t size);
    template <typename T>
    T* AllocatePayload() {
        return new (Allocate(sizeof(T))) T{};
    }
    char* CopyText(std::string_view token);
    // Replaces a text field; a copy made during this compile is freed first.
    void SetText(char*& field, std::string_view token);
    // Appends a node to the open If's branch or to the current list.
    void AddCommand(std::int32_t opcode, void* payload);
    // Records option bits of a BoatEvent, Disaster or Weather payload.
    void AddGivenParts(const void* payload, std::uint32_t bits) { own_given_[payload] |= bits; }

    const WorldScriptVocabulary& Vocabulary() const { return vocabulary_; }
    const WorldScriptBeerResolver& Beers() const { return beers_; }
    std::size_t TextLength() const { return text_.size(); }

    // Command keywords (WorldScriptCommands.cpp); each reads its arguments
    // after the keyword and appends one node.
    void ParseFunction();
    void ParseMessage();
    void ParseChangeState();
    void ParseArithmetic(std::int32_t opcode);
    void ParsePlaySound();
    void ParseCreate();
    void ParseLine(std::int32_t opcode);
    void ParseLoadScript();
    void ParseArea();
    void ParseBoatPoint();
    void ParseBoatEnd(std::int32_t opcode);
    void ParseBoatEvent();
    void ParseCircuitPoint();
    void ParseDisaster();
    void ParseWeather();
    void ParseMoveCamera();
    void ParseShowMenu();

private:
    // The next word, or false at the end of the text.
    bool ReadToken(std::string& token);
    void ParseState();
    void ParseMessageHandler();
    void ParseCommandList(std::int32_t kind);
    void ParseIf();
    // Runs the command keyword `token`; false when it is none.
    bool ParseCommandKeyword(const std::string& token);
    void Append(WorldScriptCommand** head, WorldScriptCommand* node);
    void Rollback() noexcept;

    struct Snapshot {
        std::array<WorldScriptState, kWorldScriptStateLimit> states;
        std::int32_t state_count;
        std::array<std::string, kWorldScriptStateLimit> names;
        std::int32_t list_kind;
        std::int32_t current_state;
    };

    WorldScript& program_;
    Snapshot snapshot_;
    std::string text_;
    const WorldScriptVocabulary& vocabulary_;
    WorldScriptAllocator& allocator_;
    const WorldScriptBeerResolver& beers_;
    WorldScriptGivenParts* caller_given_;
    WorldScriptGivenParts own_given_;
    std::size_t position_ = 0;
    bool done_ = false;
    IfPayload* open_if_ = nullptr;
    int if_depth_ = 0;  // open If blocks
    std::vector<void*> blocks_;
    std::vector<std::pair<WorldScriptCommand**, WorldScriptCommand*>> undo_;
    // The last link of each list appended to, keyed by the list's head, so
    // that an append never walks the list again.
    std::unordered_map<WorldScriptCommand**, WorldScriptCommand**> tails_;
};

}  // namespace tdm::world
