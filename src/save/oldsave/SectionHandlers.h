// The special rows of three old-save sections: the ObjectManager's id list
// (checked against the objects, nothing written), the DUzodev's coordinates
// (stored as separate X and Y records, written as pairs) and the
// ConstructionManager's builder count.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "save/oldsave/ConversionContext.h"
#include "save/oldsave/FieldTable.h"
#include "save/oldsave/RecordGroup.h"

namespace tdm::convert {

// The object slots of each group: buildings from 0, guests from 500, every
// other object from 2000.
inline constexpr std::uint32_t kBuildingSlotBase = 0;
inline constexpr std::uint32_t kGuestSlotBase = 500;
inline constexpr std::uint32_t kOtherSlotBase = 2000;

// The id list must hold, in the counted slots of each group, the ids of the
// object groups in order. False with "ObjectManager: no object counts" or
// "ObjectManager.m_dwObjectIDList[<slot>]: not the id of object <i>".
[[nodiscard]] bool ObjectManagerSpecialField(ConversionContext& context, const LabelledRecord& record,
                                             const FieldRow& row);

struct ViewHandlerContext {
    // The last X value seen in the section.
    std::uint32_t pending_x = 0;
    nlohmann::ordered_json& view;
};

// An X record is kept; a Y record writes its pair with the X last seen:
// "camera", "position", "velocity", "move_start" or "move_destination".
// Never fails.
[[nodiscard]] bool ViewSpecialField(ViewHandlerContext& handler, const LabelledRecord& record, const FieldRow& row);

struct ConstructionHandlerContext {
    ConversionContext& conversion;
    nlohmann::ordered_json& construction;
};

// At most 50 builders: "builders" becomes an empty list that the builder
// records fill. False with "ConstructionManager.m_NumberOfBuilders: <n> over
// 50".
[[nodiscard]] bool ConstructionSpecialField(ConstructionHandlerContext& handler, const LabelledRecord& record,
                                            const FieldRow& row);

}  // namespace tdm::convert
