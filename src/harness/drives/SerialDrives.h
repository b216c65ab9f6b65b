// The save serialisation drives: "serial-save" writes the settled world into
// a test slot from 9000 up (and may copy the file elsewhere), "serial-load"
// loads that slot back or first puts a given save file into a fresh test
// slot, "serial-cleanup" deletes the test slot's file. Each check is one line
// "autotest: PASS|FAILED serial <label>". Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

inline constexpr std::int32_t kFirstSerialSlot = 9000;

// The handler: "serial-save" [copy], "serial-load" [file], "serial-cleanup";
// false for any other name or argument count.
bool SerialCommand(std::string_view name, const std::vector<std::string>& args);

// Deletes the test slot's file (errors ignored) and forgets the slot; logs
// nothing.
void SerialCleanup();

// The first slot from 9000 up that neither of its files takes.
[[nodiscard]] std::int32_t FirstFreeSerialSlot();
// The test slot in use; -1 for none.
[[nodiscard]] std::int32_t SerialSlot();

}  // namespace tdm::test
