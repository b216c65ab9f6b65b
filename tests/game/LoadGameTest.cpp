// Loading a saved game of the imported fixture pack: a played campaign s1
// resort saved, loaded into a fresh game core and saved again gives the same
// file byte for byte, and runs on to the same later save; hostile copies of
// that save are refused with their one line and change nothing; a section
// that fails in the live load ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/fakes/RecordingHangLimit.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/SaveLoadServices.h"
#include "save/ContentKey.h"
#include "savegame/LoadQueue.h"
#include "savegame/QueuedLoad.h"
#include "savegame/SaveGame.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/WorldServices.h"
#include "world/managers/ManagerGui.h"
#include "world/script/WorldScript.h"
#include "world/support/WorldDump.h"

namespace tdm::game {
namespace {

constexpr std::uint32_t kSavedAt = 1790841600u;

class LoadGameTest : public test::RecordedGameTest {
protected:
    // The fixture pack has no loading screens: the title stands in for both.
    LoadGameTest() {
        const std::filesystem::path screens = directory_.path() / "packs" / "base" / "images" / "screens";
        for (const char* name : {"loading_1.png", "loading_2.png"}) {
            std::filesystem::copy_file(screens / "title.png", screens / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    world::World& PlayedWorld() { return *test::PlayCampaignResort(*game_).GetWorld(); }

    static void Tick(WorldTestState& state, std::uint32_t first, std::uint32_t last) {
        test::TickInGame(state, first, last);
    }

    WorldTestState& InGame() { return *dynamic_cast<WorldTestState*>(game_->State(kStateInGame)); }

    // The running game saved to `name` in the game directory, as text.
    std::string Save(const std::string& name) {
        const std::filesystem::path path = directory_.path() / "savegames" / name;
        std::string error;
        EXPECT_TRUE(savegame::SaveGameToFile(path, kSavedAt, error)) << error;
        return tdm::test::ReadFileBytes(path);
    }

    std::filesystem::path SavePath(const std::string& name) const {
        return directory_.path() / "savegames" / name;
    }

    // Applies the queued game load as the game core will: take, prepare, the
    // in-game state's world built for loading, World::Load, the state's set-up
    // after a load, finish.
    world::World& ApplyQueuedLoad() {
        std::optional<savegame::QueuedGameLoad> load = savegame::TakeQueuedGameLoad();
        EXPECT_TRUE(load.has_value());
        if (load->prepare) {
            load->prepare();
        }
        WorldTestState& state = test::EnterInGame(*game_, load->scenario_index, true);
        state.GetWorld()->Load();
        state.FinishLoad();
        if (load->finish) {
            load->finish();
        }
        return *state.GetWorld();
    }

    // A fresh game core in the same game directory.
    void Restart() {
        TearDown();
        SetUp();
    }

    static std::string Dump(const world::World& world) { return world::testing::DumpWorld(world, {}, {}); }

    // The dump with every object's name in its content-key form: a save keeps
    // an object's name only as that key ("Bench-1" comes back "bench_1").
    static std::string KeyedDump(const world::World& world) {
        std::istringstream in(Dump(world));
        std::string out;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string word, id, class_word, class_id, name;
            if (words >> word >> id >> class_word >> class_id >> name && word == "object") {
                const std::size_t at = line.find(
                    " " + name + " ", word.size() + id.size() + class_word.size() + class_id.size() + 3);
                line.replace(at + 1, name.size(), save::MakeKey(name));
            }
            out += line + "\n";
        }
        return out;
    }
};

TEST_F(LoadGameTest, ALoadedResortSavesAgainByteForByteAndRunsOnToTheSameLaterSave) {
    PlayedWorld();
    const std::string saved_a = Save("a.tdm.save");
    // The GUI's message notice is no part of a save (and these ticks never
    // let it expire): the loaded game is given the notice state of this one.
    const world::ManagerGui* gui = world::GetManagerGui();
    ASSERT_NE(gui, nullptr);
    const bool notice_showing = !gui->CanShowNewMessage();
    foundation::GameSrand(7);
    Tick(InGame(), 601, 700);
    const std::string saved_b = Save("b.tdm.save");
    const std::string dump_b = KeyedDump(*InGame().GetWorld());

    Restart();
    foundation::testing::RecordingHangLimit hook(20000);
    std::string error;
    ASSERT_TRUE(savegame::QueueTdmSave(SavePath("a.tdm.save"), error)) << error;
    EXPECT_EQ(hook.Calls(), (std::vector<std::uint32_t>{120000, 20000}));
    ASSERT_TRUE(savegame::HasQueuedGameLoad());
    // Queued from the front end: the checks read the installed pack's
    // catalogue, which is current for them only.
    EXPECT_EQ(content::WorldParams::Get(), nullptr);
    const std::uint64_t loads = foundation::FindCounter("world.load")->calls;
    ApplyQueuedLoad();
    EXPECT_EQ(foundation::FindCounter("world.load")->calls, loads + 1);
    // The world's load raised the limit as well and put it back.
    EXPECT_EQ(hook.Calls().size(), 4u);
    EXPECT_EQ(hook.Calls().back(), 20000u);
    EXPECT_EQ(hook.Current(), 20000u);
    EXPECT_EQ(savegame::PendingSave(), nullptr);
    EXPECT_EQ(world::GetWorldPendingLoads(), nullptr);
    EXPECT_EQ(object::GetSaveLoadServices(), nullptr);
    EXPECT_FALSE(savegame::HasQueuedGameLoad());
    EXPECT_EQ(Save("a2.tdm.save"), saved_a);

    if (notice_showing) {
        world::GetManagerGui()->ShowNewMessage(u"the notice showing at the save", 2);
    }
    foundation::GameSrand(7);
    Tick(InGame(), 601, 700);
    const std::string saved_b2 = Save("b2.tdm.save");
    if (saved_b2 != saved_b) {
        // Both kept beside the test's temporary files for a look.
        tdm::test::WriteFileBytes(std::filesystem::path(::testing::TempDir()) / "load_b.tdm.save", saved_b);
        tdm::test::WriteFileBytes(std::filesystem::path(::testing::TempDir()) / "load_b2.tdm.save", saved_b2);
        ADD_FAILURE() << "the save after the load and 100 ticks differs from the one without the load";
    }
    EXPECT_EQ(KeyedDump(*InGame().GetWorld()), dump_b);
}

TEST_F(LoadGameTest, ASecondQueueBeforeTheGameTakesTheLoadFreesTheFirstUnapplied) {
    PlayedWorld();
    Save("a.tdm.save");
    std::string error;
    ASSERT_TRUE(savegame::QueueTdmSave(SavePath("a.tdm.save"), error)) << error;
    // The first queued load's document, seen through its prepare.
    std::optional<savegame::QueuedGameLoad> first = savegame::TakeQueuedGameLoad();
    ASSERT_TRUE(first.has_value() && first->prepare);
    first->prepare();
    std::weak_ptr<const savegame::QueuedLoad> first_load = savegame::PendingSave();
    // The prepared load's readers raise the hang limit through the one
    // process-wide hook (none installed: 0).
    world::WorldPendingLoads* pending = world::GetWorldPendingLoads();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->SetHangLimit(120000), 0);
    {
        foundation::testing::RecordingHangLimit hook(20000);
        EXPECT_EQ(pending->SetHangLimit(120000), 20000);
        EXPECT_EQ(pending->SetHangLimit(20000), 120000);
        EXPECT_EQ(hook.Calls(), (std::vector<std::uint32_t>{120000, 20000}));
    }
    savegame::SetPendingSave(nullptr);
    savegame::SetQueuedGameLoad(std::move(*first));
    first.reset();
    ASSERT_FALSE(first_load.expired());

    ASSERT_TRUE(savegame::QueueTdmSave(SavePath("a.tdm.save"), error)) << error;
    EXPECT_TRUE(first_load.expired());
    EXPECT_TRUE(savegame::HasQueuedGameLoad());
    savegame::TakeQueuedGameLoad();
    object::SetSaveLoadServices(nullptr);
    world::SetWorldPendingLoads(nullptr);
}

// The live world's state a refused load must leave alone.
struct LiveState {
    std::string dump;
    std::uint32_t next_id = 0;
    std::size_t objects = 0;
    std::array<std::int32_t, 6> hired{};
    std::int32_t whistles = 0;
    std::int32_t beer_round = 0;
    std::vector<std::uint64_t> counters;
    std::vector<std::uint32_t> cell_flags;
    std::vector<std::vector<std::int32_t>> cell_objects;

