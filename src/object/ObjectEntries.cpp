/*
 * Turns objects into JSON entries and back, keeping the identity members here and leaving the
 * class's records to the functions in its record row. Loading takes two steps: ReadObjectList
 * checks every identity and assigns slots, and ReadObject later fills an object that already has
 * its class id and id. Each public operation clears the caller's error text first, and those that
 * fill an entry or an object share that text with their writer or reader. Success is therefore
 * judged by whether the text is still empty at the end.
 */
#include "object/ObjectEntries.h"

#include <algorithm>
#include <array>
#include <span>

#include "object/Base.h"
#include "object/Manager.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/SpriteInstance.h"
#include "save/ContentKey.h"
#include "save/JsonFloatCodec.h"

namespace tdm::object {

namespace {

// One row of the saving direction, from class id to names. The views point at string literals, so
// they stay valid for the whole run.
struct ClassNames {
    std::string_view kind;
    std::string_view class_name;
};

// By class id; row 0 is unused.
constexpr std::array<ClassNames, kMaxClassId + 1> kClassNames = {{
    {"staff", ""},
    {"scenery", ""},
    {"building", ""},
    {"guest", ""},
    {"vehicle", ""},
    {"table", ""},
    {"staff", "service"},
    {"staff", "lifeguard"},
    {"staff", "mechanic"},
    {"staff", "rep"},
    {"staff", "builder"},
    {"staff", "cleaner"},
    {"staff", "security"},
    {"animal", ""},
    {"performer", "cabaret"},
    {"performer", "singer"},
    {"performer", "weightlifter"},
    {"performer", "catwalk"},
    {"performer", "wettshirt"},
    {"staff", "waiter"},
    {"performer", "aerobic"},
}};

// One row of the loading direction, from name to class id. No row may use id 0, because Lookup
// returns it for a name it does not find.
struct NamedClass {
    std::string_view name;
    std::uint8_t class_id;
};

// The kinds that settle the class on their own. "staff" and "performer" are absent because they
// need the "class" member as well. The ids must agree with the row positions in kClassNames, or an
// object would load as another class than it was saved as.
constexpr std::array<NamedClass, 6> kKinds = {{
    {"scenery", 1},
    {"building", 2},
    {"guest", 3},
    {"vehicle", 4},
    {"table", 5},
    {"animal", 13},
}};

// Staff and performer classes share one table, which works because no class name occurs in both
// groups. Each id is the row position in kClassNames: "waiter" is 19 here and stands in row 19
// there.
constexpr std::array<NamedClass, 14> kClasses = {{
    {"service", 6},
    {"waiter", 19},
    {"lifeguard", 7},
    {"mechanic", 8},
    {"rep", 9},
    {"builder", 10},
    {"cleaner", 11},
    {"security", 12},
    {"cabaret", 14},
    {"singer", 15},
    {"weightlifter", 16},
    {"catwalk", 17},
    {"wettshirt", 18},
    {"aerobic", 20},
}};

// The position is the number kept in the sprite: 0 is "n", 1 "e", 2 "s" and 3 "w". Saving indexes
// this list and loading searches it, so reordering it would turn the buildings of existing saves.
constexpr std::array<std::string_view, 4> kDirections = {"n", "e", "s", "w"};

std::uint8_t Lookup(std::string_view name, std::span<const NamedClass> table) {
    for (const NamedClass& row : table) {
        if (row.name == name) {
            return row.class_id;
        }
    }
    return 0;
}

// A missing member and one that is not text both give an empty view, which matches no row in
// Lookup. The view points into the entry, so it must not outlive the entry or a change to that
// member.
std::string_view TextMember(const nlohmann::json& entry, const char* name) {
    const auto it = entry.find(name);
    if (it == entry.end() || !it->is_string()) {
        return {};
    }
    // Taking a reference matters here: a string returned by value would be gone before the caller
    // used the view.
    return it->get_ref<const std::string&>();
}

// Stops at the first NUL or at the buffer's end, so a buffer filled to its last byte is still read
// within its bounds.
std::string_view NameOf(const char* buffer, std::size_t size) {
    return {buffer, static_cast<std::size_t>(std::find(buffer, buffer + size, '\0') - buffer)};
}

bool ValidClass(std::uint8_t class_id) {
    return class_id >= 1 && class_id <= kMaxClassId;
}

// Prints the id as unsigned, just as the "id" member is written, so that messages and entries
// agree: -1 becomes 4294967295.
std::string IdText(std::int32_t id) {
    return std::to_string(static_cast<std::uint32_t>(id));
}

// Moves a building's direction out of its sprite record into the entry's "dir".
void MoveBuildingDirection(nlohmann::ordered_json& entry, std::string_view prefix, std::string& error) {
    const auto sprite = entry.find("sprite");
    if (sprite == entry.end() || !sprite->is_object()) {
        return;
    }
    const auto dir = sprite->find("dir");
    if (dir == sprite->end() || !dir->is_number()) {
        return;
    }
    // The sprite writer stores the direction's bits as unsigned, so a negative direction arrives
    // here as a very large number and fails the same test as 4 would.
    const std::uint32_t direction = dir->get<std::uint32_t>();
    if (direction > 3) {
        // An error recorded earlier by the class's writer is kept, since the first one is the more
        // useful.
        if (error.empty()) {
            error = std::string(prefix) + ": building rotation out of range";
        }
        return;
    }
    // The sprite's member goes first: adding "dir" to the entry may move its
    // members, and with them the sprite record the iterator points at.
    sprite->erase(dir);
    entry["dir"] = kDirections[direction];
}

// Sets a building's direction from the entry's "dir".
void ReadBuildingDirection(Base& object, ObjectStateReader& reader) {
    const nlohmann::json* dir = reader.Find("dir");
    // Without a usable "dir" the sprite keeps the direction it already has. The sprite can be null
    // when the base record failed before one was created, and that error is already recorded.
    if (dir == nullptr || dir->is_null() || object.sprite == nullptr) {
        return;
    }
    if (dir->is_string()) {
        const auto it = std::find(kDirections.begin(), kDirections.end(), dir->get_ref<const std::string&>());
        if (it != kDirections.end()) {
            // The whole state is fetched and set again because only the direction may change; a
            // fresh state would lose the animation and frame just loaded. For "s" the position in
            // the list is 2, which becomes the direction.
            SpriteAnimationState state = object.sprite->AnimationState();
            state.direction = static_cast<std::int32_t>(it - kDirections.begin());
            object.sprite->SetAnimationState(state);
            return;
        }
    }
    // Reached both for a value that is not text and for text that is not in the list.
    reader.Fail("dir", "not n, e, s or w");
}

// The slot table's lists: first slot and capacity.
struct ListShape {
    std::size_t first;
    std::size_t capacity;
};
// Indexed by the result of ListOf. The row order is also the order in which the entries must come.
constexpr std::array<ListShape, 3> kLists = {{
    {0, kBuildingLimit},
    {static_cast<std::size_t>(kGuestSlotBase), kGuestLimit},
    {static_cast<std::size_t>(kOtherSlotBase), kOtherLimit},
}};

// The numbers rise in the order the lists must appear, and ReadObjectList compares them for that,
// so they are more than mere indexes.
int ListOf(std::uint8_t class_id) {
    return class_id == kBuildingClass ? 0 : class_id == kGuestClass ? 1 : 2;
}

}  // namespace

// WriteObject builds its message prefix from this before it has checked the class id, which is why
// an unknown id must still give a name.
std::string_view KindName(std::uint8_t class_id) {
    return ValidClass(class_id) ? kClassNames[class_id].kind : kClassNames[0].kind;
}

std::string_view ClassName(std::uint8_t class_id) {
    return ValidClass(class_id) ? kClassNames[class_id].class_name : std::string_view();
}

// Writes the identity first, then the class's records, and last moves a building's direction.
// After a failure in the records the entry stays partly filled, so only the result tells whether
// it can be used.
bool WriteObject(const Base& object, const world_save::WriteContext& context, nlohmann::ordered_json& entry,
                 std::string& error) {
    error.clear();
    std::string prefix = std::string(KindName(object.type)) + " " + IdText(object.id);
    const ObjectRecordRow row = GetObjectRecordRow(object.type);
    if (!ValidClass(object.type) || row.write == nullptr) {
        error = prefix + ": no writer for object type " + std::to_string(object.type);
        return false;
    }
    // Room for the entry's members and records: a growing member list
    // copies the records written so far instead of moving them.
    entry = nlohmann::ordered_json::object();
    entry.get_ref<nlohmann::ordered_json::object_t&>().reserve(16);
    ObjectStateWriter writer(prefix, context, entry, error);
    entry["id"] = static_cast<std::uint32_t>(object.id);
    entry["kind"] = KindName(object.type);
    const std::string_view name = NameOf(object.name, sizeof object.name);
    std::string type = save::MakeKey(name);
    entry["type"] = type;
    // A name that is not its own key ("Bench-6" from a world script) is kept
    // as it stands: name lookups after a load must still find the object.
    if (name != type) {
        entry["name"] = writer.ToUtf8(name);
    }
    if (const std::string_view class_name = ClassName(object.type); !class_name.empty()) {
        entry["class"] = class_name;
    }
    // This reference points into the entry's member list, and adding a member may move it. It is
    // therefore used up before "created_as" and the class's records are added.
    nlohmann::ordered_json& pos = entry["pos"];
    pos = nlohmann::ordered_json::array();
    pos.get_ref<nlohmann::ordered_json::array_t&>().reserve(3);
    pos.push_back(save::FloatToJsonValue(object.pos.x));
    pos.push_back(save::FloatToJsonValue(object.pos.y));
    pos.push_back(save::FloatToJsonValue(object.pos.z));
    if (row.creation_name != nullptr) {
        const char* created = row.creation_name(object);
        std::string created_key = save::MakeKey(NameOf(created, 32));
        // "created_as" is written only when it differs from "type", and ReadObjectIdentity falls
        // back to "type" when it is absent.
        if (created_key != type) {
            entry["created_as"] = std::move(created_key);
        }
    }

    row.write(object, writer);
    // Must follow the class's writer, which is what puts the sprite record into the entry.
    if (object.type == kBuildingClass) {
        MoveBuildingDirection(entry, prefix, error);
    }
    return error.empty();
}

bool WriteObjectManagerSection(std::uint32_t next_id, std::uint8_t keyline, nlohmann::ordered_json& node,
                               std::string& error) {
    error.clear();
    node = nlohmann::ordered_json::object();
    node["next_id"] = next_id;
    // The flag arrives as a raw byte so that a value such as 2 can be reported, which a bool could
    // not show. The record is completed all the same.
    if (keyline > 1) {
        error = "ObjectManager.keyline: bool value " + std::to_string(keyline);
    }
    node["keyline"] = keyline != 0;
    return error.empty();
}

// The outputs are emptied first and the class id is set last, so a failed call leaves class id 0
// and an empty name.
bool ReadObjectIdentity(const nlohmann::json& entry, const world_save::ReadContext& context,
                        std::uint8_t& class_id, std::string& creation_name, std::string& error) {
    error.clear();
    class_id = 0;
    creation_name.clear();
    const auto id = entry.is_object() ? entry.find("id") : entry.end();
    // A negative number or a fraction is not an unsigned number to the parser, so ids of those
    // forms are refused here.
    if (!entry.is_object() || id == entry.end() || !id->is_number_unsigned()) {
        error = "objects: an entry without an id";
        return false;
    }
    const std::string prefix = "object " + std::to_string(id->get<std::uint64_t>());
    const std::string_view kind = TextMember(entry, "kind");
    std::uint8_t found = Lookup(kind, kKinds);
    // Neither kind is in kKinds, so the first lookup gave 0 and the "class" member decides. An
    // entry without one stays at 0 and fails below.
    if (kind == "staff" || kind == "performer") {
        found = Lookup(TextMember(entry, "class"), kClasses);
    }
    if (found == 0) {
        error = prefix + ": no object type for kind '" + std::string(kind) + "'";
        return false;
    }
    const auto created = entry.find("created_as");
    const std::string_view name =
        created != entry.end() ? TextMember(entry, "created_as") : TextMember(entry, "type");
    if (!ToEngineText(context, name, creation_name)) {
        creation_name.clear();
        error = prefix + ".created_as: a character outside the code page";
        return false;
    }
    class_id = found;
    return true;
}

// The row is chosen by the object's own class id, not by the entry's "kind", so the caller must
// have set it from ReadObjectIdentity. On failure the object may be partly filled.
bool ReadObject(const nlohmann::json& entry, const world_save::ReadContext& context,
                const world_save::ObjectLoadCallbacks& callbacks, Base& object, std::string& error) {
    error.clear();
    const std::string prefix = "object " + IdText(object.id);
    if (!entry.is_object()) {
        error = prefix + ": not an object";
        return false;
    }
    ObjectStateReader reader(prefix, entry, context, callbacks, error);
    const ObjectRecordRow row = GetObjectRecordRow(object.type);
    if (!ValidClass(object.type) || row.read == nullptr) {
        error = prefix + ": no reader for object type " + std::to_string(object.type);
        return false;
    }
    row.read(object, reader);
    // Must follow the class's reader: that is what creates the sprite and sets its state, and it
    // would overwrite a direction set earlier.
    if (object.type == kBuildingClass) {
        ReadBuildingDirection(object, reader);
    }
    return error.empty();
}

// Walks the entries once and stops at the first error, by which time the list may already be
// partly filled.
bool ReadObjectList(const nlohmann::json& manager, const nlohmann::json& objects,
                    const world_save::ReadContext& context, SavedObjectList& list, std::string& error) {
    error.clear();
    list = SavedObjectList{};
    // -1 marks an empty slot.
    list.ids_by_slot.assign(kSlotCount, -1);
    if (!manager.is_object() || !objects.is_array()) {
        error = "managers.objects: not an object";
        return false;
    }
    std::array<std::uint32_t, 3> counts{};
    int previous = 0;
    // Kept in 64 bits so that one past the id 4294967295 does not wrap round to 0.
    std::uint64_t past_highest = 0;
    std::uint8_t class_id = 0;
    std::string name;
    for (const nlohmann::json& entry : objects) {
        if (!ReadObjectIdentity(entry, context, class_id, name, error)) {
            return false;
        }
        // The constant form of this lookup needs the member to exist, which the identity check
        // above has ensured.
        const std::uint32_t id = static_cast<std::uint32_t>(entry["id"].get<std::uint64_t>());
        const int which = ListOf(class_id);
        // Equal is allowed and only a step back is refused: building, guest, building fails at the
        // third entry because 0 is below 1.
        if (which < previous) {
            error = "object " + std::to_string(id) + ": not in the order buildings, guests, others";
            return false;
        }
        // Tested before the slot is filled, since one entry too many would land outside its list's
        // range.
        if (counts[which] >= kLists[which].capacity) {
            error = "object " + std::to_string(id) + ": its list is full";
            return false;
        }
        // Slots fill without gaps from the list's first: with guests starting at 500, the third
        // guest finds a count of 2 and takes slot 502.
        list.ids_by_slot[kLists[which].first + counts[which]] = static_cast<std::int32_t>(id);
        ++counts[which];
        previous = which;
        past_highest = std::max<std::uint64_t>(past_highest, std::uint64_t{id} + 1);
    }
    list.buildings = counts[0];
    list.guests = counts[1];
    list.others = counts[2];
    list.total = counts[0] + counts[1] + counts[2];

    const auto next_id = manager.find("next_id");
    if (next_id == manager.end()) {
        // Without a saved value the next id is one past the highest seen: ids 3, 17 and 9 give 18,
        // and an empty list gives 0. If the highest is 4294967295, the result no longer fits and
        // the list fails.
        if (past_highest > 0xFFFFFFFFu) {
            error = "managers.objects.next_id: not a 32-bit unsigned number";
            return false;
        }
        list.next_id = static_cast<std::uint32_t>(past_highest);
    } else if (next_id->is_number_unsigned() && next_id->get<std::uint64_t>() <= 0xFFFFFFFFu) {
        list.next_id = static_cast<std::uint32_t>(next_id->get<std::uint64_t>());
    } else {
        error = "managers.objects.next_id: not a 32-bit unsigned number";
        return false;
    }
    const auto keyline = manager.find("keyline");
    if (keyline == manager.end()) {
        list.keyline = false;
    } else if (keyline->is_boolean()) {
        list.keyline = keyline->get<bool>();
    } else {
        error = "managers.objects.keyline: not a bool";
        return false;
    }
    return true;
}

}  // namespace tdm::object
