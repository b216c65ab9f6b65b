// The sprite bank: every sprite of the active pack, loaded once at start-up
// from the pack's sprite documents, and the sprite instances handed out for
// them.
//
// A Sprite is one document: its name, kind, tone group, palettes in the
// renderer's 16-bit format and its animations (SpriteAnim.h), whose frames
// are decoded only when first drawn and dropped again by the per-frame sweep
// (UpdateSlice) once idle for more than five seconds of game time. A
// SpriteInstance is one drawable use of a sprite (a guest's body, a
// building, a GUI image) with its own animation, frame, direction and
// palette; it counts as a reference on its sprite until it is handed back
// with ReleaseInstance. A name the bank does not hold gives the sprite
// "dummy" silently; a pack without "dummy" cannot run.
//
// The game core owns the bank, registers it in the game context (slot
// "sprite bank", and the object core's sprite-bank services), loads it and
// shuts it down; the eviction cursor lives in the game context. Failures end
// the process through SpriteBankFatal: "FatalError: sprite bank: %s" and exit
// code 1, outside the engine's FatalError path. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/sprites/SpriteDocument.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "render/canvas/Canvas.h"
#include "render/sprite/SpriteAnim.h"

namespace tdm::render {

// Entries of the palette-modifier table: twelve rows of 64 colours and the
// 64-entry scratch palette after them.
inline constexpr std::size_t kPaletteModifierTableSize = 832;
using PaletteModifierTable = std::array<std::uint16_t, kPaletteModifierTableSize>;

class Sprite {
public:
    // Both count "ui.sprite-bank". A fresh entry has kind 1, tone group 0,
    // no name, no animations and no palettes.
    Sprite();
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // An entry from a document record (its animations are moved out of it):
    // with zero_palettes every palette is SpritePaletteSize(kind) zeros and
    // the animations are blank (no sheet is ever read).
    static std::unique_ptr<Sprite> FromDocument(content::SpriteDocument& record, bool zero_palettes);

    std::string name;
    std::int32_t ref_count = 0;  // live instances pointing here
    std::int32_t anim_count = 0;
    std::vector<std::unique_ptr<SpriteAnim>> anims;
    std::int32_t palette_count = 0;
    std::vector<std::vector<std::uint16_t>> palettes;
    std::int32_t kind = 1;
    std::int32_t tone_group = 0;
    std::int32_t depth_extents = 0;  // kind 5 only
};

// What the GUI canvas needs of a sprite: its first animation's directions
// and frame size (all zero without one).
using SpriteMetrics = gui_canvas::SpriteMetrics;

// One drawable use of a sprite. Created only by the bank, in its creation
// state: frame_rate 18, every other number 0, every pointer null.
class SpriteInstance : public object::SpriteInstance {
public:
    SpriteInstance(Sprite& sprite, std::string_view name);

    // The object core's view (object/SpriteInstance.h). Drawing, facing from
    // vectors, picking and stamping go to the installed SpriteScene.
    bool DrawAtWorld(float x, float y, float z, float game_time) override;
    // The map view's (SpriteDraw.h), as PlayAnimation.
    bool DrawAtWorldEx(object::WorldPoint point, float now, float s, float t) override;
    bool DrawAtWorldExFlag(object::WorldPoint point, float now, float s, float t, std::int32_t flag) override;
    // The map view's screen-point draw (SpriteDraw.h).
    void DrawAtScreen(std::int32_t x, std::int32_t y, std::int32_t depth, float now) override;
    std::int32_t SetFacingFromVector(float dx, float dy) override;
    std::int32_t FacingDirection() const override;
    std::uint8_t Keyline() const override;
    void SetKeyline(std::uint8_t keyline) override;
    std::uint8_t Mark() const override;
    void SetMark(std::uint8_t value) override;
    // The hot spot of the current animation (axis 0 x, 1 y), which every
    // frame of it is drawn by; none without an animation or for a frame
    // outside it.
    std::optional<std::int16_t> FrameDrawOffset(int axis) const override;
    bool SetFrameDrawOffset(int axis, std::int16_t offset) override;
    // Through the installed SpriteScene; 0 and false without one.
    std::int32_t DrawOffsetX() const override;
    bool FirstMarkedPixel(std::int32_t& x, std::int32_t& y) const override;
    std::int16_t AnimationOffsetY() const override;
    std::int32_t FindAnimation(std::string_view name) const override;
    std::int32_t CurrentAnimation() const override;
    void SetCurrentAnimation(std::int32_t index) override;
    std::int32_t FrameWidth() const override;
    std::int32_t FrameHeight() const override;
    bool ScanFrameAt(std::int32_t column, std::int32_t row) const override;
    void FaceTowards(object::WorldPoint to, object::WorldPoint from) override;
    void SetPlayMode(std::int32_t mode) override;
    void SetFrame(std::int32_t frame) override;
    std::span<const std::uint8_t> FramePixels(std::int32_t animation, std::int32_t frame) const override;
    void Burn(object::WorldPoint point) override;
    void BurnClipped(const object::ScreenRect& clip, object::WorldPoint point, object::ScreenPoint mask_offset) override;
    // PlayAnimation is the map view's (SpriteDraw.h), which counts it.
    float PlayAnimation(std::string_view name, float now, const object::WorldPoint* point) override;
    std::int32_t DirectionCount() const override;
    std::int32_t AnimationDirectionCount(std::int32_t animation) const override;
    void SetDirectionClamped(std::int32_t direction) override;
    std::int32_t PaletteCount() const override;
    std::int32_t Palette() const override;
    void SetPalette(std::int32_t palette) override;
    std::int32_t FrameCount(std::string_view name) const override;
    float FrameRate() const override;
    std::string_view SpriteName() const override;
    object::SpriteAnimationState AnimationState() const override;
    void SetAnimationState(const object::SpriteAnimationState& state) override;
    std::int32_t Kind() const override;
    // The preview, the box and the cache draw go to the installed
    // SpriteScene (nothing, and an empty box, without one).
    void DrawPreview(object::WorldPoint point, std::int32_t width, std::int32_t height) override;
    object::ScreenRect ScreenRectAt(object::WorldPoint point) const override;
    void DrawIntoCacheRect(object::WorldPoint point, std::int32_t width, std::int32_t height,
                           const object::ScreenRect& clip) override;

