// The performers of a stage's shows, and what they share.
//
// A stage building's show slots (BuildingEvents) have the world create the
// performers of a show at the back-stage point; each walks on, performs in
// steps (every step plays an animation and posts its own next step, message
// 57, delayed by the animation's length), tells the slot's audience what it
// does, and when the slot's message 59 has set its show-over flag it walks
// back stage, reports 59 to its building once per show and deletes itself.
// Six classes exist, one per kind of show, each a Mover with its own fields
// and code and no object script: Aerobic, Cabaret and Singer here (the solo
// shows), Catwalk, WeightLifter and WetTShirt in EnsembleShow.h (the shows
// whose members take turns on the stage). They share functions, not a base
// class (namespace performer below).
//
// A performer keeps its building's object id and looks the building up each
// time it needs it (its rotation, position and show slots); a performer
// whose building is gone stops, deletes itself and sends nothing.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/Message.h"
#include "object/Mover.h"
#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::building {

struct Building;

inline constexpr std::uint8_t kCabaretClass = 14;
inline constexpr std::uint8_t kSingerClass = 15;
inline constexpr std::uint8_t kWeightLifterClass = 16;
inline constexpr std::uint8_t kCatwalkClass = 17;
inline constexpr std::uint8_t kWetTShirtClass = 18;
inline constexpr std::uint8_t kAerobicClass = 20;

// The states of a performer: at its place, entering (a passing state that
// starts the walk-in), on the stage (an ensemble member's turn), leaving.
namespace performer_states {
inline constexpr std::uint32_t kAtPlace = 0;
inline constexpr std::uint32_t kEntering = 1;
inline constexpr std::uint32_t kOnStage = 4;
inline constexpr std::uint32_t kLeaving = 6;
}  // namespace performer_states

// The message codes performers send and answer besides the mover's.
namespace performer_codes {
inline constexpr std::int32_t kWalk = 5;
inline constexpr std::int32_t kRoutedWalk = 10;
inline constexpr std::int32_t kArrived = 22;
inline constexpr std::int32_t kNextStep = 57;
inline constexpr std::int32_t kShowOver = 59;
inline constexpr std::int32_t kCue = 60;  // MT_PLAYANIMATION
inline constexpr std::int32_t kSpotOpinion = 73;
}  // namespace performer_codes

// What the performer classes share.
namespace performer {

// The world's game time (0 without a world).
float GameTimeNow();
// The stage building of the id; null when it no longer exists.
Building* FindBuilding(std::int32_t id);
// The direction of the building's own sprite, 0-3.
std::int32_t Rotation(const Building& building);
// The world point of the offset (dx, dy) within the building's footprint at
// its tile, turned by its rotation; height 0.
object::WorldPoint BuildingPoint(const Building& building, float dx, float dy);
object::WorldPoint BackStagePoint(const Building& building);
// Where the performer on the stage stands (the wet T-shirt contest has its own).
object::WorldPoint ActionPoint(const Building& building);
// The stage rotations at which performers are hidden: 1 and 2.
bool HiddenAt(std::int32_t rotation);
// The facing towards the audience, (11 - 2r) mod 8.
std::int32_t AudienceFacing(std::int32_t rotation);
// A facing 0-7, clamped to the current animation's directions minus one.
void Face(object::SpriteInstance* sprite, std::int32_t facing);
// Plays the animation on the sprite at the game time and the object's
// position; its length (0 without a sprite).
float Play(object::SpriteInstance* sprite, std::string_view animation, const object::Base& self);
void SetMode(object::SpriteInstance* sprite, std::int32_t mode);
// The walks: message 5 (straight) or 10 (routed) to itself with the point
// truncated to integers.
void Walk(const object::Base& self, object::WorldPoint to);
void RoutedWalk(const object::Base& self, object::WorldPoint to);
// The straight walk posted after `delay` game seconds.
void WalkAfter(const object::Base& self, object::WorldPoint to, float delay);
// Sets the mode, then plays; the length.
float PlayInMode(object::SpriteInstance* sprite, std::string_view animation, std::int32_t mode,
                 const object::Base& self);
// Message 57 to itself after `delay` game seconds.
void NextStep(const object::Base& self, float delay);
// Message 3 with `data` = the state from `sender` to `receiver`, at once.
void ChangeState(std::int32_t sender, std::int32_t receiver, std::uint32_t state);
// A message from the performer to the audience of the building's current
// slot, at `time` (each guest within 0.3 s of it).
void ToAudience(const Building& building, const object::Base& self, std::int32_t type, std::int32_t data,
                std::int32_t extra, float time);
// Message 59 from the performer to its building.
void ReportShowOver(const object::Base& self, std::int32_t building);
// Stops the mover and sets its deleted flag.
void Vanish(object::Mover& self);
// The arrival back stage: message 59 to the building when `report`, then gone.
void LeaveStage(object::Mover& self, std::int32_t building, bool report);

// Adds the performer to the performer queue of the building's current show;
// the building, or null when it no longer exists.
Building* JoinShow(const object::Base& self, std::int32_t building);
// The building of the id; when it no longer exists the performer vanishes
// and the result is null.
const Building* BuildingOrVanish(object::Mover& self, std::int32_t building);
// The start every class's message handling shares: 59 sets the show-over
// flag; a code other than an arrival (22), a next step (57) or, with
// `cues`, a cue (60) goes to the mover. For those three the result is the
// performer's building (null after BuildingOrVanish). A null result means
// the message is taken care of, with `answer` the handling's result.
const Building* TakeMessage(object::Mover& self, const object::Message& message, std::int32_t building,
                            bool& finished, bool cues, bool& answer);
// The draw of a performer with a prop of its own (the singer's microphone,
// the lifter's barbell): the prop at the action point when there is one,
// then the performer at its position, both on the game clock.
bool DrawWithProp(const object::Base& self, object::SpriteInstance* prop, object::WorldPoint action_point);

// Sprites, through the sprite bank; null without one.
object::SpriteInstance* NewSprite(std::string_view name);
void ReleaseSprite(object::SpriteInstance*& sprite);
// Palette (n): two game random numbers a, b give (a mod n) x 10 + (b mod 7) + 2.
std::int32_t DrawPalette(std::int32_t n);
// Any palette: one game random number modulo the sprite's palette count.
std::int32_t DrawAnyPalette(const object::SpriteInstance* sprite);
// Sets the palette, clamped to the sprite's palette count minus one.
void SetPalette(object::SpriteInstance* sprite, std::int32_t palette);

// The slots every class fills alike. Update: the mover's movement update; a
// failure ends the program with "Update of <role> \"<name>\" failed".
bool Update(object::Mover& self, const char* role);
// GetValue: the mover's variables, 272 answered as unknown.
object::ScriptValue GetValue(object::Mover& self, std::uint32_t variable, object::ScriptOperand operand);
// SetValue of every class but Cabaret: nothing.
void SetValueNoOp();
// PlayAnimation: mode 1 backwards, else 0 looping, else 2; the length, or
// 1.0 when it is 0 or not a number. A one-off with a next state hands the
// change to the performer's own SendMessageDelayed slot, which sends nothing.
float PlayAnimation(object::Mover& self, const char* name, const object::AnimationOptions& options);

}  // namespace performer

