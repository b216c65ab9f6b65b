/*
 * Loads every converted sprite document into a bank, hands out instances by name with reference
 * counts, and drops the decoded frames of idle animations a few entries at a time. An instance
 * holds only its own playback and draw state; palettes and animations stay in the shared Sprite,
 * whose frames SpriteAnim decodes on demand. Much of the drawing and picking is passed to the
 * registered SpriteScene and has a neutral result while there is none. InitDirectory must run
 * before a load, and instances should be released before Shutdown, which keeps any entry still
 * referenced alive.
 */
#include "render/sprite/SpriteBank.h"

#include <algorithm>
#include <utility>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "object/SpriteBankServices.h"
#include "render/Fnv1a.h"
#include "render/map/SpriteDraw.h"
#include "render/RenderCounters.h"
#include "render/sprite/PaletteModifiers.h"
#include "render/sprite/SpriteObserver.h"
#include "render/sprite/SpriteScene.h"

namespace tdm::render {
namespace {

foundation::Counter g_spriteBank{kCounterSpriteBank};

// Built on first use, so it does not depend on the order in which static objects are initialised.
// The path is empty until InitDirectory sets it.
std::filesystem::path& DocumentDirectory() {
    static std::filesystem::path directory;
    return directory;
}

// The slot does not own the observer: whoever sets it must clear it before the observer dies. Null
// means nobody is told.
SpriteObserver*& Observer() {
    static SpriteObserver* observer = nullptr;
    return observer;
}

// Not owned either, and null until set; the SpriteInstance methods that use it test for that on
// each call.
SpriteScene*& Scene() {
    static SpriteScene* scene = nullptr;
    return scene;
}

// Equal byte lengths and equal bytes once 'A'..'Z' are folded to 'a'..'z'.
bool SameNameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Folds without the locale, and bytes outside 'A'..'Z' must match exactly: "DuMmY" equals
    // "dummy", but accented letters in different case do not match.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- observer and scene slots ----

SpriteObserver* GetSpriteObserver() { return Observer(); }
void SetSpriteObserver(SpriteObserver* observer) { Observer() = observer; }
// Runs after the look-up, so the reference is already counted. `requested` is the name asked for,
// which differs from the instance's name when the look-up fell back to "dummy".
void NotifySpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance& instance) {
    if (Observer() != nullptr) {
        Observer()->SpriteCreated(tag, requested, instance);
    }
}

namespace {
// Depth of hooked draws on this thread. A count and not a flag, so that leaving an inner draw does
// not end the outer one.
thread_local std::int32_t t_hookedDraws = 0;
}  // namespace

// Reports at any depth, unlike SpriteDrawExHookNotify.
void SpriteDrawHookNotify(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth, float now) {
    if (Observer() != nullptr) {
        Observer()->SpriteDrawn(instance, x, y, depth, now);
    }
}

// Stays silent inside a hooked draw on the same thread, so an extended draw made as part of
// another draw is not reported on its own.
void SpriteDrawExHookNotify(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                            std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                            std::int32_t depth) {
    if (Observer() != nullptr && t_hookedDraws == 0) {
        Observer()->SpriteDrawnEx(instance, x, y, src_x, src_y, visible_width, visible_height, depth);
    }
}

// Every call needs its LeaveHookedDraw on the same thread; one left out would silence
// SpriteDrawExHookNotify there from then on.
void EnterHookedDraw() { ++t_hookedDraws; }
void LeaveHookedDraw() { --t_hookedDraws; }

SpriteScene* GetSpriteScene() { return Scene(); }
void SetSpriteScene(SpriteScene* scene) { Scene() = scene; }

// ---- Sprite ----

Sprite::Sprite() { g_spriteBank.Bump(); }

// Does not look at `ref_count`: an instance that outlives its sprite is left with a dangling
// pointer, which is why Shutdown detaches referenced entries first.
Sprite::~Sprite() {
    g_spriteBank.Bump();
    name = {};
    palettes = {};
    anims.clear();
}

// Moves the animations out of `record`, which should not be used for them afterwards.
// `zero_palettes` also makes the animations blank, so a deferred load has neither colours nor
// sheet pixels.
std::unique_ptr<Sprite> Sprite::FromDocument(content::SpriteDocument& record, bool zero_palettes) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = record.name;
    sprite->kind = record.kind;
    sprite->tone_group = record.tone_group;
    sprite->palette_count = record.palette_count;
    // Other kinds keep the default, and Digest likewise includes the extents for this kind only.
    if (record.kind == content::kSpriteKindBuilding) {
        sprite->depth_extents = static_cast<std::int32_t>(record.depth_extents);
    }
    // A negative count gives no palettes instead of wrapping to a huge size.
    const std::size_t count = static_cast<std::size_t>(std::max(record.palette_count, 0));
    const std::size_t size = static_cast<std::size_t>(content::SpritePaletteSize(record.kind));
    sprite->palettes.reserve(count);
    for (std::size_t p = 0; p < count; ++p) {
        // Leaves every palette with exactly the size its kind needs: missing ones become zeros,
        // and short ones are padded. With a count of 3 and two palettes read, the third is all
        // zeros.
        if (zero_palettes || p >= record.palettes.size()) {
            sprite->palettes.emplace_back(size, 0);
        } else {
            sprite->palettes.push_back(record.palettes[p]);
            sprite->palettes.back().resize(size, 0);
        }
    }
    sprite->anims.reserve(record.animations.size());
    for (content::SpriteDocumentAnimation& document : record.animations) {
        auto animation = std::make_unique<SpriteAnim>();
        SpriteAnim::Load(*animation, std::move(document), zero_palettes);
        sprite->anims.push_back(std::move(animation));
    }
    sprite->anim_count = static_cast<std::int32_t>(sprite->anims.size());
    return sprite;
}

