// The world as the world script sees it: fields held here, a small grid of
// flag words, catalogue switches in tables, and every effect recorded in
// `calls` as one line ("PostMessage -1 5 7 0 3", "AddCellFlags 10 10
// 0x10000080") plus the typed records the checks need. Floats print in the
// shortest form that reads back exactly.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Fatal.h"
#include "object/Base.h"
#include "object/GridGeometry.h"
#include "world/script/WorldScriptWorld.h"

namespace tdm::world::fakes {

// With no format or precision given, to_chars picks the shorter of plain and scientific notation
// and ignores the locale: 200.0f becomes "200" and 2.5f becomes "2.5". The expected lines in the
// tests rely on this spelling.
inline std::string FloatText(float value) {
    // The shortest text of a float, sign and exponent included, is about 15 characters, so 32
    // leaves room and the error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating NUL, so the string is built from the pointer pair.
    return std::string(buffer, result.ptr);
}

// A test steers the answers through the public fields and reads the effects back from the public
// vectors. Plain getters add no line to `calls`, and neither do the setters for the day offsets,
// the active switches and the default beers; those changes show only in their fields.
class FakeWorldScriptWorld : public WorldScriptWorld {
public:
    // The field values; ScriptFields points into them.
    struct Values {
        std::uint32_t script_flags = 0;
        std::array<std::int32_t, kScriptVariableCount> script_variables{};
        std::array<std::int32_t, kObjectiveCount> objective_status{};
        float game_time = 0.0f;
        float day_time = 9.0f;
        // The three clock values start equal, so a fresh fake shows no time step between them.
        float last_day_time = 9.0f;
        float previous_day_time = 9.0f;
        std::int32_t game_day = 0;
        std::int32_t guests = 0;
        std::int32_t litter = 0;
        std::array<std::int32_t, 2> total_unhappy_departures{};
        std::int32_t buildings_constructed = 0;
        std::int32_t different_buildings_constructed = 0;
        std::int32_t bars_constructed = 0;
        std::int32_t buildings_left_to_build = 0;
        float average_attractiveness = 0.0f;
        float average_beauty = 0.0f;
        float average_safety = 0.0f;
        std::int32_t party_count = 0;
        std::int32_t romance_count = 0;
        std::int32_t drunk_count = 0;
        std::int32_t guests_drowned = 0;
        std::int32_t guests_eaten = 0;
        float income_today = 0.0f;
        float total_fines = 0.0f;
        float costs_today = 0.0f;
        float demo_time = 0.0f;
        std::uint8_t demo_time_set = 0;
        float cash = 25000.0f;
    };

    // Keeps the message beside the raw bytes of its creation record. The line in `calls` shows the
    // message alone, so checks on the record go through `placements`.
    struct Placement {
        object::Message message;
        // This size is also the number of bytes PostPlaceCommand copies, so it has to match the
        // record the script builds.
        std::array<std::uint8_t, 112> record{};
    };
    // `delayed` is needed besides `delay`, because a delayed post of 0 seconds and an immediate
    // post both hold 0 there.
    struct Posted {
        object::Message message;
        bool delayed = false;
        float delay = 0.0f;
    };

    // `columns` and `rows` are declared before `cells`, so their defaults are already set here and
    // give 128 * 128 = 16384 words. A test that changes either one later must resize `cells`
    // itself.
    FakeWorldScriptWorld() : cells(std::size_t{columns} * rows, 0u) {}

    // Hands out pointers into `values`, so what the script writes can be read there directly. They
    // hold as long as this object stays alive and in place.
    WorldScriptFields ScriptFields() override {
        Values& v = values;
        // The braces fill the struct by position. Many neighbours share a pointer type, so two
        // swapped entries would still compile; keep this order equal to that of WorldScriptFields.
        return {&v.script_flags, &v.script_variables, &v.objective_status, &v.game_time, &v.day_time,
                &v.last_day_time, &v.previous_day_time, &v.game_day, &v.guests, &v.litter,
                &v.total_unhappy_departures, &v.buildings_constructed, &v.different_buildings_constructed,
                &v.bars_constructed, &v.buildings_left_to_build, &v.average_attractiveness, &v.average_beauty,
                &v.average_safety, &v.party_count, &v.romance_count, &v.drunk_count, &v.guests_drowned,
                &v.guests_eaten, &v.income_today, &v.total_fines, &v.costs_today, &v.demo_time, &v.demo_time_set,
                &v.cash};
    }
    WorldScript* RunningWorldScript() override { return program; }
    bool BuildingForSavedGame() const override { return for_saved_game; }
    std::int32_t DayLengthSeconds() const override { return day_length; }
    std::span<const std::int32_t> AvailableBuildings() const override { return available; }

