// The script commands of the guest model checks: the reports of the desire,
// opinion and routine checks, the switch, one guest's desires, the weather
// schedule and the power balance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test::model {

// True when the name (with arguments that fit it) belongs to the family and
// was handled; it logged its own lines. A number argument that cannot be
// read, or is out of range, logs "autotest: FAILED <name> invalid arguments".
bool GuestModelCommand(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test::model
