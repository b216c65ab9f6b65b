// The world and player sections of a save document (WorldSection.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"
#include "save/RecordReader.h"
#include "save/SectionWriter.h"
#include "world/World.h"
#include "world/WorldSection.h"

namespace tdm::world {

namespace {

// Turns a world record and a player into JSON and back. One walk lists the world's fields a single
// time and runs with either a writer or a reader as its visitor, so both directions share the same
// labels. The writer passes values to a section writer, while the reader looks labels up and takes
// zero, false or an empty value for one that is missing. A value of the wrong shape does not stop
// the reader's walk: the first such error is kept as text, and an empty text at the end means
// success. The player's name and cash are handled outside the walk by two functions of their own.
constexpr char kRecord[] = "World";
constexpr std::size_t kPlayerNameUnits = 64;

// The section's fields in their order, handed to a writer or a reader with
// the same calls. `R` is WorldRecord or const WorldRecord, `S` the script
// state (int32 to write, uint32 to read).
template <typename R, typename S, typename V>
void WalkWorldFields(R& world, S& script_state, V& v) {
    // With auto& the alias is const when R is const WorldRecord, so the same body serves the
    // writer, which must not change the world, and the reader, which fills it. A field added here
    // needs a matching overload in both visitor classes. The labels are the keys of the saved
    // document: renaming one makes the reader treat the value in existing saves as missing and
    // load zero.
    auto& clock = world.clock;
    v.MapId(world.map_id);
    v.Float("game_start_time", clock.game_start_time);
    v.Float("game_time", clock.game_time);
    v.Int("game_day", clock.game_day);
    v.Float("day_time", clock.day_time);
    v.Float("last_day_time", clock.last_day_time);
    v.Float("previous_day_time", clock.previous_day_time);
    v.Float("delta_time", clock.delta_time);
    v.Float("speed", clock.speed);
    v.Int("speed_level", clock.speed_level);
    v.Float("next_staff_feedback_time", clock.next_staff_feedback_time);
    v.Flag("startup", world.startup);
    v.AvailableBuildings(world.available_building_count, world.available_buildings);
    v.Flag("breakdowns_allowed", world.breakdowns_allowed);
    v.Flag("litter_allowed", world.litter_allowed);
    v.Boats(world.boat_list, world.boat_count);
    v.Float("power_use", world.power.power_use);
    v.Float("max_power", world.power.max_power);
    v.Float("current_power", world.power.current_power);
    v.Float("power_demand", world.power.power_demand);
    v.Int("script_flags", world.script_flags);
    v.IntList("script_variables", world.script_variables);
    v.Flag("paused", clock.paused);
    v.Flag("forced_paused", clock.forced_paused);
    v.Int("guests", world.guests);
    v.Int("litter", world.litter);
    v.Int("buildings", world.buildings);
    v.Float("scenic_value", world.scenic_value);
    v.Float("water_contamination", world.water_contamination);
    // One call is made for each status, without an index. The reader counts the calls under this
    // label to know which list element is due, so the statuses must be visited in array order.
    for (auto& status : world.objective_status) {
        v.Element("objective_status", status);
    }
    auto& statistics = world.statistics;
    v.IntList("total_guest_arrivals", statistics.total_guest_arrivals);
    v.IntList("total_guest_departures", statistics.total_guest_departures);
    v.IntList("today_guest_arrivals", statistics.today_guest_arrivals);
    v.IntList("today_guest_departures", statistics.today_guest_departures);
    v.IntList("total_unhappy_departures", statistics.total_unhappy_departures);
    v.IntList("today_unhappy_departures", statistics.today_unhappy_departures);
    auto& money = world.finances;
    v.Float("income_today", money.income_today);
    v.Float("demolition_income_today", money.demolition_income_today);
    v.Float("fine_income_today", money.fine_income_today);
    v.Float("accommodation_income_today", money.accommodation_income_today);
    v.Float("attraction_income_today", money.attraction_income_today);
    v.Float("retail_income_today", money.retail_income_today);
    v.Float("total_fines", money.total_fines);
    v.Float("costs_today", money.costs_today);
    v.Float("construction_cost_today", money.construction_cost_today);
    v.Float("scenery_cost_today", money.scenery_cost_today);
    v.Float("wages_cost_today", money.wages_cost_today);
    v.Float("stock_cost_today", money.stock_cost_today);
    v.Float("average_profit", money.average_profit);
    v.Float("average_cost", money.average_cost);
    v.Float("average_income", money.average_income);
    v.FloatList("profit_history", money.profit_history);
    v.FloatList("income_history", money.income_history);
    v.FloatList("cost_history", money.cost_history);
    v.Int("buildings_constructed", statistics.buildings_constructed);
    v.Int("different_buildings_constructed", statistics.different_buildings_constructed);
    v.Int("bars_constructed", statistics.bars_constructed);
    v.Int("buildings_left_to_build", statistics.buildings_left_to_build);
    v.Float("average_attractiveness", statistics.average_attractiveness);
    v.Float("average_beauty", statistics.average_beauty);
    v.Float("average_safety", statistics.average_safety);
    v.Int("party_count", statistics.party_count);
    v.Int("romance_count", statistics.romance_count);
    v.Int("drunk_count", statistics.drunk_count);
    v.Int("guests_drowned", statistics.guests_drowned);
    v.Int("guests_eaten", statistics.guests_eaten);
    v.Int("unbuilt_after_startup", world.unbuilt_after_startup);
    v.Int("script_state", script_state);
}

// The writing visitor of the walk. It holds references only, so the context and the section writer
// must outlive it; in WriteWorld it lives just for one walk.
class WorldFieldWriter {
public:
    WorldFieldWriter(const world_save::WriteContext& context, save::SectionWriter& out)
        : context_(context), out_(out) {}

