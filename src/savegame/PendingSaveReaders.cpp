/*
 * Moves sections of the pending save straight into the running game's parts. One stateless object
 * stands behind both service interfaces; a pull fetches the pending load, picks its section by
 * name and runs that section's reader on the live component. Sections under "managers" are chosen
 * through a table keyed by record name. A section the document lacks reaches its reader as JSON
 * null. Readers write into live state with no way back, so a failure ends the program instead of
 * returning to the world that asked.
 */
#include "savegame/PendingSaveReaders.h"

#include <array>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "foundation/HangLimit.h"
#include "object/Base.h"
#include "object/GridSection.h"
#include "object/MessageHandler.h"
#include "object/ObjectEntries.h"
#include "object/SaveLoadServices.h"
#include "render/map/MapView.h"
#include "render/map/MapViewSection.h"
#include "savegame/LiveObjectCallbacks.h"
#include "savegame/QueuedLoad.h"
#include "staff/ConstructionManager.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldSection.h"
#include "world/WorldServices.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::savegame {

namespace {

// A reader of one managers section into the running world's component.
using ManagerReader = bool (*)(const nlohmann::json& section, const QueuedLoad& load, world::World& world,
                               std::string& error);

// Turns a possibly null component into a reference. FailPendingLoad does not return, so the
// dereference is reached only with a real part.
template <typename T>
T& Component(T* part, const char* what) {
    if (part == nullptr) {
        FailPendingLoad(std::string("the world has no ") + what);
    }
    return *part;
}

// `record` is the name the caller asks by and `member` the key under "managers"; they can differ
// by more than case, as "MessageHandler" and "messages" do.
struct ManagerRow {
    std::string_view record;
    const char* member;
    ManagerReader read;
};

// The managers in the order of the old binary save's sections.
constexpr std::array<ManagerRow, 8> kManagers = {{
    {"FerryManager", "ferry",
     [](const nlohmann::json& s, const QueuedLoad& l, world::World& w, std::string& e) {
         return world::ReadFerryManagerSection(s, &l.context, Component(w.ferry(), "ferry manager"), e);
     }},
    {"EventManager", "events",
     [](const nlohmann::json& s, const QueuedLoad&, world::World& w, std::string& e) {
         return Component(w.events(), "events manager").Load(s, e);
     }},
    {"RepairManager", "repair",
     [](const nlohmann::json& s, const QueuedLoad&, world::World& w, std::string& e) {
         return world::ReadRepairManagerSection(s, Component(w.repair(), "repair manager"), e);
     }},
    {"FeedbackManager", "feedback",
     [](const nlohmann::json& s, const QueuedLoad& l, world::World& w, std::string& e) {
         return world::ReadFeedbackManagerSection(s, &l.context, Component(w.feedback(), "feedback manager"), e);
     }},
    {"MessageHandler", "messages",
     [](const nlohmann::json& s, const QueuedLoad&, world::World& w, std::string& e) {
         return object::ReadMessageHandlerSection(s, Component(w.messages(), "message handler"), e);
     }},
    {"CleaningManager", "cleaning",
     [](const nlohmann::json& s, const QueuedLoad&, world::World& w, std::string& e) {
         return world::ReadCleaningManagerSection(s, Component(w.cleaning(), "cleaning manager"), e);
     }},
    {"ConstructionManager", "construction",
     [](const nlohmann::json& s, const QueuedLoad&, world::World& w, std::string& e) {
         // The cast gives null both for an absent manager and for one of another type, and
         // Component ends the load the same way for the two.
         auto* construction = dynamic_cast<staff::ConstructionManager*>(w.construction());
         return Component(construction, "construction manager").LoadSection(s, e);
     }},
    {"Weather", "weather",
     [](const nlohmann::json& s, const QueuedLoad&, world::World& w, std::string& e) {
         return Component(w.weather(), "weather").ReadSection(s, e);
     }},
}};

// The reference stays good only while the pending slot holds this load, so the slot must not be
// changed during a pull.
const QueuedLoad& Pending() {
    const std::shared_ptr<const QueuedLoad>& load = PendingSave();
    if (load == nullptr) {
        FailPendingLoad("no save is being loaded");
    }
    return *load;
}

// The world comes from the game context, so it must be set there before the map or a manager is
// pulled; the world and player pulls get theirs as an argument.
world::World& RunningWorld() { return Component(game::GameContext::Get().world, "world"); }

// The document's member of a required or optional section; null when absent.
const nlohmann::json& Section(const QueuedLoad& load, const char* name) {
    const auto found = load.document.is_object() ? load.document.find(name) : load.document.end();
    return found != load.document.end() ? *found : SharedNull();
}

// `error` is bound by reference, so a reader's message written while the first argument is
// evaluated is seen here whatever the order of evaluation.
void Check(bool ok, const std::string& error) {
    if (!ok) {
        FailPendingLoad(error);
    }
}

// The "objects" entry of an index, ending the load past the end.
const nlohmann::json& Entry(const QueuedLoad& load, std::uint32_t index) {
    const nlohmann::json& objects = Section(load, "objects");
    // Indexing a const JSON array past its end is undefined, hence the test first: with 3 entries,
    // index 2 is the last good one and 3 ends the load with "objects: no entry 3".
    if (!objects.is_array() || index >= objects.size()) {
        FailPendingLoad("objects: no entry " + std::to_string(index));
    }
    return objects[index];
}

class Readers final : public world::WorldPendingLoads, public object::SaveLoadServices {
public:
    // Passes the value to the hook and returns the hook's answer; without a hook nothing changes
    // and the answer is 0.
    std::int32_t SetHangLimit(std::int32_t milliseconds) override {
        return foundation::HangLimitHook != nullptr
                   ? static_cast<std::int32_t>(foundation::HangLimitHook(static_cast<std::uint32_t>(milliseconds)))
                   : 0;
    }

