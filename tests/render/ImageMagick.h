#pragma once

// Running ImageMagick's `convert` from tests: the independent encoder and
// decoder the image readers are checked against. Tests that need it skip when
// it is not installed.

#include <string>
#include <vector>

namespace tdm::test {

// True when an executable `convert` is found on PATH.
bool HaveImageMagick();

// Runs `convert` with the arguments (no shell) and collects its standard
// output. False when it cannot be started or exits with a non-zero status;
// `output` then holds what it wrote.
bool RunConvert(const std::vector<std::string>& arguments, std::string& output);

// Runs `program` (found on PATH) the same way: no shell, standard output
// collected (with its error output too when `with_errors`, where `compare`
// prints its metric), true only for exit status 0.
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                bool with_errors = false);

}  // namespace tdm::test
