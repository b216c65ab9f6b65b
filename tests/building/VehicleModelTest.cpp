// The vehicles' turns, heading frames, circuit start, cell marks and water
// searches against a plain python3 transcription (vehicle_model.py): every
// pair of directions, 10,000 velocities, random circuits and 200 random
// water grids.
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Vehicle.h"
#include "building/VehicleGeometry.h"
#include "building/fakes/VehicleTestWorld.h"
#include "object/Grid.h"
#include "object/TileFlags.h"
#include "support/TestSupport.h"

namespace tdm::building {
namespace {

namespace vs = vehicle_states;
using object::TileCoord;

// Each test runs cases through the C++ vehicle code and records them twice, as input lines for the
// Python model and as answer strings in the model's format. The two must stay in step, one answer
// per case line in the same order, except for the grid lines, which only supply the map for the
// searches that follow. ExpectModel compares the whole batch once the loops are done. Floats cross
// as the hex form of their bits, so decimal rounding can't alter a case.
std::string Bits(float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    std::ostringstream out;
    out << std::hex << word;
    return out.str();
}

void ExpectModel(const std::string& cases, const std::vector<std::string>& answers, const char* what) {
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_VEHICLE_MODEL_SCRIPT}, cases, answers, what);
}

// GoogleTest builds a new fixture for each test, so each starts with a new world and the same
// seed, and draws in one test can't shift the cases of another. Within a test, one draw more or
// less changes all later random cases.
class VehicleModelTest : public ::testing::Test {
protected:
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

    fakes::VehicleTestWorld world_;
    std::mt19937 random_{20261216u};
};

TEST_F(VehicleModelTest, TurnsBetweenEveryPairOfDirections) {
    // Both turn animations last 0.5, the same as the clock step in the inner loop, so one step of
    // the turn falls due on each pass.
    world_.look.lengths["turn_r"] = 0.5f;
    world_.look.lengths["turn_l"] = 0.5f;
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (std::int32_t from = 0; from < 8; ++from) {
        for (std::int32_t to = 0; to < 8; ++to) {
            Vehicle& pedalo = world_.Make("PEDALOE", world_.Owner().id, {1000.0f, 1000.0f, 0.0f}, from);
            // The clock starts at 1 because a turn begun at time 0 loses its first step, as
            // ATurnStartingAtTimeZeroSkipsItsFirstStep in VehicleTest.cpp pins down.
            float now = 1.0f;
            world_.At(now);
            pedalo.TurnToDirection(to);
            cases << "turn " << from << " " << to << "\n";
            if (!pedalo.turn_anim) {
                answers.push_back("none");
                continue;
            }
            // turns holds the steps left after the running one, hence the + 1: from 1 to 6 is
            // three steps anticlockwise with turns at 2, so the answer begins "0 3".
            std::string answer = std::to_string(pedalo.turn_cw ? 1 : 0) + " " + std::to_string(pedalo.turns + 1);
            // With eight directions, ten passes are enough for a turn either way round. A turn
            // that never ended would fail the comparison instead of hanging the test.
            for (int guard = 0; pedalo.turn_anim && guard < 10; ++guard) {
                now += 0.5f;
                world_.At(now);
                pedalo.TurnStep(now);
                answer += " " + std::to_string(pedalo.SpriteDirection());
            }
            answers.push_back(answer);
        }
    }
    ExpectModel(cases.str(), answers, "turn");
}