    friend bool operator==(const LiveState&, const LiveState&) = default;
};

LiveState Observe(const world::World& world) {
    const GameContext& context = GameContext::Get();
    LiveState state;
    state.dump = world::testing::DumpWorld(world, {}, {});
    state.next_id = world.objects()->next_id();
    state.objects = world.objects()->buildings().size() + world.objects()->guests().size() +
                    world.objects()->others().size();
    state.hired = context.hiredStaffCount;
    state.whistles = context.whistleCount;
    state.beer_round = context.purchaseStepCount;
    for (const char* name : {"objects.base-construct", "objects.base-destruct", "ferry.manager-construct",
                             "repair.manager-create", "feedback.manager-construct", "cleaning.manager-create",
                             "messages.handler-construct", "world.load", "ui.sprite-bank"}) {
        const foundation::Counter* counter = foundation::FindCounter(name);
        state.counters.push_back(counter != nullptr ? counter->calls.load() : 0);
    }
    for (const object::GridCell& cell : world.grid()->cells()) {
        state.cell_flags.push_back(cell.flags);
        state.cell_objects.push_back(cell.objects);
    }
    return state;
}

// python3-jsonschema's verdicts ("valid", "invalid") on the case files.
std::vector<std::string> PythonVerdicts(const std::vector<std::filesystem::path>& files,
                                        const std::filesystem::path& work) {
    std::string cases;
    for (const std::filesystem::path& file : files) {
        cases += nlohmann::json::parse(tdm::test::ReadFileBytes(file)).dump() + "\n";
    }
    tdm::test::WriteFileBytes(work / "verdict_cases.jsonl", cases);
    EXPECT_EQ(
        tdm::test::RunProgram({TDM_PYTHON, TDM_SAVE_VERDICTS_SCRIPT, TDM_SCHEMA_DIR,
                               (work / "verdict_cases.jsonl").string(), (work / "verdicts.txt").string()}),
        0);
    std::vector<std::string> verdicts;
    std::ifstream in(work / "verdicts.txt");
    for (std::string line; std::getline(in, line);) {
        verdicts.push_back(line);
    }
    return verdicts;
}

TEST_F(LoadGameTest, EveryHostileCopyGivesItsLineAndChangesNothing) {
    const world::World& world = PlayedWorld();
    const std::string saved_a = Save("a.tdm.save");
    std::string error;
    ASSERT_TRUE(savegame::QueueTdmSave(SavePath("a.tdm.save"), error)) << error;
    const LiveState before = Observe(world);

    const std::filesystem::path directory(TDM_SAVE_MUTATIONS_DIR);
    std::ifstream manifest(directory / "cases.jsonl");
    ASSERT_TRUE(manifest.good()) << directory;
    std::vector<std::filesystem::path> typed_files;
    std::vector<std::filesystem::path> checks_files;
    // The 40 cuts and the 30 wrong types are drawn at random; a scaled run
    // takes an even share of each (every other copy is one of a kind).
    const std::size_t cut_stride = 40 / tdm::test::ScaledCount(40, 8);
    const std::size_t type_stride = 30 / tdm::test::ScaledCount(30, 6);
    std::size_t cuts = 0;
    std::size_t types = 0;
    std::size_t cases = 0;
    for (std::string line; std::getline(manifest, line); ++cases) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        const std::string file = entry["file"].get<std::string>();
        const std::filesystem::path path = directory / file;
        if ((file.rfind("cut_", 0) == 0 && cuts++ % cut_stride != 0) ||
            (file.rfind("type_", 0) == 0 && file != "type_passwd.tdm.save" && types++ % type_stride != 0)) {
            continue;
        }
        if (entry["checks"].get<bool>()) {
            checks_files.push_back(path);
        }
        if (entry["expect"].is_null()) {
            typed_files.push_back(path);
            continue;
        }
        error.clear();
        EXPECT_FALSE(savegame::QueueTdmSave(path, error)) << path;
        std::string expect = entry["expect"].get<std::string>();
        if (const std::size_t at = expect.find("{path}"); at != std::string::npos) {
            expect.replace(at, 6, path.generic_string());
        }
        if (entry["schema"].get<bool>()) {
            EXPECT_EQ(error.rfind(expect, 0), 0u) << path.filename() << ": " << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, expect) << path.filename();
        }
        EXPECT_TRUE(savegame::HasQueuedGameLoad()) << path.filename();
    }
    EXPECT_EQ(cases, 86u);
    EXPECT_EQ(Observe(world), before);
    std::optional<savegame::QueuedGameLoad> good = savegame::TakeQueuedGameLoad();

