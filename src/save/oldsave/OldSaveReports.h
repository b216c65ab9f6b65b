// The two text reports on an original save that the importer's save-info
// command prints. Every line ends with "\n"; the reports are 8-bit text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tdm::convert {

// The header and the number of body records of each type, without applying
// any layout. False with the reader's error text when the header or any
// later record is malformed. `report` is emptied first.
[[nodiscard]] bool DescribeOldSave(std::span<const std::uint8_t> bytes, std::string& report, std::string& error);

// Parses the whole save and lists its sections, its objects by class and the
// consistency checks. False only when the parse fails (its error text); a
// save with problems gives true, the problems in the report. `report` is
// emptied first.
[[nodiscard]] bool DumpOldSave(std::span<const std::uint8_t> bytes, std::string& report, std::string& error);

}  // namespace tdm::convert
