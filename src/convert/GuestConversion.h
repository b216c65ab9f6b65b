// The `guests` step: the fifteen guest scripts of the original game (twelve
// campaign scenarios, three sandbox difficulties; Data/Script/<name>.lde,
// every byte inverted) become the guest sets guests/<set>.json (kind
// "tdm.guest_set") that the game loads for a scenario.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "convert/PackSink.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// A guest script's name under Data/Script/ (without ".lde") and the name of
// its set under guests/ (without ".json").
struct GuestSetSource {
    std::string_view script;
    std::string_view set;
};

// The scripts in the order they are converted.
inline constexpr std::array<GuestSetSource, 15> kGuestSetSources = {{
    {"guests01", "campaign_01"},
    {"guests02", "campaign_02"},
    {"guests03", "campaign_03"},
    {"guests04", "campaign_04"},
    {"guests05", "campaign_05"},
    {"guests06", "campaign_06"},
    {"guests07", "campaign_07"},
    {"guests08", "campaign_08"},
    {"guests09", "campaign_09"},
    {"guests10", "campaign_10"},
    {"guests11", "campaign_11"},
    {"guests12", "campaign_12"},
    {"sandboxe_guests", "sandbox_easy"},
    {"sandboxm_guests", "sandbox_medium"},
    {"sandboxh_guests", "sandbox_hard"},
}};

// Converts the fifteen scripts in order; the first failure ends the step and
// the sets written before it stay. `count` is set to 0 and raised for every
// set written. Messages: "missing installation Data/Script/<script>.lde",
// the reader's, "<script>.lde: <message of ReadGuestScript>", the
// validator's, the sink's, or the text of a standard exception (a NAME that
// is not UTF-8 fails with the JSON serialiser's message).
[[nodiscard]] bool ConvertGuests(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                                 int& count, std::string& error);

}  // namespace tdm::convert
