// The game core's construction on the imported pack, its self-check, its
// teardown order and the packs it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/fonts/GdiFont.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "render/Renderer.h"
#include "render/sprite/SpriteBank.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "support/TestSupport.h"

namespace tdm::game {
namespace {

using Lines = std::vector<std::string>;

// What the watched destroy functions saw, in order.
Lines g_destroyed;

// Replaces an owned member's destroy function by one that writes `name` (a
// state: its own name) and then runs the original.
template <class T>
struct Watcher {
    // There is one pair of statics per type, not per object. The states share a single saved
    // destroy function, the one of the state watched last, so they must all be freed the same way.
    static inline void (*original)(T*) = nullptr;
    static inline const char* name = "";
    static void Destroy(T* object) {
        // The state's name is copied into the record before the original function runs, because
        // the object is gone afterwards.
        if constexpr (std::is_same_v<T, GameState>) {
            g_destroyed.push_back("state " + object->name);
        } else {
            g_destroyed.push_back(name);
        }
        // Looking for the file at the very moment the settings are freed proves the order: a save
        // made later would leave "no progress" in the record.
        if constexpr (std::is_same_v<T, foundation::Settings>) {
            // The progress is saved before the settings go.
            g_destroyed.push_back(std::filesystem::exists("progress.json") ? "progress saved" : "no progress");
        }
        original(object);
    }
};

template <class T>
void Watch(Owned<T>& owned, const char* name) {
    // The original has to be read before the deleter is overwritten. Watching the same owner twice
    // would save Destroy as its own original and make it call itself without end.
    Watcher<T>::original = owned.get_deleter().destroy;
    Watcher<T>::name = name;
    owned.get_deleter().destroy = &Watcher<T>::Destroy;
}

// Members that are not watched here leave no line, so the expected lists below give the order of
// these members only.
void WatchAll(Game& game) {
    Watch(game.settings, "settings");
    Watch(game.texts, "texts");
    for (Owned<GameState>& state : game.states) {
        Watch(state, "state");
    }
    Watch(game.debugFont, "debug font");
    Watch(game.renderer, "renderer");
    Watch(game.spriteBank, "sprite bank");
}

class GameCoreTest : public ::testing::Test {
protected:
    // The record is a global that outlives a test, so each test starts by emptying it.
    void SetUp() override { g_destroyed.clear(); }
    test::GameDirectory directory_;
};

TEST_F(GameCoreTest, HeadlessCreationRegistersEveryServiceAndPassesItsChecks) {
    test::LogCapture log;
    // Create does only the first half of the construction: the game and its texts are registered,
    // but the renderer and the sprite bank are not yet and gameReady stays 0.
    // FinishGameConstruction completes the rest on the same object.
    Game* game = Game::Create(nullptr, nullptr);
    GameContext& context = GameContext::Get();
    EXPECT_EQ(context.game, game);
    EXPECT_EQ(context.gameReady, 0);
    EXPECT_NE(GetSettings(), nullptr);
    EXPECT_EQ(content::TextTable::Get(), game->texts.get());
    EXPECT_EQ(GetRenderer(), nullptr);
    EXPECT_EQ(GetSpriteBank(), nullptr);

    EXPECT_EQ(FinishGameConstruction(), game);
    EXPECT_EQ(context.game, game);
    EXPECT_EQ(context.window, nullptr);
    EXPECT_EQ(GetRenderer(), game->renderer.get());
    EXPECT_EQ(GetSpriteBank(), game->spriteBank.get());
    EXPECT_EQ(context.gameReady, 1);
    EXPECT_EQ(game->StateIndex(), kStateIntro);
    EXPECT_TRUE(game->CurrentState()->active);
    EXPECT_EQ(GetGameClock(), &game->clock);
    EXPECT_TRUE(std::filesystem::is_directory("photos"));
    EXPECT_TRUE(std::filesystem::is_directory("savegames"));
    EXPECT_EQ(game->Scenarios().ScenarioCount(), 24u);
    // A failed check does not stop the construction, it only logs a line and raises a counter.
    // Both are therefore looked at, the log here and the counter below.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
    }
    EXPECT_EQ(foundation::FindCounter("GameCoreConstruct")->failures.load(), 0u);
    DestroyGame();
}

TEST_F(GameCoreTest, DestroyGameSavesProgressThenFreesInTeardownOrder) {
    Game* game = CreateGame(nullptr, nullptr);
    WatchAll(*game);
    DestroyGame();
    // The states go in table order here, WorldTest first, while plain destruction, as in the next
    // test, frees them from the last to the first.
    EXPECT_EQ(g_destroyed,
              (Lines{"settings", "progress saved", "texts", "state WorldTest", "state MainMenu", "state Intro",
                     "state ExitGame", "state ResetGame", "state LoadGame", "state GameWon", "debug font", "renderer",
                     "sprite bank"}));
    EXPECT_EQ(GetGame(), nullptr);
    EXPECT_FALSE(IsGameReady());
    EXPECT_EQ(GetRenderer(), nullptr);
    EXPECT_EQ(GetSpriteBank(), nullptr);
    EXPECT_EQ(GetSettings(), nullptr);
    EXPECT_EQ(content::TextTable::Get(), nullptr);
}

TEST_F(GameCoreTest, SecondCreateDestroysTheFirst) {
    Game* first = CreateGame(nullptr, nullptr);
    WatchAll(*first);
    Game* second = Game::Create(nullptr, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(GetGame(), second);
    // The first went whole, without its teardown (nothing saved), in reverse member order.
    EXPECT_EQ(g_destroyed, (Lines{"sprite bank", "settings", "no progress", "texts", "debug font", "renderer",
                                  "state GameWon", "state LoadGame", "state ResetGame", "state ExitGame",
                                  "state Intro", "state MainMenu", "state WorldTest"}));
    // The destruction of the first game must not leave the text table cleared or pointing at the
    // freed one.
    EXPECT_EQ(content::TextTable::Get(), second->texts.get());
    FinishGameConstruction();
    DestroyGame();
}

TEST_F(GameCoreTest, UnregisteredRendererFailsTheRendererCheck) {
    Game* game = CreateGame(nullptr, nullptr);
    // The construction has already counted its own checks. After the reset the one failure
    // provoked here is logged as #1.
    foundation::ResetAllCounters();
    // Only the registration is dropped; the game still owns its renderer, which is registered
    // again before the teardown.
    SetRenderer(nullptr);
    {
        test::LogCapture log;
        game->SelfCheck(nullptr);
        EXPECT_EQ(log.lines(), (Lines{"autotest: FAILED counter-check GameCoreConstruct #1: renderer"}));
    }
    SetRenderer(game->renderer.get());
    DestroyGame();
}

// Each front-end service that the context no longer sees, or sees as another
// object, fails its own row and only that one.
TEST_F(GameCoreTest, EachFrontEndServiceRowFailsAloneWhenItsServiceIsNotTheRegisteredOne) {
    Game* game = CreateGame(nullptr, nullptr);
    {
        test::LogCapture log;
        foundation::ResetAllCounters();
        game->SelfCheck(nullptr);
        EXPECT_EQ(log.lines(), Lines{});
        // Rows 1-19, the state row once per state.
        EXPECT_EQ(foundation::FindCounter("GameCoreConstruct")->calls.load(), 25u);
    }
    ui::Input stray(800, 600, true);  // registers itself in place of the game's input
    SetInput(game->input.get());
    // One way to break a single row. The label is the text the failure line must end with, and
    // mend has to undo spoil completely, or the next case would report two failures.
    struct Case {
        const char* label;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    // Holds the GUI manager while its case runs. It is declared before the table because the
    // lambdas capture it by reference.
    Owned<ui::GUIManager> gui;
    const Case cases[] = {
        {"input", [&] { SetInput(&stray); }, [&] { SetInput(game->input.get()); }},
        {"cursor", [] { SetCursor(nullptr); }, [&] { SetCursor(game->cursor.get()); }},
        {"loop sounds", [] { SetLoopSounds(nullptr); }, [&] { SetLoopSounds(game->loopSounds.get()); }},
        {"gui manager", [&] { gui = std::move(game->gui); }, [&] { game->gui = std::move(gui); }},
        // The game draws its own cursor but the input still lets the backend
        // switch to the system's.
        {"system cursor switch",
         [&] {
             game->settings->SystemCursor = 0;
             game->input->SetSystemCursorSwitch(true);
         },
         [&] { game->input->SetSystemCursorSwitch(false); }},
    };
    for (const Case& row : cases) {
        // Spoiling comes before the capture and the counter reset, so the lines compared are those
        // from the self-check on, and the failure is #1 in each case.
        row.spoil();
        test::LogCapture log;
        foundation::ResetAllCounters();
        game->SelfCheck(nullptr);
        row.mend();
        EXPECT_EQ(log.lines(), (Lines{std::string("autotest: FAILED counter-check GameCoreConstruct #1: ") + row.label}))
            << row.label;
    }
    // The input bound to another window than the one the game was made for.
    {
        test::LogCapture log;
        foundation::ResetAllCounters();
        // The address of the stray input serves only as a window value that differs from null. It
        // goes to the context and to the self-check alike, so these two agree and the input, still
        // bound to the old window, is the one row that fails.
        SetWindow(reinterpret_cast<SDL_Window*>(&stray));
        game->SelfCheck(reinterpret_cast<SDL_Window*>(&stray));
        SetWindow(nullptr);
        EXPECT_EQ(log.lines(), (Lines{"autotest: FAILED counter-check GameCoreConstruct #1: input"}));
    }
    DestroyGame();
}

TEST_F(GameCoreTest, AnExistingSaveFolderIsUsedWhateverItsCase) {
    // The folder is made before the game, which must take it over instead of adding a lowercase
    // one. The check for "savegames" below can only hold where file names are case-sensitive.
    std::filesystem::create_directory("SaveGames");
    CreateGame(nullptr, nullptr);
    EXPECT_FALSE(std::filesystem::exists("savegames"));
    EXPECT_EQ(SaveGamesDirectory().filename(), "SaveGames");
    EXPECT_EQ(foundation::FindCounter("GameCoreConstruct")->failures.load(), 0u);
    DestroyGame();
}

// The comparison is exact, without a tolerance. It works because both sides are float: 1.1 as a
// double is a different number from 1.1f.
TEST_F(GameCoreTest, VersionIsOnePointOne) { EXPECT_EQ(Game::Version(), 1.1f); }


TEST_F(GameCoreTest, CreditsWithoutTheirMusicEndTheProgramWithFive) {
    // The pack without the game-won track (the headless music player drops
    // it from its play list).
    ASSERT_TRUE(std::filesystem::remove(directory_.path() / "packs/base/music/night6.mp3"));
    Game* game = CreateGame(nullptr, nullptr);
    // This only notes the request. The state is entered inside Update, so the exit happens within
    // the death test's statement and not here.
    game->SetNextState(kStateGameWon);
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            game->Update();
        },
        ::testing::ExitedWithCode(5), tdm::test::LiteralPattern("night6.mp3: cannot open (Import the game data again)"));
}

// The game is created only in the death test's child process, so this process has none to destroy
// afterwards.
TEST(GameCorePackDeathTest, ScreenWithoutLayoutEndsTheProgramWithFive) {
    test::GameDirectory directory("no-layout");
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            CreateGame(nullptr, nullptr);
        },
        ::testing::ExitedWithCode(5),
        tdm::test::LiteralPattern("FatalError: Cannot load remaster GUI layouts (no file for layout intro)"));
}

// Create alone is enough to fail, since the language tables are read in the first half of the
// construction. The expected text stops before the folder, which the test leaves open.
TEST(GameCorePackDeathTest, PackWithoutTextTablesEndsTheProgramWithFive) {
    test::GameDirectory directory("no-texts");
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            Game::Create(nullptr, nullptr);
        },
        ::testing::ExitedWithCode(5), tdm::test::LiteralPattern("FatalError: No imported language tables in "));
}

TEST(GameCorePackTest, TwelvePositionCampaignSelectsThePositionAfterTheLastWin) {
    test::GameDirectory directory("campaign-12");
    Game* game = CreateGame(nullptr, nullptr);
    // The shorter campaign does not shorten the scenario list: the count is the same 24 as with
    // the default pack.
    EXPECT_EQ(game->Scenarios().ScenarioCount(), 24u);
    EXPECT_EQ(game->Scenarios().SelectedScenario(), 2);
    EXPECT_EQ(foundation::FindCounter("GameCoreConstruct")->failures.load(), 0u);
    DestroyGame();
}

}  // namespace
}  // namespace tdm::game
