/*
 * Reads the building catalogue: the file's bytes are inverted, the quoted strings are cut out as
 * tokens, and each keyword token then takes the number of value tokens that its kind needs. A
 * keyword splits into a prefix and a field; the prefix either declares a new entry or is the key
 * of an entry declared earlier, whose field is then set. References between entries are stored as
 * list indices, so an entry must be declared before a line refers to it. Counts and half-built
 * points wait in scratch records until their list is complete, and Finish checks them and
 * assembles events and chairs. The first error stops the parse and leaves its message in the error
 * string.
 */
#include "convert/BuildingList.h"

#include <array>
#include <optional>
#include <utility>

#include "foundation/NumberText.h"

namespace tdm::convert {

namespace {

std::int32_t IntValue(std::string_view value) {
    return foundation::ParseClampedInt(value);
}

float FloatValue(std::string_view value) {
    return foundation::ParseLeadingFloat(value);
}

// Any non-zero number is true, so "2" and "-1" set a flag just as "1" does.
bool FlagValue(std::string_view value) {
    return IntValue(value) != 0;
}

// The low 16 bits of the int value, two's complement.
std::int16_t Int16Value(std::string_view value) {
    // Values outside the 16-bit range wrap and are not refused: an int value of 40000 is stored as
    // -25536 and 65536 as 0.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(IntValue(value))));
}

// The position in the name array is the number that gets stored, so the order of the names is part
// of the data format. The match is exact, including letter case.
template <std::size_t N>
std::optional<std::int32_t> NameIndex(const std::string_view (&names)[N], std::string_view value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == value) {
            return static_cast<std::int32_t>(i);
        }
    }
    return std::nullopt;
}

// The index returned stays valid for the whole parse, because entries are only appended, never
// removed or moved to another position. An absent key gives -1, which ResolveEntry and AddEntry
// test by sign.
template <typename Entry>
std::int32_t FindEntry(const std::vector<Entry>& list, std::string_view key) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].key == key) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Parse state of one building, kept at the same index as the building in the list. The places are
// pending records that the last line of their group completes. event_count may rise past the
// array, as it counts the lines seen and not the slots filled.
struct BuildingScratch {
    std::int32_t walk_point_count = 0;
    std::int32_t baseplate_count = 0;
    VehiclePlace vehicle_place;
    TablePlace table_place;
    std::array<std::int32_t, kMaxBuildingEvents> event_slots{};
    std::int32_t event_count = 0;
};

// Parse state of one table, at the same index as the table. A count of -1 means that its line has
// not been read: the check for a second count line and ListGuard::CheckCount both rely on a
// negative value for this. Chair data is collected here in separate lists and joined by Finish.
struct TableScratch {
    std::int32_t walk_point_count = -1;
    std::int32_t chair_position_count = -1;
    std::int32_t sat_down_anim_count = -1;
    std::int32_t capacity = -1;
    PointF walk_point;
    PointF chair_position;
    PointF serve_point;
    std::vector<PointF> chair_positions;
    std::vector<PointF> serve_points;
    std::vector<std::int32_t> chair_directions;
    std::vector<std::vector<std::int32_t>> chair_walk_lists;
    std::vector<std::int32_t> chair_walk_counts;
};

// Declared ahead because ListGuard keeps a reference to the parser while the parser's methods
// create guards; the guard's bodies follow once the parser is complete.
class BuildingListParser;

// A field line's name after the key and the member of the record it sets.
template <class Entry, class T>
struct MemberField {
    std::string_view name;
    T Entry::*member;
};

// Sets the member the row named `field` points at to `convert(value)`; false
// when no row has that name.
template <class Entry, class T, std::size_t N, class Convert>
bool AssignField(const MemberField<Entry, T> (&fields)[N], std::string_view field, Entry& entry,
                 const std::string& value, Convert convert) {
    for (const MemberField<Entry, T>& row : fields) {
        if (field == row.name) {
            // The conversion runs only for the matching row, so a value is never interpreted for a
            // field it does not belong to.
            entry.*row.member = convert(value);
            return true;
        }
    }
    return false;
}

// The conversion for text rows: it hands the value through, so that AssignField can treat texts
// like numbers. The assignment to the member makes the copy.
const std::string& TextValue(const std::string& value) {
    return value;
}

// Checks a bounded list before a line adds to it; the context of its errors
// is <entry key>_<field>.
class ListGuard {
public:
    // Keeps views, not copies, of key and field, so both strings must outlive the guard and stay
    // unchanged. The callers pass the entry's key and field_, which hold still while one field is
    // parsed.
    ListGuard(BuildingListParser& parser, std::string_view key, std::string_view field)
        : parser_(parser), key_(key), field_(field) {}

    bool CheckCapacity(std::size_t size, std::size_t bound);
    bool CheckCount(std::size_t size, std::int32_t declared);

private:
    BuildingListParser& parser_;
    std::string_view key_;
    std::string_view field_;
};

// Holds the state of one pass over one text. It fills the caller's list in place and is used for a
// single Run, since the tokens, the cursor and the scratch records are not reset.
class BuildingListParser {
public:
    BuildingListParser(BuildingList& list, std::string& error) : list_(list), error_(error) {}

    bool Run(std::span<const std::uint8_t> text);

    // Returns false in every case, so that a caller can report and leave in one return statement.
    // The message replaces whatever the error string held.
    bool Fail(std::string_view message) {
        error_ = "BuildingList.lde: ";
        error_ += message;
        return false;
    }

    // Appends the context after the message, for example "BuildingList.lde: duplicate key -
    // COM_COLA" for a second COM_COLA line.
    bool FailAt(std::string_view message, std::string_view context) {
        Fail(message);
        error_ += " - ";
        error_ += context;
        return false;
    }

private:
    bool ParseKeyword();
    bool TakeValues(std::size_t n, std::vector<std::string>& out);
    bool TakeValue(std::string& out);
    // Puts the keyword back together for messages; the split removed exactly one '_', so this
    // gives the original text.
    std::string KeywordText() const { return prefix_ + "_" + field_; }

