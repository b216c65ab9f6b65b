// The ensemble shows: the catwalk models, the weight lifters and the wet
// T-shirt contest, with the turns they pass among themselves.
#include "building/EnsembleShow.h"

#include <array>
#include <vector>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingWorld_internal.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Manager.h"
#include "object/SpriteInstance.h"

namespace tdm::building {

namespace {

using namespace performer_states;
using namespace performer_codes;

// Runs three stage acts as state machines driven by messages, with one object for each performer.
// Entering the show sends variant 0 to the stage and the others to waiting places. From then on
// arrivals and delayed messages reach ReceiveMessage, which picks the next animation from the
// state and from action_state, the phase within it. The last phase calls EndTurn, which passes the
// stage on or, once finished is set, sends the whole ensemble away. In the contest the performers
// also cue each other by id, so a contestant and the compère wait for one another.
foundation::Counter catwalk_variant_counter("objects.catwalk-set-variant");
foundation::Counter catwalk_attach_counter("objects.catwalk-attach-to-building");
foundation::Counter catwalk_enter_counter("objects.catwalk-on-enter-state");
foundation::Counter catwalk_receive_counter("objects.catwalk-receive-message");
foundation::Counter lifter_variant_counter("objects.weight-lifter-set-variant");
foundation::Counter lifter_attach_counter("objects.weight-lifter-attach-to-building");
foundation::Counter lifter_enter_counter("objects.weight-lifter-on-enter-state");
foundation::Counter lifter_exit_counter("objects.weight-lifter-on-exit-state");
foundation::Counter lifter_receive_counter("objects.weight-lifter-receive-message");
foundation::Counter lifter_draw_counter("objects.weight-lifter-draw");
foundation::Counter shirt_variant_counter("objects.wet-t-shirt-set-variant");
foundation::Counter shirt_attach_counter("objects.wet-t-shirt-attach-to-building");
foundation::Counter shirt_enter_counter("objects.wet-t-shirt-on-enter-state");
foundation::Counter shirt_receive_counter("objects.wet-t-shirt-receive-message");

constexpr float kContestX = 13.0f;
constexpr float kContestY = -274.0f;
// The compère's variant is also the last index of kPlaces, which gives it a waiting place of its
// own. It lies outside the modulo 3 of EndTurn, so the stage never passes to it there.
constexpr std::int32_t kCompere = 3;
constexpr std::int32_t kEnsembleAudience = 62;

// Where each variant waits for its turn (building points).
constexpr std::array<std::array<float, 2>, 4> kPlaces = {{{-58.0f, -290.0f}, {-30.0f, -320.0f}, {-3.0f, -348.0f},
                                                          {-28.0f, -266.0f}}};

// The caller gives the last variant its act uses: 2 for models and lifters, 3 for the contest,
// which alone uses the fourth place. A variant outside the range gets the building point (0, 0)
// instead of reading past the table.
object::WorldPoint Place(const Building& building, std::int32_t variant, std::int32_t last_variant) {
    if (variant < 0 || variant > last_variant) {
        return performer::BuildingPoint(building, 0.0f, 0.0f);
    }
    const auto& place = kPlaces[static_cast<std::size_t>(variant)];
    return performer::BuildingPoint(building, place[0], place[1]);
}

// The live members of the performer's class at its own building, in the
// object manager's order.
template <typename Member>
std::vector<Member*> Ensemble(const Member& self) {
    std::vector<Member*> members;
    const object::Manager* objects = game::GameContext::Get().objects;
    if (objects == nullptr) {
        return members;
    }
    for (object::Base* object : objects->GetObjectsOfType(self.type)) {
        // The building test keeps two venues that run the same show apart. The performer itself is
        // not left out, and EndTurn relies on that: its loop over the members is what sends the
        // finishing performer away too.
        if (auto* member = dynamic_cast<Member*>(object); member != nullptr && member->owner_building == self.owner_building) {
            members.push_back(member);
        }
    }
    return members;
}

// The last step of the member on the stage: the whole ensemble leaves once
// the show is over; otherwise the stage passes to the next variant.
template <typename Member>
void EndTurn(Member& self) {
    const std::vector<Member*> members = Ensemble(self);
    // The end of the show is looked at only here, between turns, so a performer on the stage
    // completes its phases before anyone is told to leave.
    if (self.finished) {
        for (const Member* member : members) {
            performer::ChangeState(self.id, member->id, kLeaving);
        }
        return;
    }
    performer::ChangeState(self.id, self.id, kAtPlace);
    // The turn goes round 0, 1, 2 and back to 0: after variant 2, (2 + 1) % 3 = 0. The first
    // member found with that variant gets the stage and the search stops, so two members of one
    // variant are not both sent on.
    const std::int32_t next = (self.performer_type + 1) % 3;
    for (const Member* member : members) {
        if (member->performer_type == next) {
            performer::ChangeState(self.id, member->id, kOnStage);
            return;
        }
    }
    performer::ChangeState(self.id, self.id, kAtPlace);
}

// Message 60 (a cue) from one performer to another after a delay.
void CueAfter(const object::Base& self, std::int32_t receiver, float delay) {
    object::Message message;
    message.sender = self.id;
    message.receiver = receiver;
    message.type = kCue;
    detail::PostDelayed(message, delay);
}

using performer::PlayInMode;

// State 1: the first turn goes to variant 0, the others walk to their places.
template <typename Member>
void EnterEnsemble(Member& self) {
    self.action_state = 0;
    // Only variant 0 starts by itself. The others, the compère included, go to their places, and
    // here it is EndTurn alone that later calls one of them to the stage.
    performer::ChangeState(self.id, self.id, self.performer_type == 0 ? kOnStage : kAtPlace);
}

}  // namespace

// --- Catwalk ------------------------------------------------------------

Catwalk::Catwalk(object::BareTag tag) : Mover(tag) {}

Catwalk::Catwalk(const char* name) : Mover(name) {
    sprite = performer::NewSprite("Gail");
    finished = false;
}

void Catwalk::SetVariant(std::int32_t variant) {
    catwalk_variant_counter.Bump();
    performer_type = variant;
    performer::SetPalette(sprite, performer::DrawPalette(4));
}

void Catwalk::AttachToBuilding(std::int32_t building_id) {
    catwalk_attach_counter.Bump();
    // The id is stored before the building is looked up, so it stays set even when JoinShow gives
    // null. OnEnterState looks the building up again from this id.
    owner_building = building_id;
    if (const Building* building = performer::JoinShow(*this, building_id); building != nullptr) {
        action_point = performer::ActionPoint(*building);
        if (performer::HiddenAt(performer::Rotation(*building))) {
            visible = false;
        }
    }
}

bool Catwalk::HasState(std::uint32_t s) { return s == kAtPlace || s == kEntering || s == kOnStage || s == kLeaving; }

bool Catwalk::OnEnterState(std::uint32_t s) {
    catwalk_enter_counter.Bump();
    // Each entry looks the building up anew rather than keeping a pointer. Without a building the
    // entry ends at once, and the state still counts as handled.
    const Building* building = performer::BuildingOrVanish(*this, owner_building);
    if (building == nullptr) {
        return true;
    }
    switch (s) {
    case kEntering: EnterEnsemble(*this); break;
    case kAtPlace:
        PlayInMode(sprite, "D_CATWALK", 0, *this);
        performer::Walk(*this, Place(*building, performer_type, 2));
        break;
    case kOnStage: {
        const float length = PlayInMode(sprite, "D_CATWALK", 0, *this);
        // Phase 0 means still walking to the action point. It has to be reset on every entry,
        // because the last turn left 3 here and the arrival branch poses only in phase 0.
        action_state = 0;
        performer::WalkAfter(*this, action_point, length);
        break;
    }
    case kLeaving:
        PlayInMode(sprite, "D_CATWALK", 0, *this);
        performer::Walk(*this, performer::BackStagePoint(*building));
        break;
    default: break;
    }
    return true;
}

bool Catwalk::Update() { return performer::Update(*this, "catwalk model"); }

bool Catwalk::OnExitState() { return state == kAtPlace || state == kEntering || state == kOnStage; }

bool Catwalk::ReceiveMessage(const object::Message& message) {
    catwalk_receive_counter.Bump();
    bool answer = true;
    // TakeMessage sees every message first. A null result means there is nothing left to do here,
    // and the value to return is then in answer, not in the true it starts with.
    const Building* building = performer::TakeMessage(*this, message, owner_building, finished, true, answer);
    if (building == nullptr) {
        return answer;
    }
    const std::int32_t audience = performer::AudienceFacing(performer::Rotation(*building));
    // Arriving at the waiting place and a later cue share one branch: the arrival plays the first
    // wait, and each wait cues the model itself when it ends, so the waiting goes on without a
    // timer of its own.
    if (message.type == kCue || (message.type == kArrived && state == kAtPlace)) {
        // This breaks the waiting loop. A cue posted during the last wait may arrive after the
        // model has been sent to the stage or away, and it must not start another wait there.
        if (state != kAtPlace) {
            return true;
        }
        static constexpr std::array<const char*, 3> kWaits = {"D_CATWALK_WAIT1", "D_CATWALK_WAIT2", "D_CATWALK_WAIT3"};
        const float length = performer::Play(sprite, kWaits[static_cast<std::size_t>(foundation::GameRand() % 3)], *this);
        performer::Face(sprite, audience);
        performer::SetMode(sprite, 2);
        CueAfter(*this, id, length);
        return true;
    }
    if (message.type == kArrived) {
        if (state == kOnStage && action_state == 0) {
            const float length = PlayInMode(sprite, "D_CATWALK_POSE", 2, *this);
            performer::Face(sprite, audience);
            action_state = 1;
            performer::NextStep(*this, length);
        } else if (state == kLeaving) {
            // Just one member passes true as the last argument, variant 0 here and the compère in
            // the contest, so that what it asks for is asked once for the ensemble and not once
            // for each member.
            performer::LeaveStage(*this, owner_building, performer_type == 0);
        }
        return true;
    }
    if (action_state == 1) {
        // Of the seven picks, 0 to 2 give the first pose, 3 to 5 the second and 6 the trip. A trip
        // jumps straight to phase 3 and ends the turn, while a normal pose leads to one more in
        // phase 2.
        const std::int32_t pick = foundation::GameRand() % 7;
        const char* pose = pick <= 2 ? "D_CATWALK_POSE1" : pick <= 5 ? "D_CATWALK_POSE2" : "D_CATWALK_TRIP1";
        const float length = PlayInMode(sprite, pose, 2, *this);
        action_state = pick == 6 ? 3 : 2;
        performer::NextStep(*this, length);
    } else if (action_state == 2) {
        const char* pose = (foundation::GameRand() & 1) != 0 ? "D_CATWALK_POSE2" : "D_CATWALK_POSE1";
        const float length = PlayInMode(sprite, pose, 2, *this);
        action_state = 3;
        performer::NextStep(*this, length);
    } else {
        // Phase 3 comes here when its last animation has run out, so the stage changes hands only
        // after the pose or trip has been seen to its end.
        EndTurn(*this);
    }
    return true;
}

float Catwalk::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return performer::PlayAnimation(*this, name, options);
}

