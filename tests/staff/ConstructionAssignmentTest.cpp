// The construction manager's assignment engine on tables of facts, against
// its python3 reading (construction_assignment.py): the sharing-out run and
// the builder's own search for a job, on the named cases and on 1,000
// seeded random rosters.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "staff/ConstructionManager.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"

namespace tdm::staff {
namespace {

struct BuilderFacts {
    bool exists = true;
    bool home = true;
    bool fit = true;
    bool has_number = true;
    std::int32_t number = 0;
};

struct SiteFacts {
    bool exists = true;
    float cap = 10.0f;
    object::TileCoord tile;
};

class TableFacts final : public AssignmentFacts {
public:
    bool BuilderExists(std::int32_t staff) const override { return Builder(staff).exists; }
    bool HomeExists(std::int32_t staff) const override { return Builder(staff).home; }
    bool FitForWork(std::int32_t staff) const override { return Builder(staff).fit; }
    bool BuilderNumber(std::int32_t staff, std::int32_t& number) const override {
        number = Builder(staff).number;
        return Builder(staff).exists && Builder(staff).has_number;
    }
    bool SiteExists(std::int32_t building) const override { return Site(building).exists; }
    float BuilderCap(std::int32_t building) const override { return Site(building).cap; }
    object::TileCoord SiteTile(std::int32_t building) const override { return Site(building).tile; }
    object::TileCoord PointTile(object::WorldPoint) const override { return point_tile; }
    void Post(object::Message& message) override { posted.push_back(message); }

    const BuilderFacts& Builder(std::int32_t staff) const {
        static const BuilderFacts none{false, false, false, false, 0};
        const auto found = builders.find(staff);
        return found != builders.end() ? found->second : none;
    }
    const SiteFacts& Site(std::int32_t building) const {
        static const SiteFacts none{false, 0.0f, {}};
        const auto found = sites.find(building);
        return found != sites.end() ? found->second : none;
    }

    std::map<std::int32_t, BuilderFacts> builders;
    std::map<std::int32_t, SiteFacts> sites;
    object::TileCoord point_tile;
    std::vector<object::Message> posted;
};

// A manager and its facts, built entry by entry and job by job.
struct Scene {
    void Builder(std::int32_t staff, std::int32_t building = kNoBuilding, bool manual = false,
                 BuilderFacts builder = {}) {
        manager.builders[static_cast<std::size_t>(manager.builder_count++)] = {staff, 0, 0, building, manual};
        facts.builders.emplace(staff, builder);
    }
    ConstructionJob& Job(std::int32_t building, float cap = 10.0f, bool construction = true,
                         std::uint32_t builders = 0) {
        ConstructionJob& job = manager.OpenJob(building, {});
        job.under_construction = construction;
        job.under_demolition = !construction;
        job.builders = builders;
        facts.sites.emplace(building, SiteFacts{true, cap, {}});
        return job;
    }
    // (receiver, data) of each assignment message, and whether each was a 40.
    std::vector<std::pair<std::int32_t, std::int32_t>> Sent() const {
        std::vector<std::pair<std::int32_t, std::int32_t>> sent;
        for (const object::Message& m : facts.posted) {
            sent.emplace_back(m.receiver, m.data);
        }
        return sent;
    }
    std::int32_t Assigned(std::int32_t staff) const { return manager.FindBuilderEntry(staff)->building; }

