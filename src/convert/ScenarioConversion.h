// The `scenarios` step: the original game's twelve campaign and twelve
// sandbox scenarios, each described by a parameter file of key/value lines
// (Data/Scenario/<folder>/<folder>.pis, folders Scenario1-12 and
// SandScenario1-12), become the scenario documents scenarios/<id>/scenario.json
// ("tdm.scenario", ids s1-s12 and sandbox1-sandbox12) and the campaign
// document scenarios/campaign.json ("tdm.campaign") that lists them.
//
// Each parameter file is checked against the rest of the installation before
// its document is written: the world script, guest list and building list it
// names must be stored there (in their inverted ".lde" form), its map file
// must exist, and every building it makes available must be one of the
// building list. Lines that the conversion does not use (unknown keys,
// earlier lines of a key given twice, numbered keys past the run that was
// read) can be reported.
//
// Everything runs on the caller's thread; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/PackSink.h"
#include "convert/graphics/KeyValueLines.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// The largest parameter file read.
inline constexpr std::uint64_t kScenarioFileLimit = 1048576;

// The lines of one parameter file and which of them a lookup used. Keys are
// compared with A-Z and a-z alike; when a key is given several times the last
// line counts and the earlier ones stay unused. The lookups that fail throw
// std::runtime_error with the message; ConvertScenarioFile turns it into its
// error.
class ScenarioLines {
public:
    explicit ScenarioLines(std::span<const std::uint8_t> bytes);

    // The last line of the key, marked used; null when there is none.
    const KeyValueLine* Find(std::string_view key);

    // The quoted text of the key's line; empty when there is no line or it
    // holds no quoted text. Throws "empty scenario string: <key>" for an
    // empty quoted text.
    std::string GetText(std::string_view key);

    // GetText; an empty result throws "missing scenario string: <key>".
    std::string RequireText(std::string_view key);

    // The number of the key's line truncated toward zero; 0 when there is no
    // line or it holds no number. Throws "out-of-range scenario number:
    // <key>" for a value that is not finite or lies outside 32 bits.
    std::int32_t GetInt(std::string_view key);

    // Whether the key's line holds a finite number (marks the line used).
    bool HasNumber(std::string_view key);

    std::size_t LineCount() const { return lines_.size(); }

    // The keys, as written, of the lines no lookup used, in file order.
    std::vector<std::string> UnusedKeys() const;

private:
    std::vector<KeyValueLine> lines_;
    std::vector<bool> used_;
};

// The guest set key of a guest list path: its last component (after "/" or
// "\"), lowered, without a ".pis" or else ".lde" ending (which must leave a
// name), looked up in the fixed table: guests01-guests12 give campaign_01 to
// campaign_12, sandboxe_guests, sandboxm_guests and sandboxh_guests give
// sandbox_easy, sandbox_medium and sandbox_hard. Empty optional otherwise.
std::optional<std::string> GuestSetName(std::string_view path);

// GuestSetName, or throws "unrecognized WORLD_GUESTLIST: <normalised path>".
std::string RequireGuestSetName(std::string_view path);

// The scenario id: "s<n>" for a campaign scenario, "sandbox<n>" for a sandbox.
std::string ScenarioId(int number, bool sandbox);

// The folder (and file stem) of a scenario: "Scenario<n>" or "SandScenario<n>".
std::string ScenarioFolder(int number, bool sandbox);

// Builds the scenario document of one parameter file (number 1 to 12) and
// lists in `unused` (emptied first) the keys of the lines it did not use.
// False with one line in `error` at the first failure; the document and the
// list are then of no use. Messages: "invalid scenario input" (number out of
// range or more than kScenarioFileLimit bytes), those of the lookups above,
// "unsupported scenario catalog or path tile source", "missing scenario
// number: <key>", "invalid scenario map key", "scenario objective count
// outside engine slots" and "unrecognized WORLD_GUESTLIST: <path>".
[[nodiscard]] bool ConvertScenarioFile(std::span<const std::uint8_t> bytes, int number, bool sandbox,
                                       nlohmann::ordered_json& document, std::vector<std::string>& unused,
                                       std::string& error);

// Runs the step: the building list, the 24 scenarios (campaign 1-12, then
// sandbox 1-12) and the campaign document, 25 files. `count` is set to 0
// first and counts the files written, which stay when a later scenario fails
// (no campaign document is written then). When `report` is given it is
// emptied and receives "<id>: ignored <key>" per unused line. Messages: the
// building list reader's; "missing scenario <folder>"; the file reader's;
// "<folder>: <message of ConvertScenarioFile>"; "scenario script does not
// match the scripts converter: <path>"; "missing scenario reference <path>";
// "missing scenario map"; "unrecognized available building: <key>"; the
// validator's and the sink's.
[[nodiscard]] bool ConvertScenarios(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                                    int& count, std::string& error, std::vector<std::string>* report);

}  // namespace tdm::convert
