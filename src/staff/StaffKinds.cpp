// The kinds' set-up steps after the staff part and their tear-down steps.
#include "staff/StaffKinds.h"

#include <string>

#include "content/StaffDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/script/WorldScriptHost.h"
#include "staff/StaffCounters.h"
#include "staff/StaffServices.h"
#include "staff/Staff_internal.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {

namespace {

// Builds and tears down the staff kinds on top of the shared Staff part. A keyed constructor of a
// working kind fetches its definition, looks up its script, sets steering limits, creates the
// sprite, counts the member in and draws a name. The matching destructor reverses the counting and
// lets go of what the kind registered or holds, unless the object is bare. Service and snooty
// figures take a shorter path without hiring counts or names, and share one update. The counters
// here record each keyed construction and non-bare destruction.
foundation::Counter builder_construct(counters::kBuilderConstruct);
foundation::Counter cleaner_construct(counters::kCleanerConstruct);
foundation::Counter lifeguard_construct(counters::kLifeguardConstruct);
foundation::Counter mechanic_construct(counters::kMechanicConstruct);
foundation::Counter rep_construct(counters::kRepConstruct);
foundation::Counter security_construct(counters::kSecurityGuardConstruct);
foundation::Counter service_construct(counters::kServiceStaffConstruct);
foundation::Counter builder_destroy(counters::kBuilderDestroy);
foundation::Counter cleaner_destroy(counters::kCleanerDestroy);
foundation::Counter lifeguard_destroy(counters::kLifeguardDestroy);
foundation::Counter mechanic_destroy(counters::kMechanicDestroy);
foundation::Counter rep_destroy(counters::kRepDestroy);
foundation::Counter security_destroy(counters::kSecurityGuardDestroy);
foundation::Counter service_destroy(counters::kServiceStaffDestroy);
foundation::Counter service_update(counters::kServiceStaffUpdate);

// The compiled object script of that name in the world-script host; null
// without a host or such a script.
const void* FindScript(const char* name) {
    object::WorldScriptHost* host = game::GameContext::Get().worldScriptHost;
    return host != nullptr ? static_cast<const void*>(host->FindObjectScript(name)) : nullptr;
}

// The world's hour of the day (0 without a world).
float HourOfDay() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->clock.day_time : 0.0f;
}

// Records a hiring in two places: the Staff bookkeeping, then the context's count for the kind.
// The enum value is used directly as the index, so each CountedKind passed here must have a slot
// in hiredStaffCount. The destructors in turn call CountReleased.
void CountIn(CountedKind kind, std::int32_t browser_kind, const char* feedback_key) {
    Staff::CountHired(kind, browser_kind, feedback_key);
    ++game::GameContext::Get().hiredStaffCount[static_cast<std::size_t>(kind)];
}

// Takes the pointer by reference so that the caller's field itself becomes null, which makes a
// second call do nothing. Without a sprite bank the instance is not released, but the field is
// still cleared.
void ReleaseAttached(object::SpriteInstance*& attached) {
    if (attached == nullptr) {
        return;
    }
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        bank->ReleaseInstance(attached);
    }
    attached = nullptr;
}

// Plays the named animation of the instance from its first frame; a name the
// sprite lacks leaves it as it is.
void PlayOnSprite(object::SpriteInstance* instance, std::string_view animation) {
    if (instance == nullptr) {
        return;
    }
    const std::int32_t index = instance->FindAnimation(animation);
    // Index 0 is a valid animation; only a negative result means the name was not found.
    if (index >= 0) {
        instance->SetCurrentAnimation(index);
    }
}