    ConstructionManager manager;
    TableFacts facts;
};

std::string FloatBits(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// The case lines of construction_assignment.py for a scene.
std::string CaseLines(const std::string& head, const Scene& scene) {
    std::ostringstream out;
    out << head << ' ' << scene.manager.constructions << ' ' << scene.manager.builder_count << ' '
        << scene.manager.jobs.size() << '\n';
    for (std::int32_t i = 0; i < scene.manager.builder_count; ++i) {
        const BuilderEntry& e = scene.manager.builders[static_cast<std::size_t>(i)];
        const BuilderFacts& f = scene.facts.Builder(e.staff);
        out << "entry " << e.staff << ' ' << e.status << ' ' << e.location << ' ' << e.building << ' '
            << e.manual << ' ' << f.exists << ' ' << f.home << ' ' << f.fit << ' ' << f.has_number << ' '
            << f.number << '\n';
    }
    for (const auto& job : scene.manager.jobs) {
        const SiteFacts& s = scene.facts.Site(job->building);
        out << "job " << job->building << ' ' << job->builders << ' ' << job->finished << ' '
            << job->under_construction << ' ' << job->under_demolition << ' ' << s.exists << ' '
            << FloatBits(s.cap) << ' ' << s.tile.column << ' ' << s.tile.row;
        for (const std::int32_t owner : job->work_point_owners) {
            out << ' ' << owner;
        }
        out << '\n';
    }
    return out.str();
}

// The answer line's state part, as construction_assignment.py writes it.
std::string StateLine(const Scene& scene) {
    std::ostringstream out;
    out << "| e";
    for (std::int32_t i = 0; i < scene.manager.builder_count; ++i) {
        const BuilderEntry& e = scene.manager.builders[static_cast<std::size_t>(i)];
        out << ' ' << e.status << ' ' << e.building << ' ' << e.manual;
    }
    out << " | j";
    for (const auto& job : scene.manager.jobs) {
        out << ' ' << job->builders << ' ';
        for (std::size_t i = 0; i < kWorkPointCount; ++i) {
            out << (i ? "," : "") << job->work_point_owners[i];
        }
    }
    out << " | m";
    for (const object::Message& m : scene.facts.posted) {
        out << ' ' << m.receiver << ' ' << m.type << ' ' << m.data;
    }
    return out.str();
}

struct Transcript {
    void Assign(Scene& scene) {
        cases += CaseLines("assign", scene);
        const bool result = scene.manager.AssignBuilders(scene.facts);
        answers.push_back("assign " + std::to_string(result ? 1 : 0) + " " + StateLine(scene));
    }
    void Find(Scene& scene, std::int32_t staff, std::int32_t kind) {
        const object::TileCoord from = scene.facts.point_tile;
        cases += CaseLines("find " + std::to_string(staff) + ' ' + std::to_string(kind) + ' ' +
                               std::to_string(from.column) + ' ' + std::to_string(from.row),
                           scene);
        std::int32_t job_kind = -1;
        const std::int32_t found = scene.manager.FindJobForBuilder(staff, {}, kind, job_kind, scene.facts);
        answers.push_back("find " + std::to_string(found) + ' ' + std::to_string(job_kind) + ' ' +
                          StateLine(scene));
    }
    void Check() const {
        test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONSTRUCTION_ASSIGNMENT_SCRIPT}, cases, answers, "case");
    }