// ---- SpriteInstance ----

SpriteInstance::SpriteInstance(Sprite& entry, std::string_view requested) : name(requested), sprite(&entry) {}

bool SpriteInstance::DrawAtWorld(float x, float y, float z, float game_time) {
    return Scene() != nullptr && Scene()->DrawAtWorld(*this, x, y, z, game_time);
}

bool SpriteInstance::DrawAtWorldEx(object::WorldPoint point, float now, float s, float t) {
    return render::DrawAtWorldEx(*this, point, now, s, t);
}

bool SpriteInstance::DrawAtWorldExFlag(object::WorldPoint point, float now, float s, float t, std::int32_t flag) {
    return render::DrawAtWorldExFlag(*this, point, now, s, t, flag);
}

void SpriteInstance::DrawAtScreen(std::int32_t x, std::int32_t y, std::int32_t depth, float now) {
    render::DrawAtScreen(*this, x, y, depth, now);
}

// Without a scene the facing stays as it is and is returned unchanged.
std::int32_t SpriteInstance::SetFacingFromVector(float dx, float dy) {
    return Scene() != nullptr ? Scene()->SetFacingFromVector(*this, dx, dy) : direction;
}

std::int32_t SpriteInstance::FacingDirection() const { return direction; }
std::uint8_t SpriteInstance::Keyline() const { return keyline; }
void SpriteInstance::SetKeyline(std::uint8_t value) { keyline = value; }
std::uint8_t SpriteInstance::Mark() const { return mark; }
void SpriteInstance::SetMark(std::uint8_t value) { mark = value; }

// The offset belongs to the whole animation, not to one frame; the frame only has to be in range
// for there to be an answer. Axis 0 is x, and any other value is y.
std::optional<std::int16_t> SpriteInstance::FrameDrawOffset(int axis) const {
    const SpriteAnim* anim = CurrentAnim();
    if (anim == nullptr || frame < 0 || frame >= anim->frames) {
        return std::nullopt;
    }
    return axis == 0 ? anim->hotspot_x : anim->hotspot_y;
}

