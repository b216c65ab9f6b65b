// The shark (object class 13): it swims in a rectangle of sea, picks
// swimming guests as victims and alarms the swimmers near it.
//
// Its states and most of its behaviour are the pack's object script
// "SharkLogic", shared by every shark; the class gives the script what it
// works with: the hooks of every state, two script functions (hunt or
// patrol, and the alarm), its variables, the message whose handler runs,
// and the swimming through the mover's movement. Without the script only
// the mover's handling runs. The world creates sharks through the class-13
// creator and deletes them; the object manager owns them. The fields' names
// are the keys of the save document's shark record. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "object/Mover.h"

namespace tdm::script_program {
struct ObjectScript;
}
namespace tdm::world {
struct SharkCreation;
}

namespace tdm::building {

// The shark's script functions and variables.
namespace shark {
inline constexpr std::uint32_t kHuntOrPatrol = 4;
inline constexpr std::uint32_t kAlertGuests = 179;
inline constexpr std::uint32_t kSender = 0;
inline constexpr std::uint32_t kMessData = 5;
inline constexpr std::uint32_t kMyDir = 56;
inline constexpr std::uint32_t kActionState = 64;
inline constexpr std::uint32_t kMyVictim = 245;
inline constexpr std::uint32_t kVictimX = 246;
inline constexpr std::uint32_t kVictimY = 247;
inline constexpr std::uint32_t kVictimDir = 248;
inline constexpr std::uint32_t kOwner = 271;
// The state a shark takes when it has a victim, and the victim's.
inline constexpr std::int32_t kHuntingState = 135;
inline constexpr std::int32_t kVictimState = 54;
// A guest swimming.
inline constexpr std::uint32_t kSwimmingState = 22;
// The counters that carry the self-test drives: sharks spawned through the
// world, and the victim values and variable text checked.
inline constexpr const char* kSpawnCounter = "objects.shark-spawn";
inline constexpr const char* kValuesCounter = "objects.shark-values";
}  // namespace shark

// One patrol coordinate between `low` (the first corner) and `high` (the
// opposite one): half the span, truncated, in 64 bits, and `random` modulo
// its size as an offset from `low` towards `high`, in the far half when
// asked; the point stays inside whichever way round the corners are. The
// half span must not be 0 (PatrolHalfSpan; the patrol step ends there).
std::int64_t PatrolHalfSpan(std::int32_t low, std::int32_t high);
std::int64_t PatrolCoordinate(std::int32_t low, std::int32_t high, bool far_half, std::int32_t random);

struct Shark : object::Mover {
    // The Mover part, the fields' first values, the script found by name
    // and the speed limits (100, steering 50).
    explicit Shark(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Shark(object::BareTag tag);

    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool OnExitState() override;
    bool ReceiveMessage(const object::Message& message) override;
    void GetVariableText(const char* name, char16_t* out) override;
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    void CallFunction(std::uint32_t function) override;
    bool Draw() override;
    void OnSelect() override {}
    bool IsSelectable() override { return false; }

    void SetBounds(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    void InitParam(std::int32_t number);
    // Function 4: a victim among the swimmers in sniffing range, else the
    // next patrol point. Function 179: message 84 to the swimmers in range.
    void HuntOrPatrol();
    void AlertGuests();

    const object::Message* current_message = nullptr;  // not saved
    std::int32_t alert_range = 5;
    std::int32_t sniff_range = 10;
    std::array<std::int32_t, 4> swim_rect{};  // x0, y0, x1, y1
    std::int32_t action_state = 0;
    std::int32_t victim = -1;
    const script_program::ObjectScript* script = nullptr;  // not owned
    std::int32_t guests_eaten = 0;
    std::int32_t owner_number = 0;  // saved as "owner"

private:
    void Patrol();
    void Send(std::int32_t receiver, std::int32_t type, std::int32_t flags, std::int32_t data) const;
    const object::Base* LiveVictim() const;
};

// The shark behind an object of class 13; null for anything else.
Shark* AsShark(object::Base* object);

// The set-up of a shark the world has just created: its sprite, swim
// rectangle, point and owner number.
void SetUpCreatedShark(Shark& shark, const world::SharkCreation& payload);

// Installs the shark's object factory (class 13), the world's class-13
// creator and the sharks' self-test drives (InstallSharkTestDrivers).
void InstallSharkClass();

}  // namespace tdm::building
