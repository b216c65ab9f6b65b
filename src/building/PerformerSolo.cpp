// The solo shows: the aerobics instructor, the singer and the cabaret dancer.
#include <array>
#include <string_view>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/Performer.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/SpriteInstance.h"

namespace tdm::building {

namespace {

using namespace performer_states;
using namespace performer_codes;

// Each counter is bumped at the top of its method, before any early return, so it counts calls,
// including those that end up doing nothing.
foundation::Counter aerobic_variant_counter("objects.aerobic-set-variant");
foundation::Counter aerobic_attach_counter("objects.aerobic-attach-to-building");
foundation::Counter aerobic_enter_counter("objects.aerobic-on-enter-state");
foundation::Counter aerobic_receive_counter("objects.aerobic-receive-message");
foundation::Counter singer_variant_counter("objects.singer-set-variant");
foundation::Counter singer_attach_counter("objects.singer-attach-to-building");
foundation::Counter singer_enter_counter("objects.singer-on-enter-state");
foundation::Counter singer_receive_counter("objects.singer-receive-message");
foundation::Counter singer_draw_counter("objects.singer-draw");
foundation::Counter cabaret_variant_counter("objects.cabaret-set-variant");
foundation::Counter cabaret_attach_counter("objects.cabaret-attach-to-building");
foundation::Counter cabaret_enter_counter("objects.cabaret-on-enter-state");
foundation::Counter cabaret_receive_counter("objects.cabaret-receive-message");
foundation::Counter cabaret_set_value_counter("objects.cabaret-set-value");

// The entry steps the aerobics instructor and the singer share.
bool EnterSolo(object::Mover& self, std::uint32_t state, std::int32_t building_id, object::WorldPoint action_point,
               std::string_view walk) {
    // Being at place needs no entry work. The routine starts only when the arrival message comes,
    // so this state returns before the building is looked up.
    if (state == kAtPlace) {
        return true;
    }
    const Building* building = performer::BuildingOrVanish(self, building_id);
    if (building == nullptr) {
        return true;
    }
    if (state == kEntering) {
        // The change to kAtPlace is requested before the walk because the arrival handlers test
        // for that state. An arrival received while still in kEntering would match neither of
        // their branches, and the show would not start.
        performer::ChangeState(self.id, self.id, kAtPlace);
        if (performer::HiddenAt(performer::Rotation(*building))) {
            self.visible = false;
        }
        performer::Play(self.sprite, walk, self);
        performer::Walk(self, action_point);
    } else if (state == kLeaving) {
        // The routine on stage leaves the sprite in mode 1 or 2, so the mode goes back to 0 before
        // the walk animation is played. The entering branch sets no mode.
        performer::SetMode(self.sprite, 0);
        performer::Play(self.sprite, walk, self);
        // The arrival at the back stage point, received in kLeaving, is what makes the performer
        // call LeaveStage.
        performer::Walk(self, performer::BackStagePoint(*building));
    }
    return true;
}

}  // namespace

// --- Aerobic ------------------------------------------------------------

Aerobic::Aerobic(object::BareTag tag) : Mover(tag) {}

Aerobic::Aerobic(const char* name) : Mover(name) { finished = false; }

// Variant 0 gives "Gail" and any other value gives "Shaz", so no variant is out of range. The old
// sprite is released before the pointer is overwritten, and the palette is drawn last because it
// belongs to the new instance.
void Aerobic::SetVariant(std::int32_t variant) {
    aerobic_variant_counter.Bump();
    performer_type = variant;
    performer::ReleaseSprite(sprite);
    sprite = performer::NewSprite(variant != 0 ? "Shaz" : "Gail");
    performer::SetPalette(sprite, performer::DrawPalette(6));
}

// The building id is kept even when JoinShow returns null. In that case action_point keeps its
// earlier value, and the entry step looks the building up again by its id.
void Aerobic::AttachToBuilding(std::int32_t building_id) {
    aerobic_attach_counter.Bump();
    owner_building = building_id;
    if (const Building* building = performer::JoinShow(*this, building_id); building != nullptr) {
        action_point = performer::ActionPoint(*building);
    }
}

bool Aerobic::HasState(std::uint32_t s) { return s == kAtPlace || s == kEntering || s == kLeaving; }

bool Aerobic::OnEnterState(std::uint32_t s) {
    aerobic_enter_counter.Bump();
    return EnterSolo(*this, s, owner_building, action_point, "d_walk_normal");
}

bool Aerobic::Update() { return performer::Update(*this, "aerobics instructor"); }

// Of the three states this class has, only kLeaving answers false.
bool Aerobic::OnExitState() { return state == kAtPlace || state == kEntering; }

// TakeMessage sees every message first. A null building means nothing is left to do here, and
// `answer` is the result to return. Of the messages that pass, an arrival is handled by state, and
// any other moves the routine on by one step.
bool Aerobic::ReceiveMessage(const object::Message& message) {
    aerobic_receive_counter.Bump();
    bool answer = true;
    const Building* building = performer::TakeMessage(*this, message, owner_building, finished, false, answer);
    if (building == nullptr) {
        return answer;
    }
    if (message.type == kArrived) {
        if (state == kAtPlace) {
            performer::SetMode(sprite, 2);
            const float length = performer::Play(sprite, "stand_to_aerobic", *this);
            // NextMove reads action_state 1 as "the closing animation has been played", so it must
            // be 0 when the routine starts.
            action_state = 0;
            // The facing is set after Play because facings are limited to the directions of the
            // current animation, which should be the new one.
            performer::Face(sprite, performer::AudienceFacing(performer::Rotation(*building)));
            performer::NextStep(*this, length);
        } else if (state == kLeaving) {
            performer::LeaveStage(*this, owner_building, true);
        }
        return true;
    }
    NextMove(*building);
    return true;
}

// Plays one move and schedules the next after its length. The end takes two steps: the first call
// with `finished` set plays "Aerobic_To_Stand" and sets action_state to 1, and the next call asks
// for kLeaving. A move that is already playing is therefore never cut short.
void Aerobic::NextMove(const Building& building) {
    if (finished && action_state == 1) {
        performer::ChangeState(id, id, kLeaving);
        return;
    }
    static constexpr std::array<const char*, 3> kMoves = {"Aerobic1", "Aerobic2", "Aerobic3"};
    constexpr std::int32_t kToStand = 4;
    std::int32_t move = kToStand;
    const char* animation = "Aerobic_To_Stand";
    if (!finished) {
        // A random number of 7 gives move 1, which is "Aerobic2", and the audience is sent the
        // same 1. The index relies on GameRand returning no negative number.
        move = foundation::GameRand() % 3;
        animation = kMoves[static_cast<std::size_t>(move)];
    }
    const float length = performer::Play(sprite, animation, *this);
    performer::SetMode(sprite, 1);
    if (finished) {
        action_state = 1;
    }
    performer::NextStep(*this, length);
    constexpr std::int32_t kAerobicAudience = 64;
    // The audience is cued for the closing animation too, with move 4 instead of 0 to 2.
    performer::ToAudience(building, *this, kCue, move, kAerobicAudience, 0.0f);
}

float Aerobic::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return performer::PlayAnimation(*this, name, options);
}

