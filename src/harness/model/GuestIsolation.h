// The isolated guest run: one routine on one guest, the guest put back
// exactly as it was and the messages it posted captured, never delivered.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tdm::guest {
struct Guest;
class GuestSnapshot;
}  // namespace tdm::guest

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

// The guest's complete state taken once, for a caller that runs one
// isolated run after another on the guest and changes nothing of it in
// between: while this lives, the runs on the guest at the nesting level it
// was taken at keep this state instead of taking the guest's anew (each
// run leaves the guest as the state says, so the next run would take the
// same). Runs they nest, and runs on other guests, keep their own. Main
// thread.
class HeldGuestState {
public:
    explicit HeldGuestState(const guest::Guest& guest);
    ~HeldGuestState();
    HeldGuestState(const HeldGuestState&) = delete;
    HeldGuestState& operator=(const HeldGuestState&) = delete;

private:
    friend void RunGuestIsolated(guest::Guest&, const std::array<FieldOverride, 2>&,
                                 const std::function<void(guest::Guest&)>&,
                                 const std::function<void(guest::Guest&)>&, IsolatedKind);
    const guest::Guest* guest_;
    std::size_t depth_;
    std::unique_ptr<guest::GuestSnapshot> kept_;
    HeldGuestState* outer_;
};

}  // namespace tdm::test::model
