#pragma once

// The random commands written by tests/fixtures/command_codec.py, read back as
// values (not through the codec), and an exact description of a command for
// comparisons.

#include <cstddef>
#include <string>
#include <vector>

#include "context/commands/GameCommand.h"

namespace tdm::test {

struct FixtureCommand {
    game::GameCommand command;
    std::size_t kind = 0;
    std::string name;
    // The transcription's text form of the command.
    std::string text;
};

// Reads random.txt; false with a one-line error (line number and reason) when
// a line does not describe a command of the kind table.
bool ReadFixtureCommands(const std::string& path, std::vector<FixtureCommand>& commands, std::string& error);

// The kind index and every field of a command, exactly: floats by their bits,
// except that every NaN is "nan"; texts in hexadecimal.
std::string DescribeCommand(const game::GameCommand& command);

}  // namespace tdm::test