    template <typename Entry>
    bool AddEntry(std::vector<Entry>& list) {
        // Keys must be unique within one list only. The same key may occur in two lists, and the
        // order of the tests in ParseKeyword then decides which entry a field line reaches.
        if (FindEntry(list, field_) >= 0) {
            return FailAt("duplicate key", KeywordText());
        }
        Entry entry{};
        entry.key = field_;
        list.push_back(std::move(entry));
        return true;
    }

    template <typename Entry>
    bool ResolveEntry(const std::vector<Entry>& list, std::string_view kind, std::string_view value,
                      std::int32_t& index) {
        // The index is written on failure too, as -1. The search sees only entries read so far, so
        // a reference to a later line fails as not found.
        index = FindEntry(list, value);
        if (index < 0) {
            return FailAt(std::string(kind) + " not found", value);
        }
        return true;
    }

    bool ParseBuildingField(std::size_t index);
    bool ParseBuildingValue(std::size_t index, const std::string& value);
    bool ParseSceneryField(SceneryEntry& entry, const std::string& value);
    bool ParseStaffLine();
    bool ParseTableField(std::size_t index, const std::string& value);
    bool ParseVehicleField(VehicleEntry& entry, const std::string& value);
    bool ParseEventField(EventEntry& entry, const std::string& value);
    bool ParseBeerField(BeerEntry& entry, const std::string& value);
    bool ParseFineField(FineEntry& entry, const std::string& value);
    bool ParseDesireField(DesireEntry& entry, const std::string& value);
    bool Finish();

    BuildingList& list_;
    std::string& error_;
    // The contents of the quoted strings in file order, keywords and values mixed. Only the cursor
    // tells them apart.
    std::vector<std::string> tokens_;
    // Index of the next unread token; it never passes the end of tokens_.
    std::size_t cursor_ = 0;
    // The two halves of the current keyword, set by ParseKeyword. The field parsers read field_
    // instead of taking it as an argument, so it must not change until the line is done.
    std::string prefix_;
    std::string field_;
    // Grows together with the building list, one record per BUILD line, so that one index serves
    // both.
    std::vector<BuildingScratch> building_scratch_;
    std::vector<TableScratch> table_scratch_;
    // Because it belongs to no building, a WALKPOINTY line without an X line before it takes the
    // last X read, even one from another building.
    PointF building_walk_point_;  // one pair for the whole parse
};

bool ListGuard::CheckCapacity(std::size_t size, std::size_t bound) {
    // The size is taken before the new element is added, so with a bound of 3 the sizes 0, 1 and 2
    // pass and a fourth element fails.
    if (size >= bound) {
        return parser_.FailAt("list past its capacity", std::string(key_) + "_" + std::string(field_));
    }
    return true;
}

bool ListGuard::CheckCount(std::size_t size, std::int32_t declared) {
    // The sign is tested first because a negative count, such as the -1 of an undeclared one,
    // would become a huge number in the cast and let every element through.
    if (declared < 0 || size >= static_cast<std::size_t>(declared)) {
        return parser_.FailAt("list past its count", std::string(key_) + "_" + std::string(field_));
    }
    return true;
}

// One coordinate line of a point list, taken while the list is below its
// declared count: an X line fills the pending point, the Y line after it
// completes the point and appends it.
bool ReadPointLine(ListGuard& guard, bool is_x, std::string_view value, PointF& pending, std::vector<PointF>& points,
                   std::int32_t declared) {
    // Both lines of a point pass this check. With a declared count of 2, the X line of a third
    // point already fails, before anything is stored.
    if (!guard.CheckCount(points.size(), declared)) {
        return false;
    }
    if (is_x) {
        pending.x = FloatValue(value);
    } else {
        // Only the Y line adds a point, so it has to come last. The pending X is not cleared
        // afterwards.
        pending.y = FloatValue(value);
        points.push_back(pending);
    }
    return true;
}

// Cuts the text at its quotes and then consumes the tokens keyword by keyword. Text outside
// quotes, line breaks included, is skipped, so how many values belong to a keyword comes from the
// keyword alone. There is no escape for a quote inside a value.
bool BuildingListParser::Run(std::span<const std::uint8_t> text) {
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') {
            continue;
        }
        if (quoted) {
            // The token runs from after the opening quote to before the closing one. Two adjacent
            // quotes give an empty token, which still counts as a value.
            tokens_.emplace_back(reinterpret_cast<const char*>(text.data()) + start, i - start);
        } else {
            start = i + 1;
        }
        quoted = !quoted;
    }
    // Still inside a quote at the end means that the last one was never closed. This is found
    // before any token is interpreted, so the list is still empty then.
    if (quoted) {
        return Fail("odd number of quotes");
    }
    // Each call takes at least the keyword token, so the loop always ends.
    while (cursor_ < tokens_.size()) {
        if (!ParseKeyword()) {
            return false;
        }
    }
    return Finish();
}

bool BuildingListParser::TakeValues(std::size_t n, std::vector<std::string>& out) {
    // The subtraction cannot wrap, as the cursor is at most the token count. On failure the cursor
    // stays put and the output is untouched. Since line breaks are not seen, the check fails only
    // at the end of the whole text.
    if (tokens_.size() - cursor_ < n) {
        return FailAt("line ends early", KeywordText());
    }
    out.assign(tokens_.begin() + static_cast<std::ptrdiff_t>(cursor_),
               tokens_.begin() + static_cast<std::ptrdiff_t>(cursor_ + n));
    cursor_ += n;
    return true;
}

bool BuildingListParser::TakeValue(std::string& out) {
    if (cursor_ >= tokens_.size()) {
        return FailAt("line ends early", KeywordText());
    }
    out = tokens_[cursor_++];
    return true;
}