object::ScriptValue Catwalk::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    return performer::GetValue(*this, variable, operand);
}

void Catwalk::SetValue(std::uint32_t, object::ScriptOperand, std::uint32_t, std::uint32_t) {
    performer::SetValueNoOp();
}

void Catwalk::CallFunction(std::uint32_t) {}

// --- WeightLifter ---------------------------------------------------------

namespace {

// The lifters' animations by variant (thin, fat, big).
struct LifterAnimations {
    const char* walk;
    const char* wait;
    const char* pose;
    const char* lift;
    const char* barbell;
    const char* to_walk;
};
// Rows are indexed by performer_type, so their order must agree with kBigLifter and with the
// variant tests in ReceiveMessage. A new row alone would not join the round, since EndTurn counts
// to three.
constexpr std::array<LifterAnimations, 3> kLifters = {{
    {"D_WEIGHT_THIN_WALK", "D_WEIGHT_THIN_WAIT", "D_WEIGHT_THIN_POSE", "D_WEIGHT_THIN_WEIGHT",
     "D_WEIGHT_THINBAR_WEIGHT", "D_WEIGHT_THIN_TOWALK"},
    {"D_WEIGHT_FAT_WALK", "D_WEIGHT_FAT_WAIT", "D_WEIGHT_FAT_POSE", "D_WEIGHT_FAT_WEIGHT", "D_WEIGHT_FATBAR_WEIGHT",
     "D_WEIGHT_FAT_TOWALK"},
    {"D_WEIGHT_BIG_WALK", "D_WEIGHT_BIG_WAIT", "D_WEIGHT_BIG_POSE", "D_WEIGHT_BIG_WEIGHT", "D_WEIGHT_BIGBAR_WEIGHT",
     "D_WEIGHT_BIG_TOWALK"},
}};
constexpr std::int32_t kBigLifter = 2;

const LifterAnimations* LifterOf(std::int32_t variant) {
    return variant >= 0 && variant < static_cast<std::int32_t>(kLifters.size())
               ? &kLifters[static_cast<std::size_t>(variant)]
               : nullptr;
}

// Plays one of the variant's animations; a variant without them plays
// nothing and the step takes no time.
float PlayLifter(object::SpriteInstance* sprite, const char* LifterAnimations::*which, std::int32_t variant,
                 std::int32_t mode, const object::Base& self) {
    const LifterAnimations* set = LifterOf(variant);
    if (set == nullptr) {
        return 0.0f;
    }
    if (mode >= 0) {
        performer::SetMode(sprite, mode);
    }
    return performer::Play(sprite, set->*which, self);
}

}  // namespace