object::ScriptValue Aerobic::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    return performer::GetValue(*this, variable, operand);
}

void Aerobic::SetValue(std::uint32_t, object::ScriptOperand, std::uint32_t, std::uint32_t) {
    performer::SetValueNoOp();
}

void Aerobic::CallFunction(std::uint32_t) {}

// --- Singer -------------------------------------------------------------

namespace {

// The singer's figures: by phase, the singer's and the microphone's
// animation and the phase after it.
struct Figure {
    const char* singer;
    const char* microphone;
    std::int32_t next;
};

// One of these four is drawn in phase 1. The first stays in phase 1, while the others open a
// crouch (phases 2, 3), a lift (4, 5) or a kneel (6, 7), each of which ends in phase 0.
constexpr std::array<Figure, 4> kPhaseOneFigures = {{
    {"SING_NORM", "SINGMIC_STILL", 1},
    {"SING_NORM_CROUCH", "SINGMIC_NORM_CROUCH", 2},
    {"SING_NORM_LIFT", "SINGMIC_STILL", 4},
    {"SING_NORM_KNEE", "SINGMIC_STILL", 6},
}};

// Indexed by phase minus 2, so the order of the rows matters. The row for phase 6 only holds its
// place: Sing handles that phase before it reads this table, so the null names are not played.
constexpr Figure kOtherFigures[] = {
    {"SING_CROUCH", "SINGMIC_CROUCH", 3},        // phase 2
    {"SING_CROUCH_NORM", "SINGMIC_CROUCH_NORM", 0},  // 3
    {"SING_LIFT", "SINGMIC_LIFT", 5},            // 4
    {"SING_LIFT_NORM", "SINGMIC_LIFT_NORM", 0},  // 5
    {nullptr, nullptr, 7},                       // 6: by a random number
    {"SING_KNEE_NORM", "SINGMIC_KNEE_NORM", 0},  // 7
};

// One past the last phase of the table. It means that the bow has been played and the singer can
// leave.
constexpr std::int32_t kBowPhase = 8;

}  // namespace

