/*
 * Converts special rows whose value depends on other records or needs a check before it is
 * written. A handler gets its section's context and one labelled record, and returns false when
 * the conversion has to stop. The view handler carries a value from one call to the next, so its
 * records must come in stream order.
 */
#include "save/oldsave/SectionHandlers.h"

#include <array>
#include <bit>
#include <string>
#include <string_view>

#include "save/JsonFloatCodec.h"

namespace tdm::convert {
namespace {

using nlohmann::ordered_json;

// The builder reader stops at 50 entries, so a larger count would promise records that were not
// read.
constexpr std::uint32_t kMaxBuilders = 50;

// The record's bits are taken as signed: 4294967295 becomes -1.
ordered_json SignedPair(std::uint32_t x, std::uint32_t y) {
    return ordered_json::array({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
}

// The bits are reinterpreted, not converted: 0x3F800000 gives 1.0, not 1065353216.
ordered_json FloatPair(std::uint32_t x, std::uint32_t y) {
    return ordered_json::array(
        {save::FloatToJsonValue(std::bit_cast<float>(x)), save::FloatToJsonValue(std::bit_cast<float>(y))});
}

}  // namespace

bool ObjectManagerSpecialField(ConversionContext& context, const LabelledRecord& labelled, const FieldRow&) {
    const RecordGroup* manager = context.save.FindSection("ObjectManager");
    const LabelledRecord* counts[3] = {};
    if (manager != nullptr) {
        counts[0] = manager->Find("m_dwNumActiveBuildingObjects");
        counts[1] = manager->Find("m_dwNumActiveGuestObjects");
        counts[2] = manager->Find("m_dwNumActiveOtherObjects");
    }
    static constexpr std::array<std::uint32_t, 3> kBases = {kBuildingSlotBase, kGuestSlotBase, kOtherSlotBase};
    const StreamRecord& list = labelled.record;
    const auto& objects = context.save.objects;
    std::size_t object = 0;
    for (std::size_t g = 0; g < kBases.size(); ++g) {
        if (counts[g] == nullptr) {
            return FailConversion(context, "ObjectManager: no object counts");
        }
        const std::uint32_t count = counts[g]->record.Element(0);
        for (std::uint64_t k = 0; k < count; ++k) {
            // The 64-bit sum cannot wrap, so a count stored as -1 (4294967295) ends at the bounds
            // tests below. Guest 2 sits in slot 502.
            const std::uint64_t slot = kBases[g] + k;
            const LabelledRecord* id = object < objects.size() ? objects[object].Find("m_dwID") : nullptr;
            if (slot >= list.count || id == nullptr ||
                list.Element(static_cast<std::uint32_t>(slot)) != id->record.Element(0)) {
                return FailConversion(context, "ObjectManager.m_dwObjectIDList[" + std::to_string(slot) +
                                                   "]: not the id of object " + std::to_string(object));
            }
            // Runs on across the groups: after three buildings, the first guest is object 3.
            ++object;
        }
    }
    return true;
}

bool ViewSpecialField(ViewHandlerContext& handler, const LabelledRecord& labelled, const FieldRow&) {
    const std::string_view label = labelled.label;
    const std::uint32_t value = labelled.record.Element(0);
    // An X record writes nothing yet. The context must therefore outlive the call, or the Y record
    // would pair with 0.
    if (!label.empty() && (label.back() == 'X' || label.back() == 'x')) {
        handler.pending_x = value;
        return true;
    }
    const std::uint32_t x = handler.pending_x;
    if (label == "m_MapY") {
        handler.view["camera"] = SignedPair(x, value);
    } else if (label == "m_MapPosition.y") {
        handler.view["position"] = FloatPair(x, value);
    } else if (label == "m_MapVelocity.y") {
        handler.view["velocity"] = FloatPair(x, value);
    } else if (label == "m_iMoveMapStartY") {
        handler.view["move_start"] = SignedPair(x, value);
    } else {
        // Of the section's special rows only m_iMoveMapDestY is left for this branch.
        handler.view["move_destination"] = SignedPair(x, value);
    }
    return true;
}

bool ConstructionSpecialField(ConstructionHandlerContext& handler, const LabelledRecord& labelled,
                              const FieldRow&) {
    const std::uint32_t builders = labelled.record.Element(0);
    // The count is unsigned here, so a negative one fails as well.
    if (builders > kMaxBuilders) {
        return FailConversion(handler.conversion, "ConstructionManager.m_NumberOfBuilders: " +
                                                      std::to_string(builders) + " over 50");
    }
    handler.construction["builders"] = ordered_json::array();
    return true;
}

}  // namespace tdm::convert
