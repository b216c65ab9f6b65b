// The staff and object commands: list, direct, sack and query staff
// members, set building variables, demolish a member's target and select
// objects as a click would.
#include <array>
#include <string>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingQueue.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "harness/world/ArgumentReaders.h"
#include "harness/world/WorldCommand.h"
#include "harness/world/WorldCommands_internal.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "staff/Staff.h"
#include "staff/StaffKinds.h"
#include "world/World.h"

namespace tdm::test::world_commands {

namespace {

// Compared with each member's state in StaffList to fill the leaving count.
constexpr std::uint32_t kLeavingState = 76;
// Large but positive on purpose: StaffDirectObject refuses negative targets, so this value passes
// that test and reaches DirectToObject, where -1 would be stopped.
constexpr std::int32_t kNoObjectTarget = 2147483632;
// Counted in char16_t units, not bytes. The copy loop in StaffGettext reads at most one unit
// fewer, 511, leaving the last for a terminator.
constexpr std::size_t kTextChars = 512;

// The cast is unchecked, so the caller must know that the object is a staff member. The callers
// here meet this by passing objects that came from StaffOfClass.
staff::Staff& AsStaff(object::Base* object) { return *static_cast<staff::Staff*>(object); }

// The member of the class chosen by the optional id argument at `index`:
// the last member, or the last whose id equals it. Null when none; `fits`
// false when the id does not read.
object::Base* MemberById(const std::string& class_name, const Args& args, std::size_t index, bool& fits) {
    // fits separates two kinds of null result. An unreadable id sets it to false and callers
    // reject the arguments; an unknown class or absent member leaves it true and callers log a
    // FAILED line.
    fits = true;
    std::int32_t id = 0;
    if (args.size() > index && !ParseIntToken(args[index], id)) {
        fits = false;
        return nullptr;
    }
    const StaffClassRow* row = FindStaffClass(class_name, false);
    if (row == nullptr) {
        return nullptr;
    }
    object::Base* chosen = nullptr;
    for (object::Base* member : StaffOfClass(*row)) {
        // There is no break, so a later match replaces an earlier one. With members 5, 9 and 12,
        // no id argument gives 12 and the argument 9 gives 9. The size test comes first so that
        // the placeholder id 0 is not matched when no argument was given.
        if (args.size() <= index || member->id == id) {
            chosen = member;
        }
    }
    return chosen;
}

// Gives -1 when the class has no object, which StaffDirectObject then refuses as a negative
// target.
std::int32_t FirstIdOfClass(std::uint8_t class_id) {
    const object::Base* object = FirstOfClass(class_id);
    return object != nullptr ? object->id : -1;
}

bool HasQueue(const building::Building& building) { return building.queue != nullptr; }
bool HasEvents(const building::Building& building) { return building.events != nullptr; }

}  // namespace

// Returns false just when the argument count or the home number does not fit. An unknown class is
// logged as FAILED and still returns true, since the command was understood; the other commands
// here follow the same split.
bool StaffList(const Args& args) {
    std::int32_t home = -1;
    // The count is tested before args[1] is read, so the parse runs only when a second argument
    // exists.
    if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseIntToken(args[1], home))) {
        return false;
    }
    const StaffClassRow* row = FindStaffClass(args[0], false);
    if (row == nullptr) {
        foundation::LogPrint("autotest: FAILED staff-list no such class %s", args[0].c_str());
        return true;
    }
    const std::string name(row->name);
    const std::vector<object::Base*> members = StaffOfClass(*row);
    std::int32_t homed = 0;
    std::int32_t leaving = 0;
    for (object::Base* member : members) {
        const staff::Staff& one = AsStaff(member);
        foundation::LogPrint("autotest: staff-member class=%s id=%u home=%d state=%u", name.c_str(),
                             static_cast<unsigned>(one.id), one.home, one.state);
        // The conditional covers the whole && chain. With homes 3, 3 and -1, the argument 3 gives
        // homed=2, while no argument or a negative one gives homed=0, so members whose home is -1
        // are not counted by accident.
        homed += args.size() == 2 && home >= 0 && one.home == home ? 1 : 0;
        leaving += one.state == kLeavingState ? 1 : 0;
    }
    foundation::LogPrint("autotest: staff-list class=%s count=%u homed=%d leaving=%d", name.c_str(),
                         static_cast<unsigned>(members.size()), homed, leaving);
    return true;
}

