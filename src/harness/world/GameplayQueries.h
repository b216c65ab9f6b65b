// The gameplay command and query commands of the test harness: a script
// plays through the game's own command queue by text ("command",
// "command-report") and asks the world where things are ("object-find",
// "place-find", "object-report", "tile-report").
//
// None of them needs settled gameplay: each names what it needs in its
// failure line. The queries change nothing. Main thread, inside the game
// core's update.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// One row of the staff classes "object-find staff" knows: Lifeguard 7,
// Mechanic 8, Rep 9, Builder 10, Cleaner 11, SecurityGuard 12, in this
// order (names compared byte for byte, the last match counting).
struct FindStaffRow {
    std::string_view name;
    std::uint8_t class_id = 0;
};
[[nodiscard]] std::span<const FindStaffRow> FindStaffTable();

// The handler: false for any name but its six, else true whatever the
// outcome.
[[nodiscard]] bool GameplayCommandCommands(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test
