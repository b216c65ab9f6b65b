// The isolated guest run.
#include "harness/model/GuestIsolation.h"

#include <cstring>

#include "guest/Guest.h"
#include "guest/GuestSnapshot.h"
#include "harness/model/MessageCapture.h"

namespace tdm::test::model {

void RunGuestIsolated(guest::Guest& guest, const std::array<FieldOverride, 2>& overrides,
                      const std::function<void(guest::Guest&)>& presets,
                      const std::function<void(guest::Guest&)>& routine, IsolatedKind kind) {
    const guest::GuestSnapshot kept(guest);
    for (const FieldOverride& slot : overrides) {
        if (slot.address != nullptr) {
            std::memcpy(slot.address, &slot.value, sizeof slot.value);
        }
    }
    GuestMessageCapture& capture = Capture();
    capture.swallow = true;
    if (presets) {
        presets(guest);
    }
    if (kind == IsolatedKind::kLiveRoutine) {
        ResetCapture(&guest);
    }
    if (routine) {
        routine(guest);
    }
    if (kind == IsolatedKind::kLiveRoutine) {
        capture.current_guest = nullptr;
    }
    capture.swallow = false;
    kept.Restore(guest);
}

}  // namespace tdm::test::model
