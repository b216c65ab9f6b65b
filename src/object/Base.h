// The root of every world object.
//
// Buildings, scenery and furniture (through Prop), guests, staff, sharks,
// vehicles and performers (through Mover) all derive from Base. It holds what
// every object has (name, id, class id, owner, position, state, visibility,
// sprite, draw offsets, two flags) and defines the 23 virtual operations,
// in slot order, through which the object manager, the message handler, the
// object-script runtime, the GUI and the renderer drive any object.
//
// Lifetime: the object manager creates every object by class id, assigns its
// id and owns it (Manager.h); everybody else keeps ids and resolves them with
// Manager::FindById each time. The object owns its sprite instance and hands
// it back to the sprite bank when destroyed; its id is listed in the grid
// cell under its position while it lives (SetPosition keeps that current).
//
// Slots 1-5 are abstract in the classes' sense: reaching Base's body of one
// of them is a broken invariant that stops the program with the slot's name.
// Everything here runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "object/BareTag.h"
#include "object/Message.h"
#include "object/ScriptValue.h"
#include "object/WorldPoint.h"

namespace tdm::object {

class SpriteInstance;
struct TileCoord;

// --- dialog texts (guest and building dialog variables) ---
// The units a GetVariableText buffer takes, its terminator included.
inline constexpr std::size_t kVariableTextCapacity = 256;
// --- end of dialog texts ---

// The payload that the compiled script stores with an operand: a text for
// text literals, a float for number literals, an unsigned integer for the
// random forms; null when the operand has none.
struct ScriptOperand {
    const void* payload = nullptr;

    const char* Text() const { return static_cast<const char*>(payload); }
    float Number() const { return payload != nullptr ? *static_cast<const float*>(payload) : 0.0f; }
    std::uint32_t Unsigned() const { return payload != nullptr ? *static_cast<const std::uint32_t*>(payload) : 0u; }
};

// The options of a script's PlayAnimation command.
struct AnimationOptions {
    const char* finish = nullptr;      // the animation played after this one, or null
    std::uint32_t end_message = 108;   // message code sent at the end; 108 none
    std::uint32_t exit_state = 0;      // state entered at the end; 0 none
    float max_time = 0.0f;             // 0: no limit
    bool reverse = false;
    bool not_looped = false;
};

// The script variable numbers that Base answers.
namespace variables {
inline constexpr std::uint32_t kWaitingForDeath = 74;
inline constexpr std::uint32_t kCurWeather = 88;
inline constexpr std::uint32_t kWthrLightRain = 89;
inline constexpr std::uint32_t kNeedsAttention = 184;
inline constexpr std::uint32_t kWorldX = 195;
inline constexpr std::uint32_t kWorldY = 196;
inline constexpr std::uint32_t kTextLiteral = 54;
inline constexpr std::uint32_t kWorldStarted = 225;
inline constexpr std::uint32_t kMe = 226;
inline constexpr std::uint32_t kRandDword = 227;
inline constexpr std::uint32_t kRandom = 228;
inline constexpr std::uint32_t kNoObject = 229;
inline constexpr std::uint32_t kTrue = 230;
inline constexpr std::uint32_t kFalse = 231;
inline constexpr std::uint32_t kNumberLiteral = 232;
inline constexpr std::uint32_t kState = 233;
inline constexpr std::uint32_t kGameTime = 234;
inline constexpr std::uint32_t kDrawOffsetX = 243;
inline constexpr std::uint32_t kDrawOffsetY = 244;
}  // namespace variables

// What Base::GetValue gives for a variable it does not know: a value tagged
// with the variable number, which reads as zero, false or no text.
ScriptValue UnknownVariableValue(std::uint32_t variable);

struct Base {
    // Constructs the fields (id -1, visible true, everything else zero) and
    // copies the name; a name of 32 or more characters ends the program with
    // "Object name is too long: \"%s\"".
    explicit Base(const char* name);
    // A bare object: id 0, invisible, an empty name, every other field as
    // declared; no counter moves. Its destructor touches no counter, sprite
    // bank, grid or game context.
    explicit Base(BareTag tag);
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // Slot 0: releases the sprite and removes every occurrence of the id from
    // the grid cell under the position.
    virtual ~Base();

