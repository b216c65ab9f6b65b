// Object entries of a save document: 2,000 objects written into entries
// beside nlohmann::ordered_json's dump of the same entries (target: within
// 3x), and the entries read back into objects beside nlohmann::json's parse
// of their text (target: within 1x). Each object carries the base and sprite
// records, a small class record and, for every third, an attached sprite.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "object/ObjectEntries.h"
#include "object/SavedObjectsHarness.h"

namespace {

using namespace tdm::object;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr int kObjects = 2000;

// All four benchmarks share one instance. The order of the constructor body matters: Write() needs
// every object filled in, and text and parsed each derive from the step before, so the dump, the
// parse and the read all work on the same 2,000 entries.
struct Fixture {
    Fixture() {
        test::InstallProbeRows();
        for (int i = 0; i < kObjects; ++i) {
            // The first 300 objects get class 2, the next 1,200 class 3, and the last 500 spread
            // over classes 4 to 20: object 1500 gets 4 + 1500 % 17 = 8.
            const std::uint8_t class_id = i < 300 ? 2 : i < 1500 ? 3 : static_cast<std::uint8_t>(4 + i % 17);
            auto thing = std::make_unique<test::SavedThing>(("thing_" + std::to_string(i % 50)).c_str());
            thing->type = class_id;
            thing->id = i;
            thing->SetPositionXYZ(i * 1.25f, i * 0.5f + 0.1f, 0.0f);
            thing->state = static_cast<std::uint32_t>(i % 8);
            // The minus binds before the remainder, so offsets run from 0 down to -6; i = 10 gives
            // -3.
            thing->draw_offset_x = -i % 7;
            thing->sprite = pool.Make("sprite_" + std::to_string(i % 30));
            thing->sprite->SetAnimationState({i * 0.01f, i % 4, 18, i % 5, i % 9, i % 4, 0, 0, 1, 0});
            if (i % 3 == 0) {
                thing->attached = pool.Make("board");
            }
            things.push_back(std::move(thing));
        }
        list = Write();
        text = list.dump();
        parsed = json::parse(text);
        for (int i = 0; i < kObjects; ++i) {
            auto fresh = std::make_unique<test::SavedThing>("fresh");
            fresh->type = things[i]->type;
            fresh->id = i;
            fresh_things.push_back(std::move(fresh));
        }
    }
    // Sprite pointers are dropped here, in the body, because the object vectors and then the pool
    // are destroyed only after it ends.
    ~Fixture() {
        for (auto* group : {&things, &fresh_things}) {
            for (auto& thing : *group) {
                thing->sprite = nullptr;
            }
        }
        test::ClearRows();
    }

    // Appends entries in the order of things, so index i means the same object in list, parsed and
    // fresh_things. A failed write aborts the process, so no benchmark can time a short list.
    ordered_json Write() const {
        ordered_json out = ordered_json::array();
        std::string error;
        for (const auto& thing : things) {
            ordered_json entry;
            if (!WriteObject(*thing, write_context, entry, error)) {
                std::abort();
            }
            out.push_back(std::move(entry));
        }
        return out;
    }

    // Declared ahead of the object vectors, so it is destroyed after them; their sprites and
    // attachments come from it.
    test::SpritePool pool;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<test::SavedThing>> things;
    std::vector<std::unique_ptr<test::SavedThing>> fresh_things;
    tdm::world_save::WriteContext write_context = test::MakeWriteContext();
    tdm::world_save::ReadContext read_context = test::MakeReadContext();
    ordered_json list;
    std::string text;
    json parsed;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_WriteObjectEntries(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.Write());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WriteObjectEntries)->Unit(benchmark::kMillisecond);

void BM_Reference_OrderedJsonDump(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.list.dump());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Reference_OrderedJsonDump)->Unit(benchmark::kMillisecond);

void BM_ReadObjectEntries(benchmark::State& state) {
    Fixture& f = Shared();
    tdm::world_save::ObjectLoadCallbacks callbacks = test::MakeCallbacks(f.pool, f.log);
    // These two handlers are replaced with near-empty ones, so the timing leaves out whatever work
    // a real handler would do.
    callbacks.set_class_value = [](std::string_view, std::int32_t) {};
    callbacks.set_position = [](Base& object, std::uint32_t, std::uint32_t, std::uint32_t) {
        benchmark::DoNotOptimize(&object);
    };
    std::string error;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            if (!ReadObject(f.parsed[static_cast<std::size_t>(i)], f.read_context, callbacks, *f.fresh_things[i],
                            error)) {
                // Returns because a break would leave only the inner loop, and the timed loop must
                // not go on after SkipWithError.
                state.SkipWithError(error.c_str());
                return;
            }
        }
        // The callbacks were handed this log; emptying it after each pass keeps it from growing
        // with the iteration count.
        f.log.clear();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ReadObjectEntries)->Unit(benchmark::kMillisecond);

void BM_Reference_JsonParse(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(json::parse(f.text));
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Reference_JsonParse)->Unit(benchmark::kMillisecond);

}  // namespace