Singer::Singer(object::BareTag tag) : Mover(tag) {}

// The microphone is a second sprite owned by the singer. It is made here and not in SetVariant,
// because reading a save entry keeps this sprite and fails if there is none.
Singer::Singer(const char* name) : Mover(name) {
    sprite = performer::NewSprite("Stage_Events");
    attached = performer::NewSprite("Stage_Mic");
    performer::Play(attached, "SINGMIC_STILL", *this);
    finished = false;
}

Singer::~Singer() {
    // A bare singer is built without making a microphone sprite, so its destructor releases none.
    if (!bare) {
        performer::ReleaseSprite(attached);
    }
}

// Both sprites come from the constructor, so a variant only records its number and draws a new
// palette for the singer.
void Singer::SetVariant(std::int32_t variant) {
    singer_variant_counter.Bump();
    performer_type = variant;
    performer::SetPalette(sprite, performer::DrawPalette(6));
}

void Singer::AttachToBuilding(std::int32_t building_id) {
    singer_attach_counter.Bump();
    owner_building = building_id;
    if (const Building* building = performer::JoinShow(*this, building_id); building != nullptr) {
        action_point = performer::ActionPoint(*building);
        // The microphone is turned to the audience once, here. The singer's own sprite is turned
        // on each arrival at the stage.
        performer::Face(attached, performer::AudienceFacing(performer::Rotation(*building)));
    }
}

bool Singer::HasState(std::uint32_t s) { return s == kAtPlace || s == kEntering || s == kLeaving; }

bool Singer::OnEnterState(std::uint32_t s) {
    singer_enter_counter.Bump();
    return EnterSolo(*this, s, owner_building, action_point, "SING_WALK");
}

bool Singer::Update() { return performer::Update(*this, "singer"); }

bool Singer::OnExitState() { return state == kAtPlace || state == kEntering; }

bool Singer::ReceiveMessage(const object::Message& message) {
    singer_receive_counter.Bump();
    bool answer = true;
    const Building* building = performer::TakeMessage(*this, message, owner_building, finished, false, answer);
    if (building == nullptr) {
        return answer;
    }
    if (message.type == kArrived) {
        if (state == kAtPlace) {
            const float length = performer::Play(sprite, "SING_WAVE", *this);
            performer::SetMode(attached, 2);
            performer::SetMode(sprite, 2);
            // The song starts in phase 0, the only phase in which `finished` is checked.
            action_state = 0;
            performer::Face(sprite, performer::AudienceFacing(performer::Rotation(*building)));
            performer::NextStep(*this, length);
        } else if (state == kLeaving) {
            performer::LeaveStage(*this, owner_building, true);
        }
        return true;
    }
    Sing();
    return true;
}