    std::string cases;
    std::vector<std::string> answers;
};

TEST(ConstructionAssignmentTest, TheNamedCasesShareBuildersOut) {
    Transcript transcript;
    {
        // Four idle builders, three fresh jobs: share 1, remainder 1; one
        // each, then the fourth goes to the first job.
        Scene s;
        for (std::int32_t b = 1; b <= 4; ++b) s.Builder(b);
        for (std::int32_t j = 10; j <= 12; ++j) s.Job(j, 2.0f);
        s.manager.constructions = 3;
        transcript.Assign(s);
        EXPECT_EQ(s.Sent(),
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 10}, {2, 11}, {3, 12}, {4, 10}}));
        EXPECT_EQ(s.manager.jobs[0]->builders, 2u);
        EXPECT_EQ(s.facts.posted[0].type, construction_codes::kConstruct);
    }
    {
        // A cap of 2 under a share of 3: two in the fill; the spread tests the
        // cap once before the job's turn, so it stays at 2 when it has
        // reached it, and a second job then takes the rest.
        Scene s;
        for (std::int32_t b = 1; b <= 7; ++b) s.Builder(b);
        s.Job(10, 2.0f);
        s.Job(11, 10.0f, false);
        s.manager.constructions = 2;
        transcript.Assign(s);
        EXPECT_EQ(s.manager.jobs[0]->builders, 2u);
        EXPECT_EQ(s.manager.jobs[1]->builders, 4u);
        EXPECT_EQ(s.facts.posted.back().type, construction_codes::kDemolish);
    }
    {
        // A job below its cap when the spread reaches it may pass it there:
        // share 3 under a cap of 4, then two more.
        Scene s;
        for (std::int32_t b = 1; b <= 6; ++b) s.Builder(b);
        s.Job(10, 4.0f);
        s.Job(11, 0.0f);
        s.manager.constructions = 2;
        transcript.Assign(s);
        EXPECT_EQ(s.manager.jobs[0]->builders, 5u);
        EXPECT_EQ(s.manager.jobs[1]->builders, 0u);
    }
    {
        // A manual builder stays on its crowded job; the engine reclaims an
        // engine-assigned one instead.
        Scene s;
        s.Builder(1, 10, true);
        s.Builder(2, 10);
        s.Builder(3, 10);
        s.Job(10, 10.0f, true, 3);
        s.Job(11);
        s.manager.constructions = 2;
        transcript.Assign(s);
        EXPECT_EQ(s.Assigned(1), 10);
        EXPECT_TRUE(s.manager.FindBuilderEntry(1)->manual);
        EXPECT_EQ(s.Assigned(2), 11);
        EXPECT_EQ(s.Assigned(3), 10);
        EXPECT_EQ(s.manager.jobs[0]->builders, 2u);
    }
    {
        // A job neither under construction nor under demolition: nobody in
        // the fill, but the spread gives it builders.
        Scene s;
        s.Builder(1);
        s.Builder(2);
        s.Job(10).under_construction = false;
        s.manager.jobs[0]->under_demolition = false;
        s.manager.constructions = 1;
        transcript.Assign(s);
        EXPECT_EQ(s.manager.jobs[0]->builders, 2u);
        EXPECT_EQ(s.facts.posted.size(), 2u);
    }
    {
        // No open site: every builder idle, the jobs keep their counts.
        Scene s;
        s.Builder(1, 10);
        s.Builder(2, 10, true);
        s.Job(10, 10.0f, true, 2);
        s.manager.constructions = 0;
        transcript.Assign(s);
        EXPECT_EQ(s.Assigned(1), kNoBuilding);
        EXPECT_EQ(s.Assigned(2), kNoBuilding);
        EXPECT_TRUE(s.manager.FindBuilderEntry(2)->manual);
        EXPECT_EQ(s.manager.jobs[0]->builders, 2u);
    }
    {
        // A builder whose home is gone: statuses refreshed, nobody moved, true.
        Scene s;
        s.Builder(1);
        s.Builder(2, kNoBuilding, false, {true, false, true, true, 0});
        s.Builder(3, kNoBuilding, false, {true, true, false, true, 0});
        s.manager.builders[2].status = kBuilderAvailable;
        s.Job(10);
        s.manager.constructions = 1;
        transcript.Assign(s);
        EXPECT_TRUE(s.facts.posted.empty());
        EXPECT_EQ(s.manager.builders[2].status, kBuilderUnavailable);
    }
    {
        // A builder object gone: false at once, the entries before it refreshed.
        Scene s;
        s.Builder(1, kNoBuilding, false, {true, true, false, true, 0});
        s.Builder(2, kNoBuilding, false, {false, true, true, true, 0});
        s.Job(10);
        s.manager.constructions = 1;
        transcript.Assign(s);
        EXPECT_EQ(s.manager.builders[0].status, kBuilderUnavailable);
        EXPECT_TRUE(s.facts.posted.empty());
    }
    {
        // Two jobs at equal distance: the earlier one; the builder leaves its
        // earlier job and every work point its number held there.
        Scene s;
        s.Builder(1, 12, false, {true, true, true, true, 7});
        ConstructionJob& old_job = s.Job(12, 10.0f, true, 1);
        old_job.work_point_owners[2] = 7;
        old_job.work_point_owners[5] = 7;
        s.Job(10);
        s.Job(11);
        s.facts.sites[10].tile = {5, 9};
        s.facts.sites[11].tile = {9, 5};
        s.facts.sites[12].tile = {40, 40};
        s.facts.point_tile = {7, 7};
        transcript.Find(s, 1, 2);
        EXPECT_EQ(s.Assigned(1), 10);
        EXPECT_EQ(old_job.builders, 0u);
        EXPECT_EQ(old_job.work_point_owners[2], kNoOwner);
        EXPECT_EQ(old_job.work_point_owners[5], kNoOwner);
        EXPECT_EQ(s.manager.jobs[1]->builders, 1u);
    }
    {
        // The engine gave builder 1 the only place of the near job 10 (cap 1);
        // its own search finds that job again, while job 11, whose only place
        // builder 2 holds, stays full for it. Builder 2's search finds its own
        // job 11 the same way, the far one, for 10 is full for it.
        Scene s;
        s.Builder(1, 10);
        s.Builder(2, 11);
        s.Job(10, 1.0f, true, 1);
        s.Job(11, 1.0f, true, 1);
        s.facts.sites[10].tile = {7, 8};
        s.facts.sites[11].tile = {7, 7};
        s.facts.point_tile = {7, 7};
        transcript.Find(s, 1, 2);
        EXPECT_EQ(s.Assigned(1), 10);
        EXPECT_EQ(s.manager.jobs[0]->builders, 1u);
        s.facts.point_tile = {7, 9};
        transcript.Find(s, 2, 0);
        EXPECT_EQ(s.Assigned(2), 11);
        EXPECT_EQ(s.manager.jobs[1]->builders, 1u);
    }
    {
        // Kind 1 takes only demolitions; an unregistered builder changes nothing.
        Scene s;
        s.Builder(1);
        s.Job(10);
        s.Job(11, 10.0f, false);
        transcript.Find(s, 1, 1);
        EXPECT_EQ(s.Assigned(1), 11);
        transcript.Find(s, 99, 2);
        EXPECT_EQ(s.manager.jobs[0]->builders, 0u);
    }
    transcript.Check();
}

