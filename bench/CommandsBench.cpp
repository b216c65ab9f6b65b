// The command text form beside nlohmann::json in the same run: the 20,000
// random commands of the codec fixture (tests/fixtures/command_codec.py,
// written into the build tree) parsed from their lines and written back, and
// the same commands as JSON objects (a "kind" member and one member per field)
// parsed from their JSON texts and dumped. Items are commands.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/commands/CommandFixture.h"
#include "context/commands/CommandKinds.h"
#include "context/commands/CommandText.h"

namespace {

using tdm::game::GameCommand;

// The same commands in four forms, filled in step, so one index names one command in all four
// vectors. When the fixture cannot be read, the vectors stay empty and error says why.
struct Corpus {
    std::vector<GameCommand> commands;
    std::vector<std::string> lines;
    std::vector<nlohmann::json> objects;
    std::vector<std::string> json_texts;
    std::string error;
};

// Builds the object from the command's own field list, so a new kind of command needs no change
// here. The fields share one level with "kind", so a field of that name would overwrite it.
// nlohmann::json sorts its keys by default, so the dumped order is not the field order.
nlohmann::json ToJson(const GameCommand& command) {
    nlohmann::json object = nlohmann::json::object();
    object["kind"] = tdm::game::CommandName(command);
    std::visit(
        [&](const auto& record) {
            tdm::game::ForEachField(record, [&](std::string_view name, const auto& value) {
                using Value = std::remove_cvref_t<decltype(value)>;
                // An object id is a struct, so its bits are stored as a plain number; other field
                // types go through the library's own conversions.
                if constexpr (std::is_same_v<Value, tdm::game::CommandObjectId>) {
                    object[std::string(name)] = value.bits;
                } else {
                    object[std::string(name)] = value;
                }
            });
        },
        command);
    return object;
}

// Compact output without ASCII escaping. The replace handler matters for text fields that are not
// valid UTF-8: the default handler would throw, while this one writes the replacement character.
std::string Dump(const nlohmann::json& object) {
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Built once, on the first call, and shared by all the benchmarks here. OverCorpus calls it ahead
// of its timed loop, so reading the fixture is in no figure.
const Corpus& TheCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        std::vector<tdm::test::FixtureCommand> entries;
        // OverCorpus notices a failure only by a non-empty error, so the reader has to fill it
        // whenever it returns false.
        if (!tdm::test::ReadFixtureCommands(std::string(TDM_COMMANDS_BENCH_DIR) + "/random.txt", entries, c.error)) {
            return c;
        }
        for (auto& entry : entries) {
            // The JSON forms must be made first, because the last two steps move the text and the
            // command out of the entry.
            c.objects.push_back(ToJson(entry.command));
            c.json_texts.push_back(Dump(c.objects.back()));
            c.lines.push_back(std::move(entry.text));
            c.commands.push_back(std::move(entry.command));
        }
        return c;
    }();
    return corpus;
}

// Runs `step` over every item of the corpus's `items` per iteration.
template <class Items, class Step>
void OverCorpus(benchmark::State& state, Items Corpus::*items, Step step) {
    // The member pointer selects which form of the corpus is walked, so all the benchmarks share
    // the same loop and the same item count.
    const Corpus& corpus = TheCorpus();
    if (!corpus.error.empty()) {
        state.SkipWithError(corpus.error.c_str());
        return;
    }
    for (auto _ : state) {
        for (const auto& item : corpus.*items) {
            step(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>((corpus.*items).size()));
}

void BM_CommandParseAndFormat(benchmark::State& state) {
    // Kept outside the step so that clear() can reuse its capacity; once it has held the longest
    // line, formatting no longer has to grow it.
    std::string text;
    OverCorpus(state, &Corpus::lines, [&](const std::string& line) {
        const auto command = tdm::game::ParseCommandText(line);
        text.clear();
        // The dereference relies on every fixture line parsing to a command.
        tdm::game::AppendCommandText(text, *command);
        benchmark::DoNotOptimize(text.data());
    });
}
BENCHMARK(BM_CommandParseAndFormat)->Unit(benchmark::kMillisecond);

void BM_JsonParseAndDump(benchmark::State& state) {
    OverCorpus(state, &Corpus::json_texts, [](const std::string& text) {
        // Each dump returns a new string, so its allocation is part of the JSON time.
        const std::string dumped = Dump(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(dumped.data());
    });
}
BENCHMARK(BM_JsonParseAndDump)->Unit(benchmark::kMillisecond);

void BM_CommandParse(benchmark::State& state) {
    OverCorpus(state, &Corpus::lines, [](const std::string& line) {
        auto command = tdm::game::ParseCommandText(line);
        benchmark::DoNotOptimize(command);
    });
}
BENCHMARK(BM_CommandParse)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
    OverCorpus(state, &Corpus::json_texts, [](const std::string& text) {
        // The parsed document is destroyed at the end of the step, so freeing its nodes is timed
        // along with the parse.
        auto object = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(object);
    });
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

void BM_CommandFormat(benchmark::State& state) {
    std::string text;
    // Starts from commands parsed beforehand, so only the writing is timed.
    OverCorpus(state, &Corpus::commands, [&](const GameCommand& command) {
        text.clear();
        tdm::game::AppendCommandText(text, command);
        benchmark::DoNotOptimize(text.data());
    });
}
BENCHMARK(BM_CommandFormat)->Unit(benchmark::kMillisecond);

void BM_JsonDump(benchmark::State& state) {
    OverCorpus(state, &Corpus::objects, [](const nlohmann::json& object) {
        const std::string dumped = Dump(object);
        benchmark::DoNotOptimize(dumped.data());
    });
}
BENCHMARK(BM_JsonDump)->Unit(benchmark::kMillisecond);

}  // namespace
