// The isolated guest run: one routine on one guest, the guest put back
// exactly as it was and the messages it posted captured, never delivered.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace tdm::guest {
struct Guest;
}

namespace tdm::test::model {

// A 32-bit field of the guest to set before the run (address null: empty).
struct FieldOverride {
    void* address = nullptr;
    std::uint32_t value = 0;
};

// How the routine is reached: a live routine is run with the guest observed
// by the capture; a checking wrapper observes for itself.
enum class IsolatedKind { kLiveRoutine, kWrapper };

// Keeps the guest's complete state, stores the overrides, swallows the
// posted messages, applies `presets` (may be empty), runs `routine` and
// writes the kept state back over the guest. Changes the presets made
// outside the guest are the caller's to undo.
void RunGuestIsolated(guest::Guest& guest, const std::array<FieldOverride, 2>& overrides,
                      const std::function<void(guest::Guest&)>& presets,
                      const std::function<void(guest::Guest&)>& routine, IsolatedKind kind);

}  // namespace tdm::test::model
