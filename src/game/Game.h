// The game core: the frame owner of the game program.
//
// One Game exists per process, registered in the game context. It owns the
// long-lived front-end services (renderer, input, cursor, debug font, text
// table, GUI manager, sound system, loop sounds, settings, sprite bank), the
// table of the seven game states (GameState.h) with the current and the
// requested state, the clock and the frame timer, and the scenario list and
// progress. It is built in two phases around the intro movie: Game::Create
// loads the settings and the texts and starts the movie; once the movie has
// ended FinishGameConstruction builds the rest (Game::Init), checks it
// (Game::SelfCheck) and enters the intro state. Every frame the frame loop
// runs Game::RunUpdate and Game::RunDraw, which go through the replaceable
// hooks (FrameHooks.h) to Game::Update and Game::Draw.
//
// Every call of the core and its states to the GUI, the input, the cursor,
// the sound, the music and the renderer's frame goes through its FrontEnd
// (FrontEnd.h): the live one forwards to the members above and skips those
// that do not exist; tests put a recording one in its place.
//
// An owning member is a unique pointer with the function that destroys and
// frees its object; teardown (DestroyGame) releases them in a fixed order,
// and the destructor frees what is left in reverse member order.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "context/GameClock.h"
#include "game/FrameTimer.h"
#include "game/GameCoreDrivers.h"
#include "game/FrontEnd.h"
#include "game/GameState.h"
#include "game/ScenarioProgress.h"
#include "savegame/SaveSlotList.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiSound.h"

struct SDL_Window;

namespace tdm::foundation {
class Settings;
}
namespace tdm::content {
class TextTable;
struct GdiFont;
}  // namespace tdm::content
namespace tdm::render {
class Renderer;
class SpriteBank;
}  // namespace tdm::render
namespace tdm::ui {
class Input;
class Cursor;
class GUIManager;
class GuiListBox;
}  // namespace tdm::ui
namespace tdm::audio {
class SoundSystem;
class LoopSounds;
class MusicPlayer;
}  // namespace tdm::audio

namespace tdm::game {

class Game;
class GameGuiSound;
class GameServices;

// The function that destroys and frees an owned object; set together with
// the pointer (tests replace it to watch the teardown).
template <class T>
struct Destroyer {
    void (*destroy)(T* object) = nullptr;
    void operator()(T* object) const { destroy(object); }
};

// An owning pointer with the function that destroys and frees its object.
template <class T>
using Owned = std::unique_ptr<T, Destroyer<T>>;

// Takes ownership of `object`, to be freed by `destroy`.
template <class T>
Owned<T> Own(T* object, void (*destroy)(T*)) {
    return Owned<T>(object, Destroyer<T>{destroy});
}

// The game core's version number, shown by the main menu.
inline constexpr float kGameVersion = 1.1f;

// The key codes of the unlock-all combination: left Shift + U + left Alt.
inline constexpr std::int32_t kKeyLeftShift = 42;
inline constexpr std::int32_t kKeyU = 22;
inline constexpr std::int32_t kKeyLeftAlt = 56;

// The function called with the renderer after every present.
using AfterPresentHook = void (*)(render::Renderer* renderer);

// The save layer's part of the frame: loading the marked save slot while the
// main menu is current (true when a load was applied, which then ends in the
// in-game state), and filling the load screen's information box.
class SaveLoadFrame {
public:
    virtual ~SaveLoadFrame() = default;
    virtual bool LoadPendingSave(Game& game) = 0;
    virtual void UpdateLoadInfoBox(Game& game) = 0;
};

class Game {
    struct Key {
        explicit Key() = default;
    };

