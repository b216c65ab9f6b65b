// The self-test drivers of the staff's drawings: each draws a staff member
// (or the bare marker) in a run of odd states drawn from a fixed random
// sequence, checking only that the drawing survives them, and puts back
// everything it changed.
//
// The drivers vary the first member of their kind in place and restore its
// fields afterwards, which draws exactly what a private copy sharing its
// sprite instance and definition would draw.
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "content/StaffDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DriverSequence.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/PersonDrawingServices.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "staff/Staff.h"
#include "staff/StaffClasses.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

// Runs the draw methods through unusual states and leaves the game as it found it. A driver picks
// its subject, saves the fields it is about to change, then in a loop sets a new state from a
// seeded sequence and calls the draw method directly. Some values go back through destructors and
// others through plain assignments after the loop, so a return added between change and restore
// would leave a member altered. InstallStaffDrawingDrivers ties the drivers to the counters of the
// methods they exercise.
constexpr std::uint32_t kMemberSeed = 6168279;
constexpr std::uint32_t kMarkerSeed = 6168295;
// Besides 0 to 3 the list holds -1, 258, whose low byte is 2, and the lowest 32-bit number. That
// last one is written as a subtraction because 2147483648 does not fit an int before the minus
// sign is applied. VaryState indexes the list with step % 7, so the length must stay in step with
// it.
constexpr std::array<std::int32_t, 7> kSelectLevels = {0, 1, 2, 3, -1, 258, -2147483647 - 1};
constexpr std::array<float, 3> kScales = {0.5f, 1.0f, 2.0f};
constexpr std::int32_t kAttachedOffsetX = -7;
constexpr std::int32_t kAttachedOffsetY = -13;

// Without a drawing service this answers 1.0 and SetScale does nothing, so saving and restoring
// the scale needs no test by the callers.
float Scale() {
    const object::PersonDrawing* drawing = object::GetPersonDrawing();
    return drawing != nullptr ? drawing->Scale() : 1.0f;
}

void SetScale(float scale) {
    if (object::PersonDrawing* drawing = object::GetPersonDrawing(); drawing != nullptr) {
        drawing->SetScale(scale);
    }
}

// What the varied state changes of a member, put back when it goes.
class SavedState {
public:
    // The sprite is read here without a test, so the caller must have made sure it is not null.
    explicit SavedState(Staff& staff)
        : staff_(staff),
          pos_(staff.pos),
          inside_(staff.inside_building),
          visible_(staff.visible),
          select_level_(staff.select_level),
          happiness_(staff.happiness),
          facing_(staff.sprite->FacingDirection()),
          scale_(Scale()) {}
    // Runs when the driver's scope ends, while the member and its sprite must still exist. The
    // direction goes back through the clamping setter that VaryState also uses.
    ~SavedState() {
        staff_.pos = pos_;
        staff_.inside_building = inside_;
        staff_.visible = visible_;
        staff_.select_level = select_level_;
        staff_.happiness = happiness_;
        staff_.sprite->SetDirectionClamped(facing_);
        SetScale(scale_);
    }
    // A copy would write the old values back a second time, possibly over newer ones.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    Staff& staff_;
    object::WorldPoint pos_;
    bool inside_;
    bool visible_;
    std::int32_t select_level_;
    float happiness_;
    std::int32_t facing_;
    float scale_;
};

// One step's varied state.
void VaryState(Staff& staff, std::int32_t step, foundation::DriverSequence& random) {
    // The range starts below zero and runs to 12, so the sprite's clamping decides which direction
    // is drawn. The order of the random calls is part of the test: one more or one fewer changes
    // the states that follow.
    staff.sprite->SetDirectionClamped(random.Between(-1, 12));
    // Different periods mix the flags: step 5 is inside and visible, step 7 outside and hidden,
    // step 35 inside and hidden. The select level shares the period of seven with visibility, so
    // the hidden steps are those with level 0.
    staff.inside_building = step % 5 == 0;
    staff.visible = step % 7 != 0;
    staff.select_level = kSelectLevels[static_cast<std::size_t>(step % 7)];
    // Gives -0.15 to 1.14, past both ends of the 0 to 1 range that Staff::UpdateFrame keeps.
    staff.happiness = static_cast<float>(random.Between(-15, 114)) / 100.0f;
    staff.pos.x = random.Fraction(100.0f, 3800.0f);
    staff.pos.y = random.Fraction(100.0f, 7800.0f);
    // A scale holds for three steps: 0 to 2 use 0.5, 3 to 5 use 1.0, 6 to 8 use 2.0, and step 9
    // starts again.
    SetScale(kScales[static_cast<std::size_t>((step / 3) % 3)]);
}

