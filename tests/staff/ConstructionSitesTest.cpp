// A building site's work points, facings and hoarding pieces, and its marks
// on the island grid, against the python3 reading construction_sites.py: the
// fixture pack's site buildings (world_pack_sites.py) at every rotation,
// placed inside the island and across its edge.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "object/TileFlags.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionSites_internal.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;
namespace tf = object::tile_flags;

// Always eight lowercase digits with leading zeros, so 1 gives 00000001. The terminating null
// makes nine characters, which fit in the buffer.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}
// Floats cross to the script as their bit pattern, since decimal text could round them. 1.0f is
// written 3f800000, and a not-a-number cap keeps its exact bits.
std::string Bits(float value) { return Hex(std::bit_cast<std::uint32_t>(value)); }

// A prop of any name that takes every state (the litter on the site).
class LitterProp : public object::Prop {
public:
    explicit LitterProp(const char* name) : Prop(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
};

// Holds one staff world, a fake drawing service and the manager under test. The drawing service is
// a global pointer, so it is swapped for the object's lifetime, and copying is deleted because a
// copy would put the old pointer back a second time.
class SiteWorld {
public:
    // The initialiser takes the address of drawing, which is already built because
    // previous_drawing_ is declared after it. Keep that order. The destructor restores the old
    // service in its body, before drawing itself is destroyed.
    SiteWorld() : previous_drawing_(building::SetBuildingDrawing(&drawing)) {}
    ~SiteWorld() { building::SetBuildingDrawing(previous_drawing_); }
    SiteWorld(const SiteWorld&) = delete;
    SiteWorld& operator=(const SiteWorld&) = delete;

    object::Grid& grid() { return *game::GameContext::Get().grid; }

    // A building of the key at the tile with the rotation and a new job for it.
    building::Building& Place(const char* key, object::TileCoord anchor, std::int32_t rotation) {
        building::Building& site = world.MakeBuilding(key);
        const object::WorldPoint at = grid().TileCentrePoint(anchor.column, anchor.row);
        site.SetPosition(at.x, at.y, 0.0f);
        // The rotation is kept in the fake drawing under the building's sprite, not set on the
        // building here, so a caller must give the same rotation again to SiteLines.
        drawing.directions[site.sprite] = rotation;
        auto job = std::make_unique<ConstructionJob>();
        job->building = site.id;
        job->has_footprint = site.definition->footprint != nullptr;
        // The new job goes to the back of the list, and the tests fetch it with jobs.back()
        // straight after placing. That reference ends at jobs.clear().
        manager.jobs.push_back(std::move(job));
        return site;
    }

    // The python reading's lines for the building.
    // The job's has_footprint goes with the definition's footprint unless `job_footprint` says otherwise.
    static std::string SiteLines(const building::Building& site, std::int32_t rotation, object::TileCoord anchor,
                                 int job_footprint = -1) {
        const content::BuildingDefinition& definition = *site.definition;
        // -1 follows the definition, 1 forces the flag on and 0 forces it off. Forcing it changes
        // just the flag in the site line: the footprint cells below are written whenever the
        // definition has a footprint.
        const bool has_footprint = job_footprint < 0 ? definition.footprint != nullptr : job_footprint == 1;
        std::string lines = "site " + std::to_string(definition.width) + ' ' + std::to_string(definition.height) +
                            ' ' + std::to_string(rotation) + ' ' + std::to_string(anchor.column) + ' ' +
                            std::to_string(anchor.row) + ' ' + std::to_string(site.grid_w) + ' ' +
                            std::to_string(site.grid_h) + ' ' + std::to_string(definition.serve_point[0]) + ' ' +
                            std::to_string(definition.serve_point[1]) + ' ' +
                            (has_footprint ? "1 " : "0 ") + Bits(definition.max_builders) + '\n';
        lines += "ident " + std::to_string(site.id) + '\n';
        if (definition.footprint != nullptr) {
            for (std::size_t layer = 0; layer < tables::kFootprintLayerCount; ++layer) {
                for (std::size_t row = 0; row < tables::kFootprintGridSize; ++row) {
                    for (std::size_t column = 0; column < tables::kFootprintGridSize; ++column) {
                        const std::uint32_t value = definition.footprint->cells[layer][row][column];
                        // Only non-zero cells are sent, each with its layer, row and column, so a
                        // cell that is left out stands for zero.
                        if (value != 0) {
                            lines += "layer " + std::to_string(layer) + ' ' + std::to_string(row) + ' ' +
                                     std::to_string(column) + ' ' + Hex(value) + '\n';
                        }
                    }
                }
            }
        }
        // The word is written even when the building has no baseplates, so the block for a site
        // ends with this line in either case.
        lines += "baseplates";
        for (const std::int32_t plate : definition.baseplates) {
            lines += ' ' + std::to_string(plate);
        }
        return lines + '\n';
    }

