// The log watch, the "$" value text and the parser against their python
// transcriptions (tests/fixtures/harness_models.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"
#include "harness/runner/ExpandArgument.h"
#include "harness/runner/ScriptParser.h"

namespace tdm::test {
namespace {

std::string ModelFile(const char* name) { return std::string(TDM_HARNESS_MODEL_DIR) + "/" + name; }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

TEST(HarnessModels, LogWatchCountsAndValuesAgreeWithTheTranscription) {
    std::ifstream file(ModelFile("logwatch_cases.txt"));
    ASSERT_TRUE(file) << "model cases missing";
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 6u) << line;
        const std::string message = FromHex(fields[0]);
        ResetAutotestCounters();
        AutotestLogWatch(message);
        SCOPED_TRACE(message);
        EXPECT_EQ(AutotestPassedCount(), std::stoi(fields[1]));
        EXPECT_EQ(AutotestFailedCount(), std::stoi(fields[2]));
        for (const std::string& word : Split(fields[3], ' ')) {
            if (word.empty()) {
                continue;
            }
            const std::size_t equals = word.rfind('=');
            const std::string key = word.substr(0, equals);
            const std::string expected = word.substr(equals + 1);
            double value = 0;
            ASSERT_TRUE(LastLoggedValue(key, value)) << key;
            if (expected == "nan") {
                EXPECT_TRUE(std::isnan(value)) << key;
            } else {
                EXPECT_EQ(value, std::strtod(expected.c_str(), nullptr)) << key;
            }
        }
        for (const std::string& key : Split(fields[5], ' ')) {
            double value = 0;
            EXPECT_TRUE(key.empty() || !LastLoggedValue(key, value)) << "stored " << key;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 5040);
    ResetAutotestCounters();
}

// A probe family that answers "v" with the value under test.
double family_value = 0;
bool ValueFamily(std::string_view name, double& value) {
    if (name != "v") {
        return false;
    }
    value = family_value;
    return true;
}

TEST(HarnessModels, ProbeValuesExpandAsTheTranscriptionWritesThem) {
    std::ifstream file(ModelFile("expand_cases.txt"));
    ASSERT_TRUE(file);
    const ProbeFamily previous = ReplaceProbeFamily(0, &ValueFamily);
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 2u);
        family_value = std::strtod(fields[0].c_str(), nullptr);
        EXPECT_EQ(ProbeValueText(family_value), fields[1]) << fields[0];
        std::string expanded;
        std::string failing;
        ASSERT_TRUE(ExpandArgument("[$v]", expanded, failing));
        EXPECT_EQ(expanded, "[" + fields[1] + "]");
        ++cases;
    }
    EXPECT_EQ(cases, 2000);
    ReplaceProbeFamily(0, previous);
}

std::string Describe(const ParsedScript& parsed) {
    std::string text;
    for (const ScriptCommand& command : parsed.commands) {
        text += "C\t" + std::to_string(command.line) + "\t" + command.name;
        for (const std::string& arg : command.args) {
            text += "\t" + arg;
        }
        text += "\n";
    }
    for (const std::string& refused : parsed.refused) {
        text += "R\t" + refused + "\n";
    }
    return text;
}

TEST(HarnessModels, EveryFixtureScriptParsesAsTheTranscriptionParsesIt) {
    std::ifstream file(ModelFile("parser_cases.txt"), std::ios::binary);
    ASSERT_TRUE(file);
    std::string line;
    std::string name;
    bool headless = false;
    std::string expected;
    int scripts = 0;
    while (std::getline(file, line)) {
        if (line.starts_with("S\t")) {
            const std::vector<std::string> fields = Split(line, '\t');
            name = fields[1];
            headless = fields[2] == "1";
            expected.clear();
        } else if (line == "E") {
            ParsedScript parsed;
            ASSERT_TRUE(ParseScriptFile(std::string(TDM_HARNESS_SCRIPT_DIR) + "/" + name, headless, parsed));
            EXPECT_EQ(Describe(parsed), expected) << name << (headless ? " headless" : " windowed");
            ++scripts;
        } else {
            expected += line + "\n";
        }
    }
    EXPECT_EQ(scripts, 18);
}

}  // namespace
}  // namespace tdm::test
