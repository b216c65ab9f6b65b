// The construction manager's roster in its save section: the list
// "builders" of at most 50 builder records ("staff", "status" by name,
// "location", "building", "manual"), written and read by the section writer
// and reader. A count above 50, taken as unsigned so that a negative one is
// caught too, fails with "builders: <count> over 50" and nothing is written
// or read.
#pragma once

#include <cstdint>

#include "save/SectionReader.h"
#include "save/SectionWriter.h"
#include "staff/ConstructionManager.h"

namespace tdm::staff {

// Writes the first `count` entries of the roster as "builders".
void WriteBuilderList(save::SectionWriter& writer, std::int32_t count, const BuilderEntry* builders);
// Reads the current record's "builders" into the roster, element i into slot i.
void ReadBuilderList(save::SectionReader& reader, std::int32_t count, BuilderEntry* builders);

}  // namespace tdm::staff
