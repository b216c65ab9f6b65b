/*
 * Stands in for a drawing canvas by keeping sprite and text state as plain values and appending a
 * call record for each creation, draw and fill. Setters change only the stored state; a later draw
 * copies that state into its record, so the order of setters and draws decides what is recorded.
 * Sprite operations find their record through Instance, text operations through Renderer, and both
 * give null for a number out of range. The call list grows in the order the operations arrive.
 */
#include "render/canvas/RecordingCanvas.h"

#include <utility>

namespace tdm::gui_canvas {

RecordingCanvas::RecordingCanvas(MetricsOf metrics) : metrics_(std::move(metrics)) {}

// The pointer leads into a vector that CreateInstance can reallocate, so use it at once and do not
// keep it across a creation. Released records are still found, so drawing through a released
// handle is still written down.
SpriteInstanceRecord* RecordingCanvas::Instance(std::int32_t handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= sprites_.size()) {
        return nullptr;
    }
    return &sprites_[static_cast<std::size_t>(handle)];
}

TextRendererState* RecordingCanvas::Renderer(std::int32_t slot) {
    if (slot < 0 || slot >= kTextLayoutCount) {
        return nullptr;
    }
    return &renderers_[static_cast<std::size_t>(slot)];
}

const TextRendererState* RecordingCanvas::TextRendererAt(std::int32_t slot) const {
    // The cast lets the const query share the range check of Renderer; nothing is written, and the
    // result is const again.
    return const_cast<RecordingCanvas*>(this)->Renderer(slot);
}

std::int32_t RecordingCanvas::CreateInstance(std::string_view sprite, std::int32_t tag) {
    // The creation is recorded in the call list and as a sprite record; the handle is the index in
    // the sprite list, not in the call list.
    RecordedCanvasCall& call = calls_.emplace_back();
    call.kind = RecordedCanvasKind::kCreate;
    call.name = std::string(sprite);
    call.bank = tag;
    SpriteInstanceRecord& record = sprites_.emplace_back();
    record.name = std::string(sprite);
    // Calling an empty std::function throws, so without a metrics source the record keeps its
    // zeros. The source is asked once here, and InstanceMetrics then returns the stored answer.
    if (metrics_) {
        record.metrics = metrics_(sprite);
    }
    ++created_;
    return static_cast<std::int32_t>(sprites_.size()) - 1;
}

SpriteMetrics RecordingCanvas::InstanceMetrics(std::int32_t handle) {
    const SpriteInstanceRecord* record = Instance(handle);
    return record != nullptr ? record->metrics : SpriteMetrics{};
}

void RecordingCanvas::SetPlayMode(std::int32_t handle, std::int32_t mode) {
    if (SpriteInstanceRecord* record = Instance(handle)) {
        record->animation = mode;
    }
}

void RecordingCanvas::SetFrame(std::int32_t handle, std::int32_t frame) {
    if (SpriteInstanceRecord* record = Instance(handle)) {
        record->frame = frame;
    }
}

void RecordingCanvas::SetDirection(std::int32_t handle, std::int32_t direction) {
    if (SpriteInstanceRecord* record = Instance(handle)) {
        record->direction = direction;
    }
}

void RecordingCanvas::DrawInstance(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t depth,
                                   float now) {
    // Looked up before anything is appended, so an invalid handle leaves no half-filled call in
    // the list.
    const SpriteInstanceRecord* record = Instance(handle);
    if (record == nullptr) {
        return;
    }
    RecordedCanvasCall& call = calls_.emplace_back();
    call.kind = RecordedCanvasKind::kClipped;
    // The state is copied, not referenced, so later setter calls leave this record as it was
    // drawn.
    call.name = record->name;
    call.animation = record->animation;
    call.frame = record->frame;
    call.direction = record->direction;
    call.x = x;
    call.y = y;
    // The record holds depth unsigned, so a negative depth wraps: -1 is stored as 4294967295.
    call.depth = static_cast<std::uint32_t>(depth);
    call.time = now;
}

