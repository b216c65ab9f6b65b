// The map view's member "view" of a save document: the camera, its exact
// position and scroll velocity, the queue of map blocks waiting to be
// rebuilt, the lock and the camera move, the time the queue was last served
// and the number of guests drawn. Its messages begin with the view's record
// name "DUzodev".
//
// "position" and "velocity" are pairs here; the document layer stores them as
// {x, y} objects. Reading fills the view's saved fields and hands the saved
// queue back to the caller, which queues those blocks for rebuilding
// (MapView::EnqueueRebuildBlocks); the view's own queue is not touched. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::render {

class MapView;

// Replaces `target` by the view's section: "burn_queue" follows "velocity"
// when blocks are queued and comes last (empty) when none are. A lock or
// move byte other than 0 or 1 fails with "DUzodev.<member>: bool value <n>",
// leaving that member null and no later ones.
[[nodiscard]] bool WriteViewSection(const MapView& view, nlohmann::ordered_json& target, std::string& error);

// Reads the saved fields into the view and the saved queue into `blocks`;
// every field is read, the first failure stays, failed fields read as 0.
[[nodiscard]] bool ReadViewSection(const nlohmann::json& section, MapView& view, std::vector<std::int32_t>& blocks,
                                   std::string& error);

}  // namespace tdm::render
