// The replay reader and writer, the percent coding of start names and the
// scenario designator against their Python transcription
// (tests/headless/replay_file.py): its edge cases and seeded random replays
// with start names of any bytes, each read by both and written back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "context/commands/CommandValues.h"
#include "foundation/NumberText.h"
#include "headless/replay/Replay.h"

namespace tdm::headless {
namespace {

// Holds the C++ replay functions to results stored as tab-separated rows in a file. `Cases` reads
// and splits the rows, and the test picks the function by the first field: R for whole replays, S
// for designators, E and D for percent coding. Text fields are hex, decoded by FromHex, so a tab
// or newline in the data cannot break a row.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(foundation::HexDigitValue(hex[i]) * 16 +
                                          foundation::HexDigitValue(hex[i + 1])));
    }
    return bytes;
}

// Empty fields are kept, so field numbers stay fixed: `D`, tab, nothing, tab, `none` gives three
// fields. A file that cannot be opened gives an empty list, which the count check in the test
// turns into a failure.
std::vector<std::vector<std::string>> Cases() {
    std::ifstream file(TDM_REPLAY_CASES);
    std::vector<std::vector<std::string>> cases;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        cases.push_back(fields);
    }
    return cases;
}

TEST(ReplayTranscription, AgreesWithThePython) {
    const auto cases = Cases();
    ASSERT_GT(cases.size(), 600u);
    std::size_t replays = 0;
    for (const auto& c : cases) {
        ASSERT_GE(c.size(), 3u);
        if (c[0] == "R") {
            ASSERT_EQ(c.size(), 4u);
            ++replays;
            const std::string text = FromHex(c[1]);
            std::string error;
            const auto replay = ParseReplay(text, &error);
            // The last field is the rewritten text for `ok`, otherwise the exact error message.
            if (c[2] == "ok") {
                ASSERT_TRUE(replay.has_value()) << error << "\n" << text;
                EXPECT_EQ(WriteReplay(*replay), FromHex(c[3])) << text;
            } else {
                EXPECT_FALSE(replay.has_value()) << text;
                EXPECT_EQ(error, FromHex(c[3])) << text;
            }
        } else if (c[0] == "S") {
            const auto start = ParseScenarioStart(FromHex(c[1]));
            if (c[2] == "none") {
                EXPECT_FALSE(start.has_value()) << FromHex(c[1]);
            } else {
                ASSERT_TRUE(start.has_value()) << FromHex(c[1]);
                // A found designator has one field more than `none`: the sandbox flag, then the
                // number.
                ASSERT_EQ(c.size(), 4u);
                EXPECT_EQ(start->sandbox ? "1" : "0", c[2]);
                EXPECT_EQ(std::to_string(start->number), c[3]);
            }
        } else if (c[0] == "E") {
            EXPECT_EQ(game::PercentEncode(FromHex(c[1])), FromHex(c[2]));
        } else if (c[0] == "D") {
            const auto decoded = game::PercentDecode(FromHex(c[1]));
            if (c[2] == "none") {
                EXPECT_FALSE(decoded.has_value()) << FromHex(c[1]);
            } else {
                ASSERT_TRUE(decoded.has_value()) << FromHex(c[1]);
                EXPECT_EQ(*decoded, FromHex(c[2]));
            }
        }
    }
    // Counted apart from the total, so that many short rows cannot hide missing replay rows.
    EXPECT_GT(replays, 500u);
}

}  // namespace
}  // namespace tdm::headless
