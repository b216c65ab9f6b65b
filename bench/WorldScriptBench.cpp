// Compiling the fixture's 300 KB world script (ten states with long entry
// lists written in many OnEntry blocks); the target is under 50 ms a compile.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/FileRead.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptCompiler.h"
#include "world/script/WorldScriptVocabulary.h"

namespace {

using namespace tdm;

const std::filesystem::path kFixtures = TDM_WORLD_SCRIPT_FIXTURE_DIR;

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid and later compiles do not pay for reading the file. An unreadable file becomes empty text,
// and a failed read of the vocabulary throws.
const world::WorldScriptVocabulary& Vocabulary() {
    static const world::WorldScriptVocabulary vocabulary = [] {
        world::WorldScriptVocabulary out;
        std::string error;
        const std::string text = foundation::ReadTextFile(kFixtures / "vocab/good.json").value_or("");
        if (!world::ReadWorldScriptVocabulary(text, out, error)) {
            throw std::runtime_error("vocabulary: " + error);
        }
        // Beers and desire slots are filled in by hand after the file is read. The slot numbers
        // have gaps (0, 2, 7, 25), so they are not positions in the list.
        out.beers = {{0, "Lager"}, {1, "Stout"}, {2, "Cider"}};
        out.desire_slots = {{0, "SunWord"}, {2, "SwimWord"}, {7, "ShadeWord"}, {25, "LastWord"}};
        return out;
    }();
    return vocabulary;
}

void BM_CompileLargeWorldScript(benchmark::State& state) {
    const std::string text = foundation::ReadTextFile(kFixtures / "large.wsc").value_or("");
    // A missing file reads as empty text, so this one size check catches it as well as a file cut
    // short.
    if (text.size() < 290000) {
        state.SkipWithError("large.wsc missing");
        return;
    }
    const world::WorldScriptBeerResolver beers = [](const char* name) {
        return world::FindVocabularyName(Vocabulary().beers, name, true);
    };
    world::WorldScriptAllocator& allocator = world::HeapWorldScriptAllocator();
    world::WorldScript program;
    world::ResetWorldScriptProgram(program);
    for (auto _ : state) {
        world::CompileWorldScript(program, text.data(), text.size(), Vocabulary(), allocator, beers, nullptr);
        state.PauseTiming();
        // Each compile starts from a cleared program, and the clearing is kept out of the measured
        // time.
        world::ClearWorldScriptProgram(program, allocator);
        state.ResumeTiming();
    }
    // Reports throughput as well: 20 iterations over 300,000 bytes count as 6,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CompileLargeWorldScript)->Unit(benchmark::kMillisecond);

}  // namespace
