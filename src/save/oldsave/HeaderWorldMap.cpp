/*
 * Builds the parts of the save document that need more than a row lookup, through three separate
 * entry points. ConvertHeader copies the save's header and adds the pack it belongs to.
 * WorldSpecialField handles one record a call, and its calls share a WorldHandlerContext: the
 * building count has to arrive before the building list, which is cut to that count.
 * ConvertWorldMap gathers the cell records in stream order and checks their shape before it writes
 * anything.
 */
#include "save/oldsave/HeaderWorldMap.h"

#include <algorithm>
#include <bit>
#include <set>
#include <string>
#include <string_view>

#include "content/scenario/MapDocuments.h"
#include "save/JsonFloatCodec.h"

namespace tdm::convert {
namespace {

using nlohmann::ordered_json;

// The characters of a text key: "-", ".", digits, letters and "_".
bool IsTitleKeyChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-' ||
           c == '.';
}

bool IsTitleKey(std::string_view text) {
    // all_of accepts an empty text, so that case is refused first. A title with a space, such as
    // "My Pub", is no key either and is treated as free text.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTitleKeyChar);
}

// The exact integer square root of n when n is a square.
bool SquareSide(std::uint64_t n, std::uint64_t& side) {
    std::uint64_t low = 0;
    // The root of a 64-bit number fits in 32 bits, so this cap loses no root and keeps middle *
    // middle from overflowing.
    std::uint64_t high = std::min<std::uint64_t>(n, 0xFFFFFFFFull);
    while (low < high) {
        // Rounding up lets low = middle make progress when two candidates are left; rounded down,
        // the loop could run forever. For n = 9 the range 0-9 narrows to 0-4, 2-4, 3-4 and 3-3.
        const std::uint64_t middle = low + (high - low + 1) / 2;
        if (middle * middle <= n) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // The side is set even when n is no square: 10 gives 3 and false. Zero passes with side 0, so
    // the caller has to refuse an empty grid itself.
    side = low;
    return low * low == n;
}

bool AvailableBuildings(WorldHandlerContext& handler, const StreamRecord& record) {
    const std::uint32_t listed = record.count;
    const std::int32_t count = handler.valid_buildings;
    // A count still at -1 means the list came before m_NumValidBuildings; it fails here, as does a
    // count above the number of listed elements.
    if (count < 0 || static_cast<std::uint32_t>(count) > listed) {
        return FailConversion(handler.conversion, "World.m_NumValidBuildings: " + std::to_string(count) + " of " +
                                                      std::to_string(listed));
    }
    ordered_json keys = ordered_json::array();
    std::set<std::string, std::less<>> taken;
    // Elements past the count are not looked at, so numbers there need no catalogue entry.
    for (std::int32_t i = 0; i < count; ++i) {
        const auto number = static_cast<std::int32_t>(record.Element(static_cast<std::uint32_t>(i)));
        std::string key = CatalogKeyAt(handler.conversion, "buildings", number);
        if (key.empty()) {
            return FailConversion(handler.conversion, "World.m_ValidBuildingIDs[" + std::to_string(i) +
                                                          "]: no catalog building " + std::to_string(number));
        }
        if (!taken.insert(key).second) {
            return FailConversion(handler.conversion,
                                  "World.m_ValidBuildingIDs: building " + key + " listed twice");
        }
        keys.push_back(std::move(key));
    }
    handler.world["available_buildings"] = std::move(keys);
    return true;
}

}  // namespace

bool ConvertHeader(ConversionContext& context, ordered_json& header) {
    const OldSaveHeader& from = context.save.header;
    const save::SaveOrigin& origin = context.origin;
    header = ordered_json::object();
    header["saved_at"] = from.saved_at;
    // In 64 bits: the largest stored scenario still gets its successor.
    const std::int64_t scenario = static_cast<std::int64_t>(from.scenario) + 1;
    header["scenario"] = std::string(from.sandbox ? "sandbox" : "s") + std::to_string(scenario);
    header["sandbox"] = from.sandbox;
    const std::string_view title = RecordText(from.title);
    const bool keyed = IsTitleKey(title);
    if (keyed) {
        header["title"] = std::string(title);
    }
    // Only a key-shaped title is looked up. Free text and a key the table lacks both end at
    // origin.texts.end() and are converted from the code page instead.
    const auto text = keyed ? origin.texts.find(title) : origin.texts.end();
    header["title_text"] = text != origin.texts.end() ? text->second : EngineTextToUtf8(context, title);
    header["day"] = from.day;
    header["day_time"] = save::FloatToJsonValue(from.day_time);
    header["cash"] = save::FloatToJsonValue(from.cash);
    // The members above are already written at this point, so a failure leaves the header partly
    // filled.
    if (from.guests < 0) {
        return FailConversion(context, "header: negative guest count " + std::to_string(from.guests));
    }
    header["guests"] = from.guests;
    ordered_json pack = ordered_json::object();
    pack["id"] = origin.id;
    pack["content_version"] = origin.content_version;
    pack["pack_hash"] = origin.pack_hash;
    header["packs"] = ordered_json::array({std::move(pack)});
    ordered_json converted = ordered_json::object();
    converted["format"] = "lidoria-1.6";
    converted["file"] = origin.source_file;
    header["converted_from"] = std::move(converted);
    return true;
}

bool WorldSpecialField(WorldHandlerContext& handler, const LabelledRecord& labelled, const FieldRow&) {
    const StreamRecord& record = labelled.record;
    if (labelled.label == "m_MapName") {
        const std::string_view path = RecordText(record);
        if (path.empty()) {
            return true;
        }
        std::string key = content::MapKeyFromBizPath(path);
        if (key.empty()) {
            return FailConversion(handler.conversion,
                                  "World.m_MapName: not a map path: " +
                                      PrintableSaveText(EngineTextToUtf8(handler.conversion, path)));
        }
        handler.world["map_id"] = std::move(key);
        return true;
    }
    if (labelled.label == "m_NumValidBuildings") {
        handler.valid_buildings = static_cast<std::int32_t>(record.Element(0));
        return true;
    }
    // Every label not caught above is taken for the building list, so a new Special row of the
    // World table needs its own branch before this line.
    return AvailableBuildings(handler, record);
}

bool ConvertWorldMap(ConversionContext& context, ordered_json& map) {
    const RecordGroup* section = context.save.FindSection("WorldMap");
    if (section == nullptr) {
        return FailConversion(context, "no WorldMap section");
    }
    ordered_json flags = ordered_json::array();
    ordered_json heights = ordered_json::array();
    ordered_json areas_open = ordered_json::array();
    std::uint32_t island_size = 0;
    constexpr std::string_view kClosed = "m_Points->Closed[";
    for (const LabelledRecord& labelled : section->records) {
        const std::string_view label = labelled.label;
        if (label == "m_uiFlags") {
            flags.push_back(labelled.record.Element(0));
        } else if (label == "m_usZOffset") {
            heights.push_back(labelled.record.Element(0));
        } else if (label.starts_with(kClosed)) {
            // The entries follow record order; the index inside the label is not read.
            areas_open.push_back(labelled.record.Element(0) != 0);
        } else if (label == "m_IslandSize") {
            island_size = labelled.record.Element(0);
        }
    }
    const std::uint64_t cells = flags.size();
    std::uint64_t side = 0;
    // Each flags record is one cell, so 16 of them make side 4 and 15 fail. The map is assigned
    // only after this test, so a failure leaves it as it was.
    if (cells == 0 || !SquareSide(cells, side) || heights.size() != cells) {
        return FailConversion(context, "WorldMap: " + std::to_string(cells) + " cells are not a square grid");
    }
    map = ordered_json::object();
    map["cells"] = ordered_json::array({side, side});
    map["island_size"] = static_cast<std::int32_t>(island_size);
    map["areas_open"] = std::move(areas_open);
    map["flags"] = std::move(flags);
    map["heights"] = std::move(heights);
    return true;
}

}  // namespace tdm::convert
