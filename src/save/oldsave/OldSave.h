// A parsed original save: its header, the fourteen sections in stream order
// and one record group per object.
//
// Record payloads view bytes the OldSave does not own: for a save parsed
// from a file, the caller's byte buffer, which must outlive the OldSave; for
// a save built from other input, the store that keep_alive holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "save/oldsave/RecordGroup.h"
#include "save/oldsave/RecordStream.h"

namespace tdm::convert {

struct OldSaveHeader {
    std::uint32_t saved_at = 0;
    std::int32_t scenario = 0;  // never negative once read
    std::int32_t day = 0;
    float day_time = 0.0f;
    float cash = 0.0f;
    std::int32_t guests = 0;  // never negative once read
    StreamRecord title;  // the stored text, a terminating zero included when written
    bool sandbox = false;
    std::uint64_t world_offset = 0;  // of the "World" class record, where World begins
};

// The number of sections a save holds, and the room the walk reserves so
// that a section can be read by reference while the next one is appended.
inline constexpr std::size_t kOldSaveSections = 14;
inline constexpr std::size_t kOldSaveSectionRoom = 16;

struct OldSave {
    OldSaveHeader header;
    std::shared_ptr<const void> keep_alive;
    std::vector<RecordGroup> sections;
    std::vector<RecordGroup> objects;

    OldSave() = default;
    OldSave(OldSave&&) = default;
    OldSave& operator=(OldSave&&) = default;
    OldSave(const OldSave&) = delete;
    OldSave& operator=(const OldSave&) = delete;

    // The first section named exactly `name`, or null.
    [[nodiscard]] const RecordGroup* FindSection(std::string_view name) const;
};

}  // namespace tdm::convert