    void MapId(const std::string& map_id) {
        // The text ends at the first NUL, at its own size or at 256 bytes, whichever comes first.
        // For example, the 7 bytes "abc", NUL, "xyz" give "abc". Without a NUL, find returns npos,
        // the largest size_t, and the other two limits decide.
        const std::string_view bytes(map_id.data(), std::min(map_id.find('\0'), std::min<std::size_t>(map_id.size(), 256)));
        // A context without a converter falls back to Windows-1252. The reader has no such
        // fallback and fails on a present map id when its converter is not set.
        out_.Child("map_id") = context_.to_utf8 ? context_.to_utf8(bytes)
                                                : foundation::EngineTextToUtf8(bytes, foundation::CodePage::Windows1252);
    }
    void Float(std::string_view label, float value) { out_.WriteFloat(label, value); }
    void Int(std::string_view label, std::int32_t value) { out_.Child(label) = value; }
    // Unsigned values are stored as the signed number with the same bits, so 4294967295 is written
    // as -1. The reader's unsigned overload casts back and restores it.
    void Int(std::string_view label, std::uint32_t value) { out_.Child(label) = static_cast<std::int32_t>(value); }
    void Flag(std::string_view label, bool flag) { out_.WriteBool(label, flag ? 1 : 0); }
    template <std::size_t N>
    void IntList(std::string_view label, const std::array<std::int32_t, N>& values) {
        out_.WriteIntArray(label, values.data(), N);
    }
    template <std::size_t N>
    void FloatList(std::string_view label, const std::array<float, N>& values) {
        out_.WriteFloatArray(label, values.data(), N);
    }
    void Element(std::string_view label, std::int32_t value) {
        // Here the bits are stored as unsigned, the reverse of Int: a status of -1 is written as
        // 4294967295. The reader looks for the elements as one list under the label without the
        // brackets.
        out_.Child(std::string(label) + "[]") = static_cast<std::uint32_t>(value);
    }
    void AvailableBuildings(std::int32_t count, const std::array<std::int32_t, kAvailableBuildingLimit>& indices) {
        constexpr auto kLimit = static_cast<std::int32_t>(kAvailableBuildingLimit);
        // The count is checked before the loop because it bounds the indexing of a fixed array. A
        // count equal to the limit is still valid.
        if (count < 0 || count > kLimit) {
            out_.Fail("available_building_count: " + std::to_string(count) + " of " + std::to_string(kLimit));
            return;
        }
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        std::set<std::string, std::less<>> seen;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t index = indices[static_cast<std::size_t>(i)];
            // Buildings are saved by catalogue key instead of by index, and the reader maps each
            // key back through its own context. A missing lookup function gives an empty key,
            // which is reported just like an unknown index.
            std::string key = context_.building_key ? context_.building_key(index) : std::string();
            if (key.empty()) {
                out_.Fail("available_buildings[" + std::to_string(i) + "]: no catalog building " +
                          std::to_string(index));
            } else if (!seen.insert(key).second) {
                out_.Fail("available_buildings: building " + key + " listed twice");
            }
            // A key that was reported is still appended, so the positions in the list stay equal
            // to the positions in the array.
            keys.push_back(std::move(key));
        }
        out_.Child("available_buildings") = std::move(keys);
    }
    // The boats are never written.
    void Boats(const std::array<std::int32_t, 5>&, std::int32_t) {}

private:
    const world_save::WriteContext& context_;
    save::SectionWriter& out_;
};

// The reading visitor of the walk. It writes straight into the caller's record and keeps going
// after an error, so a failed read can leave the record partly filled. The section, context and
// error text are held by reference and must outlive it.
class WorldFieldReader {
public:
    WorldFieldReader(const nlohmann::json& section, const world_save::ReadContext& context, std::string& error)
        : section_(section), context_(context), error_(error) {}

