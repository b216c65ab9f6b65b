// Saving a big resort: SaveGameToFile of a world with 500 buildings, 1,500
// guests and 2,000 other objects (pack identity, document, stored form,
// validation, file replace), beside nlohmann::ordered_json's dump and plain
// write of the same document alone. Target: the save within 3x of the dump
// and write, validation included (BM_SaveGameToFileVsDumpAndWrite prints the
// ratio beside it; BM_QueueTdmSaveVsParse the queueing's against its 3x of a
// json::parse, BM_QueueAndApplyVsParse the whole load's with the world's).
//
// Runs on the game tests' imported fixture pack in a scratch game directory;
// the counters show how many objects the world really holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "CompareWithReference.h"
#include "ImportedPackGame.h"
#include "audio/ScriptedSound.h"
#include "content/scenario/MapDocuments.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/DataPack.h"
#include "foundation/SchemaSet.h"
#include "game/Game.h"
#include "game/WorldTestState.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/script/ObjectScript.h"
#include "render/IslandImages.h"
#include "render/sprite/SpriteAnim.h"
#include "savegame/LoadQueue.h"
#include "savegame/QueuedLoad.h"
#include "savegame/SaveGame.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/managers/FeedbackManager.h"
#include "world/script/WorldScript.h"

namespace {

using tdm::bench::BenchGame;

constexpr std::uint32_t kSavedAt = 1790841600u;

// Campaign scenario 1 grown to the benchmark's size.
tdm::world::World& BenchWorld() {
    static tdm::world::World* world = [] {
        tdm::game::Game& game = BenchGame();
        // What a scenario's world reads through the start-up's rows.
        const std::filesystem::path directory = std::filesystem::current_path();
        tdm::audio::ScriptedSound::SetUp(directory);
        tdm::content::SetPackRootDirectory(directory);
        tdm::render::InitIslandImageDir(directory);
        tdm::render::SpriteAnim::InitDirectory(directory);
        tdm::script_program::ObjectScript::LoadVocabulary(directory);
        tdm::world::WorldScript::LoadVocabulary(directory);
        if (!tdm::world::FeedbackManager::LoadVocabulary(directory)) {
            std::fprintf(stderr, "save benchmark: no feedback vocabulary\n");
        }
        game.Scenarios().SetSelectedScenario(0);
        tdm::game::RequestGameState(tdm::game::kStateInGame);
        for (int frame = 0; frame < 1000 && tdm::game::GetWorld() == nullptr; ++frame) {
            game.Update();
        }
        tdm::world::World* made = tdm::game::GetWorld();
        auto* state = dynamic_cast<tdm::game::WorldTestState*>(game.State(tdm::game::kStateInGame));
        for (std::int32_t i = 0; i < 500; ++i) {
            tdm::world::BuildingCreation payload;
            tdm::world::CopyCreationText(payload.key, sizeof payload.key,
                                         made->params()->GetBuildingKey(i % 3).c_str());
            payload.column = 4 + (i % 25) * 4;
            payload.row = 4 + (i / 25) * 4;
            made->CreateBuilding(payload);
        }
        // One arrival lands a coach load; as many as the 1,500 guests take.
        for (int coach = 0; coach < 100 && made->objects()->guests().size() < 1500; ++coach) {
            tdm::game::ArrivalRecord arrival;
            arrival.rating = true;
            arrival.total = 50;
            arrival.counts[0] = 25;
            arrival.counts[1] = 25;
            state->SpawnArrivals(arrival);
        }
        std::string scenery_key;
        for (tdm::object::Base* object : made->objects()->others()) {
            if (object->type == tdm::object::kSceneryClass) {
                scenery_key = object->GetName();
                break;
            }
        }
        for (std::int32_t i = 0; !scenery_key.empty() && made->objects()->others().size() < 2000; ++i) {
            tdm::world::SceneryCreation payload;
            tdm::world::CopyCreationText(payload.type_key, sizeof payload.type_key, scenery_key.c_str());
            payload.column = 2 + i % 90;
            payload.row = 2 + (i / 90) % 90;
            made->CreateScenery(payload);
        }
        return made;
    }();
    return *world;
}

void Counts(benchmark::State& state) {
    const tdm::object::Manager& objects = *BenchWorld().objects();
    state.counters["buildings"] = static_cast<double>(objects.buildings().size());
    state.counters["guests"] = static_cast<double>(objects.guests().size());
    state.counters["others"] = static_cast<double>(objects.others().size());
}

void BM_SaveGameToFile(benchmark::State& state) {
    BenchWorld();
    std::string error;
    std::size_t count = 0;
    for (auto _ : state) {
        if (!tdm::savegame::SaveGameToFile("savegames/bench.tdm.save", kSavedAt, error, &count)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    Counts(state);
    state.counters["entries"] = static_cast<double>(count);
}
BENCHMARK(BM_SaveGameToFile)->Unit(benchmark::kMillisecond);

// The document alone, in its flat form, from the same pack identity.
void BM_WriteDocument(benchmark::State& state) {
    BenchWorld();
    tdm::save::SaveOrigin origin;
    std::string error;
    if (!tdm::save::ReadPackIdentity(tdm::foundation::ActivePackRoot(), origin, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        nlohmann::ordered_json document;
        std::size_t count = 0;
        if (!tdm::savegame::WriteDocument(origin, kSavedAt, document, count, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    Counts(state);
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

// The two steps around the document: the pack identity (pack.json with its
// SHA-256, text table, object vocabulary) and the schema validation of the
// stored form.
void BM_ReadPackIdentity(benchmark::State& state) {
    BenchWorld();
    std::string error;
    for (auto _ : state) {
        tdm::save::SaveOrigin origin;
        if (!tdm::save::ReadPackIdentity(tdm::foundation::ActivePackRoot(), origin, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_ReadPackIdentity)->Unit(benchmark::kMillisecond);

void BM_ValidateStoredDocument(benchmark::State& state) {
    BenchWorld();
    std::string error;
    const tdm::json_schema::Registry* registry = nullptr;
    if (!tdm::savegame::SaveGameToFile("savegames/bench.tdm.save", kSavedAt, error) ||
        !tdm::json_schema::EmbeddedSchemaRegistry(registry, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ifstream in("savegames/bench.tdm.save", std::ios::binary);
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(in);
    for (auto _ : state) {
        if (!tdm::json_schema::ValidateAgainstSchema(*registry, "tdm.save", document, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_ValidateStoredDocument)->Unit(benchmark::kMillisecond);

// The yardstick: the same document (read back from the save) dumped with one
// space of indent and written with a plain stream.
void BM_OrderedJsonDumpAndWrite(benchmark::State& state) {
    BenchWorld();
    std::string error;
    if (!tdm::savegame::SaveGameToFile("savegames/bench.tdm.save", kSavedAt, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ifstream in("savegames/bench.tdm.save", std::ios::binary);
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(in);
    for (auto _ : state) {
        std::ofstream out("savegames/plain.tdm.save", std::ios::binary | std::ios::trunc);
        out << document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::strict) << '\n';
    }
    Counts(state);
}
BENCHMARK(BM_OrderedJsonDumpAndWrite)->Unit(benchmark::kMillisecond);

// The save beside its yardstick in the same iterations, with the ratio
// against the target of 3.
void BM_SaveGameToFileVsDumpAndWrite(benchmark::State& state) {
    BenchWorld();
    std::string error;
    if (!tdm::savegame::SaveGameToFile("savegames/bench.tdm.save", kSavedAt, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ifstream in("savegames/bench.tdm.save", std::ios::binary);
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(in);
    bool saved = true;
    CompareWithReference(
        state,
        [&] {
            saved = tdm::savegame::SaveGameToFile("savegames/bench.tdm.save", kSavedAt, error) && saved;
            return saved;
        },
        [&] {
            std::ofstream out("savegames/plain.tdm.save", std::ios::binary | std::ios::trunc);
            out << document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::strict) << '\n';
            return out.good();
        },
        3.0, "SaveGameToFile within 3x of an ordered_json dump and write");
    if (!saved) {
        state.SkipWithError(error.c_str());
    }
    Counts(state);
}
BENCHMARK(BM_SaveGameToFileVsDumpAndWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

// The benchmark world saved to "savegames/load.tdm.save"; false (the run
// skipped with the error) when the save fails.
bool SaveLoadFile(benchmark::State& state, std::string& error) {
    BenchWorld();
    if (!tdm::savegame::SaveGameToFile("savegames/load.tdm.save", kSavedAt, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// The yardstick of the load: the same save parsed into a plain JSON value.
void BM_JsonParseOfTheSave(benchmark::State& state) {
    std::string error;
    if (!SaveLoadFile(state, error)) {
        return;
    }
    for (auto _ : state) {
        std::ifstream in("savegames/load.tdm.save", std::ios::binary);
        benchmark::DoNotOptimize(nlohmann::json::parse(in));
    }
}
BENCHMARK(BM_JsonParseOfTheSave)->Unit(benchmark::kMillisecond);

void BM_QueueTdmSave(benchmark::State& state) {
    std::string error;
    if (!SaveLoadFile(state, error)) {
        return;
    }
    for (auto _ : state) {
        if (!tdm::savegame::QueueTdmSave("savegames/load.tdm.save", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    (void)tdm::savegame::TakeQueuedGameLoad();
    Counts(state);
}
BENCHMARK(BM_QueueTdmSave)->Unit(benchmark::kMillisecond);

// The queueing beside a plain parse of the same file in the same
// iterations, with the ratio against the target of 3.
void BM_QueueTdmSaveVsParse(benchmark::State& state) {
    std::string error;
    if (!SaveLoadFile(state, error)) {
        return;
    }
    // One queueing first, so that the timed ones find the heap grown.
    bool queued = tdm::savegame::QueueTdmSave("savegames/load.tdm.save", error);
    CompareWithReference(
        state,
        [&] {
            queued = tdm::savegame::QueueTdmSave("savegames/load.tdm.save", error) && queued;
            return queued;
        },
        [&] {
            std::ifstream in("savegames/load.tdm.save", std::ios::binary);
            return nlohmann::json::parse(in);
        },
        3.0, "QueueTdmSave within 3x of a json::parse of the file");
    (void)tdm::savegame::TakeQueuedGameLoad();
    if (!queued) {
        state.SkipWithError(error.c_str());
    }
    Counts(state);
}
BENCHMARK(BM_QueueTdmSaveVsParse)->Unit(benchmark::kMillisecond)->Iterations(5);

// The fixture pack has no loading screens: the title stands in, through the
// mod overlay (the pack itself is the shared imported one).
void LoadingScreens() {
    std::filesystem::create_directories("mod/images/screens");
    for (const char* name : {"loading_1.png", "loading_2.png"}) {
        std::filesystem::copy_file("packs/base/images/screens/title.png", std::string("mod/images/screens/") + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// A queued load applied as the game core does it: prepare, the in-game
// state's world built for loading, World::Load, the set-up after a load,
// finish. The count of objects the loaded world holds.
std::size_t ApplyLoad(tdm::savegame::QueuedGameLoad& load) {
    tdm::game::Game& game = BenchGame();
    auto* in_game = dynamic_cast<tdm::game::WorldTestState*>(game.State(tdm::game::kStateInGame));
    load.prepare();
    game.Scenarios().SetSelectedScenario(load.scenario_index);
    in_game->load_flag = 1;
    in_game->Enter();
    in_game->GetWorld()->Load();
    in_game->FinishLoad();
    load.finish();
    const tdm::object::Manager& loaded = *in_game->GetWorld()->objects();
    return loaded.buildings().size() + loaded.guests().size() + loaded.others().size();
}

// The apply of the queued load (ApplyLoad). It replaces the benchmark world,
// so it runs last; the queueing of each round is not timed.
void BM_ApplyQueuedLoad(benchmark::State& state) {
    std::string error;
    if (!SaveLoadFile(state, error)) {
        return;
    }
    LoadingScreens();
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!tdm::savegame::QueueTdmSave("savegames/load.tdm.save", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::optional<tdm::savegame::QueuedGameLoad> load = tdm::savegame::TakeQueuedGameLoad();
        state.ResumeTiming();
        objects = ApplyLoad(*load);
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ApplyQueuedLoad)->Unit(benchmark::kMillisecond);

// The whole load, queueing and the apply of the world, beside a plain parse
// of the same file in the same iterations. Replaces the benchmark world too.
void BM_QueueAndApplyVsParse(benchmark::State& state) {
    std::string error;
    if (!SaveLoadFile(state, error)) {
        return;
    }
    LoadingScreens();
    bool loaded = true;
    CompareWithReference(
        state,
        [&] {
            std::optional<tdm::savegame::QueuedGameLoad> load;
            if (tdm::savegame::QueueTdmSave("savegames/load.tdm.save", error)) {
                load = tdm::savegame::TakeQueuedGameLoad();
            }
            loaded = load.has_value() && ApplyLoad(*load) > 0 && loaded;
            return loaded;
        },
        [&] {
            std::ifstream in("savegames/load.tdm.save", std::ios::binary);
            return nlohmann::json::parse(in);
        },
        3.0, "QueueTdmSave and the world's load within 3x of a json::parse of the file");
    if (!loaded) {
        state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_QueueAndApplyVsParse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
