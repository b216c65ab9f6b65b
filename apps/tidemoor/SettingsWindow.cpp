/*
 * Shows the settings in an SDL window and turns the way it ends into a result: 0 starts the game,
 * 1 means the user quit. RunSettingsWindow loads the stored settings, builds a model from them and
 * runs a loop that draws, presents, waits for one event and passes it to the model's handlers. The
 * model and the focus index are what the loop carries from one event to the next; drawing only
 * reads them. Layout is in canvas pixels, so the render scale must be set before drawing and
 * events converted before handling. Failing to open the window counts as starting the game.
 */
#include "tidemoor/SettingsWindow.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "content/icons/IconFile.h"
#include "content/text/SettingsLanguages.h"
#include "foundation/DataPack.h"
#include "tidemoor/ProgramIcon.h"

namespace tdm::program {

namespace {

constexpr SettingsColour kBackground{245, 230, 196};
// Also the accent colour: the focused value box's outline, the step arrows and the unfocused Play
// button use it.
constexpr SettingsColour kHeader{32, 110, 170};
constexpr SettingsColour kWhite{255, 255, 255};
constexpr SettingsColour kSubtitle{220, 236, 248};
constexpr SettingsColour kFocusFill{252, 243, 222};
constexpr SettingsColour kDarkText{40, 40, 40};
constexpr SettingsColour kNoteText{125, 112, 88};
constexpr SettingsColour kBoxFill{255, 252, 242};
constexpr SettingsColour kBoxOutline{200, 180, 140};
// Marks the value of a row that cannot be adjusted at present.
constexpr SettingsColour kGreyText{170, 160, 140};
constexpr SettingsColour kPlayFocused{70, 150, 210};

void SetColour(SDL_Renderer* renderer, SettingsColour colour) {
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
}

void FillRect(SDL_Renderer* renderer, const SettingsRect& rect, SettingsColour colour) {
    SetColour(renderer, colour);
    const SDL_FRect area{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer, &area);
}

void OutlineRect(SDL_Renderer* renderer, const SettingsRect& rect, SettingsColour colour) {
    SetColour(renderer, colour);
    const SDL_FRect area{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderRect(renderer, &area);
}

// Both Enter keys map to Return. A key without a case becomes Other, which HandleSettingsKey
// ignores.
SettingsKey KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_TAB:
            return SettingsKey::Tab;
        case SDLK_DOWN:
            return SettingsKey::Down;
        case SDLK_UP:
            return SettingsKey::Up;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return SettingsKey::Return;
        case SDLK_ESCAPE:
            return SettingsKey::Escape;
        case SDLK_SPACE:
            return SettingsKey::Space;
        case SDLK_LEFT:
            return SettingsKey::Left;
        case SDLK_RIGHT:
            return SettingsKey::Right;
        default:
            return SettingsKey::Other;
    }
}

// The row is painted back to front: focus fill, label and note, then the value box and its text.
// Label and note start at x 20 and the box at x 236, so a text of more than 27 characters of 8
// pixels is covered by the box.
void DrawRow(SDL_Renderer* renderer, const SettingsWindowModel& model, std::int32_t row, bool focused) {
    const SettingsRect rect = SettingsRowRect(row);
    if (focused) {
        FillRect(renderer, rect, kFocusFill);
    }
    const SettingsRow info = SettingsRowInfo(model, row);
    DrawDebugText(renderer, 20.0f, rect.y + 5.0f, info.label.c_str(), kDarkText, 1.0f);
    DrawDebugText(renderer, 20.0f, rect.y + 16.0f, info.note.c_str(), kNoteText, 1.0f);
    const SettingsRect box = SettingsValueBox(row);
    FillRect(renderer, box, kBoxFill);
    OutlineRect(renderer, box, focused ? kHeader : kBoxOutline);
    // Centres the value in the box and keeps x whole. "60 fps" is 48 pixels wide, so in the box of
    // 176 at x 236 it starts at 236 + 64 = 300.
    const float value_x = box.x + std::floor((box.w - DebugTextWidth(info.value)) / 2.0f);
    DrawDebugText(renderer, value_x, box.y + 6.0f, info.value.c_str(), info.adjustable ? kDarkText : kGreyText,
                  1.0f);
    // The arrows occupy 6 to 14 and 162 to 170 inside the box, which leaves room for a centred
    // value of up to 18 characters.
    if (info.adjustable) {
        DrawDebugText(renderer, box.x + 6.0f, box.y + 6.0f, "<", kHeader, 1.0f);
        DrawDebugText(renderer, box.x + 162.0f, box.y + 6.0f, ">", kHeader, 1.0f);
    }
}

}  // namespace