    StaffWorld world{"s1", 1};
    building::fakes::FakeBuildingDrawing drawing;
    ConstructionManager manager;

private:
    building::BuildingDrawing* previous_drawing_;
};

// Each point is written as x,y,dir after a space. That makes two commas a point, which the test
// below uses to count points.
std::string LayoutAnswer(const ConstructionJob& job) {
    std::string answer = "layout";
    for (const WorkPoint& point : job.work_points) {
        answer += ' ' + std::to_string(point.x) + ',' + std::to_string(point.y) + ',' + std::to_string(point.dir);
    }
    return answer;
}

// One number per slot in slot order, with -1 for a slot that nobody holds.
std::string OwnersAnswer(const ConstructionJob& job) {
    std::string answer = "owners";
    for (const std::int32_t owner : job.work_point_owners) {
        answer += ' ' + std::to_string(owner);
    }
    return answer;
}

// The test builds two lists side by side: lines is the script's input and answers holds what the
// C++ code gave, in the order the requests were made. Nothing is compared with the script until
// the end, so a request added without its answer shifts the later ones.
TEST(ConstructionSitesTest, WorkPointsClaimsAndFacingsAtEveryRotation) {
    SiteWorld site_world;
    ConstructionManager& manager = site_world.manager;
    std::string lines;
    std::vector<std::string> answers;
    // Three different non-zero values, so a returned fallback can be told from a real point and
    // from swapped coordinates.
    const object::WorldPoint fallback{123.5f, 456.25f, 7.0f};
    // Pairs one request with one answer. Lines that only set state, such as those from SiteLines
    // or "free 0", are appended to lines directly because they have no answer.
    const auto ask = [&](const std::string& line, const std::string& answer) {
        lines += line + '\n';
        answers.push_back(answer);
    };
    // The fallback is part of the request, so the script can give it back when the builder has no
    // slot.
    const auto point = [&](const building::Building& site, std::int32_t number) {
        const object::WorldPoint got = manager.GetWorkPoint(site.id, number, fallback);
        ask("point " + std::to_string(number) + " " + Bits(fallback.x) + " " + Bits(fallback.y) + " " + Bits(fallback.z),
            "point " + Bits(got.x) + ' ' + Bits(got.y) + ' ' + Bits(got.z));
    };
    // Inside the island at each rotation, then across the grid's corner.
    struct Placing {
        object::TileCoord anchor;
        std::int32_t rotation;
    };
    const Placing placings[] = {{{40, 40}, 0}, {{41, 40}, 1}, {{40, 41}, 2}, {{43, 43}, 3}, {{127, 0}, 1}};
    for (const Placing& placing : placings) {
        building::Building& site = site_world.Place("site_works", placing.anchor, placing.rotation);
        ConstructionJob& job = *manager.jobs.back();
        lines += SiteWorld::SiteLines(site, placing.rotation, placing.anchor);
        manager.LayOutWorkPoints(site.id);
        ask("layout", LayoutAnswer(job));
        // A layout request has two answers, and the second is pushed by hand. The number is a
        // constant rather than something read from the manager: twelve marked cells less ten slots
        // leaves 2.
        answers.push_back("dropped 2");
        // max_builders 3: slots 0-2 only; asking again keeps the slot.
        for (const std::int32_t number : {7, 8, 7, 9, 10}) {
            // Builders 7, 8 and 9 use up the three claimable slots. The second 7 checks that a
            // repeated claim takes no further slot, and 10 finds none left.
            const WorkPosition claimed = manager.ClaimWorkPoint(job, number);
            ask("claim " + std::to_string(number), "claim " + std::to_string(claimed.x) + ' ' +
                                                       std::to_string(claimed.y));
        }
        ask("owners", OwnersAnswer(job));
        for (const std::int32_t number : {7, 8, 9, 10}) {
            ask("facing " + std::to_string(number),
                "facing " + std::to_string(manager.GetWorkPointDirection(site.id, number)));
        }
        point(site, 9);
        point(site, 10);  // no slot left: the fallback
        // A lower slot freed in between: builder 9 claims it as well.
        job.work_point_owners[0] = -1;
        lines += "free 0\n";
        point(site, 9);
        // Asked again because GetWorkPoint is not a plain lookup: it can claim a slot, so the
        // owners may have changed since the last answer.
        ask("owners", OwnersAnswer(job));
        // After these two calls the site and job references of this round are dead. Clearing the
        // list also makes jobs.back() in the next round that round's own job.
        manager.jobs.clear();
        site_world.world.objects().DestroyObject(site.id);
    }
    // Fatal on failure, because the checks below index answers[0].
    ASSERT_GE(answers.size(), 3u);
    // The first site's twelve marked cells fill all ten slots.
    EXPECT_EQ(std::count(answers[0].begin(), answers[0].end(), ','), 20) << answers[0];
    // An unfilled slot would show as a point at 0,0. The leading space ties the search to the
    // start of a point, so one at 10,0 does not match.
    EXPECT_EQ(answers[0].find(" 0,0,"), std::string::npos) << answers[0];

    // Caps other than the definition's: 2, and not-a-number (every slot);
    // a job without has_footprint claims but gets no point.
    content::BuildingDefinition capped = *site_world.world.MakeBuilding("site_works").definition;
    // With every slot claimable, the site at the grid's corner has its eighth
    // work point on tile (0, 0) at world (0, 0), which counts as none.
    struct Capping {
        float cap;
        object::TileCoord anchor;
        std::int32_t rotation;
    };
    const Capping cappings[] = {{2.0f, {50, 50}, 1}, {std::numeric_limits<float>::quiet_NaN(), {0, 0}, 0}};
    for (const Capping& capping : cappings) {
        // The cap is changed in a local copy, so the definition shared by other buildings of this
        // key keeps its own. The site is pointed at the copy before SiteLines runs, which is how
        // the script gets the new cap. The copy outlives both sites, since each is destroyed
        // inside the loop.
        capped.max_builders = capping.cap;
        building::Building& site = site_world.Place("site_works", capping.anchor, capping.rotation);
        site.definition = &capped;
        ConstructionJob& job = *manager.jobs.back();
        lines += SiteWorld::SiteLines(site, capping.rotation, capping.anchor);
        manager.LayOutWorkPoints(site.id);
        ask("layout", LayoutAnswer(job));
        answers.push_back("dropped 2");
        // Eleven builders, one more than the ten slots. With a cap of 2 only the first two can
        // hold one. With not-a-number the builders 20 to 29 can fill the ten, and 30 is left over.
        for (std::int32_t number = 20; number < 31; ++number) {
            const WorkPosition claimed = manager.ClaimWorkPoint(job, number);
            ask("claim " + std::to_string(number), "claim " + std::to_string(claimed.x) + ' ' +
                                                       std::to_string(claimed.y));
        }
        ask("owners", OwnersAnswer(job));
        // Slots filled in order from builder 20 give 26 the seventh point and 27 the eighth. At
        // the grid's corner this sets an ordinary point beside the one at world (0, 0).
        point(site, 26);
        point(site, 27);
        ask("facing 27", "facing " + std::to_string(manager.GetWorkPointDirection(site.id, 27)));
        manager.jobs.clear();
        site_world.world.objects().DestroyObject(site.id);
    }
    {
        building::Building& site = site_world.Place("site_works", {60, 60}, 2);
        ConstructionJob& job = *manager.jobs.back();
        // The definition still has its footprint, so only the job's flag differs here. SiteLines
        // is given 0 to tell the script the same.
        job.has_footprint = false;
        lines += SiteWorld::SiteLines(site, 2, {60, 60}, 0);
        manager.LayOutWorkPoints(site.id);
        ask("layout", LayoutAnswer(job));
        answers.push_back("dropped 2");
        const WorkPosition claimed = manager.ClaimWorkPoint(job, 4);
        ask("claim 4", "claim " + std::to_string(claimed.x) + ' ' + std::to_string(claimed.y));
        ask("facing 4", "facing " + std::to_string(manager.GetWorkPointDirection(site.id, 4)));
        ask("owners", OwnersAnswer(job));
        manager.jobs.clear();
    }
    // A building without a footprint has no work points: the fallback.
    {
        building::Building& site = site_world.Place("site_plain", {70, 70}, 0);
        lines += SiteWorld::SiteLines(site, 0, {70, 70});
        point(site, 3);
        manager.jobs.clear();
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONSTRUCTION_SITES_SCRIPT}, lines, answers);
}