    // Slots 1-5: every class gives its own; Base's bodies stop the program
    // through FatalInvariant(slot name, "pure virtual slot called").
    virtual bool HasState(std::uint32_t state);
    virtual bool OnEnterState(std::uint32_t state);
    virtual bool Update();
    virtual bool OnExitState();
    virtual bool ReceiveMessage(const Message& message);

    // Slot 6: the text of a named variable; Base knows none and ends the
    // program with "Script variable \"%s\" is not defined for objects of type %d".
    virtual void GetVariableText(const char* name, char16_t* out);
    // Slot 7: sets a named variable; Base does nothing.
    virtual void SetVariable(const char* name, const std::int32_t* value);
    // Slots 8 and 9: post a copy of the message through the message handler,
    // at once or after `delay` game seconds; the caller's record is untouched.
    virtual void SendMessage(Message message);
    virtual void SendMessageDelayed(Message message, float delay);
    // Slot 10: plays an animation and returns its duration; Base: 0.
    virtual float PlayAnimation(const char* name, const AnimationOptions& options);
    // Slot 11: the script variable `variable`; a number no class handles gives
    // a value tagged with the number itself.
    virtual ScriptValue GetValue(std::uint32_t variable, ScriptOperand operand);
    // Slot 12: stores a value into a script variable; unknown numbers are ignored.
    virtual void SetValue(std::uint32_t variable, ScriptOperand target, std::uint32_t tag, std::uint32_t payload);
    // Slot 13: runs a script function; Base does nothing.
    virtual void CallFunction(std::uint32_t function);
    // Slot 14: moves the object in the grid (MoveInGrid); z becomes the terrain height.
    virtual void SetPosition(float x, float y, float z);
    // Slot 15: draws the sprite at the position with the world's game time;
    // false, drawing nothing, without a sprite.
    virtual bool Draw();
    virtual void DrawOverlay();
    virtual std::int32_t GetOverlayYOffset();
    virtual void OnSelect();
    virtual void ReduceSelectionToHover();
    virtual void ClearSelection();
    virtual bool IsSelectable();
    virtual const char* GetName();

    // The position.
    WorldPoint GetPosition() const;
    // The tile under (x, y) through the game context's grid; (0, 0) without a grid.
    TileCoord GetTile() const;
    // Sets the state without exit or entry actions.
    void SetState(std::uint32_t new_state);
    void SetType(std::uint8_t class_id) { type = class_id; }
    // Stores the position without touching the grid.
    void SetPositionXYZ(float x, float y, float z) { pos = {x, y, z}; }
    // Base::SetPosition: keeps the grid cells' id lists current, stores x and
    // y and replaces z by the terrain height under (x, y).
    void MoveInGrid(float x, float y, float z);
    // The common reception of codes 3 (change state) and 4 (change owner);
    // returns whether the message was one of them. Bad states and owners end
    // the program.
    bool ReceiveCommon(const Message& message);
    // Whether this object shows in front of the other at its own screen point.
    bool IsInFrontOf(std::int32_t other_id) const;

    bool waiting_for_death = false;
    bool requires_attention = false;
    char name[32] = {};
    std::int32_t id = -1;
    std::uint8_t type = 0;
    std::uint8_t owner = 0;
    WorldPoint pos;
    std::uint32_t state = 0;
    bool visible = true;
    SpriteInstance* sprite = nullptr;  // owned; released through the sprite bank
    std::int32_t draw_offset_x = 0;
    std::int32_t draw_offset_y = 0;
    bool debug_break = false;
    std::int32_t select_level = 0;
    // Set by the bare constructors only.
    bool bare = false;
};

}  // namespace tdm::object