void DrawDebugText(SDL_Renderer* renderer, float x, float y, const char* text, SettingsColour colour, float size) {
    SetColour(renderer, colour);
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    // The scale already set maps the canvas to the texture, so the glyph size is multiplied onto
    // it and the old scale is put back afterwards; otherwise later drawing would be enlarged too.
    SDL_GetRenderScale(renderer, &scale_x, &scale_y);
    SDL_SetRenderScale(renderer, scale_x * size, scale_y * size);
    // The position is divided by the size because the enlarged scale applies to it as well: the
    // title at (20, 9) with size 2 is passed as (10, 4.5) and lands at (20, 9) again.
    SDL_RenderDebugText(renderer, x / size, y / size, text);
    SDL_SetRenderScale(renderer, scale_x, scale_y);
}

void DrawSettingsButton(SDL_Renderer* renderer, const SettingsRect& rect, const char* text, bool primary,
                        bool focused) {
    if (primary) {
        FillRect(renderer, rect, focused ? kPlayFocused : kHeader);
    } else {
        FillRect(renderer, rect, focused ? kFocusFill : kBoxFill);
        OutlineRect(renderer, rect, kBoxOutline);
    }
    // The focus ring lies 2 pixels inside the button on each side, hence 4 less in width and
    // height. It is white on the primary button, whose fill is blue.
    if (focused) {
        OutlineRect(renderer, {rect.x + 2.0f, rect.y + 2.0f, rect.w - 4.0f, rect.h - 4.0f},
                    primary ? kWhite : kHeader);
    }
    const float x = rect.x + (rect.w - DebugTextWidth(text)) / 2.0f;
    // Debug glyphs are 8 pixels high, so half of the remaining height goes above the text.
    const float y = rect.y + (rect.h - 8.0f) / 2.0f;
    DrawDebugText(renderer, x, y, text, primary ? kWhite : kDarkText, 1.0f);
}

void DrawSettingsWindow(SDL_Renderer* renderer, const SettingsWindowModel& model, std::int32_t focus) {
    const SettingsTextSet& texts = ModelTexts(model);
    SetColour(renderer, kBackground);
    SDL_RenderClear(renderer);
    FillRect(renderer, {0.0f, 0.0f, kSettingsCanvasWidth, 48.0f}, kHeader);
    DrawDebugText(renderer, 20.0f, 9.0f, "Tidemoor", kWhite, 2.0f);
    DrawDebugText(renderer, 20.0f, 31.0f, texts.subtitle, kSubtitle, 1.0f);
    // Row indices double as focus values, so at most one row, or one of the two buttons below, is
    // drawn focused.
    for (std::int32_t row = 0; row < kSettingsRowCount; ++row) {
        DrawRow(renderer, model, row, row == focus);
    }
    DrawDebugText(renderer, 20.0f, 280.0f, texts.keyHint, kNoteText, 1.0f);
    DrawSettingsButton(renderer, kQuitButton, texts.quit, false, focus == kFocusQuit);
    DrawSettingsButton(renderer, kPlayButton, texts.play, true, focus == kFocusPlay);
}

