/*
 * Turns the parsed building list and the footprint grids found in the game's executable into JSON
 * documents, one per catalog entry plus an index. ConvertCatalog reads both inputs and passes them
 * to WriteCatalogDocuments, which has CatalogWriter build the whole set in memory, validates it
 * against the schemas and then stores it. The writer first normalizes and checks the keys of all
 * kinds, because entries refer to one another by list index and those indices become keys in the
 * output. Errors travel as a false return with the text in a shared error string, and the first
 * one stops the work.
 */
#include "convert/CatalogConversion.h"

#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "content/MapCellState.h"
#include "convert/executable/PeImage.h"
#include "convert/StepDocuments.h"
#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"

namespace tdm::convert {

using Json = nlohmann::ordered_json;

// The position of a slot here is its position in the index, so reordering the rows changes the
// output. The first string passes the same key check as keys read from the list; the second
// becomes script_name.
const DesireSlotName kDesireSlotNames[26] = {
    {"accommodation", ""},     {"alcohol", "Alcohol"},   {"amusement", "Amusement"},
    {"first_aid", ""},         {"headache", "HeadAche"}, {"meals", "Meals"},
    {"party_fun", "PartyFun"}, {"shower", ""},           {"snacks", "Snacks"},
    {"soft_drinks", "SoftDrinks"},
    {"souvenirs", ""},         {"sports_fun", "SportsFun"},
    {"sunbathe", "Sunbathing"},
    {"swim_fun", "SwimmingFun"},
    {"toilet", ""},
    {"water_sports_fun", "WaterSportsFun"},
    {"stroll", "StrollAround"},
    {"leave", ""},
    {"vandalise", "Vandalise"},
    {"fight", "Fight"},
    {"flirt", "Flirt"},
    {"umbrellas", "Umbrellas"},
    {"suntan", "SunTanLotion"},
    {"intimacy", "HardSex"},
    {"sleep", ""},
    {"scared", ""},
};

namespace {

// Indexed by the behavior number, so the positions must agree with the numbers in kBehaviorKeys:
// entry 22 is "bar" and entry 30 is "jetty". Entry 0 also serves as the answer for a number out of
// range.
constexpr std::string_view kBehaviorNames[] = {
    "none",          "hotel",         "accom_block",    "beach_hut",      "main_pool",        "lifeguard_post",
    "mechanic_home", "builder_home",  "cleaner_home",   "rep_office",     "security_post",    "stage",
    "ship_stop",     "bus_stop",      "complaints_hut", "ice_stall",      "fast_food",        "water_cleaner",
    "toilet",        "jetski_hire",   "speedboat_hire", "equipment_hire", "bar",              "cocktail_bar",
    "dj_club_footprint", "dj_club_offset", "first_aid", "power_generator", "souvenir_shop", "general_store",
    "jetty",
};

// Matched exactly and in upper case, against the key as the list spells it and not the lower-case
// content key. Several keys may share a number, as the four bars do with 22. Number 30 has no row
// because BuildingBehaviorOfKey finds it by a substring.
constexpr std::pair<std::string_view, std::int32_t> kBehaviorKeys[] = {
    {"HOTEL", 1},        {"ACCOMBLK", 2},      {"BEACHHUT", 3},      {"MAINPOOL", 4},      {"BAYWATCH", 5},
    {"HANDYMAN", 6},     {"BUILDERYARD", 7},   {"CLEANERSHACK", 8},  {"REP", 9},           {"SECURITY_POST", 10},
    {"STAGE", 11},       {"WHARF", 12},        {"BUSSTOP", 13},      {"COMPLAINTHUT", 14}, {"ICESTALL", 15},
    {"FASTFOOD", 16},    {"WATERCLN", 17},     {"LOO", 18},          {"NJJETSKIHIRE", 19}, {"NJSPDBOATHIRE", 20},
    {"EQPTHIRE", 21},    {"BEACHBAR", 22},     {"POOLBAR", 22},      {"BAR1", 22},         {"BAR2", 22},
    {"COCKTAIL", 23},    {"CLUB1", 24},        {"CLUB2", 25},        {"FIRSTAID", 26},     {"POWERGEN", 27},
    {"SOUVSHOP", 28},    {"GENSTORE", 29},
};

// This table and the three after it are indexed by numbers from the list through NameOf, so their
// order is part of the conversion and a new name belongs at the end.
constexpr std::string_view kBuildingCategories[] = {"hotel", "food", "leisure", "other"};
constexpr std::string_view kSceneryCategories[] = {"furniture", "paths",  "plants",    "ornaments",
                                                   "trees",     "shrubs", "billboard", "other"};
constexpr std::string_view kBeerEffects[] = {"fight", "flirt", "vandalise", "happy", "sad"};
// Runs clockwise from north in eighths of a turn, so direction 2 is "e" and direction 5 is "sw".
constexpr std::string_view kChairDirections[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

// N is deduced from the table, so the bound follows when a table grows. An index below zero or
// past the end yields the first name instead of an error: a building category of 9 comes out as
// "hotel". The sign is tested before the cast, since a negative number would turn into a huge
// unsigned one.
template <std::size_t N>
std::string_view NameOf(const std::string_view (&names)[N], std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : names[0];
}

// Text in the list is taken as Windows-1252, while JSON strings must be UTF-8; a raw accented byte
// would make the JSON library throw when the document is serialized.
std::string Utf8(std::string_view text) {
    return foundation::EngineTextToUtf8(text, foundation::CodePage::Windows1252);
}

// Leaves the member out when the text is empty, so a reader of the document sees an absent member
// and not an empty string. Members that must be present are assigned directly with Utf8 instead.
void PutText(Json& document, std::string_view member, std::string_view text) {
    if (!text.empty()) {
        document[std::string(member)] = Utf8(text);
    }
}

// The ordered JSON type keeps members in insertion order, so format and version lead the document,
// and the order of assignments in the writers below is the order in the file.
Json NewDocument(std::string_view kind) {
    Json document = Json::object();
    document["format"] = kind;
    document["version"] = 2;
    return document;
}

// The names come out in the order of the table, whatever the numeric order of the bits. A mask
// with land and path gives ["land", "path"], a mask of 0 gives an empty array, and bits without a
// row are dropped.
Json TerrainNames(std::int32_t mask) {
    static constexpr std::pair<std::int32_t, std::string_view> kBits[] = {
        {kTerrainLand, "land"},
        {kTerrainBeach, "beach"},
        {kTerrainShallowWater, "shallow_water"},
        {kTerrainDeepSea, "deep_sea"},
        {kTerrainPath, "path"},
    };
    Json names = Json::array();
    for (const auto& [bit, name] : kBits) {
        if ((mask & bit) != 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Json::array states the type outright; a plain brace list leaves the library to choose between
// array and object.
Json Vec2iJson(std::int32_t x, std::int32_t y) {
    return Json::array({x, y});
}

// The kinds in the order of the index and of writing.
enum Kind : std::size_t {
    kCommodityFamilies,
    kCommodities,
    kOpeningHours,
    kDesires,
    kDesireSlots,
    kStaff,
    kEvents,
    kBeers,
    kFines,
    kVehicles,
    kTables,
    kScenery,
    kBuildings,
    // Must stay last: its value is the number of kinds and sizes both kKindNames and the key table
    // of the writer.
    kKindCount,
};

// Positions must match Kind. A name serves as the member in the index, as the folder in the
// document path and as the label in error messages. A missing name would still compile and leave
// an empty string at the end.
constexpr std::string_view kKindNames[kKindCount] = {
    "commodity_families", "commodities", "opening_hours", "desires", "desire_slots", "staff",    "events",
    "beers",              "fines",       "vehicles",      "tables",  "scenery",      "buildings",
};

// Holds references to the list, the grids, the output vector and the error string, so all of them
// must outlive it. An instance is good for one BuildDocuments call, because CheckKeys appends to
// the key lists without clearing them.
class CatalogWriter {
public:
    CatalogWriter(const BuildingList& list, std::span<const FootprintGrid> grids,
                  std::vector<CatalogDocument>& documents, std::string& error)
        : list_(list), grids_(grids), documents_(documents), error_(error) {}

    bool BuildDocuments();

private:
    // Returns false so that a caller can report and leave in one statement, as in "return
    // Fail(...)". It overwrites the error string, so the text left there is that of the last call.
    bool Fail(std::string_view message) {
        error_ = "catalog: ";
        error_ += message;
        return false;
    }

    // Lowers ASCII capitals and accepts letters, digits and underscore: "BAR1" becomes "bar1",
    // while "POOL BAR" fails on the space and an accented byte fails as well. The comparisons are
    // on plain byte ranges, so the locale has no influence. The result is also used as a file
    // name. On failure out may hold the part before the bad character.
    bool MakeContentKey(std::string_view text, std::string_view label, std::string& out) {
        out.clear();
        for (const char byte : text) {
            char c = byte;
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
                return Fail(std::string(label) + " is not a content key: \"" + std::string(text) + "\"");
            }
            out += c;
        }
        // An empty text passes the loop without complaint, so it needs its own refusal; callers
        // with an optional value test for emptiness beforehand.
        if (out.empty()) {
            return Fail(std::string(label) + " is empty");
        }
        return true;
    }

    // For optional references: an empty text succeeds and adds no member. The check covers the
    // spelling of the key alone, not whether something with that key exists, so a mistyped sprite
    // name with valid characters goes through.
    bool PutKeyReference(Json& document, std::string_view member, std::string_view text, std::string_view key) {
        if (text.empty()) {
            return true;
        }
        std::string content;
        if (!MakeContentKey(text, std::string(key) + " " + std::string(member), content)) {
            return false;
        }
        document[std::string(member)] = content;
        return true;
    }

    // A float as a JSON number; a value that is not finite would be written
    // as null, so it fails the step instead.
    bool Number(float value, std::string_view key, std::string_view member, Json& out) {
        if (!std::isfinite(value)) {
            return Fail(std::string(key) + " " + std::string(member) + " is not a finite number");
        }
        save::FloatToJsonNumber(out, value);
        return true;
    }

    // The subscript creates the member before Number looks at the value, so a failure leaves a
    // null behind. The callers then return false and drop the document.
    bool PutNumber(Json& document, std::string_view member, float value, std::string_view key) {
        return Number(value, key, member, document[std::string(member)]);
    }

    // Both numbers go into temporaries first, so out holds either the full pair or, on failure, an
    // empty array.
    bool Vec2(float x, float y, std::string_view key, std::string_view member, Json& out) {
        out = Json::array();
        Json a;
        Json b;
        if (!Number(x, key, member, a) || !Number(y, key, member, b)) {
            return false;
        }
        out.push_back(std::move(a));
        out.push_back(std::move(b));
        return true;
    }

    // An empty list gives an empty array and succeeds; callers that want the member absent must
    // test for that themselves.
    bool Vec2List(const std::vector<PointF>& points, std::string_view key, std::string_view member, Json& out) {
        out = Json::array();
        for (const PointF& p : points) {
            Json pair;
            if (!Vec2(p.x, p.y, key, member, pair)) {
                return false;
            }
            out.push_back(std::move(pair));
        }
        return true;
    }

    // Translates a list index into the checked key, so it works only after CheckKeys has filled
    // that kind. The bounds check of at() throws std::out_of_range for a bad index, including a
    // negative one, which the cast makes huge; such a case does not pass through Fail.
    const std::string& KeyOf(Kind kind, std::int32_t index) const {
        return keys_[kind].at(static_cast<std::size_t>(index));
    }

    // Keeps order and repetitions of the indices; no indices give an empty array.
    Json KeyList(Kind kind, const std::vector<std::int32_t>& indices) const {
        Json keys = Json::array();
        for (const std::int32_t index : indices) {
            keys.push_back(KeyOf(kind, index));
        }
        return keys;
    }

    // Puts the key right after format and version. The index is not checked here, so it must be
    // below the count that CheckKeys saw for this kind.
    Json StartEntry(std::string_view document_kind, Kind kind, std::size_t index) const {
        Json document = NewDocument(document_kind);
        document["key"] = keys_[kind][index];
        return document;
    }

    // For kind kBeers and key "lager" the path is "catalog/beers/lager.json". Paths cannot
    // collide, since keys are unique within a kind and kinds have separate folders.
    void AddDocument(Kind kind, std::size_t index, std::string_view document_kind, Json document) {
        documents_.push_back(CatalogDocument{
            "catalog/" + std::string(kKindNames[kind]) + "/" + keys_[kind][index] + ".json",
            std::string(document_kind), std::move(document)});
    }

    // Fills keys_[kind] in list order, so position i there belongs to entry i of the list, and
    // copies the result into the index. The callback lets the fixed desire slots, which are not in
    // the list, take the same route as the entries that are.
    template <typename Key>
    bool CheckKeys(Json& index, Kind kind, std::size_t count, Key key_of) {
        std::set<std::string> seen;
        std::vector<std::string>& keys = keys_[kind];
        const std::string label = std::string(kKindNames[kind]) + " key";
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view key = key_of(i);
            std::string content;
            if (!MakeContentKey(key, label, content)) {
                return false;
            }
            // Uniqueness is tested on the lowered key, because "Bar1" and "BAR1" would both claim
            // bar1.json. Two identical spellings end here too.
            if (!seen.insert(content).second) {
                return Fail(std::string(kKindNames[kind]) + " keys differ only in case: " + std::string(key));
            }
            keys.push_back(std::move(content));
        }
        index[std::string(kKindNames[kind])] = keys;
        return true;
    }

    template <typename Entry>
    bool CheckEntryKeys(Json& index, Kind kind, const std::vector<Entry>& entries) {
        // The explicit return type matters: without it the lambda would return a copy of the key
        // string, and the view that CheckKeys keeps would point into a destroyed temporary.
        return CheckKeys(index, kind, entries.size(),
                         [&entries](std::size_t i) -> std::string_view { return entries[i].key; });
    }

    bool WriteSmallDocuments();
    bool WriteStaff(std::size_t index);
    bool WriteEvent(std::size_t index);
    bool WriteBeer(std::size_t index);
    bool WriteVehicle(std::size_t index);
    bool WriteTable(std::size_t index);
    bool WriteScenery(std::size_t index);
    bool WriteBuilding(std::size_t index);
    bool WriteFootprint(const BuildingEntry& building, const FootprintGrid& grid, Json& out);
    std::int32_t FindBuilding(const FootprintGrid& grid) const;

    const BuildingList& list_;
    std::span<const FootprintGrid> grids_;
    std::vector<CatalogDocument>& documents_;
    std::string& error_;
    // Checked lower-case keys, one list per kind, parallel to the entries of that kind. Filled
    // once and then read by KeyOf, KeyList, StartEntry and AddDocument.
    std::vector<std::string> keys_[kKindCount];
    // Parallel to the buildings; null marks a building without a footprint. The pointers lead into
    // the caller's grids, which must not move while the writer runs.
    std::vector<const FootprintGrid*> grid_slots_;
};

// Works in three stages: check all keys, assign the grids to buildings, then write the entries
// kind by kind. On failure the documents made so far remain in the output vector, so the result
// counts only when this returns true.
bool CatalogWriter::BuildDocuments() {
    Json index = NewDocument("tdm.catalog_index");
    const BuildingList& l = list_;
    // All kinds are checked before the first entry is written, as entries need keys of other
    // kinds: a building names its staff, vehicles and tables. The order of the calls is also the
    // order of members in the index, and the chain stops at the first failure.
    if (!CheckEntryKeys(index, kCommodityFamilies, l.commodity_families) ||
        !CheckEntryKeys(index, kCommodities, l.commodities) || !CheckEntryKeys(index, kOpeningHours, l.opening_hours) ||
        !CheckEntryKeys(index, kDesires, l.desires) ||
        !CheckKeys(index, kDesireSlots, std::size(kDesireSlotNames),
                   [](std::size_t i) { return kDesireSlotNames[i].key; }) ||
        !CheckEntryKeys(index, kStaff, l.staff) || !CheckEntryKeys(index, kEvents, l.events) ||
        !CheckEntryKeys(index, kBeers, l.beers) || !CheckEntryKeys(index, kFines, l.fines) ||
        !CheckEntryKeys(index, kVehicles, l.vehicles) || !CheckEntryKeys(index, kTables, l.tables) ||
        !CheckEntryKeys(index, kScenery, l.scenery) || !CheckEntryKeys(index, kBuildings, l.buildings)) {
        return false;
    }
    // Must have its full size before the loop, which writes through references into it.
    grid_slots_.assign(l.buildings.size(), nullptr);
    for (const FootprintGrid& grid : grids_) {
        const std::int32_t building = FindBuilding(grid);
        // A grid without a building is an error, whereas a building without a grid is accepted and
        // gets no footprint member.
        if (building < 0) {
            return Fail("footprint of an unrecognized building: " + grid.key);
        }
        // A reference to the pointer in the slot, so the assignment below stores the grid in
        // grid_slots_ itself. A slot already filled means that two grids carry the same key.
        const FootprintGrid*& slot = grid_slots_[static_cast<std::size_t>(building)];
        if (slot != nullptr) {
            return Fail("second footprint of " + grid.key);
        }
        slot = &grid;
    }
    // The index is complete once the keys are checked, so it can be moved out here and becomes the
    // first document.
    documents_.push_back(CatalogDocument{"catalog/index.json", "tdm.catalog_index", std::move(index)});
    if (!WriteSmallDocuments()) {
        return false;
    }
    for (std::size_t i = 0; i < l.vehicles.size(); ++i) {
        if (!WriteVehicle(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < l.tables.size(); ++i) {
        if (!WriteTable(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < l.scenery.size(); ++i) {
        if (!WriteScenery(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < l.buildings.size(); ++i) {
        if (!WriteBuilding(i)) {
            return false;
        }
    }
    return true;
}

// Kinds 1 to 9: commodity families to fines.
bool CatalogWriter::WriteSmallDocuments() {
    const BuildingList& l = list_;
    for (std::size_t i = 0; i < l.commodity_families.size(); ++i) {
        Json d = StartEntry("tdm.commodity_family", kCommodityFamilies, i);
        d["name"] = Utf8(l.commodity_families[i].name);
        AddDocument(kCommodityFamilies, i, "tdm.commodity_family", std::move(d));
    }
    for (std::size_t i = 0; i < l.commodities.size(); ++i) {
        Json d = StartEntry("tdm.commodity", kCommodities, i);
        d["name"] = Utf8(l.commodities[i].name);
        // The list stores the family as an index; the document carries the key, so it does not
        // depend on the order of the list.
        d["family"] = KeyOf(kCommodityFamilies, l.commodities[i].family);
        AddDocument(kCommodities, i, "tdm.commodity", std::move(d));
    }
    for (std::size_t i = 0; i < l.opening_hours.size(); ++i) {
        const OpeningHoursEntry& e = l.opening_hours[i];
        Json d = StartEntry("tdm.opening_hours", kOpeningHours, i);
        if (!PutNumber(d, "open", e.open, e.key) || !PutNumber(d, "close", e.close, e.key)) {
            return false;
        }
        AddDocument(kOpeningHours, i, "tdm.opening_hours", std::move(d));
    }
    for (std::size_t i = 0; i < l.desires.size(); ++i) {
        Json d = StartEntry("tdm.desire", kDesires, i);
        d["name"] = Utf8(l.desires[i].name);
        d["families"] = KeyList(kCommodityFamilies, l.desires[i].families);
        AddDocument(kDesires, i, "tdm.desire", std::move(d));
    }
    for (std::size_t i = 0; i < std::size(kDesireSlotNames); ++i) {
        Json d = StartEntry("tdm.desire_slot", kDesireSlots, i);
        // A slot without a script name simply lacks the member.
        PutText(d, "script_name", kDesireSlotNames[i].script_name);
        AddDocument(kDesireSlots, i, "tdm.desire_slot", std::move(d));
    }
    for (std::size_t i = 0; i < l.staff.size(); ++i) {
        if (!WriteStaff(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < l.events.size(); ++i) {
        if (!WriteEvent(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < l.beers.size(); ++i) {
        if (!WriteBeer(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < l.fines.size(); ++i) {
        Json d = StartEntry("tdm.fine", kFines, i);
        if (!PutNumber(d, "cost", l.fines[i].cost, l.fines[i].key)) {
            return false;
        }
        AddDocument(kFines, i, "tdm.fine", std::move(d));
    }
    return true;
}

bool CatalogWriter::WriteStaff(std::size_t index) {
    const StaffEntry& e = list_.staff[index];
    Json d = StartEntry("tdm.staff", kStaff, index);
    d["name"] = Utf8(e.name);
    d["gender"] = e.female ? "f" : "m";
    std::string sprite;
    // Uses MakeContentKey directly, so a staff entry without a sprite fails, unlike vehicles,
    // scenery and buildings, where PutKeyReference lets it be absent.
    if (!MakeContentKey(e.sprite, e.key + " sprite", sprite)) {
        return false;
    }
    d["sprite"] = sprite;
    d["script"] = Utf8(e.script);
    d["menu"] = Utf8(e.menu);
    d["wage"] = e.wage;
    d["recommended_wage"] = e.recommended_wage;
    if (!PutNumber(d, "scale", e.scale, e.key) || !PutNumber(d, "expectation_growth", e.expectation_growth, e.key) ||
        !PutNumber(d, "initial_happiness", e.initial_happiness, e.key)) {
        return false;
    }
    d["hours"] = Vec2iJson(e.hours_first, e.hours_second);
    AddDocument(kStaff, index, "tdm.staff", std::move(d));
    return true;
}

bool CatalogWriter::WriteEvent(std::size_t index) {
    const EventEntry& e = list_.events[index];
    Json d = StartEntry("tdm.event", kEvents, index);
    // The subscript in the last operand is evaluated after the two calls before it have succeeded,
    // so the members land in the order cost, price, intensity.
    if (!PutNumber(d, "cost", e.cost, e.key) || !PutNumber(d, "price", e.default_price, e.key) ||
        !Vec2(e.male_intensity, e.female_intensity, e.key, "intensity", d["intensity"])) {
        return false;
    }
    AddDocument(kEvents, index, "tdm.event", std::move(d));
    return true;
}

// Fails only on a number that is not finite.
bool CatalogWriter::WriteBeer(std::size_t index) {
    const BeerEntry& e = list_.beers[index];
    Json d = StartEntry("tdm.beer", kBeers, index);
    PutText(d, "brand", e.brand);
    PutText(d, "cocktail", e.cocktail);
    if (!PutNumber(d, "base_cost", e.base_cost, e.key) || !PutNumber(d, "strength_cost", e.strength_cost, e.key) ||
        !PutNumber(d, "alcohol_strength", e.alcohol_strength, e.key) || !PutNumber(d, "price", e.price, e.key)) {
        return false;
    }
    // An effect outside 0 to 4 is written as "fight", the first name of the table.
    d["effect"] = NameOf(kBeerEffects, e.effect);
    AddDocument(kBeers, index, "tdm.beer", std::move(d));
    return true;
}

bool CatalogWriter::WriteVehicle(std::size_t index) {
    const VehicleEntry& e = list_.vehicles[index];
    Json d = StartEntry("tdm.vehicle", kVehicles, index);
    d["name"] = Utf8(e.name);
    if (!PutKeyReference(d, "sprite", e.sprite, e.key)) {
        return false;
    }
    d["size"] = Vec2iJson(e.grid_width, e.grid_height);
    d["capacity"] = e.capacity;
    if (!PutNumber(d, "max_speed", e.max_speed, e.key) || !PutNumber(d, "force", e.force, e.key) ||
        !PutNumber(d, "mass", e.mass, e.key)) {
        return false;
    }
    // There is no default: a vehicle with neither of the two types is refused, since a guessed one
    // would pass unnoticed.
    if (e.move_type == kMovePoints) {
        d["move_type"] = "points";
    } else if (e.move_type == kMoveBoundary) {
        d["move_type"] = "boundary";
    } else {
        return Fail("vehicle without MOVETYPE: " + e.key);
    }
    // Written as plain text and not as a key, so it keeps its case and is not checked for key
    // characters.
    PutText(d, "towed", e.towed);
    if (!PutKeyReference(d, "anim_set", e.anim_set, e.key)) {
        return false;
    }
    if (!e.staff.empty()) {
        d["staff"] = KeyList(kStaff, e.staff);
    }
    if (!Vec2(e.creation_point.x, e.creation_point.y, e.key, "creation_point", d["creation_point"])) {
        return false;
    }
    AddDocument(kVehicles, index, "tdm.vehicle", std::move(d));
    return true;
}

bool CatalogWriter::WriteTable(std::size_t index) {
    const TableEntry& e = list_.tables[index];
    Json d = StartEntry("tdm.table", kTables, index);
    d["name"] = Utf8(e.name);
    if (!PutKeyReference(d, "table_sprite", e.table_sprite, e.key) ||
        !PutKeyReference(d, "chair_sprite", e.chair_sprite, e.key)) {
        return false;
    }
    d["size"] = Vec2iJson(e.grid_width, e.grid_height);
    if (!Vec2List(e.walk_points, e.key, "walk_points", d["walk_points"])) {
        return false;
    }
    Json chairs = Json::array();
    for (const Chair& chair : e.chairs) {
        Json c = Json::object();
        if (!Vec2(chair.position.x, chair.position.y, e.key, "pos", c["pos"])) {
            return false;
        }
        c["dir"] = NameOf(kChairDirections, chair.direction);
        c["walk_points"] = chair.walk_list;
        // The flag decides and not the coordinates, so a point at 0, 0 can be a real one. The
        // short circuit also keeps the subscript from creating a null serve_point on a chair
        // without one.
        if (chair.has_serve_point &&
            !Vec2(chair.waiter_serve_point.x, chair.waiter_serve_point.y, e.key, "serve_point", c["serve_point"])) {
            return false;
        }
        chairs.push_back(std::move(c));
    }
    d["chairs"] = std::move(chairs);
    if (!PutKeyReference(d, "sit_down_anim", e.sit_down_anim, e.key)) {
        return false;
    }
    if (!e.sat_down_anims.empty()) {
        Json anims = Json::array();
        for (const std::string& anim : e.sat_down_anims) {
            std::string key;
            // Within the list an empty name is an error, while a table with no names at all just
            // lacks the member.
            if (!MakeContentKey(anim, e.key + " sat_down_anims", key)) {
                return false;
            }
            anims.push_back(key);
        }
        d["sat_down_anims"] = std::move(anims);
    }
    if (!PutKeyReference(d, "get_up_anim", e.get_up_anim, e.key)) {
        return false;
    }
    d["serve_table"] = e.serve_table;
    d["table_offset"] = Vec2iJson(e.table_offset_x, e.table_offset_y);
    d["has_waiter"] = e.has_waiter;
    // The waiter's names are gathered apart so that a table with none of them gets no waiter
    // member. This is independent of has_waiter, which is written in any case.
    Json waiter = Json::object();
    if (!PutKeyReference(waiter, "sprite", e.waiter_sprite, e.key) ||
        !PutKeyReference(waiter, "walk_anim", e.waiter_walk_anim, e.key) ||
        !PutKeyReference(waiter, "serve_anim", e.waiter_serve_anim, e.key) ||
        !PutKeyReference(waiter, "call_anim", e.call_waiter_anim, e.key) ||
        !PutKeyReference(waiter, "wait_anim", e.wait_waiter_anim, e.key)) {
        return false;
    }
    if (!waiter.empty()) {
        d["waiter"] = std::move(waiter);
    }
    AddDocument(kTables, index, "tdm.table", std::move(d));
    return true;
}

bool CatalogWriter::WriteScenery(std::size_t index) {
    const SceneryEntry& e = list_.scenery[index];
    Json d = StartEntry("tdm.scenery", kScenery, index);
    d["name"] = Utf8(e.name);
    d["category"] = NameOf(kSceneryCategories, e.category);
    if (!PutKeyReference(d, "sprite", e.sprite, e.key) || !PutKeyReference(d, "anim", e.anim, e.key)) {
        return false;
    }
    d["icon"] = e.icon;
    PutText(d, "menu", e.menu);
    d["size"] = Vec2iJson(e.grid_width, e.grid_height);
    d["cost"] = e.cost;
    // The bits become a list of names, so the document does not depend on the numeric values of
    // the terrain constants.
    d["build_on"] = TerrainNames(e.build_on);
    d["collide"] = e.collide;
    d["capacity"] = e.capacity;
    if (!PutNumber(d, "rating", e.rating, e.key)) {
        return false;
    }
    d["clean"] = e.clean;
    d["repair"] = e.repair;
    d["burn"] = e.burn;
    d["user_remove"] = e.user_remove;
    d["vegetation"] = e.vegetation;
    d["water"] = e.water;
    d["path_flag"] = e.path_flag;
    AddDocument(kScenery, index, "tdm.scenery", std::move(d));
    return true;
}

// Compares the keys as spelled in the source, case included, not the lowered ones. This fits
// ConvertCatalog, which searches for the grids with the same raw keys. Returns -1 when nothing
// matches.
std::int32_t CatalogWriter::FindBuilding(const FootprintGrid& grid) const {
    for (std::size_t i = 0; i < list_.buildings.size(); ++i) {
        if (list_.buildings[i].key == grid.key) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Members that would be empty lists or texts are mostly left out, while size, cost, points,
// operation and failure are written for all buildings. The document is added at the very end, so a
// failing building leaves none behind.
bool CatalogWriter::WriteBuilding(std::size_t index) {
    const BuildingEntry& e = list_.buildings[index];
    // The operation block needs one key from each of these lists, and with an empty list KeyOf
    // would throw even for index 0. The test turns that into a normal error.
    if (list_.opening_hours.empty() || list_.commodity_families.empty()) {
        return Fail("no opening hours or commodity family for " + e.key);
    }
    Json d = StartEntry("tdm.building", kBuildings, index);
    d["name"] = Utf8(e.name);
    d["category"] = NameOf(kBuildingCategories, e.category);
    // Takes the raw key, since the behavior table is in upper case; the lowered key would miss its
    // rows.
    d["behavior"] = BuildingBehaviorName(BuildingBehaviorOfKey(e.key));
    if (!PutKeyReference(d, "sprite", e.sprite, e.key)) {
        return false;
    }
    d["icon"] = e.icon;
    PutText(d, "menu", e.menu);
    if (!PutKeyReference(d, "requires", e.requires_building, e.key)) {
        return false;
    }
    // The library reads a brace list as an object when all its elements are pairs that start with
    // a string. Adding an element of another shape would silently turn this into an array; the
    // same holds for the brace lists further down.
    d["cost"] = Json{{"build", e.cost}, {"refund", e.refund}};
    Json construction = Json{
        {"build_time", e.build_time}, {"demolish_time", e.demolish_time}, {"max_builders", e.max_builders}};
    // The name is looked at only when has_construction is set; even then an empty name adds no
    // anim. The times and the builder limit are written either way.
    if (e.has_construction && !PutKeyReference(construction, "anim", e.construction, e.key)) {
        return false;
    }
    d["construction"] = std::move(construction);
    d["size"] = Vec2iJson(e.grid_width, e.grid_height);
    d["build_on"] = TerrainNames(e.build_on);
    if (!e.baseplates.empty()) {
        d["baseplates"] = e.baseplates;
    }
    Json points = Json{{"serve", Vec2iJson(e.serve_offset_x, e.serve_offset_y)},
                       {"staff", Vec2iJson(e.staff_offset_x, e.staff_offset_y)},
                       {"entrance", Vec2iJson(e.entrance_offset_x, e.entrance_offset_y)}};
    // The test for emptiness comes first, so points["walk"] is not created for a building without
    // walk points.
    if (!e.walk_points.empty() && !Vec2List(e.walk_points, e.key, "walk", points["walk"])) {
        return false;
    }
    d["points"] = std::move(points);
    // Opening hours and attractor are single keys that must resolve. The staff types may be empty
    // and are then written as an empty array.
    d["operation"] = Json{{"guest_capacity", e.guest_capacity},
                          {"opening_hours", KeyOf(kOpeningHours, e.opening_hours)},
                          {"max_instances", e.max_instances},
                          {"max_queue", e.max_queue},
                          {"attractor", KeyOf(kCommodityFamilies, e.attractor)},
                          {"power", e.power},
                          {"staff", Json{{"types", KeyList(kStaff, e.staff)}, {"max", e.max_staff}}}};
    if (!e.commodities.empty()) {
        Json commodities = Json::array();
        for (const CommodityLine& line : e.commodities) {
            Json c = Json::object();
            c["commodity"] = KeyOf(kCommodities, line.commodity);
            if (!Vec2(line.intensity[0], line.intensity[1], e.key, "intensity", c["intensity"]) ||
                !PutNumber(c, "daily_intensity_factor", line.daily_intensity_factor, e.key) ||
                !PutNumber(c, "price", line.price, e.key) ||
                !PutNumber(c, "daily_price_factor", line.daily_price_factor, e.key) ||
                !PutNumber(c, "cost", line.cost, e.key)) {
                return false;
            }
            commodities.push_back(std::move(c));
        }
        d["commodities"] = std::move(commodities);
    }
    Json failure = Json::object();
    if (!PutNumber(failure, "average_time", e.average_failure_time, e.key)) {
        return false;
    }
    failure["percent"] = e.failure_percent;
    failure["age"] = e.failure_age;
    d["failure"] = std::move(failure);
    if (!e.vehicles.empty()) {
        d["vehicles"] = KeyList(kVehicles, e.vehicles);
    }
    if (!e.vehicle_places.empty()) {
        Json places = Json::array();
        for (const VehiclePlace& p : e.vehicle_places) {
            // The direction is written as stored here, not through the compass names used for
            // chairs.
            places.push_back(Json{{"dir", p.direction}, {"offset", Vec2iJson(p.grid_x_offset, p.grid_y_offset)}});
        }
        d["vehicle_places"] = std::move(places);
    }
    if (!e.table_places.empty()) {
        Json places = Json::array();
        for (const TablePlace& p : e.table_places) {
            Json place = Json::object();
            place["table"] = KeyOf(kTables, p.table);
            if (!Vec2(p.x, p.y, e.key, "pos", place["pos"])) {
                return false;
            }
            places.push_back(std::move(place));
        }
        d["tables"] = std::move(places);
    }
    if (!e.events.empty()) {
        d["events"] = KeyList(kEvents, e.events);
    }
    if (!e.anims.empty()) {
        Json anims = Json::array();
        for (const AnimSpriteLine& line : e.anims) {
            std::string sprite;
            if (!MakeContentKey(line.sprite, e.key + " anims sprite", sprite)) {
                return false;
            }
            Json anim_points = Json::array();
            // Eight consecutive values make four x, y pairs: p = 2 takes values[2] and values[3]
            // as the second point.
            for (std::size_t p = 0; p < 8; p += 2) {
                anim_points.push_back(Vec2iJson(line.values[p], line.values[p + 1]));
            }
            anims.push_back(Json{{"sprite", sprite}, {"points", std::move(anim_points)}, {"flag", line.flag}});
        }
        d["anims"] = std::move(anims);
    }
    // One of the two names is enough to create the object; PutText then leaves out the other if it
    // is empty.
    if (!e.female_staff_file.empty() || !e.male_staff_file.empty()) {
        Json files = Json::object();
        PutText(files, "female", e.female_staff_file);
        PutText(files, "male", e.male_staff_file);
        d["staff_files"] = std::move(files);
    }
    if (const FootprintGrid* grid = grid_slots_[index]; grid != nullptr) {
        Json footprint;
        if (!WriteFootprint(e, *grid, footprint)) {
            return false;
        }
        d["footprint"] = std::move(footprint);
    }
    AddDocument(kBuildings, index, "tdm.building", std::move(d));
    return true;
}

// Writes four layers of rows, cut from fixed squares of 25 by 25 cells to the building's size plus
// two in both directions. A building of 3 by 2 cells gives 4 rows of 5 cells in each layer.
bool CatalogWriter::WriteFootprint(const BuildingEntry& building, const FootprintGrid& grid, Json& out) {
    // 64-bit values keep h + 2 and w + 2 from overflowing and let the grid's and the building's
    // sizes be compared in one signed type.
    const std::int64_t w = building.grid_width;
    const std::int64_t h = building.grid_height;
    // Besides matching the two sizes, this guards the unchecked subscript below, whose index runs
    // up to 2499.
    if (static_cast<std::int64_t>(grid.width) != w || static_cast<std::int64_t>(grid.height) != h ||
        grid.cells.size() != kFootprintGridCellCount) {
        return Fail("footprint size differs from the building: " + building.key);
    }
    static constexpr std::string_view kLayers[] = {"placement", "work", "depth", "body"};
    Json layers = Json::object();
    for (std::size_t layer = 0; layer < 4; ++layer) {
        Json rows = Json::array();
        for (std::int64_t r = 0; r < 25; ++r) {
            Json row = Json::array();
            for (std::int64_t c = 0; c < 25; ++c) {
                // Layers lie one after another, and rows within a layer. Layer 1, row 2, column 3
                // is (1 * 25 + 2) * 25 + 3 = 678.
                const std::uint32_t cell = grid.cells[static_cast<std::size_t>((layer * 25 + r) * 25 + c)];
                if (r < h + 2 && c < w + 2) {
                    // Placement and work hold cell flags and go through the flag conversion; depth
                    // and body are written as plain numbers.
                    if (layer < 2) {
                        row.push_back(content::CellFlagsToJson(cell));
                    } else {
                        row.push_back(cell);
                    }
                } else if (cell != 0) {
                    return Fail("footprint cell outside the area the engine reads: " + building.key);
                }
            }
            // Rows past the edge are still scanned for nonzero cells, but not kept.
            if (r < h + 2) {
                rows.push_back(std::move(row));
            }
        }
        layers[std::string(kLayers[layer])] = std::move(rows);
    }
    out = Json::object();
    out["size"] = Vec2iJson(building.grid_width, building.grid_height);
    out["layers"] = std::move(layers);
    return true;
}

}  // namespace

// Exact matches win over the substring test, which accepts JETTY anywhere in the key. "BAR2" gives
// 22, "LONGJETTY" gives 30, and "BAR3", having no row, gives 0, which is named "none".
std::int32_t BuildingBehaviorOfKey(std::string_view key) {
    for (const auto& [name, behavior] : kBehaviorKeys) {
        if (key == name) {
            return behavior;
        }
    }
    return key.find("JETTY") != std::string_view::npos ? 30 : 0;
}

std::string_view BuildingBehaviorName(std::int32_t behavior) {
    return NameOf(kBehaviorNames, behavior);
}

// Empties the output vector first, so documents of an earlier call do not mix in. After a false
// return the vector may hold part of the set and should not be used.
bool BuildCatalogDocuments(const BuildingList& list, std::span<const FootprintGrid> grids,
                           std::vector<CatalogDocument>& documents, std::string& error) {
    documents.clear();
    CatalogWriter writer(list, grids, documents, error);
    return writer.BuildDocuments();
}

bool WriteCatalogDocuments(const BuildingList& list, std::span<const FootprintGrid> grids, PackSink& sink,
                           const json_schema::Registry& schemas, int& count, std::string& error) {
    count = 0;
    std::vector<CatalogDocument> documents;
    if (!BuildCatalogDocuments(list, grids, documents, error)) {
        return false;
    }
    // The whole set is validated before the first store, so a document that breaks its schema
    // leaves the sink untouched. The path in the message tells which one it was.
    for (const CatalogDocument& document : documents) {
        std::string message;
        if (!ValidateDocument(schemas, document.document, message)) {
            error = document.path + ": " + message;
            return false;
        }
    }
    // Made after validation, so the count stays 0 when building or validating fails. A failing
    // store, by contrast, can come after earlier documents have already been handed to the sink.
    const FileWriter write = CountingFileWriter(sink, count);
    for (const CatalogDocument& document : documents) {
        if (!StoreDocument(document.document, document.path, write, error)) {
            return false;
        }
    }
    return true;
}

// The list must be read first, because its building keys tell the search which footprints to look
// for in the executable.
bool ConvertCatalog(const ByteSource& source, PackSink& sink, const json_schema::Registry& schemas, int& count,
                    std::string& error) {
    BuildingList list;
    if (!ReadBuildingList(source, list, error)) {
        return false;
    }
    const std::optional<std::string> exe = ResolveInstallPath(source, "Lidoria.exe");
    if (!exe) {
        error = "Lidoria.exe not found in " + source.NativePath("");
        return false;
    }
    // An unreadable executable goes on as no bytes, which the image reader
    // refuses with its own message.
    std::vector<std::uint8_t> bytes = ReadSourceFile(source, *exe).value_or(std::vector<std::uint8_t>{});
    // Shared by the image parser and the footprint search; whichever fails supplies the text that
    // is reported with the path of the executable.
    std::string message;
    const std::optional<PeImage> image = ParsePeImage(std::move(bytes), message);
    std::set<std::string> keys;
    for (const BuildingEntry& building : list.buildings) {
        // Raw keys, as the grids found with them are matched back to the buildings by exact
        // comparison.
        keys.insert(building.key);
    }
    std::vector<FootprintGrid> grids;
    // The test of image comes first, so *image is not dereferenced when parsing failed.
    if (!image || !FindFootprintGrids(*image, keys, grids, message)) {
        error = source.NativePath(*exe) + ": " + message;
        return false;
    }
    return WriteCatalogDocuments(list, grids, sink, schemas, count, error);
}

}  // namespace tdm::convert
