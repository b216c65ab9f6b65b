// A canvas that draws nothing and writes every drawing operation down as a
// RecordedCanvasCall: what the GUI checks compare with what the live canvas
// really drew. Sprite instances and the ten text renderers are plain values
// here, so the operations that only change state (play mode, frame,
// direction, text box and settings) behave as on the live canvas and show in
// the later draws. Handles count up from 0 and are never reused; invalid
// handles record nothing and query as zeros; a text drawn on a slot outside
// 0..9 is still recorded, with that slot number and zero settings.
//
// The play mode becomes a draw's animation; the text settings that follow the
// box are the colour and the outline flag. Lives for one check, main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas/Canvas.h"
#include "render/canvas/RecordedCanvasCall.h"

namespace tdm::gui_canvas {

// A sprite instance the canvas handed out.
struct SpriteInstanceRecord {
    std::string name;
    SpriteMetrics metrics;
    std::int32_t animation = 0;
    std::int32_t frame = 0;
    std::int32_t direction = 0;
    bool released = false;
};

class RecordingCanvas final : public Canvas {
public:
    using MetricsOf = std::function<SpriteMetrics(std::string_view)>;

    // `metrics` gives a created sprite's metrics by name; empty gives zeros.
    explicit RecordingCanvas(MetricsOf metrics = {});

    std::int32_t CreateInstance(std::string_view sprite, std::int32_t tag) override;
    SpriteMetrics InstanceMetrics(std::int32_t handle) override;
    void SetPlayMode(std::int32_t handle, std::int32_t mode) override;
    void SetFrame(std::int32_t handle, std::int32_t frame) override;
    void SetDirection(std::int32_t handle, std::int32_t direction) override;
    void DrawInstance(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t depth,
                      float now) override;
    void DrawInstanceScreen(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t src_x,
                            std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                            std::int32_t depth) override;
    // Counts an instance released once; records nothing and keeps its handle.
    void ReleaseInstance(std::int32_t handle) override;
    void SetTextBox(std::int32_t slot, std::int32_t left, std::int32_t top, std::int32_t width,
                    std::int32_t height) override;
    void SetTextValue1(std::int32_t slot, std::int32_t value) override;  // colour
    void SetTextValue2(std::int32_t slot, std::int32_t value) override;  // outlined
    void SetTextAlign(std::int32_t slot, std::int32_t alignment) override;
    void DrawTextWrapped(std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text) override;
    void DrawTextLine(std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text) override;
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  std::uint16_t colour) override;
    void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::uint16_t colour) override;

    // Copies a whole renderer's settings into slot 0..9; other slots are ignored.
    void SetTextLayout(std::int32_t slot, const TextRendererState& state);

    const std::vector<RecordedCanvasCall>& Calls() const { return calls_; }
    const std::vector<SpriteInstanceRecord>& Sprites() const { return sprites_; }
    // The settings of slot 0..9; null otherwise.
    const TextRendererState* TextRendererAt(std::int32_t slot) const;
    std::uint32_t CreatedCount() const { return created_; }
    std::uint32_t ReleasedCount() const { return released_; }
    // Instances created and not released.
    std::int64_t LiveCount() const { return static_cast<std::int64_t>(created_) - released_; }

private:
    SpriteInstanceRecord* Instance(std::int32_t handle);
    TextRendererState* Renderer(std::int32_t slot);
    void RecordText(bool wrapped, std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text);
    void RecordFill(bool xywh, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                    std::uint16_t colour);

    std::vector<RecordedCanvasCall> calls_;
    std::uint32_t created_ = 0;
    std::uint32_t released_ = 0;
    MetricsOf metrics_;
    std::vector<SpriteInstanceRecord> sprites_;
    std::array<TextRendererState, kTextLayoutCount> renderers_{};
};

// Free form of RecordingCanvas::SetTextLayout.
void SetTextLayout(RecordingCanvas& canvas, std::int32_t slot, const TextRendererState& state);

}  // namespace tdm::gui_canvas
