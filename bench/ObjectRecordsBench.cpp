// The state records of object entries, beside nlohmann::json on the same
// entries (target: ours within 3x of the reference). Movers: 2,000 movers,
// each with its "moving" record and a route of 20 steps, then "base" and
// "sprite". Buildings: 500 bars with three queued guests and two thoughts,
// each with its "building", "static", "base" and "sprite" records, read
// back through callbacks that rebuild the queue and thoughts as the live
// load does. Each set is written into entries beside ordered_json's dump of
// those entries, and read back into fresh objects beside json's parse of
// their text. Persons: 1,500 guests (one in ten with a board) and 300 staff
// members of the eight classes in the staff's headless world, each with its
// "guest" or kind and "staff" records, "moving", "base" and "sprite". Every
// iteration times both, so each benchmark reports our time, the
// reference's from the same run, their ratio and the target.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/BuildingTransferRecords.h"
#include "building/fakes/SceneryTestWorld.h"
#include "guest/Guest.h"
#include "object/MoverRecord.h"
#include "object/ObjectEntries.h"
#include "object/ObjectRecordTable.h"
#include "object/Route.h"
#include "object/SavedObjectsHarness.h"
#include "object/TileFlags.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"

namespace {

using namespace tdm::object;
using nlohmann::json;
using nlohmann::ordered_json;

// Used for the reported counter and for choosing the label in Beside. The label texts spell out
// the 3 themselves, so a new value has to be entered there too.
constexpr double kTargetRatio = 3.0;

// Runs `ours` and `reference` once per iteration, each timed on its own,
// then `settle` untimed (it frees what `ours` made, as the reference's
// output is freed outside its time too); reports both in milliseconds,
// ours / reference and the target.
template <typename Ours, typename Reference, typename Settle>
void Beside(benchmark::State& state, int items, Ours&& ours, Reference&& reference, Settle&& settle) {
    using Clock = std::chrono::steady_clock;
    // Sums over all iterations, divided by the iteration count only at the end. If 100 iterations
    // take 0.5 s for ours and 0.2 s for the reference, the report shows 5 ms, 2 ms and a ratio of
    // 2.5, which is within the target.
    double ours_seconds = 0.0;
    double reference_seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // `ours` returns false only after it has called SkipWithError. Leaving here then reports
        // that error with no counters, and neither `reference` nor `settle` runs for that pass.
        if (!ours()) {
            return;
        }
        const Clock::time_point middle = Clock::now();
        reference();
        const Clock::time_point end = Clock::now();
        ours_seconds += std::chrono::duration<double>(middle - start).count();
        reference_seconds += std::chrono::duration<double>(end - middle).count();
        // Keeps the clean-up out of the library's own time as well. That time therefore covers
        // ours and the reference together, while the counters below hold them apart.
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * ours_seconds / iterations;
    state.counters["reference_ms"] = 1000.0 * reference_seconds / iterations;
    state.counters["ratio"] = reference_seconds > 0.0 ? ours_seconds / reference_seconds : 0.0;
    state.counters["target_ratio"] = kTargetRatio;
    // Compares by multiplying rather than through the ratio counter, which is set to 0 when the
    // reference took no measurable time and would then look like a pass.
    state.SetLabel(ours_seconds <= kTargetRatio * reference_seconds ? "within 3x of the reference"
                                                                     : "outside 3x of the reference");
    state.SetItemsProcessed(state.iterations() * items);
}

constexpr int kMovers = 2000;
constexpr std::uint8_t kMoverClass = 3;

// The cast is unchecked. It holds because this row is installed for kMoverClass, and the objects
// this fixture gives that type are FakeMovers.
void WriteMover(const Base& object, ObjectStateWriter& writer) {
    WriteMovingAndBase(static_cast<const Mover&>(object), writer);
}
void ReadMover(Base& object, ObjectStateReader& reader) { ReadMovingAndBase(static_cast<Mover&>(object), reader); }

// Names repeat after 40 movers, while the id is the index itself. Calling this twice with the same
// i gives a source mover and a blank one with equal name, type and id.
std::unique_ptr<fakes::FakeMover> MakeMover(int i) {
    auto mover = std::make_unique<fakes::FakeMover>(("walker_" + std::to_string(i % 40)).c_str());
    mover->type = kMoverClass;
    mover->id = i;
    return mover;
}

// Holds one set of movers in several forms: live objects, the entries written from them, the text
// of those entries, and that text parsed again. Both mover benchmarks share it, so the write and
// read figures are about the same data.
struct MoverFixture {
    MoverFixture() {
        // The class row has to be in place before Write() runs further down, since it names the
        // functions that write and read a mover's records.
        SetObjectRecordRow(kMoverClass, {&WriteMover, &ReadMover, nullptr});
        for (int i = 0; i < kMovers; ++i) {
            auto mover = MakeMover(i);
            mover->SetPositionXYZ(i * 1.25f, i * 0.5f + 0.1f, 0.0f);
            mover->position = {i * 1.25f, i * 0.5f};
            mover->velocity = {0.5f, -0.25f * (i % 7)};
            mover->destination = {100.0f + i, 50.0f, 0.0f};
            // Every third mover has no target object (-1) and the others name the next id: mover 3
            // gets -1, mover 4 gets 5.
            mover->destination_object = i % 3 == 0 ? -1 : i + 1;
            mover->building_traversal = static_cast<std::uint8_t>(i % 2);
            auto route = std::make_shared<path::Route>();
            route->time_stamp = i * 0.01f;
            route->ref_count = 1;
            // Integer division makes the row rise on every second step only. For i = 105 the route
            // runs from (5, 40) to (24, 49).
            for (std::uint32_t s = 0; s < 20; ++s) {
                route->steps.push_back({static_cast<std::uint32_t>(i % 100) + s, 40 + s / 2});
            }
            // Start and stop are copied from the steps, so they must be set after the loop has
            // filled them and before the route is moved into the holder.
            route->start = route->steps.front();
            route->stop = route->steps.back();
            route->type = i % 5;
            mover->path = RouteHolder::OnRoute(std::move(route), i % 2 == 1);
            mover->sprite = pool.Make("sprite_" + std::to_string(i % 30));
            movers.push_back(std::move(mover));
            // Kept in step with `movers`: fresh[i] has the id of entry i, which is the pairing the
            // read benchmark relies on.
            fresh.push_back(MakeMover(i));
            fresh.back()->sprite = pool.Make("fresh");
        }
        // The order matters: the text is dumped from the written entries and `parsed` comes from
        // that text, so our reader and the reference parser work from the same content.
        list = Write();
        text = list.dump();
        parsed = json::parse(text);
    }
    ~MoverFixture() {
        for (auto* group : {&movers, &fresh}) {
            for (auto& mover : *group) {
                mover->sprite = nullptr;  // the pool owns the instances
            }
        }
        // Takes the row out again, so the class no longer refers to the writer and reader above
        // once the fixture is gone.
        SetObjectRecordRow(kMoverClass, {});
    }

