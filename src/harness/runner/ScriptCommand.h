// One command of a parsed test script: its name, its argument words and the
// line of the script it came from (1-based; the five commands of a click
// shorthand share their line).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::test {

struct ScriptCommand {
    std::string name;
    std::vector<std::string> args;
    std::uint32_t line = 0;

    bool operator==(const ScriptCommand&) const = default;
};

}  // namespace tdm::test
