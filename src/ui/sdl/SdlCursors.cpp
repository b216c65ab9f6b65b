/*
 * Decides which system cursor the game window shows and hands it to SDL. The setters change one
 * shared CursorState and then call RefreshCursor, which reads the pointer position, lets
 * ChooseCursorForPoint pick a cursor and passes the result to ApplySystemCursor. Shape cursors
 * come from a cache filled on demand, and the state only borrows them from it. StartLocalCursor
 * has to run before the setters if hidden mode is to leave SDL's cursor untouched, because it sets
 * the flag that stops RefreshCursor.
 */
#include "ui/sdl/SdlCursors.h"

#include <SDL3/SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "content/icons/IconFile.h"
#include "context/GameContext.h"
#include "foundation/FileRead.h"
#include "foundation/PlatformServices.h"
#include "foundation/Log.h"
#include "platform/ImportTable.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"

namespace tdm::ui::sdl {

namespace {

constexpr std::array<std::int32_t, 7> kShapeIds{106, 101, 102, 103, 107, 108, 111};

struct CursorState {
    bool local = false;
    bool updatesOff = false;
    bool enabled = true;
    bool dragging = false;
    SDL_Cursor* gameCursor = nullptr;
    SDL_Cursor* lastApplied = nullptr;
    // Tells a first request to hide the cursor from no request at all, since lastApplied starts
    // out null as well.
    bool anyApplied = false;
};

CursorState& State() {
    static CursorState state;
    return state;
}

std::map<std::int32_t, SDL_Cursor*>& Cache() {
    static std::map<std::int32_t, SDL_Cursor*> cache;
    return cache;
}

bool VideoRuns() { return (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0; }

// The largest cursor file read: a 256 x 256 true-colour cursor with its
// mask takes about 270 KiB.
constexpr std::uint64_t kCursorFileMax = 1u << 20;

// The file's bytes; empty when it is no regular file (a FIFO is never waited
// on), cannot be read, or is larger than kCursorFileMax.
std::vector<std::uint8_t> ReadWhole(const char* path) {
    foundation::FileReadFailure failure = foundation::FileReadFailure::kNone;
    std::optional<std::vector<std::uint8_t>> bytes = foundation::ReadBinaryFile(path, kCursorFileMax, failure);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

}  // namespace

std::int32_t CursorIdForShape(std::int32_t shape) {
    // The range check keeps the index within the table: shape 4 reads entry 3, id 103.
    return shape >= 1 && shape <= 7 ? kShapeIds[static_cast<std::size_t>(shape - 1)] : 0;
}

SDL_Cursor* LoadCursorFile(std::int32_t id) {
    // The game directory's files are the current directory's; a backslash
    // in a stored path is a separator.
    char path[64];
    std::snprintf(path, sizeof path, "remaster/cursor_%d.cur", static_cast<int>(id));
    const std::vector<std::uint8_t> bytes = ReadWhole(path);
    content::IconImage image;
    if (bytes.empty() || !content::DecodeCurFile(bytes, image)) {
        foundation::LogPrint("cursor: remaster/cursor_%d.cur not loaded, import the game data again",
                             static_cast<int>(id));
        return nullptr;
    }
    // The surface uses image.pixels in place, so it must be destroyed while image still exists. A
    // row is width * 4 bytes: 32 pixels take 128.
    SDL_Surface* surface =
        SDL_CreateSurfaceFrom(image.width, image.height, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), image.width * 4);
    SDL_Cursor* cursor = surface != nullptr ? SDL_CreateColorCursor(surface, image.hotspot_x, image.hotspot_y) : nullptr;
    if (cursor == nullptr) {
        // Logged before the surface is destroyed, so that SDL_GetError still describes the failed
        // call.
        foundation::LogPrint("cursor: SDL cursor for remaster/cursor_%d.cur failed: %s", static_cast<int>(id),
                             SDL_GetError());
    }
    if (surface != nullptr) {
        SDL_DestroySurface(surface);
    }
    return cursor;
}

SDL_Cursor* CursorForId(std::int32_t id) {
    // operator[] adds a null entry for a new id. It stays null while video is down or after a
    // failed load, and that null is what makes the next request try again.
    SDL_Cursor*& entry = Cache()[id];
    if (entry == nullptr && VideoRuns()) {
        entry = LoadCursorFile(id);
    }
    return entry;
}

SDL_Cursor* SystemDefaultCursor() { return VideoRuns() ? SDL_GetDefaultCursor() : nullptr; }

SDL_Cursor* ChooseCursorForPoint(std::int32_t x, std::int32_t y, bool check_picture) {
    const CursorState& state = State();
    if (check_picture) {
        // A drag hides the cursor over the whole window, bars included, so it is tested before the
        // picture.
        if (state.dragging) {
            return nullptr;
        }
        if (const render::Renderer* renderer = game::GetRenderer(); renderer != nullptr) {
            const platform::LetterboxRect picture =
                platform::FitLetterboxRect(renderer->window, renderer->width, renderer->height);
            if (x >= picture.left && x < picture.right && y >= picture.top && y < picture.bottom) {
                if (!state.enabled) {
                    return nullptr;
                }
                // Without a loaded shape the choice falls through to the default arrow, even
                // inside the picture.
                if (state.gameCursor != nullptr) {
                    return state.gameCursor;
                }
            }
        }
    }
    return SystemDefaultCursor();
}

void ApplySystemCursor(SDL_Cursor* cursor) {
    CursorState& state = State();
    if (state.anyApplied && state.lastApplied == cursor) {
        return;
    }
    state.anyApplied = true;
    // Recorded for null too, so repeated requests to hide end at the check above.
    state.lastApplied = cursor;
    if (cursor == nullptr) {
        SDL_HideCursor();
        return;
    }
    platform::user32::SetCursor(cursor);
    SDL_ShowCursor();
}

void RefreshCursor() {
    if (State().updatesOff) {
        return;
    }
    SDL_Window* window = platform::GameWindow();
    // SDL_GetMouseState reports a position relative to the window with mouse focus, so it is
    // usable here only when that is the game window.
    if (window == nullptr || SDL_GetMouseFocus() != window) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    SDL_GetMouseState(&x, &y);
    if (SDL_GetKeyboardFocus() == window) {
        ApplySystemCursor(ChooseCursorForPoint(static_cast<std::int32_t>(std::floor(x)),
                                               static_cast<std::int32_t>(std::floor(y)), true));
    } else {
        ApplySystemCursor(SystemDefaultCursor());
    }
}

void SetCursorDragging(bool on) {
    if (State().dragging != on) {
        State().dragging = on;
        RefreshCursor();
    }
}

void SetGameCursorShape(std::int32_t shape) {
    if (const std::int32_t id = CursorIdForShape(shape); id != 0) {
        if (SDL_Cursor* cursor = CursorForId(id); cursor != nullptr) {
            State().gameCursor = cursor;
        }
    }
    RefreshCursor();
}

void SetGameCursorEnabled(bool on) {
    State().enabled = on;
    RefreshCursor();
}

void StartLocalCursor() {
    State().local = true;
    foundation::LogPrint("input: LocalCursor=%d", 1);
    State().updatesOff = foundation::GetEnvUtf8("TDM_HIDDEN").has_value();
}

bool IsLocalCursorActive() { return State().local; }
bool IsGameCursorEnabled() { return State().enabled; }
SDL_Cursor* CurrentGameCursor() { return State().gameCursor; }

}  // namespace tdm::ui::sdl
