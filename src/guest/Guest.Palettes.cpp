// The colour variants a new guest and what it carries are given when the
// object script sets the guest up. A guest sprite's palettes come in groups
// of ten (palette = 10 x group + shade); the renderer's palette modifiers
// take the group as palette / 10.
#include <cstdint>

#include "content/GuestDefinition.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestDrawingServices.h"
#include "guest/GuestScript.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

foundation::Counter randomise_counter(counters::kRandomisePallete);
foundation::Counter randomise_attached_counter(counters::kRandomiseAttachedPallete);

constexpr std::int32_t kFemale = 1;
constexpr std::int32_t kFemaleGroups = 4;
constexpr std::int32_t kFatGroups = 3;
constexpr std::int32_t kMaleGroups = 6;
constexpr std::int32_t kShades = 7;

// Plain functions that pass the call on to the members, because the palette call table holds
// function pointers that take the guest as an argument.
bool RandomiseCall(Guest& guest) { return guest.RandomisePallete(); }
bool RandomiseAttachedCall(Guest& guest) { return guest.RandomiseAttachedPallete(); }

}  // namespace

bool Guest::RandomisePallete() {
    randomise_counter.Bump();
    const auto* type = static_cast<const content::GuestDefinition*>(link0);
    // The sprite name matters only for a guest that is not female, since it decides the fat group
    // count below. Both pointers are dereferenced right after this check, so the code relies on
    // FatalInvariant not returning.
    if (sprite == nullptr || type == nullptr || (type->gender != kFemale && sprite->SpriteName().empty())) {
        foundation::FatalInvariant(counters::kRandomisePallete, "the guest has no sprite or definition");
    }
    const bool female = type->gender == kFemale;
    const bool fat = !female && foundation::EqualsIgnoringAsciiCase(sprite->SpriteName(), "FAT_BLOKE");
    const std::int32_t groups = female ? kFemaleGroups : (fat ? kFatGroups : kMaleGroups);
    const std::int32_t group = foundation::GameRand() % groups;
    // A non-zero colour fixes shade 1 and draws no second random number; otherwise the shade is 2
    // to 8. Group 3 with a remainder of 4 gives 10 x 3 + 6 = 36.
    const std::int32_t shade = type->colour != 0 ? 1 : 2 + foundation::GameRand() % kShades;
    std::int32_t palette = 10 * group + shade;
    const std::int32_t count = sprite->PaletteCount();
    // A sprite with fewer palettes gets its last one instead: 36 becomes 29 when there are 30.
    if (palette >= count) {
        palette = count - 1;
    }
    sprite->SetPalette(palette);
    return true;
}

bool Guest::RandomiseAttachedPallete() {
    randomise_attached_counter.Bump();
    if (attached == nullptr) {
        return true;
    }
    constexpr const char* kMissing = "the attached sprite has no name or palette";
    if (attached->SpriteName().empty()) {
        foundation::FatalInvariant(counters::kRandomiseAttachedPallete, kMissing);
    }
    const bool luggage = foundation::EqualsIgnoringAsciiCase(attached->SpriteName(), "LUGGAGE");
    if (luggage && sprite == nullptr) {
        foundation::FatalInvariant(counters::kRandomiseAttachedPallete, kMissing);
    }
    const std::int32_t count = attached->PaletteCount();
    // Luggage follows the guest's own palette, so that has to be set first. A guest in its last
    // palette gets luggage in the last one too, and no random number is drawn.
    if (luggage && sprite->Palette() == sprite->PaletteCount() - 1) {
        attached->SetPalette(count - 1);
        return true;
    }
    // The last luggage palette is kept for the match above, so with 5 palettes the draw gives 0 to
    // 3. Luggage with a single palette has no choice left and fails the check below.
    const std::int32_t choices = luggage ? count - 1 : count;
    const std::int32_t draw = foundation::GameRand();
    if (choices <= 0) {
        foundation::FatalInvariant(counters::kRandomiseAttachedPallete, kMissing);
    }
    attached->SetPalette(draw % choices);
    return true;
}

void InstallGuestPaletteCalls() {
    PaletteCalls().randomise_pallete = &RandomiseCall;
    PaletteCalls().randomise_attached_pallete = &RandomiseAttachedCall;
}

}  // namespace tdm::guest