    // The wrong-type copies: a schema break for us exactly when
    // python3-jsonschema calls the copy invalid. (A copy the schema allows may
    // still be queued: its object fields are the per-class checks' to refuse.)
    const std::vector<std::string> verdicts = PythonVerdicts(typed_files, directory_.path());
    ASSERT_EQ(verdicts.size(), typed_files.size());
    for (std::size_t i = 0; i < typed_files.size(); ++i) {
        error.clear();
        (void)savegame::QueueTdmSave(typed_files[i], error);
        EXPECT_EQ(verdicts[i] == "invalid", error.rfind("tdm.save schema: ", 0) == 0)
            << typed_files[i].filename() << ": " << verdicts[i] << " / " << error;
    }
    // A route of a million steps and a type "../../etc/passwd" pass the
    // schema and the semantic checks and are refused by the per-class object
    // checks above. With the checks taken out they would be queued, with the
    // answer "not checked" in the log, never as checked.
    ASSERT_EQ(checks_files.size(), 2u);
    const savegame::ObjectCheckTable installed = savegame::SetObjectCheckTable(nullptr);
    for (const std::filesystem::path& path : checks_files) {
        const std::size_t entries = nlohmann::json::parse(tdm::test::ReadFileBytes(path))["objects"].size();
        test::LogCapture log;
        EXPECT_TRUE(savegame::QueueTdmSave(path, error)) << error;
        EXPECT_TRUE(log.Contains("objects not checked: " + std::to_string(entries) +
                                 " entries have no per-class check installed"))
            << path.filename();
    }
    EXPECT_EQ(savegame::SetObjectCheckTable(installed), nullptr);
    ASSERT_TRUE(good.has_value());
    savegame::SetQueuedGameLoad(std::move(*good));

