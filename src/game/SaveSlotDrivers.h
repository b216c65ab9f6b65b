// The save slots' own self-tests: five drivers on named counters that the
// automatic-test harness runs with "call-drive <label> <count>".
//
// Each driver builds slot lists or slot files whose outcome it knows, runs
// the game core's slot operations (GameCore.SaveSlots.cpp) on the running
// game's list boxes and records labelled checks through Counter::Check. The
// drivers that need files work in a fixture folder, "tmp/save-slots-fixture"
// of the game directory, to which the save root is redirected for the run;
// the load check writes one reserved slot (2140000000) of the real save
// folder and removes it again. Real saves are never touched.
//
// Main thread only, inside the running game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tdm::savegame {
struct SaveSlot;
}

namespace tdm::game {

// The reserved slot number of the load check.
inline constexpr std::int32_t kReservedFixtureSlot = 2140000000;

// A slot document of one line: "format", "version" 2 and a header whose
// values follow from `a` (saved_at a mod 3, or 4294967295 when that is 0;
// day a + 10; scenario "sandbox3"; title "TEST_TITLE"), then an empty world.
// With `cut` the text ends right after the header's "day".
void WriteJsonSaveFixture(const std::filesystem::path& path, std::int32_t a, std::string_view format,
                          bool cut);
// An old binary save of eleven tagged records with the same values.
void WriteBinarySaveFixture(const std::filesystem::path& path, std::int32_t a);
// Whether a scanned slot holds the values of a JSON fixture written with
// a = number / 2.
bool SaveSlotFixtureCheck(const savegame::SaveSlot& slot);

namespace SaveSlots {

void DriveLists(std::int32_t repetitions);
void DriveDeletes(std::int32_t repetitions);
void DriveLoadChecks(std::int32_t repetitions);
void DriveScanFixture(std::int32_t repetitions);
void DriveWriteFixture(std::int32_t repetitions);

// The start-up step: registers "ui.save-slots-drive-lists" and
// "ui.save-slots-drive-deletes" once and installs the five drivers; true.
bool RegisterDrivers();

}  // namespace SaveSlots

}  // namespace tdm::game