WeightLifter::WeightLifter(object::BareTag tag) : Mover(tag) {}

WeightLifter::WeightLifter(const char* name) : Mover(name) {
    sprite = performer::NewSprite("Stage_Events");
    finished = false;
}

WeightLifter::~WeightLifter() {
    // The barbell sprite belongs to the lifter and is released here in case it is destroyed in the
    // middle of a turn, before OnExitState could do it. A bare object skips this.
    if (!bare) {
        performer::ReleaseSprite(attached);
    }
}

void WeightLifter::SetVariant(std::int32_t variant) {
    lifter_variant_counter.Bump();
    performer_type = variant;
    performer::SetPalette(sprite, performer::DrawAnyPalette(sprite));
    // Both numbers are drawn before the choice, so the count of draws does not depend on the
    // branch. An odd a gives palettes 11 to 40, an even one 41 to 60: with b = 100 that is 100 %
    // 30 + 11 = 21 or 100 % 20 + 41 = 41.
    const std::int32_t a = foundation::GameRand();
    const std::int32_t b = foundation::GameRand();
    performer::SetPalette(sprite, (a & 1) != 0 ? b % 30 + 11 : b % 20 + 41);
}

void WeightLifter::AttachToBuilding(std::int32_t building_id) {
    lifter_attach_counter.Bump();
    owner_building = building_id;
    if (const Building* building = performer::JoinShow(*this, building_id); building != nullptr) {
        action_point = performer::ActionPoint(*building);
    }
}

