// The game's cursor as the GUI and its modes see it: a position that follows
// the input state, a shape the modes set (0-6 have system cursors, 0-7 can
// be drawn), the camera-drag flag, and the software cursor sheet the GUI
// manager draws into its cursor surface.
//
// The sheet ("data/cursor.tga" in the game) is a grid of 32 x 32 cells, one
// column per shape and one row per animation frame; the cursor always draws
// frame 0. One cursor per game, owned by the game core and registered in the
// game context's cursor slot while it exists. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "image/Image.h"

struct SDL_Window;

namespace tdm::ui {

class Cursor {
public:
    // Registers itself; (400, 300), shape 0 and the system cursor shape 1;
    // loads the sheet (a converted picture that is missing ends the program)
    // and builds its palette for the renderer's pixel format.
    Cursor(std::string_view image_path, SDL_Window* window);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Frame 0 and the input state's position; true.
    bool Update();
    // The shape's cell into the top-left corner of the current render target
    // (nothing without a position); true. A shape or frame outside 0-7 ends
    // the program ("Cursor: cursor shape %d out of range", "Cursor: animation
    // frame %d out of range").
    bool Draw();
    // Shapes 0-6 also set the system cursor (shape + 1).
    void SetShape(std::int32_t shape);
    void SetHidden(bool hidden);
    // The input state's answer (false without one).
    bool SetRelativeDrag(bool on);
    // Edges included.
    bool IsInRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const;
    // The position divided by the renderer's zoom scale, truncated; a result
    // outside the 32-bit range is -2147483648.
    std::pair<std::int32_t, std::int32_t> GetScaledPosition() const;

    std::int32_t x = 400;
    std::int32_t y = 300;
    std::int32_t shape = 0;
    std::int32_t frame = 0;
    bool hidden = false;
    bool dragging = false;

private:
    SDL_Window* window_ = nullptr;
    render::ImageHolder image_;
};

}  // namespace tdm::ui