TEST(ConstructionSitesTest, HoardingNamesAndOnePiecePerTenthOfASecond) {
    SiteWorld site_world;
    ConstructionManager& manager = site_world.manager;
    // One name is fixed as a literal, so this check does not depend on the script.
    EXPECT_EQ(detail::HoardingName(45), "HOARDING_25");
    std::string lines;
    std::vector<std::string> answers;
    // Zero, neighbouring ids on either side of 20 and of 400, and the largest signed 32-bit value,
    // where adding even one to the id would overflow.
    for (const std::int32_t id : {0, 19, 20, 45, 399, 400, 2147483647}) {
        lines += "name " + std::to_string(id) + '\n';
        answers.push_back("name " + detail::HoardingName(id));
    }
    building::Building& site = site_world.Place("site_works", {40, 40}, 0);
    lines += SiteWorld::SiteLines(site, 0, {40, 40});
    ConstructionJob& job = *manager.jobs.back();
    object::Grid& grid = site_world.grid();
    // Pieces are taken from the back: water, beach, deep sea, then grass on
    // a tile that wraps round the grid (column -2 is 126), and water.
    const Hoarding pieces[] = {{3, 30, 30, 0}, {1, -2, 33, 0}, {5, 31, 30, 0}, {2, 32, 30, 0}, {6, 33, 31, 0}};
    // words[i] is the ground under pieces[i], so the two arrays must keep the same order and
    // length.
    const std::uint32_t words[] = {tf::kShallowWaterWord, tf::kGrassWord, tf::kDeepSeaWord, tf::kSandWord,
                                   tf::kShallowWaterWord};
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        const Hoarding& piece = pieces[i];
        job.hoardings.push_back(piece);
        // The cast turns -2 into 4294967294, and the remainder by a width of 128 is 126. This
        // works because 128 divides the unsigned range exactly. The pending line below keeps the
        // signed value, which leaves the wrapping to the script.
        const auto column = static_cast<std::uint32_t>(piece.x) % grid.width();
        const auto row = static_cast<std::uint32_t>(piece.y) % grid.height();
        grid.CellAt(column, row).flags = words[i];
        lines += "flags " + std::to_string(column) + ' ' + std::to_string(row) + ' ' + Hex(words[i]) + '\n';
        lines += "pending " + std::to_string(piece.dir) + ' ' + std::to_string(piece.x) + ' ' +
                 std::to_string(piece.y) + '\n';
    }
    world::World& w = site_world.world.world();
    object::Manager& objects = site_world.world.objects();
    // The times fall short of, on and beyond a tenth of a second after earlier ones, and 0.3 comes
    // twice to try a call with no time passed. They are sent as bits, so both sides judge the
    // borderline cases from the same single-precision values.
    for (const float now : {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.3f, 0.35f, 0.45f, 0.6f, 0.75f}) {
        w.clock.game_time = now;
        const std::size_t before = objects.others().size();
        const std::size_t pending = job.hoardings.size();
        manager.PlaceNextHoarding(site.id);
        lines += "hoard " + Bits(now) + '\n';
        // The outcome is read from its effects. A new object means placed, and this must be tested
        // first because a placed piece leaves the pending list too. A shorter list without a new
        // object means dropped, and no change means it was not yet time.
        if (objects.others().size() == before + 1) {
            const object::Base& piece = *objects.others().back();
            const object::TileCoord tile = piece.GetTile();
            answers.push_back("hoard placed " + std::to_string(tile.column) + ' ' + std::to_string(tile.row) + ' ' +
                              piece.name);
            EXPECT_EQ(site.last_hoarding_time, now);
        } else if (job.hoardings.size() + 1 == pending) {
            // pending was counted before the call, so the piece taken from the back had index
            // pending - 1. With five pending that is pieces[4], on tile 33,31.
            const Hoarding& taken = pieces[pending - 1];
            answers.push_back("hoard dropped " + std::to_string(static_cast<std::uint32_t>(taken.x) % grid.width()) +
                              ' ' + std::to_string(static_cast<std::uint32_t>(taken.y) % grid.height()));
        } else {
            answers.push_back("hoard -");
        }
    }
    EXPECT_TRUE(job.hoardings.empty());
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONSTRUCTION_SITES_SCRIPT}, lines, answers);
}

