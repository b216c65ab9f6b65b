// The headless s1 world from seed 1 with one member of each staff type made
// by creation messages: every member's record, display name and sprite, the
// hired counts, the browser switches, the sprites asked for and the
// messages held for the members, then the same after they are all gone,
// equal tests/golden/staff_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/TextConversion.h"
#include "object/Manager.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/support/WorldDump.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;
using world::testing::Real;

// Pairs a class with a definition key, since one class can have several definitions with their own
// sprites and fields.
struct Hiring {
    std::uint8_t class_id;
    const char* key;
};

// The order fixes the ids, positions and homes in the golden text, so moving or inserting an entry
// changes lines well beyond its own. Four classes appear twice to cover a second definition.
constexpr Hiring kHirings[] = {
    {kBuilderClass, "builder"},       {kCleanerClass, "cleaner"},   {kLifeguardClass, "lifeguard"},
    {kLifeguardClass, "lifeguard_f"}, {kMechanicClass, "mechanic"}, {kRepClass, "rep"},
    {kRepClass, "rep_f"},             {kSecurityGuardClass, "security"}, {kServiceStaffClass, "barman"},
    {kServiceStaffClass, "dj"},       {kSnootyStaffClass, "snooty"}, {kSnootyStaffClass, "Waiter"},
};

// The fields a kind adds, as one text.
std::string KindFields(const Staff& staff) {
    // The casts are tried in turn and the first match writes its text. A new kind needs its own
    // branch, or it falls through to the last one and is printed as snooty.
    std::ostringstream out;
    if (const auto* b = dynamic_cast<const Builder*>(&staff)) {
        out << "builder number " << b->number << " home_point " << Real(b->home_point.x) << " "
            << Real(b->home_point.y) << " " << Real(b->home_point.z) << " last_task " << Real(b->last_task_time)
            << " last_start " << b->last_start_time << " feedback " << b->feedback_status << " "
            << b->required_feedback;
    } else if (const auto* c = dynamic_cast<const Cleaner*>(&staff)) {
        // Three flags are written as digits without a space, so 101 means toilets and bins but no
        // litter. The braces turn each into an int first.
        out << "cleaner clean " << int{c->clean_toilets} << int{c->clean_litter} << int{c->clean_bins}
            << " last_task " << Real(c->last_task_time) << " feedback " << c->feedback_status << " "
            << c->required_feedback;
    } else if (const auto* l = dynamic_cast<const Lifeguard*>(&staff)) {
        out << "lifeguard feedback " << l->feedback_status << " " << l->required_feedback << " attached "
            << (l->attached != nullptr);
    } else if (const auto* m = dynamic_cast<const Mechanic*>(&staff)) {
        out << "mechanic jobs " << m->jobs << " last_task " << Real(m->last_task_time) << " feedback "
            << m->feedback_status << " " << m->required_feedback;
    } else if (const auto* r = dynamic_cast<const Rep*>(&staff)) {
        out << "rep talk " << r->min_talk_time << " " << r->max_talk_time << " time_with_guests "
            << Real(r->time_with_guests) << " feedback " << r->feedback_status << " " << r->required_feedback;
    } else if (const auto* s = dynamic_cast<const SecurityGuard*>(&staff)) {
        out << "security offender " << s->offender << " tolerance " << Real(s->tolerance) << " "
            << s->tolerance_level << " fines " << Real(s->minor_fine_amount) << " " << Real(s->serious_fine_amount)
            << " feedback " << s->feedback_status << " " << s->required_feedback;
    } else if (const auto* v = dynamic_cast<const ServiceStaff*>(&staff)) {
        out << "service action " << v->action_state;
    } else {
        out << "snooty";
    }
    return out.str();
}

