/*
 * Numbers the sprites that guest scripts refer to. Each script is restored by complementing its
 * bytes, parsed by ReadGuestScript, and its lower-cased sprite names join one set. The first four
 * names in sorted order receive groups 1 to 4.
 */
#include <set>

#include "convert/GuestScript.h"
#include "convert/SpriteArchive.h"
#include "foundation/AsciiCase.h"

namespace tdm::convert {

namespace {

constexpr std::int32_t kToneGroups = 4;

}  // namespace

bool CollectToneGroups(const std::vector<std::vector<std::uint8_t>>& scripts,
                       std::map<std::string, std::int32_t>& tone_groups, std::string& error) {
    tone_groups.clear();
    std::set<std::string> sprites;
    for (const std::vector<std::uint8_t>& stored : scripts) {
        std::vector<std::uint8_t> bytes(stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(255 - stored[i]);
        }
        std::vector<GuestScriptType> types;
        GuestNamePools pools;
        std::string reason;
        if (!ReadGuestScript(bytes, types, pools, reason)) {
            error = "guest set: " + reason;
            return false;
        }
        for (const GuestScriptType& type : types) {
            sprites.insert(foundation::AsciiLowerText(type.sprite));
        }
    }
    std::int32_t group = 1;
    // The set's ordering makes the numbers independent of script order and repeats. Counting
    // starts at 1 because ConvertSprite treats 0 as no group; names after the fourth get no entry.
    for (auto sprite = sprites.begin(); sprite != sprites.end() && group <= kToneGroups; ++sprite, ++group) {
        tone_groups.emplace(*sprite, group);
    }
    return true;
}

}  // namespace tdm::convert
