/*
 * Fills a StaffDefinition from one staff document in a single pass with the shared field readers.
 * The members fetched with at() are required: a missing one throws and leaves the later fields at
 * their defaults.
 */
#include "content/StaffDefinition.h"

#include "content/CatalogFieldReaders.h"
#include "content/EngineNumbers.h"

namespace tdm::content {

void ParseStaffRecord(StaffDefinition& record, const nlohmann::json& entry) {
    ReadEngineText(record.name, entry, "/name");
    ReadEngineText(record.sprite, entry, "/sprite");
    ReadEngineText(record.script, entry, "/script");
    ReadEngineText(record.menu, entry, "/menu");
    // Compared as a JSON value: a capital "F" or a number is simply not female.
    record.female = entry.at("gender") == "f" ? 1 : 0;
    ReadEngineInt32(record.wage, entry.at("wage"));
    ReadEngineInt32(record.recommended_wage, entry.at("recommended_wage"));
    ReadEngineFloat(record.scale, entry.at("scale"));
    ReadEngineFloat(record.expectation_growth, entry.at("expectation_growth"));
    ReadEngineFloat(record.initial_happiness, entry.at("initial_happiness"));
    // The two elements go to separate fields in order, so hours [9, 17] gives start_hour 9 and
    // end_hour 17.
    ReadEngineInt32Pair(record.start_hour, record.end_hour, entry.at("hours"));
}

}  // namespace tdm::content
