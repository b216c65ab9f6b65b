// The abstract canvas the GUI's widgets draw through: sprite instances
// addressed by small integer handles, texts through the game core's text
// layouts, and filled rectangles. LiveCanvas (render/canvas/LiveCanvas.h)
// draws for real; the GUI checks of the headless host record the calls
// instead. A widget keeps its canvas for its lifetime and refers to its
// sprites by the handles the canvas returned.
//
// The text layouts belong to the GUI above the renderer: it implements
// TextLayout for each of the game core's ten layouts and registers them
// through TextLayouts in the game context. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::gui_canvas {

// A sprite's animation as a widget lays it out.
struct SpriteMetrics {
    std::int32_t directions = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const SpriteMetrics&, const SpriteMetrics&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // A new instance of the named sprite (tag 1 or any other value) and its handle.
    virtual std::int32_t CreateInstance(std::string_view sprite, std::int32_t tag) = 0;
    // The current animation's directions and frame size; zeros for an invalid handle.
    virtual SpriteMetrics InstanceMetrics(std::int32_t handle) = 0;
    virtual void SetPlayMode(std::int32_t handle, std::int32_t mode) = 0;
    virtual void SetFrame(std::int32_t handle, std::int32_t frame) = 0;
    virtual void SetDirection(std::int32_t handle, std::int32_t direction) = 0;
    // Clips, steps the animation to now and draws at screen (x, y).
    virtual void DrawInstance(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t depth,
                              float now) = 0;
    // Draws an already clipped part of the current frame.
    virtual void DrawInstanceScreen(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t src_x,
                                    std::int32_t src_y, std::int32_t visible_width,
                                    std::int32_t visible_height, std::int32_t depth) = 0;
    virtual void ReleaseInstance(std::int32_t handle) = 0;
    // Text layout slots 0..9.
    virtual void SetTextBox(std::int32_t slot, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) = 0;
    virtual void SetTextValue1(std::int32_t slot, std::int32_t value) = 0;
    virtual void SetTextValue2(std::int32_t slot, std::int32_t value) = 0;
    // 0 left, 1 right, 2 centred.
    virtual void SetTextAlign(std::int32_t slot, std::int32_t alignment) = 0;
    virtual void DrawTextWrapped(std::int32_t slot, std::int32_t x, std::int32_t y,
                                 std::u16string_view text) = 0;
    virtual void DrawTextLine(std::int32_t slot, std::int32_t x, std::int32_t y,
                              std::u16string_view text) = 0;
    virtual void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                          std::uint16_t colour) = 0;
    virtual void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint16_t colour) = 0;
};

// The settings of one text renderer: its box, the colour and the outline
// flag (the two text values), and the alignment.
struct TextRendererState {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t colour = 0;
    std::int32_t outlined = 0;
    std::int32_t alignment = 0;

    friend bool operator==(const TextRendererState&, const TextRendererState&) = default;
};

// One of the game core's text layouts, as the GUI draws it.
class TextLayout {
public:
    virtual ~TextLayout() = default;
    // The layout's current settings, the outline flag as 0 or 1.
    virtual TextRendererState Settings() const = 0;
    virtual void SetBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
    // The two settings that follow the box.
    virtual void SetValue1(std::int32_t value) = 0;
    virtual void SetValue2(std::int32_t value) = 0;
    virtual void SetAlign(std::int32_t alignment) = 0;
    // Word-wrapped inside the box; one line.
    virtual void DrawWrapped(std::int32_t x, std::int32_t y, std::u16string_view text) = 0;
    virtual void DrawLine(std::int32_t x, std::int32_t y, std::u16string_view text) = 0;
};

inline constexpr std::int32_t kTextLayoutCount = 10;

// The game core's ten text layouts.
class TextLayouts {
public:
    virtual ~TextLayouts() = default;
    // The layout of slot 0..9, or null for an empty slot.
    virtual TextLayout* LayoutAt(std::int32_t slot) = 0;
};

// The registered layouts, or null.
TextLayouts* GetTextLayouts();
// Stores `layouts` (null clears the slot) and hands back the one it replaces.
TextLayouts* SetTextLayouts(TextLayouts* layouts);

}  // namespace tdm::gui_canvas