// Splits one keyword and hands its values to the right parser. Fixed prefixes and entry keys are
// tested in turn and the first match wins, so an entry whose key equals a prefix tested earlier
// cannot be reached by field lines.
bool BuildingListParser::ParseKeyword() {
    const std::string keyword = tokens_[cursor_++];
    std::size_t split = std::string::npos;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (keyword[i] != '_') {
            continue;
        }
        const std::string_view before = std::string_view(keyword).substr(0, i);
        // A keyword splits at its first '_', except that the one after a leading JETTY or SECURITY
        // belongs to the key: "JETTY_A_NAME" gives prefix "JETTY_A" and field "NAME". Other keys
        // that need field lines must hold no '_', because "BIG_BAR_NAME" would look for a key
        // "BIG". A bare "JETTY_NAME" finds no split point and fails.
        if ((i == 5 && before == "JETTY") || (i == 8 && before == "SECURITY")) {
            continue;
        }
        split = i;
        break;
    }
    if (split == std::string::npos) {
        return FailAt("keyword without '_'", keyword);
    }
    prefix_ = keyword.substr(0, split);
    field_ = keyword.substr(split + 1);

    std::vector<std::string> values;
    std::string value;
    std::int32_t index = 0;
    if (prefix_ == "COMFAM") {
        // The entry is added before its value is taken, so back() below is the entry of this line.
        if (!AddEntry(list_.commodity_families) || !TakeValue(value)) {
            return false;
        }
        list_.commodity_families.back().name = value;
        return true;
    }
    if (prefix_ == "COM") {
        // The values are name and family key. They are taken first, so a line cut short is
        // reported before a duplicate key.
        if (!TakeValues(2, values) || !AddEntry(list_.commodities)) {
            return false;
        }
        list_.commodities.back().name = values[0];
        if (!ResolveEntry(list_.commodity_families, "commodity family", values[1], index)) {
            return false;
        }
        list_.commodities.back().family = index;
        return true;
    }
    if (prefix_ == "HOURS") {
        if (!TakeValues(2, values) || !AddEntry(list_.opening_hours)) {
            return false;
        }
        list_.opening_hours.back().open = FloatValue(values[0]);
        list_.opening_hours.back().close = FloatValue(values[1]);
        return true;
    }
    if (prefix_ == "BUILD") {
        if (!AddEntry(list_.buildings)) {
            return false;
        }
        // Must follow every successful AddEntry for a building; without it the scratch index would
        // run out of step with the list.
        building_scratch_.emplace_back();
        return true;
    }
    // From here on the prefix may be the key of an earlier entry. A field line placed before its
    // BUILD line matches nothing here and ends as an unrecognized prefix, unless another list has
    // the key.
    if (const std::int32_t found = FindEntry(list_.buildings, prefix_); found >= 0) {
        return ParseBuildingField(static_cast<std::size_t>(found));
    }
    if (prefix_ == "DESIRE") {
        if (!AddEntry(list_.desires) || !TakeValue(value)) {
            return false;
        }
        list_.desires.back().name = value;
        return true;
    }
    if (const std::int32_t found = FindEntry(list_.desires, prefix_); found >= 0) {
        // The short circuit keeps the field parser from running without a value. The same form
        // serves the other lists whose field lines carry exactly one value.
        return TakeValue(value) && ParseDesireField(list_.desires[static_cast<std::size_t>(found)], value);
    }
    // A staff line carries all of its data at once, so there is no lookup of staff keys as
    // prefixes.
    if (prefix_ == "STAFF") {
        return ParseStaffLine();
    }
    if (prefix_ == "VEHICLE") {
        return AddEntry(list_.vehicles);
    }
    if (const std::int32_t found = FindEntry(list_.vehicles, prefix_); found >= 0) {
        return TakeValue(value) && ParseVehicleField(list_.vehicles[static_cast<std::size_t>(found)], value);
    }
    if (prefix_ == "TABLE") {
        if (!AddEntry(list_.tables)) {
            return false;
        }
        // Keeps the scratch records in step with the tables, as for buildings.
        table_scratch_.emplace_back();
        return true;
    }
    if (const std::int32_t found = FindEntry(list_.tables, prefix_); found >= 0) {
        return TakeValue(value) && ParseTableField(static_cast<std::size_t>(found), value);
    }
    if (prefix_ == "EVENT") {
        return AddEntry(list_.events);
    }
    if (const std::int32_t found = FindEntry(list_.events, prefix_); found >= 0) {
        return TakeValue(value) && ParseEventField(list_.events[static_cast<std::size_t>(found)], value);
    }
    if (prefix_ == "BEER") {
        return AddEntry(list_.beers);
    }
    if (const std::int32_t found = FindEntry(list_.beers, prefix_); found >= 0) {
        return TakeValue(value) && ParseBeerField(list_.beers[static_cast<std::size_t>(found)], value);
    }
    if (prefix_ == "FINE") {
        return AddEntry(list_.fines);
    }
    if (const std::int32_t found = FindEntry(list_.fines, prefix_); found >= 0) {
        return TakeValue(value) && ParseFineField(list_.fines[static_cast<std::size_t>(found)], value);
    }
    if (prefix_ == "SCENERY") {
        return AddEntry(list_.scenery);
    }
    if (const std::int32_t found = FindEntry(list_.scenery, prefix_); found >= 0) {
        return TakeValue(value) && ParseSceneryField(list_.scenery[static_cast<std::size_t>(found)], value);
    }
    // These prefixes get a message of their own, which tells guest data apart from a misspelled
    // keyword; both stop the parse.
    if (prefix_ == "GUEST" || prefix_ == "SURNAME" || prefix_ == "MALENAME" || prefix_ == "FEMALENAME") {
        return FailAt("guest data is not part of the catalog", keyword);
    }
    return FailAt("unrecognized keyword prefix", keyword);
}