bool WeightLifter::HasState(std::uint32_t s) {
    return s == kAtPlace || s == kEntering || s == kOnStage || s == kLeaving;
}

bool WeightLifter::OnEnterState(std::uint32_t s) {
    lifter_enter_counter.Bump();
    const Building* building = performer::BuildingOrVanish(*this, owner_building);
    if (building == nullptr) {
        return true;
    }
    const std::int32_t r = performer::Rotation(*building);
    switch (s) {
    case kEntering:
        if (performer::HiddenAt(r)) {
            visible = false;
        }
        EnterEnsemble(*this);
        break;
    case kAtPlace:
        PlayLifter(sprite, &LifterAnimations::walk, performer_type, 0, *this);
        performer::Walk(*this, Place(*building, performer_type, 2));
        break;
    case kOnStage: {
        const float length = PlayLifter(sprite, &LifterAnimations::walk, performer_type, 0, *this);
        // The old barbell goes before the new one is stored, since overwriting the pointer would
        // lose a sprite still held from an earlier entry. The new one shows the still animation
        // until the lift begins.
        performer::ReleaseSprite(attached);
        attached = performer::NewSprite("STAGE_EVENTS");
        PlayInMode(attached, "D_WEIGHT_STILL", 2, *this);
        performer::Face(attached, performer::AudienceFacing(r));
        action_state = 0;
        performer::WalkAfter(*this, action_point, length);
        break;
    }
    case kLeaving:
        PlayLifter(sprite, &LifterAnimations::walk, performer_type, 0, *this);
        performer::Walk(*this, performer::BackStagePoint(*building));
        break;
    default: break;
    }
    return true;
}

bool WeightLifter::Update() { return performer::Update(*this, "weight lifter"); }

bool WeightLifter::OnExitState() {
    lifter_exit_counter.Bump();
    if (state == kAtPlace || state == kEntering) {
        return true;
    }
    if (state == kOnStage) {
        // The barbell lives only as long as the turn, so leaving the stage releases it for
        // whichever state comes next.
        performer::ReleaseSprite(attached);
        return true;
    }
    return false;
}