    // Declared before the states so that they outlive them: the states'
    // destructors call the front end.
    std::unique_ptr<FrontEnd> frontEnd_;
    std::unique_ptr<GameServices> services_;
    // What the GUI manager asks of the core and the sound; they outlive it.
    std::unique_ptr<ui::GuiGameCore> guiCore_;
    std::unique_ptr<GameGuiSound> guiSound_;

public:
    // Zeroed, with the live front end; only Create makes one.
    explicit Game(Key);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- Construction (Game.Construct.cpp).
    // The first phase: counts "GameCoreConstructCalls", builds a zeroed game
    // core, registers it (a game core registered before is destroyed after
    // the swap), keeps the arguments for the second phase and runs InitTexts.
    static Game* Create(void* app_handle, SDL_Window* window);
    // The registered game core, or null; counts "GameCoreCalls".
    static Game* Get();
    // Settings, text language and texts, the window in the context, and the
    // intro movie when the game parameter bPLAY_MOVIE asks for it; true when
    // the movie was started. No text language: FatalError.
    bool InitTexts(SDL_Window* window);
    // The second phase: renderer, debug font, input, cursor, clock, sprite
    // bank, sound, loop sounds, GUI, states, scenarios and progress, the
    // directories "photos" and the save folder, gameReady, then the intro state
    // entered. A renderer without a display: ShowDirectXError.
    void Init(void* app_handle, SDL_Window* window, bool movie_started);
    // The construction checks on "GameCoreConstruct"; a failed one is counted
    // and logged, nothing else.
    void SelfCheck(SDL_Window* window);
    // Saves progress and settings and releases the members in teardown order.
    void Shutdown();
    // Creates the seven states in index order; a state already in a slot is
    // destroyed when its replacement is stored.
    void BuildStates();
    // Stores a state in its slot, destroying the one there (the in-game
    // state's own issue and tests). The current and the requested state
    // must not be the one replaced.
    void ReplaceState(std::int32_t index, Owned<GameState> state);

    // ---- The frame (Game.Frame.cpp).
    void Update();
    void Draw();
    // Through the hook slots: the installed hook, else Update or Draw.
    static void RunUpdate(Game* game);
    static void RunDraw(Game* game);
    // The clock step through the clock hook slot.
    void RunClock();

    // ---- States (Game.States.cpp).
    // Index 0-6 selects that state as the next one (0 also clears the
    // in-game state's load flag); any other index, compared unsigned, is
    // ignored.
    void SetNextState(std::int32_t index);
    // The index of the current state, -1 when none.
    std::int32_t StateIndex() const;
    // The state of an index; null outside the table.
    GameState* State(std::int32_t index) const;
    // The index of a state of the table; -1 for any other pointer.
    std::int32_t IndexOf(const GameState* state) const;
    GameState* CurrentState() const { return currentState; }
    GameState* NextState() const { return nextState; }

    // ---- The input state, the cursor and the GUI manager (Game.Gui.cpp).
    // The input state at the renderer's size, opened on the window (the
    // system cursor switched off when the settings ask for the game's own),
    // then the cursor with "data/cursor.tga".
    void InitInput(void* app_handle, SDL_Window* window);
    // The GUI manager over the game core and the sound system.
    void InitGui();
    // The GUI manager's music player; null without a GUI manager.
    audio::MusicPlayer* GuiMusicPlayer() const;

    // ---- The sound system (Game.Sound.cpp): created by Init with the
    // sound parameter and the settings' music and effects volumes.
    void InitSound();

    // ---- Screen, audio, flags (Game.Screen.cpp).
    // Same size: nothing. Otherwise the renderer takes the new size (a
    // failure ends the program through ShowDirectXError), then the input,
    // then the current state.
    void ChangeResolution(std::int32_t width, std::int32_t height);
    void RequestScreenRebuild() { screenRebuildRequested = 1; }
    bool IsGameWon() const { return gameWon != 0; }
    void SetGameWonFlag() { gameWon = 1; }
    void ClearGameWonFlag() { gameWon = 0; }
    // Draws the image file over (0, 0)-(800, 600) of the back buffer; does
    // not present. An image that cannot be read draws nothing.
    void DrawLoadingImage(const char* path);
    // The GUI switches to the layout (null: an empty screen); always true.
    bool SwitchScreen(const char* layout);
    // The text of "ERROR_DIRECTX" in the error box; ends the program.
    [[noreturn]] void ShowDirectXError();
    void Suspend();
    void Unsuspend();
    // 1.1; counts "GameCoreCalls".
    static float Version();

