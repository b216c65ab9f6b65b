// The animated sprite of a world object, as the object core drives it.
//
// The renderer's sprite bank creates the instances and implements this
// interface; the object that holds an instance owns it and hands it back to
// the bank (SpriteBankServices::ReleaseInstance) when it is destroyed. Frames
// carry 16-bit draw offsets that belong to the sprite data, so changing them
// moves that frame wherever it is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::object {

// The animation state of an instance that a save keeps: the clock the
// current animation started at, the play mode (0 loop, 1 backwards once, 2
// forwards once, 3 hold), the frame rate, the animation, frame, direction and
// palette numbers, and the mark, keyline and frame-sound switches.
struct SpriteAnimationState {
    float start_time = 0.0f;
    std::int32_t play_mode = 0;
    std::uint32_t frame_rate = 0;
    std::int32_t animation = 0;
    std::int32_t frame = 0;
    std::int32_t direction = 0;
    std::int32_t palette = 0;
    std::uint8_t mark = 0;
    std::uint8_t keyline = 0;
    std::uint8_t frame_sounds = 0;

    friend bool operator==(const SpriteAnimationState&, const SpriteAnimationState&) = default;
};

class SpriteInstance {
public:
    virtual ~SpriteInstance() = default;

    // Advances the animation and draws it at the world point when its
    // projection is on screen; returns whether it drew.
    virtual bool DrawAtWorld(float x, float y, float z, float gameTime) = 0;
    // The same draw on the clock `now` with the palette-modifier palette for
    // (s, t) when they ask for one (a guest's palette tone and food illness).
    virtual bool DrawAtWorldEx(WorldPoint point, float now, float s, float t) = 0;
    // DrawAtWorldEx whose palette-modifier palette also takes the flag (a
    // guest's body drawn topless with 1).
    virtual bool DrawAtWorldExFlag(WorldPoint point, float now, float s, float t, std::int32_t flag) = 0;
    // Draws the current frame with its top-left corner at the screen point,
    // at a depth, on the clock `now` (markers and icons over the map).
    virtual void DrawAtScreen(std::int32_t x, std::int32_t y, std::int32_t depth, float now) = 0;
    // Sets the facing to the animation direction nearest the vector; returns it.
    virtual std::int32_t SetFacingFromVector(float dx, float dy) = 0;
    // The facing direction (script variable DestDir of a mover heading here).
    virtual std::int32_t FacingDirection() const = 0;
    // The outline switch: 1 drawn with an outline.
    virtual std::uint8_t Keyline() const = 0;
    virtual void SetKeyline(std::uint8_t keyline) = 0;
    // The mark switch (a guest's UnLit and Lit script functions): 1 drawn
    // into the renderer's mark buffer.
    virtual std::uint8_t Mark() const = 0;
    virtual void SetMark(std::uint8_t mark) = 0;

    // The horizontal (axis 0) or vertical (axis 1) draw offset of the current
    // frame of the current animation; none when there is no animation or the
    // frame index lies outside it.
    virtual std::optional<std::int16_t> FrameDrawOffset(int axis) const = 0;
    // Writes that offset; false, and nothing changes, where FrameDrawOffset has none.
    virtual bool SetFrameDrawOffset(int axis, std::int16_t offset) = 0;
    // The horizontal offset the current frame is drawn at, mirrored facings
    // included; 0 without an animation.
    virtual std::int32_t DrawOffsetX() const = 0;
    // The vertical offset of the current animation; 0 without one.
    virtual std::int16_t AnimationOffsetY() const = 0;
    // The first marked pixel of the current frame (the column just past its
    // first marked run, and that run's row); false, with x and y untouched,
    // when the frame has none.
    virtual bool FirstMarkedPixel(std::int32_t& x, std::int32_t& y) const = 0;