// Writes to the animation and not to the instance, so every other instance showing the same
// animation moves with it.
bool SpriteInstance::SetFrameDrawOffset(int axis, std::int16_t offset) {
    SpriteAnim* anim = CurrentAnim();
    if (anim == nullptr || frame < 0 || frame >= anim->frames) {
        return false;
    }
    (axis == 0 ? anim->hotspot_x : anim->hotspot_y) = offset;
    return true;
}

std::int32_t SpriteInstance::DrawOffsetX() const { return Scene() != nullptr ? Scene()->DrawOffsetX(*this) : 0; }

bool SpriteInstance::FirstMarkedPixel(std::int32_t& x, std::int32_t& y) const {
    return Scene() != nullptr && Scene()->FirstMarkedPixel(*this, x, y);
}

std::int16_t SpriteInstance::AnimationOffsetY() const {
    const SpriteAnim* anim = CurrentAnim();
    return anim != nullptr ? anim->hotspot_y : std::int16_t{0};
}

// Compares case exactly, unlike sprite names in the bank. The first match wins, and -1 means there
// is none.
std::int32_t SpriteInstance::FindAnimation(std::string_view wanted) const {
    for (std::size_t i = 0; i < sprite->anims.size(); ++i) {
        if (sprite->anims[i]->name == wanted) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Gives -1 when the stored index selects no animation, so the result can differ from what
// SetCurrentAnimation was given.
std::int32_t SpriteInstance::CurrentAnimation() const { return CurrentAnim() != nullptr ? animation : -1; }

// Stores the index unchecked and restarts at frame 0, because the old frame number may not exist
// in the new animation. The direction is kept.
void SpriteInstance::SetCurrentAnimation(std::int32_t index) {
    animation = index;
    frame = 0;
}

std::int32_t SpriteInstance::FrameWidth() const { return CurrentAnim() != nullptr ? CurrentAnim()->width : 0; }
std::int32_t SpriteInstance::FrameHeight() const { return CurrentAnim() != nullptr ? CurrentAnim()->height : 0; }

bool SpriteInstance::ScanFrameAt(std::int32_t column, std::int32_t row) const {
    return Scene() != nullptr && Scene()->ScanFrameAt(*this, column, row);
}

void SpriteInstance::FaceTowards(object::WorldPoint to, object::WorldPoint from) {
    if (Scene() != nullptr) {
        Scene()->FaceTowards(*this, to, from);
    }
}

void SpriteInstance::SetPlayMode(std::int32_t mode) { play_mode = mode; }
void SpriteInstance::SetFrame(std::int32_t value) { frame = value; }

// `index` selects the animation and `value` the frame, always in direction 0. A negative frame
// becomes 0, and one past the end becomes the last frame in GetFramePixels. Although const, the
// call may decode frames into the shared sprite. The span is valid only until those frames are
// released, so it should not be kept across a bank update.
std::span<const std::uint8_t> SpriteInstance::FramePixels(std::int32_t index, std::int32_t value) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sprite->anims.size()) {
        return {};
    }
    SpriteAnim& anim = *sprite->anims[static_cast<std::size_t>(index)];
    const std::uint8_t* pixels = SpriteAnim::GetFramePixels(anim, std::max(value, 0), 0);
    if (pixels == nullptr) {
        return {};
    }
    // The length cannot be taken from neighbouring offsets, because the layout used for single
    // directions leaves gaps between frames. The plane matters because count-only frames are
    // encoded differently.
    return {pixels, EncodedFrameSize(pixels, anim, IsPickOrShadowPlane(SpriteAnim::Source(anim).document.plane))};
}

void SpriteInstance::Burn(object::WorldPoint point) {
    if (Scene() != nullptr) {
        Scene()->Burn(*this, point);
    }
}

void SpriteInstance::BurnClipped(const object::ScreenRect& clip, object::WorldPoint point,
                                 object::ScreenPoint mask_offset) {
    if (Scene() != nullptr) {
        Scene()->BurnClipped(*this, clip, point, mask_offset);
    }
}