std::string MemberLine(const Staff& staff) {
    // The headless world's sprites are all fakes, which makes the cast valid. The pointer can be
    // null, and the line then prints a dash and -1 in place of the sprite's values.
    const auto* sprite = static_cast<const object::fakes::FakeSpriteInstance*>(staff.sprite);
    std::ostringstream out;
    // The type is an eight-bit number, which a stream would print as a character, so it is widened
    // to int first. Floats go through Real, and the name is turned into UTF-8 so that the golden
    // file stays plain text.
    out << "member " << staff.id << " class " << int{staff.type} << " key " << staff.name << " state "
        << staff.state << " at " << Real(staff.pos.x) << " " << Real(staff.pos.y) << " " << Real(staff.pos.z)
        << " home " << staff.home << " | wage " << staff.wage << " happiness " << Real(staff.happiness)
        << " target " << Real(staff.target_happiness) << " rate " << Real(staff.happiness_rate) << " expectation "
        << Real(staff.salary_expectation) << " growth " << Real(staff.expectation_growth) << " scale "
        << Real(staff.scale) << " hours " << staff.start_time << "-" << staff.end_time << " hired_on "
        << staff.hired_on << " goto " << staff.goto_object << " limits " << Real(staff.max_force) << " "
        << Real(staff.max_velocity) << " | name \"" << foundation::WideToUtf8(staff.display_name) << "\" sprite "
        << (sprite != nullptr ? sprite->name : "-") << " keyline " << (sprite != nullptr ? int{sprite->keyline} : -1)
        << " animation " << (sprite != nullptr ? sprite->current : -1) << " | " << KindFields(staff) << "\n";
    return out.str();
}

// Used twice, once with all members hired and once after they are gone, so the golden text shows
// that the counts and browser switches follow both ways.
std::string CountsLine(const StaffWorld& staff_world) {
    std::ostringstream out;
    out << "hired";
    for (const std::int32_t count : game::GameContext::Get().hiredStaffCount) {
        out << " " << count;
    }
    out << " | browsers";
    for (const auto& [kind, list] : staff_world.gui.switches) {
        out << " " << kind << ":" << list;
    }
    out << "\n";
    return out.str();
}

TEST(StaffGoldenTest, OneOfEachStaffTypeInTheFirstScenario) {
    StaffWorld staff_world("s1", 1);
    world::World& world = staff_world.world();
    // The world has asked for sprites of its own by now. Remembering the count keeps them out of
    // the list printed below.
    const std::size_t sprites_before = staff_world.sprites.created.size();
    std::string dump = "day " + std::to_string(world.clock.game_day) + " hour " + Real(world.clock.day_time) + "\n";
    std::vector<std::int32_t> ids;
    std::int32_t n = 0;
    for (const Hiring& hiring : kHirings) {
        // Each member gets its own place, home number and last argument, so values swapped between
        // two members would show. The third one, with n = 2, stands at 1128, 1564 with home 102
        // and last argument 2.
        const float x = 1000.0f + 64.0f * static_cast<float>(n);
        const float y = 1500.0f + 32.0f * static_cast<float>(n);
        const Staff* staff = staff_world.Hire(hiring.class_id, hiring.key, x, y, 0.0f, 100 + n, n % 3);
        ASSERT_NE(staff, nullptr) << hiring.key;
        ids.push_back(staff->id);
        ++n;
    }
    // Printed after all the hirings, so a change that a later hire makes to an earlier member is
    // in the text too.
    for (const std::int32_t id : ids) {
        dump += MemberLine(*AsStaff(staff_world.objects().FindById(id)));
    }
    dump += CountsLine(staff_world);
    dump += "sprites";
    for (std::size_t i = sprites_before; i < staff_world.sprites.created.size(); ++i) {
        dump += " " + staff_world.sprites.created[i];
    }
    dump += "\nheld";
    // Read before the members are destroyed, while the list still holds what the hirings sent.
    // Each entry reads receiver:type/data.
    for (const testing::HeldMessage& held : testing::HeldMessages()) {
        dump += " " + std::to_string(held.message.receiver) + ":" + std::to_string(held.message.type) + "/" +
                std::to_string(held.message.data);
    }
    dump += "\n";
    // Destroying the members drives the second half of the dump: counts, switches, roll and
    // released sprites.
    for (const std::int32_t id : ids) {
        staff_world.objects().DestroyObject(id);
    }
    dump += "after " + CountsLine(staff_world) + "builders off the roll";
    for (const std::int32_t id : staff_world.roll.removed) {
        dump += " " + std::to_string(id);
    }
    dump += " | sprites released " + std::to_string(staff_world.sprites.released) + "\n";

    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/staff_s1.txt";
    // The file is written before it is read back, so an updating run compares the dump with itself
    // and passes; the change then has to be judged from the file's difference.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    // The whole text is compared at once, so a single changed field fails the test.
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::staff
