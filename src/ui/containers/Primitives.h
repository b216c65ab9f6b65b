// The drawing the containers need beyond the canvas: colours in the
// renderer's pixel format, one-pixel lines and the names of the scroll-bar
// and text-area pictures. GamePrimitives draws on the live renderer; a frame
// draw makes one for the draw and lets it go.
#pragma once

#include <cstdint>
#include <memory>

namespace tdm::gui_containers {

class Primitives {
public:
    virtual ~Primitives() = default;
    virtual std::uint16_t Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint16_t colour) = 0;
    virtual const char* SliderSprite() = 0;
    virtual const char* TrackSprite() = 0;
    // Index 0-2; other indexes give index 0's name.
    virtual const char* TextAreaSprite(std::int32_t index) = 0;
};

// The game's primitives over the renderer of the game context (nothing is
// drawn without one; colours are then RGB565).
std::unique_ptr<Primitives> MakeGamePrimitives();

// The combo-box pictures, kept beside the text areas' (drop-down lists).
const char* ComboBoxButtonSprite(std::int32_t index);

}  // namespace tdm::gui_containers