void RecordingCanvas::DrawInstanceScreen(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t src_x,
                                         std::int32_t src_y, std::int32_t visible_width,
                                         std::int32_t visible_height, std::int32_t depth) {
    const SpriteInstanceRecord* record = Instance(handle);
    if (record == nullptr) {
        return;
    }
    RecordedCanvasCall& call = calls_.emplace_back();
    call.kind = RecordedCanvasKind::kDraw;
    call.name = record->name;
    call.animation = record->animation;
    call.frame = record->frame;
    call.direction = record->direction;
    call.x = x;
    call.y = y;
    call.depth = static_cast<std::uint32_t>(depth);
    // Source corner first, then visible size; the screen position stays in x and y.
    call.rect = {src_x, src_y, visible_width, visible_height};
}

void RecordingCanvas::ReleaseInstance(std::int32_t handle) {
    SpriteInstanceRecord* record = Instance(handle);
    // The flag keeps a repeated release from being counted again, so the live count cannot fall
    // below the number of instances still held.
    if (record != nullptr && !record->released) {
        record->released = true;
        ++released_;
    }
}

void RecordingCanvas::SetTextBox(std::int32_t slot, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height) {
    if (TextRendererState* state = Renderer(slot)) {
        state->left = left;
        state->top = top;
        state->width = width;
        state->height = height;
    }
}

void RecordingCanvas::SetTextValue1(std::int32_t slot, std::int32_t value) {
    if (TextRendererState* state = Renderer(slot)) {
        state->colour = static_cast<std::uint32_t>(value);
    }
}

void RecordingCanvas::SetTextValue2(std::int32_t slot, std::int32_t value) {
    if (TextRendererState* state = Renderer(slot)) {
        // The full value is kept here; it is narrowed only when a text is recorded.
        state->outlined = value;
    }
}

void RecordingCanvas::SetTextAlign(std::int32_t slot, std::int32_t alignment) {
    if (TextRendererState* state = Renderer(slot)) {
        state->alignment = alignment;
    }
}

void RecordingCanvas::RecordText(bool wrapped, std::int32_t slot, std::int32_t x, std::int32_t y,
                                 std::u16string_view text) {
    // Appended before the slot is checked, unlike the sprite draws: a text on slot 12 is recorded
    // with renderer 12, and its box, colour, outline and alignment stay zero.
    RecordedCanvasCall& call = calls_.emplace_back();
    call.kind = RecordedCanvasKind::kText;
    call.wrapped = wrapped;
    call.renderer = slot;
    call.x = x;
    call.y = y;
    if (const TextRendererState* state = Renderer(slot)) {
        call.text_box = {state->left, state->top, state->width, state->height};
        call.text_colour = state->colour;
        // Only the low byte survives, so an outline value of 256 is recorded as 0 and 257 as 1.
        call.outlined = static_cast<std::uint8_t>(state->outlined & 0xFF);
        call.alignment = state->alignment;
    }
    // The record needs its own copy, since the view refers to characters the caller owns.
    call.text = std::u16string(text);
}

void RecordingCanvas::DrawTextWrapped(std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text) {
    RecordText(true, slot, x, y, text);
}

void RecordingCanvas::DrawTextLine(std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text) {
    RecordText(false, slot, x, y, text);
}

// The four numbers are stored as passed, with no conversion between the two forms. Edges
// (0,0,10,10) and a rectangle at (0,0) sized 10 by 10 give the same rect, and only the xywh flag
// keeps the two records unequal.
void RecordingCanvas::RecordFill(bool xywh, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                 std::uint16_t colour) {
    RecordedCanvasCall& call = calls_.emplace_back();
    call.kind = RecordedCanvasKind::kFill;
    call.xywh = xywh;
    call.rect = {a, b, c, d};
    call.fill_colour = colour;
}

void RecordingCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                               std::uint16_t colour) {
    RecordFill(false, left, top, right, bottom, colour);
}

void RecordingCanvas::FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 std::uint16_t colour) {
    RecordFill(true, x, y, width, height, colour);
}

void RecordingCanvas::SetTextLayout(std::int32_t slot, const TextRendererState& state) {
    // Replaces box, colour, outline and alignment together; texts already recorded keep the
    // settings they were drawn with.
    if (TextRendererState* target = Renderer(slot)) {
        *target = state;
    }
}

void SetTextLayout(RecordingCanvas& canvas, std::int32_t slot, const TextRendererState& state) {
    canvas.SetTextLayout(slot, state);
}

}  // namespace tdm::gui_canvas