    std::int32_t LoadPendingWorld(world::World& world) override {
        const QueuedLoad& load = Pending();
        std::uint32_t script_state = 0;
        std::string error;
        // The script state is not applied here: the reader hands it out separately and the caller
        // receives it as the result.
        Check(world::ReadWorld(Section(load, "world"), load.context, world, script_state, error), error);
        return static_cast<std::int32_t>(script_state);
    }

    void LoadPendingMap() override {
        const QueuedLoad& load = Pending();
        std::string error;
        Check(object::ReadMapSection(Section(load, "map"), Component(RunningWorld().grid(), "island grid"), error),
              error);
    }

    void LoadPendingPlayer(world::World& world) override {
        const QueuedLoad& load = Pending();
        std::string error;
        Check(world::ReadPlayerSection(Section(load, "player"), Component(world.player(), "player"), error), error);
    }

    void LoadPendingManager(std::string_view record) override {
        const QueuedLoad& load = Pending();
        // Record names are compared exactly, case included; falling out of the loop means that no
        // row matched.
        for (const ManagerRow& row : kManagers) {
            if (row.record == record) {
                std::string error;
                Check(row.read(ManagerSection(load.document, row.member), load, RunningWorld(), error), error);
                return;
            }
        }
        FailPendingLoad(std::string(record) + ": no section reader");
    }

    void LoadPendingView() override {
        const QueuedLoad& load = Pending();
        render::MapView& view = Component(game::GetMapView(), "map view");
        std::vector<std::int32_t> blocks;
        std::string error;
        Check(render::ReadViewSection(Section(load, "view"), view, blocks, error), error);
        // The reader only collects the block numbers; they are queued after Check has accepted the
        // whole section, so a failed read queues nothing.
        view.EnqueueRebuildBlocks(blocks);
    }

    void LoadPendingObjectList(object::SavedObjectList& list) override {
        const QueuedLoad& load = Pending();
        // Clears what the caller's list held, so that no earlier entries mix with those of this
        // save.
        list = {};
        std::string error;
        // Two different sections share the name "objects": the object manager's own values under
        // "managers", and the top-level list of entries.
        Check(object::ReadObjectList(ManagerSection(load.document, "objects"), Section(load, "objects"), load.context,
                                     list, error),
              error);
    }

    // Reads just the class and name of an entry; LoadPendingObject reads the entry into an object
    // under the same index.
    void ReadPendingObjectIdentity(std::uint32_t entry, std::uint8_t& class_id, std::string& name) override {
        const QueuedLoad& load = Pending();
        std::string error;
        Check(object::ReadObjectIdentity(Entry(load, entry), load.context, class_id, name, error), error);
    }

    void LoadPendingObject(object::Base& object, std::uint8_t class_id, std::uint32_t entry) override {
        // ReadObject is given no class id, so the object has to carry its type before the read
        // starts.
        object.type = class_id;
        const QueuedLoad& load = Pending();
        const world_save::ObjectLoadCallbacks callbacks = LiveObjectCallbacks();
        std::string error;
        Check(object::ReadObject(Entry(load, entry), load.context, callbacks, object, error), error);
    }

    // The qualified name picks the free function; without it the member would call itself without
    // end.
    [[noreturn]] void FailPendingLoad(std::string_view text) override { savegame::FailPendingLoad(text); }
};

Readers& TheReaders() {
    static Readers readers;
    return readers;
}

}  // namespace

void RegisterPendingSaveReaders() {
    world::SetWorldPendingLoads(&TheReaders());
    object::SetSaveLoadServices(&TheReaders());
}

void UnregisterPendingSaveReaders() {
    // The slots are compared and cleared one by one, so services that someone else has put into
    // one of them stay in place.
    if (world::GetWorldPendingLoads() == &TheReaders()) {
        world::SetWorldPendingLoads(nullptr);
    }
    if (object::GetSaveLoadServices() == &TheReaders()) {
        object::SetSaveLoadServices(nullptr);
    }
}

void FailPendingLoad(std::string_view text) {
    // A string_view need not end in a zero byte, which %s requires, so the text is copied first.
    // Passing it as an argument also keeps percent signs in a message from being read as formats.
    const std::string message(text);
    foundation::FatalError("tdm.save load: %s", message.c_str());
}

}  // namespace tdm::savegame