// The generator of the self-test drivers: x * 1664525 + 1013904223.
struct Lcg {
    std::uint32_t state;
    std::uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    std::uint32_t Below(std::uint32_t n) { return (Next() >> 8) % n; }
    bool Chance(std::uint32_t percent) { return Below(100) < percent; }
};

void RandomScene(Lcg& lcg, Scene& s) {
    const std::uint32_t job_count = lcg.Below(21);
    const std::uint32_t builder_count = lcg.Below(51);
    static const float caps[] = {1.0f, 2.0f, 3.0f,  5.0f,
                                 2.5f, 0.0f, 10.0f, std::numeric_limits<float>::quiet_NaN()};
    std::vector<std::int32_t> buildings;
    for (std::uint32_t j = 0; j < job_count; ++j) {
        // Now and then a second job of one building.
        const std::int32_t building = !buildings.empty() && lcg.Chance(10)
                                          ? buildings[lcg.Below(static_cast<std::uint32_t>(buildings.size()))]
                                          : 500 + static_cast<std::int32_t>(j);
        buildings.push_back(building);
        ConstructionJob& job = s.manager.OpenJob(building, {});
        job.builders = lcg.Below(6);
        job.finished = lcg.Chance(10);
        const std::uint32_t flags = lcg.Below(10);
        job.under_construction = flags < 6;
        job.under_demolition = flags >= 6 && flags < 9;
        for (std::int32_t& owner : job.work_point_owners) {
            owner = lcg.Chance(30) ? static_cast<std::int32_t>(lcg.Below(10)) : kNoOwner;
        }
        s.facts.sites.emplace(building,
                              SiteFacts{!lcg.Chance(3), caps[lcg.Below(8)], {lcg.Below(64), lcg.Below(64)}});
    }
    for (std::uint32_t i = 0; i < builder_count; ++i) {
        const std::int32_t staff = i > 0 && lcg.Chance(3) ? 100 + static_cast<std::int32_t>(lcg.Below(i))
                                                          : 100 + static_cast<std::int32_t>(i);
        std::int32_t building = kNoBuilding;
        if (!buildings.empty() && lcg.Chance(40)) {
            building = buildings[lcg.Below(static_cast<std::uint32_t>(buildings.size()))];
        }
        BuilderFacts facts{!lcg.Chance(1), !lcg.Chance(2), lcg.Chance(75), !lcg.Chance(5),
                           static_cast<std::int32_t>(lcg.Below(10))};
        const bool manual = building != kNoBuilding && lcg.Chance(15);
        s.manager.builders[static_cast<std::size_t>(s.manager.builder_count++)] = {
            staff, static_cast<std::int32_t>(lcg.Below(2)), 0, building, manual};
        s.facts.builders.emplace(staff, facts);
    }
    const std::uint32_t sites = lcg.Below(100);
    s.manager.constructions = sites < 5   ? 0
                              : sites < 7 ? -1
                                          : static_cast<std::int32_t>(lcg.Below(job_count + 2));
    s.facts.point_tile = {lcg.Below(64), lcg.Below(64)};
}

TEST(ConstructionAssignmentTest, RandomRostersAgreeWithThePlainReading) {
    Transcript transcript;
    Lcg lcg{20261216u};
    std::uint32_t moved = 0;
    // TDM_TEST_SCALE takes a share of the thousand rosters, never fewer than a hundred.
    const std::size_t rosters = test::ScaledCount(1000, 100);
    for (std::size_t i = 0; i < rosters; ++i) {
        Scene assign;
        RandomScene(lcg, assign);
        transcript.Assign(assign);
        moved += assign.facts.posted.empty() ? 0 : 1;
        Scene find;
        RandomScene(lcg, find);
        const std::int32_t staff =
            find.manager.builder_count > 0 && !lcg.Chance(10)
                ? find.manager.builders[lcg.Below(static_cast<std::uint32_t>(find.manager.builder_count))]
                      .staff
                : 99;
        transcript.Find(find, staff, static_cast<std::int32_t>(lcg.Below(4)));
    }
    // The rosters exercise the engine rather than its early ends: more than
    // three in ten move a builder.
    EXPECT_GT(std::size_t{moved} * 10, rosters * 3);
    transcript.Check();
}

}  // namespace
}  // namespace tdm::staff
