// The game context: the one process-wide record through which every part of
// the game program reaches the engine's long-lived services.
//
// The record owns nothing. Each service stores a pointer to itself in its own
// slot when it is constructed and puts null back when it is destroyed; every
// other part reads the slot, usually through one of the typed getters below.
// A null slot means that the service does not exist at that moment: the world
// slot is null in the front-end menus, the renderer's in a headless run, and
// code that can run without a service tests for null. The test harness uses
// the same slots to swap in a fixture and put the previous pointer back.
//
// Besides the pointers the record holds a few values that several subsystems
// share (counters of guests and staff, script flag blocks, GUI values, the
// 16-bit pixel format). Before first use every member is zero or null.
//
// The record owns nothing but two things that matter only at process exit:
// the first call of GameContext::Get registers a clean-up with the C run-time's
// exit list that frees the text of mapName and, when a game core is still
// registered, destroys it through the GameCoreServices it registered with.
//
// Every pointer slot has a setter below that stores the new pointer and hands
// back the one it replaces: owners call it with themselves from their
// constructor and with null from their destructor, and the test harness uses
// the same setters to swap in a fixture and put the previous pointer back.
//
// The record lives on the main thread: the frame loop and start-up read and
// write it without locks. Only the first call of GameContext::Get is safe to
// make from several threads at once. Audio callbacks do not use it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ScreenFlash.h"

struct SDL_Window;

// The services registered here; each subsystem defines its own.
namespace tdm::foundation {
class Settings;
}
namespace tdm::world {
class World;
class EventManager;
class CleaningManager;
class RepairManager;
class FeedbackManager;
class FerryManager;
class ManagerWorld;
class ManagerGui;
class ManagerBuildings;
class ManagerScenery;
class ManagerGuests;
class ManagerProviders;
class WorldScriptWorld;
class WorldScriptObjects;
class WorldRenderer;
class WorldRadar;
class WorldGui;
class WorldGameCore;
class WorldPendingLoads;
class WorldSound;
class WorldMusic;
class WorldInput;
}  // namespace tdm::world
namespace tdm::weather {
class Weather;
class WeatherClock;
class WeatherFrame;
class WeatherMapView;
class WeatherSound;
class WeatherGuests;
class WeatherBuildings;
class WeatherScenery;
}  // namespace tdm::weather
namespace tdm::object {
class Manager;
class Grid;
class MessageHandler;
class RouteFinder;
class PathTiles;
class WorldServices;
class WeatherServices;
class MapViewServices;
class SpriteBankServices;
class RendererServices;
class CursorServices;
class BuildingServices;
class SaveLoadServices;
class LoadingScreenServices;
class SceneryServices;
class WorldScriptHost;
}  // namespace tdm::object
namespace tdm::content {
struct GuestDefinition;
struct GameParameterSlot;
struct SoundScript;
}  // namespace tdm::content
namespace tdm::render {
class DrawHookSlot;
class SpriteBank;
class Renderer;
class FramePresenter;
class FillObserver;
class SpriteSounds;
class MapView;
}  // namespace tdm::render
namespace tdm::gui_canvas {
class TextLayouts;
}  // namespace tdm::gui_canvas
namespace tdm::ui {
class Input;
class Cursor;
class GUIManager;
}  // namespace tdm::ui
namespace tdm::audio {
class SoundSystem;
class LoopSounds;
class MusicPlayer;
}  // namespace tdm::audio

