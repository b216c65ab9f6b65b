// What the object manager asks of the save games while a saved world is
// loaded: the pending save's object list and its entries. The save-game code
// implements this interface and stores it in the game context's
// objectServices.saveLoad slot while a load runs.
//
// Every read that fails ends the load through FailPendingLoad, which does not
// return ("tdm.save load: %s" through FatalError).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::object {

struct Base;

// The objects list and managers.objects record of a save: the entry count,
// the list counts, the saved ids by slot (slots 0-499 buildings, 500-1999
// guests, 2000-18,499 others), the next id and the keyline switch.
struct SavedObjectList {
    std::uint32_t total = 0;  // buildings + guests + others
    std::uint32_t buildings = 0;
    std::uint32_t guests = 0;
    std::uint32_t others = 0;
    std::vector<std::int32_t> ids_by_slot;  // 18,500 entries
    std::uint32_t next_id = 0;
    bool keyline = false;
};

class SaveLoadServices {
public:
    virtual ~SaveLoadServices() = default;
    // Reads the objects list and managers.objects of the pending save.
    virtual void LoadPendingObjectList(SavedObjectList& list) = 0;
    // The class id (1-20) and creation name (at most 127 characters) of entry n.
    virtual void ReadPendingObjectIdentity(std::uint32_t entry, std::uint8_t& class_id, std::string& name) = 0;
    // Stores the class id in the object and reads entry n's saved state into it.
    virtual void LoadPendingObject(Base& object, std::uint8_t class_id, std::uint32_t entry) = 0;
    // Ends the load with the text; does not return.
    virtual void FailPendingLoad(std::string_view text) = 0;
};

// The registered saveLoad, or null; SetSaveLoadServices(null) clears the slot.
SaveLoadServices* GetSaveLoadServices();
void SetSaveLoadServices(SaveLoadServices* services);

}  // namespace tdm::object