    // Used once to build `list` and then as the timed work of the write benchmark, so anything
    // added here counts towards our time.
    ordered_json Write() const {
        ordered_json out = ordered_json::array();
        // get_ref reaches the array inside the json value. Reserving up front avoids moving the
        // entries already written each time the array would have to grow.
        out.get_ref<ordered_json::array_t&>().reserve(movers.size());
        std::string error;
        for (const auto& mover : movers) {
            ordered_json entry;
            if (!WriteObject(*mover, write_context, entry, error)) {
                // There is no benchmark state to report to at this point, and a list with an entry
                // left out would break the index pairing, so a failed write ends the process.
                std::abort();
            }
            out.push_back(std::move(entry));
        }
        return out;
    }

    // Declared before the mover lists and therefore destroyed after them, so the sprite instances
    // outlive the movers that point to them.
    test::SpritePool pool;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<fakes::FakeMover>> movers;
    // Targets of the read benchmark. They are kept between iterations, so from the second pass on
    // each read lands on a mover that already holds the values of the pass before.
    std::vector<std::unique_ptr<fakes::FakeMover>> fresh;
    tdm::world_save::WriteContext write_context = test::MakeWriteContext();
    tdm::world_save::ReadContext read_context = test::MakeReadContext();
    ordered_json list;
    std::string text;
    // A plain json, which orders object members by key, whereas `list` is an ordered_json and
    // keeps them in the order they were written.
    json parsed;
};

// The function-local static builds the fixture on the first call, outside any timed loop, and
// keeps it until the program exits. Repeated calls by the library reuse it.
MoverFixture& Movers() {
    static MoverFixture fixture;
    return fixture;
}

// Our record writing of a fixture's objects beside ordered_json's dump of the
// entries it holds.
template <typename Fixture>
void WriteBesideDump(benchmark::State& state, Fixture& f, int items) {
    // These two outlive the timed lambdas on purpose of the measurement: the results are handed to
    // them, and `settle` empties both, so neither side pays for freeing its output.
    ordered_json written;
    std::string dumped;
    Beside(
        state, items,
        [&] {
            // `written` is empty here because `settle` cleared it after the previous pass.
            // Otherwise this assignment would free the old list within our time.
            written = f.Write();
            benchmark::DoNotOptimize(written);
            return true;
        },
        [&] {
            std::string text = f.list.dump();
            benchmark::DoNotOptimize(text);
            dumped = std::move(text);
        },
        [&] {
            written = ordered_json();
            dumped = std::string();
        });
}

void BM_WriteMoverRecords(benchmark::State& state) { WriteBesideDump(state, Movers(), kMovers); }
BENCHMARK(BM_WriteMoverRecords)->Unit(benchmark::kMillisecond);

// Our record reading into fresh movers beside json's parse of the entries' text.
void BM_ReadMoverRecords(benchmark::State& state) {
    MoverFixture& f = Movers();
    tdm::world_save::ObjectLoadCallbacks callbacks = test::MakeCallbacks(f.pool, f.log);
    // Replaces the position callback with one that only marks the object as used, so placing the
    // mover in a world is no part of the reading time.
    callbacks.set_position = [](Base& object, std::uint32_t, std::uint32_t, std::uint32_t) {
        benchmark::DoNotOptimize(&object);
    };
    std::string error;
    json parsed;
    Beside(
        state, kMovers,
        [&] {
            for (int i = 0; i < kMovers; ++i) {
                // Entry i goes into fresh[i]. The first failure puts its text into the benchmark's
                // report and stops the whole run, since timing a partly read set would mean
                // nothing.
                if (!ReadObject(f.parsed[static_cast<std::size_t>(i)], f.read_context, callbacks, *f.fresh[i], error)) {
                    state.SkipWithError(error.c_str());
                    return false;
                }
            }
            return true;
        },
        [&] {
            json document = json::parse(f.text);
            benchmark::DoNotOptimize(document);
            // Moved out so that the parsed tree is freed in `settle` and not at the end of this
            // timed lambda.
            parsed = std::move(document);
        },
        [&] { parsed = json(); });
}
BENCHMARK(BM_ReadMoverRecords)->Unit(benchmark::kMillisecond);

constexpr int kBuildings = 500;

// The bars' counterpart of MoverFixture. Its world, with the scenery and building catalog, is
// constructed in the initialiser list, before any bar is made.
struct BuildingFixture {
    BuildingFixture() : world(tdm::building::fakes::MakeSceneryAndBuildingCatalog()) {
        // Room for exactly the three guests queued below. It is set before any bar creates its
        // queue.
        world.params->buildings[tdm::building::fakes::kBar].max_queue = 3;
        for (int i = 0; i < kBuildings; ++i) {
            buildings.push_back(Make(i));
            tdm::building::Building& bar = *buildings.back();
            // A layout of 100 bars a row, 64 units apart. Bar 250 stands at (3200, 128).
            const float x = 64.0f * static_cast<float>(i % 100);
            const float y = 64.0f * static_cast<float>(i / 100);
            bar.SetServePoint({x, y, 0.0f});
            bar.queue_direction = {16.0f, 16.0f, 0.0f};
            // Comes after the serve point and direction are set and before the first Enqueue,
            // which goes through bar.queue.
            bar.CreateQueue();
            for (std::int32_t g = 0; g < 3; ++g) {
                // Gives each bar its own three guest ids, so no id waits in two queues: bar 2
                // holds 1006, 1007 and 1008. These are bare numbers, and no guest objects are made
                // for them.
                bar.queue->Enqueue(1000 + i * 3 + g, g, true);
            }
            bar.AddThought(u"cold beer", 1000 + i);
            bar.AddThought(u"too dear", 1001 + i);
            bar.beer = 0;
            bar.staff = {5, 0, 7};
            bar.male_staff = 2;
            bar.profit_history[0] = static_cast<float>(i);
            // The blank twin gets no queue, thoughts or staff here. Those come from the entry when
            // the read benchmark fills it.
            fresh.push_back(Make(i));
        }
        list = Write();
        text = list.dump();
        parsed = json::parse(text);
    }

