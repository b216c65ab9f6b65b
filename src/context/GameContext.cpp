#include "context/GameContext.h"

#include <cstdlib>
#include <utility>

namespace tdm::game {

namespace {

// The constants of one 16-bit pixel layout.
struct PixelLayout {
    std::uint16_t halfMask;
    std::uint16_t quarterMask;
    std::uint16_t white;
    std::uint16_t grey25;
    std::uint16_t grey50;
    std::uint16_t grey75;
    std::uint16_t redMask;
    std::uint16_t greenMask;
    std::uint16_t blueMask;
    std::uint16_t redShift;
    std::uint16_t greenBits;
    std::uint8_t greenMax;
    std::uint8_t greenShift;
};

constexpr PixelLayout kLayout565 = {0xF7DE, 0xE79C, 0xFFFF, 0x39E7, 0x7BEF, 0xB5D6,
                                    0xF800, 0x07E0, 0x001F, 11,     6,      63, 5};
constexpr PixelLayout kLayout555 = {0x7BDE, 0x739C, 0x7FFF, 0x1CE7, 0x3DEF, 0x5AD6,
                                    0x7C00, 0x03E0, 0x001F, 10,     5,      31, 5};

// Pairs of (x, y) offsets around a building's queue, two rows of four.
constexpr std::array<std::array<float, 8>, 2> kQueueOffsets = {{
    {-16.0f, -16.0f, -32.0f, -32.0f, 16.0f, -16.0f, 32.0f, -32.0f},
    {32.0f, 32.0f, -16.0f, 16.0f, 16.0f, 16.0f, -32.0f, 32.0f},
}};

// The game core's services, registered with the game slot; kept outside the
// record so that its members stay those the rest of the game reads.
GameCoreServices* g_gameCoreServices = nullptr;

// The services of the registered game core, or null.
GameCoreServices* RegisteredServices() {
    return GameContext::Get().game != nullptr ? g_gameCoreServices : nullptr;
}

void CleanUpAtExit();

struct ContextStorage {
    GameContext context;
};

ContextStorage& Storage() {
    // Constructed on first use, so that services registering during static
    // initialisation find it; the language makes the first call thread-safe.
    // The exit list runs in the reverse order of registration, a static's
    // destructor counting from the end of its construction: the clean-up is
    // registered after the record is complete, so it runs before the record's
    // destructor (registering it inside the constructor ran it after, on a
    // destroyed record). Later calls test one guard only: the record is read
    // several times for every figure drawn.
    static ContextStorage* const storage = [] {
        static ContextStorage record;
        std::atexit(CleanUpAtExit);
        return &record;
    }();
    return *storage;
}

void CleanUpAtExit() {
    GameContext& context = Storage().context;
    std::string().swap(context.mapName);
    if (context.game != nullptr && g_gameCoreServices != nullptr) {
        g_gameCoreServices->DestroyAtExit();
    }
}

}  // namespace

GameContext& GameContext::Get() {
    return Storage().context;
}

world::World* GetWorld() {
    return GameContext::Get().world;
}

Game* GetGame() {
    return GameContext::Get().game;
}

render::Renderer* GetRenderer() {
    return GameContext::Get().renderer;
}

object::Manager* GetObjectManager() {
    return GameContext::Get().objects;
}

ui::Input* GetInput() {
    return GameContext::Get().input;
}

ui::Cursor* GetCursor() {
    return GameContext::Get().cursor;
}

render::MapView* GetMapView() {
    return GameContext::Get().mapView;
}

weather::Weather* GetWeather() {
    return GameContext::Get().weather;
}

object::MessageHandler* GetMessageHandler() {
    return GameContext::Get().messages;
}

render::SpriteBank* GetSpriteBank() {
    return GameContext::Get().spriteBank;
}

audio::SoundSystem* GetSoundSystem() {
    return GameContext::Get().sound;
}

audio::LoopSounds* GetLoopSounds() {
    return GameContext::Get().loopSounds;
}

content::GameParameterSlot* GetGameParameters() {
    content::GameParameterSlot** const table = GameContext::Get().parameters;
    return table != nullptr ? *table : nullptr;
}

GameClock* GetGameClock() {
    GameCoreServices* const services = RegisteredServices();
    return services != nullptr ? services->Clock() : nullptr;
}

ui::GUIManager* GetGuiManager() {
    GameCoreServices* const services = RegisteredServices();
    return services != nullptr ? services->GuiManager() : nullptr;
}

bool IsInGameplayState() {
    GameCoreServices* const services = RegisteredServices();
    return services != nullptr && services->IsInGameplayState();
}

audio::MusicPlayer* GetMusicPlayer() {
    GameCoreServices* const services = RegisteredServices();
    return services != nullptr ? services->MusicPlayer() : nullptr;
}

std::int32_t GetMusicMode() {
    GameCoreServices* const services = RegisteredServices();
    return services != nullptr && services->MusicPlayer() != nullptr ? services->MusicMode() : 0;
}

std::optional<std::int32_t> GetSpeedLevel() {
    GameCoreServices* const services = RegisteredServices();
    if (services == nullptr || GameContext::Get().world == nullptr) {
        return std::nullopt;
    }
    return services->SpeedLevel();
}

foundation::Settings* GetSettings() {
    // The options object belongs to the game core; a pointer left behind by a
    // core that is gone must not be handed out.
    const GameContext& context = GameContext::Get();
    return context.game != nullptr ? context.settings : nullptr;
}

bool IsGameReady() {
    return GameContext::Get().gameReady != 0;
}

GameContext& SetWindow(SDL_Window* window) {
    GameContext& context = GameContext::Get();
    context.window = window;
    return context;
}

Game* SetGame(Game* game, GameCoreServices* services) {
    g_gameCoreServices = game != nullptr ? services : nullptr;
    return std::exchange(GameContext::Get().game, game);
}

world::World* SetWorld(world::World* world) {
    return std::exchange(GameContext::Get().world, world);
}

object::Manager* SetObjectManager(object::Manager* objects) {
    return std::exchange(GameContext::Get().objects, objects);
}

object::Grid* SetGrid(object::Grid* grid) {
    return std::exchange(GameContext::Get().grid, grid);
}

weather::Weather* SetWeather(weather::Weather* weather) {
    return std::exchange(GameContext::Get().weather, weather);
}

render::MapView* SetMapView(render::MapView* map_view) {
    return std::exchange(GameContext::Get().mapView, map_view);
}

render::SpriteBank* SetSpriteBank(render::SpriteBank* sprite_bank) {
    return std::exchange(GameContext::Get().spriteBank, sprite_bank);
}

audio::SoundSystem* SetSoundSystem(audio::SoundSystem* sound) {
    return std::exchange(GameContext::Get().sound, sound);
}

render::Renderer* SetRenderer(render::Renderer* renderer) {
    return std::exchange(GameContext::Get().renderer, renderer);
}

ui::Input* SetInput(ui::Input* input) {
    return std::exchange(GameContext::Get().input, input);
}

ui::Cursor* SetCursor(ui::Cursor* cursor) {
    return std::exchange(GameContext::Get().cursor, cursor);
}

object::MessageHandler* SetMessageHandler(object::MessageHandler* messages) {
    return std::exchange(GameContext::Get().messages, messages);
}

content::GameParameterSlot** SetGameParameters(content::GameParameterSlot** table) {
    return std::exchange(GameContext::Get().parameters, table);
}

object::RouteFinder* SetRouteFinder(object::RouteFinder* route_finder) {
    return std::exchange(GameContext::Get().routeFinder, route_finder);
}

object::PathTiles* SetPathTiles(object::PathTiles* path_tiles) {
    return std::exchange(GameContext::Get().pathTiles, path_tiles);
}

world::EventManager* SetEventManager(world::EventManager* events) {
    return std::exchange(GameContext::Get().events, events);
}

audio::LoopSounds* SetLoopSounds(audio::LoopSounds* loop_sounds) {
    return std::exchange(GameContext::Get().loopSounds, loop_sounds);
}

content::SoundScript* SetScriptedSound(content::SoundScript* scripted_sound) {
    return std::exchange(GameContext::Get().scriptedSound, scripted_sound);
}

object::WorldScriptHost* SetWorldScriptHost(object::WorldScriptHost* host) {
    return std::exchange(GameContext::Get().worldScriptHost, host);
}

foundation::Settings* SetSettings(foundation::Settings* settings) {
    return std::exchange(GameContext::Get().settings, settings);
}

void SetPixelFormat(bool is555, std::uint32_t* frameBuffer, std::uint32_t frameWidth) {
    const PixelLayout& layout = is555 ? kLayout555 : kLayout565;
    PixelFormat& format = GameContext::Get().pixelFormat;
    format.halfMask = layout.halfMask;
    format.quarterMask = layout.quarterMask;
    format.white = layout.white;
    format.grey25 = layout.grey25;
    format.grey50 = layout.grey50;
    format.grey75 = layout.grey75;
    format.redMask = layout.redMask;
    format.greenMask = layout.greenMask;
    format.blueMask = layout.blueMask;
    format.redShift = layout.redShift;
    format.greenBits = layout.greenBits;
    format.greenMax = layout.greenMax;
    format.greenShift = layout.greenShift;
    format.is555 = is555 ? 1u : 0u;
    format.frameBuffer = frameBuffer;
    format.frameWidth = frameWidth;
}

void WriteQueueOffsets() {
    GameContext::Get().queueOffsets = kQueueOffsets;
}

}  // namespace tdm::game
