// The map view's save section (MapViewSection.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/map/MapView.h"
#include "render/map/MapViewSection.h"
#include "save/JsonFloatCodec.h"
#include "save/RecordReader.h"

namespace tdm::render {

namespace {

constexpr char kRecord[] = "DUzodev";

// Each component passes through the float codec on its own, giving a two-element array that
// ReadFloatPair later takes apart by index 0 and 1.
nlohmann::ordered_json FloatPair(float x, float y) {
    return nlohmann::ordered_json::array({save::FloatToJsonValue(x), save::FloatToJsonValue(y)});
}

void ReadIntPair(save::RecordReader& reader, const char* member, std::int32_t& x, std::int32_t& y) {
    x = reader.ReadInteger(member, reader.PairElement(member, 0));
    y = reader.ReadInteger(member, reader.PairElement(member, 1));
}

void ReadFloatPair(save::RecordReader& reader, const char* member, float& x, float& y) {
    x = reader.ReadFloat(member, reader.PairElement(member, 0));
    y = reader.ReadFloat(member, reader.PairElement(member, 1));
}

}  // namespace

// The target is an ordered object, so members appear in the order of the statements here; moving a
// statement changes the written text. The view must already own a cache, because the queue and the
// last served time are taken from it.
bool WriteViewSection(const MapView& view, nlohmann::ordered_json& target, std::string& error) {
    error.clear();
    target = nlohmann::ordered_json::object();
    const MapCamera& camera = view.camera;
    target["camera"] = {camera.camera_x, camera.camera_y};
    target["position"] = FloatPair(camera.exact_x, camera.exact_y);
    target["velocity"] = FloatPair(camera.velocity_x, camera.velocity_y);
    nlohmann::ordered_json queue = nlohmann::ordered_json::array();
    for (const std::int32_t block : view.cache().RebuildQueue()) {
        // An index is written as an unsigned number, so -1 would appear as 4294967295;
        // ReadViewSection brings members back to signed 32 bits.
        queue.push_back(static_cast<std::uint32_t>(block));
    }
    // The flag is taken before the queue is moved away, since the moved-from value can no longer
    // tell whether it held blocks. A filled queue is written here, an empty one as the last
    // member.
    const bool queued = !queue.empty();
    if (queued) {
        target["burn_queue"] = std::move(queue);
    }
    // A failure stops at the first flag that fails and leaves the target partly filled, so the
    // caller must not use it after false.
    if (!save::WriteViewBool("locked", camera.locked, target["locked"], error) ||
        !save::WriteViewBool("moving", camera.moving, target["moving"], error)) {
        return false;
    }
    save::FloatToJson(target["move_duration"], camera.move_duration);
    save::FloatToJson(target["move_start_time"], camera.move_start_time);
    target["move_start"] = {camera.move_start_x, camera.move_start_y};
    target["move_destination"] = {camera.move_target_x, camera.move_target_y};
    save::FloatToJson(target["last_unburn_time"], view.cache().LastServedTime());
    target["guests_drawn"] = view.guests_drawn;
    if (!queued) {
        target["burn_queue"] = std::move(queue);
    }
    return true;
}

// Values go into the view as they are read, so a false return can leave it partly changed. The
// queued blocks are only handed back in blocks; putting them into the cache's queue is left to the
// caller. Success is judged by the error text still being empty at the end.
bool ReadViewSection(const nlohmann::json& section, MapView& view, std::vector<std::int32_t>& blocks,
                     std::string& error) {
    error.clear();
    save::RecordReader reader(kRecord, section, error);
    MapCamera& camera = view.camera;
    ReadIntPair(reader, "camera", camera.camera_x, camera.camera_y);
    ReadFloatPair(reader, "position", camera.exact_x, camera.exact_y);
    ReadFloatPair(reader, "velocity", camera.velocity_x, camera.velocity_y);

    blocks.clear();
    if (const nlohmann::json* queue = reader.Find("burn_queue")) {
        if (!queue->is_array()) {
            reader.Fail("burn_queue", "not a list");
        } else {
            blocks.reserve(queue->size());
            for (const nlohmann::json& member : *queue) {
                const std::optional<std::int32_t> block = save::IntegerLow32(member);
                if (!block) {
                    reader.Fail("burn_queue", "not an integer");
                }
                // A member that is not an integer is reported and still adds a 0, so the list
                // keeps its length while the remaining members are read.
                blocks.push_back(block.value_or(0));
            }
        }
    }
    camera.locked = static_cast<std::uint8_t>(reader.ReadInteger("locked", reader.Find("locked")));
    camera.moving = static_cast<std::uint8_t>(reader.ReadInteger("moving", reader.Find("moving")));
    camera.move_duration = reader.ReadFloat("move_duration", reader.Find("move_duration"));
    camera.move_start_time = reader.ReadFloat("move_start_time", reader.Find("move_start_time"));
    ReadIntPair(reader, "move_start", camera.move_start_x, camera.move_start_y);
    ReadIntPair(reader, "move_destination", camera.move_target_x, camera.move_target_y);
    view.cache().SetLastServedTime(reader.ReadFloat("last_unburn_time", reader.Find("last_unburn_time")));
    view.guests_drawn = reader.ReadInteger("guests_drawn", reader.Find("guests_drawn"));
    return error.empty();
}

}  // namespace tdm::render
