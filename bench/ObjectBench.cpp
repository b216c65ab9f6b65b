// The object core's hot paths: FindById on full object lists, one world step
// of 1,500 moving movers, and the nearest free sea tile on an all-sea island
// (target: under 0.2 ms).
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/Mover.h"
#include "object/WorldServices.h"

namespace {

using namespace tdm::object;

// A world clock that ticks at 30 frames per second.
class BenchWorld : public WorldServices {
public:
    float GameTime() const override { return time; }
    float DeltaTime() const override { return 1.0f / 30.0f; }
    float DayTime() const override { return 12.0f; }
    bool Paused() const override { return false; }
    bool StartingUp() const override { return false; }
    bool ReceiveMessage(const Message&, const void*) override { return true; }
    // Simulated seconds. Only the mover benchmark advances it, by one DeltaTime after each step,
    // so the lookup benchmark runs at time 0.
    float time = 0.0f;
};

// Every state hook answers true and does nothing else, so no state change is refused here and no
// state code of its own adds to the step's time.
struct BenchMover : Mover {
    using Mover::Mover;
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
};

struct BenchObject : Base {
    using Base::Base;
};

// The world's parts for one benchmark, removed again after it.
struct BenchSetup {
    BenchSetup() {
        for (std::uint8_t id = 1; id <= kMaxClassId; ++id) {
            // The unary plus turns each captureless lambda into a plain function pointer, which
            // gives both arms one type. Id 3 must make a BenchMover because the mover benchmark
            // casts what Create(…, 3) returns to Mover*.
            SetObjectFactory(id, id == 3 ? +[](const char* n) -> std::unique_ptr<Base> { return std::make_unique<BenchMover>(n); }
                                         : +[](const char* n) -> std::unique_ptr<Base> { return std::make_unique<BenchObject>(n); });
        }
        grid = std::make_unique<Grid>(128, 128, 64);
        tdm::game::SetGrid(grid.get());
        SetWorldServices(&world);
        handler = MessageHandler::Construct();
        manager = Manager::Construct();
    }
    // The manager goes first and the handler second, the reverse of their construction. The two
    // global pointers are cleared last, before the members they point to (world and grid) are
    // destroyed.
    ~BenchSetup() {
        Manager::Destruct(std::move(manager));
        MessageHandler::Destruct(std::move(handler));
        SetWorldServices(nullptr);
        tdm::game::SetGrid(nullptr);
    }
    BenchWorld world;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<MessageHandler> handler;
    std::unique_ptr<Manager> manager;
};

void BM_FindByIdOnFullLists(benchmark::State& state) {
    BenchSetup setup;
    for (std::size_t i = 0; i < kBuildingLimit; ++i) {
        setup.manager->Create("b", 2);
    }
    for (std::size_t i = 0; i < kGuestLimit; ++i) {
        setup.manager->Create("g", 3);
    }
    for (std::size_t i = 0; i < kOtherLimit; ++i) {
        setup.manager->Create("o", 1);
    }
    // Taken after all three lists are filled, so the remainder below keeps each looked-up id
    // between 0 and last - 1. With last at 3000 the ids would run 0, 7919 % 3000 = 1919, 9838 %
    // 3000 = 838. As 7919 is prime, the walk reaches every id unless last is a multiple of it.
    const auto last = static_cast<std::int32_t>(setup.manager->next_id());
    std::int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.manager->FindById(id));
        id = (id + 7919) % last;  // spread over the three lists
    }
}
BENCHMARK(BM_FindByIdOnFullLists);

void BM_StepOf1500Movers(benchmark::State& state) {
    BenchSetup setup;
    // The benchmark library may call this function several times while it settles on an iteration
    // count, so the seed and the whole setup are renewed on each call.
    tdm::foundation::GameSrand(1);
    std::vector<Mover*> movers;
    for (int i = 0; i < 1500; ++i) {
        auto* mover = static_cast<Mover*>(setup.manager->Create("guest", 3));
        mover->SetType(3);
        // Sixty movers a row, 25 rows, each heading for the mirrored spot. Mover 61 is in column 1
        // of row 1: it starts at (160, 400) and walks to (3940, 7700).
        mover->Teleport(static_cast<float>(100 + (i % 60) * 60), static_cast<float>(100 + (i / 60) * 300), 0);
        mover->behaviour = 1 + i % 3;  // seek, arrive and wander
        mover->destination = {static_cast<float>(4000 - (i % 60) * 60), static_cast<float>(8000 - (i / 60) * 300), 0};
        mover->moving = true;
        movers.push_back(mover);
    }
    for (auto _ : state) {
        for (Mover* mover : movers) {
            mover->Update();
            mover->moving = true;  // keep every mover walking
        }
        // Runs after all movers have updated, and the clock moves last, so movers and handler see
        // the same time within one step.
        setup.handler->Update();
        setup.world.time += setup.world.DeltaTime();
    }
    state.SetItemsProcessed(state.iterations() * 1500);
}
BENCHMARK(BM_StepOf1500Movers);

void BM_FindNearestFreeSeaTileOnAllSea(benchmark::State& state) {
    Grid grid(kGridColumns, kGridRows, kGridCellSize);
    GridArea sea;
    for (std::uint32_t row = 0; row < kGridRows; ++row) {
        for (std::uint32_t column = 0; column < kGridColumns; ++column) {
            sea.tiles.push_back({column, row});
        }
    }
    grid.AddSeaArea(std::move(sea));
    float x = 0.0f;
    for (auto _ : state) {
        TileCoord tile;
        benchmark::DoNotOptimize(grid.FindNearestFreeSeaTile({x, 4100.0f, 0.0f}, tile));
        benchmark::DoNotOptimize(tile);
        // Shifts the start point so that searches don't all begin at one tile: 0, 97, 194 and so
        // on up to 4074, then back to 0, which makes 43 different starts.
        x = x > 4000.0f ? 0.0f : x + 97.0f;
    }
    // Counts the whole grid for each search, however many tiles the search looked at.
    state.SetItemsProcessed(state.iterations() * kGridColumns * kGridRows);
}
BENCHMARK(BM_FindNearestFreeSeaTileOnAllSea)->Unit(benchmark::kMicrosecond);

}  // namespace
