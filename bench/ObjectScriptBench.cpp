// Compiling the largest fixture script the compiler accepts (alone, and
// beside a split of its text into words), and one update of 1,500 scripted
// objects running the fixture guest script.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CompareWithReference.h"

#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/script/Compiler.h"
#include "object/script/ObjectScript.h"
#include "object/script/ScriptFiles.h"
#include "object/script/Vocabulary.h"

namespace {

using namespace tdm;
using script_program::ObjectScript;

// The fixture folder comes from a macro set by the build, so the benchmarks do not depend on the
// directory they are started from.
const std::filesystem::path kPack = std::filesystem::path(TDM_OBJECT_SCRIPT_FIXTURE_DIR) / "packs/base";

const object::ObjectScriptVocabulary& Vocabulary() {
    // The initialiser of this static reads the vocabulary file on the first call only. Later calls
    // go straight to the shared record, so the cost of loading falls outside the timed loops,
    // which fetch the vocabulary beforehand.
    static const bool loaded = ObjectScript::ReadVocabularyFile(kPack / "scripts/object_vocabulary.json");
    (void)loaded;
    return object::ObjectScriptVocabularyRecord().vocabulary;
}

// The body compiled into a fresh program, false when the compiler refuses it.
bool Compiles(const std::string& body) {
    // The compiler gets this longer text together with the length of the body alone. For a body of
    // 10 characters it is passed 11 and told 10, so the final period lies just past the stated
    // end.
    const std::string text = body + ".";
    auto program = std::make_unique<ObjectScript>();
    ObjectScript::Construct(*program);
    bool compiled = true;
    // Only a ParseError counts as a refusal. Any other exception leaves this function and ends the
    // search for the largest script.
    try {
        script_program::CompileObjectScript(*program, text, body.size(), Vocabulary(),
                                            script_program::HeapScriptAllocator());
    } catch (const script_program::ParseError&) {
        compiled = false;
    }
    // Reached after success and after a refusal, so a program that was only partly built is
    // destructed too.
    ObjectScript::Destruct(*program);
    return compiled;
}

// The largest fixture script the compiler accepts (the fixtures also hold
// scripts it refuses, such as a hostile nesting depth).
std::string LargestBody() {
    // Stays empty when no script is accepted.
    std::string largest;
    for (const auto& entry : std::filesystem::directory_iterator(kPack / "scripts/object")) {
        std::string text;
        std::string error;
        // The tests run from cheap to costly: a file is compiled only if it is longer than the
        // best so far. With sizes 300, 200 and 500 in that order, just the first and third are
        // compiled. On equal length the one found first stays.
        if (object::CheckScriptFile(entry.path(), object::kObjectScriptKind, text, error) &&
            text.size() > largest.size() && Compiles(text)) {
            largest = text;
        }
    }
    return largest;
}

// An object that keeps its variables in a small table and sends nothing anywhere.
class BenchObject : public object::Base {
public:
    BenchObject() : Base("Bench") {}
    // Variables 0 to 63 come from the table and higher ones from Base. SetValue differs: it drops
    // writes to higher variables instead of passing them on.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override {
        return variable < 64 ? values[variable] : Base::GetValue(variable, operand);
    }
    void SetValue(std::uint32_t variable, object::ScriptOperand, std::uint32_t tag, std::uint32_t payload) override {
        if (variable < 64) {
            values[variable] = object::ScriptValue::Make(tag, payload);
        }
    }
    // Messages end here, so running the script needs no message handler and its cost is left out
    // of the figure.
    void SendMessage(object::Message) override {}
    void SendMessageDelayed(object::Message, float) override {}
    object::ScriptValue values[64] = {};
};

// The compile beside the least any reader of the text does: splitting it
// into its words (std::istringstream into one std::string a word).
void BM_CompileLargestFixtureBesideWordSplit(benchmark::State& state) {
    // Finding the script compiles several candidates, so it is done before the comparison starts.
    const std::string body = LargestBody();
    const std::string text = body + ".";
    const auto& vocabulary = Vocabulary();
    CompareWithReference(
        state,
        [&] {
            auto program = std::make_unique<ObjectScript>();
            ObjectScript::Construct(*program);
            script_program::CompileObjectScript(*program, text, body.size(), vocabulary,
                                                script_program::HeapScriptAllocator());
            // Copied before Destruct, because the count belongs to the program. Returning it gives
            // the compile a result that the comparison can use.
            const std::uint32_t states = program->state_count;
            ObjectScript::Destruct(*program);
            return states;
        },
        [&] {
            // Works on the body without the added period. Both this stream and the program on the
            // other side are built and freed inside their own timing.
            std::istringstream words(body);
            std::string word;
            std::size_t count = 0;
            while (words >> word) {
                ++count;
            }
            return count;
        },
        5.0, "compiling the largest accepted fixture (a program built and freed) within 5x splitting it into words");
    state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_CompileLargestFixtureBesideWordSplit);

void BM_CompileLargestFixture(benchmark::State& state) {
    const std::string body = LargestBody();
    const std::string text = body + ".";
    const auto& vocabulary = Vocabulary();
    for (auto _ : state) {
        auto program = std::make_unique<ObjectScript>();
        ObjectScript::Construct(*program);
        script_program::CompileObjectScript(*program, text, body.size(), vocabulary,
                                            script_program::HeapScriptAllocator());
        // Keeps the compiler from dropping the work as unused. It must come before Destruct, while
        // the program is still whole.
        benchmark::DoNotOptimize(program->state_count);
        ObjectScript::Destruct(*program);
    }
    // Counts the script's own characters, without the added period, so the report gives a compile
    // speed in bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_CompileLargestFixture);

// One compiled program serves all 1,500 objects. What differs between them, the state and the
// variable table, lives in each object, so the program is compiled once outside the loop.
void BM_RunOnUpdate1500(benchmark::State& state) {
    std::string body;
    std::string error;
    object::CheckScriptFile(kPack / "scripts/object/guestlogic.obs", object::kObjectScriptKind, body, error);
    const std::string text = body + ".";
    auto program = std::make_unique<ObjectScript>();
    ObjectScript::Construct(*program);
    script_program::CompileObjectScript(*program, text, body.size(), Vocabulary(),
                                        script_program::HeapScriptAllocator());
    std::vector<std::unique_ptr<BenchObject>> objects;
    for (int i = 0; i < 1500; ++i) {
        objects.push_back(std::make_unique<BenchObject>());
        objects.back()->id = i;
        // Alternates between states 1 and 2, so both states' update code is run in each round at
        // the start.
        objects.back()->state = 1 + static_cast<std::uint32_t>(i % 2);
    }
    foundation::GameSrand(1);
    for (auto _ : state) {
        for (auto& object : objects) {
            // The state is read from the object again in every round, so a state changed during
            // one update decides what runs in the next.
            ObjectScript::RunOnUpdate(*program, *object, object->state);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * objects.size()));
    // Only after the last round, since each update runs from this program.
    ObjectScript::Destruct(*program);
}
BENCHMARK(BM_RunOnUpdate1500);

}  // namespace
