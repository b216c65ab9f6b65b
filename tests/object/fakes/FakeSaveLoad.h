// A pending save for the object manager's tests: its object list, one
// identity per entry, and a FailPendingLoad that ends the process the way the
// save games do ("tdm.save load: %s" through FatalError).
#pragma once

#include <string>
#include <vector>

#include "foundation/Fatal.h"
#include "object/Base.h"
#include "object/SaveLoadServices.h"

namespace tdm::object::fakes {

class FakeSaveLoad : public SaveLoadServices {
public:
    struct Entry {
        std::uint8_t class_id = 0;
        std::string name;
        WorldPoint pos;
    };

    void LoadPendingObjectList(SavedObjectList& out) override { out = list; }
    void ReadPendingObjectIdentity(std::uint32_t n, std::uint8_t& class_id, std::string& name) override {
        if (n >= entries.size()) {
            FailPendingLoad("objects: no entry " + std::to_string(n));
        }
        class_id = entries[n].class_id;
        name = entries[n].name;
    }
    void LoadPendingObject(Base& object, std::uint8_t class_id, std::uint32_t n) override {
        object.SetType(class_id);
        object.id = list.ids_by_slot.at(SlotOfEntry(n));
        object.SetPositionXYZ(entries.at(n).pos.x, entries.at(n).pos.y, entries.at(n).pos.z);
        loaded.push_back(n);
    }
    void FailPendingLoad(std::string_view text) override {
        foundation::FatalError("tdm.save load: %s", std::string(text).c_str());
    }

    // The slot of the n-th entry: buildings, then guests, then others.
    std::size_t SlotOfEntry(std::uint32_t n) const {
        if (n < list.buildings) {
            return n;
        }
        if (n < list.buildings + list.guests) {
            return 500 + (n - list.buildings);
        }
        return 2000 + (n - list.buildings - list.guests);
    }

    SavedObjectList list;
    std::vector<Entry> entries;
    std::vector<std::uint32_t> loaded;
};

}  // namespace tdm::object::fakes