// The first member of the class with a sprite, or null after logging why not.
template <typename Kind>
Kind* Subject(std::uint8_t class_id, const char* counter) {
    const object::Manager* objects = game::GetObjectManager();
    Kind* member = nullptr;
    if (objects != nullptr) {
        // Looks at the front of the list alone: if that member has no sprite the result is null,
        // even when a later one has. The dynamic_cast also gives null for an object of another C++
        // class.
        const std::vector<object::Base*> of_class = objects->GetObjectsOfType(class_id);
        if (!of_class.empty()) {
            member = dynamic_cast<Kind*>(of_class.front());
        }
    }
    // In the log, member 0 means that no fitting object was found, and member 1 that one was found
    // but has no sprite.
    if (member == nullptr || member->sprite == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive %s: needs a member with a sprite (member %d)", counter,
                             member != nullptr ? 1 : 0);
        return nullptr;
    }
    return member;
}

// A new instance of the member's own sprite facing a random direction on
// steps not divisible by 3; none otherwise. The caller releases it.
object::SpriteInstance* AttachedCopy(const Staff& staff, std::int32_t step, foundation::DriverSequence& random) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    // Returning here takes no number from the random sequence, so steps 0, 3 and 6 consume fewer
    // than steps 1, 2 and 4.
    if (step % 3 == 0 || bank == nullptr) {
        return nullptr;
    }
    object::SpriteInstance* copy = bank->NewInstance(staff.sprite->SpriteName());
    if (copy != nullptr) {
        copy->SetDirectionClamped(random.Between(-1, 12));
    }
    return copy;
}

// Accepts null, which is what AttachedCopy returns on the steps without a copy. The caller must
// clear its own pointer afterwards.
void ReleaseAttached(object::SpriteInstance* attached) {
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); attached != nullptr && bank != nullptr) {
        bank->ReleaseInstance(attached);
    }
}

// The offsets of a step: -7 and -13 on every fourth, else random 0 to 39.
void VaryOffsets(std::int32_t step, foundation::DriverSequence& random, std::int32_t& x, std::int32_t& y) {
    // Steps 0, 4 and 8 use the fixed negative pair and take no random numbers; the others take
    // two.
    if (step % 4 == 0) {
        x = kAttachedOffsetX;
        y = kAttachedOffsetY;
        return;
    }
    x = random.Between(0, 39);
    y = random.Between(0, 39);
}

// The attached-sprite fields of a lifeguard or a rep, put back when it goes.
template <typename Kind>
class SavedAttached {
public:
    explicit SavedAttached(Kind& member)
        : member_(member), attached_(member.attached), x_(member.attached_offset_x), y_(member.attached_offset_y) {}
    // DriveAttached has already released its last copy and cleared the field, so overwriting the
    // pointer loses nothing.
    ~SavedAttached() {
        member_.attached = attached_;
        member_.attached_offset_x = x_;
        member_.attached_offset_y = y_;
    }
    SavedAttached(const SavedAttached&) = delete;
    SavedAttached& operator=(const SavedAttached&) = delete;

private:
    Kind& member_;
    object::SpriteInstance* attached_;
    std::int32_t x_;
    std::int32_t y_;
};

// The attached sprite's steps of a lifeguard or a rep; `extra` sets what
// else the kind varies, `draw` draws.
template <typename Kind, typename Extra>
void DriveAttached(Kind& member, std::int32_t count, Extra extra) {
    // The fixed seed restarts the sequence on each call, so a failing step can be reached again
    // with the same count.
    foundation::DriverSequence random(kMemberSeed);
    const SavedState saved(member);
    const SavedAttached<Kind> saved_attached(member);
    for (std::int32_t step = 0; step < count; ++step) {
        VaryState(member, step, random);
        // The member's own attached sprite is overwritten without being released, because
        // saved_attached still holds it and puts it back.
        member.attached = AttachedCopy(member, step, random);
        VaryOffsets(step, random, member.attached_offset_x, member.attached_offset_y);
        // Comes after the common changes and just before the drawing, so whatever the kind sets
        // here is what Draw sees.
        extra(step);
        member.Draw();
        ReleaseAttached(member.attached);
        // Cleared at once so that the field does not point at a released instance between steps.
        member.attached = nullptr;
    }
}

}  // namespace