// Picks the figure for the current phase, stores the phase after it and schedules the next step.
// `finished` counts only in phase 0, so an open figure is completed first. If it is set in phase
// 4, the steps are SING_LIFT (to 5), SING_LIFT_NORM (to 0), SING_NORM_BOW (to 8), and then the
// change to kLeaving.
void Singer::Sing() {
    Figure figure{nullptr, nullptr, action_state};
    if (action_state == 0) {
        figure = finished ? Figure{"SING_NORM_BOW", "SINGMIC_STILL", kBowPhase} : Figure{"SING_NORM", "SINGMIC_STILL", 1};
    } else if (action_state == 1) {
        figure = kPhaseOneFigures[static_cast<std::size_t>(foundation::GameRand() % 4)];
    } else if (action_state == 6) {
        // The kneel has two forms, chosen by the lowest bit of the random number. Both lead to
        // phase 7, which stands the singer up again.
        const bool lean = (foundation::GameRand() & 1) != 0;
        figure = lean ? Figure{"SING_KNEE_LEAN", "SINGMIC_KNEE_LEAN", 7} : Figure{"SING_KNEE_POINT", "SINGMIC_KNEE_POINT", 7};
    } else if (action_state >= 2 && action_state <= 7) {
        figure = kOtherFigures[static_cast<std::size_t>(action_state - 2)];
    } else if (action_state == kBowPhase) {
        action_state = 0;
        performer::ChangeState(id, id, kLeaving);
        return;
    } else {
        // A phase outside 0 to 8 plays nothing and schedules no step, so the song does not go on
        // from here.
        return;
    }
    action_state = figure.next;
    const float length = performer::Play(sprite, figure.singer, *this);
    performer::Play(attached, figure.microphone, *this);
    performer::NextStep(*this, length);
}

float Singer::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return performer::PlayAnimation(*this, name, options);
}

object::ScriptValue Singer::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    return performer::GetValue(*this, variable, operand);
}

void Singer::SetValue(std::uint32_t, object::ScriptOperand, std::uint32_t, std::uint32_t) {
    performer::SetValueNoOp();
}

void Singer::CallFunction(std::uint32_t) {}

bool Singer::Draw() {
    singer_draw_counter.Bump();
    // The microphone is drawn at action_point and not at the singer's position, so it stays on
    // stage while the singer walks in or out.
    return performer::DrawWithProp(*this, attached, action_point);
}

// --- Cabaret ------------------------------------------------------------

