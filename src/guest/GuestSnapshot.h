// A complete copy of one guest's state, to put the guest back exactly as it
// was after a routine ran on it (the harness's isolated runs).
//
// A guest cannot be copied as an object: its Base owns sprite
// instances and is registered in the grid, and its mover owns its route. The
// snapshot therefore keeps every field by value, a copy of the route holder
// (sharing the route) and the animation state of each owned sprite
// instance; Restore writes the fields back, puts the kept animation states
// into the guest's own instances (which stay owned by the guest) and moves
// the guest through the grid to its kept position so that the cells' object
// lists stay right. Main thread.
#pragma once

#include <memory>

namespace tdm::guest {

struct Guest;
struct GuestSnapshotFields;

class GuestSnapshot {
public:
    // Takes the guest's state now.
    explicit GuestSnapshot(const Guest& guest);
    ~GuestSnapshot();
    GuestSnapshot(const GuestSnapshot& other);
    GuestSnapshot& operator=(const GuestSnapshot& other);

    // Takes the guest's state now in place of the kept one, reusing the
    // snapshot's storage (the harness takes thousands of states a run).
    void Retake(const Guest& guest);

    // Writes the kept state back over the guest (the same guest, or one of
    // the same kind whose owned sprite instances then take the kept states).
    void Restore(Guest& guest) const;

    // Lets go of the kept route, so that a snapshot kept for reuse holds no
    // route past the run (nor past the world); Restore then puts back no route.
    void DropRoute();

    // Every kept field, the route holder and the sprite states equal.
    friend bool operator==(const GuestSnapshot& a, const GuestSnapshot& b);

private:
    std::unique_ptr<GuestSnapshotFields> fields_;
};

}  // namespace tdm::guest
