// What the working kinds' own source files share: the frame counters of
// each kind (registered once, in StaffKindFrame.cpp) and the small steps
// their message handling repeats.
#pragma once

#include <cstdint>

#include "foundation/Counter.h"
#include "staff/StaffCounters.h"

namespace tdm::object {
struct Base;
}
namespace tdm::world {
class CleaningManager;
class RepairManager;
}  // namespace tdm::world

namespace tdm::staff {
struct Staff;
}

namespace tdm::staff::detail {

struct FrameCounters {
    explicit FrameCounters(const counters::KindCounters& labels)
        : on_enter_state(labels.on_enter_state),
          update(labels.update),
          receive_message(labels.receive_message),
          sack(labels.sack),
          update_feedback(labels.update_feedback),
          get_feedback_text(labels.get_feedback_text),
          direct_to_object(labels.direct_to_object) {}

    foundation::Counter on_enter_state;
    foundation::Counter update;
    foundation::Counter receive_message;
    foundation::Counter sack;
    foundation::Counter update_feedback;
    foundation::Counter get_feedback_text;
    foundation::Counter direct_to_object;
};

extern FrameCounters cleaner_frame;
extern FrameCounters lifeguard_frame;
extern FrameCounters mechanic_frame;
extern FrameCounters rep_frame;
extern FrameCounters security_frame;

// "objects.staff-actions": the job abandonments (and the scripts' actions).
foundation::Counter& StaffActionsCounter();

// Posts {type, data, extra} from the member to itself (or to `receiver`)
// through the message handler; nothing without one.
void PostToSelf(const Staff& staff, std::int32_t type, std::int32_t data = 0, std::int32_t extra = 0);
void PostTo(const Staff& staff, std::int32_t receiver, std::int32_t type, std::int32_t data);
// The state becomes 76 and its entry runs, without the old state's exit.
void Leave(Staff& staff);
// The staff-message word of a class id (0 without a feedback manager).
std::uint32_t StaffMessageWord(std::int32_t class_id);
// The live object of the id, or null.
object::Base* FindObject(std::int32_t id);
// The world's cleaning and repair managers, or null.
world::CleaningManager* WorldCleaning();
world::RepairManager* WorldRepair();
// Stops a kind's icon flashing (value 0) when a GUI manager exists.
void StopIcon(const char* icon);

}  // namespace tdm::staff::detail
