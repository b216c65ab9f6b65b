// The files of tests/fixtures/save_sections.py, for the section tests of the
// save library, the world, the grid and the map view (each binary defines
// TDM_SAVE_SECTION_FILES).
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

namespace tdm::test {

inline std::filesystem::path SaveSectionFile(const std::string& name) {
    return std::filesystem::path(TDM_SAVE_SECTION_FILES) / name;
}

// A fixture file parsed.
inline nlohmann::json ReadSaveSectionFile(const std::string& name) {
    return nlohmann::json::parse(ReadFileBytes(SaveSectionFile(name)));
}

}  // namespace tdm::test