// Every tile's word and height, to compare before and after a step.
struct GridCopy {
    std::vector<std::uint32_t> flags;
    std::vector<std::uint16_t> heights;
};

// The walk order here must match the one in GridAnswer, which reads the copy with a running index.
GridCopy Copy(object::Grid& grid) {
    GridCopy copy;
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < grid.width(); ++column) {
            copy.flags.push_back(grid.CellAt(column, row).flags);
            copy.heights.push_back(grid.CellAt(column, row).height);
        }
    }
    return copy;
}

// Lists the random draws and then only the tiles that differ from the copy, as
// column,row:flags/height, with the flags in hex and the height in decimal. Writing a value that
// was already there does not show.
std::string GridAnswer(object::Grid& grid, const GridCopy& before, std::uint64_t draws) {
    std::string answer = "grid " + std::to_string(draws);
    std::size_t i = 0;
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        // The index advances with the column and is not reset at a new row, so it keeps pace with
        // the copy.
        for (std::uint32_t column = 0; column < grid.width(); ++column, ++i) {
            const object::GridCell& cell = grid.CellAt(column, row);
            if (cell.flags != before.flags[i] || cell.height != before.heights[i]) {
                answer += ' ' + std::to_string(column) + ',' + std::to_string(row) + ':' + Hex(cell.flags) + '/' +
                          std::to_string(cell.height);
            }
        }
    }
    return answer;
}