// Handles the two building fields with several values itself and passes all others on with a
// single value. The split is needed because the number of tokens to take must be known before the
// value is read.
bool BuildingListParser::ParseBuildingField(std::size_t index) {
    BuildingEntry& building = list_.buildings[index];
    std::vector<std::string> values;
    if (field_ == "ANIMSPRITE") {
        if (!TakeValues(10, values)) {
            return false;
        }
        if (building.anims.size() >= kMaxBuildingAnims) {
            return FailAt("too many ANIMSPRITE lines", building.key);
        }
        AnimSpriteLine line;
        line.sprite = values[0];
        for (std::size_t i = 0; i < 8; ++i) {
            // Value 0 is the sprite, so number i comes from value i + 1: the eight numbers fill
            // values 1 to 8 and the flag is value 9.
            line.values[i] = IntValue(values[i + 1]);
        }
        line.flag = FlagValue(values[9]);
        building.anims.push_back(std::move(line));
        return true;
    }
    if (field_ == "COMMODITY") {
        if (!TakeValues(7, values)) {
            return false;
        }
        if (building.commodities.size() >= kMaxBuildingCommodities) {
            return FailAt("too many COMMODITY lines", building.key);
        }
        CommodityLine line;
        // The line is still a local here, so an unknown commodity leaves the building's list as it
        // was.
        if (!ResolveEntry(list_.commodities, "commodity", values[0], line.commodity)) {
            return false;
        }
        line.intensity[0] = FloatValue(values[1]);
        line.intensity[1] = FloatValue(values[2]);
        line.daily_intensity_factor = FloatValue(values[3]);
        line.price = FloatValue(values[4]);
        line.daily_price_factor = FloatValue(values[5]);
        line.cost = FloatValue(values[6]);
        building.commodities.push_back(line);
        return true;
    }
    std::string value;
    return TakeValue(value) && ParseBuildingValue(index, value);
}

