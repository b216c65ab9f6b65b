// The staff's automatic-test drivers: long thoughts and attached sprites, and
// the snooty figures' life cycle.
#include <vector>

#include "content/StaffDefinition.h"
#include "foundation/Counter.h"
#include "object/SpriteBankServices.h"
#include "staff/Staff.h"
#include "staff/StaffClasses.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

foundation::Counter attached_fixture_counter(counters::kStaffAttachedFixture);

// The thought of `length` characters counting up from U+0100.
void FillCounting(Thought& thought, std::size_t length) {
    thought.fill(u'\0');
    for (std::size_t i = 0; i < length && i + 1 < thought.size(); ++i) {
        thought[i] = static_cast<char16_t>(0x0100 + i);
    }
}

// Releases the attached instance and, when asked, attaches a new one of the
// member's own sprite name.
void ReplaceAttached(Staff& staff, object::SpriteInstance*& attached, bool attach) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    if (attached != nullptr && bank != nullptr) {
        bank->ReleaseInstance(attached);
    }
    attached = nullptr;
    if (attach && bank != nullptr && staff.definition != nullptr) {
        attached = bank->NewInstance(staff.definition->sprite);
    }
    attached_fixture_counter.Bump();
}

}  // namespace

void Staff::AttachedFixtureDriver(std::int32_t argument) {
    const bool attach = (argument & 1) != 0;
    for (object::Base* object : CollectOnePerKind()) {
        Staff* staff = AsStaff(object);
        if (staff == nullptr) {
            continue;
        }
        staff->thoughts[0].fill(u'\0');
        FillCounting(staff->thoughts[1], 255);
        FillCounting(staff->thoughts[2], 17);
        if (auto* lifeguard = dynamic_cast<Lifeguard*>(staff); lifeguard != nullptr) {
            ReplaceAttached(*staff, lifeguard->attached, attach);
        } else if (auto* rep = dynamic_cast<Rep*>(staff); rep != nullptr) {
            ReplaceAttached(*staff, rep->attached, attach);
        }
    }
}

bool InstallStaffTestDrivers() {
    foundation::SetCounterDriver(counters::kStaffAttachedFixture, &Staff::AttachedFixtureDriver);
    foundation::SetCounterDriver(counters::kSnootyStaff, &SnootyStaff::LifecycleFixture);
    InstallStaffDrawingDrivers();
    return true;
}

}  // namespace tdm::staff