float SpriteInstance::PlayAnimation(std::string_view wanted, float now, const object::WorldPoint* point) {
    return render::PlayAnimation(*this, wanted, now, point);
}

// Never below 1, which SetDirectionClamped relies on to get a valid last direction.
std::int32_t SpriteInstance::DirectionCount() const {
    const SpriteAnim* anim = CurrentAnim();
    return anim != nullptr && anim->directions > 0 ? anim->directions : 1;
}

std::int32_t SpriteInstance::AnimationDirectionCount(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sprite->anims.size()) {
        return 1;
    }
    const std::int32_t directions = sprite->anims[static_cast<std::size_t>(index)]->directions;
    return directions > 0 ? directions : 1;
}

// With 8 directions a value of 9 becomes 7, while 3 stays 3.
void SpriteInstance::SetDirectionClamped(std::int32_t value) {
    const std::int32_t count = DirectionCount();
    direction = value < count ? value : count - 1;
}

// At least 1, even for a sprite whose document has no palettes.
std::int32_t SpriteInstance::PaletteCount() const {
    return sprite != nullptr && sprite->palette_count > 0 ? sprite->palette_count : 1;
}

std::int32_t SpriteInstance::Palette() const { return palette; }
void SpriteInstance::SetPalette(std::int32_t value) { palette = value; }

// An unknown animation has 0 frames, the same answer as an empty one.
std::int32_t SpriteInstance::FrameCount(std::string_view wanted) const {
    const std::int32_t index = FindAnimation(wanted);
    return index >= 0 ? sprite->anims[static_cast<std::size_t>(index)]->frames : 0;
}

float SpriteInstance::FrameRate() const { return static_cast<float>(frame_rate); }
std::string_view SpriteInstance::SpriteName() const { return name; }
std::int32_t SpriteInstance::Kind() const { return sprite != nullptr ? sprite->kind : 0; }

void SpriteInstance::DrawPreview(object::WorldPoint point, std::int32_t width, std::int32_t height) {
    if (Scene() != nullptr) {
        Scene()->DrawPreview(*this, point, width, height);
    }
}

object::ScreenRect SpriteInstance::ScreenRectAt(object::WorldPoint point) const {
    return Scene() != nullptr ? Scene()->ScreenRectAt(*this, point) : object::ScreenRect{};
}

void SpriteInstance::DrawIntoCacheRect(object::WorldPoint point, std::int32_t width, std::int32_t height,
                                       const object::ScreenRect& clip) {
    if (Scene() != nullptr) {
        Scene()->DrawIntoCacheRect(*this, point, width, height, clip);
    }
}

// ---- SpriteBank ----

SpriteBank::~SpriteBank() {
    // A bank already emptied by FreeSprites, and without modifiers, skips this. The test below
    // keeps a private bank from unregistering the one in use.
    if (!sprites.empty() || modifiers) {
        Shutdown();
    }
    if (Get() == this) {
        Register(nullptr);
    }
}

// Needed before any load, which otherwise looks in an empty path. The pack root is read here once,
// so a later change of pack has no effect until this runs again.
bool SpriteBank::InitDirectory(const std::filesystem::path& game_dir) {
    DocumentDirectory() = game_dir / foundation::ActivePackRoot() / "sprites";
    foundation::SetCounterDriver(kCounterSpriteBank, &SpriteBankDrive);
    return true;
}

const std::filesystem::path& SpriteBank::Directory() { return DocumentDirectory(); }

SpriteBank* SpriteBank::Get() { return game::GetSpriteBank(); }

// Sets both slots together so that the game context and the object code see the same bank; null
// clears both.
void SpriteBank::Register(SpriteBank* bank) {
    game::SetSpriteBank(bank);
    object::SetSpriteBankServices(bank);
}

std::int32_t SpriteBank::Load() {
    g_spriteBank.Bump();
    // Headless runs defer, which gives zeroed palettes and blank animations.
    return LoadFromDirectory(foundation::GetLaunchOptions().Headless);
}

