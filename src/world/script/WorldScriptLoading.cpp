/*
 * Connects script files on disk to the compiler. Start-up reads the vocabulary into one
 * process-wide record; each load then copies that record, completes it with the current catalogue
 * and compiles the script text into a program. LoadVocabulary has to run before Load, which ends
 * in a fatal error while the record is not marked loaded. It also registers the host loader, the
 * object through which programs are made, loaded and freed.
 */
#include "world/script/WorldScriptLoading.h"

#include <atomic>
#include <cstdlib>
#include <exception>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/FileRead.h"
#include "foundation/Log.h"
#include "object/script/ScriptFiles.h"
#include "object/script/ScriptServices.h"
#include "world/script/WorldScriptCompiler.h"
#include "world/script/WorldScriptCounters.h"

namespace tdm::world {

namespace {

foundation::Counter g_construct(kCounterScriptConstruct);
foundation::Counter g_destruct(kCounterScriptDestruct);
foundation::Counter g_load(kCounterScriptLoad);

LoadedWorldScriptVocabulary& Record() {
    static LoadedWorldScriptVocabulary record;
    return record;
}

std::atomic<std::uint32_t> g_loaded{0};
std::atomic<std::uint32_t> g_length{0};

class HeapAllocator final : public WorldScriptAllocator {
public:
    // A request for zero bytes becomes one byte, because calloc may return null for size zero and
    // the parser takes null to mean out of memory.
    void* Allocate(std::size_t size) override { return std::calloc(1, size != 0 ? size : 1); }
    void Free(void* block) override { std::free(block); }
};

// The world-script host's way to make, load and free programs.
class HostLoader final : public object::WorldScriptLoader {
public:
    WorldScript* Construct() override {
        auto* program = new WorldScript{};
        // Construct returns its own argument, so the pointer handed out is the one from new and
        // can be given to delete in Destruct.
        return &WorldScript::Construct(*program);
    }
    void Destruct(WorldScript* program) override {
        // The program's blocks have to be released while the program still exists, so this comes
        // before the delete.
        WorldScript::Destruct(*program);
        delete program;
    }
    std::uint32_t Load(WorldScript* program, const char* reference) override {
        return WorldScript::Load(*program, reference);
    }
};

HostLoader g_host_loader;

}  // namespace

WorldScriptAllocator& HeapWorldScriptAllocator() {
    static HeapAllocator allocator;
    return allocator;
}

const LoadedWorldScriptVocabulary& LoadedWorldVocabulary() { return Record(); }

WorldScript& WorldScript::Construct(WorldScript& program) {
    g_construct.Bump();
    ResetWorldScriptProgram(program);
    // This block belongs to the game context and not to the program, so constructing a second
    // program also clears what the first one left there.
    game::GameContext::Get().worldScriptBlock.fill(0);
    return program;
}

void WorldScript::Destruct(WorldScript& program) {
    g_destruct.Bump();
    // Load compiles with this same allocator; blocks obtained from calloc have to go back through
    // its free.
    FreeWorldScriptProgram(program, HeapWorldScriptAllocator());
}

bool WorldScript::LoadVocabulary(const std::filesystem::path& game_directory) {
    LoadedWorldScriptVocabulary& record = Record();
    record.script_root = game_directory / foundation::ActivePackRoot();
    const std::filesystem::path path =
        foundation::ResolvePackPath(record.script_root, "scripts/world_vocabulary.json");
    // A file that cannot be opened reads as empty, which is not JSON.
    const std::string text = foundation::ReadTextFile(path).value_or(std::string());
    record.loaded = ReadWorldScriptVocabulary(text, record.vocabulary, record.error);
    foundation::LogPrint("world script parser: vocabulary %s (%s)", record.loaded ? "loaded" : "unavailable",
                         record.error.c_str());
    // A failed vocabulary read does not stop start-up: the loader is registered and true returned
    // either way, and the failure surfaces at the first Load.
    object::SetWorldScriptLoader(&g_host_loader);
    return true;
}

bool ReadAndCompileWorldScript(WorldScript& program, const char* reference, WorldScriptAllocator& allocator,
                               std::uint32_t& length, std::string& error) {
    const LoadedWorldScriptVocabulary& record = Record();
    std::string text;
    if (!object::ReadScriptText(record.script_root, reference != nullptr ? reference : "", object::kWorldScriptKind,
                                text, error)) {
        return false;
    }
    // Set before compiling, so the caller has the length even when the compile fails; when the
    // read fails it stays untouched.
    length = static_cast<std::uint32_t>(text.size());
    try {
        // Working on a copy keeps the record as start-up left it; otherwise the beers and slots of
        // each load would pile up in it.
        WorldScriptVocabulary working = record.vocabulary;
        WorldScriptBeerResolver beers;
        if (const content::WorldParams* params = content::WorldParams::Get()) {
            // Both bounds apply: with 8 entries and a beer_count of 5, only the first five become
            // names.
            for (std::size_t i = 0; i < params->beers.size() && i < static_cast<std::size_t>(params->beer_count); ++i) {
                working.beers.push_back({params->beers[i].id, params->beers[i].key});
            }
            for (const content::DesireSlot& slot : params->desire_slots) {
                if (!slot.script_name.empty()) {
                    working.desire_slots.push_back({slot.id, slot.script_name});
                }
            }
            beers = [params](const char* name) { return params->GetBeerId(name); };
        }
        CompileWorldScript(program, text.data(), text.size(), working, allocator, beers, nullptr);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    // A game starts in this state; a program without it could never run.
    for (std::int32_t i = 0; i < program.state_count && i < kWorldScriptStateLimit; ++i) {
        if (program.names[static_cast<std::size_t>(i)] == kWorldStartupState) {
            return true;
        }
    }
    // The compile has already committed here, so this failure leaves the new states in the
    // program, unlike a parse error, which is rolled back.
    error = std::string("the world script has no state ") + kWorldStartupState;
    return false;
}

std::uint32_t WorldScript::Load(WorldScript& program, const char* reference) {
    const LoadedWorldScriptVocabulary& record = Record();
    if (!record.loaded) {
        foundation::FatalError("Cannot load scripts/world_vocabulary.json (%s). Import the game data again",
                               record.error.c_str());
    }
    g_load.Bump();
    std::uint32_t length = 0;
    std::string error;
    if (!ReadAndCompileWorldScript(program, reference, HeapWorldScriptAllocator(), length, error)) {
        foundation::FatalError("%s (%s)", error.c_str(), reference != nullptr ? reference : "");
    }
    g_length.exchange(length);
    g_loaded.exchange(1);
    return length;
}

bool WorldScript::LastLoadResult(std::uint32_t& length) {
    // Before the first completed load this gives length 0 and returns false.
    length = g_length.load();
    return g_loaded.load() != 0;
}

}  // namespace tdm::world
