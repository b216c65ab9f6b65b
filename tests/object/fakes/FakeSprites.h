// Sprite instances and a sprite bank for the object core's tests.
//
// A fake instance has named animations of one frame size each, one offset
// pair per frame, and an opaque-pixel test given as a rectangle. Its burns go
// to the list it is given (the bank's, for the instances the bank makes), so
// that a test compares what was drawn, in call order.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AsciiCase.h"
#include "object/MapViewServices.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"

namespace tdm::object::fakes {

// One burn: the instance's sprite name, its frame, the world point, and the
// clip rectangle of a clipped burn.
struct BurnRecord {
    std::string sprite;
    std::int32_t frame = 0;
    WorldPoint point;
    std::optional<ScreenRect> clip;
    // Of a clipped burn: where the clip's corner lies in the tile's box.
    std::optional<ScreenPoint> mask_offset = std::nullopt;

    friend bool operator==(const BurnRecord&, const BurnRecord&) = default;
};

class FakeSpriteInstance;

// One DrawIntoCacheRect: the instance, its point and footprint, the clip.
struct CacheDrawRecord {
    const FakeSpriteInstance* instance = nullptr;
    WorldPoint point;
    std::int32_t width = 0;
    std::int32_t height = 0;
    ScreenRect clip;
};

class FakeSpriteInstance;

// One draw of a fake instance, in the order of a shared log: its kind, the
// world point (world draws) or the screen point and depth (screen draws),
// the clock, the facing and frame it showed, and the tone values (Ex draws).
struct DrawRecord {
    enum Kind { kWorld, kWorldEx, kScreen, kWorldExFlag };
    const FakeSpriteInstance* instance = nullptr;
    Kind kind = kWorld;
    WorldPoint point;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t depth = 0;
    float now = 0.0f;
    std::int32_t facing = 0;
    std::int32_t frame = 0;
    float s = 0.0f;
    float t = 0.0f;
    std::int32_t flag = 0;  // of a DrawAtWorldExFlag
};

class FakeSpriteInstance : public SpriteInstance {
public:
    struct Animation {
        std::string name;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::vector<std::pair<std::int16_t, std::int16_t>> offsets;  // per frame: x, y
        std::int16_t offset_y = 0;                                    // the animation's own
    };

