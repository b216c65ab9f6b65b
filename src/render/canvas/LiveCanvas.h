// The canvas that draws for real: sprite instances from the sprite bank
// drawn on the renderer, texts through the game core's text layouts, fills
// through the renderer (the fill observer sees them first).
//
// A handle is an index into the instance list in creation order over
// CreateInstance and AddInstance; a released handle leaves a null entry and
// is never reused. The canvas releases what it created when it is destroyed,
// never the instances added from outside. Invalid handles and text slots are
// ignored (getters give zeros or null). Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "render/canvas/Canvas.h"

namespace tdm::render {

class SpriteInstance;

class LiveCanvas final : public gui_canvas::Canvas {
public:
    LiveCanvas() = default;
    ~LiveCanvas() override;
    LiveCanvas(const LiveCanvas&) = delete;
    LiveCanvas& operator=(const LiveCanvas&) = delete;

    // Through SpriteBank::NewInstance for tag 1, NewInstanceTag0 otherwise;
    // -1 without a sprite bank.
    std::int32_t CreateInstance(std::string_view sprite, std::int32_t tag) override;
    // Appends an instance someone else owns; its handle.
    std::int32_t AddInstance(SpriteInstance* instance);
    gui_canvas::SpriteMetrics InstanceMetrics(std::int32_t handle) override;
    void SetPlayMode(std::int32_t handle, std::int32_t mode) override;
    void SetFrame(std::int32_t handle, std::int32_t frame) override;
    void SetDirection(std::int32_t handle, std::int32_t direction) override;
    void DrawInstance(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t depth,
                      float now) override;
    void DrawInstanceScreen(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t src_x,
                            std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                            std::int32_t depth) override;
    // Hands the instance back to the sprite bank and leaves a null entry.
    void ReleaseInstance(std::int32_t handle) override;
    void SetTextBox(std::int32_t slot, std::int32_t left, std::int32_t top, std::int32_t width,
                    std::int32_t height) override;
    void SetTextValue1(std::int32_t slot, std::int32_t value) override;
    void SetTextValue2(std::int32_t slot, std::int32_t value) override;
    void SetTextAlign(std::int32_t slot, std::int32_t alignment) override;
    void DrawTextWrapped(std::int32_t slot, std::int32_t x, std::int32_t y,
                         std::u16string_view text) override;
    void DrawTextLine(std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text) override;
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  std::uint16_t colour) override;
    void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::uint16_t colour) override;

    // The layout of slot 0..9, null otherwise; the slot of a layout, -1 when
    // it is none of the ten.
    static gui_canvas::TextLayout* TextLayoutAt(std::int32_t slot);
    static std::int32_t TextLayoutSlot(const gui_canvas::TextLayout* layout);

    // The instance of a valid handle, else null.
    SpriteInstance* InstanceAt(std::int32_t handle) const;

private:
    std::int32_t Append(SpriteInstance* instance, bool owned);

    std::vector<SpriteInstance*> instances_;
    std::vector<bool> owned_;
};

}  // namespace tdm::render