// Replaces whatever the bank held without looking at reference counts, so no instance of the old
// sprites may be alive. A failure ends the process, so callers never see a half-filled bank.
std::int32_t SpriteBank::LoadFromDirectory(bool defer) {
    std::vector<std::string> names;
    std::string error;
    if (!content::ListConvertedSprites(DocumentDirectory(), names, error)) {
        SpriteBankFatal(error);
    }
    sprites.clear();
    sprites.resize(names.size());
    sprite_count = static_cast<std::int32_t>(names.size());
    // Read once, so all palettes of one load share a format. Changing the format later needs a new
    // load.
    const bool rgb555 = game::GameContext::Get().pixelFormat.is555 != 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        content::SpriteDocument record;
        if (!content::ReadSpriteDocument(DocumentDirectory(), names[i], rgb555, record, error, !defer)) {
            SpriteBankFatal(error);
        }
        sprites[i] = Sprite::FromDocument(record, defer);
    }
    return 0;
}

// Linear search in bank order, so the first of two equal names wins. The instance keeps the
// spelling it was asked for, not the entry's.
SpriteInstance* SpriteBank::Lookup(std::string_view name) {
    for (const std::unique_ptr<Sprite>& entry : sprites) {
        if (entry && SameNameFolded(entry->name, name)) {
            auto instance = std::make_unique<SpriteInstance>(*entry, name);
            // Counted once the instance exists, so a failed allocation leaves the count unchanged.
            ++entry->ref_count;
            return instance.release();  // owned by the caller until ReleaseInstance
        }
    }
    // Ends the recursion below: without it, a bank lacking this entry would look itself up for
    // ever.
    if (SameNameFolded(name, "dummy")) {
        SpriteBankFatal("bank has no dummy fallback");
    }
    return Lookup("dummy");
}

// Differs from NewInstanceTag0 only in the tag the observer receives, 1 here and 0 there.
SpriteInstance* SpriteBank::NewInstance(std::string_view name) {
    g_spriteBank.Bump();
    SpriteInstance* instance = Lookup(name);
    NotifySpriteCreated(1, name, *instance);
    return instance;
}

SpriteInstance* SpriteBank::NewInstanceTag0(std::string_view name) {
    g_spriteBank.Bump();
    SpriteInstance* instance = Lookup(name);
    NotifySpriteCreated(0, name, *instance);
    return instance;
}

// The pointer must come from one of the two NewInstance methods and be released once, since it is
// cast down and deleted here. Null is accepted and still counted. The sprite and its decoded
// frames stay in the bank.
void SpriteBank::ReleaseInstance(object::SpriteInstance* base) {
    g_spriteBank.Bump();
    std::unique_ptr<SpriteInstance> instance(static_cast<SpriteInstance*>(base));
    if (!instance) {
        return;
    }
    // Reaches through to the sprite, so the sprite must still exist, even after Shutdown.
    --instance->sprite->ref_count;
    instance->name = {};
    instance->palette_override = nullptr;
}

Sprite* SpriteBank::FindSprite(std::string_view name) const {
    for (const std::unique_ptr<Sprite>& entry : sprites) {
        if (entry && SameNameFolded(entry->name, name)) {
            return entry.get();
        }
    }
    return nullptr;
}

// Describes the first animation, of the "dummy" entry when the name is unknown. Creates no
// instance and decodes nothing.
SpriteMetrics SpriteBank::SpriteMetricsOf(std::string_view name) const {
    const Sprite* entry = FindSprite(name);
    if (entry == nullptr) {
        entry = FindSprite("dummy");
    }
    if (entry == nullptr || entry->anims.empty()) {
        return {};
    }
    const SpriteAnim& first = *entry->anims.front();
    return {first.directions, first.width, first.height};
}

void SpriteBank::Update(float now) {
    g_spriteBank.Bump();
    UpdateSlice(now, game::GameContext::Get().spriteSweepIndex);
}