    bool DrawAtWorld(float x, float y, float z, float gameTime) override {
        ++draws;
        last_draw_time = gameTime;
        if (draw_log != nullptr) {
            draw_log->push_back({this, DrawRecord::kWorld, {x, y, z}, 0, 0, 0, gameTime, facing, frame});
        }
        return true;
    }
    bool DrawAtWorldEx(WorldPoint point, float now, float s, float t) override {
        ex_draws.push_back({point, now, s, t});
        if (draw_log != nullptr) {
            draw_log->push_back({this, DrawRecord::kWorldEx, point, 0, 0, 0, now, facing, frame, s, t});
        }
        return true;
    }
    // Recorded in the draw log only (not in ex_draws).
    bool DrawAtWorldExFlag(WorldPoint point, float now, float s, float t, std::int32_t flag) override {
        if (draw_log != nullptr) {
            draw_log->push_back({this, DrawRecord::kWorldExFlag, point, 0, 0, 0, now, facing, frame, s, t, flag});
        }
        return true;
    }
    void DrawAtScreen(std::int32_t x, std::int32_t y, std::int32_t depth, float now) override {
        if (draw_log != nullptr) {
            draw_log->push_back({this, DrawRecord::kScreen, {}, x, y, depth, now, facing, frame});
        }
    }
    std::int32_t SetFacingFromVector(float dx, float dy) override {
        facings.push_back({dx, dy});
        return facing;
    }
    std::int32_t FacingDirection() const override { return facing; }
    std::uint8_t Keyline() const override { return keyline; }
    void SetKeyline(std::uint8_t value) override { keyline = value; }
    std::uint8_t Mark() const override { return mark; }
    void SetMark(std::uint8_t value) override { mark = value; }
    std::optional<std::int16_t> FrameDrawOffset(int axis) const override {
        const auto* offsets = CurrentOffsets();
        if (offsets == nullptr) {
            return std::nullopt;
        }
        return axis == 0 ? offsets->first : offsets->second;
    }
    bool SetFrameDrawOffset(int axis, std::int16_t offset) override {
        auto* offsets = const_cast<std::pair<std::int16_t, std::int16_t>*>(CurrentOffsets());
        if (offsets == nullptr) {
            return false;
        }
        (axis == 0 ? offsets->first : offsets->second) = offset;
        return true;
    }
    // The horizontal offset of the current frame, as FrameDrawOffset(0).
    std::int32_t DrawOffsetX() const override { return FrameDrawOffset(0).value_or(0); }
    std::int16_t AnimationOffsetY() const override {
        return Current() != nullptr ? Current()->offset_y : std::int16_t{0};
    }
    bool FirstMarkedPixel(std::int32_t& x, std::int32_t& y) const override {
        ++marked_pixel_reads;
        if (!marked_pixel) {
            return false;
        }
        x = marked_pixel->x;
        y = marked_pixel->y;
        return true;
    }
    std::int32_t FindAnimation(std::string_view name) const override {
        for (std::size_t i = 0; i < animations.size(); ++i) {
            if (animations[i].name == name) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }
    std::int32_t CurrentAnimation() const override { return current; }
    void SetCurrentAnimation(std::int32_t index) override {
        current = index;
        frame = 0;
        ++animation_switches;
    }
    std::int32_t FrameWidth() const override { return Current() != nullptr ? Current()->width : 0; }
    std::int32_t FrameHeight() const override { return Current() != nullptr ? Current()->height : 0; }
    bool ScanFrameAt(std::int32_t column, std::int32_t row) const override {
        return column >= opaque_x0 && column < opaque_x1 && row >= opaque_y0 && row < opaque_y1;
    }
    void FaceTowards(WorldPoint to, WorldPoint from) override { faced.push_back({to, from}); }
    void SetPlayMode(std::int32_t mode) override {
        play_mode = mode;
        if (!played.empty() && played.back().mode < 0) {
            played.back().mode = mode;
        }
    }
    void SetFrame(std::int32_t value) override { frame = value; }
    // A pointer that names the frame: an address inside pixel_tags.
    std::span<const std::uint8_t> FramePixels(std::int32_t animation, std::int32_t value) const override {
        if (animation < 0 || static_cast<std::size_t>(animation) >= animations.size() || pixel_tags.empty()) {
            return {};
        }
        return {&pixel_tags[static_cast<std::size_t>(value) % pixel_tags.size()], 1};
    }
    void Burn(WorldPoint point) override {
        if (burns != nullptr) {
            burns->push_back({name, frame, point, std::nullopt});
        }
    }
    void BurnClipped(const ScreenRect& clip, WorldPoint point, ScreenPoint mask_offset) override {
        if (burns != nullptr) {
            burns->push_back({name, frame, point, clip, mask_offset});
        }
    }

    // Plays the animation of that name (any case), else the first; records
    // the call. Its length is what on_play gives, else its frame count over
    // frame_rate.
    float PlayAnimation(std::string_view wanted, float now, const WorldPoint* point) override {
        std::int32_t index = animations.empty() ? -1 : 0;
        for (std::size_t i = 0; i < animations.size(); ++i) {
            if (foundation::EqualsIgnoringAsciiCase(animations[i].name, wanted)) {
                index = static_cast<std::int32_t>(i);
                break;
            }
        }
        if (index != current) {
            current = index;
            frame = 0;
        }
        played.push_back({std::string(wanted), now, point != nullptr ? std::optional<WorldPoint>(*point) : std::nullopt});
        if (on_play) {
            if (const std::optional<float> length = on_play(*this, played.back())) {
                return *length;
            }
        }
        const Animation* animation = Current();
        return animation != nullptr ? static_cast<float>(animation->offsets.size()) / frame_rate : 0.0f;
    }
    std::int32_t DirectionCount() const override { return directions > 0 ? directions : 1; }
    std::int32_t AnimationDirectionCount(std::int32_t animation) const override {
        return animation >= 0 && static_cast<std::size_t>(animation) < animations.size() ? DirectionCount() : 1;
    }
    void SetDirectionClamped(std::int32_t value) override {
        facing = value < DirectionCount() ? value : DirectionCount() - 1;
    }
    std::int32_t PaletteCount() const override { return palettes > 0 ? palettes : 1; }
    std::int32_t Palette() const override { return palette; }
    void SetPalette(std::int32_t value) override { palette = value; }
    std::int32_t FrameCount(std::string_view wanted) const override {
        const std::int32_t index = FindAnimation(wanted);
        return index >= 0 ? static_cast<std::int32_t>(animations[static_cast<std::size_t>(index)].offsets.size()) : 0;
    }
    float FrameRate() const override { return frame_rate; }
    std::string_view SpriteName() const override { return name; }
    // The facing stands for the direction and `current` for the animation.
    SpriteAnimationState AnimationState() const override {
        return {start_time, play_mode, static_cast<std::uint32_t>(frame_rate), current, frame, facing, palette,
                mark, keyline, frame_sounds};
    }
    void SetAnimationState(const SpriteAnimationState& state) override {
        start_time = state.start_time;
        play_mode = state.play_mode;
        frame_rate = static_cast<float>(state.frame_rate);
        current = state.animation;
        frame = state.frame;
        facing = state.direction;
        palette = state.palette;
        mark = state.mark;
        keyline = state.keyline;
        frame_sounds = state.frame_sounds;
    }
    std::int32_t Kind() const override { return kind; }
    void DrawPreview(WorldPoint, std::int32_t, std::int32_t) override { ++previews; }
    // The frame's box at the point's place in the map view (its world point
    // as is without one): the current frame's draw offsets and size.
    ScreenRect ScreenRectAt(WorldPoint point) const override {
        ScreenPoint at{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
        if (const MapViewServices* view = GetMapViewServices(); view != nullptr) {
            const ScreenPoint screen = view->WorldToScreen(point);
            const ScreenPoint offset = view->ScrollOffset();
            at = {screen.x + offset.x, screen.y + offset.y};
        }
        const std::int32_t left = at.x + DrawOffsetX();
        const std::int32_t top = at.y + FrameDrawOffset(1).value_or(0);
        return {left, top, left + FrameWidth(), top + FrameHeight()};
    }
    void DrawIntoCacheRect(WorldPoint point, std::int32_t width, std::int32_t height, const ScreenRect& clip) override {
        if (cache_draws != nullptr) {
            cache_draws->push_back({this, point, width, height, clip});
        }
    }

    // One PlayAnimation call: the name asked for, the start time, the point,
    // and the play mode set next (-1: none yet).
    struct Play {
        std::string name;
        float now = 0.0f;
        std::optional<WorldPoint> point;
        std::int32_t mode = -1;
    };
    // One DrawAtWorldEx call.
    struct ExDraw {
        WorldPoint point;
        float now = 0.0f;
        float s = 0.0f;
        float t = 0.0f;
    };

    std::vector<Animation> animations;
    std::vector<Play> played;
    // Run on each play once it is recorded; a value it gives is the play's length.
    std::function<std::optional<float>(FakeSpriteInstance&, const Play&)> on_play;
    std::vector<ExDraw> ex_draws;
    std::int32_t directions = 1;  // of every animation
    std::int32_t palettes = 1;
    std::int32_t palette = 0;
    float frame_rate = 18.0f;
    std::int32_t current = -1;
    std::int32_t frame = 0;
    std::int32_t facing = 0;
    std::uint8_t keyline = 0;
    std::uint8_t mark = 0;
    std::int32_t opaque_x0 = 0, opaque_y0 = 0, opaque_x1 = 0, opaque_y1 = 0;
    std::string name;
    std::int32_t play_mode = 0;
    float start_time = 0.0f;
    std::uint8_t frame_sounds = 0;
    std::vector<std::pair<WorldPoint, WorldPoint>> faced;  // FaceTowards: (to, from)
    std::vector<std::uint8_t> pixel_tags = std::vector<std::uint8_t>(256);
    std::vector<BurnRecord>* burns = nullptr;  // where burns are recorded; none when null
    std::vector<CacheDrawRecord>* cache_draws = nullptr;  // where DrawIntoCacheRect is recorded; none when null
    std::vector<DrawRecord>* draw_log = nullptr;  // where the world and screen draws are recorded; none when null
    std::int32_t kind = 0;
    int previews = 0;
    int draws = 0;
    float last_draw_time = 0.0f;
    int animation_switches = 0;
    std::vector<std::pair<float, float>> facings;
    // The current frame's first marked pixel; none when empty.
    std::optional<ScreenPoint> marked_pixel;
    mutable int marked_pixel_reads = 0;

private:
    const Animation* Current() const {
        return current >= 0 && static_cast<std::size_t>(current) < animations.size() ? &animations[current] : nullptr;
    }
    const std::pair<std::int16_t, std::int16_t>* CurrentOffsets() const {
        const Animation* animation = Current();
        if (animation == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= animation->offsets.size()) {
            return nullptr;
        }
        return &animation->offsets[static_cast<std::size_t>(frame)];
    }
};

// Frees the instances handed back and counts them. NewInstance makes an
// instance of one 62 x 33 animation of 256 frames, each drawn at (-31, -32),
// unless the name is listed as missing.
class FakeSpriteBank : public SpriteBankServices {
public:
    SpriteInstance* NewInstance(std::string_view sprite) override {
        if (std::find(missing.begin(), missing.end(), sprite) != missing.end()) {
            return nullptr;
        }
        auto* instance = new FakeSpriteInstance;
        instance->name = std::string(sprite);
        instance->animations.push_back({"tiles", 62, 33, std::vector<std::pair<std::int16_t, std::int16_t>>(256, {-31, -32})});
        instance->current = 0;
        instance->burns = &burns;
        instance->cache_draws = &cache_draws;
        instance->draw_log = &draw_log;
        created.push_back(instance->name);
        made.push_back(instance);
        if (prepare) {
            prepare(*instance);
        }
        return instance;
    }
    void ReleaseInstance(SpriteInstance* instance) override {
        ++released;
        made.erase(std::remove(made.begin(), made.end(), instance), made.end());
        std::unique_ptr<SpriteInstance> owned(instance);
    }
    // The live instances made here, oldest first.
    const std::vector<FakeSpriteInstance*>& Live() const { return made; }
    // The live instance of a sprite name made last; null when none.
    FakeSpriteInstance* Find(const std::string& sprite) const {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if ((*it)->name == sprite) {
                return *it;
            }
        }
        return nullptr;
    }

    int released = 0;
    // Run on every instance made, after the set-up above.
    std::function<void(FakeSpriteInstance&)> prepare;
    std::vector<std::string> missing;
    std::vector<std::string> created;  // names, in creation order
    std::vector<BurnRecord> burns;
    std::vector<CacheDrawRecord> cache_draws;
    std::vector<DrawRecord> draw_log;  // every world and screen draw of its instances, in order

private:
    std::vector<FakeSpriteInstance*> made;  // live instances made here
};

}  // namespace tdm::object::fakes