namespace tdm::game {

class Game;
struct GameClock;

// What the context reads through the game core, which lies above it. The game
// core registers its implementation together with itself (SetGame); the
// context calls it only while that game core is registered, on the main
// thread. Shared fakes for tests: tests/context/fakes/.
class GameCoreServices {
public:
    virtual ~GameCoreServices() = default;
    // The game core's clock record.
    virtual GameClock* Clock() = 0;
    // The game core's GUI manager; null before it exists.
    virtual ui::GUIManager* GuiManager() = 0;
    // The music player of the GUI manager; null without a GUI manager.
    virtual audio::MusicPlayer* MusicPlayer() = 0;
    // That music player's play-list mode value; called only when MusicPlayer
    // is not null.
    virtual std::int32_t MusicMode() = 0;
    // The running world's speed level, 0 to 2; called only while a world is
    // registered.
    virtual std::int32_t SpeedLevel() = 0;
    // The in-game state (the first of the states) is current, a world exists
    // and no state switch is pending.
    virtual bool IsInGameplayState() = 0;
    // Destroys the game core with its members, in the order of its
    // destructor. Called by the exit-time clean-up when the game core is still
    // registered then; the game core's own teardown clears the game slot.
    virtual void DestroyAtExit() = 0;
};

// Per-world view values, written as a whole by the world's constructor.
struct ViewState {
    ui::Cursor* cursor = nullptr;
    foundation::Settings* settings = nullptr;
    // Flags owned by their readers: [0] the input contracts of the test
    // harness, [1] the guest drawing, [4] worldDarken (the harness's world
    // commands). All 0 at world construction.
    std::array<std::uint8_t, 5> flags{};
    std::int32_t zoom = 0;  // the renderer's zoom level, copied at world construction
};

// Masks and constants of the 16-bit pixel layout and the renderer's world
// buffer, rewritten by the renderer whenever it (re)creates its buffers.
struct PixelFormat {
    std::uint16_t halfMask = 0;     // (c & halfMask) >> 1 halves every channel
    std::uint16_t quarterMask = 0;  // (c & quarterMask) >> 2 quarters every channel
    std::uint16_t white = 0;
    std::uint16_t grey25 = 0;
    std::uint16_t grey50 = 0;
    std::uint16_t grey75 = 0;
    std::uint16_t redMask = 0;
    std::uint16_t greenMask = 0;
    std::uint16_t blueMask = 0;
    std::uint16_t redShift = 0;
    std::uint16_t greenBits = 0;
    std::uint8_t greenMax = 0;
    std::uint8_t greenShift = 0;  // where the green (middle) channel starts
    std::uint32_t is555 = 0;
    std::uint32_t* frameBuffer = nullptr;  // 32-bit world buffer entries, owned by the renderer
    std::uint32_t frameWidth = 0;          // in pixels
};

// The object core's view of the services above it: each owner implements the
// object library's interface of the same name and stores itself here while it
// exists (the world, the weather, the map view ...). Null: absent.
struct ObjectServices {
    object::WorldServices* world = nullptr;
    object::WeatherServices* weather = nullptr;
    object::MapViewServices* mapView = nullptr;
    object::SpriteBankServices* spriteBank = nullptr;
    object::RendererServices* renderer = nullptr;
    object::CursorServices* cursor = nullptr;
    object::BuildingServices* buildings = nullptr;
    object::SaveLoadServices* saveLoad = nullptr;  // only while a saved world loads
    object::LoadingScreenServices* loadingScreen = nullptr;
    object::SceneryServices* scenery = nullptr;
};

// The weather's view of the services above it: each owner implements the
// weather library's interface of the same name (weather/WeatherServices.h)
// and stores itself here while it exists. Null: absent.
struct WeatherServiceSlots {
    weather::WeatherClock* clock = nullptr;
    weather::WeatherFrame* frame = nullptr;
    weather::WeatherMapView* mapView = nullptr;
    weather::WeatherSound* sound = nullptr;
    weather::WeatherGuests* guests = nullptr;
    weather::WeatherBuildings* buildings = nullptr;
    weather::WeatherScenery* scenery = nullptr;
};

// The renderer's view of the services above it: the game core implements the
// draw hook slot (render/FrameHooks.h), the platform layer the frame
// presenter (render/FramePresenter.h; null in a headless run) and the test
// harness the fill observer (render/FillObserver.h), the audio code the
// sprite sounds (render/SpriteSounds.h) and the GUI the canvas's text
// layouts (render/canvas/Canvas.h); each stores itself here while it exists.
// Null: absent.
struct RenderServiceSlots {
    render::DrawHookSlot* drawHooks = nullptr;
    render::FramePresenter* presenter = nullptr;
    render::FillObserver* fillObserver = nullptr;
    render::SpriteSounds* sounds = nullptr;
    gui_canvas::TextLayouts* textLayouts = nullptr;
};

// The world's managers and what they call in the world and above it: each
// owner implements the managers library's interface of the same name
// (world/managers/) and stores itself here while it exists; the world stores
// its cleaning, repair, feedback and ferry managers. Null: absent.
struct ManagerServiceSlots {
    world::ManagerWorld* world = nullptr;
    world::ManagerGui* gui = nullptr;
    world::ManagerBuildings* buildings = nullptr;
    world::ManagerScenery* scenery = nullptr;
    world::ManagerGuests* guests = nullptr;
    world::ManagerProviders* providers = nullptr;
    world::CleaningManager* cleaning = nullptr;
    world::RepairManager* repair = nullptr;
    world::FeedbackManager* feedback = nullptr;
    world::FerryManager* ferry = nullptr;
};

// The world script's view of the world and of the guests and buildings above
// it (world/script/WorldScriptWorld.h, WorldScriptObjects.h); each owner
// stores itself here while it exists. Null: absent.
struct WorldScriptServiceSlots {
    world::WorldScriptWorld* world = nullptr;
    world::WorldScriptObjects* objects = nullptr;
};

// The world's view of the services above it: each owner implements the
// world library's interface of the same name (world/WorldServices.h) and
// stores itself here while it exists. Null: absent.
struct WorldServiceSlots {
    world::WorldRenderer* renderer = nullptr;
    world::WorldRadar* radar = nullptr;
    world::WorldGui* gui = nullptr;
    world::WorldGameCore* gameCore = nullptr;
    world::WorldPendingLoads* pendingLoads = nullptr;
    world::WorldSound* sound = nullptr;
    world::WorldMusic* music = nullptr;
    world::WorldInput* input = nullptr;
};

// The power bar's blink, kept between frames: while use exceeds output the
// use bar is hidden and shown in turn every 0.75 of game time.
struct PowerBarBlink {
    std::uint8_t blinking = 0;
    float next_toggle = 0.0f;  // the world's game_time of the next flip
    std::uint8_t shown = 0;
};

struct GameContext {
    // The record; never null. The first call creates it and registers the
    // exit-time clean-up (thread-safe); later calls only return it. Nothing is
    // ever reset.
    static GameContext& Get();

