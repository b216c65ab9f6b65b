// The isolated guest run.
#include "harness/model/GuestIsolation.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "guest/Guest.h"
#include "guest/GuestSnapshot.h"
#include "harness/model/MessageCapture.h"

namespace tdm::test::model {

namespace {

// The kept states of the runs under way, one per nesting level (a routine
// may run another isolated run), kept from run to run so that taking a
// guest's state allocates nothing.
struct KeptStates {
    std::vector<std::unique_ptr<guest::GuestSnapshot>> kept;
    std::size_t depth = 0;
};

KeptStates& States() {
    static KeptStates states;
    return states;
}

HeldGuestState*& Held() {
    static HeldGuestState* held = nullptr;
    return held;
}

// One run's kept state, taken into the storage of its nesting level, or the
// held state given; a state taken lets go of its route when the run ends
// (however it ends), so that no kept state holds a route alive past its run
// or the world.
class KeptState {
public:
    KeptState(const guest::Guest& guest, guest::GuestSnapshot* held) : states_(States()) {
        if (states_.depth == states_.kept.size()) {
            states_.kept.emplace_back();
        }
        std::unique_ptr<guest::GuestSnapshot>& level = states_.kept[states_.depth++];
        if (held != nullptr) {
            snapshot_ = held;
            return;
        }
        if (level == nullptr) {
            level = std::make_unique<guest::GuestSnapshot>(guest);
        } else {
            level->Retake(guest);
        }
        snapshot_ = level.get();
        taken_ = true;
    }
    ~KeptState() {
        if (taken_) {
            snapshot_->DropRoute();
        }
        --states_.depth;
    }
    KeptState(const KeptState&) = delete;
    KeptState& operator=(const KeptState&) = delete;

    const guest::GuestSnapshot& operator*() const { return *snapshot_; }

private:
    KeptStates& states_;
    guest::GuestSnapshot* snapshot_ = nullptr;
    bool taken_ = false;
};

}  // namespace

void RunGuestIsolated(guest::Guest& guest, const std::array<FieldOverride, 2>& overrides,
                      const std::function<void(guest::Guest&)>& presets,
                      const std::function<void(guest::Guest&)>& routine, IsolatedKind kind) {
    HeldGuestState* held = Held();
    const bool from_held = held != nullptr && held->guest_ == &guest && held->depth_ == States().depth;
    const KeptState kept(guest, from_held ? held->kept_.get() : nullptr);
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
    (*kept).Restore(guest);
}

HeldGuestState::HeldGuestState(const guest::Guest& guest)
    : guest_(&guest),
      depth_(States().depth),
      kept_(std::make_unique<guest::GuestSnapshot>(guest)),
      outer_(Held()) {
    Held() = this;
}

HeldGuestState::~HeldGuestState() {
    Held() = outer_;
}

}  // namespace tdm::test::model