TEST_F(VehicleModelTest, HeadingFramesOfTenThousandVelocities) {
    Vehicle& ski = world_.Make("JETSKIVEHICLE", world_.Owner().id);
    ski.SetState(vs::kDepart);
    std::uniform_real_distribution<float> wide(-100.0f, 100.0f);
    std::uniform_real_distribution<float> tiny(-0.00005f, 0.00005f);
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (int i = 0; i < 10000; ++i) {
        // Braces evaluate their elements left to right, so x is drawn before y with any compiler.
        // Function arguments would not promise that order.
        foundation::Vector2f v{wide(random_), wide(random_)};
        if (i % 5 == 0) {
            v = {tiny(random_), tiny(random_)};  // still: the way to the target counts
        } else if (i % 7 == 0) {
            // i = 21, 7 and 14 give s = -1, 0 and 1, so y = -x, y = 0 and y = x. Multiples of 35
            // don't get here, as the branch above takes them.
            const float s = static_cast<float>(i % 3) - 1.0f;
            v = {v.x, s * v.x};  // exactly along an axis or a diagonal
        }
        const foundation::Vector2f to{wide(random_), wide(random_)};
        ski.moving = true;
        // With the vehicle at the origin, the target is also the vector towards it, which is why
        // HeadingSector below can take the same value.
        ski.position = {0.0f, 0.0f};
        ski.target = to;
        ski.velocity = v;
        auto& played = fakes::FakeOf(ski.sprite).played;
        played.clear();
        ski.UpdateMoving(0.0f);
        ASSERT_EQ(played.size(), 1u);
        const bool offset = played[0].name.find("offset") != std::string::npos;
        const std::int32_t direction = ski.SpriteDirection();
        cases << "heading " << Bits(v.x) << " " << Bits(v.y) << " " << Bits(to.x) << " " << Bits(to.y) << "\n";
        answers.push_back(std::to_string(HeadingSector(v, to)) + (offset ? " offset " : " plain ") +
                          std::to_string(direction));
    }
    ExpectModel(cases.str(), answers, "heading");
}

TEST_F(VehicleModelTest, CircuitStartsAtTheNearestPoint) {
    const object::Grid& grid = *world_.objects.grid;
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (int i = 0; i < 500; ++i) {
        const TileCoord own{Below(128), Below(128)};
        // There is at least one point, since the remainder by count below would be undefined for
        // an empty circuit.
        std::vector<TileCoord> points(1 + Below(12));
        for (TileCoord& p : points) {
            // Close points, so that equal distances happen.
            p = {(own.column + Below(7)) % 128, (own.row + Below(5)) % 128};
        }
        cases << "circuit " << own.column << " " << own.row << " " << points.size();
        for (const TileCoord& p : points) {
            cases << " " << p.column << " " << p.row;
        }
        cases << "\n";
        const std::int32_t start = NearestCircuitPoint(grid, points, own);
        const auto count = static_cast<std::int32_t>(points.size());
        // The second number is the point before the start, wrapped round: start 0 of 5 points
        // gives 4. Without adding count first, start 0 would give -1.
        answers.push_back(std::to_string(start) + " " + std::to_string((start + count - 1) % count));
    }
    ExpectModel(cases.str(), answers, "circuit");
}

TEST_F(VehicleModelTest, MooringAndLaneMarksByDirection) {
    object::Grid& grid = *world_.objects.grid;
    Vehicle& ski = world_.Make("JETSKIVEHICLE", world_.Owner().id);
    const TileCoord tile{40, 41};
    std::ostringstream cases;
    std::vector<std::string> answers;
    const char* names[] = {"mooring", "depart", "return"};
    for (int mark = 0; mark < 3; ++mark) {
        for (std::int32_t d = -1; d <= 8; ++d) {
            // Clears a patch much wider than the tile's neighbourhood, so that no mark from the
            // direction before can show up in this answer.
            for (std::uint32_t r = 30; r < 50; ++r) {
                for (std::uint32_t c = 30; c < 50; ++c) {
                    grid.CellAt(c, r).flags = 0;
                }
            }
            if (mark == 0) {
                ski.MarkMooring(tile, d, true);
            } else if (mark == 1) {
                ski.BlockDepartLane(tile, d);
            } else {
                ski.BlockReturnLane(tile, d);
            }
            std::string marked;
            // The answer lists positions in this list, so the model has to number the neighbours
            // in the same order. The entries are pointers into the grid, so the loop after the
            // unmarking sees the current flags.
            const auto cells = grid.GetNeighbourCells(tile.column, tile.row);
            for (std::size_t n = 0; n < cells.size(); ++n) {
                if ((cells[n]->flags & object::tile_flags::kBuilding) != 0) {
                    marked += (marked.empty() ? "" : " ") + std::to_string(n);
                }
            }
            // The mooring marks the tile itself as well; the lanes never do.
            EXPECT_EQ((grid.CellAt(tile).flags & object::tile_flags::kBuilding) != 0, mark == 0) << d;
            cases << "mark " << names[mark] << " " << d << "\n";
            answers.push_back(marked.empty() ? "none" : marked);
            if (mark == 0) {
                ski.MarkMooring(tile, d, false);
            } else if (mark == 1) {
                ski.UnblockDepartLane(tile, d);
            } else {
                ski.UnblockReturnLane(tile, d);
            }
            for (object::GridCell* cell : cells) {
                EXPECT_EQ(cell->flags & object::tile_flags::kBuilding, 0u) << names[mark] << " " << d;
            }
        }
    }
    ExpectModel(cases.str(), answers, "mark");
}