// Works in two passes: it first collects the members in the wanted state, then sends each to a
// point. With two arguments the points are random, with four they are the given x and y.
bool StaffDirect(const Args& args) {
    std::int32_t state = 0;
    // Three arguments are refused because a point needs both coordinates.
    if ((args.size() != 2 && args.size() != 4) || !ParseIntToken(args[1], state)) {
        return false;
    }
    const StaffClassRow* row = FindStaffClass(args[0], false);
    if (row == nullptr) {
        foundation::LogPrint("autotest: FAILED staff-direct no such class %s", args[0].c_str());
        return true;
    }
    float x = 0.0f;
    float y = 0.0f;
    // An unreadable coordinate is logged and returns true, unlike an unreadable state, which
    // returns false above. Both are parsed before any member moves.
    if (args.size() == 4 && (!ParseFloatToken(args[2], x) || !ParseFloatToken(args[3], y))) {
        foundation::LogPrint("autotest: FAILED staff-direct invalid arguments");
        return true;
    }
    // Picking everyone before directing anyone means that a state changed by DirectToPoint cannot
    // alter who is chosen or the count logged at the end.
    std::vector<object::Base*> chosen;
    for (object::Base* member : StaffOfClass(*row)) {
        if (member->state == static_cast<std::uint32_t>(state)) {
            chosen.push_back(member);
        }
    }
    for (object::Base* member : chosen) {
        if (args.size() == 4) {
            (void)AsStaff(member).DirectToPoint(x, y);
        } else {
            // Drawn inside the loop, so each member gets its own draw instead of all sharing one
            // destination.
            const object::WorldPoint point = world::World::RandomWalkPoint();
            (void)AsStaff(member).DirectToPoint(point.x, point.y);
        }
    }
    const std::string name(row->name);
    // directed is the number of members picked by state. The result of DirectToPoint is discarded,
    // so the figure does not tell how many accepted the order.
    foundation::LogPrint("autotest: staff-direct class=%s state=%d directed=%d", name.c_str(), state,
                         static_cast<int>(chosen.size()));
    return true;
}

// Turns the target word into an object id, then sends the first member of the class there. Log
// lines before and after the order let a reader compare the target with the outcome.
bool StaffDirectObject(const Args& args) {
    if (args.size() != 2) {
        return false;
    }
    const StaffClassRow* row = FindStaffClass(args[0], false);
    if (row == nullptr) {
        foundation::LogPrint("autotest: FAILED staff-direct-object no such class %s", args[0].c_str());
        return true;
    }
    // The fixed words are tried first and anything else must read as an integer id, so a word that
    // is neither ends in the invalid target line.
    const std::string& word = args[1];
    std::int32_t target = 0;
    if (word == "none") {
        target = kNoObjectTarget;
    } else if (word == "last") {
        target = LastBuildingId();
    } else if (word == "guest") {
        target = FirstIdOfClass(kGuestClass);
    } else if (word == "building") {
        target = FirstIdOfClass(kBuildingClass);
    } else if (word == "scenery") {
        target = FirstIdOfClass(kSceneryClass);
    } else if (!ParseIntToken(word, target)) {
        foundation::LogPrint("autotest: FAILED staff-direct-object invalid target %s", word.c_str());
        return true;
    }
    const std::vector<object::Base*>& members = StaffOfClass(*row);
    // One test covers an empty class, a word that found no object and a negative id typed by hand.
    // It must come before members.front(), which needs a non-empty vector.
    if (members.empty() || target < 0) {
        foundation::LogPrint("autotest: FAILED staff-direct-object no member of %s or no target %s", args[0].c_str(),
                             word.c_str());
        return true;
    }
    staff::Staff& first = AsStaff(members.front());
    // This lookup serves the log line alone. A missing object is reported as object=0 state=-1 and
    // the order is still given, so an id without an object can be tried as a target.
    const object::Base* object = game::GetObjectManager()->FindById(target);
    const std::string name(row->name);
    foundation::LogPrint("autotest: staff-direct-object class=%s target=%d object=%d state=%d", name.c_str(), target,
                         object != nullptr ? 1 : 0, object != nullptr ? static_cast<int>(object->state) : -1);
    (void)first.DirectToObject(target);
    // Read after DirectToObject, so it shows the flag as that call left it.
    foundation::LogPrint("autotest: staff-direct-object class=%s cantdojob=%d", name.c_str(),
                         static_cast<int>(first.cant_do_job));
    return true;
}

