// The object manager: owns every object of the world.
//
// It creates objects by class id through a factory table that the owning
// subsystems fill (SetObjectFactory), hands out ids from `next_id` (only ever
// growing, saved with the world, -2 never handed out), and keeps the objects
// in three lists with parallel id lists: the buildings (class id 2, at most
// 500, in drawing order: ascending y), the guests (3, at most 1500) and all
// others (1, 4-20, at most 16,500). An object's slot is its index in its list
// plus the list's base (0, 500, 2000); it is a position, not an identity.
//
// Everybody else keeps ids and resolves them with FindById each time, which
// answers from the hashed `id_map` the object that ObjectAtSlot(SlotOfId(id))
// names. The world constructs the manager (it registers itself in the game
// context), fills it by creations or by ReadObjects while a save loads, and
// destroys it with Destruct. Main thread only.
//
// The queries of the rest of the system (counts, collections by class, name,
// rectangle and tile, the objects under the cursor, selections, keylines) are
// defined in Manager.Queries.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tdm::object {

struct Base;

// Constructs an object of one class with its creation name.
using ObjectFactory = std::unique_ptr<Base> (*)(const char* name);

inline constexpr std::uint8_t kMaxClassId = 20;
inline constexpr std::uint8_t kSceneryClass = 1;
inline constexpr std::uint8_t kBuildingClass = 2;
inline constexpr std::uint8_t kGuestClass = 3;

inline constexpr std::size_t kBuildingLimit = 500;
inline constexpr std::size_t kGuestLimit = 1500;
inline constexpr std::size_t kOtherLimit = 16500;
inline constexpr std::int32_t kGuestSlotBase = 500;
inline constexpr std::int32_t kOtherSlotBase = 2000;
inline constexpr std::size_t kSlotCount = 18500;

// Installs the factory of a class id 1-20 (null empties the entry); owners
// fill the table at start-up. Other ids are ignored.
void SetObjectFactory(std::uint8_t class_id, ObjectFactory factory);
ObjectFactory GetObjectFactory(std::uint8_t class_id);

class Manager {
public:
    // A new, empty manager with the full limit of every list reserved,
    // registered in the game context's object manager slot.
    static std::unique_ptr<Manager> Construct();
    // Destroys the buildings, then the guests, then the others, each from index
    // 0 (an object already destroyed is found as null meanwhile), empties the
    // lists and clears the game context's slot. Null is allowed.
    static void Destruct(std::unique_ptr<Manager> manager);

    // Creates an object of the class id with the name and the next id; the
    // caller sets its type and places it. Class ids outside 1-20 (or without a
    // factory), a full list and the exhausted id space end the program.
    Base* Create(const char* name, std::uint8_t class_id);
    // Destroys the object with the id; false, changing nothing, when no list holds it.
    bool DestroyObject(std::int32_t id);
    bool RemoveById(std::int32_t id);
    // Moves the newest building into place so that the list stays ordered by y.
    void SortNewestBuilding();
    void InsertBuildingSorted();
    // Rebuilds the lists of this fresh manager from the pending save
    // (SaveLoadServices). Saved ids that repeat, are -1 or -2, or are not
    // below the saved next_id, and names of 32 or more characters end the load
    // through FailPendingLoad.
    void ReadObjects();

    // The slot of an id (buildings, then guests, then others), or -1.
    std::int32_t SlotOfId(std::int32_t id) const;
    // The object of a slot; null for an empty or unused slot.
    Base* ObjectAtSlot(std::int32_t slot) const;
    // The live object with the id, or null.
    Base* FindById(std::int32_t id) const;
    // The buildings whose definition has the behaviour number, in list order.
    std::vector<Base*> GetBuildingsOfKind(std::int32_t behaviour) const;

    // Queries (Manager.Queries.cpp).
    std::uint32_t CountOfType(std::uint8_t class_id) const;
    std::uint32_t CountNamed(const char* name) const;
    std::vector<Base*> GetObjectsNamed(const char* name) const;
    std::vector<Base*> GetObjectsOfType(std::uint8_t class_id) const;
    std::vector<Base*> GetStaff() const;
    std::vector<Base*> GetObjectsInRect(std::uint8_t class_id, float x1, float y1, float x2, float y2) const;
    std::vector<Base*> GetPeopleNearTile(std::int32_t x, std::int32_t y, std::int32_t radius) const;
    std::vector<Base*> GetObjectsWhere(const std::function<bool(Base&)>& predicate) const;
    std::vector<Base*> GetPickableObjects() const;
    std::vector<Base*> GetVisibleObjects() const;
    void ClearSelectionOfType(std::uint8_t class_id) const;
    void ClearStaffSelection() const;
    void ClearAllSelections() const;
    std::uint8_t SetKeylines(std::uint8_t flag);

    // The replaceable skip hook of ClearSelectionOfType (null: none).
    using SelectionSkipHook = bool (*)();
    static void SetSelectionSkipHook(SelectionSkipHook hook);

    const std::vector<Base*>& buildings() const { return buildings_; }
    const std::vector<Base*>& guests() const { return guests_; }
    const std::vector<Base*>& others() const { return others_; }
    const std::vector<std::int32_t>& building_ids() const { return building_ids_; }
    const std::vector<std::int32_t>& guest_ids() const { return guest_ids_; }
    const std::vector<std::int32_t>& other_ids() const { return other_ids_; }
    std::uint32_t next_id() const { return next_id_; }
    bool keyline() const { return keyline_; }

    ~Manager();

private:
    Manager() = default;
    void Release(Base* object);
    void DestroyAll();

    std::vector<Base*> buildings_;
    std::vector<Base*> guests_;
    std::vector<Base*> others_;
    std::vector<std::int32_t> building_ids_;
    std::vector<std::int32_t> guest_ids_;
    std::vector<std::int32_t> other_ids_;
    std::uint32_t next_id_ = 0;
    bool keyline_ = false;
    std::unordered_map<Base*, std::unique_ptr<Base>> owned_;
    std::unordered_map<std::int32_t, Base*> id_map_;
};

}  // namespace tdm::object
