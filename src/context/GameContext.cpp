#include "context/GameContext.h"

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
};

constexpr PixelLayout kLayout565 = {0xF7DE, 0xE79C, 0xFFFF, 0x39E7, 0x7BEF, 0xB5D6,
                                    0xF800, 0x07E0, 0x001F, 11,     6,      63};
constexpr PixelLayout kLayout555 = {0x7BDE, 0x739C, 0x7FFF, 0x1CE7, 0x3DEF, 0x5AD6,
                                    0x7C00, 0x03E0, 0x001F, 10,     5,      31};

// Pairs of (x, y) offsets around a building's queue, two rows of four.
constexpr std::array<std::array<float, 8>, 2> kQueueOffsets = {{
    {-16.0f, -16.0f, -32.0f, -32.0f, 16.0f, -16.0f, 32.0f, -32.0f},
    {32.0f, 32.0f, -16.0f, 16.0f, 16.0f, 16.0f, -32.0f, 32.0f},
}};

}  // namespace

GameContext& GameContext::Get() {
    // Constructed on first use, so that services registering during static
    // initialisation find it; the language makes the first call thread-safe.
    static GameContext context;
    return context;
}

world::World* GetWorld() {
    return GameContext::Get().world;
}

Game* GetGame() {
    return GameContext::Get().game;
}

ui::Renderer* GetRenderer() {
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

ui::MapView* GetMapView() {
    return GameContext::Get().mapView;
}

weather::Weather* GetWeather() {
    return GameContext::Get().weather;
}

object::MessageHandler* GetMessageHandler() {
    return GameContext::Get().messages;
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
    format.is555 = is555 ? 1u : 0u;
    format.frameBuffer = frameBuffer;
    format.frameWidth = frameWidth;
}

void WriteQueueOffsets() {
    GameContext::Get().queueOffsets = kQueueOffsets;
}

}  // namespace tdm::game
