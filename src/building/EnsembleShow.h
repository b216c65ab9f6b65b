// The ensemble shows: performers of one class who take turns on the stage.
//
// Three catwalk models, three weight lifters (thin, fat and big) and a wet
// T-shirt contest of three contestants and a compère. Members are told apart
// by their variant: 0, 1 and 2 take turns, and the wet T-shirt performer of
// variant 3 is the compère, who never takes one. The member whose turn it
// is stands in state 4 at the action point and performs; the others wait in
// state 0 at their places. At the end of a turn the member on stage passes
// the stage to the member of the next variant of its own building (0, 1, 2,
// 0, ...), or, once the show-over flag is set, sends the whole ensemble to
// state 6: each walks back stage and deletes itself, variant 0 (the compère
// of the contest) reporting message 59 to the building first. The records,
// creation, looks and shared operations are the performers' (Performer.h).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "building/Performer.h"
#include "object/Message.h"
#include "object/Mover.h"
#include "object/WorldPoint.h"

namespace tdm::building {

// The catwalk model: walks on, poses two or three times (sometimes trips)
// and walks back; a waiting model keeps playing random waits.
struct Catwalk : object::Mover {
    explicit Catwalk(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Catwalk(object::BareTag tag);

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

    std::int32_t action_state = 0;  // the phase
    std::int32_t performer_type = 0;
    std::int32_t owner_building = 0;
    bool finished = false;
    object::WorldPoint action_point;
};

// The weight lifter: walks on with a barbell sprite of its own (which exists
// exactly while it is in state 4), poses, lifts (the big lifter cheers after
// it) and walks back; a waiting lifter loops its wait.
struct WeightLifter : object::Mover {
    explicit WeightLifter(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit WeightLifter(object::BareTag tag);
    ~WeightLifter() override;

    void SetVariant(std::int32_t variant);
    void AttachToBuilding(std::int32_t building);

    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    // Leaving state 4 releases the barbell sprite.
    bool OnExitState() override;
    bool ReceiveMessage(const object::Message& message) override;
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    void CallFunction(std::uint32_t function) override;
    // The barbell at the action point when there is one, then the lifter.
    bool Draw() override;

    std::int32_t action_state = 0;  // the phase, 0-3
    std::int32_t performer_type = 0;
    std::int32_t owner_building = 0;
    object::SpriteInstance* attached = nullptr;  // the barbell, owned, or none
    bool finished = false;
    object::WorldPoint action_point;
};

// The wet T-shirt performer: a contestant walks on, cues the compère (message
// 60), waits for the compère's cue, reacts to the soaking, dances and walks
// back wet; the compère fetches the bucket, tells the audience, and throws.
// Cues that reach the compère while it is busy wait until it is ready.
struct WetTShirt : object::Mover {
    explicit WetTShirt(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit WetTShirt(object::BareTag tag);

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

    bool IsCompere() const { return performer_type == 3; }

    std::int32_t action_state = 0;  // the phase, 0-9
    std::int32_t contestant = 0;    // the compère's partner on the stage
    std::int32_t performer_type = 0;
    std::int32_t owner_building = 0;
    bool finished = false;
    object::WorldPoint action_point;
    std::vector<std::int32_t> held_cues;  // the compère's: senders of cues kept, oldest first

private:
    void OnStage(const Building& building, const object::Message& message);
    void Waiting(const Building& building, const object::Message& message);
    void Compere(const Building& building, const object::Message& message);
    void CompereStep(const Building& building, const object::Message& message);
    void CueComperes() const;
};

}  // namespace tdm::building