// Finds what a member in the given state is heading for and demolishes that object, by a different
// route for buildings and for scenery. When nothing qualifies, the summary line still appears with
// the defaults of -1 and 0.
bool StaffDemolishTarget(const Args& args) {
    std::int32_t state = 0;
    if (args.size() != 2 || !ParseIntToken(args[1], state)) {
        return false;
    }
    const StaffClassRow* row = FindStaffClass(args[0], false);
    if (row == nullptr) {
        foundation::LogPrint("autotest: FAILED staff-demolish-target no such class %s", args[0].c_str());
        return true;
    }
    std::int32_t target = -1;
    for (object::Base* member : StaffOfClass(*row)) {
        // The first member that is in the state and has a non-negative goto_object decides the
        // target. Members in the state without a target are passed over, not treated as the
        // answer.
        if (member->state == static_cast<std::uint32_t>(state) && AsStaff(member).goto_object >= 0) {
            target = AsStaff(member).goto_object;
            break;
        }
    }
    std::int32_t type = -1;
    std::int32_t demolished = 0;
    // The id is resolved again through the manager because the member holds a number, not a
    // pointer, and the object may be gone. In that case type stays -1.
    object::Base* object = target >= 0 ? game::GetObjectManager()->FindById(target) : nullptr;
    if (object != nullptr) {
        type = object->type;
        if (object->type == kBuildingClass) {
            // Reuses the building command, which takes its arguments as text, hence to_string. The
            // demolished figure is that command's return value.
            demolished = RunBuildingCommand("building-demolish", {std::to_string(target)}) ? 1 : 0;
        } else if (object->type == kSceneryClass) {
            // Scenery is changed by a posted message. Here demolished=1 records that the message
            // was posted, not that the scenery has already changed.
            object::Message change;
            change.sender = object::kUnpausableSender;
            change.receiver = target;
            change.type = object::kChangeState;
            change.data = 3;
            TheWorld().messages()->Post(change);
            demolished = 1;
        }
    }
    const std::string name(row->name);
    foundation::LogPrint("autotest: staff-demolish-target class=%s state=%d target=%d type=%d demolished=%d",
                         name.c_str(), state, target, type, demolished);
    return true;
}

bool StaffSack(const Args& args) {
    if (args.empty() || args.size() > 2) {
        return false;
    }
    bool fits = true;
    object::Base* member = MemberById(args[0], args, 1, fits);
    if (!fits) {
        return false;
    }
    if (member == nullptr) {
        foundation::LogPrint("autotest: FAILED staff-sack %s: no such member", args[0].c_str());
        return true;
    }
    AsStaff(member).Sack();
    // The id and state are read after Sack, so the line shows the state Sack left behind. This
    // depends on the object still existing when Sack returns.
    foundation::LogPrint("autotest: staff-sack %s id=%u state=%d", args[0].c_str(), static_cast<unsigned>(member->id),
                         static_cast<int>(member->state));
    return true;
}

// Arguments are class, variable, value and an optional member id, which is why MemberById looks at
// index 3.
bool StaffSetvar(const Args& args) {
    if (args.size() != 3 && args.size() != 4) {
        return false;
    }
    bool fits = true;
    object::Base* member = MemberById(args[0], args, 3, fits);
    if (!fits) {
        return false;
    }
    // The value is carried as a 32-bit word and handed to SetVariable by address. It is logged in
    // hex to show the bits: 10 appears as 0x0000000a and -1 as 0xffffffff.
    std::optional<std::int32_t> word = SetvarWord(args[2]);
    if (member == nullptr || !word) {
        foundation::LogPrint("autotest: FAILED staff-setvar %s: no such member or bad value", args[0].c_str());
        return true;
    }
    std::int32_t value = *word;
    member->SetVariable(args[1].c_str(), &value);
    foundation::LogPrint("autotest: staff-setvar %s id=%u %s=0x%08x", args[0].c_str(),
                         static_cast<unsigned>(member->id), args[1].c_str(), static_cast<unsigned>(value));
    return true;
}

bool StaffGettext(const Args& args) {
    if (args.size() != 2 && args.size() != 3) {
        return false;
    }
    bool fits = true;
    object::Base* member = MemberById(args[0], args, 2, fits);
    if (!fits) {
        return false;
    }
    if (member == nullptr) {
        foundation::LogPrint("autotest: FAILED staff-gettext %s: no such member", args[0].c_str());
        return true;
    }
    // Zero-filled, so if GetVariableText writes nothing the loop below sees a terminator at once
    // and the text is empty.
    std::array<char16_t, kTextChars> wide{};
    member->GetVariableText(args[1].c_str(), wide.data());
    std::string text;
    // Stops at the first zero unit or after 511 units, whichever comes first, so the read stays
    // inside the array even without a terminator.
    for (std::size_t i = 0; i + 1 < wide.size() && wide[i] != 0; ++i) {
        // Units of 128 and above become a question mark to keep the log line ASCII: unit 65 gives
        // A, unit 233 gives a question mark. A surrogate pair gives two.
        text += wide[i] < 128 ? static_cast<char>(wide[i]) : '?';
    }
    foundation::LogPrint("autotest: staff-gettext %s id=%u %s=\"%s\"", args[0].c_str(),
                         static_cast<unsigned>(member->id), args[1].c_str(), text.c_str());
    return true;
}

