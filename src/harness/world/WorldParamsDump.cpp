/*
 * Writes the loaded world parameters to one JSON file when the "worldparams-dump" command arrives.
 * The command passes the parameters to WriteWorldParamsJson, which sends each table through
 * WriteDumpTable with a field function for its record type and then adds the name lists. Counts
 * and record ids are checked on the way, and the first mismatch ends the dump with a log line. The
 * text is complete in memory before the file is replaced, so a failed check leaves an earlier dump
 * as it was. The target path is shared static state that WorldParamsDumpPath has to set before the
 * command can succeed.
 */
#include "harness/world/WorldParamsDump.h"

#include <algorithm>
#include <span>

#include "content/WorldParams.h"
#include "foundation/FileReplace.h"
#include "foundation/Log.h"
#include "harness/world/WorldParamsJsonWriter.h"

namespace tdm::test {
namespace {

using content::FloatPair;

// About the size of a full catalogue's dump.
constexpr std::size_t kExpectedBytes = 256 * 1024;

// The path is built on first use, so it can be set during another file's static initialisation. It
// stays empty until WorldParamsDumpPath runs, and the command treats an empty path as a failed
// write.
std::filesystem::path& DumpPath() {
    static std::filesystem::path path;
    return path;
}

// The first `count` of `values`, at most `limit` and never past the values.
template <typename T>
std::span<const T> FirstOf(std::span<const T> values, std::int64_t count, std::size_t limit) {
    // The sign is tested before the cast, because a negative count turned into size_t would become
    // huge and select everything up to the limit. With 8 values and a limit of 5, a count of 7
    // gives 5 entries, 3 gives 3 and -1 gives none.
    const std::size_t n = count <= 0 ? 0 : std::min({static_cast<std::size_t>(count), limit, values.size()});
    return values.first(n);
}

// Wraps a single range in a one-element list so that it goes through the same pair writer as the
// longer point lists.
void Pair(WorldParamsJsonWriter& w, std::string_view key, const content::GuestRange& range) {
    const std::array<FloatPair, 1> pair{{{range.low, range.high}}};
    w.WritePairs(key, pair);
}

void FamilyFields(WorldParamsJsonWriter& w, const content::CommodityFamily& r) { w.KeyString("name", r.name); }

void CommodityFields(WorldParamsJsonWriter& w, const content::CommodityDefinition& r) {
    w.KeyString("name", r.name);
    w.KeyInt("family", r.family);
}

void HoursFields(WorldParamsJsonWriter& w, const content::OpeningHours& r) {
    w.KeyFloat("open", r.open);
    w.KeyFloat("close", r.close);
}

// The upper-case keys are the dump's own vocabulary and often differ from the member names, as
// REFUNDVALUE does from refund. Renaming a member must leave its key alone, or readers of the dump
// lose the value. Lists with a separate count go through FirstOf, so a count that is too large
// shortens to the storage instead of reading past it.
void BuildingFields(WorldParamsJsonWriter& w, const content::BuildingDefinition& r) {
    w.KeyString("NAME", r.name);
    w.KeyString("SPRITE", r.sprite);
    w.KeyInt("ICON", r.icon);
    w.KeyInt("CATEGORY", r.category);
    w.KeyInt("COST2BUILD", r.build_cost);
    w.KeyInt("REFUNDVALUE", r.refund);
    w.KeyInt("GRIDWIDTH", r.width);
    w.KeyInt("GRIDHEIGHT", r.height);
    w.KeyInt("GUESTCAPACITY", r.guest_capacity);
    w.KeyInt("BUILDTIME", r.build_time);
    w.KeyInt("DEMOLISHTIME", r.demolish_time);
    w.KeyInt("OPENINGHOURS", r.opening_hours);
    w.KeyInt("MAXINSTANCES", r.max_instances);
    w.KeyInt("ATTRACTOR", r.attractor);
    w.KeyInt("MAX_QUEUE", r.max_queue);

    w.Key("COMMODITY");
    w.BeginArray();
    // Only the ids are measured, yet the same index then reads the intensities, prices, factors
    // and costs. Those arrays must therefore have at least as many entries as can be selected
    // here, which is at most five.
    const std::size_t commodities = FirstOf(std::span<const std::int32_t>(r.commodity_ids), r.commodity_count, 5).size();
    for (std::size_t i = 0; i < commodities; ++i) {
        // One row has seven numbers in fixed order: id, the two intensities, daily intensity
        // factor, price, daily price factor, cost. Nothing in the row names them, so a reader
        // depends on the position.
        w.BeginArray();
        w.WriteInt(r.commodity_ids[i]);
        w.WriteFloat(r.commodity_intensities[i][0]);
        w.WriteFloat(r.commodity_intensities[i][1]);
        w.WriteFloat(r.daily_intensity_factors[i]);
        w.WriteFloat(r.prices[i]);
        w.WriteFloat(r.daily_price_factors[i]);
        w.WriteFloat(r.commodity_costs[i]);
        w.EndArray();
    }
    w.EndArray();

    // The permitted maximum is a separate value from staff_type_count, which sets the length of
    // the STAFF list below it.
    w.KeyInt("MAXSTAFF", r.staff_max);
    w.WriteIntArray("STAFF", FirstOf(std::span<const std::int32_t>(r.staff_types), r.staff_type_count, 10));
    w.WriteIntArray("VEHICLE", FirstOf(std::span<const std::int32_t>(r.vehicles), r.vehicle_count, 5));
    w.KeyInt("VEHICLE_PLACES", r.vehicle_place_count);
    w.Key("VEHICLE_GRID");
    w.BeginArray();
    // Each stored offset is written, whatever VEHICLE_PLACES says, so this list can be longer than
    // that number.
    for (const content::Int32Pair& offset : r.vehicle_place_offsets) {
        w.BeginArray();
        w.WriteInt(offset[0]);
        w.WriteInt(offset[1]);
        w.EndArray();
    }
    w.EndArray();
    // Exactly five directions are written, without regard to the place count. Taking the first
    // five requires the array to hold at least that many.
    w.WriteIntArray("VEHICLE_DIR", std::span<const std::int32_t>(r.vehicle_place_directions).first(5));
    w.WriteShortArray("SERVEOFFSET", r.serve_point);
    w.WriteShortArray("STAFF_OFFSET", r.staff_point);
    w.WriteShortArray("ENTRANCEOFFSET", r.entrance);
    w.KeyInt("BUILDON", r.build_on_mask);
    w.KeyString("TREE", r.prerequisite);
    w.KeyString("MENU", r.menu);

    // One clamped count drives both animation lists, so entry i of ANIMSPRITE_DATA belongs to
    // sprite i of ANIMSPRITE. Clamping them separately could break that pairing.
    const std::size_t animations =
        FirstOf(std::span<const content::BuildingAnim>(r.animations), r.animation_count, 8).size();
    w.Key("ANIMSPRITE");
    w.BeginArray();
    for (std::size_t i = 0; i < animations; ++i) {
        w.WriteString(r.animations[i].sprite);
    }
    w.EndArray();
    w.Key("ANIMSPRITE_DATA");
    w.BeginArray();
    for (std::size_t i = 0; i < animations; ++i) {
        const content::BuildingAnim& anim = r.animations[i];
        w.BeginArray();
        // Coordinates alternate x, y for each point and the flag follows as 0 or 1, so a row has
        // twice kBuildingAnimationPoints plus one numbers. With 3 points that would be 7.
        for (std::size_t p = 0; p < content::kBuildingAnimationPoints; ++p) {
            w.WriteInt(anim.x[p]);
            w.WriteInt(anim.y[p]);
        }
        w.WriteInt(anim.flag ? 1 : 0);
        w.EndArray();
    }
    w.EndArray();

    w.WriteIntArray("EVENT", FirstOf(std::span<const std::int32_t>(r.events), r.event_count, 5));
    // The flag and the sprite name are written independently, so CONSTRUCT appears even when
    // CUSTOM_CONSTRUCT is 0.
    w.KeyInt("CUSTOM_CONSTRUCT", r.has_construction_sprite ? 1 : 0);
    w.KeyString("CONSTRUCT", r.construction_sprite);
    w.KeyInt("POWER", r.power);
    w.KeyFloat("AVFAILTIME", r.failure_average_time);
    w.KeyInt("FAIL_PERCENT", r.failure_percent);
    w.KeyInt("FAIL_AGE", r.failure_age);
    w.KeyString("MALEFILENAME", r.male_staff_file);
    w.KeyString("FEMALEFILENAME", r.female_staff_file);
    w.WritePairs("WALKPOINTS", r.walk_points);
    // The stored count is written as it stands, while the list after it is clamped to the array.
    // The two differ when the count exceeds the array size or is negative.
    w.KeyInt("NUM_BASEPLATES", r.baseplate_count);
    w.WriteIntArray("BASEPLATETYPE",
                    FirstOf(std::span<const std::int32_t>(r.baseplates), r.baseplate_count, r.baseplates.size()));
    w.KeyFloat("MAXBUILDERS", r.max_builders);

    w.Key("TABLE");
    w.BeginArray();
    // As with the commodities, the count is clamped against the ids and the index then reads
    // table_positions, which needs as many entries. A row is the table id followed by its two
    // position values.
    const std::size_t tables = FirstOf(std::span<const std::int32_t>(r.tables), r.table_count, 10).size();
    for (std::size_t i = 0; i < tables; ++i) {
        w.BeginArray();
        w.WriteInt(r.tables[i]);
        w.WriteFloat(r.table_positions[i][0]);
        w.WriteFloat(r.table_positions[i][1]);
        w.EndArray();
    }
    w.EndArray();
    w.KeyInt("FOOTPRINT", r.footprint ? 1 : 0);
    w.KeyInt("DEFAULT_BEER", r.default_beer);
}

void DesireFields(WorldParamsJsonWriter& w, const content::DesireDefinition& r) {
    w.KeyString("name", r.name);
    w.WriteIntArray("COMFAM", r.families);
}

// Two keys are easy to misread: "sex" carries the female member unchanged, and "object" carries
// the script member.
void StaffFields(WorldParamsJsonWriter& w, const content::StaffDefinition& r) {
    w.KeyString("name", r.name);
    w.KeyInt("sex", r.female);
    w.KeyInt("wage", r.wage);
    w.KeyString("sprite", r.sprite);
    w.KeyString("object", r.script);
    w.KeyString("menu", r.menu);
    w.KeyInt("recommended_wage", r.recommended_wage);
    w.KeyFloat("scale", r.scale);
    w.KeyFloat("expectation", r.expectation_growth);
    w.KeyFloat("initial_happiness", r.initial_happiness);
    w.KeyInt("start_hour", r.start_hour);
    w.KeyInt("end_hour", r.end_hour);
}

// The position in this list is the index into a guest's preferences, so index 0 labels
// preferences[0] as ALCOHOLPREF. Reordering the keys would mislabel values without any error, and
// the preferences array must have at least 13 entries.
constexpr std::array<std::string_view, 13> kPreferenceKeys = {
    "ALCOHOLPREF",  "AMUSEMENTPREF", "MEALSPREF",    "PARTYFUNPREF", "SNACKSPREF", "SOFTDRINKSPREF", "SOUVENIRSPREF",
    "SPORTSFUNPREF", "SUNBATHEPREF", "SWIMMINGPREF", "WATERFUNPREF", "STROLLPREF", "SLEEPPREF"};
// One index serves opinion_start, opinion_effects and tolerances alike, so the order of these
// words must match all three arrays.
constexpr std::array<std::string_view, 7> kOpinionWords = {"BEAUTY", "CROWDING",    "TOTTY", "PRICE",
                                                           "VARIETY", "CLEANLINESS", "SAFETY"};

void GuestFields(WorldParamsJsonWriter& w, const content::GuestDefinition& r) {
    w.KeyString("NAME", r.name);
    w.KeyString("SPRITE", r.sprite);
    w.KeyInt("GENDER", r.gender);
    w.KeyFloat("MONEY", r.money);
    w.KeyFloat("SWIM_ENERGY", r.swim_energy);
    w.KeyFloat("SWIM_DIST", r.swim_distance);
    w.KeyFloat("ATTRACTIVE", r.attractiveness);
    w.KeyInt("DEF_SPRITE", r.default_sprite);
    w.KeyInt("DRUNKTYPE", r.drunk_type);
    w.KeyFloat("ATTRACTIVE_PREF", r.attractiveness_preference);
    w.KeyInt("COLOUR", r.colour);
    w.KeyInt("NIGHTS_MIN", r.nights_minimum);
    w.KeyInt("NIGHTS_MAX", r.nights_maximum);
    w.KeyFloat("LITTER", r.litter);
    w.KeyFloat("DRUNKDECAY", r.drunk_decay);
    w.KeyFloat("FIGHTDECAY", r.fight_decay);
    w.KeyFloat("FLIRTDECAY", r.flirt_decay);
    w.KeyFloat("VANDALISEDECAY", r.vandalise_decay);
    for (std::size_t i = 0; i < kPreferenceKeys.size(); ++i) {
        Pair(w, kPreferenceKeys[i], r.preferences[i]);
    }
    // Each word followed by _START, _EFFECT and TOL.
    static const std::array<std::array<std::string, 3>, kOpinionWords.size()> kOpinionKeys = [] {
        // This runs once, on the first guest, and later guests reuse the strings instead of
        // joining them again.
        std::array<std::array<std::string, 3>, kOpinionWords.size()> keys;
        for (std::size_t i = 0; i < kOpinionWords.size(); ++i) {
            const std::string word(kOpinionWords[i]);
            // Only the first two suffixes have an underscore: BEAUTY gives BEAUTY_START,
            // BEAUTY_EFFECT and BEAUTYTOL.
            keys[i] = {word + "_START", word + "_EFFECT", word + "TOL"};
        }
        return keys;
    }();
    // The three keys of one word are written together, so the output is grouped by opinion and not
    // by array.
    for (std::size_t i = 0; i < kOpinionWords.size(); ++i) {
        Pair(w, kOpinionKeys[i][0], r.opinion_start[i]);
        Pair(w, kOpinionKeys[i][1], r.opinion_effects[i]);
        Pair(w, kOpinionKeys[i][2], r.tolerances[i]);
    }
    Pair(w, "SLEEPTIME", r.sleep_time);
    Pair(w, "WAKETIME", r.wake_time);
    w.WriteIntArray("MAX", r.maxima);
    w.KeyFloat("SUNBURN_TIME", r.sunburn_time);
    w.KeyFloat("ILL_DECAY", r.ill_decay);
    w.KeyFloat("START_BLADDER", r.bladder_start);
    w.KeyFloat("START_FIGHT", r.fight_start);
    w.KeyFloat("START_FLIRT", r.flirt_start);
    w.KeyFloat("START_DRUNK", r.drunk_start);
    w.KeyFloat("START_ILL", r.ill_start);
    w.KeyFloat("START_SUNBURN", r.sunburn_start);
    w.KeyFloat("START_VANDALISE", r.vandalise_start);
}

void VehicleFields(WorldParamsJsonWriter& w, const content::VehicleDefinition& r) {
    w.KeyString("NAME", r.name);
    w.KeyString("SPRITE", r.sprite);
    w.KeyInt("GRIDWIDTH", r.width);
    w.KeyInt("GRIDHEIGHT", r.height);
    w.KeyInt("CAPACITY", r.capacity);
    w.KeyFloat("FORCE", r.force);
    w.KeyFloat("MAX_SPEED", r.max_speed);
    w.KeyFloat("MASS", r.mass);
    w.KeyInt("MOVETYPE", r.move_type);
    w.KeyString("TOWED", r.towed);
    w.KeyString("ANIMSET", r.anim_set);
    // NUM_STAFF is the stored count, while the STAFF list after it has at most two entries; a
    // count of 3 would therefore stand beside a list of 2.
    w.KeyInt("NUM_STAFF", r.staff_count);
    w.WriteIntArray("STAFF", FirstOf(std::span<const std::int32_t>(r.staff), r.staff_count, 2));
    w.KeyFloat("CREATION_PNTX", r.creation_x);
    w.KeyFloat("CREATION_PNTY", r.creation_y);
}

void EventFields(WorldParamsJsonWriter& w, const content::EventDefinition& r) {
    w.KeyFloat("DEF_PRICE", r.price);
    w.KeyFloat("COST", r.cost);
    w.KeyFloat("MALE_INTENSITY", r.male_intensity);
    w.KeyFloat("FEMALE_INTENSITY", r.female_intensity);
}

void BeerFields(WorldParamsJsonWriter& w, const content::BeerDefinition& r) {
    w.Key("BRAND");
    // Brand and cocktail are handed over as a pointer with the full size of their storage, not
    // through KeyString, so the key has to be written separately first.
    w.WriteText(r.brand.data(), r.brand.size());
    w.Key("COCKTAIL");
    w.WriteText(r.cocktail.data(), r.cocktail.size());
    w.KeyFloat("BASECOST", r.base_cost);
    w.KeyFloat("STRCOST", r.strength_cost);
    w.KeyFloat("ALCSTR", r.alcohol_strength);
    w.KeyFloat("PRICE", r.price);
    w.KeyInt("EFFECT", r.effect);
}

// Caps a waiter string at its first 256 bytes, so one of 300 loses the last 44. Shorter strings go
// out whole, and an empty one still gets its key.
void WaiterText(WorldParamsJsonWriter& w, std::string_view key, const std::string& text) {
    w.Key(key);
    w.WriteText(text.data(), std::min<std::size_t>(text.size(), 256));
}

void TableFields(WorldParamsJsonWriter& w, const content::TableDefinition& r) {
    w.KeyString("NAME", r.name);
    w.KeyString("TABLE_SPRITE", r.table_sprite);
    w.KeyString("CHAIR_SPRITE", r.chair_sprite);
    w.KeyInt("GRIDWIDTH", r.width);
    w.KeyInt("GRIDHEIGHT", r.height);
    w.KeyInt("CAPACITY", r.chair_count);
    w.KeyString("SIT_DOWN_ANIM", r.sit_down_anim);
    w.KeyString("GET_UP_ANIM", r.get_up_anim);
    w.KeyInt("SERVE_TABLE", r.serve_table ? 1 : 0);
    w.KeyInt("XOFFSET_TABLE", r.table_offset[0]);
    w.KeyInt("YOFFSET_TABLE", r.table_offset[1]);
    w.KeyInt("HAS_WAITER", r.has_waiter ? 1 : 0);
    WaiterText(w, "WAITER_SPRITE", r.waiter_sprite);
    WaiterText(w, "WAITER_WALK_ANIM", r.waiter_walk_anim);
    WaiterText(w, "WAITER_SERVE_ANIM", r.waiter_serve_anim);
    WaiterText(w, "CALL_WAITER_ANIM", r.waiter_call_anim);
    WaiterText(w, "WAIT_WAITER_ANIM", r.waiter_wait_anim);
    w.WritePairs("WALK_PNT", r.walk_points);
    w.WritePairs("CHAIRPOS", r.chair_positions);
    w.WriteIntArray("CHAIR_DIRECTION", r.chair_directions);
    w.Key("CHAIR_WALKPNT");
    w.BeginArray();
    // Each inner list becomes its own array, and an empty one is written as an empty array. That
    // keeps the position of the later lists intact.
    for (const std::vector<std::int32_t>& list : r.chair_walk_lists) {
        w.BeginArray();
        for (const std::int32_t v : list) {
            w.WriteInt(v);
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("SAT_DOWN_ANIM");
    w.BeginArray();
    for (const std::string& anim : r.sat_down_anims) {
        w.WriteString(anim);
    }
    w.EndArray();
    w.WritePairs("WAITER_SERVE_POINT", r.serve_points);
}

// Plain flags such as COLLIDE, WATER and BURN are written as the stored integers, without being
// reduced to 0 or 1 as the building and table booleans are.
void SceneryFields(WorldParamsJsonWriter& w, const content::SceneryDefinition& r) {
    w.KeyString("NAME", r.name);
    w.KeyString("SPRITE", r.sprite);
    w.KeyString("ANIM", r.anim);
    w.KeyInt("CATEGORY", r.category);
    w.KeyInt("GRIDWIDTH", r.width);
    w.KeyInt("GRIDHEIGHT", r.height);
    w.KeyInt("COST2BUILD", r.cost);
    w.KeyInt("BUILDON", r.build_on);
    w.KeyInt("COLLIDE", r.collide);
    w.KeyInt("CAPACITY", r.capacity);
    w.KeyString("MENU", r.menu);
    w.KeyInt("ICON", r.icon);
    w.KeyFloat("RATING", r.rating);
    w.KeyInt("CLEAN", r.clean);
    w.KeyInt("REPAIR", r.repair);
    w.KeyInt("WATER", r.water);
    w.KeyInt("PATHFLAG", r.path_flag);
    w.KeyInt("BURN", r.burn);
    w.KeyInt("USERREMOVE", r.user_remove);
    w.KeyInt("VEGFLAG", r.vegetation);
}

// A null function is allowed and means that the record has nothing beyond its id and key. The
// calls name the record type explicitly because it cannot be deduced from a null argument.
template <typename Record>
using FieldWriter = void (*)(WorldParamsJsonWriter& w, const Record& record);

template <typename Record>
bool WriteDumpTable(WorldParamsJsonWriter& w, std::string_view name, const std::vector<Record>& records,
                    std::int32_t count, FieldWriter<Record> fields) {
    // The count is checked against the stored records before the key is written or any record is
    // indexed. Records beyond the count are left out without a message, and a count of 0 gives an
    // empty array.
    if (!CheckDumpCount(name, count, static_cast<std::int64_t>(records.size()))) {
        return false;
    }
    w.Key(name);
    w.BeginArray();
    for (std::int32_t i = 0; i < count; ++i) {
        const Record& record = records[static_cast<std::size_t>(i)];
        // A record's id must equal its position and its key must not be empty, so that an id found
        // elsewhere in the dump can be used as an index into the table. A record with id 4 at
        // position 3 ends the dump.
        if (record.id != i || record.key.empty()) {
            foundation::LogPrint("autotest: FAILED worldparams-dump %.*s[%d] id=%d key='%.64s'",
                                 static_cast<int>(name.size()), name.data(), i, record.id, record.key.c_str());
            // The array and the outer object are still open at this point. That does no harm only
            // because the caller drops the writer on failure, so the partial text must not be
            // taken.
            return false;
        }
        w.BeginObject();
        w.KeyInt("id", record.id);
        w.KeyString("key", record.key);
        if (fields != nullptr) {
            fields(w, record);
        }
        w.EndObject();
    }
    w.EndArray();
    return true;
}

// All three lists live in the one names array. A row gives the slot where its list starts and the
// member that holds its length.
struct NameList {
    std::string_view key;
    std::size_t first_slot;
    std::int32_t content::WorldParams::*count;
};

constexpr std::array<NameList, 3> kNameLists{{
    {"MALENAME", content::kMaleNameFirstSlot, &content::WorldParams::male_name_count},
    {"FEMALENAME", content::kFemaleNameFirstSlot, &content::WorldParams::female_name_count},
    {"SURNAME", content::kSurnameFirstSlot, &content::WorldParams::surname_count},
}};

}  // namespace

// An empty directory leaves just the file name, which is then relative to the working directory.
void WorldParamsDumpPath(const std::filesystem::path& directory) { DumpPath() = directory / "worldparams-dump.json"; }

// Returns a reference to the shared path and not a copy, so a later WorldParamsDumpPath call
// changes what the holder sees.
const std::filesystem::path& WorldParamsDumpFile() { return DumpPath(); }

// Both ends are allowed: with a limit of 10, counts 0 and 10 pass while -1 and 11 are logged and
// refused. The failure line is written here, so callers only need to stop.
bool CheckDumpCount(std::string_view name, std::int32_t count, std::int64_t limit) {
    if (count >= 0 && count <= limit) {
        return true;
    }
    foundation::LogPrint("autotest: FAILED worldparams-dump %.*s count %d outside 0..%lld",
                         static_cast<int>(name.size()), name.data(), count, static_cast<long long>(limit));
    return false;
}

bool WriteWorldParamsJson(const content::WorldParams& p, std::string& out) {
    WorldParamsJsonWriter w;
    // Reserving up front avoids repeated regrowth while the text is built. It is an estimate and
    // not a cap.
    w.Reserve(kExpectedBytes);
    w.BeginObject();
    // The chain stops at the first table that fails, so one run reports one table problem. Its
    // order is also the order of the tables in the output.
    const bool tables =
        WriteDumpTable<content::CommodityFamily>(w, "commodity_families", p.commodity_families,
                                                 p.commodity_family_count, &FamilyFields) &&
        WriteDumpTable<content::CommodityDefinition>(w, "commodities", p.commodities, p.commodity_count,
                                                     &CommodityFields) &&
        WriteDumpTable<content::OpeningHours>(w, "opening_hours", p.opening_hours, p.opening_hours_count,
                                              &HoursFields) &&
        WriteDumpTable<content::BuildingDefinition>(w, "buildings", p.buildings, p.building_count,
                                                    &BuildingFields) &&
        WriteDumpTable<content::DesireDefinition>(w, "desires", p.desires, p.desire_count, &DesireFields) &&
        WriteDumpTable<content::StaffDefinition>(w, "staff", p.staff, p.staff_count, &StaffFields) &&
        WriteDumpTable<content::GuestDefinition>(w, "guests", p.guests, p.guest_count, &GuestFields) &&
        WriteDumpTable<content::VehicleDefinition>(w, "vehicles", p.vehicles, p.vehicle_count, &VehicleFields) &&
        WriteDumpTable<content::EventDefinition>(w, "events", p.events, p.event_count, &EventFields) &&
        WriteDumpTable<content::BeerDefinition>(w, "beers", p.beers, p.beer_count, &BeerFields) &&
        WriteDumpTable<content::FineRecord>(w, "fines", p.fines, p.fine_count, nullptr) &&
        WriteDumpTable<content::TableDefinition>(w, "tables", p.tables, p.table_count, &TableFields) &&
        WriteDumpTable<content::SceneryDefinition>(w, "scenery", p.scenery, p.scenery_count, &SceneryFields);
    if (!tables) {
        return false;
    }
    w.Key("names");
    w.BeginObject();
    for (const NameList& list : kNameLists) {
        // The member access binds tighter than the pointer-to-member operator, so this takes the
        // row's member pointer first and then reads that count from p.
        const std::int32_t length = p.*list.count;
        // The limit is the number of slots from the list's start to the end of the table. If there
        // were 100 slots and a list began at 40, counts up to 60 would pass, and the last index
        // read would be 99.
        if (!CheckDumpCount(list.key, length, static_cast<std::int64_t>(content::kNameSlotCount - list.first_slot))) {
            return false;
        }
        w.Key(list.key);
        w.BeginArray();
        for (std::int32_t j = 0; j < length; ++j) {
            const content::NameSlot& slot = p.names[list.first_slot + static_cast<std::size_t>(j)];
            w.WriteText(slot.data(), slot.size());
        }
        w.EndArray();
    }
    w.EndObject();
    w.EndObject();
    // Assigned only after everything has passed, so the caller's string is unchanged on failure.
    out = w.Take();
    return true;
}

// False means that the name belongs to another handler. Once the name matches the result is true
// even when the dump fails, and the log line carries the outcome.
bool WorldParamsDumpCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "worldparams-dump") {
        return false;
    }
    const content::WorldParams* params = content::WorldParams::Get();
    if (!args.empty() || params == nullptr) {
        foundation::LogPrint("autotest: FAILED worldparams-dump needs a loaded world and no arguments");
        return true;
    }
    std::string text;
    if (!WriteWorldParamsJson(*params, text)) {
        // No line is logged here because the check that failed has already written one.
        return true;
    }
    std::string error;
    // The empty path is tested first, so the replacement is never attempted without a target. Both
    // cases end in the same message.
    if (DumpPath().empty() ||
        !foundation::ReplaceFileContents(DumpPath(), text, error, foundation::Durability::kUnsynced)) {
        foundation::LogPrint("autotest: FAILED worldparams-dump cannot write %s", PathText(DumpPath()).c_str());
        return true;
    }
    const content::WorldParams& p = *params;
    // By now the counts have been validated, so they equal the numbers of records written. The
    // name lists are not reported. The thirteen counts must stay in the order of the format
    // string, since swapping two would still compile and print under the wrong labels; bytes is
    // the length of the JSON text.
    foundation::LogPrint(
        "autotest: worldparams-dump buildings=%d guests=%d scenery=%d commodities=%d families=%d hours=%d desires=%d "
        "staff=%d vehicles=%d events=%d beers=%d fines=%d tables=%d bytes=%zu",
        p.building_count, p.guest_count, p.scenery_count, p.commodity_count, p.commodity_family_count,
        p.opening_hours_count, p.desire_count, p.staff_count, p.vehicle_count, p.event_count, p.beer_count,
        p.fine_count, p.table_count, text.size());
    return true;
}

}  // namespace tdm::test
