// The sprite instance a test read of a saved object hands out for every
// sprite the entry names: it belongs to no sprite bank, draws nothing and
// keeps only the last animation state read into it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "object/SpriteInstance.h"

namespace tdm::savegame {

// Apart from the animation state pair, every setter drops its input and every getter returns a
// constant, so values do not read back: SetPalette(3) still leaves Palette() at 0. A method added
// to the interface as pure virtual needs a neutral answer here too, or the class can no longer be
// created.
class ScratchSprite final : public object::SpriteInstance {
public:
    // The draw calls that have a result report false, so a caller that checks it sees that nothing
    // was drawn.
    bool DrawAtWorld(float, float, float, float) override { return false; }
    bool DrawAtWorldEx(object::WorldPoint, float, float, float) override { return false; }
    bool DrawAtWorldExFlag(object::WorldPoint, float, float, float, std::int32_t) override { return false; }
    void DrawAtScreen(std::int32_t, std::int32_t, std::int32_t, float) override {}
    std::int32_t SetFacingFromVector(float, float) override { return 0; }
    std::int32_t FacingDirection() const override { return 0; }
    std::uint8_t Keyline() const override { return 0; }
    void SetKeyline(std::uint8_t) override {}
    std::uint8_t Mark() const override { return 0; }
    void SetMark(std::uint8_t) override {}
    // Empty rather than 0, which a caller could not tell from a real offset of zero.
    std::optional<std::int16_t> FrameDrawOffset(int) const override { return std::nullopt; }
    bool SetFrameDrawOffset(int, std::int16_t) override { return false; }
    std::int32_t DrawOffsetX() const override { return 0; }
    std::int16_t AnimationOffsetY() const override { return 0; }
    // Leaves both output arguments untouched, so they hold a position only if the caller set one
    // beforehand.
    bool FirstMarkedPixel(std::int32_t&, std::int32_t&) const override { return false; }
    // No name is ever found, not even for the animation that CurrentAnimation reports as 0.
    std::int32_t FindAnimation(std::string_view) const override { return -1; }
    std::int32_t CurrentAnimation() const override { return 0; }
    // Does not reach state_ either: an animation chosen here does not show up in AnimationState.
    void SetCurrentAnimation(std::int32_t) override {}
    // Sizes and counts are all 0, so a loop over them does nothing, but code that divides by one
    // must test it first.
    std::int32_t FrameWidth() const override { return 0; }
    std::int32_t FrameHeight() const override { return 0; }
    bool ScanFrameAt(std::int32_t, std::int32_t) const override { return false; }
    void FaceTowards(object::WorldPoint, object::WorldPoint) override {}
    void SetPlayMode(std::int32_t) override {}
    void SetFrame(std::int32_t) override {}
    // The span is empty, so callers must look at its size before indexing.
    std::span<const std::uint8_t> FramePixels(std::int32_t, std::int32_t) const override { return {}; }
    void Burn(object::WorldPoint) override {}
    void BurnClipped(const object::ScreenRect&, object::WorldPoint, object::ScreenPoint) override {}
    float PlayAnimation(std::string_view, float, const object::WorldPoint*) override { return 0; }
    std::int32_t DirectionCount() const override { return 0; }
    std::int32_t AnimationDirectionCount(std::int32_t) const override { return 0; }
    void SetDirectionClamped(std::int32_t) override {}
    std::int32_t PaletteCount() const override { return 0; }
    std::int32_t Palette() const override { return 0; }
    void SetPalette(std::int32_t) override {}
    std::int32_t FrameCount(std::string_view) const override { return 0; }
    float FrameRate() const override { return 0; }
    // A default view has a null data pointer: it compares equal to "" but cannot be handed on as a
    // C string.
    std::string_view SpriteName() const override { return {}; }
    object::SpriteAnimationState AnimationState() const override { return state_; }
    // Overwrites the whole state and merges nothing. If one instance stands in for several
    // sprites, AnimationState returns what was set last, whichever sprite it was meant for.
    void SetAnimationState(const object::SpriteAnimationState& state) override { state_ = state; }
    std::int32_t Kind() const override { return 0; }
    void DrawPreview(object::WorldPoint, std::int32_t, std::int32_t) override {}
    object::ScreenRect ScreenRectAt(object::WorldPoint) const override { return {}; }
    void DrawIntoCacheRect(object::WorldPoint, std::int32_t, std::int32_t,
                           const object::ScreenRect&) override {}

private:
    object::SpriteAnimationState state_;
};

}  // namespace tdm::savegame
