// The seating furniture of a building (object class 5): restaurant and bar
// tables with their chairs, and the seat-like fittings that share the record
// (a jacuzzi's bubbles, beach showers, the seats of the fishing trip).
//
// A table belongs to one building, walks the guests that the building seats
// at it to their chairs and back along each chair's path, lets them eat, and,
// when its definition has a waiter, runs the waiter (a staff object the world
// creates for it) from the building to each waiting guest and back. A serve
// table seats nobody for a meal: a guest that reaches its chair is handed to
// the building (message 78), which boards it onto the vehicle of the same
// index. The fields' names are the keys of the save document's table record
// ("table.rotation" ...). Everything a table tells a guest or its waiter is a
// message; what it asks of the guests' phase and of the renderer goes
// through TableServices.h. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "content/TableDefinition.h"
#include "object/Prop.h"
#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::building {

inline constexpr std::uint8_t kTableClass = 5;

// One chair: its direction, its guest (-1 free), whether the guest sits and
// waits for the waiter, and where the guest is along the chair's path
// (walking in at 1 to N, sitting at N + 1).
struct TableChair {
    std::int32_t dir = 0;
    std::int32_t occupier = -1;
    bool seated = false;
    bool waiting_for_waiter = false;
    std::int32_t position = 0;
};

struct Furniture : object::Prop {
    // The table of the definition whose key is `name` in the current world
    // parameters (an unknown key is the parameters' fatal error), at
    // (0, 0, 0), with its table sprite, one chair sprite per chair unless the
    // chair sprite is "NONE", and with a waiter one hidden plate per chair.
    explicit Furniture(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Furniture(object::BareTag tag);
    // Releases the chair and plate sprites; a waiter that still exists is
    // hidden and marked for deletion.
    ~Furniture() override;

    // Belongs to the building; with a waiter, asks the world to create it
    // (class 19) at the building's last walk point, with the table as home.
    void AttachToBuilding(std::int32_t building);
    // Turns the chair and plate sprites by a quarter-turn count (nothing for
    // 0, without chairs or without chair sprites) and stores it.
    void SetOrientation(std::int32_t quarter_turns);
    // Seats the guest at the first free chair (a serve table first sends a
    // guest that already holds a chair on its way back); false when no chair
    // is free or the table has none.
    bool SeatGuest(std::int32_t guest);
    // Whether any chair holds a guest.
    bool AnyChairTaken() const;

    // States 0 and 1; entering 1 reports the table to its building (80) and
    // changes to 0.
    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    // Leaving a state does nothing.
    bool OnExitState() override { return true; }
    // The Prop update; its failure ends the program.
    bool Update() override;
    // The guests' 100 and 57, the waiter's 22, 30 and 83; 40, 42 and 95 are
    // ignored; everything else goes to the Prop.
    bool ReceiveMessage(const object::Message& message) override;
    // "TABLE_TEST_VAR" only; any other name ends the program.
    void GetVariableText(const char* name, char16_t* out) override;
    void SetVariable(const char* name, const std::int32_t* value) override;
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // The table sprite, then (unless it is a serve table) the serving
    // waiter, the chairs, the served plates and the seated guests.
    bool Draw() override;

    // A definition offset turned by the rotation about the table (for the
    // fishing trip's table: the building's position plus the trip's fixed
    // offset); none for a rotation outside 0-3.
    std::optional<object::WorldPoint> TablePoint(float offset_x, float offset_y) const;
    // The chair's path: N, and its k-th point (1 to N); none outside it.
    std::int32_t PathLength(std::size_t chair) const;
    std::optional<object::WorldPoint> PathPoint(std::size_t chair, std::int32_t k) const;

    const content::TableDefinition* definition = nullptr;  // not owned
    std::int32_t table_test_var = 0;
    std::vector<object::SpriteInstance*> chair_sprites;  // owned; empty for "NONE"
    std::vector<object::SpriteInstance*> plate_sprites;  // owned; only with a waiter and chair sprites
    bool draw_waiter = false;
    std::vector<bool> plate_draw;
    std::int32_t waiter_serving = -1;
    std::int32_t waiter_pos = 0;
    std::int32_t waiter = -1;  // the waiter's id once it reported
    bool waiter_ready = true;
    std::vector<TableChair> chairs;
    std::int32_t rotation = 0;
    std::int32_t owner_building = -1;  // "table.owner"
    bool serve_table = false;
    std::int32_t guests_removed = 0;
    std::int32_t guests_added = 0;

private:
    void ReceiveNextMovePoint(std::int32_t guest);
    void ReceiveNextAction(std::int32_t guest);
    void ReceiveWaiterArrived();
    void ReceiveGuestServed();
    void ArriveAtChair(std::size_t chair, std::int32_t guest, std::int32_t phase);
    void CallWaiterTo(std::size_t chair);
    void FaceChair(object::Base& person, std::size_t chair) const;
    object::WorldPoint ServePoint(std::size_t chair) const;
    object::WorldPoint BuildingHome() const;
    object::WorldPoint BuildingPosition() const;
    void SendWaiter(object::WorldPoint point) const;
    bool HasWaiter() const;
};

// The table behind an object of class 5; null for anything else.
Furniture* AsFurniture(object::Base* object);
const Furniture* AsFurniture(const object::Base* object);

// Installs the table's object factory (class 5), the world's class-5 creator
// (the table attached to its building and turned by the payload) and the
// buildings' seating and chair services.
void InstallTableClass();

}  // namespace tdm::building