    // ---- Save slots and the load and save lists (GameCore.SaveSlots.cpp).
    // The list boxes "LoadListBox", "SaveListBox" and "LoadInfoBox" are found
    // by name at each call; an operation whose list box is missing does
    // nothing. saveSlots holds the scanned slots newest first, loadSlot the
    // index of the slot marked for loading (-1: none), loadInfoActive whether
    // the load list was filled, loadInfoSlot the slot the information box
    // shows.
    void ScanSaveSlots();
    // Frees the slots, clears loadInfoActive and forgets loadInfoSlot.
    void ClearSaveSlots();
    void SortSlotsByTime();
    // The lowest number from 0 that no listed slot and no file uses.
    std::int32_t NextFreeSlotNumber() const;
    // Row 0 of the save list: a new number; row r: slot r - 1's number.
    std::int32_t SlotNumberForRow(std::int32_t row) const;
    // Three cells per slot (title, day and cash, save time) from `first_row`.
    void FillSlotRows(ui::GuiListBox& list, std::int32_t first_row, bool clear_first);
    void FillLoadList();
    // The empty-slot row, selected, then the slots.
    void FillSaveList();
    // Every frame: the five lines of the load list's selected slot.
    void UpdateLoadInfoBox();
    bool IsExistingSaveSlotSelected();
    // The shown slot's scenario index; -1 when the box shows none.
    std::int32_t GetSelectedSaveImageId() const;
    // The running game into the save list's selected slot (a new one on the
    // empty-slot row), logged as "save: slot N written (path, B bytes)";
    // false, with "save slot %d: %s" logged and the slot's old file whole,
    // when it cannot be written. After a save the old binary save of that
    // number moves into the folder "legacy".
    bool WriteSaveSlot(std::optional<std::uint32_t> saved_at);
    // Removes the selected slot's file (logging "delete slot %d: %s" when
    // that fails) and rescans; from the load list its rows go at once.
    void DeleteSelectedSlot(bool from_load_list);
    void DeleteSelectedLoad() { DeleteSelectedSlot(true); }
    void DeleteSelectedSave() { DeleteSelectedSlot(false); }
    // Marks the load list's selected slot and asks for the main menu, where
    // the load is applied; true then. Without a selected slot it logs "load:
    // no slot selected", leaves the current state running and is false.
    bool RequestLoadSelectedSave();
    // A load is pending while a slot is marked or a game load is queued.
    bool HasPendingLoad() const;
    // Queues the marked slot's document and applies it, or applies the
    // queued game load; true when a load was applied. A failed load logs
    // "load %s: %s" and leaves the game in the main menu.
    bool LoadPendingSave();
    // Into the in-game state with the world built from the pending save.
    void EnterLoadedGame(std::int32_t scenario_index, bool sandbox);
    // The list box of that name in the GUI; null without one.
    ui::GuiListBox* FindSlotList(const char* name) const;

    // ---- Scenarios (ScenarioProgress.h).
    ScenarioProgress& Scenarios() { return scenarios; }
    void ReloadProgress() { scenarios.LoadProgress(); }

    // ---- Game variables (Game.Variables.cpp).
    // The value of a readable variable; an unknown name ends the program.
    std::optional<std::int32_t> GetVariable(std::string_view name);
    // The value as "%d" into `buffer` (12 units with the terminator); the
    // buffer stays as it was when the variable has no value.
    void FormatVariable(std::string_view name, char16_t* buffer);
    // Writes a writable variable; an unknown name ends the program.
    void SetVariable(std::string_view name, std::int32_t value);
    // The list box's first selected row after resetting its cursor (-1 when
    // none); its number of selected rows.
    std::int32_t FirstSelectedRow(const char* list_box);
    std::int32_t SelectedRowCount(const char* list_box);

