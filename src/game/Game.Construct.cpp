// The game core's construction in two phases, its self-check and its
// teardown.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio/SoundSystem.h"
#include "content/fonts/GdiFont.h"
#include "content/scenario/CampaignDocument.h"
#include "content/text/Language.h"
#include "content/text/LanguageChoice.h"
#include "content/text/TextDocument.h"
#include "content/text/TextTable.h"
#include "content/tuning/GameParameterLookup.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/GameDataPaths.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PlatformServices.h"
#include "foundation/Settings.h"
#include "game/FrameHooks.h"
#include "game/FrontEndStates.h"
#include "game/Game.h"
#include "game/GameCounters.h"
#include "game/GameGuiServices.h"
#include "game/GameServices.h"
#include "game/LiveFrontEnd.h"
#include "game/WorldTestState.h"
#include "platform/IntroMovie.h"
#include "render/Renderer.h"
#include "render/sprite/PaletteModifiers.h"
#include "render/sprite/SpriteBank.h"
#include "ui/input/Input.h"
#include "world/WorldServices.h"

namespace tdm::game {

namespace {

// Builds, checks and tears down the registered game core. Create registers a new Game and runs
// InitTexts, which loads the settings and texts and may start the movie; the window and handle
// wait in g_pending while it plays. FinishGameConstruction then hands them to Init, which fills
// the remaining members, and SelfCheck compares the result with the registrations, the settings
// and the campaign data. DestroyGame empties the members through Shutdown before the destructor
// runs. Most steps use what earlier ones made, so their order matters.
foundation::Counter g_constructCalls(kCounterGameCoreConstructCalls);
foundation::Counter g_construct(kCounterGameCoreConstruct);

// The snapshots' directory.
constexpr const char* kPhotosDirectory = "photos";

// The arguments of the first phase, kept for the second.
struct PendingConstruction {
    void* appHandle = nullptr;
    SDL_Window* window = nullptr;
    // Set from InitTexts' result; it makes Init close the movie and turn the cursor back on.
    bool movieStarted = false;
};
PendingConstruction g_pending;

// A text-language fallback is shown once per process.
bool g_languageNoticeShown = false;

// Has the form Own takes as a destroy function; the local unique_ptr deletes the object when the
// function returns.
template <class T>
void Free(T* object) {
    std::unique_ptr<T> owned(object);
}

void DestroySettings(foundation::Settings* settings) {
    // The registration is withdrawn before the object is freed, so the context does not name dead
    // settings. If other settings have been registered since, theirs stays.
    if (GameContext::Get().settings == settings) {
        SetSettings(nullptr);
    }
    Free(settings);
}

// The game core's own update and draw, run by the frame hooks' defaults.
void UpdateTarget(Game* game) { game->Update(); }
void DrawTarget(Game* game) { game->Draw(); }

void DestroyTexts(content::TextTable* table) { content::TextTable::Destroy(table); }

// Deletes any of the states through the base pointer. That reaches the derived destructor because
// GameState's is virtual, which GameWonState needs to stop its music.
void DestroyState(GameState* state) { Free(state); }

// The state of an index on the game core's front end.
Owned<GameState> MakeState(std::int32_t index, Game& game) {
    FrontEnd& front = game.Front();
    std::unique_ptr<GameState> state;
    switch (index) {
        case kStateMainMenu:
            state = std::make_unique<MainMenuState>(front);
            break;
        case kStateIntro:
            state = std::make_unique<IntroState>(front);
            break;
        case kStateExitGame:
            state = std::make_unique<ExitGameState>(front);
            break;
        case kStateResetGame:
            state = std::make_unique<ResetGameState>(front);
            break;
        case kStateLoadGame:
            state = std::make_unique<LoadGameState>(front);
            break;
        case kStateGameWon:
            state = std::make_unique<GameWonState>(front);
            break;
        // kStateInGame arrives here, as would any index without a case of its own. ~Game looks
        // that slot up as a WorldTestState.
        default:
            state = std::make_unique<WorldTestState>(front, game);
            break;
    }
    return Own(state.release(), &DestroyState);
}

bool IsDirectory(const std::filesystem::path& path) {
    // With an error code the query returns false on a file system error instead of throwing; a
    // missing path is false as well.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Withdraws the game core's registrations that still name it.
void Unregister(Game& game, GameServices* services) {
    // Each pointer is cleared only while it still names this game. When Create replaces a game,
    // the new one is registered before the old one dies, and an unconditional clear would cut off
    // the new one.
    if (world::GetWorldGameCore() == services) {
        world::SetWorldGameCore(nullptr);
    }
    if (savegame::GetSaveGameCore() == services) {
        savegame::SetSaveGameCore(nullptr);
    }
    if (GameContext::Get().game == &game) {
        GameContext::Get().gameReady = 0;
        // The pointer SetGame returns must be dropped here: it is the game whose destructor is
        // running, and owning it would delete it a second time.
        SetGame(nullptr, nullptr);
    }
}

}  // namespace

// These two must exist before InitTexts: it already uses the front end, and Create registers the
// services before calling it.
Game::Game(Key)
    : frontEnd_(std::make_unique<LiveFrontEnd>(*this)), services_(std::make_unique<GameServices>(*this)) {}

// After DestroyGame the members are already empty, so the steps before Unregister find nothing to
// do. They matter for a game replaced in Create or deleted by DestroyAtExit, neither of which
// calls Shutdown first.
Game::~Game() {
    // The in-game state leaves its world through the renderer and the
    // scenarios, which go before the states in reverse member order: a game
    // still in play is left while every member exists.
    if (auto* in_game = dynamic_cast<WorldTestState*>(State(kStateInGame)); in_game != nullptr && in_game->active) {
        in_game->Exit();
    }
    // The GUI holds sprite instances of the bank and surfaces of the
    // renderer, which go before it in reverse member order.
    gui.reset();
    // The credits state stops its music through the front end when it goes,
    // and the sound system goes before the states in reverse member order: a
    // destroyed member's pointer must not be read, so the loop sounds and the
    // sound system go here (in their own order) and the states find none.
    loopSounds.reset();
    sound.reset();
    // Members are destroyed after this body, so services_ still holds the address the
    // registrations are compared with.
    Unregister(*this, services_.get());
}

Game* Game::Create(void* app_handle, SDL_Window* window) {
    g_constructCalls.Bump();
    auto created = std::make_unique<Game>(Key{});
    Game* game = created.get();
    // The registration owns the game core until DestroyGame.
    std::unique_ptr<Game> previous(SetGame(created.release(), game->services_.get()));
    world::SetWorldGameCore(game->services_.get());
    savegame::SetSaveGameCore(game->services_.get());
    InstallSaveSlots();
    SetGameUpdateTarget(&UpdateTarget);
    SetGameDrawTarget(&DrawTarget);
    // The old game goes only after the new one has taken over the registrations, so its Unregister
    // leaves them alone.
    previous.reset();
    g_pending = {app_handle, window, false};
    g_pending.movieStarted = game->InitTexts(window);
    return game;
}

Game* Game::Get() {
    GameCoreCalls().Bump();
    return GetGame();
}

bool Game::InitTexts(SDL_Window* window) {
    audioSuspended = 0;
    screenRebuildRequested = 0;
    loadSlot = -1;
    loadInfoActive = 0;
    loadInfoSlot = nullptr;

    std::unique_ptr<foundation::Settings> read;
    foundation::Settings::Construct(read);
    settings = Own(read.release(), &DestroySettings);
    SetSettings(settings.get());

    const std::filesystem::path pack_root = foundation::ActivePackRoot();
    std::int32_t language = settings->LanguageInUse;
    std::string notice;
    std::string error;
    if (!content::ChooseTextLanguage(g_languageNoticeShown, pack_root, language, notice, error,
                                     content::ReadPackLanguage(pack_root))) {
        foundation::FatalError("%s", error.c_str());
    }
    // ChooseTextLanguage may have changed the language. Writing it back keeps the settings, the
    // text table built below and what Shutdown saves in agreement.
    settings->LanguageInUse = language;
    if (!notice.empty()) {
        foundation::LogPrint("Texts: %s", notice.c_str());
        // The notice is logged in any case, but a headless or scripted run gets no box that would
        // need an answer. GetEnvFlag tests presence, so TDM_SCRIPT=0 also suppresses it.
        if (!foundation::GetLaunchOptions().Headless && !GetEnvFlag("TDM_SCRIPT")) {
            foundation::ShowMessageBox(window, notice.c_str(), "Tidemoor", true);
        }
    }
    texts = Own(content::TextTable::Construct(content::LanguageCode(language)).release(), &DestroyTexts);
    SetWindow(window);

    bool play_movie = false;
    content::GetBool(GetGameParameters(), play_movie, "bPLAY_MOVIE");
    if (play_movie) {
        frontEnd_->EnableGameCursor(false);
        const std::string movie = foundation::IntroMoviePath(pack_root);
        foundation::RequireGameFile(movie);
        platform::IntroMovie::Start(window, movie);
    } else {
        foundation::LogPrint("intro movie: skipped (play_movie is off)");
    }
    return play_movie;
}

// Needs the settings and texts from InitTexts: the settings decide the cursor and the volumes, and
// ShowDirectXError takes its message from the texts. The renderer comes first because InitInput
// reads its width and height.
void Game::Init(void* app_handle, SDL_Window* window, bool movie_started) {
    if (movie_started) {
        platform::IntroMovie::Close();
        frontEnd_->EnableGameCursor(true);
    }

    auto built = std::make_unique<render::Renderer>();
    built->Construct(window, 800, 600, 0);
    renderer = Own(built.release(), &Free<render::Renderer>);
    if (renderer->systemDisplayOk == 0) {
        ShowDirectXError();
    }

    const char* font_name = nullptr;
    std::int32_t font_size = 0;
    content::GetString(GetGameParameters(), font_name, "sDEBUGFONT_NAME");
    content::GetInt(GetGameParameters(), font_size, "iDEBUGFONT_SIZE");
    debugFont = Own(content::GdiFont::Construct(font_name != nullptr ? font_name : "", font_size, 0).release(),
                    &Free<content::GdiFont>);

    InitInput(app_handle, window);
    // The game draws its own cursor when the system cursor is off.
    if (settings->SystemCursor == 0) {
        // Must follow the movie branch above, which turns the cursor on again and would undo this.
        frontEnd_->EnableGameCursor(false);
    }

    // The cast keeps the low 32 bits of the milliseconds, a value that wraps about every 49.7
    // days.
    clock.Reset(static_cast<std::uint32_t>(foundation::SteadyMillis()));
    frameTimer.Calibrate();

    auto bank = std::make_unique<render::SpriteBank>();
    // The bank is registered by address while a local still owns it. Moving the ownership to
    // spriteBank below does not move the object, so the registration stays valid.
    render::SpriteBank::Register(bank.get());
    if (bank->Load() != 0) {
        foundation::ShowMessageBox(nullptr, "Unable to start the sprite renderer.", "Tidemoor", false);
    }
    bank->modifiers = std::make_unique<render::PaletteModifierTable>();
    render::PaletteModifiers::Load(bank->modifiers.get());
    spriteBank = Own(bank.release(), &Free<render::SpriteBank>);
    InitSound();
    InitGui();

    BuildStates();
    scenarios.BuildScenarioList();
    scenarios.LoadProgress();
    // Both pointers name the intro, so the first Update sees no switch and would not enter it;
    // that is why Enter is called directly at the end.
    currentState = nextState = states[kStateIntro].get();
    renderer->surfaceMode = 0;
    foundation::EnsureDirectory(kPhotosDirectory);
    foundation::EnsureDirectory(SaveGamesDirectory().string());
    // Set once the members exist, since Suspend and Unsuspend do nothing before the game is ready.
    GameContext::Get().gameReady = 1;
    currentState->Enter();
}

void Game::BuildStates() {
    for (std::int32_t index = 0; index < kStateCount; ++index) {
        ReplaceState(index, MakeState(index, *this));
    }
}

void Game::ReplaceState(std::int32_t index, Owned<GameState> state) {
    Owned<GameState>& slot = states[static_cast<std::size_t>(index)];
    GameState* const old = slot.get();
    slot = std::move(state);
    // A pointer to the replaced state follows to the new one. With empty slots and null pointers,
    // index 0 matches null with null and both pointers take state 0; from index 1 on they no
    // longer match. Init and SetFrontEnd therefore set the pointers after BuildStates.
    if (currentState == old) {
        currentState = slot.get();
    }
    if (nextState == old) {
        nextState = slot.get();
    }
}

void Game::SetFrontEnd(std::unique_ptr<FrontEnd> front) {
    // The states refer to the front end: they go first and come back on the new one.
    const std::int32_t current = IndexOf(currentState);
    const std::int32_t next = IndexOf(nextState);
    currentState = nextState = nullptr;
    for (Owned<GameState>& state : states) {
        state.reset();
    }
    frontEnd_ = std::move(front);
    BuildStates();
    currentState = State(current);
    nextState = State(next);
}

// Holds only straight after Init: it expects the intro as the current state, a clock at zero and
// no save slots, which running frames can change.
void Game::SelfCheck(SDL_Window* window) {
    GameContext& context = GameContext::Get();
    g_construct.Check(context.game == this && context.gameReady != 0, "game context");
    g_construct.Check(context.window == window, "error window");
    for (std::int32_t index = 0; index < kStateCount; ++index) {
        const GameState* state = State(index);
        g_construct.Check(state != nullptr && state->name == kStateKinds[static_cast<std::size_t>(index)].name,
                          "state by name");
    }
    g_construct.Check(StateIndex() == kStateIntro, "current state is Intro");
    g_construct.Check(settings && texts && content::TextTable::Get() == texts.get(), "settings and text table");
    g_construct.Check(renderer && GetRenderer() == renderer.get() && renderer->surfaceMode == 0 &&
                          renderer->systemDisplayOk != 0,
                      "renderer");
    g_construct.Check(debugFont != nullptr, "debug font");
    g_construct.Check(input && GetInput() == input.get() && input->window() == window, "input");
    // With the system cursor off in the settings, InitInput must have cleared the switch; with it
    // on, the switch is not examined.
    g_construct.Check(settings->SystemCursor != 0 || (input && !input->system_cursor_switch()),
                      "system cursor switch");
    g_construct.Check(cursor && GetCursor() == cursor.get(), "cursor");
    g_construct.Check(GetGameClock() == &clock && clock.seconds == 0.0f, "clock");
    g_construct.Check(spriteBank && GetSpriteBank() == spriteBank.get(), "sprite bank");
    g_construct.Check(sound && GetSoundSystem() == sound.get() && sound->GetMusicVolume() == settings->MusicVolume,
                      "sound");
    g_construct.Check(loopSounds && GetLoopSounds() == loopSounds.get(), "loop sounds");
    g_construct.Check(gui && GetGuiManager() == gui.get(), "gui manager");
    g_construct.Check(screenRebuildRequested == 0 && loadSlot == -1 && loadInfoActive == 0 &&
                          scenarios.Sandbox() == 0 && loadInfoSlot == nullptr && audioSuspended == 0 &&
                          saveSlots.empty(),
                      "scalar fields");
    // The campaign is read afresh from the pack, so the scenario list is compared with its source
    // and not with itself.
    const content::CampaignData campaign = LoadCampaign(foundation::ActivePackRoot());
    const std::size_t listed = campaign.campaign_order.size() + campaign.sandbox_order.size();
    g_construct.Check(scenarios.ScenarioCount() == listed && listed > 0, "scenario count");
    const std::int32_t count = static_cast<std::int32_t>(campaign.campaign_order.size());
    std::int32_t last_won = -1;
    for (std::int32_t position = 0; position < count && position < static_cast<std::int32_t>(kProgressPositions);
         ++position) {
        if ((scenarios.Progress()[static_cast<std::size_t>(position)] & kProgressWon) != 0) {
            last_won = position;
        }
    }
    // The selection is the position after the highest won one, capped at the last. With 10
    // campaign scenarios and position 3 the highest won, it is 4; with position 9 won, it stays 9.
    // Gaps do not count: wins at 0 and 5 give 6.
    g_construct.Check(scenarios.SelectedScenario() == std::min(count - 1, last_won + 1), "scenario selection");
    g_construct.Check(IsDirectory(kPhotosDirectory) && IsDirectory(SaveGamesDirectory()), "directories");
}

// Progress and settings are written before anything is freed. The states go while the GUI and the
// sound still exist, because the credits state may stop its music through the front end.
void Game::Shutdown() {
    scenarios.SaveProgress();
    settings->Save();
    settings.reset();
    texts.reset();
    currentState = nextState = nullptr;
    for (Owned<GameState>& state : states) {
        state.reset();
    }
    gui.reset();
    sound.reset();
    loopSounds.reset();
    debugFont.reset();
    cursor.reset();
    input.reset();
    renderer.reset();
    spriteBank.reset();
}

std::filesystem::path SaveGamesDirectory() {
    // An existing entry whose name differs only in case is used, so a case-sensitive file system
    // does not get a second directory beside it. Otherwise the default name is returned, which
    // Init creates.
    if (std::optional<std::filesystem::path> found = foundation::FindPathNoCase(".", kSaveGamesName)) {
        return *found;
    }
    return kSaveGamesName;
}

Game* FinishGameConstruction() {
    Game* game = GetGame();
    // The exchange empties g_pending, so the arguments serve one construction. Create must have
    // run before, as the game is used without a null check.
    const PendingConstruction pending = std::exchange(g_pending, PendingConstruction{});
    game->Init(pending.appHandle, pending.window, pending.movieStarted);
    game->SelfCheck(pending.window);
    return game;
}

Game* CreateGame(void* app_handle, SDL_Window* window) {
    Game::Create(app_handle, window);
    // Each Step advances the movie; the loop ends when Step returns false, and only then may Init
    // close it and build the renderer on the same window.
    while (platform::IntroMovie::Step()) {
    }
    return FinishGameConstruction();
}

void DestroyGame() {
    Game* game = GetGame();
    if (game == nullptr) {
        return;
    }
    GameCoreCalls().Bump();
    game->Shutdown();
    // Cleared by hand because SetGame on the next line withdraws the game before its destructor
    // runs, and Unregister then no longer matches it.
    GameContext::Get().gameReady = 0;
    std::unique_ptr<Game> owned(SetGame(nullptr, nullptr));
    owned.reset();
}

void GameServices::DestroyAtExit() {
    // Deleting the game also deletes this object, which it owns through services_, so nothing
    // after the reset may touch a member.
    std::unique_ptr<Game> owned(&game_);
    owned.reset();
}

}  // namespace tdm::game
