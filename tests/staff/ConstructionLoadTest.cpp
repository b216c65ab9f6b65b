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

#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "staff/ConstructionManager.h"
#include "staff/support/StaffWorld.h"

namespace tdm::staff {
namespace {

nlohmann::json ReadDocument(const std::string& name) {
    std::ifstream in(std::filesystem::path(TDM_SAVE_SECTIONS_DIR) / name);
    return nlohmann::json::parse(in);
}

nlohmann::json Section(const std::string& name) { return ReadDocument(name).at("managers").at("construction"); }

// The staff world with the real manager in the world's parts and a site with
// a footprint whose id the valid section's first job takes.
class LoadWorld {
public:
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
        section["jobs"][0]["building"] = pier_;
        return section;
    }

private:
    testing::StaffWorld world_;
    ConstructionManager* manager_ = nullptr;
    std::int32_t pier_ = 0;
};

TEST(ConstructionLoadTest, TheValidSectionFillsEveryField) {
    LoadWorld w;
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
    EXPECT_TRUE(m.jobs.empty());
    EXPECT_EQ(m.builder_count, 0);
    EXPECT_EQ(m.builders[0], BuilderEntry{});
    EXPECT_EQ(ConstructionManager::LoadedHoardings().building, -1);
}

TEST(ConstructionLoadTest, EachFaultyDocumentGivesItsTextAndLeavesTheLiveManager) {
    const nlohmann::json reasons = ReadDocument("construction_reasons.json");
    ASSERT_EQ(reasons.size(), 6u);
    for (const auto& [reason, text] : reasons.items()) {
        SCOPED_TRACE(reason);
        LoadWorld w;
        std::string error;
        ASSERT_TRUE(w.manager().LoadSection(w.Valid(), error)) << error;
        w.manager().jobs[0]->work_point_owners[3] = 8;
        const std::string before = w.manager().Dump();
        nlohmann::json section = Section("construction_" + reason + ".json");
        EXPECT_FALSE(w.manager().LoadSection(section, error));
        EXPECT_EQ(error, text.get<std::string>());
        EXPECT_EQ(w.manager().Dump(), before);
    }
}

}  // namespace
}  // namespace tdm::staff
