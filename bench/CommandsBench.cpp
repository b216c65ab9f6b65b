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

struct Corpus {
    std::vector<GameCommand> commands;
    std::vector<std::string> lines;
    std::vector<nlohmann::json> objects;
    std::vector<std::string> json_texts;
    std::string error;
};

nlohmann::json ToJson(const GameCommand& command) {
    nlohmann::json object = nlohmann::json::object();
    object["kind"] = tdm::game::CommandName(command);
    std::visit(
        [&](const auto& record) {
            tdm::game::ForEachField(record, [&](std::string_view name, const auto& value) {
                using Value = std::remove_cvref_t<decltype(value)>;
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

std::string Dump(const nlohmann::json& object) {
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const Corpus& TheCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        std::vector<tdm::test::FixtureCommand> entries;
        if (!tdm::test::ReadFixtureCommands(TDM_COMMANDS_BENCH_DIR "/random.txt", entries, c.error)) {
            return c;
        }
        for (auto& entry : entries) {
            c.objects.push_back(ToJson(entry.command));
            c.json_texts.push_back(Dump(c.objects.back()));
            c.lines.push_back(std::move(entry.text));
            c.commands.push_back(std::move(entry.command));
        }
        return c;
    }();
    return corpus;
}

bool Ready(benchmark::State& state, const Corpus& corpus) {
    if (!corpus.error.empty()) {
        state.SkipWithError(corpus.error.c_str());
        return false;
    }
    return true;
}

void BM_CommandParseAndFormat(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    if (!Ready(state, corpus)) {
        return;
    }
    std::string text;
    for (auto _ : state) {
        for (const std::string& line : corpus.lines) {
            auto command = tdm::game::ParseCommandText(line);
            text.clear();
            tdm::game::AppendCommandText(text, *command);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.lines.size()));
}
BENCHMARK(BM_CommandParseAndFormat)->Unit(benchmark::kMillisecond);

void BM_JsonParseAndDump(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    if (!Ready(state, corpus)) {
        return;
    }
    for (auto _ : state) {
        for (const std::string& text : corpus.json_texts) {
            const nlohmann::json object = nlohmann::json::parse(text);
            const std::string dumped = Dump(object);
            benchmark::DoNotOptimize(dumped.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.json_texts.size()));
}
BENCHMARK(BM_JsonParseAndDump)->Unit(benchmark::kMillisecond);

void BM_CommandParse(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    if (!Ready(state, corpus)) {
        return;
    }
    for (auto _ : state) {
        for (const std::string& line : corpus.lines) {
            auto command = tdm::game::ParseCommandText(line);
            benchmark::DoNotOptimize(command);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.lines.size()));
}
BENCHMARK(BM_CommandParse)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    if (!Ready(state, corpus)) {
        return;
    }
    for (auto _ : state) {
        for (const std::string& text : corpus.json_texts) {
            auto object = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(object);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.json_texts.size()));
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

void BM_CommandFormat(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    if (!Ready(state, corpus)) {
        return;
    }
    std::string text;
    for (auto _ : state) {
        for (const GameCommand& command : corpus.commands) {
            text.clear();
            tdm::game::AppendCommandText(text, command);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.commands.size()));
}
BENCHMARK(BM_CommandFormat)->Unit(benchmark::kMillisecond);

void BM_JsonDump(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    if (!Ready(state, corpus)) {
        return;
    }
    for (auto _ : state) {
        for (const nlohmann::json& object : corpus.objects) {
            const std::string dumped = Dump(object);
            benchmark::DoNotOptimize(dumped.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.objects.size()));
}
BENCHMARK(BM_JsonDump)->Unit(benchmark::kMillisecond);

}  // namespace
