// The guests' independent python model (tests/guest/guest_model.py): runs it
// on a cases text and gives its answer lines, and the hexadecimal float
// form both sides write.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::guest::fakes {

// The eight hexadecimal digits of the float's bits.
inline std::string Hex(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// Runs the model on `cases` and expects its answers to equal `answers`, line by line.
inline void ExpectModelAnswers(const std::string& cases, const std::vector<std::string>& answers) {
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_GUEST_MODEL_SCRIPT}, cases, answers);
}

}  // namespace tdm::guest::fakes
