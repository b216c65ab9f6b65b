// A text dump of a world for golden files: the record's clock, flags,
// counts, script state and circuits; every object; the grid cells whose
// flag word differs from the map's own; the beach and sea areas; the boat
// points and passages; the events manager's schedule, the weather's entries
// and the ferry's timetable; and the loading fractions shown. Floats are
// written in their shortest exact form.
#pragma once

#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldParts.h"
#include "world/managers/EventManager.h"
#include "world/managers/FerryManager.h"

namespace tdm::world::testing {

// Writes a world's state as lines of labelled text, section by section in a fixed order, so that
// two dumps can be compared line by line. DumpWorld gathers everything in one string stream and
// sends the floats it prints through Real, which keeps stream precision out of the result. It only
// reads the world; the caller must have collected the untouched cell flags and the loading
// fractions beforehand. The player, object manager, grid, events, weather and ferry are
// dereferenced directly, so the world must have them all.
inline std::string Real(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is cut at result.ptr. Without a precision
    // argument it gives the fewest digits that read back to the same float: 0.5f becomes "0.5" and
    // 2.0f becomes "2".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// `pristine` holds the flag word of every cell as the map left it (column
// outer, row inner); `fractions` the loading progress shown so far.
inline std::string DumpWorld(const World& world, const std::vector<std::uint32_t>& pristine,
                             const std::vector<float>& fractions) {
    std::ostringstream out;
    const Clock& clock = world.clock;
    out << "clock game_time " << Real(clock.game_time) << " day " << clock.game_day << " day_time "
        << Real(clock.day_time) << " paused " << clock.paused << " forced " << clock.forced_paused << "\n";
    // A world without a map view prints 0 here, the same as an unlocked camera.
    out << "flags breakdowns " << world.breakdowns_allowed << " litter " << world.litter_allowed << " camera_locked "
        << (world.map_view() != nullptr && world.map_view()->CameraLocked()) << "\n";
    out << "script state " << world.state << " current "
        << (world.script() != nullptr ? std::to_string(world.script()->current_state) : "none") << " flags "
        << world.script_flags << " objectives";
    for (const std::int32_t status : world.objective_status) {
        out << " " << status;
    }
    out << "\nvariables";
    // Only non-zero variables are listed, so each carries its index: variable 3 holding 7 prints
    // as " 3=7".
    for (std::size_t i = 0; i < world.script_variables.size(); ++i) {
        if (world.script_variables[i] != 0) {
            out << " " << i << "=" << world.script_variables[i];
        }
    }
    out << "\ncounts guests " << world.guests << " litter " << world.litter << " buildings " << world.buildings
        << " scenic " << Real(world.scenic_value) << " unbuilt " << world.unbuilt_after_startup << " cash "
        << Real(world.player()->cash) << "\n";
    for (std::size_t c = 0; c < kCircuitCount; ++c) {
        out << "circuit " << c << ":";
        // The stored count bounds the loop, not the array's size; a circuit with no points still
        // gets its "circuit N:" line.
        for (std::uint32_t i = 0; i < world.circuit_point_counts[c]; ++i) {
            out << " (" << world.circuits[c][i].x << "," << world.circuits[c][i].y << ")";
        }
        out << "\n";
    }
    const object::Manager& objects = *world.objects();
    // Objects keep the order of their lists, so a changed order shows up as a difference even when
    // the objects are the same. The cast makes the class print as a number, not as a character.
    for (const auto* list : {&objects.buildings(), &objects.guests(), &objects.others()}) {
        for (const object::Base* object : *list) {
            out << "object " << object->id << " class " << static_cast<int>(object->type) << " " << object->name
                << " state " << object->state << " at " << Real(object->pos.x) << " " << Real(object->pos.y) << " "
                << Real(object->pos.z) << (object->waiting_for_death ? " dying" : "") << "\n";
        }
    }
    const object::Grid& grid = *world.grid();
    std::size_t index = 0;
    for (std::uint32_t column = 0; column < grid.width(); ++column) {
        // The index advances with the row and carries on across columns, so it equals column *
        // height + row. On a grid 128 cells high, column 2, row 5 is entry 261 of pristine, which
        // must be filled in the same order.
        for (std::uint32_t row = 0; row < grid.height(); ++row, ++index) {
            const std::uint32_t now = grid.CellAt(column, row).flags;
            // Cells past the end of pristine are skipped, so an empty vector gives no cell lines
            // at all.
            if (index < pristine.size() && now != pristine[index]) {
                // The longest line, with two ten-digit numbers and two full flag words, takes 52
                // characters, so it fits.
                char line[80];
                std::snprintf(line, sizeof line, "cell %u %u 0x%08x -> 0x%08x\n", column, row, pristine[index], now);
                out << line;
            }
        }
    }
    // Pairing each label with a pointer lets one loop serve both lists without copying them. Only
    // the number of tiles is written, so swapping tiles within the same box leaves the line
    // unchanged.
    for (const auto& [kind, areas] : {std::pair{"beach", &grid.beach_areas()}, std::pair{"sea", &grid.sea_areas()}}) {
        for (const object::GridArea& area : *areas) {
            out << "area " << kind << " tiles " << area.tiles.size() << " box " << area.x0 << " " << area.y0 << " "
                << area.x1 << " " << area.y1 << " closed " << area.closed << "\n";
        }
    }
    for (std::uint32_t i = 0; i < grid.boat_point_count(); ++i) {
        const object::WorldPoint& point = grid.boat_points()[i];
        out << "boat point " << Real(point.x) << " " << Real(point.y) << " " << Real(point.z) << "\n";
    }
    out << "boat unload " << grid.boat_unload_point() << " destroy " << grid.boat_destroy_point() << "\n";
    for (const auto& [kind, passage] : {std::pair{"entry", &grid.boat_entry()}, std::pair{"exit", &grid.boat_exit()}}) {
        out << "boat " << kind << " " << Real(passage->x0) << " " << Real(passage->y0) << " " << Real(passage->z0) << " "
            << Real(passage->x1) << " " << Real(passage->y1) << " " << passage->value << "\n";
    }
    for (const DisasterEvent& event : world.events()->events) {
        out << "disaster " << event.kind << " day " << event.day << " hour " << Real(event.hour) << " duration "
            << Real(event.duration) << " area " << event.area[0] << " " << event.area[1] << " " << event.area[2] << " "
            << event.area[3] << " beer " << event.beer_type << " replacement " << event.replacement_beer << "\n";
    }
    // The schedule holds pointers, unlike the event and boat lists, and each entry must be
    // non-null.
    for (const auto& entry : world.weather()->schedule) {
        out << "weather " << entry->state << " day " << entry->day << " hour " << Real(entry->hour) << "\n";
    }
    for (const BoatEvent& boat : world.ferry()->boats) {
        out << "boat event day " << boat.day << " time " << Real(boat.time) << " flags " << boat.time_flags
            << " guests " << boat.guest_info << " " << boat.guests;
        for (std::size_t i = 0; i < boat.guest_keywords.size(); ++i) {
            // An empty keyword marks an unused slot and is skipped, wherever it stands. A slot
            // with keyword "A", count 3 and a non-zero random mark prints as " Ax3?".
            if (boat.guest_keywords[i][0] != '\0') {
                out << " " << boat.guest_keywords[i].data() << "x" << boat.guest_counts[i]
                    << (boat.guest_random[i] != 0 ? "?" : "");
            }
        }
        out << "\n";
    }
    // The label is written even without fractions, so the dump always ends with this line.
    out << "loading";
    for (const float fraction : fractions) {
        out << " " << Real(fraction);
    }
    out << "\n";
    return out.str();
}

}  // namespace tdm::world::testing