// Arguments are variable, value and an optional selector: an id, or one of the words queue, events
// and beer. Without a selector the building is the one named by LastBuildingId.
bool BuildingSetvar(const Args& args) {
    if (args.size() != 2 && args.size() != 3) {
        return false;
    }
    const std::string selector = args.size() == 3 ? args[2] : std::string();
    std::int32_t id = LastBuildingId();
    std::int32_t read = 0;
    // A selector that reads as a number replaces the default id; otherwise id keeps the last
    // building's value.
    if (!selector.empty() && ParseIntToken(selector, read)) {
        id = read;
    }
    building::Building* chosen = nullptr;
    for (object::Base* object : game::GetObjectManager()->buildings()) {
        building::Building* building = building::AsBuilding(object);
        if (building == nullptr) {
            continue;  // not a Building of the building class: nothing to set
        }
        // The word selectors take the first building with the feature, while the last branch
        // compares ids. For beer, a queue is required as well as a beer value other than -1.
        const bool match = selector == "queue"    ? HasQueue(*building)
                           : selector == "events" ? HasEvents(*building)
                           : selector == "beer"   ? HasQueue(*building) && building->beer != -1
                                                  : building->id == id;
        if (match) {
            chosen = building;
            break;
        }
    }
    // Checked together with the building before SetVariable runs, so a bad value leaves the
    // building untouched.
    std::optional<std::int32_t> word = SetvarWord(args[1]);
    if (chosen == nullptr || !word) {
        foundation::LogPrint("autotest: FAILED building-setvar %s: no such building or bad value", args[0].c_str());
        return true;
    }
    std::int32_t value = *word;
    chosen->SetVariable(args[0].c_str(), &value);
    const building::Building& b = *chosen;
    // The events pointer may be null, so the price is read behind HasEvents and -1 stands for no
    // events.
    const double event_price = HasEvents(b) ? static_cast<double>(b.events->slots[0].price) : -1.0;
    // The same set of fields is logged whichever variable was set, and it is read after the
    // change, so side effects on the others show up too.
    foundation::LogPrint(
        "autotest: building-setvar id=%u user_repair=%d repair=%d beer_strength=%g price0=%g price1=%g cost0=%g "
        "cost1=%g open_status=%u user_close=%u event0_price=%g state=%d has_queue=%d has_events=%d",
        static_cast<unsigned>(b.id), b.user_repair_interval, b.repair_interval, static_cast<double>(b.beer_strength),
        static_cast<double>(b.commodity_price[0]), static_cast<double>(b.commodity_price[1]),
        static_cast<double>(b.commodity_cost[0]), static_cast<double>(b.commodity_cost[1]),
        static_cast<unsigned>(b.open_status), b.user_closed ? 1u : 0u, event_price, static_cast<int>(b.state),
        HasQueue(b) ? 1 : 0, HasEvents(b) ? 1 : 0);
    return true;
}

// Each known word looks up its object and calls OnSelect through the matching concrete type, so
// the cast in a branch must agree with the class looked up there.
bool ObjectSelect(const Args& args) {
    if (args.size() != 1) {
        return false;
    }
    const std::string& word = args[0];
    object::Base* selected = nullptr;
    if (word == "Cleaner") {
        const std::vector<object::Base*>& cleaners = StaffOfClass(*FindStaffClass("Cleaner", false));
        if (!cleaners.empty()) {
            selected = cleaners.front();
            static_cast<staff::Cleaner*>(selected)->OnSelect(true, false);
        }
    } else if (word == "Guest") {
        selected = FirstOfClass(kGuestClass);
        if (selected != nullptr) {
            static_cast<guest::Guest*>(selected)->OnSelect(true, false);
        }
    } else if (word == "Building") {
        // The first building is used just when no last building id is set. If the id is set but
        // BuildingWithId finds nothing, the command fails without falling back.
        selected = LastBuildingId() >= 0 ? BuildingWithId(LastBuildingId()) : FirstOfClass(kBuildingClass);
        if (selected != nullptr) {
            static_cast<building::Building*>(selected)->OnSelect(true, false);
        }
    }
    // An unknown word and a known word without an object both leave selected null and share this
    // exit.
    if (selected == nullptr) {
        foundation::LogPrint("autotest: FAILED object-select %s: no such class or no object", word.c_str());
        return true;
    }
    foundation::LogPrint("autotest: object-select %s id=%u", word.c_str(), static_cast<unsigned>(selected->id));
    return true;
}

}  // namespace tdm::test::world_commands
