// Where the pointer is in the game picture, and where a game position is in
// the window.
//
// The picture is the letterbox fit of the game size (the renderer's, 800 x
// 600 without a renderer) into the window's size in pixels. A pointer on the
// window's first column while the picture starts further right counts as on
// the picture's first column, and on the last column at or right of the
// picture as on its last (rows alike): a pointer pushed against the screen
// edge of a borderless window reaches the picture's edge across the bars.
// Points outside the picture give the no-position marker (-300, -300).
//
// Main thread (the window and renderer reads); the sized forms are pure.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace tdm::ui::sdl {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct PictureSize {
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    std::int32_t gameWidth = 800;
    std::int32_t gameHeight = 600;
};

// The window point in game coordinates, for a window and game of the sizes given.
Point MapPointToGame(const PictureSize& size, Point window_point);
// The window pixel whose centre shows the game point.
Point MapGameToWindow(const PictureSize& size, Point game_point);

// The sizes now: `window`'s size in pixels (0 x 0 when it is not the game
// window) and the renderer's game size.
PictureSize CurrentPictureSize(SDL_Window* window);

Point MapWindowPointToGame(SDL_Window* window, Point window_point);

}  // namespace tdm::ui::sdl