// Tries the plain fields first, in tables grouped by member type, and then the fields that need a
// lookup, a check or state from earlier lines. A plain field given twice keeps its last value.
bool BuildingListParser::ParseBuildingValue(std::size_t index, const std::string& value) {
    BuildingEntry& b = list_.buildings[index];
    BuildingScratch& scratch = building_scratch_[index];
    const std::string& f = field_;
    static constexpr MemberField<BuildingEntry, std::string> kTexts[] = {
        {"NAME", &BuildingEntry::name},
        {"SPRITE", &BuildingEntry::sprite},
        {"TREE", &BuildingEntry::requires_building},
        {"MENU", &BuildingEntry::menu},
        {"MALEFILENAME", &BuildingEntry::male_staff_file},
        {"FEMALEFILENAME", &BuildingEntry::female_staff_file},
    };
    if (AssignField(kTexts, f, b, value, TextValue)) {
        return true;
    }
    static constexpr MemberField<BuildingEntry, std::int32_t> kInts[] = {
        {"ICON", &BuildingEntry::icon},
        {"COST2BUILD", &BuildingEntry::cost},
        {"REFUNDVALUE", &BuildingEntry::refund},
        {"GRIDWIDTH", &BuildingEntry::grid_width},
        {"GRIDHEIGHT", &BuildingEntry::grid_height},
        {"GUESTCAPACITY", &BuildingEntry::guest_capacity},
        {"BUILDTIME", &BuildingEntry::build_time},
        {"DEMOLISHTIME", &BuildingEntry::demolish_time},
        {"MAXINSTANCES", &BuildingEntry::max_instances},
        {"MAX_QUEUE", &BuildingEntry::max_queue},
        {"MAXSTAFF", &BuildingEntry::max_staff},
        {"POWER", &BuildingEntry::power},
        {"FAIL_PERCENT", &BuildingEntry::failure_percent},
        {"FAIL_AGE", &BuildingEntry::failure_age},
        {"MAXBUILDERS", &BuildingEntry::max_builders},
    };
    if (AssignField(kInts, f, b, value, IntValue)) {
        return true;
    }
    static constexpr MemberField<BuildingEntry, std::int16_t> kShorts[] = {
        {"XSERVEOFFSET", &BuildingEntry::serve_offset_x},
        {"YSERVEOFFSET", &BuildingEntry::serve_offset_y},
        {"STAFF_XOFFSET", &BuildingEntry::staff_offset_x},
        {"STAFF_YOFFSET", &BuildingEntry::staff_offset_y},
        {"XENTRANCEOFFSET", &BuildingEntry::entrance_offset_x},
        {"YENTRANCEOFFSET", &BuildingEntry::entrance_offset_y},
    };
    if (AssignField(kShorts, f, b, value, Int16Value)) {
        return true;
    }
    ListGuard guard(*this, b.key, f);
    if (f == "CONSTRUCT") {
        b.construction = value;
        // A separate flag, so a CONSTRUCT line with an empty value still counts as given.
        b.has_construction = true;
        return true;
    }
    if (f == "CATEGORY") {
        const std::optional<std::int32_t> category = NameIndex(kBuildingCategoryNames, value);
        if (!category) {
            return FailAt("unrecognized building category", value);
        }
        b.category = *category;
        return true;
    }
    if (f == "OPENINGHOURS") {
        return ResolveEntry(list_.opening_hours, "opening hours", value, b.opening_hours);
    }
    if (f == "ATTRACTOR") {
        return ResolveEntry(list_.commodity_families, "commodity family", value, b.attractor);
    }
    if (f == "AVFAILTIME") {
        b.average_failure_time = FloatValue(value);
        return true;
    }
    if (f == "BUILDON") {
        // WATER stands for two terrain bits at once, so a row's value is a mask and not a single
        // bit.
        static constexpr std::pair<std::string_view, std::int32_t> kTerrains[] = {
            {"LAND", kTerrainLand},
            {"BEACH", kTerrainBeach},
            {"SHALLOW_WATER", kTerrainShallowWater},
            {"DEEP_SEA", kTerrainDeepSea},
            {"WATER", kTerrainShallowWater | kTerrainDeepSea},
        };
        for (const auto& [name, bits] : kTerrains) {
            if (value == name) {
                // Bits are added, never replaced: BUILDON lines with LAND and WATER together allow
                // land, shallow water and deep sea.
                b.build_on |= bits;
                return true;
            }
        }
        return FailAt("invalid BUILDON type", value);
    }
    std::int32_t found = 0;
    if (f == "STAFF") {
        // Capacity comes before the lookup, so a full list is reported even when the key is
        // unknown as well. A key that is repeated is stored again.
        if (!guard.CheckCapacity(b.staff.size(), kMaxBuildingStaff) ||
            !ResolveEntry(list_.staff, "staff", value, found)) {
            return false;
        }
        b.staff.push_back(found);
        return true;
    }
    if (f == "VEHICLE") {
        if (!guard.CheckCapacity(b.vehicles.size(), kMaxBuildingVehicles) ||
            !ResolveEntry(list_.vehicles, "vehicle", value, found)) {
            return false;
        }
        b.vehicles.push_back(found);
        return true;
    }
    if (f == "EVENT") {
        if (!ResolveEntry(list_.events, "event", value, found)) {
            return false;
        }
        // Events past the last slot are counted but not stored, which keeps the write inside the
        // array. Finish sees the high count and fails, so the error appears only after the whole
        // text has been read.
        if (scratch.event_count < static_cast<std::int32_t>(kMaxBuildingEvents)) {
            scratch.event_slots[static_cast<std::size_t>(scratch.event_count)] = found;
        }
        ++scratch.event_count;
        return true;
    }
    if (f == "VEHICLE_DIR" || f == "VEHICLE_GRID_XOFFSET" || f == "VEHICLE_GRID_YOFFSET") {
        if (!guard.CheckCapacity(b.vehicle_places.size(), kMaxVehiclePlaces)) {
            return false;
        }
        if (f == "VEHICLE_DIR") {
            scratch.vehicle_place.direction = IntValue(value);
        } else if (f == "VEHICLE_GRID_XOFFSET") {
            scratch.vehicle_place.grid_x_offset = IntValue(value);
        } else {
            // The Y offset completes a place, so direction and X offset must come before it. The
            // scratch place is not reset, and a following place that leaves out its direction
            // takes over the previous one.
            scratch.vehicle_place.grid_y_offset = IntValue(value);
            b.vehicle_places.push_back(scratch.vehicle_place);
        }
        return true;
    }
    if (f == "TABLE" || f == "TABLE_POSX" || f == "TABLE_POSY") {
        if (!guard.CheckCapacity(b.table_places.size(), kMaxTablePlaces)) {
            return false;
        }
        if (f == "TABLE") {
            // Only remembers the table; the place is appended by TABLE_POSY. Several positions can
            // therefore follow one TABLE line and share its table.
            return ResolveEntry(list_.tables, "table", value, scratch.table_place.table);
        }
        if (f == "TABLE_POSX") {
            scratch.table_place.x = FloatValue(value);
        } else {
            scratch.table_place.y = FloatValue(value);
            b.table_places.push_back(scratch.table_place);
        }
        return true;
    }
    if (f == "NUM_WALKPOINTS") {
        // A repeated count starts the list afresh, unlike in tables, where a second count is an
        // error.
        b.walk_points.clear();
        scratch.walk_point_count = IntValue(value);
        return true;
    }
    if (f == "WALKPOINTX" || f == "WALKPOINTY") {
        // Refuses a missing, zero or negative count, and so also guarantees that the cast to an
        // unsigned bound below is of a positive number.
        if (scratch.walk_point_count < 1) {
            return FailAt("WALKPOINT without NUM_WALKPOINTS", b.key);
        }
        // The count is an upper bound only. Finish does not compare it with the points read, so
        // fewer points than declared are accepted.
        if (!guard.CheckCapacity(b.walk_points.size(), static_cast<std::size_t>(scratch.walk_point_count))) {
            return false;
        }
        if (f == "WALKPOINTX") {
            building_walk_point_.x = FloatValue(value);
        } else {
            building_walk_point_.y = FloatValue(value);
            b.walk_points.push_back(building_walk_point_);
        }
        return true;
    }
    if (f == "NUM_BASEPLATES") {
        b.baseplates.clear();
        scratch.baseplate_count = IntValue(value);
        return true;
    }
    if (f == "BASEPLATETYPE") {
        // The same rule as for walk points: a positive count has to come first, and it then caps
        // the list.
        if (scratch.baseplate_count <= 0) {
            return FailAt("BASEPLATETYPE without NUM_BASEPLATES", b.key);
        }
        if (!guard.CheckCapacity(b.baseplates.size(), static_cast<std::size_t>(scratch.baseplate_count))) {
            return false;
        }
        b.baseplates.push_back(IntValue(value));
        return true;
    }
    // An unknown field is an error and is not skipped, so each new field in the data needs a row
    // or a branch here.
    return FailAt("unrecognized building field", b.key + "_" + f);
}

