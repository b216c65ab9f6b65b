// The construction manager's roster in its save section: the list
// "builders" of at most 50 builder records ("staff", "status" by name,
// "location", "building", "manual"), written and read by the section writer
// and reader. A count above 50, taken as unsigned so that a negative one is
// caught too, fails with "builders: <count> over 50" and nothing is written
// or read.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SectionReader.h"
#include "save/SectionWriter.h"
#include "staff/ConstructionManager.h"

namespace tdm::staff {

// Writes the first `count` entries of the roster as "builders".
void WriteBuilderList(save::SectionWriter& writer, std::int32_t count, const BuilderEntry* builders);
// Reads the current record's "builders" into the roster, element i into slot i.
void ReadBuilderList(save::SectionReader& reader, std::int32_t count, BuilderEntry* builders);

// The whole section: "jobs" (each with its "work_point_owners", ten builder
// numbers, -1 free, added after the record body), "constructions" and
// "builders". False with `error` set when the roster count, taken as
// unsigned, is above 50.
[[nodiscard]] bool WriteConstructionManagerSection(const ConstructionManager& manager, nlohmann::ordered_json& target,
                                                   std::string& error);
// Reads the section into a manager made for the call and drops it: the
// document check's reading, which touches no live manager.
[[nodiscard]] bool ReadConstructionManagerSection(const nlohmann::json& section, std::string& error);

}  // namespace tdm::staff
