// The driver of "ui.sprite-bank": the sweep's cursor on a bank of twelve
// empty entries, then two private loads of the sprite directory (RGB565 and
// RGB555) whose every entry gets two instances checked for their creation
// state, reference counts and undecoded frames, the first small and the
// first large animation decoded through both instances (a cache pair), the
// "dummy" fallback, and digests that must differ between the formats. Every
// check that fails ends the process through SpriteBankFatal.
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::render {
namespace {

struct BankTally {
    std::uint32_t sprites = 0;
    std::uint32_t anims = 0;
    std::uint32_t instances = 0;
    std::uint32_t cache_pairs = 0;
    std::uint32_t assertions = 0;

    void Check(bool ok) {
        if (!ok) {
            SpriteBankFatal("driver assertion failed");
        }
        ++assertions;
    }
};

// Folds ASCII capitals only, as the bank's own name comparison does, to give a spelling that must
// still find the same entry.
std::string Lowered(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

// Looks at both kinds of pixel buffer, because a whole decode fills `pixels` and a decode by
// direction fills `direction_pixels`.
bool NothingDecoded(const Sprite& entry) {
    for (const std::unique_ptr<SpriteAnim>& anim : entry.anims) {
        if (anim->decoded || !anim->frame_map.empty() || !anim->pixels.empty()) {
            return false;
        }
        for (const std::vector<std::uint8_t>& buffer : anim->direction_pixels) {
            if (!buffer.empty()) {
                return false;
            }
        }
    }
    return true;
}

// The first slice visits entries 0 to 9 and leaves the cursor at 10. The second visits 10 and 11,
// reaches the count of 12 and wraps to 0. The cursor belongs to the shared game context, so its
// value is put back afterwards.
void CheckCursor(BankTally& tally) {
    SpriteBank bank;
    for (int i = 0; i < 12; ++i) {
        bank.sprites.push_back(std::make_unique<Sprite>());
    }
    bank.sprite_count = 12;
    std::int32_t& cursor = game::GameContext::Get().spriteSweepIndex;
    const std::int32_t saved = cursor;
    cursor = 0;
    bank.UpdateSlice(0.0f, cursor);
    tally.Check(cursor == 10);
    bank.UpdateSlice(0.0f, cursor);
    tally.Check(cursor == 0);
    cursor = saved;
    // Empties the bank so that its destructor finds nothing to shut down.
    bank.FreeSprites();
}

// Expects an entry with no references and no decoded frames. The two flags carry over between
// entries, so that a pass decodes at most one small and one large animation, however many sprites
// there are.
void CheckEntry(SpriteBank& bank, Sprite& entry, bool& small_seen, bool& large_seen, BankTally& tally) {
    SpriteInstance* first = bank.NewInstanceTag0(entry.name);
    const std::string lowered = Lowered(entry.name);
    SpriteInstance* second = bank.NewInstance(lowered);
    tally.instances += 2;
    tally.Check(first != second);
    // Each instance must own its name; sharing storage would tie one instance's name to the life
    // of the other.
    tally.Check(first->name.data() != second->name.data());
    tally.Check(first->sprite == &entry && second->sprite == &entry);
    tally.Check(second->name == lowered);
    tally.Check(entry.ref_count == 2);
    tally.Check(first->frame_rate == 18 && first->frame == 0 && first->direction == 0);
    tally.Check(NothingDecoded(entry));

    SpriteAnim* anim = entry.anims.empty() ? nullptr : entry.anims.front().get();
    bool pair = false;
    if (anim != nullptr) {
        // An animation that is not contiguous has a pixel count of 0 and so counts as small
        // whatever its size. That agrees with the later check, since such an animation decodes
        // whole.
        const bool small = anim->pixel_count < kDirectionalPixelCount;
        // Read the flag before the next line sets it, or no pair would ever be chosen.
        pair = small ? !small_seen : !large_seen;
        (small ? small_seen : large_seen) = true;
        if (pair) {
            // The first call decodes and the second must find those frames. Equal pointers show
            // that both instances draw from the one animation of the shared sprite.
            const std::uint8_t* a = first->FramePixels(0, 0).data();
            const std::uint8_t* b = second->FramePixels(0, 0).data();
            tally.Check(a != nullptr && a == b);
            tally.Check(anim->decoded && anim->whole == small);
        }
    }
    bank.ReleaseInstance(first);
    tally.Check(entry.ref_count == 1);
    bank.ReleaseInstance(second);
    tally.Check(entry.ref_count == 0);
    if (pair) {
        // Dropping the last reference does not drop the decoded frames; only ReleaseFrames does,
        // here called directly in place of the idle sweep.
        tally.Check(anim->decoded);
        bank.ReleaseInstance(bank.NewInstance(entry.name));
        ++tally.instances;
        SpriteAnim::ReleaseFrames(*anim);
        tally.Check(!anim->decoded);
        ++tally.cache_pairs;
    }
}

std::uint32_t CheckPass(BankTally& tally) {
    SpriteBank bank;
    tally.Check(bank.LoadFromDirectory(false) == 0 && bank.sprite_count > 0);
    // Taken before any instance exists, because the digest includes the reference counts.
    const std::uint32_t digest = bank.Digest();
    bool small_seen = false;
    bool large_seen = false;
    for (const std::unique_ptr<Sprite>& entry : bank.sprites) {
        ++tally.sprites;
        tally.anims += static_cast<std::uint32_t>(entry->anims.size());
        CheckEntry(bank, *entry, small_seen, large_seen, tally);
    }
    const Sprite* dummy = bank.FindSprite("dummy");
    for (const std::string_view name : {std::string_view("__missing_sprite__"), std::string_view(""),
                                        std::string_view("DuMmY")}) {
        SpriteInstance* instance = bank.NewInstance(name);
        ++tally.instances;
        // "DuMmY" matches the entry directly, so its instance keeps the requested spelling. A name
        // that matches nothing is looked up again as "dummy", and the instance carries that name
        // instead.
        const std::string_view expected = name == "DuMmY" ? name : std::string_view("dummy");
        tally.Check(dummy != nullptr && instance->sprite == dummy && dummy->ref_count == 1 &&
                    instance->name == expected);
        bank.ReleaseInstance(instance);
    }
    SpriteBank again;
    again.LoadFromDirectory(false);
    tally.Check(again.sprite_count == bank.sprite_count);
    // No instance is left on either bank, so the entries can be freed without Shutdown's reference
    // check.
    again.FreeSprites();
    bank.FreeSprites();
    return digest;
}

}  // namespace

// The stride is ignored; every entry is visited. Each pass loads its banks after the format flag
// is set, because loading is when the flag is read. The digests can differ because they cover the
// palette colours. The flag is restored at the end only, which is enough since a failed check
// never returns.
void SpriteBankDrive(std::int32_t) {
    BankTally tally;
    CheckCursor(tally);
    std::uint32_t& is555 = game::GameContext::Get().pixelFormat.is555;
    const std::uint32_t saved = is555;
    is555 = 0;
    const std::uint32_t digest565 = CheckPass(tally);
    is555 = 1;
    const std::uint32_t digest555 = CheckPass(tally);
    tally.Check(digest565 != digest555);
    is555 = saved;
    foundation::LogPrint("autotest: sprite-bank-drive sprites=%u anims=%u instances=%u cache-pairs=%u assertions=%u",
                         tally.sprites, tally.anims, tally.instances, tally.cache_pairs, tally.assertions);
}

}  // namespace tdm::render