// Follows the same scheme as the building values, but every field stands alone: no line depends on
// an earlier one, so their order is free.
bool BuildingListParser::ParseSceneryField(SceneryEntry& entry, const std::string& value) {
    const std::string& f = field_;
    static constexpr MemberField<SceneryEntry, std::string> kTexts[] = {
        {"NAME", &SceneryEntry::name},
        {"SPRITE", &SceneryEntry::sprite},
        {"ANIM", &SceneryEntry::anim},
        {"MENU", &SceneryEntry::menu},
    };
    if (AssignField(kTexts, f, entry, value, TextValue)) {
        return true;
    }
    static constexpr MemberField<SceneryEntry, std::int32_t> kInts[] = {
        {"GRIDWIDTH", &SceneryEntry::grid_width}, {"GRIDHEIGHT", &SceneryEntry::grid_height},
        {"COST2BUILD", &SceneryEntry::cost},      {"CAPACITY", &SceneryEntry::capacity},
        {"ICON", &SceneryEntry::icon},            {"PATHFLAG", &SceneryEntry::path_flag},
    };
    if (AssignField(kInts, f, entry, value, IntValue)) {
        return true;
    }
    static constexpr MemberField<SceneryEntry, bool> kFlags[] = {
        {"COLLIDE", &SceneryEntry::collide},         {"CLEAN", &SceneryEntry::clean},
        {"REPAIR", &SceneryEntry::repair},           {"BURN", &SceneryEntry::burn},
        {"USERREMOVE", &SceneryEntry::user_remove}, {"VEGFLAG", &SceneryEntry::vegetation},
        {"WATER", &SceneryEntry::water},
    };
    if (AssignField(kFlags, f, entry, value, FlagValue)) {
        return true;
    }
    if (f == "RATING") {
        entry.rating = FloatValue(value);
        return true;
    }
    if (f == "CATEGORY") {
        const std::optional<std::int32_t> category = NameIndex(kSceneryCategoryNames, value);
        if (!category) {
            return FailAt("unrecognized scenery category", value);
        }
        entry.category = *category;
        return true;
    }
    if (f == "BUILDON") {
        // The names differ from those for buildings: PATH is accepted here, while the combined
        // WATER is not.
        static constexpr std::pair<std::string_view, std::int32_t> kTerrains[] = {
            {"SHALLOW_WATER", kTerrainShallowWater},
            {"LAND", kTerrainLand},
            {"DEEP_SEA", kTerrainDeepSea},
            {"BEACH", kTerrainBeach},
            {"PATH", kTerrainPath},
        };
        for (const auto& [name, bits] : kTerrains) {
            if (value == name) {
                entry.build_on |= bits;
                return true;
            }
        }
        return FailAt("invalid scenery BUILDON", value);
    }
    return FailAt("unrecognized scenery field", entry.key + "_" + f);
}

bool BuildingListParser::ParseStaffLine() {
    std::vector<std::string> values;
    // Takes all twelve values before adding the entry. A failure further down leaves the entry in
    // the list, but the parse ends with it.
    if (!TakeValues(12, values) || !AddEntry(list_.staff)) {
        return false;
    }
    StaffEntry& staff = list_.staff.back();
    staff.name = values[0];
    // Only the first letter counts, in upper case, so "Female" is accepted and "f" is not. The
    // test for empty comes first because the letter is read right after it.
    if (values[1].empty() || (values[1][0] != 'F' && values[1][0] != 'M')) {
        return FailAt("sex isn't M or F", staff.key);
    }
    staff.female = values[1][0] == 'F';
    staff.wage = IntValue(values[2]);
    staff.sprite = values[3];
    staff.script = values[4];
    staff.menu = values[5];
    staff.recommended_wage = IntValue(values[6]);
    staff.scale = FloatValue(values[7]);
    staff.expectation_growth = FloatValue(values[8]);
    staff.initial_happiness = FloatValue(values[9]);
    staff.hours_first = IntValue(values[10]);
    staff.hours_second = IntValue(values[11]);
    return true;
}

bool BuildingListParser::ParseVehicleField(VehicleEntry& entry, const std::string& value) {
    const std::string& f = field_;
    static constexpr MemberField<VehicleEntry, std::string> kTexts[] = {
        {"NAME", &VehicleEntry::name},
        {"SPRITE", &VehicleEntry::sprite},
        {"TOWED", &VehicleEntry::towed},
        {"ANIMSET", &VehicleEntry::anim_set},
    };
    if (AssignField(kTexts, f, entry, value, TextValue)) {
        return true;
    }
    static constexpr MemberField<VehicleEntry, std::int32_t> kInts[] = {
        {"GRIDWIDTH", &VehicleEntry::grid_width},
        {"GRIDHEIGHT", &VehicleEntry::grid_height},
        {"CAPACITY", &VehicleEntry::capacity},
    };
    if (AssignField(kInts, f, entry, value, IntValue)) {
        return true;
    }
    static constexpr MemberField<VehicleEntry, float> kFloats[] = {
        {"MAX_SPEED", &VehicleEntry::max_speed},
        {"FORCE", &VehicleEntry::force},
        {"MASS", &VehicleEntry::mass},
    };
    if (AssignField(kFloats, f, entry, value, FloatValue)) {
        return true;
    }
    if (f == "TERRAIN") {
        // The value has already been taken from the tokens and is dropped; the field is accepted
        // so that such lines do not stop the parse.
        return true;
    }
    if (f == "CREATION_PNTX") {
        // The vehicle has a single creation point, so X and Y are written straight into it in
        // either order, with no pending point.
        entry.creation_point.x = FloatValue(value);
        return true;
    }
    if (f == "CREATION_PNTY") {
        entry.creation_point.y = FloatValue(value);
        return true;
    }
    if (f == "MOVETYPE") {
        if (value == "POINTS") {
            entry.move_type = kMovePoints;
        } else if (value == "BOUNDARY") {
            entry.move_type = kMoveBoundary;
        } else {
            return FailAt("invalid movement type", value);
        }
        return true;
    }
    if (f == "STAFF") {
        // Checked here without a ListGuard, so the message names the vehicle but not the field.
        if (entry.staff.size() >= kMaxVehicleStaff) {
            return FailAt("too many staff", entry.key);
        }
        std::int32_t index = 0;
        if (!ResolveEntry(list_.staff, "staff", value, index)) {
            return false;
        }
        entry.staff.push_back(index);
        return true;
    }
    return FailAt("unrecognized vehicle field", entry.key + "_" + f);
}

