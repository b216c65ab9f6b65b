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
// defined in Manager.Queries.cpp; the kept tally (counts by list, class id and
// a higher layer's marks, read without visiting the objects) in
// Manager.Tally.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tdm::object {

struct Base;
class BuildingServices;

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

// The three lists of the manager.
enum class ObjectList : std::uint8_t { kBuildings = 0, kGuests = 1, kOthers = 2 };

// Up to eight marks a tally counts objects by, as a bit set; a classifier of
// a higher layer gives an object's marks from the object and its list.
using TallyMarks = std::uint8_t;
inline constexpr std::size_t kTallyMarkCount = 8;
using TallyClassifier = TallyMarks (*)(const Base& object, ObjectList list);

// The objects of each list by class id, and the objects carrying each mark.
struct ObjectTally {
    std::array<std::array<std::uint32_t, 256>, 3> of_class{};
    std::array<std::uint32_t, kTallyMarkCount> marked{};

    std::uint32_t OfClass(ObjectList list, std::uint8_t class_id) const {
        return of_class[static_cast<std::size_t>(list)][class_id];
    }
    // The objects carrying mark number `mark` (0-7).
    std::uint32_t Marked(std::size_t mark) const { return marked[mark]; }

    bool operator==(const ObjectTally&) const = default;
};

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
    // Answered from lists by behaviour that are made again after any change
    // of the building list (a creation, a removal, a move into place, a load)
    // or of the building services, and after Recount of a building; until
    // every building has its class id set, every call makes them again. A
    // building's behaviour that changes later must be announced with Recount.
    // Costs the buildings of the kind.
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

    // The kept tally under `classify` (Manager.Tally.cpp): what a walk of
    // the three lists counting each object's class id and marks would give.
    // The first call, and any call with another classifier, makes that walk;
    // afterwards an object is counted at the first call after its creation
    // (by when its creator has set its class id and name), and uncounted when
    // it is destroyed, so a call costs the objects created since the last.
    // An object's class id, name or definition that changes later must be
    // announced with Recount. Does not bump the query counter.
    const ObjectTally& Tally(TallyClassifier classify);
    // Counts the object with the id again at the next tally (its class id,
    // name or definition changed); nothing for an id no list holds.
    void Recount(std::int32_t id);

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
    // An object the manager owns, and what the tally counted of it.
    struct Owned {
        std::unique_ptr<Base> object;
        ObjectList list = ObjectList::kOthers;
        bool counted = false;  // its class id and marks are in the tally
        bool queued = false;   // its id waits in recount_
        std::uint8_t counted_class = 0;
        TallyMarks counted_marks = 0;
    };

    Manager() = default;
    Base* Own(std::unique_ptr<Base> made, ObjectList list, std::int32_t id);
    void Release(Base* object);
    void DestroyAll();
    // Tally upkeep (Manager.Tally.cpp).
    void Count(Owned& entry, const Base& object);
    void Uncount(Owned& entry);
    void QueueRecount(Owned& entry, std::int32_t id);
    void ForgetTally();
    // The lists by behaviour are made again at the next GetBuildingsOfKind.
    void ForgetKinds() { kinds_fresh_ = false; }

    std::vector<Base*> buildings_;
    std::vector<Base*> guests_;
    std::vector<Base*> others_;
    std::vector<std::int32_t> building_ids_;
    std::vector<std::int32_t> guest_ids_;
    std::vector<std::int32_t> other_ids_;
    std::uint32_t next_id_ = 0;
    bool keyline_ = false;
    std::unordered_map<Base*, Owned> owned_;
    std::unordered_map<std::int32_t, Base*> id_map_;
    // The tally's classifier (null: no tally kept), its counts and the ids of
    // the objects to count at the next call.
    TallyClassifier classifier_ = nullptr;
    ObjectTally tally_;
    std::vector<std::int32_t> recount_;
    // The buildings by behaviour number in list order, made by the services
    // `kinds_services_`; stale unless `kinds_fresh_`.
    mutable std::unordered_map<std::int32_t, std::vector<Base*>> kinds_;
    mutable const BuildingServices* kinds_services_ = nullptr;
    mutable bool kinds_fresh_ = false;
};

}  // namespace tdm::object