bool WeightLifter::ReceiveMessage(const object::Message& message) {
    lifter_receive_counter.Bump();
    bool answer = true;
    const Building* building = performer::TakeMessage(*this, message, owner_building, finished, false, answer);
    if (building == nullptr) {
        return answer;
    }
    const std::int32_t audience = performer::AudienceFacing(performer::Rotation(*building));
    if (message.type == kArrived) {
        if (state == kAtPlace) {
            // Unlike a waiting model, a waiting lifter schedules nothing after this. It stays in
            // its wait until another member's EndTurn changes its state.
            PlayLifter(sprite, &LifterAnimations::wait, performer_type, -1, *this);
            performer::Face(sprite, audience);
            performer::SetMode(sprite, 0);
        } else if (state == kOnStage && action_state == 0) {
            const float length = PlayLifter(sprite, &LifterAnimations::pose, performer_type, 2, *this);
            performer::Face(sprite, audience);
            action_state = 1;
            performer::NextStep(*this, length);
        } else if (state == kLeaving) {
            performer::LeaveStage(*this, owner_building, performer_type == 0);
        }
        return true;
    }
    // Thin and fat lifters run through phases 0, 1, 2, 3, the big one through 0, 1, 0, 2, 3. Phase
    // 0 thus has two meanings, told apart by the message: an arrival was handled above as the
    // walk's end, so a step that finds 0 here is the big lifter's cheer.
    switch (action_state) {
    case 1: {
        const float length = PlayLifter(sprite, &LifterAnimations::lift, performer_type, -1, *this);
        // Lifter and barbell start in the same step to move together. The barbell's own length is
        // dropped, and the lifter's alone decides when the next phase comes.
        PlayLifter(attached, &LifterAnimations::barbell, performer_type, -1, *this);
        action_state = performer_type == kBigLifter ? 0 : 2;
        // These two get their audience cue when the lift ends. The big lifter sends none here,
        // because its cheer in the next step sends a different one at once.
        if (performer_type == 0 || performer_type == 1) {
            performer::ToAudience(*building, *this, kCue, 1, kEnsembleAudience, length);
        }
        performer::SetMode(sprite, 2);
        performer::NextStep(*this, length);
        break;
    }
    case 0: {
        action_state = 2;
        const float length = performer::Play(sprite, "D_WEIGHT_BIG_JOY", *this);
        performer::ToAudience(*building, *this, kCue, 2, kEnsembleAudience, 0.0f);
        performer::NextStep(*this, length);
        break;
    }
    case 2: {
        const float length = PlayLifter(sprite, &LifterAnimations::to_walk, performer_type, 2, *this);
        action_state = 3;
        performer::NextStep(*this, length);
        break;
    }
    case 3: EndTurn(*this); break;
    default: break;
    }
    return true;
}

float WeightLifter::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return performer::PlayAnimation(*this, name, options);
}

object::ScriptValue WeightLifter::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    return performer::GetValue(*this, variable, operand);
}

void WeightLifter::SetValue(std::uint32_t, object::ScriptOperand, std::uint32_t, std::uint32_t) {
    performer::SetValueNoOp();
}

void WeightLifter::CallFunction(std::uint32_t) {}

bool WeightLifter::Draw() {
    lifter_draw_counter.Bump();
    // The barbell is drawn with the action point, the spot the lifter walked to, and not with a
    // position of its own.
    return performer::DrawWithProp(*this, attached, action_point);
}

// --- WetTShirt ------------------------------------------------------------

namespace {

constexpr std::array<const char*, 6> kShirtWaits = {"WTS_WAIT1", "WTS_WAIT2", "WTS_WAIT3",
                                                    "WTS_WAIT4", "WTS_WAIT5", "WTS_WAIT6"};
constexpr std::array<const char*, 6> kShirtReactions = {"WTS_REACT1", "WTS_REACT2", "WTS_REACT3",
                                                        "WTS_REACT4", "WTS_REACT5", "WTS_REACT6"};
constexpr std::array<const char*, 3> kWetDances = {"WTS_DANCE1_WET", "WTS_DANCE2_WET", "WTS_DANCE3_WET"};
// The last entry is not a dance but the way back to waiting. Waiting tests for index 3 to change
// its phase, so the entry must stay last.
constexpr std::array<const char*, 4> kDryDances = {"WTS_DANCE1_DRY", "WTS_DANCE2_DRY", "WTS_DANCE3_DRY",
                                                   "WTS_DANCE_TO_WAIT_DRY"};
// This is the contestant's last phase on the stage. It outlives the turn on purpose: the next
// entry into kAtPlace reads it to choose the wet walk.
constexpr std::int32_t kBackWet = 6;

const char* Pick(const auto& table) {
    // The table must not be empty, as its size is the divisor. The size is made signed first so
    // that the remainder is taken in the type of the random number.
    return table[static_cast<std::size_t>(foundation::GameRand() % static_cast<std::int32_t>(table.size()))];
}

// Where the compère fetches the bucket.
object::WorldPoint BucketPoint(const Building& building) {
    const std::int32_t r = performer::Rotation(building);
    // Rotations 0 and 3 use fixed offsets and bypass BuildingPoint. For a building at (1000, 2000)
    // the bucket is at (1078, 1646) in rotation 0 and at (1064, 1766) in rotation 3.
    if (r == 0) {
        return {building.pos.x + 78.0f, building.pos.y - 354.0f, 0.0f};
    }
    if (r == 3) {
        return {building.pos.x + 64.0f, building.pos.y - 234.0f, 0.0f};
    }
    return performer::BuildingPoint(building, 78.0f, -354.0f);
}

}  // namespace