// The aerobics instructor: walks to the action point, performs random moves
// and tells the audience each one (message 60, extra 64) until the show is
// over, then stands up and leaves.
struct Aerobic : object::Mover {
    explicit Aerobic(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Aerobic(object::BareTag tag);

    void SetVariant(std::int32_t variant);
    void AttachToBuilding(std::int32_t building);

    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool OnExitState() override;
    bool ReceiveMessage(const object::Message& message) override;
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    void CallFunction(std::uint32_t function) override;

    std::int32_t action_state = 0;  // the stand-up played, 0 or 1
    std::int32_t performer_type = 0;
    std::int32_t owner_building = 0;
    object::WorldPoint action_point;
    bool finished = false;

private:
    void NextMove(const Building& building);
};

// The cabaret dancer: walks in from back stage along a route, dances, walks
// out to the exit point and comes back in a new costume, until the show is
// over; it then deletes itself at the exit point. It stays in state 1.
struct Cabaret : object::Mover {
    explicit Cabaret(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Cabaret(object::BareTag tag);

    void SetVariant(std::int32_t variant);
    void AttachToBuilding(std::int32_t building);

    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool OnExitState() override;
    bool ReceiveMessage(const object::Message& message) override;
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    void CallFunction(std::uint32_t function) override;

    std::int32_t action_state = 0;  // the step, 0-3
    std::int32_t performer_type = 0;
    std::int32_t owner_building = 0;
    bool finished = false;

private:
    void Enter(const Building& building);
    void Arrived(const Building& building);
    void Step(const Building& building);
};

// The singer: waves, then sings figures (crouch, lift, knee) with a
// microphone sprite of its own until the show is over, bows and leaves.
struct Singer : object::Mover {
    explicit Singer(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Singer(object::BareTag tag);
    ~Singer() override;

    void SetVariant(std::int32_t variant);
    void AttachToBuilding(std::int32_t building);

    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool OnExitState() override;
    bool ReceiveMessage(const object::Message& message) override;
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    void CallFunction(std::uint32_t function) override;
    // The microphone at the action point, then the singer.
    bool Draw() override;

    std::int32_t action_state = 0;  // the phase, 0-8
    std::int32_t performer_type = 0;
    std::int32_t owner_building = 0;
    object::SpriteInstance* attached = nullptr;  // the microphone, owned
    object::WorldPoint action_point;
    bool finished = false;

private:
    void Sing();
};

}  // namespace tdm::building
