/*
 * Each object is tracked in four structures that must agree: the owning record keyed by its
 * pointer, its place in one of three lists, the id at the same index of the parallel id list, and
 * the hash from id to pointer. Create and ReadObjects bring objects in; RemoveById and DestroyAll
 * take them out. Own and Release handle only the owning record and the tally, so their callers
 * keep the lists and the hash in step. Changes to the building list mark the lists by behaviour
 * stale, and GetBuildingsOfKind rebuilds them on demand.
 */
#include "object/Manager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "object/Base.h"
#include "object/BuildingServices.h"
#include "object/Message.h"
#include "object/ObjectCounters_internal.h"
#include "object/SaveLoadServices.h"

namespace tdm::object {

namespace {

// Indexed directly by class id; entry 0 stays null because SetObjectFactory refuses that id.
std::array<ObjectFactory, kMaxClassId + 1> g_factories{};

// One step further, 0xFFFFFFFF is -1 as a signed id, which is kNoObject, so a count that climbs to
// this value stops before both reserved ids.
constexpr std::uint32_t kWorldIdBits = 0xFFFFFFFEu;  // -2, never an object's id

}  // namespace

void SetObjectFactory(std::uint8_t class_id, ObjectFactory factory) {
    if (class_id >= 1 && class_id <= kMaxClassId) {
        g_factories[class_id] = factory;
    }
}

ObjectFactory GetObjectFactory(std::uint8_t class_id) {
    return class_id <= kMaxClassId ? g_factories[class_id] : nullptr;
}

std::unique_ptr<Manager> Manager::Construct() {
    detail::g_manager_construct.Bump();
    std::unique_ptr<Manager> manager(new Manager());
    // Create refuses to grow a list past its limit, so with this capacity its push_back does not
    // move the lists' storage.
    manager->buildings_.reserve(kBuildingLimit);
    manager->guests_.reserve(kGuestLimit);
    manager->others_.reserve(kOtherLimit);
    manager->building_ids_.reserve(kBuildingLimit);
    manager->guest_ids_.reserve(kGuestLimit);
    manager->other_ids_.reserve(kOtherLimit);
    game::SetObjectManager(manager.get());
    return manager;
}

void Manager::Destruct(std::unique_ptr<Manager> manager) {
    detail::g_manager_destruct.Bump();
    if (manager == nullptr) {
        return;
    }
    // The game context still names this manager here, so code run by the objects' destructors can
    // reach it. The manager itself dies with the parameter, and its destructor repeats the
    // clean-up on empty lists.
    manager->DestroyAll();
    if (game::GetObjectManager() == manager.get()) {
        game::SetObjectManager(nullptr);
    }
}

// Covers a manager that is dropped without Destruct. The comparison leaves the context alone when
// another manager has been registered meanwhile.
Manager::~Manager() {
    DestroyAll();
    if (game::GetObjectManager() == this) {
        game::SetObjectManager(nullptr);
    }
}

void Manager::DestroyAll() {
    for (std::vector<Base*>* list : {&buildings_, &guests_, &others_}) {
        for (Base*& entry : *list) {
            if (entry != nullptr) {
                Base* object = entry;
                // Found as null from here on, also by the later destructors.
                entry = nullptr;
                // The hash entry goes only if it names this very object; another object registered
                // under the same id keeps its entry.
                const auto mapped = id_map_.find(object->id);
                if (mapped != id_map_.end() && mapped->second == object) {
                    id_map_.erase(mapped);
                }
                Release(object);
            }
        }
    }
    buildings_.clear();
    guests_.clear();
    others_.clear();
    building_ids_.clear();
    guest_ids_.clear();
    other_ids_.clear();
    id_map_.clear();
    owned_.clear();
    ForgetTally();
    ForgetKinds();
}

// Takes ownership and queues the first tally count, but leaves the lists and the hash to the
// caller. The id is a parameter because Create sets object->id only after this returns.
Base* Manager::Own(std::unique_ptr<Base> made, ObjectList list, std::int32_t id) {
    Base* object = made.get();
    Owned& entry = owned_[object];
    entry = Owned{};
    entry.object = std::move(made);
    entry.list = list;
    QueueRecount(entry, id);
    if (list == ObjectList::kBuildings) {
        ForgetKinds();
    }
    return object;
}

// Ends ownership and destroys the object, leaving its list entry, id and hash entry to the caller.
// A pointer without an owning record is ignored.
void Manager::Release(Base* object) {
    const auto found = owned_.find(object);
    if (found != owned_.end()) {
        if (found->second.list == ObjectList::kBuildings) {
            ForgetKinds();
        }
        Uncount(found->second);
        // The record is erased before the destructor runs. A destructor that comes back here for
        // the same object finds no record, so nothing is destroyed twice, and one that changes
        // owned_ cannot invalidate an iterator still in use.
        std::unique_ptr<Base> owner = std::move(found->second.object);
        owned_.erase(found);
        owner.reset();
    }
}

Base* Manager::Create(const char* name, std::uint8_t class_id) {
    detail::g_manager_lifecycle.Bump();
    const ObjectFactory factory = class_id >= 1 && class_id <= kMaxClassId ? g_factories[class_id] : nullptr;
    if (factory == nullptr) {
        foundation::FatalError("Cannot create an object of an unrecognized type");
    }
    std::vector<Base*>* list = &others_;
    std::vector<std::int32_t>* ids = &other_ids_;
    ObjectList which = ObjectList::kOthers;
    std::size_t limit = kOtherLimit;
    const char* full = "No free slot left for a new object";
    if (class_id == kBuildingClass) {
        list = &buildings_;
        ids = &building_ids_;
        which = ObjectList::kBuildings;
        limit = kBuildingLimit;
        full = "No free slot left for a new building";
    } else if (class_id == kGuestClass) {
        list = &guests_;
        ids = &guest_ids_;
        which = ObjectList::kGuests;
        limit = kGuestLimit;
        full = "No free slot left for a new guest";
    }
    if (list->size() >= limit) {
        foundation::FatalError("%s", full);
    }
    std::unique_ptr<Base> made = factory(name);
    if (made == nullptr) {
        foundation::FatalError("Cannot create an object of an unrecognized type");
    }
    if (next_id_ == kWorldIdBits) {
        foundation::FatalError("No free object id left");
    }
    // Read after the factory has run: if a constructor creates further objects, they have taken
    // their ids by now and next_id_ is already past them.
    const auto id = static_cast<std::int32_t>(next_id_);
    Base* object = Own(std::move(made), which, id);
    list->push_back(object);
    ids->push_back(id);
    id_map_[id] = object;
    object->id = id;
    ++next_id_;
    return object;
}

// The slot is looked up in the id lists, not in the hash, so an entry whose object is null can
// still be removed. The object is destroyed while its entry is still listed.
bool Manager::RemoveById(std::int32_t id) {
    const std::int32_t slot = SlotOfId(id);
    if (slot < 0) {
        return false;
    }
    Base* object = ObjectAtSlot(slot);
    if (object != nullptr) {
        Release(object);
        const auto mapped = id_map_.find(id);
        if (mapped != id_map_.end() && mapped->second == object) {
            id_map_.erase(mapped);
        }
    }
    if (slot < kGuestSlotBase) {
        // Release has already marked the lists by behaviour stale, but a query made by the
        // destructor could have rebuilt them with this building included.
        ForgetKinds();
        // Later buildings move down one place instead of the last one filling the hole, because
        // the list must stay ordered by y.
        buildings_.erase(buildings_.begin() + slot);
        building_ids_.erase(building_ids_.begin() + slot);
        return true;
    }
    // Guests and others: the last entry fills the hole.
    const bool guest = slot < kOtherSlotBase;
    std::vector<Base*>& list = guest ? guests_ : others_;
    std::vector<std::int32_t>& ids = guest ? guest_ids_ : other_ids_;
    const std::size_t index = static_cast<std::size_t>(slot - (guest ? kGuestSlotBase : kOtherSlotBase));
    // With guests A, B, C, D, removing B leaves A, D, C: D moves from slot 503 to slot 501. A slot
    // kept across a removal may therefore name another object. If the entry is itself the last, it
    // is copied onto itself and then popped.
    list[index] = list.back();
    ids[index] = ids.back();
    list.pop_back();
    ids.pop_back();
    return true;
}

bool Manager::DestroyObject(std::int32_t id) {
    detail::g_manager_lifecycle.Bump();
    return RemoveById(id);
}

void Manager::SortNewestBuilding() {
    detail::g_manager_lifecycle.Bump();
    InsertBuildingSorted();
}

// One insertion sort step: it assumes that all buildings but the last are already in order, so it
// has to run after each placement and not once after several.
void Manager::InsertBuildingSorted() {
    if (buildings_.size() < 2) {
        return;
    }
    ForgetKinds();
    Base* newest = buildings_.back();
    const std::int32_t newest_id = building_ids_.back();
    const float y = newest != nullptr ? newest->pos.y : 0.0f;
    std::size_t place = buildings_.size() - 1;
    // Equal y keeps the newer building behind the older ones.
    while (place > 0 && buildings_[place - 1] != nullptr && buildings_[place - 1]->pos.y > y) {
        // With y values 10, 20, 30 and a new 20, only the 30 moves up, giving 10, 20, new 20, 30.
        // Ids move along with the pointers, since both lists share their indexes. A null entry
        // ends the walk.
        buildings_[place] = buildings_[place - 1];
        building_ids_[place] = building_ids_[place - 1];
        --place;
    }
    buildings_[place] = newest;
    building_ids_[place] = newest_id;
}

// A linear search through up to 18,500 ids, unlike the hashed FindById. It also answers for an id
// whose object is null, as happens during a load.
std::int32_t Manager::SlotOfId(std::int32_t id) const {
    const struct {
        const std::vector<std::int32_t>* ids;
        std::int32_t base;
    } lists[] = {{&building_ids_, 0}, {&guest_ids_, kGuestSlotBase}, {&other_ids_, kOtherSlotBase}};
    for (const auto& list : lists) {
        const auto found = std::find(list.ids->begin(), list.ids->end(), id);
        if (found != list.ids->end()) {
            return list.base + static_cast<std::int32_t>(found - list.ids->begin());
        }
    }
    return -1;
}

// The lists are packed from index 0, so a slot inside a list's range but past its current size
// gives null: with three guests, slot 502 is the last one and 503 is null.
Base* Manager::ObjectAtSlot(std::int32_t slot) const {
    if (slot < 0) {
        return nullptr;
    }
    const auto pick = [](const std::vector<Base*>& list, std::int32_t index) -> Base* {
        return static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
    };
    if (slot < kGuestSlotBase) {
        return pick(buildings_, slot);
    }
    if (slot < kOtherSlotBase) {
        return pick(guests_, slot - kGuestSlotBase);
    }
    return pick(others_, slot - kOtherSlotBase);
}

Base* Manager::FindById(std::int32_t id) const {
    detail::g_manager_queries.Bump();
    const auto found = id_map_.find(id);
    return found != id_map_.end() ? found->second : nullptr;
}

// The result is a copy, so a caller may create, move or destroy buildings while walking it without
// disturbing the kept lists.
std::vector<Base*> Manager::GetBuildingsOfKind(std::int32_t behaviour) const {
    std::vector<Base*> result;
    const BuildingServices* services = GetBuildingServices();
    if (services == nullptr) {
        return result;
    }
    if (!kinds_fresh_ || kinds_services_ != services) {
        kinds_.clear();
        bool settled = true;
        for (Base* building : buildings_) {
            if (building == nullptr) {
                continue;
            }
            if (building->type != kBuildingClass) {
                // Its class id may yet be set: the lists are made again next time.
                settled = false;
                continue;
            }
            // A building for which the services give no behaviour lands in no list, yet does not
            // stop the lists from counting as fresh.
            if (const auto kind = services->Behaviour(*building)) {
                kinds_[*kind].push_back(building);
            }
        }
        kinds_services_ = services;
        kinds_fresh_ = settled;
    }
    const auto found = kinds_.find(behaviour);
    if (found == kinds_.end()) {
        return result;
    }
    result.reserve(found->second.size());
    for (Base* building : found->second) {
        // Checked again because a building's class id may have changed since the lists were made.
        if (building->type == kBuildingClass) {
            result.push_back(building);
        }
    }
    return result;
}

void Manager::ReadObjects() {
    SaveLoadServices* load = GetSaveLoadServices();
    if (load == nullptr) {
        foundation::FatalError("tdm.save load: %s", "objects: no save is being loaded");
    }
    SavedObjectList saved;
    load->LoadPendingObjectList(saved);
    const struct {
        std::uint32_t count;
        std::size_t limit;
        std::int32_t base;
        const char* what;
    } ranges[] = {{saved.buildings, kBuildingLimit, 0, "buildings"},
                  {saved.guests, kGuestLimit, kGuestSlotBase, "guests"},
                  {saved.others, kOtherLimit, kOtherSlotBase, "other objects"}};
    // Checked before the loops below index the list by slot, up to kSlotCount - 1.
    if (saved.ids_by_slot.size() != kSlotCount) {
        load->FailPendingLoad("objects: the id list does not hold 18500 slots");
        return;
    }
    for (const auto& range : ranges) {
        if (range.count > range.limit) {
            load->FailPendingLoad(std::string("objects: too many ") + range.what);
            return;
        }
    }
    // Every saved id must be usable before anything is created.
    std::unordered_set<std::int32_t> seen;
    char text[96];
    for (const auto& range : ranges) {
        for (std::uint32_t i = 0; i < range.count; ++i) {
            const std::int32_t id = saved.ids_by_slot[static_cast<std::size_t>(range.base) + i];
            if (id == kNoObject || id == static_cast<std::int32_t>(kWorldIdBits) || !seen.insert(id).second) {
                std::snprintf(text, sizeof(text), "objects: duplicate or reserved id %d", id);
                load->FailPendingLoad(text);
                return;
            }
            // Compared unsigned, as ids are handed out: id -5 counts as 4294967291 and needs a
            // larger next_id. This keeps later creations from reusing a saved id.
            if (!(saved.next_id > static_cast<std::uint32_t>(id))) {
                std::snprintf(text, sizeof(text), "objects: next_id %u is not above id %d", saved.next_id, id);
                load->FailPendingLoad(text);
                return;
            }
        }
    }
    std::vector<Base*>* lists[] = {&buildings_, &guests_, &others_};
    std::vector<std::int32_t>* id_lists[] = {&building_ids_, &guest_ids_, &other_ids_};
    for (int k = 0; k < 3; ++k) {
        // The lists get their final size and all their ids first, with null objects. While objects
        // load, SlotOfId already knows every saved id, but FindById gives null for those not yet
        // made.
        lists[k]->assign(ranges[k].count, nullptr);
        id_lists[k]->assign(saved.ids_by_slot.begin() + ranges[k].base,
                            saved.ids_by_slot.begin() + ranges[k].base + ranges[k].count);
    }
    id_map_.clear();
    ForgetTally();
    ForgetKinds();
    next_id_ = saved.next_id;
    keyline_ = saved.keyline;
    // Runs on across the three lists, unlike i: with 2 buildings and 3 guests, the first other
    // object is entry 5.
    std::uint32_t entry = 0;
    for (int k = 0; k < 3; ++k) {
        for (std::uint32_t i = 0; i < ranges[k].count; ++i, ++entry) {
            std::uint8_t class_id = 0;
            std::string name;
            load->ReadPendingObjectIdentity(entry, class_id, name);
            const std::int32_t id = (*id_lists[k])[i];
            if (name.size() >= sizeof(Base::name)) {
                std::snprintf(text, sizeof(text), "objects: name of object %d too long", id);
                load->FailPendingLoad(text);
                return;
            }
            // The list decides the class of buildings and guests; the saved class id chooses the
            // factory only for the others, where classes 2 and 3 are refused.
            const std::uint8_t made_as = k == 0 ? kBuildingClass : k == 1 ? kGuestClass : class_id;
            const ObjectFactory factory = GetObjectFactory(made_as);
            if (factory == nullptr || (k == 2 && (made_as == kBuildingClass || made_as == kGuestClass))) {
                foundation::FatalError("Cannot create an object of an unrecognized type");
            }
            Base* object = Own(factory(name.c_str()), static_cast<ObjectList>(k), id);
            (*lists[k])[i] = object;
            // Registered before its fields are loaded, so a lookup made during that load finds
            // this object and the earlier ones.
            id_map_[id] = object;
            load->LoadPendingObject(*object, class_id, entry);
        }
    }
}

}  // namespace tdm::object