// With 25 sprites, successive calls cover entries 0 to 9, 10 to 19 and 20 to 24, then start again
// at 0. Empty slots count towards the ten, which bounds the work of a call.
void SpriteBank::UpdateSlice(float now, std::int32_t& cursor) {
    for (int visited = 0; visited < 10 && cursor < sprite_count; ++visited, ++cursor) {
        const std::unique_ptr<Sprite>& entry = sprites[static_cast<std::size_t>(cursor)];
        if (!entry) {
            continue;
        }
        for (const std::unique_ptr<SpriteAnim>& anim : entry->anims) {
            // Strictly more than 5 idle seconds are needed: last used at 10, frames survive at 15
            // and go at 15.5. Reference counts play no part, so an instance that is not drawn
            // loses its frames too, and its next draw decodes them again.
            if (anim->decoded && anim->last_used + 5.0f < now) {
                SpriteAnim::ReleaseFrames(*anim);
            }
        }
    }
    if (cursor == sprite_count) {
        cursor = 0;
    }
}

// Depends on the order of the entries. Leaves out pixels and decode state, so decoding does not
// change it, but includes reference counts and hot spots, so creating instances or moving an
// offset does.
std::uint32_t SpriteBank::Digest() const {
    Fnv1a32 hash;
    hash.U32(static_cast<std::uint32_t>(sprite_count));
    for (const std::unique_ptr<Sprite>& entry : sprites) {
        if (!entry) {
            continue;
        }
        hash.Text(entry->name);
        hash.U32(static_cast<std::uint32_t>(entry->ref_count));
        hash.U32(static_cast<std::uint32_t>(entry->kind));
        hash.U32(static_cast<std::uint32_t>(entry->tone_group));
        if (entry->kind == content::kSpriteKindBuilding) {
            hash.U32(static_cast<std::uint32_t>(entry->depth_extents));
        }
        hash.U32(static_cast<std::uint32_t>(entry->palette_count));
        for (const std::vector<std::uint16_t>& palette : entry->palettes) {
            for (const std::uint16_t colour : palette) {
                hash.U16(colour);
            }
        }
        hash.U32(static_cast<std::uint32_t>(entry->anim_count));
        for (const std::unique_ptr<SpriteAnim>& anim : entry->anims) {
            hash.Text(anim->name);
            hash.U16(anim->frames);
            hash.Byte(anim->directions);
            hash.U16(anim->width);
            hash.U16(anim->height);
            hash.U16(static_cast<std::uint16_t>(anim->hotspot_x));
            hash.U16(static_cast<std::uint16_t>(anim->hotspot_y));
            hash.U32(anim->pixel_count);
            hash.U16(anim->unique_frames);
        }
    }
    return hash.state;
}

// Destroys entries whether referenced or not; use Shutdown when instances may still be alive.
void SpriteBank::FreeSprites() {
    sprites.clear();
    sprite_count = 0;
}

// Releasing a referenced entry leaves its slot null, so FreeSprites then destroys only the sprites
// nobody points at.
void SpriteBank::Shutdown() {
    for (std::unique_ptr<Sprite>& entry : sprites) {
        if (entry && entry->ref_count != 0) {
            foundation::LogPrint("Sprite bank shutdown found an active reference: %s", entry->name.c_str());
            // Instances still point at it: it stays alive until the process ends.
            static_cast<void>(entry.release());
        }
    }
    FreeSprites();
    if (modifiers) {
        // The global table must be cleared before the modifiers are destroyed, or it would point
        // at freed memory. A table installed by someone else is left in place.
        if (PaletteModifiers::Table() == modifiers.get()) {
            PaletteModifiers::SetTable(nullptr);
        }
        modifiers.reset();
    }
}

// Callers rely on this not returning: Lookup would otherwise recurse without end, and a load would
// build a sprite from a record that was not read.
void SpriteBankFatal(const std::string& text) {
    foundation::LogPrint("FatalError: sprite bank: %s", text.c_str());
    foundation::ExitNow(1);
}

}  // namespace tdm::render