void Staff::LifeguardDrawDriver(std::int32_t count) {
    Lifeguard* lifeguard = Subject<Lifeguard>(kLifeguardClass, counters::kLifeguardDraw);
    if (lifeguard == nullptr) {
        return;
    }
    // The guards in DriveAttached do not cover these two fields, so they are kept here and put
    // back by hand at the end.
    const std::uint8_t draw_guest = lifeguard->draw_guest;
    const std::int32_t saving_guest = lifeguard->saving_guest;
    const object::Manager* objects = game::GetObjectManager();
    // The manager needs no null test: Subject returns a member only after finding it through that
    // manager. The guest list may still be empty, hence the optional.
    const std::optional<std::int32_t> first_guest =
        objects->guests().empty() ? std::nullopt : std::optional<std::int32_t>(objects->guests().front()->id);
    DriveAttached(*lifeguard, count, [&](std::int32_t step) {
        // With a guest present, even steps draw it and odd steps do not, while saving_guest stays
        // the same. With no guests the flag is 0 throughout and saving_guest is left alone.
        lifeguard->draw_guest = first_guest.has_value() && step % 2 == 0 ? 1 : 0;
        if (first_guest.has_value()) {
            lifeguard->saving_guest = *first_guest;
        }
    });
    lifeguard->draw_guest = draw_guest;
    lifeguard->saving_guest = saving_guest;
}

void Staff::RepDrawDriver(std::int32_t count) {
    Rep* rep = Subject<Rep>(kRepClass, counters::kRepDraw);
    if (rep == nullptr) {
        return;
    }
    DriveAttached(*rep, count, [](std::int32_t) {});
}

void Staff::ServiceDrawDriver(std::int32_t count) {
    ServiceStaff* member = Subject<ServiceStaff>(kServiceStaffClass, counters::kServiceDraw);
    if (member == nullptr) {
        return;
    }
    const content::StaffDefinition* definition = member->definition;
    // A private copy lets the loop change the sprite name without touching the definition that
    // other members may share. A member with no definition gets a default one.
    content::StaffDefinition varied = definition != nullptr ? *definition : content::StaffDefinition{};
    foundation::DriverSequence random(kMemberSeed);
    {
        // The inner block puts the varied state back before the definition pointer is restored
        // below.
        const SavedState saved(*member);
        member->definition = &varied;
        for (std::int32_t step = 0; step < count; ++step) {
            VaryState(*member, step, random);
            varied.sprite = step % 2 != 0 ? "NONE" : "BARMAN";
            member->Draw();
        }
    }
    // Without this the member would keep a pointer to a local that is about to go away.
    member->definition = definition;
}

void Staff::OverlayDriver(std::int32_t count) {
    Staff* member = AsStaff(FirstOfAnyKind());
    // Subject looks for one class, while this driver takes whatever kind comes first, so it makes
    // the same sprite check itself.
    if (member == nullptr || member->sprite == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive %s: needs a member with a sprite (member %d)",
                             counters::kStaffOverlay, member != nullptr ? 1 : 0);
        return;
    }
    foundation::DriverSequence random(kMemberSeed);
    const SavedState saved(*member);
    for (std::int32_t step = 0; step < count; ++step) {
        VaryState(*member, step, random);
        // The qualified name picks Staff's own version even if the member's class has an override.
        member->Staff::DrawOverlay();
    }
}

void Staff::HappinessMarkerDriver(std::int32_t count) {
    // The fourth is the float just below 0.2.
    constexpr std::array<float, 10> kHappiness = {
        0.0f, 0.1f, 0.2f, std::bit_cast<float>(0x3E4CCCCCu), 0.5f, 0.8f, 0.99f, 1.0f, 0.4f, 0.6f};
    foundation::DriverSequence random(kMarkerSeed);
    // No member is involved, so the scale is the one thing to save.
    const float scale = Scale();
    for (std::int32_t step = 0; step < count; ++step) {
        // A scale lasts ten steps, one full pass over the happiness values, so a count of 30
        // covers each pairing of the two.
        SetScale(kScales[static_cast<std::size_t>((step / 10) % 3)]);
        // Drawn in separate statements because C++ does not fix the order in which function
        // arguments are evaluated, and x and y could otherwise swap.
        const std::int32_t x = random.Between(-1000, 999);
        const std::int32_t y = random.Between(-1000, 999);
        HappinessMarker(x, y, kHappiness[static_cast<std::size_t>(step % 10)]);
    }
    SetScale(scale);
}

bool InstallStaffDrawingDrivers() {
    // The results are collected first and joined at the end. Chaining the calls with && would stop
    // at the first failure and leave the later drivers uninstalled.
    const bool lifeguard = foundation::SetCounterDriver(counters::kLifeguardDraw, &Staff::LifeguardDrawDriver);
    const bool rep = foundation::SetCounterDriver(counters::kRepDraw, &Staff::RepDrawDriver);
    const bool service = foundation::SetCounterDriver(counters::kServiceDraw, &Staff::ServiceDrawDriver);
    const bool overlay = foundation::SetCounterDriver(counters::kStaffOverlay, &Staff::OverlayDriver);
    const bool marker = foundation::SetCounterDriver(counters::kStaffHappinessMarker, &Staff::HappinessMarkerDriver);
    return lifeguard && rep && service && overlay && marker;
}

}  // namespace tdm::staff