    // The current animation, or null when the index lies outside the sprite's.
    SpriteAnim* CurrentAnim() const;
    // The sprite's palette with the instance's palette number, or null.
    const std::uint16_t* CurrentPalette() const;

    std::string name;  // as asked for; "dummy" when the name was not found
    float start_time = 0.0f;
    std::int32_t play_mode = 0;  // 0 loop, 1 backwards once, 2 forwards once, 3 hold
    std::uint32_t frame_rate = 18;
    std::int32_t animation = 0;
    std::int32_t frame = 0;
    std::int32_t direction = 0;
    std::int32_t palette = 0;
    std::uint8_t mark = 0;
    std::uint8_t keyline = 0;
    std::uint8_t frame_sounds = 0;
    const std::uint16_t* palette_override = nullptr;  // next screen draw only
    Sprite* sprite = nullptr;                         // the bank's entry, not owned
    std::uint8_t actor_flag = 0;
};

// Both are read several times for every figure drawn, hence inline.
inline SpriteAnim* SpriteInstance::CurrentAnim() const {
    if (animation < 0 || static_cast<std::size_t>(animation) >= sprite->anims.size()) {
        return nullptr;
    }
    return sprite->anims[static_cast<std::size_t>(animation)].get();
}

inline const std::uint16_t* SpriteInstance::CurrentPalette() const {
    if (palette < 0 || static_cast<std::size_t>(palette) >= sprite->palettes.size()) {
        return nullptr;
    }
    return sprite->palettes[static_cast<std::size_t>(palette)].data();
}

class SpriteBank : public object::SpriteBankServices {
public:
    SpriteBank() = default;
    ~SpriteBank() override;
    SpriteBank(const SpriteBank&) = delete;
    SpriteBank& operator=(const SpriteBank&) = delete;

    // Start-up step: documents are read from game_dir / the active pack root
    // / "sprites" from now on; installs the driver of "ui.sprite-bank".
    // Returns true.
    static bool InitDirectory(const std::filesystem::path& game_dir);
    static const std::filesystem::path& Directory();

    // The bank registered in the game context, or null; Register stores one
    // (null clears), also as the object core's sprite-bank services.
    static SpriteBank* Get();
    static void Register(SpriteBank* bank);

    // Bumps "ui.sprite-bank" and loads the directory, deferring frames and
    // palettes in a headless run. Returns 0; failures do not return.
    std::int32_t Load();
    // Lists and reads every document of the directory in the renderer's
    // pixel format (the game context's 555 flag) and builds the entries;
    // with `defer` the palettes are zeros and the animations blank.
    std::int32_t LoadFromDirectory(bool defer);

    // A new instance of the named sprite, never null (see the file comment);
    // reported to the sprite observer with tag 1 (NewInstance) or 0.
    SpriteInstance* NewInstance(std::string_view name) override;
    SpriteInstance* NewInstanceTag0(std::string_view name) override;
    // Lowers the entry's reference count and frees the instance.
    void ReleaseInstance(object::SpriteInstance* instance) override;

    // The first entry whose name equals `name` with A-Z folded; null when none.
    Sprite* FindSprite(std::string_view name) const;
    SpriteMetrics SpriteMetricsOf(std::string_view name) const;

    // The per-frame step with the world's game time: bumps "ui.sprite-bank"
    // and sweeps through the game context's cursor.
    void Update(float now);
    // Visits at most ten entries from `cursor`, dropping the frames of every
    // decoded animation last used more than 5 s before `now`; the cursor
    // wraps to 0 at the end of the bank.
    void UpdateSlice(float now, std::int32_t& cursor);

    // 32-bit FNV-1a over the loaded bank (test use).
    std::uint32_t Digest() const;
    // Destroys every entry and the entry list.
    void FreeSprites();
    // The game core's shutdown: entries still referenced are reported with
    // "Sprite bank shutdown found an active reference: %s" and left alone,
    // the others destroyed; then the list and the modifier table are freed.
    void Shutdown();

    std::vector<std::unique_ptr<Sprite>> sprites;
    std::int32_t sprite_count = 0;
    std::unique_ptr<PaletteModifierTable> modifiers;

private:
    SpriteInstance* Lookup(std::string_view name);
};

// Logs "FatalError: sprite bank: %s" and exits with code 1.
[[noreturn]] void SpriteBankFatal(const std::string& text);

// The driver of "ui.sprite-bank" (see SpriteBank.Drive.cpp).
void SpriteBankDrive(std::int32_t repeat);

}  // namespace tdm::render