    void MapId(std::string& map_id) {
        const nlohmann::json* value = Find("map_id");
        if (value == nullptr) {
            map_id.clear();
            return;
        }
        std::string text;
        // The order of the tests matters: get_ref needs a string value, and calling an empty
        // std::function would throw. On failure the map id keeps the value it had.
        if (!value->is_string() || !context_.to_engine_text ||
            !context_.to_engine_text(value->get_ref<const std::string&>(), text)) {
            Fail("map_id", "text outside the pack's code page");
            return;
        }
        if (text.size() > kMapIdLimit) {
            Fail("map_id", "text of " + std::to_string(text.size()) + " bytes");
            return;
        }
        map_id = std::move(text);
    }
    void Float(std::string_view label, float& target) { target = FloatOf(label, Find(label)); }
    void Int(std::string_view label, std::int32_t& target) { target = IntOf(label, Find(label)); }
    void Int(std::string_view label, std::uint32_t& target) {
        target = static_cast<std::uint32_t>(IntOf(label, Find(label)));
    }
    // Only the low byte decides: 1 and -1 read as true, while 0 and 256 read as false.
    void Flag(std::string_view label, bool& target) { target = (IntOf(label, Find(label)) & 0xff) != 0; }
    template <std::size_t N>
    void IntList(std::string_view label, std::array<std::int32_t, N>& target) {
        ReadList(label, std::span<std::int32_t>(target), [&](const nlohmann::json& v) { return IntOf(label, &v); });
    }
    template <std::size_t N>
    void FloatList(std::string_view label, std::array<float, N>& target) {
        ReadList(label, std::span<float>(target), [&](const nlohmann::json& v) { return FloatOf(label, &v); });
    }
    void Element(std::string_view label, std::int32_t& target) {
        // The count starts at 0 for a new label and rises with each call, so the third call for
        // objective_status reads element 2. It rises even when the list is missing or too short.
        // Elements beyond the last call are ignored.
        const std::size_t k = element_reads_[std::string(label)]++;
        const nlohmann::json* list = Find(label);
        if (list == nullptr) {
            target = 0;
        } else if (!list->is_array() || list->size() <= k) {
            Fail(label, "no element " + std::to_string(k));
            target = 0;
        } else {
            target = IntOf(label, &(*list)[k]);
        }
    }
    void AvailableBuildings(std::int32_t& count, std::array<std::int32_t, kAvailableBuildingLimit>& indices) {
        const nlohmann::json* list = Find("available_buildings");
        // A null is accepted here like a missing key and gives no buildings, with each slot
        // cleared.
        if (list == nullptr || list->is_null()) {
            count = 0;
            indices.fill(0);
            return;
        }
        if (!list->is_array()) {
            count = 0;
            Fail("available_buildings", "not a list");
            return;
        }
        // The size is capped before the cast so that it cannot overflow a signed 32-bit count.
        count = static_cast<std::int32_t>(std::min<std::size_t>(list->size(), std::numeric_limits<std::int32_t>::max()));
        if (list->size() > kAvailableBuildingLimit) {
            Fail("available_buildings",
                 std::to_string(list->size()) + " over " + std::to_string(kAvailableBuildingLimit));
            return;
        }
        // The loop covers the whole array, not just the list: with 3 keys, slots 0 to 2 take their
        // indices and the rest become 0, so no index from an earlier state of the record survives.
        for (std::size_t i = 0; i < kAvailableBuildingLimit; ++i) {
            if (i >= list->size()) {
                indices[i] = 0;
                continue;
            }
            const nlohmann::json& member = (*list)[i];
            // The index stays -1 for a member that is not a string or when the context has no
            // lookup, so these cases end in the same error as an unknown key.
            std::int32_t index = -1;
            if (member.is_string() && context_.building_index) {
                index = context_.building_index(member.get_ref<const std::string&>());
            }
            if (index < 0) {
                Fail("available_buildings", "building " + member.dump() + " not in the catalog");
                index = -1;
            }
            indices[i] = index;
        }
    }
    void Boats(std::array<std::int32_t, 5>& boats, std::int32_t& count) {
        // The section holds no boats, so a read clears them instead of leaving those of the
        // record's former state.
        boats.fill(0);
        count = 0;
    }

private:
    const nlohmann::json* Find(std::string_view label) const {
        const auto it = section_.find(label);
        return it == section_.end() ? nullptr : &*it;
    }
    void Fail(std::string_view label, const std::string& reason) {
        // Only the first failure is kept, since later ones must not hide it. The text reads like
        // "World.guests: not an integer".
        if (error_.empty()) {
            error_.append(kRecord).append(".").append(label).append(": ").append(reason);
        }
    }
    std::int32_t IntOf(std::string_view label, const nlohmann::json* value) {
        // A null pointer means the key is absent, which is not an error and gives 0. A value that
        // is present but not an integer also gives 0, but makes the read fail.
        if (value == nullptr) {
            return 0;
        }
        if (const std::optional<std::int32_t> number = save::IntegerLow32(*value)) {
            return *number;
        }
        Fail(label, "not an integer");
        return 0;
    }
    float FloatOf(std::string_view label, const nlohmann::json* value) {
        if (value == nullptr) {
            return 0.0f;
        }
        if (const std::optional<float> number = save::FloatFromJson(*value)) {
            return *number;
        }
        Fail(label, "not a float");
        return 0.0f;
    }
    template <typename T, typename Read>
    void ReadList(std::string_view label, std::span<T> target, const Read& read) {
        const nlohmann::json* list = Find(label);
        if (list == nullptr) {
            std::fill(target.begin(), target.end(), T{});
            return;
        }
        // The length must match exactly; a short list is not padded. On a mismatch the target
        // keeps its old values and the read fails, whereas a missing list zeroes it. A bad element
        // is reported under the list's label without its position.
        if (!list->is_array() || list->size() != target.size()) {
            Fail(label, "not a list of " + std::to_string(target.size()));
            return;
        }
        for (std::size_t i = 0; i < target.size(); ++i) {
            target[i] = read((*list)[i]);
        }
    }