// The sprite names of service staff that stand behind their counter from
// the start (the female cook under either spelling).
bool StandsAtOnce(std::string_view sprite) {
    for (const char* name : {"BARMAN", "BARWOMAN", "CHEF", "CHEFFETTE", "CHEFFFETTE"}) {
        if (foundation::EqualsIgnoringAsciiCase(sprite, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The counter is built on the first call, so it does not depend on the initialization order of
// other files. Construction, destruction and state entry all bump it: a figure that enters two
// states and is then destroyed adds 4.
foundation::Counter& snooty_counter() {
    static foundation::Counter counter(counters::kSnootyStaff);
    return counter;
}

Builder::Builder(object::BareTag tag) : Staff(tag) {}

Builder::Builder(const char* key) : Staff(key) {
    builder_construct.Bump();
    // Must precede the steps that read the definition.
    RequireDefinition(kBuilderClass);
    link0 = FindScript("BuilderLogic");
    max_force = 65.0f;
    max_velocity = 65.0f;
    CreateSprite(true);
    // No player message waits for a builder's hiring; only the browser turns.
    CountIn(CountedKind::kBuilders, kBuilderClass, nullptr);
    // In binary 6 is 110, so bits 1 and 2 are set, while required_feedback holds bit 0 alone. The
    // other kinds that set both words keep them apart in the same way.
    feedback_status = 6;
    required_feedback = 1;
    last_task_time = HourOfDay();
    // start_time belongs to the Staff part, which is already constructed when this body runs.
    last_start_time = start_time;
    GenerateDisplayName(false, "ID_BUILDER_", 25);
}

Builder::~Builder() {
    // A bare object was never counted or registered, so undoing those steps would upset the counts
    // of real members. The other kinds test the flag for the same reason.
    if (bare) {
        return;
    }
    builder_destroy.Bump();
    if (BuilderRoll* roll = GetBuilderRoll(); roll != nullptr) {
        // The roll is keyed by id, which is still available because the Staff part is destroyed
        // only after this body.
        roll->RemoveBuilder(id);
    }
    CountReleased(CountedKind::kBuilders, kBuilderClass);
    display_name.clear();
}

Cleaner::Cleaner(object::BareTag tag) : Staff(tag) {}

Cleaner::Cleaner(const char* key) : Staff(key) {
    cleaner_construct.Bump();
    RequireDefinition(kCleanerClass);
    link0 = FindScript("CleanerLogic");
    max_force = 30.0f;
    max_velocity = 50.0f;
    CreateSprite(true);
    CountIn(CountedKind::kCleaners, kCleanerClass, "FEEDBACK_NO_CLEANERS");
    clean_toilets = 1;
    clean_litter = 1;
    clean_bins = 1;
    // Bits 1 to 6 plus bit 29; bit 0 is left to required_feedback.
    feedback_status = 0x2000007Eu;
    required_feedback = 1;
    last_task_time = HourOfDay();
    GenerateDisplayName(true, "ID_CLEANER_", 20);
}

Cleaner::~Cleaner() {
    if (bare) {
        return;
    }
    cleaner_destroy.Bump();
    CountReleased(CountedKind::kCleaners, kCleanerClass);
    display_name.clear();
}

Lifeguard::Lifeguard(object::BareTag tag) : Staff(tag) {}

Lifeguard::Lifeguard(const char* key) : Staff(key) {
    lifeguard_construct.Bump();
    RequireDefinition(kLifeguardClass);
    link0 = FindScript("LifeGuardLogic");
    max_force = 30.0f;
    max_velocity = 50.0f;
    CreateSprite(true);
    CountIn(CountedKind::kLifeguards, kLifeguardClass, "FEEDBACK_NO_LIFEGUARDS");
    feedback_status = 0xFE;
    required_feedback = 1;
    // definition is read without a null check, so this relies on RequireDefinition having run
    // above.
    GenerateDisplayName(definition->female != 0, "ID_LIFE_GUARD_", 24);
}

Lifeguard::~Lifeguard() {
    if (bare) {
        return;
    }
    lifeguard_destroy.Bump();
    CountReleased(CountedKind::kLifeguards, kLifeguardClass);
    // The lifeguard owns this second sprite instance, so it has to go back to the bank before the
    // field disappears with the object.
    ReleaseAttached(attached);
    display_name.clear();
}

Mechanic::Mechanic(object::BareTag tag) : Staff(tag) {}

Mechanic::Mechanic(const char* key) : Staff(key) {
    mechanic_construct.Bump();
    RequireDefinition(kMechanicClass);
    link0 = FindScript("MechanicLogic");
    max_force = 30.0f;
    max_velocity = 50.0f;
    CreateSprite(true);
    CountIn(CountedKind::kMechanics, kMechanicClass, "FEEDBACK_NO_MECHANICS");
    // 1 | 2 | 4 = 7, so a new mechanic is allowed all three kinds of job.
    jobs = kMechanicBreakdowns | kMechanicVandalism | kMechanicWatering;
    feedback_status = 0x3E;
    required_feedback = 1;
    last_task_time = HourOfDay();
    GenerateDisplayName(false, "ID_MECHANIC_", 16);
}

Mechanic::~Mechanic() {
    if (bare) {
        return;
    }
    mechanic_destroy.Bump();
    CountReleased(CountedKind::kMechanics, kMechanicClass);
    if (world::FeedbackManager* feedback = detail::WorldFeedback(); feedback != nullptr) {
        // Waiting messages refer to the mechanic by id, and would otherwise outlive it.
        feedback->RemoveByObject(id);
    }
    display_name.clear();
}

Rep::Rep(object::BareTag tag) : Staff(tag) {}

Rep::Rep(const char* key) : Staff(key) {
    rep_construct.Bump();
    RequireDefinition(kRepClass);
    link0 = FindScript("RepresentiveLogic");
    max_force = 30.0f;
    max_velocity = 50.0f;
    CreateSprite(false);
    CountIn(CountedKind::kReps, kRepClass, "FEEDBACK_NO_REPS");
    // feedback_status is not set for a rep and keeps its zero default.
    required_feedback = 1;
    min_talk_time = 3;
    max_talk_time = 10;
    time_with_guests = 0.5f;
    GenerateDisplayName(definition->female != 0, "ID_REP_", 21);
}

Rep::~Rep() {
    if (bare) {
        return;
    }
    rep_destroy.Bump();
    CountReleased(CountedKind::kReps, kRepClass);
    ReleaseAttached(attached);
    display_name.clear();
}

SecurityGuard::SecurityGuard(object::BareTag tag) : Staff(tag) {}

SecurityGuard::SecurityGuard(const char* key) : Staff(key) {
    security_construct.Bump();
    RequireDefinition(kSecurityGuardClass);
    link0 = FindScript("SecurityLogic");
    // Only the velocity limit is set for this kind; max_force keeps the value the Staff part gave
    // it.
    max_velocity = 50.0f;
    CreateSprite(true);
    CountIn(CountedKind::kSecurityGuards, kSecurityGuardClass, "FEEDBACK_NO_SECURITY");
    // Replaces the field's default of 0, which a bare guard keeps.
    offender = -1;
    // Agrees with the tolerance on the next line under the rule of ToleranceLevel: 0.5 x 5 = 2.5,
    // cut to 2, which gives level 1. Change the two together.
    tolerance_level = 1;
    tolerance = 0.5f;
    feedback_status = 0x1E;
    required_feedback = 1;
    // Each fine is found by name, then by record id. Without world parameters both amounts stay 0.
    if (const content::WorldParams* params = content::WorldParams::Get(); params != nullptr) {
        minor_fine_amount = params->GetFineRecord(params->GetFineId("MINOR")).cost;
        serious_fine_amount = params->GetFineRecord(params->GetFineId("SERIOUS")).cost;
    }
    GenerateDisplayName(false, "ID_SECURITY_GUARD_", 31);
}

SecurityGuard::~SecurityGuard() {
    if (bare) {
        return;
    }
    security_destroy.Bump();
    CountReleased(CountedKind::kSecurityGuards, kSecurityGuardClass);
    display_name.clear();
}

ServiceStaff::ServiceStaff(object::BareTag tag) : Staff(tag) {}

ServiceStaff::ServiceStaff(const char* key) : Staff(key) {
    service_construct.Bump();
    RequireDefinition(kServiceStaffClass);
    // Kept in guest_logic instead of link0, where the working kinds put their own script.
    guest_logic = FindScript("GuestLogic");
    CreateSprite(false);
    // Reads the definition's sprite name, so it needs RequireDefinition first, and it must follow
    // CreateSprite because it plays on the new instance. Other sprite names keep the animation
    // CreateSprite left.
    if (StandsAtOnce(definition->sprite)) {
        PlayOnSprite(sprite, "stand");
    }
    action_state = 0;
}

ServiceStaff::~ServiceStaff() {
    if (!bare) {
        service_destroy.Bump();
    }
}

bool ServiceStaff::OnExitState() {
    detail::BumpDefaultMethods();
    return true;
}

// The qualified call bypasses virtual dispatch. A plain staff.Update() would land in the
// ServiceStaff or SnootyStaff override, which calls this function again, and recurse without end.
bool UpdateServiceFigure(Staff& staff) {
    service_update.Bump();
    return staff.Person::Update();
}

bool ServiceStaff::Update() { return UpdateServiceFigure(*this); }

// Naming Base skips virtual dispatch and any override in between, so the message does not take the
// object-script route of the working kinds.
void ServiceStaff::SendMessage(object::Message message) { Base::SendMessage(message); }

void ServiceStaff::SendMessageDelayed(object::Message message, float delay) {
    Base::SendMessageDelayed(message, delay);
}

SnootyStaff::SnootyStaff(object::BareTag tag) : Staff(tag) {}

// No definition is required here, so the sprite is made from the object's own name. Without a
// sprite bank the figure gets no new sprite, and if the bank returns null, PlayOnSprite does
// nothing.
SnootyStaff::SnootyStaff(const char* key) : Staff(key) {
    snooty_counter().Bump();
    max_force = 20.0f;
    max_velocity = 60.0f;
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        sprite = bank->NewInstance(name);
        PlayOnSprite(sprite, "d_stand_snooty");
    }
}

SnootyStaff::~SnootyStaff() {
    if (!bare) {
        snooty_counter().Bump();
    }
}

bool SnootyStaff::HasState(std::uint32_t state) { return state == 0 || state == 1; }

// Accepts any number, including those HasState refuses; the entry is only counted.
bool SnootyStaff::OnEnterState(std::uint32_t) {
    snooty_counter().Bump();
    return true;
}

bool SnootyStaff::Update() { return UpdateServiceFigure(*this); }

bool SnootyStaff::OnExitState() {
    detail::BumpDefaultMethods();
    return true;
}

}  // namespace tdm::staff