WetTShirt::WetTShirt(object::BareTag tag) : Mover(tag) {}

WetTShirt::WetTShirt(const char* name) : Mover(name) { finished = false; }

void WetTShirt::SetVariant(std::int32_t variant) {
    shirt_variant_counter.Bump();
    performer_type = variant;
    // The constructor makes no sprite because the sheet depends on the variant. Releasing first
    // lets the variant be set again without losing the sprite of the earlier one.
    performer::ReleaseSprite(sprite);
    if (variant == kCompere) {
        sprite = performer::NewSprite("wtsc");
    } else {
        (void)foundation::GameRand();
        sprite = performer::NewSprite("wts");
    }
    performer::SetPalette(sprite, performer::DrawAnyPalette(sprite));
}

void WetTShirt::AttachToBuilding(std::int32_t building_id) {
    shirt_attach_counter.Bump();
    owner_building = building_id;
    if (const Building* building = performer::JoinShow(*this, building_id); building != nullptr) {
        action_point = performer::BuildingPoint(*building, kContestX, kContestY);
    }
}

bool WetTShirt::HasState(std::uint32_t s) { return s == kAtPlace || s == kEntering || s == kOnStage || s == kLeaving; }

bool WetTShirt::OnEnterState(std::uint32_t s) {
    shirt_enter_counter.Bump();
    const Building* building = performer::BuildingOrVanish(*this, owner_building);
    if (building == nullptr) {
        return true;
    }
    switch (s) {
    case kEntering:
        if (performer::HiddenAt(performer::Rotation(*building))) {
            visible = false;
        }
        EnterEnsemble(*this);
        break;
    case kAtPlace: {
        // The phase must be read before it is overwritten below. The compère is tested first
        // because its own phase 6 has the same number as kBackWet.
        const char* walk = IsCompere() ? "WTSC_WALK_NB" : action_state == kBackWet ? "WTS_WALK_WET" : "WTS_WALK_DRY";
        PlayInMode(sprite, walk, 0, *this);
        performer::Walk(*this, Place(*building, performer_type, kCompere));
        // Phase 5 is the compère's idle phase, in which it accepts cues. Contestants get 0, in
        // which Waiting ignores steps until the arrival sets 1.
        action_state = IsCompere() ? 5 : 0;
        break;
    }
    case kOnStage: {
        const float length = PlayInMode(sprite, "WTS_WAIT_TO_WALK_DRY", 2, *this);
        action_state = 0;
        performer::Walk(*this, action_point);
        // The walk begins at once while the turning animation plays. This cue to itself comes when
        // that animation ends, and OnStage then switches to the walking one.
        CueAfter(*this, id, length);
        break;
    }
    case kLeaving:
        PlayInMode(sprite, IsCompere() ? "WTSC_WALK_NB" : "WTS_WALK_DRY", 0, *this);
        performer::Walk(*this, performer::BackStagePoint(*building));
        break;
    default: break;
    }
    return true;
}

bool WetTShirt::Update() { return performer::Update(*this, "wet T-shirt performer"); }

bool WetTShirt::OnExitState() { return state == kAtPlace || state == kEntering || state == kOnStage; }

bool WetTShirt::ReceiveMessage(const object::Message& message) {
    shirt_receive_counter.Bump();
    bool answer = true;
    const Building* building = performer::TakeMessage(*this, message, owner_building, finished, true, answer);
    if (building == nullptr) {
        return answer;
    }
    if (state == kLeaving) {
        if (message.type == kArrived) {
            performer::LeaveStage(*this, owner_building, IsCompere());
        }
    } else if (IsCompere()) {
        if (state == kAtPlace) {
            Compere(*building, message);
        }
    } else if (state == kOnStage) {
        OnStage(*building, message);
    } else if (state == kAtPlace) {
        Waiting(*building, message);
    }
    return true;
}