    const nlohmann::json& section_;
    const world_save::ReadContext& context_;
    std::string& error_;
    // Calls of Element so far, by label. The counts are never reset, so each pass over a section
    // needs a new reader.
    std::map<std::string, std::size_t, std::less<>> element_reads_;
};

}  // namespace

bool WriteWorld(const WorldRecord& world, std::int32_t script_state, const world_save::WriteContext& context,
                nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, &context, target, error, [&](save::SectionWriter& out) {
        WorldFieldWriter writer(context, out);
        WalkWorldFields(world, script_state, writer);
    });
}

bool ReadWorld(const nlohmann::json& section, const world_save::ReadContext& context, WorldRecord& world,
               std::uint32_t& script_state, std::string& error) {
    error.clear();
    // A section of another kind is refused before any field is touched, so world and script_state
    // keep their values in this case.
    if (!section.is_object()) {
        error = "World: not an object";
        return false;
    }
    WorldFieldReader reader(section, context, error);
    WalkWorldFields(world, script_state, reader);
    return error.empty();
}

void WritePlayerSection(const Player& player, nlohmann::ordered_json& target) {
    target = nlohmann::ordered_json::object();
    // The name is cut at its first NUL before the conversion to UTF-8.
    target["name"] = foundation::WideToUtf8(save::WideUntilNul(player.name));
    save::FloatToJson(target["cash"], player.cash);
}

bool ReadPlayerSection(const nlohmann::json& section, Player& player, std::string& error) {
    error.clear();
    save::RecordReader reader("Player", section, error);
    std::u16string name = foundation::Utf8ToWide(reader.ReadText("name"));
    // The minimum makes resize only shorten: a name of 70 UTF-16 units is cut to 64 without an
    // error, and one of 10 stays as it is. The cut at the first NUL follows.
    name.resize(std::min(name.size(), kPlayerNameUnits));
    player.name = save::WideUntilNul(name);
    player.cash = reader.ReadFloat("cash", reader.Find("cash"));
    return error.empty();
}

}  // namespace tdm::world
