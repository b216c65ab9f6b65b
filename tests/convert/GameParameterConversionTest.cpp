// The game-parameters step on settings lists written here: the typed values
// and engine-range checks of every setting, each refusal's message, the two
// documents written (read back by the game's parameter reader) and the
// failures of the step around them.
#include "convert/GameParameterConversion.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/tuning/GameParameters.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"

namespace tdm::convert {
namespace {

using Json = nlohmann::ordered_json;
using test::MemorySink;
using test::MemorySource;

constexpr const char* kPis = "Data/Script/GameParameters.pis";

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(GameParameterParsing, SettingsBecomeTypedMembersInFileOrder) {
    struct Case {
        const char* name;
        std::string text;
        const char* parameters;  // the expected "parameters" object
    };
    const std::string text255(255, 'x');
    const std::string key255 = "i" + std::string(254, 'A');
    const std::vector<Case> cases = {
        {"every type, CR LF and a comment",
         "// tuning\r\n'fGRAVITY' 9.81\r\n'iMAX' 3\r\n'bNIGHT_DAY_ENABLED' \"true\"\r\n'sNAME' \"Beach one\"\r\n",
         R"({"gravity":9.8100004196167,"max":3,"night_day_enabled":true,"name":"Beach one"})"},
        {"integers truncate toward zero", "'iA' 3.9\r\n'iB' -3.9\r\n", R"({"a":3,"b":-3})"},
        {"integers keep their low 32 bits", "'iA' 3000000000\r\n'iB' 6442450944\r\n",
         R"({"a":-1294967296,"b":-2147483648})"},
        {"integers beyond 2^63 give 0", "'iA' 9223372036854775808\r\n'iB' -99999999999999999999\r\n",
         R"({"a":0,"b":0})"},
        {"bools are true only for the quoted lower-case text", "'bA' \"TRUE\"\r\n'bB' \"yes\"\r\n'bC' \"true\"\r\n",
         R"({"a":false,"b":false,"c":true})"},
        {"floats keep their exact value", "'fA' 2\r\n'fB' 0.1\r\n'fC' -.5\r\n",
         R"({"a":2.0,"b":0.10000000149011612,"c":-0.5})"},
        {"the first of equal keys wins, even over a wrong value", "'iA' 1\r\n'iA' \"text\"\r\n'iA' 2\r\n",
         R"({"a":1})"},
        {"no settings", "// nothing here\r\n", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json parameters;
        std::string error;
        ASSERT_TRUE(ParseGameParameters(Bytes(c.text), parameters, error)) << error;
        EXPECT_EQ(parameters.dump(), c.parameters);
    }
    // Texts and keys that fill the engine's slots exactly.
    Json parameters;
    std::string error;
    ASSERT_TRUE(ParseGameParameters(Bytes("'sA' \"" + text255 + "\""), parameters, error));
    EXPECT_EQ(parameters.at("a"), text255);
    ASSERT_TRUE(ParseGameParameters(Bytes("'" + key255 + "' 1"), parameters, error));
    EXPECT_TRUE(parameters.contains(std::string(254, 'a')));
}

TEST(GameParameterParsing, RefusalsNameTheKeyAsWritten) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string long_text(256, 'x');
    const std::string long_key = "i" + std::string(255, 'A');
    const std::vector<Case> cases = {
        {"'b' \"true\"", "key 'b' does not start with a lowercase type letter (b, i, f or s)"},
        {"'xFOO' 1", "key 'xFOO' does not start with a lowercase type letter (b, i, f or s)"},
        {"'BFOO' \"true\"", "key 'BFOO' does not start with a lowercase type letter (b, i, f or s)"},
        {"'' 1", "key '' does not start with a lowercase type letter (b, i, f or s)"},
        {"'" + long_key + "' 1", "key '" + long_key + "' does not fit the engine's name slot"},
        {"'iSPEED_x' 1", "key 'iSPEED_x' has a lower-case letter after its type letter"},
        {"'iSPEED-X' 1", "key 'iSPEED-X' is not a name the converter can write"},
        {"'iLEVEL' 1\r\n'fLEVEL' 2", "keys 'iLEVEL' and 'fLEVEL' both name level"},
        {"'bNIGHT_DAY_ENABLED' 1", "key 'bNIGHT_DAY_ENABLED' is a bool and needs a quoted value"},
        {"'bA' TRUE", "key 'bA' is a bool and needs a quoted value"},
        {"'iMAX' \"3\"", "key 'iMAX' is an integer and needs a number"},
        {"'fA' high", "key 'fA' is a float and needs a number"},
        {"'fA' " + std::string(40, '9'), "key 'fA' is not a finite float"},
        {"'sA' 12", "key 'sA' is a string and needs a quoted value"},
        {"'sA' \"open", "key 'sA' is a string and needs a quoted value"},
        {"'sNAME' \"" + long_text + "\"", "string of 'sNAME' does not fit the engine's value slot"},
        {"'iA' 1\r\n'iB' x", "key 'iB' is an integer and needs a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Json parameters;
        std::string error;
        EXPECT_FALSE(ParseGameParameters(Bytes(c.text), parameters, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(IsParameterName("night_day_2"));
    EXPECT_FALSE(IsParameterName(""));
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void* Allocate(std::size_t bytes) {
    return std::calloc(1, bytes);
}

void Fatal(const char*, ...) {
    std::abort();
}

void FreeTable(content::GameParameterSlot* table) {
    while (table != nullptr) {
        content::GameParameterSlot* next = table->next;
        std::free(table->text);
        std::free(table);
        table = next;
    }
}

class GameParameterStep : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    bool Convert() { return ConvertGameParameters(source_, sink_, registry_, error_); }

    json_schema::Registry registry_;
    MemorySource source_;
    MemorySink sink_;
    std::string error_;
};

TEST_F(GameParameterStep, WritesBothDocumentsWhichTheGameReadsBack) {
    source_.Put("data/SCRIPT/gameparameters.PIS", [] {
        const std::string text =
            "'fGRAVITY' 9.81\r\n'iDAY_LENGTH_IN_SECONDS' 600\r\n'bPLAY_MOVIE' \"true\"\r\n"
            "'sDEBUGFONT_NAME' \"Arial\"\r\n";
        return MemorySource::Bytes(text.begin(), text.end());
    }());
    ASSERT_TRUE(Convert()) << error_;
    EXPECT_EQ(sink_.order, (std::vector<std::string>{"rules/game_parameters.json", "rules/weather_parameters.json"}));
    const std::string& text = sink_.files.at("rules/game_parameters.json");
    EXPECT_EQ(text,
              "{\n  \"format\": \"tdm.game_parameters\",\n  \"version\": 1,\n  \"parameters\": {\n"
              "    \"gravity\": 9.8100004196167,\n    \"day_length_in_seconds\": 600,\n"
              "    \"play_movie\": true,\n    \"debugfont_name\": \"Arial\"\n  }\n}\n");

    content::GameParameterSlot* table = nullptr;
    std::string error;
    ASSERT_TRUE(content::ReadGameParameters(table, Json::parse(text), {Fatal, Allocate}, error)) << error;
    std::vector<std::string> names;
    for (const content::GameParameterSlot* slot = table; slot != nullptr; slot = slot->next) {
        names.push_back(slot->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"fGRAVITY", "iDAY_LENGTH_IN_SECONDS", "bPLAY_MOVIE",
                                               "sDEBUGFONT_NAME"}));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(table->real, 9.81f);
    EXPECT_EQ(table->next->integer, 600);
    EXPECT_TRUE(table->next->next->flag);
    EXPECT_STREQ(table->next->next->next->text, "Arial");
    FreeTable(table);

    EXPECT_EQ(sink_.files.at("rules/weather_parameters.json"),
              ReadText(std::string(TDM_GOLDEN_DIR) + "/weather_parameters.json"));
}

TEST_F(GameParameterStep, FailuresWriteNothingOrStopAtTheFirstFile) {
    const auto put = [this](const std::string& text) {
        source_.Put(kPis, MemorySource::Bytes(text.begin(), text.end()));
    };
    EXPECT_FALSE(Convert());
    EXPECT_EQ(error_, "missing installation Data/Script/GameParameters.pis");

    put(std::string(kGameParametersLimit + 1, ' '));
    EXPECT_FALSE(Convert());
    EXPECT_EQ(error_, "mem:Data/Script/GameParameters.pis: larger than 1048576 bytes");

    put("'iA' 1\r\n'xB' 2\r\n");
    EXPECT_FALSE(Convert());
    EXPECT_EQ(error_,
              "GameParameters.pis: key 'xB' does not start with a lowercase type letter (b, i, f or s)");

    // A text that is not UTF-8 cannot be written as JSON: the serialiser's
    // exception ends the step before anything is stored.
    put("'sA' \"caf\xe9\"\r\n");
    EXPECT_FALSE(Convert());
    EXPECT_NE(error_.find("UTF-8"), std::string::npos) << error_;
    EXPECT_TRUE(sink_.files.empty());

    put("'sA' \"ok\"\r\n");
    sink_.failing_write = "rules/game_parameters.json";
    EXPECT_FALSE(Convert());
    EXPECT_EQ(error_, "mem:rules/game_parameters.json: cannot write");
    EXPECT_TRUE(sink_.files.empty());  // the weather document was not attempted
}

}  // namespace
}  // namespace tdm::convert