    // Makes a bar straight from the class factory, without a manager, which is why type and id are
    // filled in by hand.
    std::unique_ptr<tdm::building::Building> Make(int i) {
        std::unique_ptr<Base> object = GetObjectFactory(kBuildingClass)("bar");
        // Ownership passes from the Base pointer to a Building pointer. release() gives the object
        // up in the same expression that wraps it again, so it has one owner throughout. The cast
        // is unchecked and needs the factory of kBuildingClass to make Buildings.
        auto building = std::unique_ptr<tdm::building::Building>(static_cast<tdm::building::Building*>(object.release()));
        building->type = kBuildingClass;
        building->id = i;
        return building;
    }

    ordered_json Write() const {
        ordered_json out = ordered_json::array();
        out.get_ref<ordered_json::array_t&>().reserve(buildings.size());
        std::string error;
        for (const auto& building : buildings) {
            ordered_json entry;
            if (!WriteObject(*building, write_context, entry, error)) {
                std::abort();
            }
            out.push_back(std::move(entry));
        }
        return out;
    }

    // First member, so it is built before the bars and destroyed after them.
    tdm::building::fakes::SceneryTestWorld world;
    std::vector<std::unique_ptr<tdm::building::Building>> buildings;
    std::vector<std::unique_ptr<tdm::building::Building>> fresh;
    tdm::world_save::WriteContext write_context = test::MakeWriteContext();
    tdm::world_save::ReadContext read_context = test::MakeReadContext();
    test::SpritePool pool;
    std::vector<std::string> log;
    ordered_json list;
    std::string text;
    json parsed;
};

BuildingFixture& Buildings() {
    static BuildingFixture fixture;
    return fixture;
}

// The same measurement as WriteBesideDump, with the number of bars as the item count: writing into
// entries against dumping the finished entries.
void BM_WriteBuildingRecords(benchmark::State& state) {
    BuildingFixture& f = Buildings();
    ordered_json written;
    std::string dumped;
    Beside(
        state, kBuildings,
        [&] {
            written = f.Write();
            benchmark::DoNotOptimize(written);
            return true;
        },
        [&] {
            std::string text = f.list.dump();
            benchmark::DoNotOptimize(text);
            dumped = std::move(text);
        },
        [&] {
            written = ordered_json();
            dumped = std::string();
        });
}
BENCHMARK(BM_WriteBuildingRecords)->Unit(benchmark::kMillisecond);

void BM_ReadBuildingRecords(benchmark::State& state) {
    BuildingFixture& f = Buildings();
    tdm::world_save::ObjectLoadCallbacks callbacks = test::MakeCallbacks(f.pool, f.log);
    callbacks.set_position = [](Base& object, std::uint32_t, std::uint32_t, std::uint32_t) {
        benchmark::DoNotOptimize(&object);
    };
    std::string error;
    // Rebuilds the queue on the bar, so that work counts as part of our reading time. The callback
    // returns nothing, so a refused queue aborts here instead of reaching SkipWithError.
    callbacks.restore_building_queue = [&error](tdm::building::Building& b,
                                                const tdm::world_save::BuildingQueueJson& queue) {
        if (!b.RestoreQueue(queue, error)) {
            std::abort();
        }
    };
    // Restoring thoughts reports no failure, so there is nothing to check. Like the queue, it is
    // included in our time.
    callbacks.restore_building_thoughts = [](tdm::building::Building& b,
                                             const std::vector<tdm::world_save::BuildingThoughtJson>& thoughts) {
        b.RestoreThoughts(thoughts);
    };
    json parsed;
    Beside(
        state, kBuildings,
        [&] {
            for (int i = 0; i < kBuildings; ++i) {
                if (!ReadObject(f.parsed[static_cast<std::size_t>(i)], f.read_context, callbacks, *f.fresh[i],
                                error)) {
                    state.SkipWithError(error.c_str());
                    return false;
                }
            }
            return true;
        },
        [&] {
            json document = json::parse(f.text);
            benchmark::DoNotOptimize(document);
            parsed = std::move(document);
        },
        [&] { parsed = json(); });
}
BENCHMARK(BM_ReadBuildingRecords)->Unit(benchmark::kMillisecond);

constexpr int kGuests = 1500;
constexpr int kStaff = 300;

// Guests and staff in one list of 1,800 persons, guests first. The guests come straight from the
// factory and are owned here, while the staff are hired through the world and only pointed to.
struct PersonFixture {
    PersonFixture() : world("s1") {
        tdm::guest::InstallGuestClass();
        // Class and kind key belong together, and the key has to be spelled as listed. Staff take
        // the rows in turn by i % 8, so 300 members make 37 full rounds plus one more for each of
        // the first four kinds.
        const struct {
            std::uint8_t class_id;
            const char* key;
        } kinds[] = {{tdm::staff::kServiceStaffClass, "barman"}, {tdm::staff::kSnootyStaffClass, "Waiter"},
                     {tdm::staff::kLifeguardClass, "lifeguard"},  {tdm::staff::kMechanicClass, "mechanic"},
                     {tdm::staff::kRepClass, "rep"},              {tdm::staff::kBuilderClass, "builder"},
                     {tdm::staff::kCleanerClass, "cleaner"},      {tdm::staff::kSecurityGuardClass, "security"}};
        for (int i = 0; i < kGuests; ++i) {
            // Outside the manager, whose guest slots the scenario shares.
            owned.push_back(GetObjectFactory(kGuestClass)("guest_00"));
            // This pointer stays good while `owned` grows, because growing moves the unique_ptrs
            // and not the guests they hold.
            Base* made = owned.back().get();
            made->SetType(kGuestClass);
            // Ids are given by hand, 100000 to 101499, as these guests never pass through the
            // manager.
            made->id = 100000 + i;
            made->sprite = world.sprites.NewInstance("guest_body");
            auto* guest = tdm::guest::AsGuest(made);
            guest->cash = 10.0f + static_cast<float>(i);
            guest->thoughts = {i % 50, -1, -1};
            guest->inventory = {i % 4, 0, 0, 0, 0};
            // Guests 0, 10, 20 and so on carry a board, 150 in all, so the set covers records with
            // and without an attached sprite.
            if (i % 10 == 0) {
                guest->attached = world.sprites.NewInstance("board");
            }
            persons.push_back(made);
        }
        for (int i = 0; i < kStaff; ++i) {
            const auto& kind = kinds[i % 8];
            tdm::staff::Staff* member = world.Hire(kind.class_id, kind.key, 10.0f * i, 20.0f, 0.0f);
            // A missing member would leave fewer persons than the item count kGuests + kStaff
            // claims, so a refused hire ends the process.
            if (member == nullptr) {
                std::abort();
            }
            member->wage = 100 + i;
            persons.push_back(member);
        }
        // Walks `persons` in order, so fresh[i] matches entry i in class, name and id.
        for (const Base* person : persons) {
            fresh.push_back(GetObjectFactory(person->type)(person->name));
            fresh.back()->type = person->type;
            fresh.back()->id = person->id;
            // The factory may already have given the object a sprite. Only those without one get
            // an instance from the pool.
            if (fresh.back()->sprite == nullptr) {
                fresh.back()->sprite = pool.Make("fresh");
            }
        }
        list = Write();
        text = list.dump();
        parsed = json::parse(text);
    }
    ~PersonFixture() {
        // The pool owns the sprites the fresh guests were given and made.
        for (auto& object : fresh) {
            // AsGuest gives null for staff, so their sprite pointers are left as they are.
            if (auto* guest = tdm::guest::AsGuest(object.get()); guest != nullptr) {
                guest->sprite = nullptr;
                guest->attached = nullptr;
            }
        }
        // Frees the objects now, while the pool and the world still exist.
        fresh.clear();
    }