    // ---- The front end.
    FrontEnd& Front() { return *frontEnd_; }
    // Puts another front end in place and builds the states anew on it.
    void SetFrontEnd(std::unique_ptr<FrontEnd> front);

    // ---- Members, in the order of the record.
    GameState* currentState = nullptr;
    GameState* nextState = nullptr;
    std::array<Owned<GameState>, kStateCount> states;
    Owned<ui::Cursor> cursor;
    Owned<ui::Input> input;
    GameClock clock;
    FrameTimer frameTimer;
    Owned<render::Renderer> renderer;
    Owned<content::GdiFont> debugFont;
    Owned<content::TextTable> texts;
    Owned<ui::GUIManager> gui;
    Owned<audio::SoundSystem> sound;
    Owned<audio::LoopSounds> loopSounds;
    Owned<foundation::Settings> settings;
    std::uint8_t screenRebuildRequested = 0;
    Owned<render::SpriteBank> spriteBank;
    ScenarioProgress scenarios;
    savegame::SaveSlotList saveSlots;
    std::int32_t loadSlot = -1;
    std::uint8_t loadInfoActive = 0;
    const savegame::SaveSlot* loadInfoSlot = nullptr;
    std::uint8_t gameWon = 0;
    std::uint8_t audioSuspended = 0;
};

// The save folder's name as this program creates it.
inline constexpr const char* kSaveGamesName = "savegames";
// The save folder of the game directory (the current directory): an existing
// folder whose name differs from "savegames" only in case, else "savegames".
std::filesystem::path SaveGamesDirectory();

// ---- Process-wide forms.
// The second phase and the self-check on the registered game core; returns it.
Game* FinishGameConstruction();
// The headless start: Create, the intro movie stepped to its end, then
// FinishGameConstruction.
Game* CreateGame(void* app_handle, SDL_Window* window);
// When a game core is registered: counts "GameCoreCalls", Shutdown, clears
// gameReady and the game slot, destroys it.
void DestroyGame();
// Restarts the registered game core's frame timer; the frame loop calls it
// at the top of every frame.
void StartFrameTimer();
void RequestGameState(std::int32_t index);
void ChangeResolution(std::int32_t width, std::int32_t height);
void SuspendGame();
void UnsuspendGame();
bool HasPendingLoad();
// The save slots on the registered game core (nothing without one).
void RescanSaveSlots();
void ClearSaveSlots();
void FillLoadList();
void FillSaveList();
bool IsExistingSaveSlotSelected();
bool RequestLoadSelectedSave();
void DeleteSelectedLoad();
void DeleteSelectedSave();
bool WriteSelectedSaveSlot();
// Registers the game core's save slots with the GUI (ui/GuiSaveSlots.h), the
// chosen load slot's scenario for the load menu's picture
// (ui/variables/LoadSlotSource.h) and its part of the frame
// (SetSaveLoadFrame); Game::Create calls it.
void InstallSaveSlots();
// The save layer registers its frame part (null: none; the load screen's
// box then only forgets its slot) and gets the previous one back.
SaveLoadFrame* SetSaveLoadFrame(SaveLoadFrame* frame);
// Null removes the hook.
void SetAfterPresentHook(AfterPresentHook hook);
AfterPresentHook GetAfterPresentHook();
// Whether the GUI is kept from updating and drawing (set by a switch from
// the in-game state to the load-game state, until the next switch).
bool GuiSuppressed();
// The game variables on the registered game core.
void FormatGameVariable(std::string_view name, char16_t* buffer);
void SetGameVariable(std::string_view name, const std::int32_t* value);
// Whether the environment variable is set (even empty).
bool GetEnvFlag(const char* name);
// The speed self-test becomes the driver of "GameCoreSpeed" (part of the
// start-up step InstallGameCoreDrivers, GameCoreDrivers.h); true.
bool InstallGameSpeedDriver();

}  // namespace tdm::game