TEST_F(VehicleModelTest, RoamAndFishingSearchesOnRandomWaterGrids) {
    object::Grid& grid = *world_.objects.grid;
    std::ostringstream cases;
    std::vector<std::string> answers;
    int found = 0;
    int roamed_nowhere = 0;
    for (int g = 0; g < 200; ++g) {
        // From open sea to crowded bays: the share of land and of marked water.
        const std::uint32_t land = 2 + (g % 20) * 4;
        // Both shares are in percent: land runs from 2 to 78, marked water from 0 to 3. For g = 25
        // they are 22 and 1, so rolls 0 to 21 are land, 22 is marked water and 23 to 99 are open
        // water.
        const std::uint32_t marked = g % 4;
        cases << "grid\n";
        for (std::uint32_t row = 0; row < 128; ++row) {
            std::string line;
            for (std::uint32_t column = 0; column < 128; ++column) {
                const std::uint32_t roll = Below(100);
                std::uint32_t flags = object::tile_flags::kSandWord;
                char cell = '.';
                if (roll >= land) {
                    // Even rolls give deep water and odd ones shallow, but the model gets the same
                    // character for both, so the answers agree only if the searches treat the two
                    // alike.
                    flags = roll % 2 == 0 ? object::tile_flags::kDeepSeaWord : object::tile_flags::kShallowWaterWord;
                    cell = '~';
                    if (roll < land + marked) {
                        flags |= object::tile_flags::kBuilding;
                        cell = '#';
                    }
                }
                grid.CellAt(column, row).flags = flags;
                line += cell;
            }
            cases << line << "\n";
        }
        for (int s = 0; s < 10; ++s) {
            // Starts anywhere, the edges included.
            const TileCoord start{Below(128), Below(128)};
            const auto first = static_cast<std::int32_t>(Below(8));
            const RoamResult roam = SearchRoamTile(grid, start, first);
            roamed_nowhere += roam.steps == 0 ? 1 : 0;
            cases << "roam " << start.column << " " << start.row << " " << first << "\n";
            answers.push_back(std::to_string(roam.direction) + " " + std::to_string(roam.steps) + " " +
                              std::to_string(roam.tile.column) + " " + std::to_string(roam.tile.row));
            const auto direction = static_cast<std::int32_t>(Below(8));
            const FishingResult fish = SearchFishingTile(grid, start, direction);
            found += fish.found ? 1 : 0;
            cases << "fish " << start.column << " " << start.row << " " << direction << "\n";
            answers.push_back(std::to_string(fish.found ? 1 : 0) + " " + std::to_string(fish.steps) + " " +
                              std::to_string(fish.tile.column) + " " + std::to_string(fish.tile.row));
        }
    }
    // Both outcomes occur often enough for the comparison to mean something.
    EXPECT_GT(found, 100);
    // There are 200 grids with 10 searches each, so the bounds ask for more than 5 percent of
    // either outcome among 2000.
    EXPECT_LT(found, 1900);
    EXPECT_GT(roamed_nowhere, 5);
    ExpectModel(cases.str(), answers, "search");
}

}  // namespace
}  // namespace tdm::building
