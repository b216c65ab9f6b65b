// The construction manager's save section, read from the documents of
// tests/fixtures/save_sections.py: the valid section in every field, and
// each faulty one with its exact failure text and the live manager left as
// it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionManagerSection.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"

namespace tdm::staff {
namespace {

// Drives the manager's section through reading and writing in both directions. LoadWorld supplies
// a manager inside a world with one real building, and FillManager puts known values in it;
// Written turns it into a document, which goes back in through LoadSection or through
// ReadConstructionManagerSection, which is given no manager. Dump, taken before and after, shows
// that a refused load changed nothing. Work point owners are the exception to the round trip:
// LoadSection does not fill them, so the test copies them itself.
nlohmann::json ReadDocument(const std::string& name) {
    std::ifstream in(std::filesystem::path(TDM_SAVE_SECTIONS_DIR) / name);
    return nlohmann::json::parse(in);
}

// at() throws on a missing key, so a fixture without the construction section ends the test
// instead of passing as an empty one, which would load.
nlohmann::json Section(const std::string& name) { return ReadDocument(name).at("managers").at("construction"); }

// The staff world with the real manager in the world's parts and a site with
// a footprint whose id the valid section's first job takes.
class LoadWorld {
public:
    // The plain pointer is kept before release() gives the manager up to the world, and the pier
    // is made once the real manager is in place.
    LoadWorld() {
        auto manager = std::make_unique<ConstructionManager>();
        manager_ = manager.get();
        world_.world().ReplacePart(world::kPartConstruction,
                                   static_cast<world::WorldConstructionManager*>(manager.release()));
        pier_ = world_.MakeBuilding("site_pier").id;
    }
    ConstructionManager& manager() { return *manager_; }
    std::int32_t pier() const { return pier_; }
    nlohmann::json Valid() const {
        nlohmann::json section = Section("construction_valid.json");
        // The pier's id is known only at run time. The job has to name a building with a
        // footprint, or the load would drop its work points.
        section["jobs"][0]["building"] = pier_;
        return section;
    }

private:
    testing::StaffWorld world_;
    // Not owned: usable as long as world_ keeps the manager as its part.
    ConstructionManager* manager_ = nullptr;
    std::int32_t pier_ = 0;
};

TEST(ConstructionLoadTest, TheValidSectionFillsEveryField) {
    LoadWorld w;
    // Old text in error shows that a successful load clears it.
    std::string error = "stale";
    ASSERT_TRUE(w.manager().LoadSection(w.Valid(), error)) << error;
    EXPECT_EQ(error, "");
    ConstructionManager& m = w.manager();
    ASSERT_EQ(m.jobs.size(), 2u);
    EXPECT_EQ(m.constructions, 2);

    const ConstructionJob& first = *m.jobs[0];
    EXPECT_EQ(first.building, w.pier());
    EXPECT_EQ(first.builders, 2u);
    EXPECT_TRUE(first.has_footprint);  // from the building, not the document
    EXPECT_EQ(first.construction_start, 12.5f);
    EXPECT_EQ(first.construction_done, 1.0f);  // "f32:3f800000"
    EXPECT_EQ(first.demolition_done, 3.0f);
    EXPECT_EQ(first.construction_progress, 0.75f);
    EXPECT_TRUE(first.under_construction);
    EXPECT_FALSE(first.under_demolition);
    EXPECT_TRUE(first.started);
    EXPECT_FALSE(first.finished);
    for (std::size_t i = 0; i < kWorkPointCount; ++i) {
        // Points 0 to 3 follow a pattern, so a mixed-up field or index shows: point 2 is {120,
        // 141, 2}. From 4 on they are default records.
        const WorkPoint expected = i < 4 ? WorkPoint{100 + 10 * static_cast<std::int32_t>(i),
                                                     101 + 20 * static_cast<std::int32_t>(i),
                                                     static_cast<std::int32_t>(i)}
                                         : WorkPoint{};
        EXPECT_EQ(first.work_points[i], expected) << i;
        EXPECT_EQ(first.work_point_owners[i], kNoOwner);
    }

    // No such building: no footprint, so its stored work points go; the
    // owners are the save loader's to copy, not the section's.
    const ConstructionJob& second = *m.jobs[1];
    EXPECT_EQ(second.building, 9999);
    EXPECT_FALSE(second.has_footprint);
    EXPECT_EQ(second.work_points[0], WorkPoint{});
    EXPECT_EQ(second.work_point_owners[0], kNoOwner);
    EXPECT_EQ(second.demolition_start, 30.25f);
    EXPECT_EQ(second.demolition_progress, 0.125f);
    ASSERT_EQ(second.hoardings.size(), 3u);
    EXPECT_EQ(second.hoardings[2], (Hoarding{262, -1, 44, -5}));

    // The fields of an entry are staff, status, location, building and manual: the third builder
    // is 33, available, at location -3 and on building 9999.
    ASSERT_EQ(m.builder_count, 3);
    EXPECT_EQ(m.builders[0], (BuilderEntry{31, kBuilderUnavailable, 5, 0, true}));
    EXPECT_EQ(m.builders[1], (BuilderEntry{32, kBuilderUnavailable, 0, -1, false}));
    EXPECT_EQ(m.builders[2], (BuilderEntry{33, kBuilderAvailable, -3, 9999, false}));

    // The probe: the last job with hoardings, its three and a zero record.
    const LoadedHoardingsProbe& probe = ConstructionManager::LoadedHoardings();
    EXPECT_EQ(probe.building, 9999);
    EXPECT_EQ(probe.count, 3);
    EXPECT_EQ(probe.hoardings[0], (Hoarding{2, 40, 41, 7}));
    EXPECT_EQ(probe.hoardings[1], (Hoarding{4, 42, 43, 0}));
    EXPECT_EQ(probe.hoardings[2], (Hoarding{262, -1, 44, -5}));
    EXPECT_EQ(probe.hoardings[3], Hoarding{});

    // A section without jobs or builders empties the manager.
    ASSERT_TRUE(m.LoadSection(nlohmann::json::object(), error)) << error;
    // A load replaces and does not merge: the two jobs and three builders are gone, so first and
    // second above must not be used from here on. The probe is reset to -1 as well.
    EXPECT_TRUE(m.jobs.empty());
    EXPECT_EQ(m.builder_count, 0);
    EXPECT_EQ(m.builders[0], BuilderEntry{});
    EXPECT_EQ(ConstructionManager::LoadedHoardings().building, -1);
}

TEST(ConstructionLoadTest, EachFaultyDocumentGivesItsTextAndLeavesTheLiveManager) {
    const nlohmann::json reasons = ReadDocument("construction_reasons.json");
    // Guards the loop: with a shortened or empty list of reasons it would pass with little or
    // nothing checked.
    ASSERT_EQ(reasons.size(), 6u);
    for (const auto& [reason, text] : reasons.items()) {
        SCOPED_TRACE(reason);
        LoadWorld w;
        std::string error;
        ASSERT_TRUE(w.manager().LoadSection(w.Valid(), error)) << error;
        // Loading leaves the owners at kNoOwner, so this 8 marks the live job; a refused load that
        // had replaced the jobs would lose it.
        w.manager().jobs[0]->work_point_owners[3] = 8;
        const std::string before = w.manager().Dump();
        nlohmann::json section = Section("construction_" + reason + ".json");
        EXPECT_FALSE(w.manager().LoadSection(section, error));
        EXPECT_EQ(error, text.get<std::string>());
        EXPECT_EQ(w.manager().Dump(), before);
    }
}

// The manager filled through its own operations: two sites (one with
// hoardings and a held work point) and the full roster of 50 builders.
void FillManager(ConstructionManager& m, std::int32_t pier) {
    ConstructionJob& site = m.OpenJob(pier, JobParameters{40, 20, true});
    site.construction_start = 12.5f;
    site.construction_progress = 0.25f;
    site.under_construction = true;
    site.started = true;
    site.builders = 2;
    site.hoardings = {Hoarding{2, 40, 41, 7}, Hoarding{262, -1, 44, -5}};
    for (std::size_t i = 0; i < kWorkPointCount; ++i) {
        // Point 0 gets y -1, so a negative value goes through the unsigned writing. The remainder
        // keeps the third field within 0 to 7: point 9 is {109, 7, 1}.
        site.work_points[i] = WorkPoint{100 + static_cast<std::int32_t>(i), i == 0 ? -1 : 7, static_cast<std::int32_t>(i % 8)};
    }
    site.work_point_owners[2] = 5;
    ConstructionJob& demolition = m.OpenJob(9999, JobParameters{10, 30, false});
    demolition.under_demolition = true;
    demolition.demolition_progress = 0.5f;
    m.constructions = 2;
    // Fills the roster to its limit, ids 1000 to 1049. A failed ASSERT here leaves just this
    // helper; the calling test runs on.
    for (std::int32_t i = 0; i < kRosterSize; ++i) {
        ASSERT_TRUE(m.AddBuilder(1000 + i));
    }
    m.SetBuilderLocation(1003, -4);
    m.builders[4].manual = true;
    m.builders[4].building = pier;
    m.builders[4].status = kBuilderUnavailable;
}

nlohmann::ordered_json Written(const ConstructionManager& m) {
    nlohmann::ordered_json out;
    std::string error;
    // EXPECT and not ASSERT, because a function that returns a value cannot hold a fatal
    // assertion.
    EXPECT_TRUE(WriteConstructionManagerSection(m, out, error)) << error;
    return out;
}

TEST(ConstructionLoadTest, AWrittenManagerReadsBackIntoAFreshOneUnchanged) {
    LoadWorld w;
    FillManager(w.manager(), w.pier());
    nlohmann::ordered_json first = Written(w.manager());
    ASSERT_EQ(first["builders"].size(), 50u);
    EXPECT_EQ(first["jobs"][0]["work_points"][0]["x"], 100);
    EXPECT_EQ(first["jobs"][0]["work_points"][0]["y"], 4294967295u) << "-1 as unsigned";
    EXPECT_EQ(first["jobs"][0]["work_point_owners"][2], 5);
    EXPECT_EQ(first["jobs"][1]["work_point_owners"], nlohmann::ordered_json(std::vector<int>(10, -1)));
    EXPECT_EQ(first["builders"][4]["status"], "unavailable");
    std::string error;
    EXPECT_TRUE(ReadConstructionManagerSection(nlohmann::json::parse(first.dump()), error)) << error;

    // The pier's site keeps its work points (it has a footprint); the owners
    // come back through the save loader, as the loader copies them.
    ConstructionManager fresh;
    // Going through text turns the ordered document into plain json. The fresh manager is not a
    // part of w's world, but the pier's footprint is still found there, so w must stay alive.
    const nlohmann::json section = nlohmann::json::parse(first.dump());
    ASSERT_TRUE(fresh.LoadSection(section, error)) << error;
    for (std::size_t i = 0; i < fresh.jobs.size(); ++i) {
        const auto& owners = section["jobs"][i]["work_point_owners"];
        for (std::size_t k = 0; k < kWorkPointCount; ++k) fresh.jobs[i]->work_point_owners[k] = owners[k];
    }
    nlohmann::ordered_json second = Written(fresh);
    // Text is compared here, so the order of the keys counts too; against the golden file below,
    // values alone count, the pier's id among them.
    EXPECT_EQ(second.dump(1), first.dump(1));
    nlohmann::json golden = nlohmann::json::parse(
        test::ReadFileBytes(std::filesystem::path(TDM_GOLDEN_DIR) / "save" / "managers.json"))["construction"];
    EXPECT_EQ(nlohmann::json::parse(second.dump()), golden) << second.dump();
}

TEST(ConstructionLoadTest, ARosterOverFiftyFailsBothWays) {
    LoadWorld w;
    FillManager(w.manager(), w.pier());
    const std::string before = w.manager().Dump();
    // 51 is the first count too many; -1 becomes 4294967295 as an unsigned number, where a signed
    // comparison with 50 would let it through.
    for (const std::int32_t count : {51, -1}) {
        SCOPED_TRACE(count);
        const std::string text = "ConstructionManager.builders: " + std::to_string(static_cast<std::uint32_t>(count)) + " over 50";
        w.manager().builder_count = count;
        nlohmann::ordered_json out;
        std::string error;
        EXPECT_FALSE(WriteConstructionManagerSection(w.manager(), out, error));
        EXPECT_EQ(error, text);
        // Back to 50 first, as Written needs a count that is accepted, and so does the comparison
        // with before at the end.
        w.manager().builder_count = 50;
        nlohmann::json section = nlohmann::json::parse(Written(w.manager()).dump());
        if (count == 51) {
            section["builders"].push_back(section["builders"][0]);
        } else {
            // No list can have -1 records, so a bare number stands where the list belongs.
            section["builders"] = -1;
        }
        EXPECT_FALSE(w.manager().LoadSection(section, error));
        EXPECT_EQ(error, text);
        EXPECT_FALSE(ReadConstructionManagerSection(section, error));
        EXPECT_EQ(error, text);
        EXPECT_EQ(w.manager().Dump(), before);
    }
    // Exactly 50 goes both ways; an integer in place of the list does not.
    nlohmann::json section = nlohmann::json::parse(Written(w.manager()).dump());
    std::string error;
    EXPECT_TRUE(ReadConstructionManagerSection(section, error)) << error;
    // 3 is within the bound, so the refusal is about the type: a bare number is held against 50
    // first and then refused as no list.
    section["builders"] = 3;
    EXPECT_FALSE(ReadConstructionManagerSection(section, error));
    EXPECT_EQ(error, "ConstructionManager.builders: not a list");
}

}  // namespace
}  // namespace tdm::staff
