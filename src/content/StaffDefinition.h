// The engine record of a hireable staff type (catalog/staff/<key>.json) and
// its parser.
//
// A staff member created by the simulation starts from its type's wage,
// initial happiness and working hours, and takes the recommended wage (as a
// float), the scale and the expectation growth into fields of its own.
// Conventions of the catalogue records (id and key set by the loader, texts in
// the engine code page, required members, thrown one-line errors) as in
// CatalogRecords.h.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tdm::content {

struct StaffDefinition {
    std::int32_t id = 0;
    std::string key;
    std::string name;         // display name or text-table key
    std::int32_t female = 0;  // 1 when the document's gender is "f"
    std::int32_t wage = 0;
    std::string sprite;  // sprite key
    std::string script;  // object script that drives a member
    std::string menu;    // GUI dialog of the staff type
    std::int32_t recommended_wage = 0;
    float scale = 0.0f;
    float expectation_growth = 0.0f;
    float initial_happiness = 0.0f;
    std::int32_t start_hour = 0;  // hours[0]
    std::int32_t end_hour = 0;    // hours[1]
};

// Texts "/name", "/sprite", "/script", "/menu"; `gender` ("f" gives female 1,
// any other value 0); `wage`, `recommended_wage`; `scale`,
// `expectation_growth`, `initial_happiness`; `hours` [start, end].
void ParseStaffRecord(StaffDefinition& record, const nlohmann::json& entry);

}  // namespace tdm::content