namespace {

// The dance point and the exit point by rotation: offsets from the
// building's position for rotations 0 and 3, building points for 1 and 2.
struct CabaretPoint {
    float x0, y0;    // rotation 0
    float x3, y3;    // rotation 3
    float dx, dy;    // rotations 1 and 2
};
constexpr CabaretPoint kDancePoint = {-21.0f, -322.0f, 33.0f, -308.0f, -25.0f, -282.0f};
constexpr CabaretPoint kExitPoint = {5.0f, -364.0f, 102.0f, -286.0f, 5.0f, -364.0f};

// For a building at (1000, 2000), the dance point is (979, 1678) at rotation 0 and (1033, 1692) at
// rotation 3. The height is 0 in both cases.
object::WorldPoint CabaretAt(const Building& building, const CabaretPoint& at) {
    const std::int32_t r = performer::Rotation(building);
    if (r == 0) {
        return {building.pos.x + at.x0, building.pos.y + at.y0, 0.0f};
    }
    if (r == 3) {
        return {building.pos.x + at.x3, building.pos.y + at.y3, 0.0f};
    }
    return performer::BuildingPoint(building, at.dx, at.dy);
}

// Facing 4 for rotation 0, 6 for rotation 3, else `other`.
std::int32_t CabaretFacing(std::int32_t r, std::int32_t other) { return r == 0 ? 4 : r == 3 ? 6 : other; }

// The looks of the variants: sprite and whether it takes palette (4) or any palette.
struct CabaretLook {
    const char* sprite;
    bool palette_four;
};
constexpr std::array<CabaretLook, 4> kCabaretLooks = {{
    {"GAIL", true}, {"SHAZ", true}, {"FAT_BLOKE", false}, {"FIT_BLOKE", false}}};

// Overwrites the pointer without releasing it, so callers release the old sprite first. A variant
// outside 0 to 3 returns before a new sprite is made.
void TakeCabaretLook(object::SpriteInstance*& sprite, std::int32_t variant) {
    if (variant < 0 || variant >= static_cast<std::int32_t>(kCabaretLooks.size())) {
        return;
    }
    const CabaretLook& look = kCabaretLooks[static_cast<std::size_t>(variant)];
    sprite = performer::NewSprite(look.sprite);
    performer::SetPalette(sprite, look.palette_four ? performer::DrawPalette(4) : performer::DrawAnyPalette(sprite));
}

}  // namespace

Cabaret::Cabaret(object::BareTag tag) : Mover(tag) {}

Cabaret::Cabaret(const char* name) : Mover(name) {
    finished = false;
    // The dancer sets its own movement limits. Only this constructor does so; the bare one leaves
    // them to the base class.
    max_velocity = 60.0f;
    max_force = 20.0f;
}

void Cabaret::SetVariant(std::int32_t variant) {
    cabaret_variant_counter.Bump();
    performer_type = variant;
    performer::ReleaseSprite(sprite);
    TakeCabaretLook(sprite, variant);
}

// No stage point is stored here, unlike in the other two classes. The dance and exit points are
// worked out from the building each time they are needed.
void Cabaret::AttachToBuilding(std::int32_t building_id) {
    cabaret_attach_counter.Bump();
    owner_building = building_id;
    performer::JoinShow(*this, building_id);
}

// There is no kLeaving state: the dancer walks off within the routine, and Arrived decides at the
// exit point whether to leave or start again.
bool Cabaret::HasState(std::uint32_t s) { return s == kAtPlace || s == kEntering; }

bool Cabaret::OnEnterState(std::uint32_t s) {
    cabaret_enter_counter.Bump();
    if (s != kEntering) {
        return true;
    }
    if (const Building* building = performer::BuildingOrVanish(*this, owner_building); building != nullptr) {
        Enter(*building);
    }
    return true;
}

// Starts one turn of the dance, both the first and each repeat, by placing the dancer back stage
// and sending it to the dance point.
void Cabaret::Enter(const Building& building) {
    const std::int32_t r = performer::Rotation(building);
    performer::SetMode(sprite, 0);
    performer::Play(sprite, "D_CABARET_WALK_CYCLE", *this);
    // Arrived chooses its branch by action_state. A 3 left from the previous turn would make the
    // arrival at the dance point count as the exit.
    action_state = 0;
    const object::WorldPoint back = performer::BackStagePoint(building);
    Teleport(back.x, back.y, 0.0f);
    if (performer::HiddenAt(r)) {
        visible = false;
    }
    // The formula gives 6 for rotation 1 and 4 for rotation 2. Rotations 0 and 3 take the fixed
    // facings 4 and 6 instead.
    performer::Face(sprite, CabaretFacing(r, (8 - 2 * r) & 7));
    performer::RoutedWalk(*this, CabaretAt(building, kDancePoint));
}

bool Cabaret::Update() { return performer::Update(*this, "cabaret dancer"); }