    ordered_json Write() const {
        ordered_json out = ordered_json::array();
        out.get_ref<ordered_json::array_t&>().reserve(persons.size());
        std::string error;
        for (const Base* person : persons) {
            ordered_json entry;
            if (!WriteObject(*person, write_context, entry, error)) {
                std::abort();
            }
            out.push_back(std::move(entry));
        }
        return out;
    }

    tdm::staff::testing::StaffWorld world;
    std::vector<std::unique_ptr<Base>> owned;
    // Points to guests held by `owned` and to staff that are not owned here. It fixes the order
    // for the written entries and the fresh objects.
    std::vector<Base*> persons;
    test::SpritePool pool;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Base>> fresh;
    tdm::world_save::WriteContext write_context = test::MakeWriteContext();
    tdm::world_save::ReadContext read_context = test::MakeReadContext();
    ordered_json list;
    std::string text;
    json parsed;
};

PersonFixture& Persons() {
    static PersonFixture fixture;
    return fixture;
}

void BM_WritePersonRecords(benchmark::State& state) { WriteBesideDump(state, Persons(), kGuests + kStaff); }
BENCHMARK(BM_WritePersonRecords)->Unit(benchmark::kMillisecond);

void BM_ReadPersonRecords(benchmark::State& state) {
    PersonFixture& f = Persons();
    tdm::world_save::ObjectLoadCallbacks callbacks = test::MakeCallbacks(f.pool, f.log);
    callbacks.set_position = [](Base& object, std::uint32_t, std::uint32_t, std::uint32_t) {
        benchmark::DoNotOptimize(&object);
    };
    // Values that belong to a class rather than to one object are only marked as used, so this
    // callback changes nothing between passes.
    callbacks.set_class_value = [](std::string_view label, std::int32_t value) {
        benchmark::DoNotOptimize(label);
        benchmark::DoNotOptimize(value);
    };
    std::string error;
    json parsed;
    // Pool size before any read of this call. Each pass adds boards to the pool, and `settle` cuts
    // it back to this size, so the pool does not grow with the iteration count.
    const std::size_t kept = f.pool.instances.size();
    Beside(
        state, kGuests + kStaff,
        [&] {
            for (std::size_t i = 0; i < f.fresh.size(); ++i) {
                if (!ReadObject(f.parsed[i], f.read_context, callbacks, *f.fresh[i], error)) {
                    state.SkipWithError(error.c_str());
                    return false;
                }
            }
            return true;
        },
        [&] {
            json document = json::parse(f.text);
            benchmark::DoNotOptimize(document);
            parsed = std::move(document);
        },
        [&] {
            parsed = json();
            f.pool.instances.resize(kept);  // the boards the reads made
            for (auto& object : f.fresh) {
                if (auto* guest = tdm::guest::AsGuest(object.get()); guest != nullptr) {
                    // The attached boards have just been dropped from the pool, so the pointers to
                    // them must go before the next read or the destructor can meet them.
                    guest->attached = nullptr;
                }
            }
        });
}
BENCHMARK(BM_ReadPersonRecords)->Unit(benchmark::kMillisecond);

}  // namespace