// Single fields go straight into the table. Chair data goes into the scratch record, because a
// chair is spread over several lines and can be built only when all of them are read.
bool BuildingListParser::ParseTableField(std::size_t index, const std::string& value) {
    TableEntry& table = list_.tables[index];
    TableScratch& scratch = table_scratch_[index];
    const std::string& f = field_;
    static constexpr MemberField<TableEntry, std::string> kTexts[] = {
        {"NAME", &TableEntry::name},
        {"TABLE_SPRITE", &TableEntry::table_sprite},
        {"CHAIR_SPRITE", &TableEntry::chair_sprite},
        {"SIT_DOWN_ANIM", &TableEntry::sit_down_anim},
        {"GET_UP_ANIM", &TableEntry::get_up_anim},
        {"WAITER_SPRITE", &TableEntry::waiter_sprite},
        {"WAITER_WALK_ANIM", &TableEntry::waiter_walk_anim},
        {"WAITER_SERVE_ANIM", &TableEntry::waiter_serve_anim},
        {"CALL_WAITER_ANIM", &TableEntry::call_waiter_anim},
        {"WAIT_WAITER_ANIM", &TableEntry::wait_waiter_anim},
    };
    if (AssignField(kTexts, f, table, value, TextValue)) {
        return true;
    }
    static constexpr MemberField<TableEntry, std::int32_t> kInts[] = {
        {"GRIDWIDTH", &TableEntry::grid_width},
        {"GRIDHEIGHT", &TableEntry::grid_height},
        {"XOFFSET_TABLE", &TableEntry::table_offset_x},
        {"YOFFSET_TABLE", &TableEntry::table_offset_y},
    };
    if (AssignField(kInts, f, table, value, IntValue)) {
        return true;
    }
    if (f == "SERVE_TABLE") {
        table.serve_table = FlagValue(value);
        return true;
    }
    if (f == "HAS_WAITER") {
        table.has_waiter = FlagValue(value);
        return true;
    }
    // One row per count line: the scratch member it fills and the ready-made message for a repeat.
    struct CountField {
        std::string_view name;
        std::int32_t TableScratch::*member;
        std::string_view second;
    };
    static constexpr CountField kCounts[] = {
        {"CAPACITY", &TableScratch::capacity, "second CAPACITY"},
        {"NUM_WALK_PTS", &TableScratch::walk_point_count, "second NUM_WALK_PTS"},
        {"NUM_CHAIRPOS_PTS", &TableScratch::chair_position_count, "second NUM_CHAIRPOS_PTS"},
        {"NUM_SAT_DOWN_ANIM", &TableScratch::sat_down_anim_count, "second NUM_SAT_DOWN_ANIM"},
    };
    for (const CountField& t : kCounts) {
        if (f == t.name) {
            // A value of 0 or more means that the count was already given. The count lines must
            // come before the lines they bound, since CheckCount refuses everything while the
            // count is negative.
            if (scratch.*t.member >= 0) {
                return FailAt(t.second, table.key);
            }
            scratch.*t.member = IntValue(value);
            return true;
        }
    }
    ListGuard guard(*this, table.key, f);
    if (f == "WALK_PNT_X" || f == "WALK_PNT_Y") {
        // Walk points belong to the table as a whole and go directly into it, bounded by
        // NUM_WALK_PTS.
        return ReadPointLine(guard, f == "WALK_PNT_X", value, scratch.walk_point, table.walk_points,
                             scratch.walk_point_count);
    }
    if (f == "CHAIRPOS_X" || f == "CHAIRPOS_Y") {
        // Bounded by NUM_CHAIRPOS_PTS, although Finish requires the number of positions to equal
        // CAPACITY.
        return ReadPointLine(guard, f == "CHAIRPOS_X", value, scratch.chair_position, scratch.chair_positions,
                             scratch.chair_position_count);
    }
    if (f == "WAITER_SERVE_POINT_X" || f == "WAITER_SERVE_POINT_Y") {
        // Bounded by CAPACITY, but there may be fewer of these points than chairs; Finish gives
        // them out from the first chair on.
        return ReadPointLine(guard, f == "WAITER_SERVE_POINT_X", value, scratch.serve_point, scratch.serve_points,
                             scratch.capacity);
    }
    if (f == "CHAIR_DIRECTION") {
        if (!guard.CheckCount(scratch.chair_directions.size(), scratch.capacity)) {
            return false;
        }
        const std::optional<std::int32_t> direction = NameIndex(kChairDirectionNames, value);
        if (!direction) {
            return FailAt("invalid direction in table", value);
        }
        scratch.chair_directions.push_back(*direction);
        return true;
    }
    if (f == "CHAIR_NUM_WALKPNT") {
        if (!guard.CheckCount(scratch.chair_walk_lists.size(), scratch.capacity)) {
            return false;
        }
        // Opens the walk list of the next chair. List and count are appended together, so the last
        // element of both belongs to the chair being read.
        scratch.chair_walk_lists.emplace_back();
        scratch.chair_walk_counts.push_back(IntValue(value));
        return true;
    }
    if (f == "CHAIR_WALKPNT") {
        // Must come before the guard, which reads the last list and the last count; on empty
        // vectors that would be undefined.
        if (scratch.chair_walk_lists.empty()) {
            return FailAt("CHAIR_WALKPNT before CHAIR_NUM_WALKPNT", table.key);
        }
        if (!guard.CheckCount(scratch.chair_walk_lists.back().size(), scratch.chair_walk_counts.back())) {
            return false;
        }
        scratch.chair_walk_lists.back().push_back(IntValue(value));
        return true;
    }
    if (f == "SAT_DOWN_ANIM") {
        // An upper bound like the others; having fewer animations than declared is not an error.
        if (!guard.CheckCount(table.sat_down_anims.size(), scratch.sat_down_anim_count)) {
            return false;
        }
        table.sat_down_anims.push_back(value);
        return true;
    }
    return FailAt("unrecognized table field", table.key + "_" + f);
}

bool BuildingListParser::ParseEventField(EventEntry& entry, const std::string& value) {
    // All event fields are floats, so one table covers them and anything else is an error.
    static constexpr MemberField<EventEntry, float> kFloats[] = {
        {"COST", &EventEntry::cost},
        {"DEF_PRICE", &EventEntry::default_price},
        {"MALE_INTENSITY", &EventEntry::male_intensity},
        {"FEMALE_INTENSITY", &EventEntry::female_intensity},
    };
    if (AssignField(kFloats, field_, entry, value, FloatValue)) {
        return true;
    }
    return FailAt("unrecognized event field", entry.key + "_" + field_);
}