// Renders in two passes: the canvas into the texture at the texture's zoom, then the texture onto
// the window, where the logical presentation fits it to the window's size.
void DrawSettingsFrame(SDL_Renderer* renderer, SDL_Texture* texture, const SettingsWindowModel& model,
                       std::int32_t focus) {
    float width = 0.0f;
    float height = 0.0f;
    SDL_GetTextureSize(texture, &width, &height);
    SDL_SetRenderTarget(renderer, texture);
    // Taken from the texture's real size: a texture of 864 x 632 gives a scale of 2 in both
    // directions, and the layout code still works in 432 x 316.
    SDL_SetRenderScale(renderer, width / kSettingsCanvasWidth, height / kSettingsCanvasHeight);
    DrawSettingsWindow(renderer, model, focus);
    SDL_SetRenderScale(renderer, 1.0f, 1.0f);
    // Back to the window before the copy; a texture cannot be drawn while it is the target, and
    // the loop's event conversion relies on the window's presentation.
    SDL_SetRenderTarget(renderer, nullptr);
    // Black also fills the letterbox bars, which the canvas copy does not reach.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_FRect canvas{0.0f, 0.0f, kSettingsCanvasWidth, kSettingsCanvasHeight};
    SDL_RenderTexture(renderer, texture, nullptr, &canvas);
}

// Only keys, left clicks and close requests can end the loop; motion and wheel events change focus
// or values and continue.
SettingsOutcome HandleSettingsEvent(SettingsWindowModel& model, std::int32_t& focus, const SDL_Event& event) {
    switch (event.type) {
        case SDL_EVENT_QUIT:
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
            return SettingsOutcome::Quit;
        case SDL_EVENT_KEY_DOWN:
            return HandleSettingsKey(model, focus, KeyOf(event.key.key));
        case SDL_EVENT_MOUSE_MOTION:
            HandleSettingsMotion(focus, event.motion.x, event.motion.y);
            return SettingsOutcome::Continue;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                return HandleSettingsClick(model, focus, event.button.x, event.button.y);
            }
            return SettingsOutcome::Continue;
        case SDL_EVENT_MOUSE_WHEEL:
            HandleSettingsWheel(model, focus, event.wheel.y);
            return SettingsOutcome::Continue;
        default:
            return SettingsOutcome::Continue;
    }
}

SettingsLoopEnd RunSettingsWindowLoop(SDL_Renderer* renderer, SDL_Texture* texture, SettingsWindowModel& model,
                                      const std::function<void()>& after_present, const SettingsEventWait& wait) {
    // Play has the focus at first, so Space starts the game at once.
    std::int32_t focus = kFocusPlay;
    for (;;) {
        // The frame is redrawn before each wait, so the effect of the last event is on screen
        // while the loop blocks.
        DrawSettingsFrame(renderer, texture, model, focus);
        SDL_RenderPresent(renderer);
        if (after_present) {
            after_present();
        }
        SDL_Event event;
        if (!(wait ? wait(&event) : SDL_WaitEvent(&event))) {
            return SettingsLoopEnd::NoEvents;
        }
        // Mouse positions arrive in window coordinates; the hit tests need canvas coordinates.
        SDL_ConvertEventToRenderCoordinates(renderer, &event);
        const SettingsOutcome outcome = HandleSettingsEvent(model, focus, event);
        if (outcome != SettingsOutcome::Continue) {
            return outcome == SettingsOutcome::Play ? SettingsLoopEnd::Play : SettingsLoopEnd::Quit;
        }
    }
}

// Without a primary display the content scale is 1 and the usable size 0 x 0, which
// SettingsScaleFor takes as unknown and does not fit against; the result is then 1.5.
float SettingsWindowScale() {
    const SDL_DisplayID display = SDL_GetPrimaryDisplay();
    float content_scale = display != 0 ? SDL_GetDisplayContentScale(display) : 1.0f;
    SDL_Rect usable{};
    if (display == 0 || !SDL_GetDisplayUsableBounds(display, &usable)) {
        usable = SDL_Rect{};
    }
    return SettingsScaleFor(content_scale, usable.w, usable.h);
}

SDL_Texture* CreateSettingsTexture(SDL_Renderer* renderer, float scale) {
    // Rounding up means the texture is reduced, not enlarged, to reach the window's nominal size:
    // scale 1.5 gives zoom 2, a texture of 864 x 632 for a window of 648 x 474. The lower limit of
    // 1 avoids an empty texture.
    const int zoom = std::max(1, static_cast<int>(std::ceil(scale)));
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET,
                                             zoom * static_cast<int>(kSettingsCanvasWidth),
                                             zoom * static_cast<int>(kSettingsCanvasHeight));
    if (texture != nullptr) {
        SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    }
    return texture;
}

