/*
 * Sets up what the game tests run on: a scratch pack directory made current, the content loaded
 * from it, a log recorder, and helpers that put a game in its in-game state and advance it by
 * hand. The fixture builds its GameDirectory before it creates the game, so parameters, layouts
 * and vocabularies are loaded by then. EnterInGame switches the state, PlayCampaignResort builds
 * on it, and TickInGame sets the test clock before each state update. The clock, current
 * directory, launch options and log hook are shared by the whole process, so tests that use them
 * run one after another.
 */
#include "game/GameTestSupport.h"

#include <cstdlib>
#include <memory>

#include "audio/SampleBank.h"
#include "audio/ScriptedSound.h"
#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "content/WorldParams.h"
#include "foundation/GameRandom.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "game/GameParameters.h"
#include "game/TestClock.h"
#include "content/scenario/MapDocuments.h"
#include "object/script/ObjectScript.h"
#include "render/IslandImages.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "world/managers/FeedbackManager.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/script/WorldScript.h"

namespace tdm::game::test {

namespace {

// The head of the game-parameter table, the start-up code's.
content::GameParameterSlot* g_parameters = nullptr;

}  // namespace

// previous_ stays empty until the body fills it, after the pack script has run from the directory
// the test was started in.
GameDirectory::GameDirectory(std::string_view variant) : scratch_("game"), headless_("TDM_HEADLESS") {
    headless_.Set("1");
    foundation::GetLaunchOptions().Headless = true;
    // A failing script is recorded but does not stop the constructor, so later load failures in
    // the same test usually follow from this one.
    const int status = tdm::test::RunProgram(
        {TDM_PYTHON, TDM_GAME_PACK_SCRIPT, TDM_IMPORTED_PACK, scratch_.path().string(), std::string(variant)});
    EXPECT_EQ(status, 0) << "game_pack.py " << variant;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
    GameParameters::Load(&g_parameters);
    content::GuiLayouts::Process().Load(scratch_.path());
    content::GuiContent::Process().Load(scratch_.path());
    render::SpriteBank::InitDirectory(scratch_.path());
    audio::InitSampleBackend(scratch_.path());
    audio::ScriptedSound::SetUp(scratch_.path());
    // What the world of a scenario reads through the start-up's rows.
    content::SetPackRootDirectory(scratch_.path());
    render::InitIslandImageDir(scratch_.path());
    render::SpriteAnim::InitDirectory(scratch_.path());
    script_program::ObjectScript::LoadVocabulary(scratch_.path());
    world::WorldScript::LoadVocabulary(scratch_.path());
    EXPECT_TRUE(world::FeedbackManager::LoadVocabulary(scratch_.path()));
}

GameDirectory::~GameDirectory() {
    std::error_code error;
    // The error_code overload cannot throw out of the destructor. The body runs before the members
    // are destroyed, so the scratch directory is no longer the current one when scratch_ goes.
    std::filesystem::current_path(previous_, error);
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
    // The hook holds its own shared pointer, so the vector outlives whichever of the capture and
    // the hook goes first.
    std::shared_ptr<std::vector<std::string>> lines = lines_;
    foundation::SetLogRawHook([lines](const char* message) { lines->emplace_back(message); });
}

// Clears the hook instead of restoring an earlier one, so captures must not overlap.
LogCapture::~LogCapture() { foundation::SetLogRawHook(nullptr); }

// The match is case-sensitive and within one message; text split over two messages is not found.
bool LogCapture::Contains(std::string_view text) const {
    for (const std::string& line : *lines_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

WorldTestState& EnterInGame(Game& game, std::int32_t index, bool load) {
    // The selection and the load flag come before Enter, which builds the world from them.
    game.Scenarios().SetSelectedScenario(index);
    auto* state = dynamic_cast<WorldTestState*>(game.State(kStateInGame));
    if (state == nullptr) {
        ADD_FAILURE() << "the state table holds no in-game state";
        // The function returns a reference, so without a state there is nothing it could return.
        std::abort();
    }
    state->load_flag = load ? 1 : 0;
    game.currentState->Exit();
    game.currentState = game.nextState = state;
    state->Enter();
    return *state;
}

WorldTestState& PlayCampaignResort(Game& game) {
    // Seeded before the entry, so that random draws made while the world is built repeat too.
    foundation::GameSrand(1);
    WorldTestState& state = EnterInGame(game, 0);
    world::World& world = *state.GetWorld();
    for (std::int32_t kind = 0; kind < 3; ++kind) {
        world::BuildingCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, world.params()->GetBuildingKey(kind).c_str());
        // Kinds 0, 1 and 2 stand at columns 30, 38 and 46 of row 40.
        payload.column = 30 + 8 * kind;
        payload.row = 40;
        EXPECT_NE(world.CreateBuilding(payload), nullptr) << "building kind " << kind;
    }
    ArrivalRecord arrival;
    arrival.rating = true;
    arrival.total = 10;
    arrival.counts[0] = 5;
    arrival.counts[1] = 5;
    state.SpawnArrivals(arrival);
    TickInGame(state, 1, 600);
    return state;
}

void TickInGame(WorldTestState& state, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t tick = first; tick <= last; ++tick) {
        // Computed from the tick, not added up, so rounding does not accumulate: ticks 1, 2 and 3
        // give 33, 66 and 100 ms, and tick 600 gives 20000 ms.
        GetTestClock().now_ms = tick * 1000 / 30;
        state.Update();
    }
}

void RecordedGameTest::SetUp() {
    InstallTestClock();
    game_ = CreateGame(nullptr, nullptr);
    auto front = std::make_unique<RecordingFrontEnd>();
    // The raw pointer is taken before the move empties `front`.
    front_ = front.get();
    front_->game = game_;
    game_->SetFrontEnd(std::move(front));
    game_->clock.Reset(0);
    GetTestClock() = {0, nullptr};
}

void RecordedGameTest::TearDown() {
    GetTestClock() = {};
    DestroyGame();
}

}  // namespace tdm::game::test