void WetTShirt::CueComperes() const {
    for (const WetTShirt* member : Ensemble(*this)) {
        if (member->IsCompere()) {
            object::Message cue;
            // The sender matters, because the compère remembers it as the contestant to serve and
            // to cue back.
            cue.sender = id;
            cue.receiver = member->id;
            cue.type = kCue;
            detail::Post(cue);
        }
    }
}

// A turn uses two cues to the compère. The first, in phase 0, sends it for the bucket, and the
// contestant idles in phase 1. The compère's cue back sets phase 2, whose step sends the second
// cue, for the throw, and plays the reaction. Phases 3 to 6 are then the wet dance and the way
// off.
void WetTShirt::OnStage(const Building& building, const object::Message& message) {
    const std::int32_t r = performer::Rotation(building);
    float length = 0.0f;
    if (message.type == kCue) {
        if (action_state == 0 || action_state == 5) {
            PlayInMode(sprite, action_state == 0 ? "WTS_WALK_DRY" : "WTS_WALK_WET", 0, *this);
        } else if (action_state == 1) {
            // Only the phase changes here. The wait being played runs to its end, and its pending
            // step then finds phase 2, so no second step is posted.
            action_state = 2;
        }
        return;
    }
    if (message.type == kArrived) {
        length = PlayInMode(sprite, "WTS_WALK_TO_WAIT_DRY", 2, *this);
        // The mask keeps the direction in 0 to 7: rotations 0, 1, 2 and 3 give 5, 3, 1 and 7.
        performer::Face(sprite, (13 - 2 * r) & 7);
        performer::NextStep(*this, length);
        return;
    }
    switch (action_state) {
    case 0:
        // A step that comes during the walk is dropped, so the compère is not called before the
        // contestant stands at the spot. The arrival posts a new step.
        if (moving) {
            return;
        }
        CueComperes();
        length = PlayInMode(sprite, Pick(kShirtWaits), 2, *this);
        action_state = 1;
        break;
    case 1: length = PlayInMode(sprite, Pick(kShirtWaits), 2, *this); break;
    case 2: {
        CueComperes();
        length = PlayInMode(sprite, Pick(kShirtReactions), 2, *this);
        action_state = 3;
        performer::NextStep(*this, length);
        if (foundation::GameRand() % 10 == 0) {
            const std::int32_t q = foundation::GameRand();
            // One reaction in ten also sends an opinion, spread by up to half a unit around the
            // animation's end. With a length of 2.0, q = 0 gives 1.5 and q = 32767 gives 2.5.
            const auto time = static_cast<float>(static_cast<double>(length) + (static_cast<double>(q) / 32767.0 - 0.5));
            performer::ToAudience(building, *this, kSpotOpinion, 5, kEnsembleAudience, time);
        }
        return;
    }
    case 3:
        action_state = 4;
        length = PlayInMode(sprite, "WTS_WAIT_TO_DANCE_WET", 2, *this);
        break;
    case 4:
        length = PlayInMode(sprite, Pick(kWetDances), 2, *this);
        action_state = 5;
        break;
    case 5:
        action_state = kBackWet;
        length = PlayInMode(sprite, "WTS_WAIT_TO_WALK_WET", 2, *this);
        break;
    case kBackWet: EndTurn(*this); return;
    default: return;
    }
    performer::NextStep(*this, length);
}

void WetTShirt::Waiting(const Building& building, const object::Message& message) {
    if (message.type == kArrived) {
        performer::Face(sprite, performer::AudienceFacing(performer::Rotation(building)));
        action_state = 1;
        performer::NextStep(*this, PlayInMode(sprite, "WTS_WALK_TO_WAIT_DRY", 2, *this));
        return;
    }
    // Cues mean nothing to a contestant who is waiting, and letting one through would start a
    // second chain of steps beside the running one.
    if (message.type != kNextStep) {
        return;
    }
    if (action_state == 1) {
        // Values 0 to 5 pick a wait and 6 starts the dry dance, so a contestant dances after one
        // wait in seven on average. In phase 2 one draw in four leads back to waiting.
        const std::int32_t c = foundation::GameRand() % 7;
        const char* animation = c < 6 ? kShirtWaits[static_cast<std::size_t>(c)] : "WTS_WAIT_TO_DANCE_DRY";
        if (c == 6) {
            action_state = 2;
        }
        performer::NextStep(*this, PlayInMode(sprite, animation, 2, *this));
    } else if (action_state == 2) {
        const std::int32_t d = foundation::GameRand() % 4;
        if (d == 3) {
            action_state = 1;
        }
        performer::NextStep(*this, PlayInMode(sprite, kDryDances[static_cast<std::size_t>(d)], 2, *this));
    }
}