    world::World* world = nullptr;  // null outside a game
    Game* game = nullptr;
    std::uint8_t gameReady = 0;     // 1 once the game core finished its second construction phase
    SDL_Window* window = nullptr;   // parent of message boxes and the fatal error box
    ViewState view;
    object::Manager* objects = nullptr;
    object::Grid* grid = nullptr;
    weather::Weather* weather = nullptr;
    render::MapView* mapView = nullptr;
    render::SpriteBank* spriteBank = nullptr;
    audio::SoundSystem* sound = nullptr;
    // The next sprite the sprite bank's per-frame sweep examines for idle
    // frames; wraps to 0 at the end of the bank.
    std::int32_t spriteSweepIndex = 0;
    render::Renderer* renderer = nullptr;
    ui::Input* input = nullptr;
    ui::Cursor* cursor = nullptr;
    // The screen fade, all zero unless a fade runs; the renderer's present
    // steps it once per frame.
    foundation::ScreenFlash screenFade;
    std::uint8_t windowActive = 0;  // the window had input focus at the last event pump
    // The started flag: 1 once either start-up path (windowed or headless) is
    // about to create the game core.
    std::uint8_t windowed = 0;
    PixelFormat pixelFormat;
    object::MessageHandler* messages = nullptr;
    content::GameParameterSlot** parameters = nullptr;  // address of the table's head pointer
    object::RouteFinder* routeFinder = nullptr;
    object::PathTiles* pathTiles = nullptr;
    world::EventManager* events = nullptr;
    audio::LoopSounds* loopSounds = nullptr;
    content::SoundScript* scriptedSound = nullptr;  // the current sound-script engine
    object::WorldScriptHost* worldScriptHost = nullptr;
    // Every 20th purchase step of a building draws a random choice; saved and restored.
    std::int32_t purchaseStepCount = 0;
    float noPathTickerTime = 0.0f;  // world time the no-path-to-accommodation ticker was last shown
    std::array<std::uint64_t, 10> objectScriptBlock{};
    std::uint8_t objectScriptFlag = 0;
    std::array<std::uint64_t, 10> worldScriptBlock{};
    std::array<std::int32_t, 7> guiValues{};  // [6]: the chart kind of the statistics widgets
    struct {
        std::uint8_t first = 0;
        std::int32_t value = 0;
        std::uint8_t last = 0;
    } guiSavedValue;
    PowerBarBlink powerBarBlink;
    // The object browser's filter kind (guests 1-16, buildings 17-28) that its
    // table's filter cell last wrote; 0 before any.
    std::int32_t browserFilterKind = 0;
    std::int32_t liveGuests = 0;
    const content::GuestDefinition* lastGuestType = nullptr;
    std::int32_t staffOrderValue = 0;
    // Builders, cleaners, mechanics, lifeguards, reps, security guards.
    std::array<std::int32_t, 6> staffSerials{};
    // Staff members alive now, by kind in the same order; the staff browser
    // of a kind shows its list while its count is above 0.
    std::array<std::int32_t, 6> hiredStaffCount{};
    // Builder whistles running now, over all builders.
    std::int32_t whistleCount = 0;
    // Indexed by the guest type's class value * 3 + mood band.
    std::array<std::int32_t, 6> guestCounters{};
    std::array<std::array<float, 8>, 2> queueOffsets{};
    std::int32_t weatherDrift = 0;  // kept in -15..15
    std::string mapName;            // the map the grid loaded last
    ObjectServices objectServices;
    WeatherServiceSlots weatherServices;
    ManagerServiceSlots managerServices;
    RenderServiceSlots renderServices;
    WorldScriptServiceSlots worldScriptServices;
    WorldServiceSlots worldServices;
    // The game core's options object (Lidoria.ini), registered by the game
    // core while it owns one.
    foundation::Settings* settings = nullptr;
};

// One-line reads of the slots; null when the service does not exist.
world::World* GetWorld();
Game* GetGame();
render::Renderer* GetRenderer();
object::Manager* GetObjectManager();
ui::Input* GetInput();
ui::Cursor* GetCursor();
render::MapView* GetMapView();
weather::Weather* GetWeather();
object::MessageHandler* GetMessageHandler();
render::SpriteBank* GetSpriteBank();
audio::SoundSystem* GetSoundSystem();
audio::LoopSounds* GetLoopSounds();
// The head of the game-parameter table: null when no table is registered or
// the registered table is empty.
content::GameParameterSlot* GetGameParameters();

// Reads through the registered game core; null (or no value) when none is
// registered.
GameClock* GetGameClock();
ui::GUIManager* GetGuiManager();
// The game core's IsInGameplayState; false without a game core.
bool IsInGameplayState();
audio::MusicPlayer* GetMusicPlayer();
// The music player's play-list mode; 0 without a music player.
std::int32_t GetMusicMode();
// The world's speed level (0 to 2) while a world exists; no value otherwise.
std::optional<std::int32_t> GetSpeedLevel();

// The game core's options object; null when no game core is registered.
foundation::Settings* GetSettings();

// The gameReady byte as a flag.
bool IsGameReady();

// Stores the window pointer (null to clear it) and returns the record.
GameContext& SetWindow(SDL_Window* window);

// Slot setters: each stores its pointer (null clears the slot) and returns
// the pointer it replaced. Main thread.
Game* SetGame(Game* game, GameCoreServices* services);  // services: null exactly when game is null
world::World* SetWorld(world::World* world);
object::Manager* SetObjectManager(object::Manager* objects);
object::Grid* SetGrid(object::Grid* grid);
weather::Weather* SetWeather(weather::Weather* weather);
render::MapView* SetMapView(render::MapView* map_view);
render::SpriteBank* SetSpriteBank(render::SpriteBank* sprite_bank);
audio::SoundSystem* SetSoundSystem(audio::SoundSystem* sound);
render::Renderer* SetRenderer(render::Renderer* renderer);
ui::Input* SetInput(ui::Input* input);
ui::Cursor* SetCursor(ui::Cursor* cursor);
object::MessageHandler* SetMessageHandler(object::MessageHandler* messages);
// The address of the table's head pointer, which the table's owner keeps.
content::GameParameterSlot** SetGameParameters(content::GameParameterSlot** table);
object::RouteFinder* SetRouteFinder(object::RouteFinder* route_finder);
object::PathTiles* SetPathTiles(object::PathTiles* path_tiles);
world::EventManager* SetEventManager(world::EventManager* events);
audio::LoopSounds* SetLoopSounds(audio::LoopSounds* loop_sounds);
content::SoundScript* SetScriptedSound(content::SoundScript* scripted_sound);
object::WorldScriptHost* SetWorldScriptHost(object::WorldScriptHost* host);
foundation::Settings* SetSettings(foundation::Settings* settings);

// Rewrites pixelFormat for the 555 or the 565 layout, with the renderer's
// world buffer and its width. Called by the renderer on the main thread.
void SetPixelFormat(bool is555, std::uint32_t* frameBuffer, std::uint32_t frameWidth);

// Writes the fixed queue offsets; every building-queue constructor calls it.
void WriteQueueOffsets();

}  // namespace tdm::game