    // The message is only recorded and reaches no receiver, so a posted state change does not take
    // place in the script by itself.
    void PostMessage(const object::Message& message) override {
        posted.push_back({message, false, 0.0f});
        Note("PostMessage " + MessageText(message));
    }
    void PostMessageDelayed(const object::Message& message, float delay) override {
        posted.push_back({message, true, delay});
        Note("PostMessageDelayed " + MessageText(message) + " after " + FloatText(delay));
    }
    // `creation_record` must point to at least 112 readable bytes. They are copied at once, so the
    // caller may build the record in a local variable and reuse it for the next post.
    void PostPlaceCommand(const object::Message& message, const void* creation_record) override {
        Placement placement{message, {}};
        const auto* bytes = static_cast<const std::uint8_t*>(creation_record);
        std::copy(bytes, bytes + placement.record.size(), placement.record.begin());
        placements.push_back(placement);
        Note("PostPlaceCommand " + MessageText(message));
    }
    // Records the number without running anything, so a function called this way has no further
    // effect in the fake.
    void CallScriptFunction(std::int32_t function_id) override {
        Note("CallScriptFunction " + std::to_string(function_id));
    }
    void AddCircuitPoint(std::int32_t circuit, std::int32_t x, std::int32_t y) override {
        Note("AddCircuitPoint " + std::to_string(circuit) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // `file` may be null and then prints as "(none)"; `name` is appended as it is and must be a
    // valid string.
    void AddObjectScript(const char* name, const char* file) override {
        Note(std::string("AddObjectScript ") + name + " " + (file != nullptr ? file : "(none)"));
    }

    std::uint32_t GridColumns() const override { return columns; }
    std::uint32_t GridRows() const override { return rows; }
    // Cells lie row by row: on 128 columns, column 5 of row 127 is index 127 * 128 + 5 = 16261.
    // The index is not checked here, so callers must pass a column and row inside the grid.
    std::uint32_t CellFlags(std::uint32_t column, std::uint32_t row) const override {
        return cells[std::size_t{row} * columns + column];
    }
    // Bits are added with OR, so flags already in the cell stay set. An index past the end throws,
    // but column 128 of row 0 gives index 128, which is column 0 of row 1.
    void AddCellFlags(std::uint32_t column, std::uint32_t row, std::uint32_t bits) override {
        cells.at(std::size_t{row} * columns + column) |= bits;
        // The longest line has 45 characters: 13 for the name and its space, two numbers of up to
        // 10 digits, two spaces, "0x" and 8 hex digits.
        char text[64];
        std::snprintf(text, sizeof text, "AddCellFlags %u %u 0x%X", column, row, bits);
        Note(text);
    }
    void DrawPathTile(std::uint32_t column, std::uint32_t row) override {
        Note("DrawPathTile " + std::to_string(column) + " " + std::to_string(row));
    }
    // Uses the shared grid geometry with the fake's size instead of a canned answer, so steps over
    // the edge wrap as that code decides: direction 3 from 5,127 leads to 5,0.
    object::TileCoord Neighbour(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const override {
        return object::StepTileInDirection(columns, rows, column, row, direction);
    }
    // Tests call this too, to find which cell a point falls on before they set flags there.
    object::TileCoord PointToTile(float x, float y) const override {
        return object::PointToStaggeredTile(object::kGridCellSize, columns, rows, x, y);
    }
    void AddBeachArea(object::GridArea area) override {
        // The text must be made before the move below, which leaves `area` without its tiles.
        Note("AddBeachArea " + AreaText(area));
        areas.push_back(std::move(area));
    }
    // Shares the `areas` list with AddBeachArea; only the line in `calls` tells the two kinds
    // apart.
    void AddSeaArea(object::GridArea area) override {
        Note("AddSeaArea " + AreaText(area));
        areas.push_back(std::move(area));
    }
    void AddBoatPoint(float x, float y, float z, std::int32_t kind) override {
        Note("AddBoatPoint " + FloatText(x) + " " + FloatText(y) + " " + FloatText(z) + " " + std::to_string(kind));
    }
    void SetBoatEntry(float x0, float y0, float z0, std::int32_t value, float x1, float y1) override {
        Note("SetBoatEntry " + PassageText(x0, y0, z0, value, x1, y1));
    }
    void SetBoatExit(float x0, float y0, float z0, std::int32_t value, float x1, float y1) override {
        Note("SetBoatExit " + PassageText(x0, y0, z0, value, x1, y1));
    }

    // The line names just the kind; the other values are compared through `disasters`. Boat events
    // and weather entries are split between text and typed list in the same way.
    void AddDisasterEvent(const DisasterEvent& event) override {
        disasters.push_back(event);
        Note("AddDisasterEvent " + std::to_string(event.kind));
    }
    void AddBoatEvent(const BoatEvent& boat) override {
        boats.push_back(boat);
        Note("AddBoatEvent " + std::to_string(boat.guest_info));
    }
    void InsertWeatherEntry(const weather::WeatherEntry& entry) override {
        weather_entries.push_back(entry);
        Note("InsertWeatherEntry " + std::to_string(entry.state));
    }
    std::uint32_t ResortRating() const override { return rating; }
    std::int32_t RepairBreakdowns() const override { return breakdowns; }
    std::int32_t RepairVandalisms() const override { return vandalisms; }
    std::int32_t WeatherDayOffset() const override { return weather_day_offset; }
    void SetWeatherDayOffset(std::int32_t days) override { weather_day_offset = days; }
    std::int32_t DisasterDayOffset() const override { return disaster_day_offset; }
    void SetDisasterDayOffset(std::int32_t days) override { disaster_day_offset = days; }

    // Adds up the matches in all three lists. An object put in two of them counts twice, and a
    // null pointer in a list would be dereferenced.
    std::uint32_t CountObjectsOfClass(std::uint8_t class_id) const override {
        std::uint32_t count = 0;
        for (const object::Base* object : others) count += object->type == class_id ? 1u : 0u;
        for (const object::Base* object : buildings) count += object->type == class_id ? 1u : 0u;
        for (const object::Base* object : guests) count += object->type == class_id ? 1u : 0u;
        return count;
    }
    // Returned by reference, so a caller sees objects a test adds later, but iterators it holds
    // may be invalidated by the addition.
    const std::vector<object::Base*>& Buildings() const override { return buildings; }
    const std::vector<object::Base*>& Guests() const override { return guests; }

    // An id is the position of the key in its list. A key that is not there ends the program in
    // IdOf instead of giving a special value.
    std::int32_t BeerId(const char* key) const override { return IdOf(beer_keys, key, "beer"); }
    std::int32_t EventId(const char* key) const override { return IdOf(event_keys, key, "event"); }
    std::int32_t BuildingTypeId(const char* key) const override {
        return IdOf(building_keys, key, "building type");
    }
    std::int32_t BeerCount() const override { return static_cast<std::int32_t>(beer_keys.size()); }
    std::int32_t EventCount() const override { return static_cast<std::int32_t>(event_keys.size()); }
    std::int32_t BuildingTypeCount() const override { return static_cast<std::int32_t>(building_keys.size()); }
    // The pointer refers to the stored string and lasts until the key list changes. A negative id
    // turns into a huge index, so at() throws for it just as for one past the end.
    const char* BeerKey(std::int32_t beer) const override { return beer_keys.at(beer).c_str(); }
    const char* EventKey(std::int32_t event) const override { return event_keys.at(event).c_str(); }
    const char* BuildingTypeKey(std::int32_t type) const override { return building_keys.at(type).c_str(); }
    bool BeerActive(std::int32_t beer) const override { return beer_active.at(beer) != 0; }
    void SetBeerActive(std::int32_t beer, bool active) override { beer_active.at(beer) = active ? 1 : 0; }
    bool EventActive(std::int32_t event) const override { return event_active.at(event) != 0; }
    void SetEventActive(std::int32_t event, bool active) override { event_active.at(event) = active ? 1 : 0; }
    // Indexed by building type, while the stored number is a beer id.
    std::int32_t DefaultBeer(std::int32_t type) const override { return default_beer.at(type); }
    void SetDefaultBeer(std::int32_t type, std::int32_t beer) override { default_beer.at(type) = beer; }

    bool Sandbox() const override { return sandbox; }
    void InvalidateDialog(const char* dialog) override { Note(std::string("InvalidateDialog ") + dialog); }
    void OpenDialogWithValue(const char* dialog, const char* value, std::int32_t placement) override {
        Note(std::string("OpenDialogWithValue ") + dialog + " " + (value != nullptr ? value : "(none)") + " " +
             std::to_string(placement));
    }
    std::int32_t FollowedObject() const override { return followed; }
    // Also updates the field, so FollowedObject gives the new id to code that reads it back.
    void SetFollowedObject(std::int32_t id) override {
        followed = id;
        Note("SetFollowedObject " + std::to_string(id));
    }
    void MoveCameraToPoint(float x, float y, float z, float t) override {
        Note("MoveCameraToPoint " + FloatText(x) + " " + FloatText(y) + " " + FloatText(z) + " " + FloatText(t));
    }
    void PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) override {
        Note(std::string("PlaySampleAtVolume ") + sample + " " + FloatText(volume) + " " + std::to_string(flags) +
             " " + std::to_string(fade));
    }
    bool MusicNight() const override { return night; }
    void SetMusicNight(bool value) override {
        night = value;
        Note(std::string("SetMusicNight ") + (value ? "1" : "0"));
    }
    void ShowLoadingProgress(float fraction) override {
        progress.push_back(fraction);
        Note("ShowLoadingProgress " + FloatText(fraction));
    }

    // Sets the catalogue tables to `beers`, `events` and `types` keys, all
    // beers and events active and every default beer 0.
    void SetCatalogue(std::vector<std::string> beers, std::vector<std::string> events,
                      std::vector<std::string> types) {
        beer_keys = std::move(beers);
        event_keys = std::move(events);
        building_keys = std::move(types);
        // The sizes are taken from the member lists, because the parameters have been moved from
        // by now. Assigning also drops the switches and defaults of an earlier catalogue.
        beer_active.assign(beer_keys.size(), 1);
        event_active.assign(event_keys.size(), 1);
        default_beer.assign(building_keys.size(), 0);
    }

    Values values;
    // Not owned; null until a test points it at its program.
    WorldScript* program = nullptr;
    bool for_saved_game = false;
    std::int32_t day_length = 1440;
    // Handed out as a span, so growing this vector can invalidate a span obtained before.
    std::vector<std::int32_t> available;
    std::uint32_t columns = 128;
    std::uint32_t rows = 128;
    std::vector<std::uint32_t> cells;  // row-major flag words
    std::uint32_t rating = 0;
    std::int32_t breakdowns = 0;
    std::int32_t vandalisms = 0;
    std::int32_t weather_day_offset = 0;
    std::int32_t disaster_day_offset = 0;
    // The object lists hold plain pointers and delete nothing; the test keeps the objects alive
    // while the fake is in use.
    std::vector<object::Base*> buildings;
    std::vector<object::Base*> guests;
    std::vector<object::Base*> others;  // counted by CountObjectsOfClass besides the two lists
    // The catalogue starts empty, so looking up a key before SetCatalogue ends the program.
    std::vector<std::string> beer_keys;
    std::vector<std::string> event_keys;
    std::vector<std::string> building_keys;
    // 1 for active and 0 for inactive, at the same positions as `beer_keys`.
    std::vector<std::uint8_t> beer_active;
    std::vector<std::uint8_t> event_active;
    std::vector<std::int32_t> default_beer;
    bool sandbox = false;
    std::int32_t followed = 0;
    bool night = false;

    // The one list that keeps the order between different kinds of effect. Clearing it leaves the
    // typed lists below untouched.
    std::vector<std::string> calls;
    std::vector<Posted> posted;
    std::vector<Placement> placements;
    std::vector<object::GridArea> areas;
    std::vector<DisasterEvent> disasters;
    std::vector<BoatEvent> boats;
    std::vector<weather::WeatherEntry> weather_entries;
    std::vector<float> progress;

private:
    void Note(std::string line) { calls.push_back(std::move(line)); }

    // The order is sender, receiver, type, flags, data: "-1 17 44 261 -3" has receiver 17, type 44
    // and data -3.
    static std::string MessageText(const object::Message& m) {
        return std::to_string(m.sender) + " " + std::to_string(m.receiver) + " " + std::to_string(m.type) + " " +
               std::to_string(m.flags) + " " + std::to_string(m.data);
    }
    // Puts the tile count first, then the four bounds in brackets, then the tiles: "3 [1 2 7 8]
    // 10,11 12,13 14,15". Without tiles the text ends at the bracket.
    static std::string AreaText(const object::GridArea& area) {
        std::string text = std::to_string(area.tiles.size()) + " [" + std::to_string(area.x0) + " " +
                           std::to_string(area.y0) + " " + std::to_string(area.x1) + " " +
                           std::to_string(area.y1) + "]";
        for (const object::TileCoord& tile : area.tiles) {
            text += " " + std::to_string(tile.column) + "," + std::to_string(tile.row);
        }
        return text;
    }
    // `value` stands between the two points, in the parameter order of the boat calls.
    static std::string PassageText(float x0, float y0, float z0, std::int32_t value, float x1, float y1) {
        return FloatText(x0) + " " + FloatText(y0) + " " + FloatText(z0) + " " + std::to_string(value) + " " +
               FloatText(x1) + " " + FloatText(y1);
    }
    // Compares exactly, case included, and returns the first match if a key occurs twice. No value
    // follows the FatalError call, because it does not return.
    static std::int32_t IdOf(const std::vector<std::string>& keys, const char* key, const char* what) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return static_cast<std::int32_t>(i);
        }
        foundation::FatalError("Unrecognized %s \"%s\" in the gameplay data", what, key);
    }
};

}  // namespace tdm::world::fakes
