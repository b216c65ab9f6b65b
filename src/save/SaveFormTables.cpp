// Where the flat and the stored form of a save document differ: the groups of
// named numbers and the fixed-capacity arrays, and the state records of each
// object kind. The names and lengths are the engine's: a group's names in the
// engine's index order, a fixed array's length its capacity.
#include <array>

#include "save/SaveForms.h"

namespace tdm::save {

namespace {

using Names = std::string_view;

// A name's position is the index of its value in the flat array: loading moves the stored "meals"
// to element 2, and saving names element 2 "meals". Reordering the names would therefore attach
// values to the wrong names. An initializer shorter than the declared size still compiles and
// leaves empty names at the end.
constexpr std::array<Names, 13> kPersonNames = {
    "alcohol", "amusement", "meals",   "party_fun", "snacks",   "soft_drinks", "souvenirs",
    "sports_fun", "sunbathe", "swimming", "water_fun", "stroll", "sleep",
};

constexpr std::array<Names, 7> kOpinionNames = {
    "beauty", "crowding", "attractiveness", "price", "variety", "cleanliness", "safety",
};

// Two entries per opinion, in the order of kOpinionNames: opinion i has its low bound at 2 * i and
// its high bound at 2 * i + 1, so "price" (3) has 6 and 7.
constexpr std::array<Names, 14> kToleranceNames = {
    "beauty_low",  "beauty_high",      "crowding_low",     "crowding_high", "attractiveness_low",
    "attractiveness_high", "price_low", "price_high",      "variety_low",   "variety_high",
    "cleanliness_low", "cleanliness_high", "safety_low",   "safety_high",
};

// Shared by the guests' "desires" and the weather's "desire_modifiers", so a change here alters
// the length and order of both arrays.
constexpr std::array<Names, 26> kDesireNames = {
    "accommodation", "alcohol",    "amusement", "first_aid", "headache",  "meals",   "party_fun",
    "shower",        "snacks",     "soft_drinks", "souvenirs", "sports_fun", "sunbathe", "swim_fun",
    "toilet",        "water_sports_fun", "stroll", "leave",   "vandalise", "fight",   "flirt",
    "umbrellas",     "suntan",     "intimacy",  "sleep",     "scared",
};

constexpr std::array<Names, 2> kPlaneNames = {"x", "y"};

// Each row gives the path of the holding object, the member converted there and its names.
// SortedNamesOf finds a group's sorted names by the row's position in this table, so callers must
// pass a reference to a row, not a copy. Rows with the same path must name distinct members,
// because their groups are converted together.
constexpr std::array<NamedValueGroup, 7> kNamedValueGroups = {{
    {"objects[].guest", "person", kPersonNames},
    {"objects[].guest", "opinion", kOpinionNames},
    {"objects[].guest", "tolerance", kToleranceNames},
    {"objects[].guest", "desires", kDesireNames},
    {"managers.weather", "desire_modifiers", kDesireNames},
    {"view", "position", kPlaneNames},
    {"view", "velocity", kPlaneNames},
}};

// Each column gives the flat array's member, its key in a stored entry and its fill. Flat "staff"
// [7, 0] with "staff_busy" [1, 0] is stored as "staff" [{"id": 7, "busy": 1}]; the all-fill tail
// is dropped and loading pads it back.
constexpr std::array<FixedArrayColumn, 2> kStaffColumns = {{
    {"staff", "id", ColumnFill::Zero},
    {"staff_busy", "busy", ColumnFill::Zero},
}};
constexpr std::array<FixedArrayColumn, 2> kVehicleColumns = {{
    {"vehicles", "id", ColumnFill::Zero},
    {"vehicle_in_use", "in_use", ColumnFill::Zero},
}};
// None of these flat members is called "commodities", so loading erases the stored list once the
// columns are made. An integer 0 does not count as the 0.0 fill and keeps its entry on saving.
constexpr std::array<FixedArrayColumn, 5> kCommodityColumns = {{
    {"commodity_intensity_male", "intensity_male", ColumnFill::FloatZero},
    {"commodity_intensity_female", "intensity_female", ColumnFill::FloatZero},
    {"commodity_price", "price", ColumnFill::FloatZero},
    {"commodity_price_factor", "price_factor", ColumnFill::FloatZero},
    {"commodity_cost", "cost", ColumnFill::FloatZero},
}};
// A trailing entry is dropped only when all three columns hold their fill: an empty keyword with a
// count of 2 is kept, as is every entry before it.
constexpr std::array<FixedArrayColumn, 3> kGuestTypeColumns = {{
    {"guest_keywords", "keyword", ColumnFill::EmptyText},
    {"guest_counts", "count", ColumnFill::Zero},
    {"guest_random", "random", ColumnFill::Zero},
}};

// The single column of a plain row: its flat member is the row's member.
constexpr std::array<FixedArrayColumn, 1> kNonServeStaff = {{{"non_serve_staff", "", ColumnFill::Zero}}};
constexpr std::array<FixedArrayColumn, 1> kTables = {{{"tables", "", ColumnFill::Zero}}};
constexpr std::array<FixedArrayColumn, 1> kLoungers = {{{"loungers", "", ColumnFill::Zero}}};
constexpr std::array<FixedArrayColumn, 1> kProfitHistory = {{{"profit_history", "", ColumnFill::FloatZero}}};
constexpr std::array<FixedArrayColumn, 1> kVehicleGuests = {{{"guests", "", ColumnFill::Zero}}};
constexpr std::array<FixedArrayColumn, 1> kInventory = {{{"inventory", "", ColumnFill::Zero}}};
// With -1 as the fill, a trailing 0 is kept as a value: [4, 0, -1] is stored as [4, 0] and loads
// as [4, 0, -1].
constexpr std::array<FixedArrayColumn, 1> kIdThoughts = {{{"thoughts", "", ColumnFill::MinusOne}}};
constexpr std::array<FixedArrayColumn, 1> kAttachedGuests = {{{"attached_guests", "", ColumnFill::MinusOne}}};
constexpr std::array<FixedArrayColumn, 1> kTextThoughts = {{{"thoughts", "", ColumnFill::EmptyText}}};
constexpr std::array<FixedArrayColumn, 1> kWorkPointOwners = {{{"work_point_owners", "", ColumnFill::MinusOne}}};
constexpr std::array<FixedArrayColumn, 1> kAverageHappiness = {{{"average_happiness", "", ColumnFill::FloatZero}}};
constexpr std::array<FixedArrayColumn, 1> kSuppressed = {{{"suppressed", "", ColumnFill::Zero}}};
constexpr std::array<FixedArrayColumn, 1> kComplaints = {{{"complaints", "", ColumnFill::Zero}}};

// The number is the flat length: saving ignores elements beyond it, and loading cuts or pads to
// it. Row order also sets the order in which an object record's packed lists follow its other
// members. Rows of one record that share a member name are converted one at a time instead of
// together.
constexpr std::array<FixedArrayField, 18> kFixedArrayFields = {{
    {"objects[].building", "staff", 10, kStaffColumns},
    {"objects[].building", "vehicles", 6, kVehicleColumns},
    {"objects[].building", "commodities", 5, kCommodityColumns},
    {"objects[].building", "non_serve_staff", 10, kNonServeStaff},
    {"objects[].building", "tables", 10, kTables},
    {"objects[].building", "loungers", 20, kLoungers},
    {"objects[].building", "profit_history", 64, kProfitHistory},
    {"objects[].vehicle", "guests", 300, kVehicleGuests},
    {"objects[].guest", "inventory", 5, kInventory},
    {"objects[].guest", "thoughts", 3, kIdThoughts},
    {"objects[].scenery", "attached_guests", 2, kAttachedGuests},
    {"objects[].staff", "thoughts", 3, kTextThoughts},
    {"managers.construction.jobs[]", "work_point_owners", 10, kWorkPointOwners},
    {"managers.ferry.boats[]", "guests_by_type", 20, kGuestTypeColumns},
    {"managers.ferry.performances[]", "guests_by_type", 20, kGuestTypeColumns},
    {"managers.ferry.departures", "average_happiness", 20, kAverageHappiness},
    {"managers.feedback", "suppressed", 100, kSuppressed},
    {"managers.commodities", "complaints", 26, kComplaints},
}};

// The records of the kinds with a fixed pair; any other kind is staff.
struct KindRecords {
    std::string_view kind;
    std::string_view first;
    std::string_view second;
};

// The second record cannot be derived from the kind, as "animal" with its "shark" record shows.
constexpr std::array<KindRecords, 7> kKindRecords = {{
    {"building", "static", "building"},
    {"scenery", "static", "scenery"},
    {"table", "static", "table"},
    {"animal", "moving", "shark"},
    {"guest", "moving", "guest"},
    {"vehicle", "moving", "vehicle"},
    {"performer", "moving", "performer"},
}};

// The staff class whose record has another name: a waiter serves.
constexpr std::string_view kWaiterClass = "waiter";
constexpr std::string_view kWaiterRecord = "service";

}  // namespace

// The view refers to static storage, which the conversion code relies on: it keeps pointers to the
// rows in tables that live as long as the program.
std::span<const NamedValueGroup> NamedValueGroups() {
    return kNamedValueGroups;
}

std::span<const FixedArrayField> FixedArrayFields() {
    return kFixedArrayFields;
}

// Names the state records an object should have, the general one first. An empty result means the
// kind or class is unusable, and ApplySchemaDefaults then leaves the object alone; otherwise it
// adds each missing record as an empty object before filling in defaults.
std::vector<std::string> RecordsOfKind(const nlohmann::json& object) {
    if (!object.is_object()) {
        return {};
    }
    const auto kind = object.find("kind");
    if (kind == object.end() || !kind->is_string()) {
        return {};
    }
    const std::string& kind_text = kind->get_ref<const std::string&>();
    // A kind found here returns before "class" is read, so a class of the wrong type matters only
    // for staff.
    for (const KindRecords& row : kKindRecords) {
        if (row.kind == kind_text) {
            return {std::string(row.first), std::string(row.second)};
        }
    }
    const auto class_member = object.find("class");
    // A missing class is accepted and gives just the two common records; one that is present but
    // not a string rejects the object.
    if (class_member != object.end() && !class_member->is_string()) {
        return {};
    }
    std::vector<std::string> records = {"moving", "staff"};
    const std::string class_text = class_member != object.end() ? class_member->get<std::string>() : std::string();
    if (class_text == kWaiterClass) {
        records.emplace_back(kWaiterRecord);
    } else if (!class_text.empty()) {
        // The class text itself becomes the record name, so a new staff class needs no row here
        // unless its record is named differently.
        records.push_back(class_text);
    }
    return records;
}

}  // namespace tdm::save