    // The index of the first animation with exactly this name, or -1.
    virtual std::int32_t FindAnimation(std::string_view name) const = 0;
    // The current animation's index, -1 without one.
    virtual std::int32_t CurrentAnimation() const = 0;
    // Makes the animation current and sets the frame counter back to 0.
    virtual void SetCurrentAnimation(std::int32_t index) = 0;
    // The current animation's frame width and height in pixels (0 without one).
    virtual std::int32_t FrameWidth() const = 0;
    virtual std::int32_t FrameHeight() const = 0;
    // True on an opaque pixel of the current frame at (column, row).
    virtual bool ScanFrameAt(std::int32_t column, std::int32_t row) const = 0;

    // Sets the facing to the animation direction nearest the normalised
    // vector from `from` to `to` (x and y only).
    virtual void FaceTowards(WorldPoint to, WorldPoint from) = 0;
    // The play mode; 3 is a still frame that does not advance.
    virtual void SetPlayMode(std::int32_t mode) = 0;
    // Sets the current frame of the current animation.
    virtual void SetFrame(std::int32_t frame) = 0;
    // The run-length bytes of frame `frame` of animation `animation` (the
    // first direction), exactly the frame's own; a frame beyond the last is
    // the last. Empty (null data) without such an animation.
    virtual std::span<const std::uint8_t> FramePixels(std::int32_t animation, std::int32_t frame) const = 0;
    // Draws the current frame into the map view's island cache at the world
    // point; BurnClipped draws it again, only what falls inside `clip` (cache
    // pixels) and inside the tile diamond whose box starts `mask_offset`
    // pixels left of and above the clip's corner.
    virtual void Burn(WorldPoint point) = 0;
    virtual void BurnClipped(const ScreenRect& clip, WorldPoint point, ScreenPoint mask_offset) = 0;

    // Makes the named animation current (names compared without regard to
    // case; an unknown name plays the sprite's default, "walk_normal" or the
    // first), restarting its frames when it changes, and restarts its clock
    // at `now`; with a point, the animation's frame sounds fire there. The
    // seconds of one pass: its frames over the frame rate (0 without frames).
    virtual float PlayAnimation(std::string_view name, float now, const WorldPoint* point) = 0;
    // The number of directions of the current animation (at least 1), and
    // of animation `animation` (at least 1; 1 for an index outside the sprite).
    virtual std::int32_t DirectionCount() const = 0;
    virtual std::int32_t AnimationDirectionCount(std::int32_t animation) const = 0;
    // Shows direction d when d lies below DirectionCount (signed), else the last one.
    virtual void SetDirectionClamped(std::int32_t direction) = 0;
    // The sprite's number of palettes (at least 1), the instance's palette
    // number, and a new one (the caller keeps it below the count).
    virtual std::int32_t PaletteCount() const = 0;
    virtual std::int32_t Palette() const = 0;
    virtual void SetPalette(std::int32_t palette) = 0;
    // The frames per direction of the named animation (exact name, 0 without
    // one), and the instance's frame rate in frames per second.
    virtual std::int32_t FrameCount(std::string_view name) const = 0;
    virtual float FrameRate() const = 0;
    // The sprite name the instance was made for.
    virtual std::string_view SpriteName() const = 0;
    // The saved animation state, and its restoration: every field is taken
    // as it is, without clamping to the sprite's animations.
    virtual SpriteAnimationState AnimationState() const = 0;
    virtual void SetAnimationState(const SpriteAnimationState& state) = 0;

    // The sprite's kind (5: a building, drawn with its depth plane, and the
    // placement previews).
    virtual std::int32_t Kind() const = 0;
    // Draws the instance as a placement preview standing at the world point
    // over a footprint of width x height tiles.
    virtual void DrawPreview(WorldPoint point, std::int32_t width, std::int32_t height) = 0;
    // The box the current frame covers in the map view's island cache when
    // it stands at the world point (cache pixels).
    virtual ScreenRect ScreenRectAt(WorldPoint point) const = 0;
    // Draws the current frame standing at the world point over a footprint
    // of width x height tiles into the island cache again, only what falls
    // inside `clip` (cache pixels).
    virtual void DrawIntoCacheRect(WorldPoint point, std::int32_t width, std::int32_t height,
                                   const ScreenRect& clip) = 0;
};

}  // namespace tdm::object