void SetSettingsWindowIcon(SDL_Window* window) {
    content::IconImage image;
    if (!content::DecodeIcoLargest(ProgramIconFile(), image)) {
        return;
    }
    // The surface borrows image.pixels without copying, so image must outlive it. A row is 4 bytes
    // per pixel wide. SDL keeps its own copy of the icon, so the surface can be destroyed right
    // after the call.
    SDL_Surface* surface =
        SDL_CreateSurfaceFrom(image.width, image.height, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), 4 * image.width);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_DestroySurface(surface);
    }
}

int RunSettingsWindow(const platform::CommandLineOptions& options) { return RunSettingsWindow(options, {}); }

int RunSettingsWindow(const platform::CommandLineOptions& options,
                      const std::function<void(SDL_Window* window)>& after_present, const SettingsEventWait& wait) {
    const std::filesystem::path game_dir = options.game_dir;
    // Joined to the game directory below; an absolute pack root replaces it, as path's operator/
    // does. An empty root is passed on as an empty path.
    const std::filesystem::path pack_root = foundation::ActivePackRoot();
    const foundation::LauncherSettings old =
        content::LoadSettings(game_dir, pack_root.empty() ? std::filesystem::path() : game_dir / pack_root);
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        std::fprintf(stderr, "settings window: no video (%s), starting the game\n", SDL_GetError());
        return 0;
    }
    const float scale = SettingsWindowScale();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Created hidden, so that the window first appears with its icon, vsync and presentation in
    // place.
    SDL_CreateWindowAndRenderer("Tidemoor", static_cast<int>(scale * kSettingsCanvasWidth),
                                static_cast<int>(scale * kSettingsCanvasHeight),
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_HIGH_PIXEL_DENSITY, &window, &renderer);
    SDL_Texture* texture = window != nullptr && renderer != nullptr ? CreateSettingsTexture(renderer, scale) : nullptr;
    // Stays true when the window cannot be opened: only an explicit Quit keeps the game from
    // starting.
    bool play = true;
    if (texture == nullptr) {
        std::fprintf(stderr, "settings window: cannot open (%s), starting the game\n", SDL_GetError());
    } else {
        SetSettingsWindowIcon(window);
        SDL_SetRenderVSync(renderer, 1);
        SDL_SetRenderLogicalPresentation(renderer, static_cast<int>(kSettingsCanvasWidth),
                                         static_cast<int>(kSettingsCanvasHeight), SDL_LOGICAL_PRESENTATION_LETTERBOX);
        SDL_ShowWindow(window);
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
            SDL_RestoreWindow(window);
        }
        SDL_RaiseWindow(window);
        SettingsWindowModel model = BuildSettingsWindowModel(old);
        std::function<void()> hook;
        // The loop's hook takes no arguments, so the window is bound here. The hook refers to
        // after_present and must not outlive this call.
        if (after_present) {
            hook = [&after_present, window] { after_present(window); };
        }
        const SettingsLoopEnd end = RunSettingsWindowLoop(renderer, texture, model, hook, wait);
        play = end != SettingsLoopEnd::Quit;
        if (end == SettingsLoopEnd::NoEvents) {
            // The choices were never confirmed: the game starts with the
            // stored settings.
            std::fprintf(stderr, "settings window: cannot wait for events (%s), starting the game unchanged\n",
                         SDL_GetError());
        } else if (play && !foundation::StoreSettings(game_dir, old, SettingsToStore(old, model))) {
            std::fprintf(stderr, "settings window: could not store every setting in %s\n", game_dir.string().c_str());
        }
        // Released in the order texture, renderer, window, since each depends on the next. The
        // renderer and window are checked separately because the texture can fail after both were
        // created.
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return play ? 0 : 1;
}

}  // namespace tdm::program