// The ground round a site: grass, sand, shallow water and deep sea, some
// grass with paths and some with a surface, varying by tile.
std::uint32_t GroundWord(std::uint32_t column, std::uint32_t row) {
    // A step of one column adds 7, which shares no factor with 9, so nine neighbouring tiles in a
    // row meet all nine cases. Tile (40, 40) gives 280 + 120 = 400, remainder 4, which is sand.
    switch ((column * 7 + row * 3) % 9) {
        case 0:
        case 1:
            return tf::kGrassWord;
        case 2:
            return tf::kGrassWord | tf::kPath | tf::kAroundBuilding;
        case 3:
            return tf::kGrassWord | (4u << tf::kSurfaceShift);
        case 4:
        case 5:
            return tf::kSandWord;
        case 6:
            return tf::kShallowWaterWord;
        case 7:
            return tf::kDeepSeaWord;
        default:
            return tf::kGrassWord | tf::kPath | (2u << tf::kSurfaceShift);
    }
}

TEST(ConstructionSitesTest, GridMarksOfStartFinishAndDemolitionAgainstTheReading) {
    SiteWorld site_world;
    ConstructionManager& manager = site_world.manager;
    object::Grid& grid = site_world.grid();
    object::Manager& objects = site_world.world.objects();
    ASSERT_NE(site_world.world.Hire(kCleanerClass, "cleaner"), nullptr);
    world::CleaningManager& cleaning = *site_world.world.world().cleaning();
    std::string lines;
    std::vector<std::string> answers;
    struct Fixture {
        const char* key;
        object::TileCoord anchor;
        std::int32_t rotation;
        std::uint32_t seed;
    };
    // The anchors at column 127, row 127 and column 0 put sites against the grid's edges, both
    // with and without a footprint. Each fixture has its own random seed.
    const Fixture fixtures[] = {
        {"site_works", {40, 40}, 0, 1}, {"site_works", {41, 40}, 1, 2}, {"site_works", {40, 41}, 2, 3},
        {"site_works", {43, 43}, 3, 4}, {"site_works", {127, 1}, 1, 5}, {"site_works", {0, 127}, 0, 6},
        {"site_plain", {60, 60}, 0, 7}, {"site_plain", {61, 60}, 1, 8}, {"site_plain", {0, 1}, 1, 9},
    };
    const char* const litter_names[] = {"Litter", "LITTER", "Litterbin", "litter", "Litter"};
    for (const Fixture& fixture : fixtures) {
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            for (std::uint32_t column = 0; column < grid.width(); ++column) {
                // Wipes the marks of the previous fixture. The script is told only about the patch
                // written next, so the remaining tiles have to be zero.
                grid.CellAt(column, row).flags = 0;
                grid.CellAt(column, row).height = 0;
            }
        }
        // A patch of 13 rows by 17 columns round the anchor, 221 tiles in all.
        for (std::int32_t dr = -6; dr <= 6; ++dr) {
            for (std::int32_t dc = -8; dc <= 8; ++dc) {
                // A negative offset wraps through unsigned arithmetic: column 0 with dc -8 becomes
                // 120 on a grid 128 wide.
                const std::uint32_t column = (fixture.anchor.column + static_cast<std::uint32_t>(dc)) % grid.width();
                const std::uint32_t row = (fixture.anchor.row + static_cast<std::uint32_t>(dr)) % grid.height();
                const std::uint32_t word = GroundWord(column, row);
                grid.CellAt(column, row).flags = word;
                lines += "flags " + std::to_string(column) + ' ' + std::to_string(row) + ' ' + Hex(word) + '\n';
            }
        }
        building::Building& site = site_world.Place(fixture.key, fixture.anchor, fixture.rotation);
        lines += SiteWorld::SiteLines(site, fixture.rotation, fixture.anchor);
        // Litter on the tiles whose body cells carry a surface (the last one
        // being cleaned stays), and the wrongly named bin.
        std::vector<object::Base*> litter;
        if (site.definition->footprint != nullptr) {
            std::size_t made = 0;
            // The walk pairs each footprint cell with the tile it falls on at this rotation.
            // layer_row and layer_column index the definition's own layers, while cell.tile is the
            // place on the grid.
            detail::WalkSite(grid, *site.definition, fixture.anchor, fixture.rotation,
                             [&](const detail::SiteCell& cell) {
                                 const std::uint32_t body = site.definition->footprint
                                                                ->cells[tables::kFootprintBody][cell.layer_row]
                                                                        [cell.layer_column];
                                 // Stops adding props once the five names are used, as made also
                                 // indexes litter_names.
                                 if ((body & tf::kSurface) == 0 || made == std::size(litter_names)) {
                                     return;
                                 }
                                 const object::ObjectFactory previous = object::GetObjectFactory(object::kSceneryClass);
                                 // The scenery factory is global, so it is replaced for this one
                                 // Create call and put back at once. Scenery made by other code
                                 // then still comes from the usual factory.
                                 object::SetObjectFactory(object::kSceneryClass, [](const char* name) {
                                     return std::unique_ptr<object::Base>(std::make_unique<LitterProp>(name));
                                 });
                                 object::Base* prop = objects.Create(litter_names[made], object::kSceneryClass);
                                 object::SetObjectFactory(object::kSceneryClass, previous);
                                 const object::WorldPoint at = grid.TileCentrePoint(cell.tile.column, cell.tile.row);
                                 prop->SetPosition(at.x, at.y, 0.0f);
                                 litter.push_back(prop);
                                 ++made;
                             });
            if (!litter.empty()) {
                cleaning.ClaimJob(litter.back()->id, false);
                cleaning.StartedCleaning(litter.back()->id);
            }
            for (object::Base* prop : litter) {
                const object::TileCoord tile = prop->GetTile();
                // The last number is the cleaning job's status, so these lines must be written
                // after the claim above or the script would not see that the last piece is being
                // cleaned.
                lines += "litter " + std::to_string(prop->id) + ' ' + std::to_string(tile.column) + ' ' +
                         std::to_string(tile.row) + ' ' + prop->name + ' ' +
                         std::to_string(static_cast<std::int32_t>(cleaning.GetJobStatus(prop->id))) + '\n';
            }
        }
        // Seeded after the setup and just before the first step, so draws made while placing
        // things do not shift the sequence that the script has to follow.
        foundation::GameSrand(fixture.seed);
        lines += "seed " + std::to_string(fixture.seed) + '\n';
        // Runs one manager call and records two answers for it: the tiles it changed with the
        // number of draws it used, then the ids of the litter it removed. The copy and the draw
        // count are taken before the call, so each answer covers that step alone.
        const auto step = [&](const std::string& line, auto&& run) {
            const GridCopy before = Copy(grid);
            const std::uint64_t draws = foundation::GameRandCalls();
            run();
            lines += line + '\n';
            answers.push_back(GridAnswer(grid, before, foundation::GameRandCalls() - draws));
            std::vector<std::int32_t> gone;
            // Marked props are destroyed here by hand. The loop variable is a reference to the
            // pointer, so setting it to null updates the litter list and keeps later steps and the
            // final clean-up from touching a dead prop.
            for (object::Base*& prop : litter) {
                if (prop != nullptr && prop->waiting_for_death) {
                    gone.push_back(prop->id);
                    objects.DestroyObject(prop->id);
                    prop = nullptr;
                }
            }
            // Sorted by id, so the answer does not depend on the order in which the pieces were
            // created.
            std::sort(gone.begin(), gone.end());
            std::string answer = "gone";
            for (const std::int32_t id : gone) {
                answer += ' ' + std::to_string(id);
            }
            answers.push_back(answer);
        };
        // The steps share one grid and one random sequence, so each starts from what the last one
        // left. Reordering them changes the later answers. The numbers in a stamp line must match
        // the arguments passed beside it.
        step("mark", [&] { manager.MarkSite(site.id); });
        // An extra answer that belongs to "mark" and follows its grid and gone answers.
        answers.push_back("top " + Bits(site.top_world_pos.x) + ' ' + Bits(site.top_world_pos.y));
        step("stamp 1 2", [&] { manager.StampFootprint(fixture.anchor, 1, 2, site.id); });
        step("stamp 0 3", [&] { manager.StampFootprint(fixture.anchor, 0, 3, site.id); });
        step("clear", [&] { manager.ClearSite(site.id); });
        step("stamp 1 3", [&] { manager.StampFootprint(fixture.anchor, 1, 3, site.id); });
        // Pieces that outlived the steps would lie on the next fixture's ground. The cleaning job
        // is released first, while the prop its id names still exists.
        for (object::Base* prop : litter) {
            if (prop != nullptr) {
                cleaning.ReleaseJob(prop->id);
                objects.DestroyObject(prop->id);
            }
        }
        manager.jobs.clear();
        objects.DestroyObject(site.id);
    }
    // Five steps with two answers each and the top answer make 11 per fixture, so the nine
    // fixtures give 99 answers for one run of the script.
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONSTRUCTION_SITES_SCRIPT}, lines, answers);
}

}  // namespace
}  // namespace tdm::staff