    // The load queued before them is still the good save.
    Restart();
    ApplyQueuedLoad();
    EXPECT_EQ(Save("again.tdm.save"), saved_a);
}

using LoadGameDeathTest = LoadGameTest;

// Prepares the queued load of the golden save. The pulls are called on a
// world record that was never constructed (a fatal end exits with a live
// world's script tables still in use). A fatal end exits with the load still
// allocated, which is no leak: what the dying child allocates is kept out of
// the leak report.
void PrepareGoldenLoad() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    std::string error;
    ASSERT_TRUE(
        savegame::QueueTdmSave(std::filesystem::path(TDM_GOLDEN_DIR) / "save" / "played_s1.tdm.save", error))
        << error;
    std::optional<savegame::QueuedGameLoad> load = savegame::TakeQueuedGameLoad();
    load->prepare();
}

TEST_F(LoadGameDeathTest, ALiveSectionThatFailsEndsTheProgramWithItsMessage) {
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            PrepareGoldenLoad();
            // The world section changed after the load was queued.
            const_cast<nlohmann::json&>(savegame::PendingSave()->document)["world"] = 5;
            const std::unique_ptr<world::World> record = world::World::ProbeRecord();
            world::GetWorldPendingLoads()->LoadPendingWorld(*record);
        },
        ::testing::ExitedWithCode(5),
        tdm::test::LiteralPattern("FatalError: tdm.save load: World: not an object"));
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            PrepareGoldenLoad();
            world::GetWorldPendingLoads()->LoadPendingManager("weather");
        },
        ::testing::ExitedWithCode(5),
        tdm::test::LiteralPattern("FatalError: tdm.save load: weather: no section reader"));
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            PrepareGoldenLoad();
            std::uint8_t type = 0;
            std::string name;
            object::GetSaveLoadServices()->ReadPendingObjectIdentity(42, type, name);
        },
        ::testing::ExitedWithCode(5),
        tdm::test::LiteralPattern("FatalError: tdm.save load: objects: no entry 42"));
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            PrepareGoldenLoad();
            savegame::SetPendingSave(nullptr);
            world::GetWorldPendingLoads()->LoadPendingMap();
        },
        ::testing::ExitedWithCode(5),
        tdm::test::LiteralPattern("FatalError: tdm.save load: no save is being loaded"));
}

}  // namespace
}  // namespace tdm::game
