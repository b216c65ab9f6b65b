// The second half of the `sounds` step: the original sound script,
// Data/Sounds/Sounds.lde (every byte inverted), becomes the sound script
// document sounds/sound_script.json, after every sample, sprite and
// animation it names has been found in the sample bank index and the sprite
// archive header.
//
// The script is a run of tokens: blanks (space, tab, line feed, carriage
// return) separate them, a ";" is a token of its own, and a "/" where a token
// would start comments out the rest of its line. Five commands each open a
// block that ends with "End":
//
//   SpriteSounds <sprite> { <animation> [Group <id>] <count> {<sample> <volume>} } End
//   BuildingSounds { <building> <sample> <volume> <loop> } End
//   CrowdSound { MaxNumber|MaxVolume|FadeTime <value> } End
//   OpinionSounds { <opinion> [Group <id>] <count> {<sample> <volume>} } End
//   Groups { <id> <limit> } End
//
// Keywords are compared exactly; names become keys with A-Z lowered (the
// opinion and crowd setting names are compared without regard to case).
// Numbers are read the lenient way the game reads them: an integer is the
// leading decimal digits of its token (clamped to 32 bits), a number the
// longest leading decimal form, and a token that is no number reads as 0.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/PackSink.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

inline constexpr std::uint64_t kSoundScriptLimit = 1024 * 1024;
inline constexpr std::uint64_t kSpriteHeaderLimit = 64ull * 1024 * 1024;

// What the script may name: the keys of the sample bank's records, and per
// sprite key (the header's name with A-Z lowered; sprites whose keys
// coincide share one entry) its animation keys in header order.
struct SoundScriptLookup {
    std::set<std::string, std::less<>> sample_keys;
    std::map<std::string, std::vector<std::string>, std::less<>> sprites;
};

// Builds the whole document from the (inverted back) script text. False with
// "<message> at byte <offset>", the offset being where the reading stood:
// just past the last token read, or where a failed token read stopped.
// Messages: "missing or oversized token", "invalid Sounds.lde command <token>",
// "too many sprites", "sprite not found", "sprite listed twice", "animation
// not found", "animation listed twice", "zero sound count", "invalid sound
// group", "sample not found", "too many buildings", "building listed twice",
// "building sound not found", "unrecognized CrowdSound command",
// "unrecognized opinion", "opinion listed twice", "invalid group id", "group
// listed twice", and "number out of range" for a volume or crowd value that
// is not finite. The document is not validated here.
[[nodiscard]] bool ParseSoundScript(std::string_view text, const SoundScriptLookup& lookup,
                                    nlohmann::ordered_json& document, std::string& error);

// Runs the half of the step, stopping at the first failure; `count` is 0 at
// the start and 1 when the document was written. Messages: "missing
// installation Data/Sounds/Sounds.lde, ldsnd.hdr or ldsnd.spf, or
// Data/Sprites/LDSprite.hdr", the readers' messages, those of
// ReadSampleIndex, "LDSprite.hdr: <message of ParseSpriteHeader>",
// "Sounds.lde: <message of ParseSoundScript>", the validator's and the
// sink's.
[[nodiscard]] bool ConvertSoundScript(const ByteSource& source, PackSink& sink,
                                      const json_schema::Registry& registry, std::int32_t& count,
                                      std::string& error);

}  // namespace tdm::convert