// A contestant's cue is never lost: one that comes while the compère is
// busy (phases 6, 7 and 9) is kept, and kept cues are taken oldest first,
// each as if it came then, once the compère is ready for one: at its next
// step or arrival in phase 5, and at a next step in phase 8, which its
// arrival there posts after the pose while a cue is kept.
void WetTShirt::Compere(const Building& building, const object::Message& message) {
    if (message.type == kCue) {
        // The new cue joins the end before one is taken from the front, so an older one still goes
        // first. With 12 kept and a cue from 15 arriving in phase 5, 12 is served and 15 stays.
        held_cues.push_back(message.sender);
    }
    const bool ready = action_state == 5 || (action_state == 8 && message.type != kArrived);
    if (ready && !held_cues.empty()) {
        // The kept cue takes the place of the message that made room for it, so in phase 5 the
        // idle step is used up and no further idle animation is started.
        object::Message cue = message;
        cue.type = kCue;
        cue.sender = held_cues.front();
        held_cues.erase(held_cues.begin());
        CompereStep(building, cue);
    } else if (message.type != kCue) {
        CompereStep(building, message);
    }
}

void WetTShirt::CompereStep(const Building& building, const object::Message& message) {
    const std::int32_t r = performer::Rotation(building);
    const std::int32_t facing = (10 - 2 * r) & 7;
    switch (action_state) {
    case 5:
        if (message.type == kCue) {
            contestant = message.sender;
            action_state = 6;
            PlayInMode(sprite, "WTSC_WALK_NB", 0, *this);
            performer::Walk(*this, BucketPoint(building));
        } else {
            const char* animation = (foundation::GameRand() & 1) != 0 ? "WTSC_EXCITE" : "WTSC_WAIT";
            performer::NextStep(*this, PlayInMode(sprite, animation, 2, *this));
            if (message.type == kArrived) {
                performer::Face(sprite, facing);
            }
        }
        break;
    case 6:
        // Only the arrival counts here. A step left over from the idle animation may still come
        // during the walk and must not start the pick-up early.
        if (message.type == kArrived) {
            action_state = 7;
            const float length = PlayInMode(sprite, "WTSC_PICKUP", 2, *this);
            performer::ToAudience(building, *this, kCue, 1, kEnsembleAudience, length);
            performer::NextStep(*this, length);
        }
        break;
    case 7:
        if (message.type == kNextStep) {
            action_state = 8;
            PlayInMode(sprite, "WTSC_WALK_WB", 0, *this);
            performer::Walk(*this, Place(building, performer_type, kCompere));
        }
        break;
    case 8:
        if (message.type == kArrived) {
            const float length = PlayInMode(sprite, "WTSC_WALK_TO_POSE", 2, *this);
            performer::Face(sprite, facing);
            // This is the cue that moves the contestant from phase 1 to 2. It is delayed by the
            // pose so that the compère stands ready with the bucket before the contestant asks for
            // the throw.
            CueAfter(*this, contestant, length);
            if (!held_cues.empty()) {
                performer::NextStep(*this, length);
            }
        } else if (message.type == kCue) {
            action_state = 9;
            const float length = PlayInMode(sprite, "WTSC_THROW", 2, *this);
            performer::ToAudience(building, *this, kCue, 2, kEnsembleAudience, length);
            performer::NextStep(*this, length);
        }
        break;
    case 9:
        if (message.type == kNextStep) {
            // Going back to phase 5 with a step posted restarts the idle loop, and that step is
            // also the first chance for a kept cue to be taken.
            action_state = 5;
            performer::NextStep(*this, PlayInMode(sprite, "WTSC_WATCH", 2, *this));
        }
        break;
    default: break;
    }
}

float WetTShirt::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return performer::PlayAnimation(*this, name, options);
}

object::ScriptValue WetTShirt::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    return performer::GetValue(*this, variable, operand);
}

void WetTShirt::SetValue(std::uint32_t, object::ScriptOperand, std::uint32_t, std::uint32_t) {
    performer::SetValueNoOp();
}

void WetTShirt::CallFunction(std::uint32_t) {}

}  // namespace tdm::building