bool BuildingListParser::ParseBeerField(BeerEntry& entry, const std::string& value) {
    if (field_ == "BRAND") {
        entry.brand = value;
        return true;
    }
    if (field_ == "COCKTAIL") {
        entry.cocktail = value;
        return true;
    }
    static constexpr MemberField<BeerEntry, float> kFloats[] = {
        {"BASECOST", &BeerEntry::base_cost},
        {"STRCOST", &BeerEntry::strength_cost},
        {"ALCSTR", &BeerEntry::alcohol_strength},
        {"PRICE", &BeerEntry::price},
    };
    if (AssignField(kFloats, field_, entry, value, FloatValue)) {
        return true;
    }
    if (field_ == "EFFECT") {
        // Stores the position of the name in kBeerEffectNames, so an unknown effect has no number
        // and fails.
        const std::optional<std::int32_t> effect = NameIndex(kBeerEffectNames, value);
        if (!effect) {
            return FailAt("invalid beer effect", value);
        }
        entry.effect = *effect;
        return true;
    }
    return FailAt("unrecognized beer field", entry.key + "_" + field_);
}

bool BuildingListParser::ParseFineField(FineEntry& entry, const std::string& value) {
    if (field_ == "COST") {
        entry.cost = FloatValue(value);
        return true;
    }
    return FailAt("unrecognized fine field", entry.key + "_" + field_);
}

bool BuildingListParser::ParseDesireField(DesireEntry& entry, const std::string& value) {
    // COMFAM is the only field of a desire. It may be repeated, and each line adds one family up
    // to the limit.
    if (field_ != "COMFAM") {
        return FailAt("desire field is not COMFAM", entry.key + "_" + field_);
    }
    if (entry.families.size() >= kMaxDesireFamilies) {
        return FailAt("too many families", entry.key);
    }
    std::int32_t index = 0;
    if (!ResolveEntry(list_.commodity_families, "commodity family", value, index)) {
        return false;
    }
    entry.families.push_back(index);
    return true;
}

// Runs once after the last token, when no further line can change a count. It moves the collected
// events and chairs into the list and makes the checks that need a complete entry.
bool BuildingListParser::Finish() {
    for (std::size_t i = 0; i < list_.buildings.size(); ++i) {
        const BuildingScratch& scratch = building_scratch_[i];
        // Has to stand before the copy below, which would otherwise read past the end of the slot
        // array.
        if (scratch.event_count > static_cast<std::int32_t>(kMaxBuildingEvents)) {
            return FailAt("building event count past its slots", list_.buildings[i].key);
        }
        list_.buildings[i].events.assign(scratch.event_slots.begin(), scratch.event_slots.begin() + scratch.event_count);
    }
    for (std::size_t i = 0; i < list_.tables.size(); ++i) {
        TableEntry& table = list_.tables[i];
        const TableScratch& scratch = table_scratch_[i];
        // A table without a CAPACITY line, or with a negative one, counts as having no chairs. It
        // passes if it has no chair data either.
        const std::size_t n = scratch.capacity < 0 ? 0 : static_cast<std::size_t>(scratch.capacity);
        // Position, direction and walk list are matched by order, so the three lists must be
        // equally long. With a capacity of 4 and 3 directions the table is refused.
        if (scratch.chair_positions.size() != n || scratch.chair_directions.size() != n ||
            scratch.chair_walk_lists.size() != n) {
            return FailAt("chair counts disagree", table.key);
        }
        for (std::size_t j = 0; j < n; ++j) {
            // The sign test guards the cast. A chair that declares 0 walk points is valid and gets
            // an empty list; one that declares 3 and lists 2 is not.
            if (scratch.chair_walk_counts[j] < 0 ||
                scratch.chair_walk_lists[j].size() != static_cast<std::size_t>(scratch.chair_walk_counts[j])) {
                return FailAt("chair walk list incomplete", table.key);
            }
            Chair chair;
            chair.position = scratch.chair_positions[j];
            chair.direction = scratch.chair_directions[j];
            chair.walk_list = scratch.chair_walk_lists[j];
            // Serve points are optional: with 4 chairs and 2 points, chairs 0 and 1 get one and
            // the others keep has_serve_point unset.
            if (j < scratch.serve_points.size()) {
                chair.waiter_serve_point = scratch.serve_points[j];
                chair.has_serve_point = true;
            }
            table.chairs.push_back(std::move(chair));
        }
    }
    return true;
}

}  // namespace

// Finds and loads the catalogue file, undoes the inversion of its bytes and parses the result. If
// the file is not found or not read, the list keeps its old content; ParseBuildingList is what
// clears it.
bool ReadBuildingList(const ByteSource& source, BuildingList& list, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, kBuildingListPath);
    if (!path) {
        error = std::string(kBuildingListPath) + " not found in " + source.NativePath("");
        return false;
    }
    std::optional<std::vector<std::uint8_t>> bytes = ReadSourceFile(source, *path);
    if (!bytes) {
        error = "cannot read " + source.NativePath(*path);
        return false;
    }
    for (std::uint8_t& b : *bytes) {
        // Every stored byte has all of its bits flipped: 0xDD in the file becomes 0x22, the quote
        // that Run looks for. ParseBuildingList expects text that has already been restored.
        b = static_cast<std::uint8_t>(b ^ 0xFFu);
    }
    return ParseBuildingList(*bytes, list, error);
}

bool ParseBuildingList(std::span<const std::uint8_t> text, BuildingList& list, std::string& error) {
    // Clears the caller's list first, so nothing from an earlier read mixes in. When the parse
    // fails, the list keeps the entries read up to the error, so its content counts only if the
    // result is true. The error string is written only on failure.
    list = BuildingList{};
    BuildingListParser parser(list, error);
    return parser.Run(text);
}

}  // namespace tdm::convert