bool Cabaret::OnExitState() { return state == kAtPlace || state == kEntering; }

bool Cabaret::ReceiveMessage(const object::Message& message) {
    cabaret_receive_counter.Bump();
    bool answer = true;
    const Building* building = performer::TakeMessage(*this, message, owner_building, finished, false, answer);
    if (building == nullptr) {
        return answer;
    }
    if (message.type == kArrived) {
        Arrived(*building);
    } else {
        Step(*building);
    }
    return true;
}

// Only two arrivals matter: at the dance point (action_state 0) and at the exit point (3). The
// first leaves action_state at 0, so the scheduled step begins the dance itself.
void Cabaret::Arrived(const Building& building) {
    const std::int32_t r = performer::Rotation(building);
    if (action_state == 0) {
        performer::SetMode(sprite, 1);
        const float length = performer::Play(sprite, "D_CABARET_TO_WALK", *this);
        // For rotations 1 and 2 this gives 2 and 0, the reverse of the facing used on the way in.
        // Rotations 0 and 3 keep theirs.
        performer::Face(sprite, CabaretFacing(r, (12 - 2 * r) & 7));
        performer::NextStep(*this, length);
    } else if (action_state == 3) {
        if (finished) {
            performer::LeaveStage(*this, owner_building, true);
            return;
        }
        performer::ReleaseSprite(sprite);
        // The next turn is danced as variant 0 or 1, whatever the first variant was. Asking for
        // kEntering then runs Enter again with the new sprite.
        TakeCabaretLook(sprite, foundation::GameRand() % 2);
        performer::ChangeState(id, id, kEntering);
    }
}

// Runs the dance (0), the change back to walking (1) and the walk to the exit (2). In state 3 it
// does nothing, since the arrival at the exit carries the routine on.
void Cabaret::Step(const Building& building) {
    const std::int32_t r = performer::Rotation(building);
    if (action_state == 0 || action_state == 1) {
        const std::int32_t current = sprite != nullptr ? sprite->FacingDirection() : 0;
        // Adding 7 and masking turns one direction back with wrap-around: 2 becomes 1, and 0
        // becomes 7. This matters only for rotations 1 and 2, because CabaretFacing ignores it for
        // the others.
        const std::int32_t turned = action_state == 0 ? (current + 7) & 7 : (8 - 2 * r) & 7;
        performer::Face(sprite, CabaretFacing(r, turned));
        performer::SetMode(sprite, 2);
        const float length = performer::Play(sprite, action_state == 0 ? "D_CABARET" : "D_CABARET_TO_WALK", *this);
        const object::WorldPoint dance = CabaretAt(building, kDancePoint);
        // Puts the dancer exactly on the dance point in both steps, so a walk that stopped
        // slightly off does not shift the dance.
        Teleport(dance.x, dance.y, 0.0f);
        // Raised only after the facing and the animation have been chosen from the old value.
        ++action_state;
        performer::NextStep(*this, length);
    } else if (action_state == 2) {
        performer::Play(sprite, "D_CABARET_WALK_CYCLE", *this);
        performer::Face(sprite, r == 0 ? 1 : 3);
        performer::SetMode(sprite, 0);
        // Set before the walk starts, so that its arrival is taken as the exit. No step is
        // scheduled here.
        action_state = 3;
        performer::RoutedWalk(*this, CabaretAt(building, kExitPoint));
    }
}

float Cabaret::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return performer::PlayAnimation(*this, name, options);
}

object::ScriptValue Cabaret::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    return performer::GetValue(*this, variable, operand);
}

void Cabaret::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                       std::uint32_t payload) {
    cabaret_set_value_counter.Bump();
    // Script writes reach the base class here, while the aerobics instructor and the singer ignore
    // them.
    Mover::SetValue(variable, target, tag, payload);
}

void Cabaret::CallFunction(std::uint32_t) {}

}  // namespace tdm::building
