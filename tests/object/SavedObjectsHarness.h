// What the tests and the benchmark of object entries share: an object class
// with an attached sprite slot and a creation name, a record row for every
// class id that writes and reads it (a "probe" record with a number, an
// enumerated field and the attached sprite, the class counters of the staff
// classes, then "base" and "sprite"), a pool of fake sprite instances behind
// the new-sprite callback, and the contexts of a small pack (states 0
// STATE_IDLE, 1 STATE_WALK, 7 STATE_SIT; buildings bar and cafe, beer lager,
// event show; Windows-1252).
#pragma once

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "context/GameContext.h"
#include "fakes/FakeObject.h"
#include "fakes/FakeSprites.h"
#include "foundation/TextConversion.h"
#include "object/Manager.h"
#include "object/ObjectLoadCallbacks.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectRecords.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "save/SaveContexts.h"
#ifdef TDM_GOLDEN_DIR
#include "support/TestSupport.h"
#endif

namespace tdm::object::test {

struct SavedThing : fakes::FakeObject {
    explicit SavedThing(const char* name) : FakeObject(name) {}
    SpriteInstance* attached = nullptr;
    char created[32] = {};
    std::int32_t probe = 0;
};

// The class counters each staff class carries in its probe record.
inline std::vector<std::string_view> CounterLabels(std::uint8_t class_id) {
    switch (class_id) {
    case 8: return {"mechanic.class_count"};
    case 9: return {"rep.class_count"};
    case 10: return {"builder.class_count", "builder.whistling"};
    case 11: return {"cleaner.class_count"};
    case 12: return {"security.class_count"};
    default: return {};
    }
}

inline void WriteProbe(const Base& object, ObjectStateWriter& writer) {
    const auto& thing = static_cast<const SavedThing&>(object);
    writer.WriteInt("probe.value", thing.probe);
    WriteAttachedSprite("probe.attached", thing.attached, writer);
    for (std::string_view label : CounterLabels(object.type)) {
        WriteClassCount(label, writer);
    }
    WriteBase(object, writer);
}

inline void ReadProbe(Base& object, ObjectStateReader& reader) {
    auto& thing = static_cast<SavedThing&>(object);
    thing.probe = reader.ReadInt("probe.value");
    ReadAttachedSprite("probe.attached", thing.attached, thing.attached == nullptr, reader);
    for (std::string_view label : CounterLabels(object.type)) {
        ReadClassCount(label, reader);
    }
    ReadBase(object, reader);
}

inline const char* CreatedName(const Base& object) { return static_cast<const SavedThing&>(object).created; }

// Installs the probe row for every class id (a creation name for scenery).
inline void InstallProbeRows() {
    for (std::uint8_t id = 1; id <= kMaxClassId; ++id) {
        SetObjectRecordRow(id, {&WriteProbe, &ReadProbe, id == kSceneryClass ? &CreatedName : nullptr});
    }
}

inline void ClearRows() {
    for (std::uint8_t id = 1; id <= kMaxClassId; ++id) {
        SetObjectRecordRow(id, {});
    }
}

// Fake instances by sprite name; "missing" is a sprite the bank lacks.
struct SpritePool {
    std::vector<std::unique_ptr<fakes::FakeSpriteInstance>> instances;

    fakes::FakeSpriteInstance* Make(std::string_view name) {
        if (name == "missing") {
            return nullptr;
        }
        auto instance = std::make_unique<fakes::FakeSpriteInstance>();
        instance->name = std::string(name);
        instances.push_back(std::move(instance));
        return instances.back().get();
    }
};

inline world_save::WriteContext MakeWriteContext() {
    world_save::WriteContext context;
    context.object_states = {{0, "STATE_IDLE"}, {1, "STATE_WALK"}, {7, "STATE_SIT"}};
    context.to_utf8 = [](std::string_view text) {
        return foundation::EngineTextToUtf8(text, foundation::CodePage::Windows1252);
    };
    const auto keys = [](std::vector<std::string> list) {
        return [list](std::int32_t index) {
            return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : std::string();
        };
    };
    context.building_key = keys({"bar", "cafe"});
    context.beer_key = keys({"lager"});
    context.event_key = keys({"show"});
    return context;
}

inline world_save::ReadContext MakeReadContext() {
    world_save::ReadContext context;
    context.object_states = {{0, "STATE_IDLE"}, {1, "STATE_WALK"}, {7, "STATE_SIT"}};
    context.to_engine_text = [](std::string_view utf8, std::string& out) {
        return foundation::WideToCodePage(foundation::CodePage::Windows1252, foundation::Utf8ToWide(utf8), out);
    };
    const auto index = [](std::map<std::string, std::int32_t, std::less<>> table) {
        return [table](std::string_view key) {
            const auto it = table.find(key);
            return it != table.end() ? it->second : -1;
        };
    };
    context.building_index = index({{"bar", 0}, {"cafe", 1}});
    context.beer_index = index({{"lager", 0}});
    context.event_index = index({{"show", 0}});
    return context;
}

// Callbacks that place the object without a grid, make fake sprites from the
// pool, store class counters in the game context and note every call in `log`.
inline world_save::ObjectLoadCallbacks MakeCallbacks(SpritePool& pool, std::vector<std::string>& log) {
    world_save::ObjectLoadCallbacks callbacks;
    callbacks.set_position = [&log](Base& object, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        float f[3];
        const std::uint32_t bits[3] = {x, y, z};
        std::memcpy(f, bits, sizeof f);
        object.SetPositionXYZ(f[0], f[1], f[2]);
        log.push_back("position");
    };
    callbacks.new_sprite = [&pool, &log](std::string_view name) -> SpriteInstance* {
        log.push_back("sprite " + std::string(name));
        return pool.Make(name);
    };
    callbacks.circuit_point_count = [](std::int32_t) { return 0u; };
    callbacks.circuit_points = [](std::int32_t) -> const world::CircuitPoint* { return nullptr; };
    callbacks.select_scenery_behaviour = [](building::Scenery&) {};
    callbacks.register_footprint = [](building::Scenery&) {};
    callbacks.set_class_value = [&log](std::string_view label, std::int32_t value) {
        ClassCounter(game::GameContext::Get(), label) = value;
        log.push_back(std::string(label) + " " + std::to_string(value));
    };
    callbacks.area = [](std::int32_t) -> const GridArea* { return nullptr; };
    callbacks.restore_building_events = [](building::Building&, const world_save::BuildingEventsJson&) {};
    callbacks.restore_building_queue = [](building::Building&, const world_save::BuildingQueueJson&) {};
    callbacks.restore_building_thoughts = [](building::Building&,
                                             const std::vector<world_save::BuildingThoughtJson>&) {};
    return callbacks;
}

#ifdef TDM_GOLDEN_DIR
// Compares the text with tests/golden/save/<name>; TDM_UPDATE_GOLDEN=1
// rewrites the file instead.
inline void ExpectGolden(const std::string& name, const std::string& text) {
    const std::string path = std::string(TDM_GOLDEN_DIR) + "/save/" + name;
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        tdm::test::WriteFileBytes(path, text);
    }
    EXPECT_EQ(text, tdm::test::ReadFileBytes(path)) << name;
}
#endif

}  // namespace tdm::object::test
